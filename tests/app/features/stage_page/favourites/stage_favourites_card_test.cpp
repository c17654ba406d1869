/*
 * Checks StageFavouritesCard, and the Overview's section built on it, over tables that SetUp fills
 * by hand. A card starts reading by itself; card() puts it in the window, pumps events until
 * loaded() and hands it back for the test to inspect. The ratings are laid out so that one rider,
 * r149, shows which field was ranked: he leads when both divisions count and is absent when only
 * the first does. The window owns the cards it is given, and the tests that loop over cases delete
 * theirs before the next one.
 */
#include "app/core/stages/views/stage_favourites_list.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/stage_page/views/favourites/stage_favourites_card.h"
#include "app/features/stage_page/views/stage_sections.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/harness/qt_printers.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {
namespace {

// The favourites card over programmed tables: two divisions ride the stage,
// each with one team of riders; 150 riders in all, so the ratings read runs
// in slices.
class StageFavouritesCardTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    backend.setTable(QStringLiteral("stage_divisions"),
                     QJsonArray{QJsonObject{{"stage_id", "s1"}, {"division_id", "d1"}, {"zp_category", QJsonValue()},
                                            {"zp_event_id", QJsonValue()}, {"zwift_event_url", QJsonValue()}},
                                QJsonObject{{"stage_id", "s1"}, {"division_id", "d2"}}});
    backend.setTable(QStringLiteral("divisions"), QJsonArray{QJsonObject{{"id", "d1"}, {"name", "Division 1"}, {"tier", 1}},
                                                             QJsonObject{{"id", "d2"}, {"name", "Division 2"}, {"tier", 2}}});
    // Links the two tables by division_id and id, so that a read of stage_divisions can bring the
    // division's own row along. The joins below do the same for riders and teams.
    backend.rest().joinEmbed(QStringLiteral("stage_divisions"), QStringLiteral("divisions"), QStringLiteral("division_id"),
                             QStringLiteral("id"), false);
    backend.setTable(QStringLiteral("teams"), QJsonArray{QJsonObject{{"id", "t1"}, {"name", "Harbour"}},
                                                         QJsonObject{{"id", "t2"}, {"name", "Alpine"}}});
    backend.setTable(QStringLiteral("team_division_enrollments"),
                     QJsonArray{QJsonObject{{"team_id", "t1"}, {"division_id", "d1"}, {"status", "active"}},
                                QJsonObject{{"team_id", "t2"}, {"division_id", "d2"}, {"status", "active"}}});
    QJsonArray roster, riders, ratings;
    for (int i = 0; i < 150; ++i) {
      // Padded to three digits, so 7 becomes r007 and 149 becomes r149, and sorting the ids as
      // text keeps the riders in number order.
      const QString id = QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0'));
      // Even numbers ride for t1 in Division 1 and odd ones for t2 in Division 2, 75 each, which
      // puts r149 in the second. His sprint is 99, while the others get 40 + i % 40, so 79 at the
      // most.
      roster.append(QJsonObject{{"team_id", i % 2 ? "t2" : "t1"}, {"rider_id", id}, {"season_id", "season"}, {"status", "active"}});
      riders.append(QJsonObject{{"id", id}, {"display_name", QStringLiteral("Rider %1").arg(i)}});
      // The strongest sprinter rides for the second division's team.
      QJsonObject rating{{"rider_id", id}, {"sprint", i == 149 ? 99 : 40 + i % 40}};
      // These eight ratings are the same for each rider, which leaves the sprint as the only
      // difference between them.
      for (const char* column : {"climbing", "time_trial", "endurance", "acceleration", "recovery", "technical_descent",
                                 "long_tt_ability", "resistance"})
        rating.insert(QString::fromLatin1(column), 50);
      ratings.append(rating);
    }
    backend.setTable(QStringLiteral("team_riders"), roster);
    backend.setTable(QStringLiteral("riders"), riders);
    backend.setTable(QStringLiteral("rider_attributes"), ratings);
    backend.rest().joinEmbed(QStringLiteral("rider_attributes"), QStringLiteral("riders"), QStringLiteral("rider_id"),
                             QStringLiteral("id"), false);
    backend.rest().joinEmbed(QStringLiteral("team_division_enrollments"), QStringLiteral("teams"), QStringLiteral("team_id"),
                             QStringLiteral("id"), false);
    window = std::make_unique<QWidget>();
    window->resize(800, 900);
    new QVBoxLayout(window.get());
    // A child widget's isVisible() is false while its window is hidden, so without show() the
    // checks for a visible card could not pass.
    window->show();
  }
  void TearDown() override {
    // The cards are destroyed with their window and the remaining events run while the fake
    // backend is still set up; the base fixture is taken down after that.
    window.reset();
    pumpEvents();
    FakeBackendServiceTest::TearDown();
  }
  Stage stageOf(const QString& type) const {
    Stage s;
    s.id = QStringLiteral("s1");
    s.seasonId = QStringLiteral("season");
    s.stageType = type;
    return s;
  }
  StageFavouritesCard* card(const QString& type, std::optional<QString> division,
                            StageFavouritesCard::Builder builder = {}) {
    auto* c = new StageFavouritesCard(stageOf(type), std::nullopt, std::move(division), {}, std::move(builder));
    // The card is made without a parent; adding it to the layout makes the window its owner.
    window->layout()->addWidget(c);
    // Waits up to the limit of 5000 and doesn't report running into it, so a card that never
    // finishes is returned as it stands and the test's own expectations have to notice.
    detail::pumpUntil([c] { return c->loaded(); }, &clock, 5000);
    pumpEvents();
    return c;
  }
  QString title(StageFavouritesCard* c) const {
    auto* list = c->findChild<StageFavouritesList*>();
    if (!list) return {};
    for (QWidget* w : list->findChildren<QWidget*>())
      if (auto* l = qobject_cast<QLabel*>(w); l && l->text().startsWith(QStringLiteral("FAVOURITES"))) return l->text();
    return {};
  }
  std::unique_ptr<QWidget> window;
};

