// The live briefing's sheets: each closes with its answer and decides nothing.
#include "app/features/briefing_room/live/briefing_sheets.h"

#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Stores a sheet's result so that a test can tell three states apart: outer optional empty while
// the sheet is open, inner one empty when it closed without an answer, both set when it answered.
// The task is taken by value so that it lives in the coroutine's own frame; the target must
// outlive the sheet.
template <class T>
QCoro::Task<> into(QCoro::Task<std::optional<T>> task, std::optional<std::optional<T>>* out) {
  *out = co_await std::move(task);
}

// Opens each sheet over one plain window on a virtual clock. Tests start the sheet detached,
// settle, press by key and then read the answer.
class BriefingSheetsTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // This setting is process-wide, so TearDown has to clear it again or later suites would run
    // with reduced motion too.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    window.resize(800, 900);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
  // The clock moves first so that due timers fire, then the events they posted are handled.
  // Without this a sheet that was just started or answered has not yet shown or delivered its
  // result.
  void settle() {
    clock.advance(300ms);
    test::pumpEvents();
  }
  template <class W = QWidget>
  W* shown(const char* key) {
    return test::findShown<W>(&window, QString::fromLatin1(key));
  }
  // Presses an enabled button and settles, so an answer has arrived by the time it returns. A
  // failed assertion leaves only this helper; the calling test continues to its own next check.
  void click(const char* key) {
    auto* b = shown<QAbstractButton>(key);
    ASSERT_NE(b, nullptr) << key;
    ASSERT_TRUE(b->isEnabled()) << key;
    b->click();
    settle();
  }
  QWidget window;
};

TEST_F(BriefingSheetsTest, TheChecklistOpensAsGivenAndSavesWithoutChangingReady) {
  std::optional<std::optional<ChecklistAnswer>> answer;
  // The unknown item "other" goes in on purpose, to see that it does not come back out.
  startDetached(into(showChecklistSheet(&window, {{"radio", true}, {"other", true}}, false), &answer));
  settle();
  ASSERT_NE(shown<QCheckBox>("check-radio"), nullptr);
  EXPECT_TRUE(shown<QCheckBox>("check-radio")->isChecked());
  EXPECT_FALSE(shown<QCheckBox>("check-bottles")->isChecked());
  shown<QCheckBox>("check-bottles")->click();
  click("check-save");
  ASSERT_TRUE(answer && *answer);
  EXPECT_FALSE((*answer)->ready) << "saving the checklist keeps the rider not ready";
  // An item left unticked is sent as an explicit false, as powerups is here.
  EXPECT_EQ((*answer)->checklist, (QMap<QString, bool>{{"bottles", true}, {"powerups", false}, {"radio", true}}))
      << "only the three items travel back";

  // Needed before each further sheet, otherwise the previous answer would satisfy the assertion
  // below.
  answer.reset();
  startDetached(into(showChecklistSheet(&window, {}, false), &answer));
  settle();
  // This button does two things at once: it closes the sheet with the checklist and marks the
  // rider ready.
  click("check-ready");
  ASSERT_TRUE(answer && *answer);
  EXPECT_TRUE((*answer)->ready);
}

TEST_F(BriefingSheetsTest, PresentingWithAndWithoutDiscord) {
  // The time passed in is the base of the reminder, so the expected value is exact: one hour after
  // 18:00 is 19:00.
  const QDateTime six(QDate(2026, 3, 10), QTime(18, 0), Qt::UTC);
  std::optional<std::optional<PresentAnswer>> answer;
  startDetached(into(showPresentSheet(&window, true, six), &answer));
  settle();
  EXPECT_TRUE(shown<QAbstractButton>("present-post")->isChecked());
  EXPECT_EQ(shown<QPushButton>("present-remind-60")->text(), QStringLiteral("In 1 h"));
  EXPECT_EQ(shown<QPushButton>("present-remind-30")->text(), QStringLiteral("In 30 min"));
  click("present-remind-60");
  test::grabAsShownToPng(&window, QStringLiteral("briefing_present_sheet"), [this] { settle(); });
  click("present-start");
  ASSERT_TRUE(answer && *answer);
  EXPECT_TRUE((*answer)->post);
  EXPECT_EQ((*answer)->remindAt, six.addSecs(3600));

  answer.reset();
  startDetached(into(showPresentSheet(&window, false, six), &answer));
  settle();
  // Without Discord both the post and the reminder are switched off, yet presenting can still
  // start; the answer then carries no post and no reminder.
  EXPECT_FALSE(shown<QAbstractButton>("present-post")->isEnabled());
  EXPECT_FALSE(shown<QAbstractButton>("present-post")->isChecked());
  EXPECT_FALSE(shown<QPushButton>("present-remind-30")->isEnabled());
  click("present-start");
  ASSERT_TRUE(answer && *answer);
  EXPECT_FALSE((*answer)->post);
  EXPECT_EQ((*answer)->remindAt, std::nullopt);
}

TEST_F(BriefingSheetsTest, APollNeedsAQuestionAndTwoAnswersAndAPresetGoesAtOnce) {
  // The check counts only what is left after trimming: a question of spaces is none, and "Yes"
  // beside three blanks is one answer where two are needed.
  EXPECT_EQ(PollSheet::answerOf(QStringLiteral("  "), {"Yes", "No"}), std::nullopt);
  EXPECT_EQ(PollSheet::answerOf(QStringLiteral("Ready?"), {"Yes", " ", "", ""}), std::nullopt);
  const std::optional<PollAnswer> four = PollSheet::answerOf(QStringLiteral(" Ready? "), {" a ", "b", "c", "d"});
  ASSERT_TRUE(four);
  EXPECT_EQ(four->question, QStringLiteral("Ready?"));
  EXPECT_EQ(four->options, (QStringList{"a", "b", "c", "d"}));

  std::optional<std::optional<PollAnswer>> answer;
  startDetached(into(showPollSheet(&window), &answer));
  settle();
  test::grabAsShownToPng(&window, QStringLiteral("briefing_poll_sheet"), [this] { settle(); });
  // No answer field is filled in by the test: the sheet opens with Yes and No, so only the
  // question is missing.
  click("poll-send");
  EXPECT_FALSE(answer) << "a blank question keeps the sheet open";
  shown<QLineEdit>("poll-question")->setText(QStringLiteral("Wind?"));
  click("poll-send");
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((*answer)->options, (QStringList{"Yes", "No"}));

  answer.reset();
  startDetached(into(showPollSheet(&window), &answer));
  settle();
  // The number in the key counts from 0, and a preset closes the sheet with its own question and
  // answers, without the send button.
  auto* preset = shown<TapTarget>("poll-preset-1");
  ASSERT_NE(preset, nullptr);
  preset->press();
  settle();
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((*answer)->question, QStringLiteral("How are the legs today?"));
  EXPECT_EQ((*answer)->options, (QStringList{"Great", "OK", "Heavy"}));
}

}  // namespace
}  // namespace qor
