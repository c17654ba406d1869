// The cockpit's alerts panel over the practice race: the open alerts as
// cards, "All calm", and the race log of alerts and calls.
#include "app/features/ds_live/views/alerts_panel.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/live_alert_card.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/race_calls/controllers/race_calls_controller.h"
#include "app/features/race_calls/models/race_call_feed_state.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// Checks what the alerts panel shows at two levels. The log test builds alerts and calls by hand,
// at offsets from one fixed base time, and reads the static merge without a race or a panel. The
// panel tests run the practice race on virtual time until it has raised the alerts they need, then
// build a panel from the controller's present state. After a change they build a new panel, so
// cards, chip and log are compared with the race as it stands at that moment.
const QDateTime kT0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// A closed alert keeps its raise time in `at` and is resolved 50 seconds later: raised at second
// 30, it ends at second 80.
LiveAlert alertAt(const QString& id, int second, LiveSeverity severity, bool open = true) {
  LiveAlert a;
  a.id = id;
  a.severity = severity;
  a.text = "alert " + id;
  a.at = kT0.addSecs(second);
  if (!open) a.resolvedAt = a.at.addSecs(50);
  return a;
}

// Feeds the call through apply() as a JSON payload and returns the new state; the state passed in
// is const, so callers must keep the result. Without a second the payload has no "at" at all,
// which makes an untimed call.
RaceCallFeedState withCall(const RaceCallFeedState& state, const QString& id, qint64 seq, const QString& call,
                           std::optional<int> second) {
  QJsonObject payload;
  payload["id"] = id;
  payload["seq"] = seq;
  payload["call"] = call;
  payload["text"] = QString("call " + id);
  if (second) payload["at"] = kT0.addSecs(*second).toString(Qt::ISODateWithMs);
  return state.apply(call == "handover" ? "handover" : "call", payload);
}

TEST(LiveRaceLog, MergesAlertsAndCallsNewestFirstAndKeepsTwelve) {
  QList<LiveAlert> alerts;
  for (int i = 0; i < 10; ++i) alerts.append(alertAt(QString("a%1").arg(i), i * 10, LiveSeverity::info, i % 2 == 0));
  RaceCallFeedState calls;
  // The calls fall at 5, 25, 45 and 65 seconds, between alerts at 0, 10 and so on to 90. That
  // makes 14 timed entries, and the cut to 12 drops a0 at 0 and c0 at 5.
  for (int i = 0; i < 4; ++i) calls = withCall(calls, QString("c%1").arg(i), i + 1, "easy", 5 + i * 20);
  // At 200 seconds the hand-over would be the newest entry, so if it were let in it would push a9
  // from the front.
  calls = withCall(calls, "h", 9, "handover", 200);
  calls = withCall(calls, "untimed", 10, "easy", std::nullopt);

  const QList<LiveLogEntry> log = LiveAlertsPanel::log(alerts, calls);
  ASSERT_EQ(log.size(), 12) << "14 candidates, the newest 12";
  QStringList texts;
  for (const LiveLogEntry& e : log) texts << e.text;
  EXPECT_FALSE(texts.contains("call h")) << "no hand-over";
  EXPECT_FALSE(texts.contains("call untimed"));
  EXPECT_FALSE(texts.contains("alert a0")) << "the two oldest drop";
  EXPECT_FALSE(texts.contains("call c0"));
  EXPECT_TRUE(texts.contains("alert a2")) << "a resolved alert still lists";
  for (int i = 1; i < log.size(); ++i) EXPECT_GE(log[i - 1].at, log[i].at);
  EXPECT_EQ(log.front().text, "alert a9");
  const auto call = std::find_if(log.begin(), log.end(), [](const LiveLogEntry& e) { return e.text == "call c3"; });
  ASSERT_NE(call, log.end());
  // Calls take the plain text colour, alerts the colour of their severity.
  EXPECT_EQ(call->color, QorColors::textPrimary());
  EXPECT_EQ(log.front().color, LiveStyle::severity(LiveSeverity::info));
  // The line shows local time, so the expected text is converted too and holds in whatever time
  // zone the test runs.
  EXPECT_EQ(LogLine(log.front()).timeText(), log.front().at.toLocalTime().toString("HH:mm:ss"));
}

class LiveAlertsPanelTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    LiveRadioSounds::instance().resetForTesting();
    // The foreground answer is fixed and sounds are switched off, so the tests do not depend on
    // which window has the focus.
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
    live = LiveRaceController::practiceDs();
    run(live->start());
  }
  void TearDown() override {
    // The controller goes first, while the motion and sound overrides it ran under are still in
    // place.
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  // Runs the race until `done` holds or `limit` passed.
  void runUntil(const std::function<bool()>& done, milliseconds limit = milliseconds(120000)) {
    // The condition is checked before each step, so no time passes if it already holds. Reaching
    // the limit, 1200 steps by default, ends the loop without a failure, so callers must check the
    // condition again.
    for (milliseconds t{0}; t < limit && !done(); t += milliseconds(100)) {
      clock.advance(milliseconds(100));
      // The controller is given the total time since the start, not the step. The total is a
      // member, so a second runUntil goes on from where the first ended.
      elapsed += milliseconds(100);
      live->tick(elapsed);
    }
  }
  std::unique_ptr<LiveRaceController> live;
  Micros elapsed{0};
};