TEST_F(StageFavouritesCardTest, AStageTypeWithoutAnArchetypeReadsNothingAndTakesNoRoom) {
  // Requests made before this point are forgotten, so the empty list at the end speaks for the
  // card alone. loaded() still has to become true, or whoever waits for the card would wait in
  // vain.
  backend.clearRequests();
  StageFavouritesCard* c = card(QStringLiteral("road_race"), QStringLiteral("d1"));
  EXPECT_TRUE(c->loaded());
  EXPECT_TRUE(c->favourites().isEmpty());
  EXPECT_FALSE(c->isVisible());
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/")).isEmpty());
}

// With d1 only Division 1's riders are ranked, so r149 can't come first. The division d9 doesn't
// ride stage s1, so the card falls back to the whole field: r149 leads and no division name is
// given.
TEST_F(StageFavouritesCardTest, TheDivisionsFieldIsRankedAndNamed) {
  struct Case {
    const char* name;
    std::optional<QString> division;
    std::optional<QString> divisionName;
    bool strongestSprinterIn;
  };
  const Case cases[] = {
      {"the user's division", QStringLiteral("d1"), QStringLiteral("Division 1"), false},
      {"a division that does not ride it: all, unnamed", QStringLiteral("d9"), std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageFavouritesCard* f = card(QStringLiteral("flat"), c.division);
    ASSERT_FALSE(f->favourites().isEmpty());
    // The card shows at most eight favourites, though even a single division has 75 riders.
    EXPECT_LE(f->favourites().size(), 8);
    EXPECT_EQ(f->divisionName(), c.divisionName);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->favourites().first().entrant.riderId == u"r149", c.strongestSprinterIn);
    delete f;
  }
}

TEST_F(StageFavouritesCardTest, ABuilderReplacesTheListUnlessItGivesNothing) {
  // The builder gets the ranked favourites and the division's name, and the widget it returns
  // becomes part of the card in place of the standard list. Returning null, as the second builder
  // does, brings the standard list back.
  StageFavouritesCard* own = card(QStringLiteral("flat"), QStringLiteral("d1"),
                                  [](const QList<StageFavourite>& favourites, const std::optional<QString>& name) {
                                    auto* l = new QLabel(QString::number(favourites.size()) + name.value_or(QString()));
                                    l->setObjectName(QStringLiteral("own-favourites"));
                                    return l;
                                  });
  EXPECT_TRUE(own->findChild<QLabel*>(QStringLiteral("own-favourites")));
  EXPECT_FALSE(own->findChild<StageFavouritesList*>());
  StageFavouritesCard* standard =
      card(QStringLiteral("flat"), QStringLiteral("d1"),
           [](const QList<StageFavourite>&, const std::optional<QString>&) -> QWidget* { return nullptr; });
  EXPECT_TRUE(standard->findChild<StageFavouritesList*>());
}

// The Overview's section is named after the one division, else plainly
// "Favourites"; the first three names stand under the title.
TEST_F(StageFavouritesCardTest, TheOverviewsSectionIsNamedAfterTheDivision) {
  const struct {
    const char* name;
    std::optional<QString> division;
    QString title;
  } cases[] = {
      {"the user's division", QStringLiteral("d1"), QStringLiteral("Favourites \u00B7 Division 1")},
      {"the whole field", QStringLiteral("d9"), QStringLiteral("Favourites")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The factory returns the card as a plain widget, and the cast gives access to loaded() and
    // favourites(). Since it isn't made by card(), it has to be added to the layout and waited for
    // here.
    auto* card = qobject_cast<StageFavouritesCard*>(
        makeStageOverviewFavourites(stageOf(QStringLiteral("flat")), std::nullopt, c.division));
    window->layout()->addWidget(card);
    detail::pumpUntil([card] { return card->loaded(); }, &clock, 5000);
    pumpEvents();
    auto* section = card->findChild<QorCollapsibleSection*>(QStringLiteral("stage-overview-favourites"));
    ASSERT_NE(section, nullptr);
    // An ASSERT, because the subtitle below is put together from the first three entries.
    ASSERT_GE(card->favourites().size(), 3);
    EXPECT_EQ(section->options().title, c.title);
    // The expected names come from the card's own ranking. Many riders share the same ratings, so
    // fixed names would tie this test to how equal riders are ordered.
    EXPECT_EQ(section->options().subtitle, card->favourites()[0].entrant.displayName + QStringLiteral(" \u00B7 ") +
                                               card->favourites()[1].entrant.displayName + QStringLiteral(" \u00B7 ") +
                                               card->favourites()[2].entrant.displayName);
    // The section starts folded, which leaves the title and subtitle to tell what is inside.
    EXPECT_FALSE(section->isOpen());
    delete card;
  }
}

// A failed read ends like an empty one: loaded() turns true, there are no favourites and the card
// stays hidden. The one bad row replaces the whole ratings table from SetUp, and the type has to
// be one that does read, such as "flat".
TEST_F(StageFavouritesCardTest, AFailingReadLeavesNoCard) {
  // A ratings row without a text rider id fails the read.
  backend.setTable(QStringLiteral("rider_attributes"), QJsonArray{QJsonObject{{"rider_id", 5}}});
  StageFavouritesCard* c = card(QStringLiteral("flat"), QStringLiteral("d1"));
  EXPECT_TRUE(c->loaded());
  EXPECT_TRUE(c->favourites().isEmpty());
  EXPECT_FALSE(c->isVisible());
}

}  // namespace
}  // namespace qor::test
