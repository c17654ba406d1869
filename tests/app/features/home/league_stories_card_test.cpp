// The league home's jersey leaders hang as the app's jersey art, in the
// leader jerseys' own looks, with the yellow one in focus.
#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/leader_jersey_look.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/home/views/league_stories_card.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace qor {
namespace {

// Records what it was asked to hang; draws nothing of its own.
class RecordingJerseyArt : public JerseyArt {
 public:
  // Holds the arguments of one hanger() call by value, so they can be checked after the identity
  // passed in is gone. A missing secondary colour becomes an empty string, and the test maps the
  // expected look the same way before comparing.
  struct Hung {
    QString primary;
    QString secondary;
    CrestSpec crest;
    bool back;
    bool focused;
    std::optional<QString> leader;
  };
  // hanger() is const, so the list sits behind a pointer: the pointer is const there, but the list
  // it points to can still grow.
  std::shared_ptr<QList<Hung>> hung = std::make_shared<QList<Hung>>();

  QPointF hook() const override { return {0.5, 0.1}; }
  QWidget* hanger(const TeamIdentity& identity, bool back, bool focused, const std::optional<QString>& leader,
                  QWidget* parent) const override {
    hung->append({identity.primaryHex(), identity.secondaryHex().value_or(QString()), identity.crest(), back, focused,
                  leader});
    // The widget belongs to the parent that the card passes in; its object name is how the test
    // finds it again.
    auto* art = new QWidget(parent);
    art->setObjectName(QStringLiteral("recorded-jersey-art"));
    return art;
  }
};

JerseyStandingRow leader(const char* name, const char* jersey) {
  JerseyStandingRow row;
  row.riderId = QString::fromLatin1(name).toLower();
  row.displayName = QString::fromLatin1(name);
  row.jersey = QString::fromLatin1(jersey);
  row.totalValue = 42;
  return row;
}

class LeagueStoriesJerseys : public ::testing::Test {
 protected:
  // Installed before the test body builds a card, and reset afterwards so that later tests do not
  // draw through this recorder.
  void SetUp() override { JerseyArt::setInstance(art); }
  void TearDown() override { JerseyArt::setInstance(nullptr); }
  std::shared_ptr<RecordingJerseyArt> art = std::make_shared<RecordingJerseyArt>();
};

TEST_F(LeagueStoriesJerseys, EachLeaderHangsAsTheJerseyArtOfItsLeaderJersey) {
  StandingsLatest standings;
  standings.yellow = {leader("Ana", "yellow")};
  standings.green = {leader("Bo", "green")};
  standings.red = {leader("Cy", "red")};
  for (const bool wide : {false, true}) {
    // One recorder serves both passes; without clearing it, the wide pass would count six hung
    // jerseys instead of three.
    art->hung->clear();
    LeagueStoriesInputs inputs;
    inputs.standings = standings;
    inputs.wide = wide;
    LeagueStoriesTabbed card(inputs);
    const struct {
      const char* key;
      LeaderJerseyColour colour;
      bool focused;
    } expected[] = {{"league-jersey-yellow", LeaderJerseyColour::yellow, true},
                    {"league-jersey-green", LeaderJerseyColour::green, false},
                    {"league-jersey-red", LeaderJerseyColour::red, false}};
    ASSERT_EQ(art->hung->size(), 3) << wide;
    // Both boxes keep the same 4:5 shape: 84/105 and 112/140 are each 0.8.
    const QSize box = wide ? QSize(112, 140) : QSize(84, 105);
    for (int i = 0; i < 3; ++i) {
      const auto& e = expected[i];
      // Matched by position, so the jerseys must also be hung in the order yellow, green, red.
      const RecordingJerseyArt::Hung& h = art->hung->at(i);
      const TeamIdentity look = leaderJerseyIdentity(e.colour);
      EXPECT_EQ(h.primary, look.primaryHex()) << e.key;
      EXPECT_EQ(h.secondary, look.secondaryHex().value_or(QString())) << e.key;
      EXPECT_EQ(h.focused, e.focused) << e.key;
      EXPECT_FALSE(h.back) << e.key;
      // A plain designed monogram crest in place of the jersey's own.
      EXPECT_EQ(h.crest.mode, CrestMode::designed) << e.key;
      EXPECT_EQ(h.crest.shape, CrestShape::circle) << e.key;
      EXPECT_EQ(h.crest.emblem, QStringLiteral("monogram")) << e.key;
      EXPECT_EQ(h.crest.border, PaletteSlot::accent) << e.key;
      EXPECT_EQ(h.crest.borderWidth, 1) << e.key;

      // The recorded call alone does not show where the art went, so the widget is looked up
      // inside the column of its own colour.
      QWidget* column = card.findChild<QWidget*>(QString::fromLatin1(e.key));
      ASSERT_NE(column, nullptr) << e.key;
      QWidget* shown = column->findChild<QWidget*>(QStringLiteral("recorded-jersey-art"));
      ASSERT_NE(shown, nullptr) << e.key << ": the art is what hangs";
      // The direct parent must have exactly the box's size and the art must fill it from its top
      // left corner, so a margin or a scaled child would fail here.
      EXPECT_EQ(shown->parentWidget()->size(), box) << e.key;
      EXPECT_EQ(shown->geometry(), QRect(QPoint(0, 0), box)) << e.key;
      EXPECT_TRUE(shown->accessibleName().isEmpty()) << e.key;
    }
  }
}

}  // namespace
}  // namespace qor