TEST_F(LiveAlertsPanelTest, CardsChipAndCalmFollowTheOpenAlerts) {
  {
    LiveAlertsPanel panel(*live);
    EXPECT_EQ(panel.panel()->shownTitle(), "ALERTS");
    EXPECT_TRUE(panel.panel()->expands());
    // The race may already have an open alert right after its start, so the calm look is checked
    // only when there is none.
    if (live->snapshot().active().isEmpty()) {
      EXPECT_TRUE(panel.calm());
      EXPECT_EQ(panel.chip(), nullptr);
      EXPECT_TRUE(panel.cards().isEmpty());
    }
  }
  runUntil([&] { return live->snapshot().active().size() >= 2; });
  // The race is not ticked after this copy, so the panels built below see the same alerts in the
  // same order.
  const QList<LiveAlert> open = live->snapshot().active();
  ASSERT_GE(open.size(), 2) << "the practice race raises alerts";

  // The options are the most cards to show, whether to add the log, and the handler for a
  // suggestion. With two alerts open this panel has one card, yet its chip reads "2 open".
  LiveAlertsPanel panel(*live, {1, false, {}});
  EXPECT_FALSE(panel.calm());
  ASSERT_EQ(panel.cards().size(), 1) << "maxAlerts keeps the first";
  EXPECT_EQ(panel.cards().front()->alert().id, open.front().id);
  ASSERT_NE(panel.chip(), nullptr);
  EXPECT_EQ(panel.chip()->label(), QString("%1 open").arg(open.size())) << "the chip counts every open alert";
  EXPECT_EQ(panel.chip()->color(), LiveStyle::severity(open.front().severity));
  EXPECT_TRUE(panel.logLines().isEmpty()) << "no log unless asked";

  LiveAlertsPanel withLog(*live, {int(open.size()), true, {}});
  EXPECT_EQ(withLog.cards().size(), open.size());
  EXPECT_EQ(withLog.logLines().size(),
            std::min<qsizetype>(LiveAlertsPanel::kLogSize, LiveAlertsPanel::log(*live).size()));
  EXPECT_FALSE(withLog.logLines().isEmpty());
}

TEST_F(LiveAlertsPanelTest, OnlyTheFirstCardHintsEnterAndItsSuggestionSends) {
  // Both leading alerts need a suggestion, or there would be no second hint to compare with the
  // first.
  runUntil([&] {
    const QList<LiveAlert> open = live->snapshot().active();
    return open.size() >= 2 && open[0].suggestion && open[1].suggestion;
  });
  const QList<LiveAlert> open = live->snapshot().active();
  ASSERT_GE(open.size(), 2);
  ASSERT_TRUE(open[0].suggestion && open[1].suggestion);

  // The handler only starts the send; its task is kept here until it is run below. The list is
  // declared before the panel, so it outlives the handler that refers to it.
  std::vector<QCoro::Task<RaceCallSendOutcome>> sends;
  QStringList suggested;
  LiveAlertsPanel panel(*live, {2, true, [&](const LiveAlert& a) {
                                  suggested << a.id;
                                  sends.push_back(live->sendSuggestion(a));
                                }});
  panel.resize(600, 700);
  panel.show();
  // Lets the shown panel take its layout, so the click lands on the button.
  QApplication::processEvents();
  const auto hintOf = [&](int i) {
    QStringList hints;
    for (auto* line : panel.cards()[i]->findChildren<QorTextLine*>())
      if (line->text().startsWith("Suggested")) hints << line->text();
    return hints;
  };
  EXPECT_EQ(hintOf(0), QStringList{"Suggested · Enter"});
  EXPECT_EQ(hintOf(1), QStringList{"Suggested"});

  // The button's object name ends in the alert's id, which ties the click to the first card.
  auto* button = panel.findChild<QAbstractButton*>("ds-live-suggest-" + open[0].id);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(suggested, QStringList{open[0].id});
  // The alert counts as sent once this task has run to its end.
  run(std::move(sends.front()));
  EXPECT_TRUE(live->sentSuggestions().contains(open[0].id));

  // Rebuilt as the cockpit does: the card shows the call, still unanswered.
  LiveAlertsPanel after(*live, {2, true, {}});
  auto* status = after.cards().front()->findChild<QorTextLine*>("called-status");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), "waiting");
  // sentSuggestions() leads from the alert's id to the id of the call it became. The call needs a
  // time as well, since the log leaves out untimed ones.
  const std::optional<RaceCallEvent> sent = live->callById(live->sentSuggestions().value(open[0].id));
  ASSERT_TRUE(sent && sent->at);
  QStringList logTexts;
  for (LogLine* line : after.logLines()) logTexts << line->entry().text;
  EXPECT_TRUE(logTexts.contains(sent->text)) << "the sent call joins the race log";

  for (const bool dark : {true, false}) {
    // The palette is switched before the panel is built, so the panel is created under the colours
    // it is pictured in.
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    LiveAlertsPanel shown(*live, {3, true, {}});
    for (const int width : {600, 900, 1400}) {
      shown.resize(width, 720);
      grabAsShownToPng(&shown, QStringLiteral("live_alerts_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  // The active palette is shared, so dark is put back for the tests that follow.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
