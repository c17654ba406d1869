/*
 * Drives the infirmary screen against a programmed answer of one backend call and reads the
 * outcome from the widgets on show. Each test signs in, sets the answer, then calls open(), which
 * places a new screen and returns once its load has ended, so the answer has to be in place first.
 * Rows, the empty view, a malformed row and a dropped connection are covered in turn.
 */
#include "app/features/infirmary/screens/infirmary_screen.h"
#include "app/features/infirmary/views/injury_row.h"

#include "app/core/backend/connection_status.h"
#include "app/core/widgets/tap_target.h"
#include "lib/net/net_errors.h"

#include <QPushButton>
#include "tests/app/features/economy/economy_view_fixture.h"

#include <QTest>

namespace qor {
namespace {

class InfirmaryScreenTest : public test::EconomyViewTest {
 protected:
  void TearDown() override {
    // Only forgets the pointer; nothing is deleted here.
    screen = nullptr;
    EconomyViewTest::TearDown();
  }
  void open() {
    screen = place(new InfirmaryScreen());
    // The idle check keeps a screen that has not begun to load from counting as one that has
    // finished. A failed ASSERT returns from open() alone, so the calling test carries on.
    ASSERT_TRUE(waitFor([&] { return !screen->isLoading() && screen->state() != QorScreen::State::idle; }));
    settle();
  }
  QStringList statuses() const {
    QStringList out;
    // Follows the widget tree, so comparing the whole list checks the order of the rows as well as
    // their texts.
    for (QWidget* w : window->findChildren<QWidget*>("infirmary-status"))
      if (w->isVisible()) out << w->accessibleName();
    return out;
  }
  InfirmaryScreen* screen = nullptr;
};

TEST_F(InfirmaryScreenTest, RowsReadTheirConditionInTheBackendsOrder) {
  signIn();
  // A sentence of 68 characters six times over, 408 in all, so that the note cannot fit the two
  // lines it has while collapsed.
  const QString longNote = QStringLiteral("Crashed on the descent of stage four and hurt the left wrist badly. ")
                               .repeated(6);
  // Each row tests a fallback: no availability reads DOUBTFUL, " Injured " is matched despite its
  // blanks and capital, and a missing name or team becomes "Unknown" or "Free agent".
  backend.setRpcResult("fn_league_injuries",
                       QJsonArray{QJsonObject{{"rider_id", "r-1"}, {"display_name", "Ana Brook"},
                                              {"team_name", "Harbour Flyers"}, {"notes", longNote}},
                                  QJsonObject{{"rider_id", "r-2"}, {"availability", " Injured "}, {"notes", "   "}},
                                  QJsonObject{{"rider_id", "r-3"}, {"display_name", "Jonas Ro"},
                                              {"availability", "available"}, {"notes", "Hidden when fit"}}});
  open();
  EXPECT_EQ(textOf("infirmary-scope"), InfirmaryScreen::scopeNote());
  EXPECT_EQ(statuses(), (QStringList{"DOUBTFUL", "INJURED", "FIT TO RACE"}));
  QStringList names, teams;
  for (auto* row : window->findChildren<InjuryRow*>()) {
    names << row->findChild<QorTextLine*>("infirmary-name")->text();
    teams << row->findChild<QorTextLine*>("infirmary-team")->text();
  }
  EXPECT_EQ(names, (QStringList{"Ana Brook", "Unknown", "Jonas Ro"}));
  EXPECT_EQ(teams, (QStringList{"Harbour Flyers", "Free agent", "Free agent"}));
  // Only the doubtful rider's note shows: blank and fit notes have none.
  const auto notes = window->findChildren<InjuryNoteText*>("infirmary-note");
  ASSERT_EQ(notes.size(), 1);
  InjuryNoteText* note = notes.first();
  const int width = note->width();
  ASSERT_GT(width, 0);
  const QStringList collapsed = note->shownLines(width);
  ASSERT_EQ(collapsed.size(), 2);
  EXPECT_TRUE(collapsed.last().endsWith(QChar(0x2026))) << collapsed.last().toStdString();
  // The tap target is the note's parent, so the clicks go there and not to the text.
  auto* tap = qobject_cast<TapTarget*>(note->parentWidget());
  ASSERT_NE(tap, nullptr);
  QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
  EXPECT_TRUE(note->isExpanded());
  EXPECT_GT(note->shownLines(width).size(), 2);
  QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
  EXPECT_FALSE(note->isExpanded());
}

TEST_F(InfirmaryScreenTest, NothingOrAnEmptyListIsTheEmptyViewAndOneBadRowFailsTheLoad) {
  signIn();
  for (const QJsonValue& answer : {QJsonValue(), QJsonValue(QJsonArray())}) {
    backend.setRpcResult("fn_league_injuries", answer);
    open();
    EXPECT_TRUE(shown("infirmary-empty"));
    EXPECT_EQ(textOf("infirmary-scope"), InfirmaryScreen::scopeNote());
    // The first screen must go before the second pass, or its widgets could satisfy the lookups by
    // name.
    delete screen;
    screen = nullptr;
  }
  // The first row is valid; the number 7 as a team name spoils the second, and neither is shown.
  backend.setRpcResult("fn_league_injuries",
                       QJsonArray{QJsonObject{{"rider_id", "r-1"}}, QJsonObject{{"rider_id", "r-2"}, {"team_name", 7}}});
  open();
  EXPECT_EQ(screen->state(), QorScreen::State::error);
  // The title stands apart from its message, over the page's own "Retry".
  EXPECT_EQ(textOf("state-title"), "Could not load injuries");
  EXPECT_EQ(textOf("load-error-text"), "Something went wrong. Tap Retry to try again.");
  EXPECT_FALSE(shown("infirmary-row-r-1"));
  auto* retry = shown<QPushButton>("infirmary-retry");
  ASSERT_NE(retry, nullptr);
  EXPECT_GE(retry->minimumHeight(), 44);
}

// While the backend cannot be reached the block says so and still offers
// "Retry", which loads again.
TEST_F(InfirmaryScreenTest, OfflineTheFailureBlockWaitsForTheConnectionWithRetry) {
  signIn();
  // The read's connection drops: a connection failure.
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/fn_league_injuries"), 1);
  open();
  settle();
  EXPECT_EQ(screen->state(), QorScreen::State::offline);
  EXPECT_EQ(textOf("state-title"), "Could not load injuries");
  EXPECT_EQ(textOf("load-error-text"), "Waiting for connection…");
  ConnectionStatus::instance().reportAnswer();
  // Set before the click, so that the retried load reads an empty list and ends in the empty view.
  backend.setRpcResult("fn_league_injuries", QJsonArray{});
  settle();
  ASSERT_NE(shown<QPushButton>("infirmary-retry"), nullptr);
  click("infirmary-retry");
  ASSERT_TRUE(waitFor([&] { return shown("infirmary-empty") != nullptr; }));
}

}  // namespace
}  // namespace qor
