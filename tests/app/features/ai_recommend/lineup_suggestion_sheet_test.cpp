// The line-up suggestion sheet over the demo league: the answer with its
// caption, asking again, a refusal with "Try again", and a late answer after
// the sheet has closed.
#include "app/core/account/ai_coach_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/ai_recommend/views/lineup_suggestion_sheet.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

namespace qor::test {
namespace {

// Opens the line-up suggestion sheet in a window over the demo league and checks what it shows
// while loading, answered, refused and closed. openSheet() starts the sheet, whose first question
// goes out at once, and settled() waits until that question has ended either way. The tests steer
// the outcome through the backend: a settings row makes the coach refuse, and a held reply keeps
// the sheet loading for as long as a test needs to look at it.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

class LineupSuggestionSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
  }
  // The active palette is program-wide, and a failed assertion can end a test while the light one
  // is on, so dark is set again here.
  void TearDown() override {
    closeWindow();
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // show() runs detached so the test can go on while the sheet is open. The result is null if no
  // layer or no sheet came up.
  LineupSuggestionSheet* openSheet(QSize size) {
    openWindow(size);
    startDetached(LineupSuggestionSheet::show(window.get(), kStage4, QStringLiteral("Royal Pump Room 8"), kTeam));
    settle();
    return topLayer() ? topLayer()->findChild<LineupSuggestionSheet*>() : nullptr;
  }
  // Watches the loading flag alone, so it is true after a refusal as well as after an answer.
  bool settled(LineupSuggestionSheet* sheet) {
    return waitFor([sheet] { return !sheet->isLoading(); });
  }
  // Spent equals the cap, which the coach already refuses. The same 9 and 9 go into the expected
  // error text below.
  void spendBudget() {
    backend.setTable(QStringLiteral("ai_coach_settings"),
                     QJsonArray{QJsonObject{{"configured", true}, {"spent_micro_usd", 9}, {"cap_micro_usd", 9}}});
  }
};

TEST_F(LineupSuggestionSheetTest, ShowsTheSuggestionWithItsCaptionAndAsksAgain) {
  // Two palettes by two widths make four sheets, each asking the coach once.
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (int width : {600, 1280}) {
      LineupSuggestionSheet* sheet = openSheet(QSize(width, 800));
      ASSERT_NE(sheet, nullptr);
      ASSERT_TRUE(settled(sheet));
      settle();
      EXPECT_TRUE(textOf(QStringLiteral("lineup-recommend-answer")).startsWith(QStringLiteral("1. Elin Novak")));
      EXPECT_EQ(textOf(QStringLiteral("lineup-recommend-caption")), QStringLiteral("459 tokens \u00b7 self-hosted llama3.1"));
      expectLayerFits(QStringLiteral("lineup_recommendation_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
      // Closed before the next round, so that topLayer() cannot hand back the sheet of the round
      // before.
      closeWindow();
    }
  }
  QorColors::activate(QorPalette::dark());
  // Re-ask: the spinner takes the answer's place until the new one comes.
  LineupSuggestionSheet* sheet = openSheet(QSize(600, 800));
  ASSERT_TRUE(settled(sheet));
  settle();
  // Holding the reply keeps the sheet in its loading state until the checks below are done.
  backend.stallReplies(QStringLiteral("/functions/v1/ai-coach"), 1);
  click(QStringLiteral("lineup-recommend-refresh"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("lineup-recommend-answer")), nullptr);
  EXPECT_NE(shown(QStringLiteral("lineup-recommend-loading")), nullptr);
  EXPECT_FALSE(enabled(QStringLiteral("lineup-recommend-refresh"))) << "no second request while one runs";
  // Goes past the disabled button: a direct call during a running request must be ignored too.
  sheet->reask();
  backend.releaseStalled();
  ASSERT_TRUE(settled(sheet));
  settle();
  EXPECT_NE(shown(QStringLiteral("lineup-recommend-answer")), nullptr);
  // Four sheets in the loop, one opened after it and one refresh make 6. A request from the
  // reask() above would make it 7.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/functions/v1/ai-coach")).size(), 6);
}

TEST_F(LineupSuggestionSheetTest, ARefusalShowsItsFriendlyTextAndTryAgainAsksOnceMore) {
  spendBudget();
  LineupSuggestionSheet* sheet = openSheet(QSize(600, 800));
  ASSERT_TRUE(settled(sheet));
  settle();
  // Built by the app's own function, so the test checks how the sheet puts the error together
  // without fixing the friendly wording.
  const QString friendly = friendlyErrorText(std::make_exception_ptr(AiCoachQuotaExceeded(9, 9)));
  EXPECT_EQ(textOf(QStringLiteral("lineup-recommend-error")), QStringLiteral("Couldn't get a recommendation. ") + friendly);
  EXPECT_EQ(shown(QStringLiteral("lineup-recommend-answer")), nullptr);
  expectLayerFits(QStringLiteral("lineup_recommendation_error_600"));
  // Leaves room in the budget, so that the retry gets an answer.
  backend.setTable(QStringLiteral("ai_coach_settings"),
                   QJsonArray{QJsonObject{{"configured", true}, {"spent_micro_usd", 0}, {"cap_micro_usd", 9000}}});
  click(QStringLiteral("lineup-recommend-retry"));
  ASSERT_TRUE(settled(sheet));
  settle();
  EXPECT_EQ(shown(QStringLiteral("lineup-recommend-error")), nullptr);
  EXPECT_NE(shown(QStringLiteral("lineup-recommend-answer")), nullptr);
}

TEST_F(LineupSuggestionSheetTest, AnAnswerAfterTheSheetClosedIsDropped) {
  // Must come before the sheet opens, because opening it already sends the question.
  backend.stallReplies(QStringLiteral("/functions/v1/ai-coach"), 1);
  LineupSuggestionSheet* sheet = openSheet(QSize(600, 800));
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  topLayer()->close();
  settle();
  // The test moves the clock by hand, so closing needs this push before the dialog counts as
  // closed.
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_TRUE(dialogClosed());
  // The reply comes in with its sheet gone; it must neither fail nor bring a layer back.
  backend.releaseStalled();
  settle();
  EXPECT_TRUE(dialogClosed());
}

}  // namespace
}  // namespace qor::test
