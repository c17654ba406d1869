// The race desk's "ZRL ROUNDS" section against the local backend: which
// board it shows, its tiles, the ways out and which of its loads applies.
#include "app/core/feature/feature_registry.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/features/zrl/home/zrl_desk_section.h"
#include "tests/app/features/zrl/home/zrl_home_test_fixture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
// Declared by hand in namespace qor, outside the test namespace, so that the call further down
// links to the app's own function.
void installZrlFeature(FeatureRegistry&);
}

namespace qor::test {
namespace {

// The same id as the default team of ZrlBoardJson, so a board built without a team belongs to the
// section under test.
const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
// Harbour Flyers' third round: several riders have not answered.
const QString kAsked = QStringLiteral("70000000-0000-4000-8000-000000000005");

class ZrlDeskSectionTest : public ZrlHomeViewTest {
 protected:
  // The pointer is set inside the builder handed to host(), so section names the widget that was
  // really built there.
  ZrlDeskSection* open(const QString& teamId = kFlyers) {
    host([this, teamId] { return section = new ZrlDeskSection(teamId); });
    return section;
  }
  // Asks for the number of reads as well as a board, because a section keeps its old board while a
  // new load runs and the board alone would say nothing about a later one.
  bool loaded(int reads) {
    return waitFor([&] { return boardReads() >= reads && section->board().has_value(); });
  }

