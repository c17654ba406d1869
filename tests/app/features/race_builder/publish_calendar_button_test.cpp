// "Publish calendar" over a publish of the test's own: only a confirmed
// trial publishes, a refusal lists the stages, and nothing runs twice.
#include "app/features/race_builder/views/publish_calendar_button.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

// The button is given answer() in place of a real publish call. Each call logs its dryRun flag in
// calls and hands back trial or real, which a test fills in before it presses. The callback logs
// the published count, so the two lists show what was asked for and what was reported.
class PublishCalendarButtonTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({900, 700});
  }
  void TearDown() override {
    // A test that stops early can leave answer() waiting on the gate. Completing it first lets
    // that coroutine end while the button and these fields still exist.
    if (gate) gate->complete();
    settle();
    closeWindow();
    ViewWindowTest::TearDown();
  }
  QCoro::Task<CalendarPublishResult> answer(bool dryRun) {
    // Logged before the wait, so a held call already counts.
    calls << dryRun;
    if (gate) co_await gate->future();
    // Read after the wait, so a change made while the gate is held still reaches the caller.
    co_return dryRun ? trial : real;
  }
  PublishCalendarButton* open(const QString& season = "season-1") {
    button = place(new PublishCalendarButton(
        season, [this](CalendarPublishResult r) { published << r.published; }, "Publish calendar",
        [this](QString, bool dryRun) { return answer(dryRun); }));
    settle();
    return button;
  }
  bool layerShown(const QString& key) {
    const bool up = waitFor([&] { return shown(key) != nullptr; });
    // The layer is found before its timed work is done. Moving the test clock on lets that work
    // run before a test clicks inside it, and the result still tells only whether the layer came
    // up.
    clock.advance(std::chrono::milliseconds(400));
    settle();
    return up;
  }

  PublishCalendarButton* button = nullptr;
  CalendarPublishResult trial;
  CalendarPublishResult real;
  QList<bool> calls;
  QList<qint64> published;
  // Null means answer() replies at once; when set, every call waits until it is completed.
  std::shared_ptr<Completer<void>> gate;
};

TEST_F(PublishCalendarButtonTest, OnlyAConfirmedTrialPublishes) {
  trial.ok = true;
  trial.drafts = 2;
  trial.toAnnounce = 1;
  trial.waiting = "on_hold";
  real.ok = true;
  real.published = 2;
  open();
  click("publish-calendar");
  ASSERT_TRUE(layerShown("publish-calendar-confirm"));
  EXPECT_TRUE(textOf("publish-calendar-confirm-text").startsWith("Publish 2 draft stages: they appear"));
  click("publish-calendar-not-yet");
  settle();
  // Declining leaves the trial as the only call.
  EXPECT_EQ(calls, QList<bool>{true});
  ASSERT_TRUE(waitFor([&] { return !button->isRunning(); }));
  EXPECT_TRUE(enabled("publish-calendar"));

  click("publish-calendar");
  ASSERT_TRUE(layerShown("publish-calendar-confirm"));
  click("publish-calendar-go");
  ASSERT_TRUE(waitFor([&] { return !button->isRunning(); }));
  // The second press runs a trial of its own rather than reusing the first, so the log grows from
  // {true} to {true, true, false}.
  EXPECT_EQ(calls, (QList<bool>{true, true, false}));
  EXPECT_EQ(published, QList<qint64>{2});
  EXPECT_EQ(snackText(), real.message());

  // A publish the server refuses after all tells, and nobody hears of a publish.
  real = CalendarPublishResult{};
  // The trial still passes, so the confirmation opens as before and only the real call is refused.
  real.notReady = {NotReadyStage{4, {"no route"}}};
  click("publish-calendar");
  ASSERT_TRUE(layerShown("publish-calendar-confirm"));
  click("publish-calendar-go");
  ASSERT_TRUE(waitFor([&] { return !button->isRunning(); }));
  EXPECT_EQ(snackText(), "Nothing published: 1 stage is not ready");
  EXPECT_EQ(published, QList<qint64>{2});
}

TEST_F(PublishCalendarButtonTest, ARefusedOrEmptyTrialPublishesNothingAndASecondPressWaits) {
  trial.ok = false;
  // Covers the fallbacks of the text: a stage without a number reads "?", one without reasons
  // reads "not ready", and several reasons are joined by semicolons.
  trial.notReady = {NotReadyStage{std::nullopt, {}}, NotReadyStage{5, {"no date", "no route"}}};
  open();
  click("publish-calendar");
  ASSERT_TRUE(layerShown("publish-calendar-not-ready"));
  EXPECT_EQ(textOf("publish-calendar-not-ready-text"),
            "Nothing was published. Fix these stages first:\n\nStage ?: not ready\nStage 5: no date; no route");
  click("publish-calendar-ok");
  ASSERT_TRUE(waitFor([&] { return !button->isRunning(); }));
  EXPECT_EQ(calls, QList<bool>{true});

  trial = CalendarPublishResult{};
  trial.ok = true;
  // Made before the press, so the trial hangs and the busy state can be looked at.
  gate = std::make_shared<Completer<void>>();
  click("publish-calendar");
  settle();
  EXPECT_TRUE(button->isBusy());
  EXPECT_FALSE(enabled("publish-calendar"));
  // A disabled button takes no click, so run() is called directly. It must turn the second start
  // away: calls holds one entry from the first press and one from this one, not three.
  startDetached(PublishCalendarButton::run(button));
  settle();
  EXPECT_EQ(calls, (QList<bool>{true, true}));
  gate->complete();
  // Dropped once completed, so later calls do not wait and TearDown does not complete it again.
  gate.reset();
  ASSERT_TRUE(waitFor([&] { return !button->isRunning(); }));
  EXPECT_EQ(snackText(), "Every stage is already published");
  EXPECT_TRUE(published.isEmpty());

  // Without a season there is nothing to publish.
  delete button;
  // The first button was deleted, so the key can only find this one.
  open(QString());
  EXPECT_FALSE(enabled("publish-calendar"));
}

}  // namespace
}  // namespace qor::test