  ZrlDeskSection* section = nullptr;
};

// An empty section shows only to someone who may manage, and a board of another team hides it even
// from a manager.
TEST_F(ZrlDeskSectionTest, WhoSeesTheSectionAndWhatAnEmptyOneOffers) {
  signInAs("manager@demo.qorvane.test");
  struct Case {
    const char* name;
    QString teamOfBoard;
    bool manage;
    bool shows;
  };
  const Case cases[] = {
      {"a manager of a team without rounds", kFlyers, true, true},
      {"a rider of a team without rounds", kFlyers, false, false},
      {"a board of another team", QStringLiteral("30000000-0000-4000-8000-000000000009"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZrlBoardJson b;
    b.teamId = c.teamOfBoard;
    b.manage = c.manage;
    serveBoard(b, 1);
    // Later cases reload the same section, so the test also covers a section that was showing and
    // has to disappear.
    if (!section)
      open();
    else
      section->load();
    // The board of the case before is still held while the load runs. Neighbouring cases differ in
    // the team or in the manage right, so comparing both tells the new board from the old one.
    ASSERT_TRUE(waitFor([&] { return section->board() && section->board()->teamId == c.teamOfBoard &&
                                      section->board()->caps.manage == c.manage; }));
    settle();
    EXPECT_EQ(shown("zrl-desk") != nullptr, c.shows);
    if (!c.shows) continue;
    EXPECT_EQ(textOf("zrl-desk-caption"), QStringLiteral("ZRL ROUNDS"));
    EXPECT_EQ(textOf("zrl-desk-empty"), QStringLiteral("No ZRL round planned."));
    EXPECT_EQ(shown<QPushButton>("zrl-desk-add")->text(), QStringLiteral("Add ZRL round"));
  }
}

// In r1 Ada and Gus have answered, which makes 2 of 7. Five are missing, so two are named and the
// rest become "+3". In r2 a maybe counts as an answer, so nobody is missing; r3 has no members and
// so shows no count at all.
TEST_F(ZrlDeskSectionTest, TilesShowEachRoundsStateAnswersAndWhoIsMissing) {
  signInAs("manager@demo.qorvane.test");
  const QDateTime now = clock.nowDateTime();
  ZrlBoardJson b;
  b.manage = true;
  b.round(QStringLiteral("r1"), now.addDays(2), 1,
          {{"Ada", "yes"}, {"Ben", ""}, {"Cleo", ""}, {"Dario", ""}, {"Eve", ""}, {"Finn", ""}, {"Gus", "no"}}, true, 3)
      .round(QStringLiteral("r2"), now.addDays(9), 2, {{"Ada", "yes"}, {"Ben", "maybe"}})
      .round(QStringLiteral("r3"), now.addDays(16), 3);
  serveBoard(b, 1);
  open();
  ASSERT_TRUE(loaded(1));
  settle();
  struct Tile {
    const char* id;
    const char* state;
    const char* confirmed;
    const char* answered;  // null: no count (no members)
    const char* missing;   // null: everyone answered
  };
  const Tile tiles[] = {
      {"r1", "Published", "line-up 3 of 5 confirmed", " / 7 answered", "Not answered: Ben, Cleo +3"},
      {"r2", "Draft", "line-up not published yet", " / 2 answered", nullptr},
      {"r3", "Draft", "line-up not published yet", nullptr, nullptr},
  };
  for (const Tile& t : tiles) {
    const QString id = QString::fromLatin1(t.id);
    SCOPED_TRACE(t.id);
    EXPECT_NE(shown(QStringLiteral("zrl-desk-") + id), nullptr);
    EXPECT_TRUE(textOf(QStringLiteral("zrl-desk-title-") + id).startsWith(u"Round "));
    EXPECT_EQ(textOf(QStringLiteral("zrl-desk-state-") + id), QString::fromLatin1(t.state));
    EXPECT_EQ(textOf(QStringLiteral("zrl-desk-confirmed-") + id), QString::fromLatin1(t.confirmed));
    // A null in the table is compared with an empty string, which is what the lookup must give for
    // a text that is not there.
    EXPECT_EQ(textOf(QStringLiteral("zrl-answered-total-") + id), t.answered ? QString::fromLatin1(t.answered) : QString());
    EXPECT_EQ(textOf(QStringLiteral("zrl-desk-missing-") + id), t.missing ? QString::fromUtf8(t.missing) : QString());
  }
  auto* count = shown(QStringLiteral("zrl-answered-r1"))->findChild<QorCountUp*>();
  ASSERT_NE(count, nullptr);
  // The count may run up to its number, so the clock is moved on before the text is compared.
  clock.advance(std::chrono::seconds(2));
  settle();
  EXPECT_EQ(count->value(), 2);
  EXPECT_EQ(count->text(), QStringLiteral("2"));
  EXPECT_EQ(shown<QPushButton>("zrl-desk-add")->text(), QStringLiteral("Add ZRL round"));

  // One more answer arrives: the rebuilt tile counts on from what it showed.
  ZrlBoardJson more = b;
  // The copy keeps the manage right; only its rounds are emptied and written anew.
  more.rounds = {};
  more.round(QStringLiteral("r1"), now.addDays(2), 1,
             {{"Ada", "yes"}, {"Ben", "yes"}, {"Cleo", ""}, {"Dario", ""}, {"Eve", ""}, {"Finn", ""}, {"Gus", "no"}},
             true, 3);
  serveBoard(more, 1);
  section->load();
  // The old board had three rounds, so a single round shows that the new one has been applied.
  ASSERT_TRUE(waitFor([&] { return section->board()->rounds.size() == 1; }));
  settle();
  // Looked up again, since the earlier pointer belongs to the tile of the previous board.
  count = shown(QStringLiteral("zrl-answered-r1"))->findChild<QorCountUp*>();
  ASSERT_NE(count, nullptr);
  // value() is already the target of 3, while shownValue() is the number on screen, still on its
  // way up from 2.
  EXPECT_EQ(count->value(), 3);
  EXPECT_TRUE(count->isCounting()) << "it counts from 2, not from nothing";
  EXPECT_LT(count->shownValue(), 3);
  clock.advance(std::chrono::seconds(1));
  settle();
  EXPECT_EQ(count->text(), QStringLiteral("3"));
  // Ben has answered now, so four are missing: two names and "+2".
  EXPECT_EQ(textOf("zrl-desk-missing-r1"), QStringLiteral("Not answered: Cleo, Dario +2"));
}

TEST_F(ZrlDeskSectionTest, ATileOpensItsRoundAndTheSectionReadsAgainAfterwards) {
  signInAs("manager@demo.qorvane.test");
  open();
  ASSERT_TRUE(loaded(1));
  settle();
  EXPECT_LE(section->board()->rounds.size(), 6) << "the desk reads six rounds";
  ASSERT_NE(shown(QStringLiteral("zrl-desk-") + kAsked), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("zrl-desk-state-") + kAsked), QStringLiteral("Draft"));
  EXPECT_TRUE(textOf(QStringLiteral("zrl-desk-missing-") + kAsked).startsWith(u"Not answered: "));

  const int reads = boardReads();
  QWidget* tile = shown(QStringLiteral("zrl-desk-") + kAsked);
  // Opens the tile by keyboard, which needs the focus on it first.
  tile->setFocus();
  QTest::keyClick(tile, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return router->currentLocation() == QStringLiteral("/zrl/") + kAsked; }))
      << router->currentLocation().toStdString();
  // Leaving for the round must not read the board; the one extra read belongs to the return, when
  // the round may have been changed.
  EXPECT_EQ(boardReads(), reads);
  ASSERT_TRUE(backHome());
  EXPECT_TRUE(waitFor([&] { return boardReads() == reads + 1; }));
}

TEST_F(ZrlDeskSectionTest, AddingARoundReloadsOnlyWhenTheFormSaved) {
  // Registers the feature that supplies the form, which the section finds through the registry.
  installZrlFeature(FeatureRegistry::instance());  // the round form the section opens
  signInAs("manager@demo.qorvane.test");
  open();
  ASSERT_TRUE(loaded(1));
  settle();
  const qsizetype before = section->board()->rounds.size();
  int reads = boardReads();
  click("zrl-desk-add");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-round-form") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  topLayer()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  // The same number is the base for the save below, where exactly one further read is expected.
  EXPECT_EQ(boardReads(), reads) << "a dismissed form changed nothing";

  click("zrl-desk-add");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-round-form") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  type("zrl-form-season", QStringLiteral("ZRL Season 19"));
  click("zrl-form-save");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  ASSERT_TRUE(waitFor([&] { return boardReads() == reads + 1; }));
  // The desk holds six rounds at most: with four before, five are expected, but with six before
  // the number stays at six.
  EXPECT_TRUE(waitFor([&] { return section->board()->rounds.size() >= std::min<qsizetype>(before + 1, 6); }));
}

TEST_F(ZrlDeskSectionTest, AnOlderLoadsAnswerOrAFailureNeverReplacesWhatIsShown) {
  signInAs("manager@demo.qorvane.test");
  backend.stallReplies(QString::fromLatin1(kBoardPath), 1);
  open();
  // The first request must be held back before the empty board is set up. That board is served
  // once only, and the first load would otherwise take it and leave the demo board to the second.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  ZrlBoardJson empty;
  empty.manage = true;
  serveBoard(empty, 1);
  section->load();
  ASSERT_TRUE(waitFor([&] { return section->board().has_value(); }));
  backend.releaseStalled();  // the first load's demo board comes last
  settle();
  clock.advance(std::chrono::milliseconds(100));
  settle();
  // The demo board has rounds, so an empty list proves that the late answer was dropped.
  EXPECT_TRUE(section->board()->rounds.isEmpty());
  EXPECT_NE(shown("zrl-desk-empty"), nullptr);

  backend.failWith(QString::fromLatin1(kBoardPath), 500, {}, 1);
  const int reads = boardReads();
  section->load();
  // Waits until the failing request has reached the backend; without this the check below could
  // pass before the load had done anything.
  ASSERT_TRUE(waitFor([&] { return boardReads() == reads + 1; }));
  clock.advance(std::chrono::seconds(5));
  settle();
  EXPECT_NE(shown("zrl-desk-empty"), nullptr) << "a failed load keeps the section";
}

TEST_F(ZrlDeskSectionTest, TheSectionFitsEveryWidthInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  open();
  ASSERT_TRUE(loaded(1));
  renderAt(QStringLiteral("zrl_desk_section"), section);
}

}  // namespace
}  // namespace qor::test
