// The alert card on virtual frame time: how it comes in (slide, flashes,
// at once), its suggested call as a button that gives way to the called
// line once the call went out, and the answers on that line.
#include "app/features/ds_live/views/live_alert_card.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "app/features/ds_live/views/live_motion.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

constexpr Micros kFrame = FrameTicker::kFrameInterval;
// The alert and its suggestion both name this rider, and it is the one whose answer to the call
// comes back in the practice race.
const QString kLeader = QStringLiteral("a1f0c3d29b10");

// The id is fixed because the card builds the button's object name from it: "a7" gives
// "ds-live-suggest-a7".
LiveAlert alertOf(LiveSeverity severity, bool suggestion = true) {
  LiveAlert a;
  a.id = QStringLiteral("a7");
  a.kind = LiveAlertKind::attack;
  a.severity = severity;
  a.text = QStringLiteral("Tove attacks from the front group");
  a.detail = QStringLiteral("6.1 W/kg for 30 s");
  a.at = SimulatedRaceSource::raceStart().addSecs(2480);
  a.rks = {kLeader};
  if (suggestion) a.suggestion = LiveSuggestion{.call = "follow", .rk = kLeader, .role = {}, .name = "Tove"};
  return a;
}

// Runs a card against a started practice race on a clock the test moves by hand, so each frame of
// the entry can be looked at exactly.
class LiveAlertCardTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Pinned to "not reduced" so that the setting of the machine running the tests can't switch
    // the animations off. A test that wants them off sets it again before it builds its card.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().sounds().setValue(false);
    live = LiveRaceController::practiceDs();
    // The race has started before any card is built on it.
    run(live->start());
  }
  void TearDown() override {
    // Cards are locals of the test bodies and are gone by now, so nothing on screen still needs
    // the controller.
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  std::unique_ptr<LiveAlertCard> card(LiveAlert alert, LiveAlertCardOptions options = {}) {
    auto c = std::make_unique<LiveAlertCard>(std::move(alert), *live, std::move(options));
    // The height is taken from the card's own hint, so the content decides it while the width
    // stays at 420.
    c->resize(420, c->sizeHint().height());
    c->show();
    return c;
  }
  // The card's entry sampled on every frame until it rests.
  struct Sampled {
    QList<double> opacity, shift, glow;
  };
  // The first sample is taken before the clock moves, so index i stands for i frames, about 16 ms
  // each: [9] is 144 ms. The 80 frames make 1280 ms, just past the 1200 ms the whole animation
  // takes.
  Sampled sampleEntry(LiveAlertCard& c) {
    Sampled s;
    for (int i = 0; i < 80; ++i) {
      s.opacity << c.shownOpacity();
      s.shift << c.shownShift();
      s.glow << c.shownGlow();
      clock.advance(kFrame);
    }
    return s;
  }
  // Counts the rises of the glow. A flash begins where it leaves zero or jumps by more than 0.5;
  // the jump is needed because the second flash may start before a sample has caught the first at
  // exactly zero. 0, 0.99, 0.5, 0.02, 0.98 counts 2.
  static int flashes(const QList<double>& glow) {
    int n = 0;
    for (qsizetype i = 1; i < glow.size(); ++i) n += glow[i] - glow[i - 1] > 0.5 || (glow[i - 1] == 0 && glow[i] > 0);
    return n;
  }
  std::unique_ptr<LiveRaceController> live;
};

TEST(LiveAlertMotion, EntryAndGlowCurves) {
  // `v` is the share of the 1200 ms. The entry is complete at 0.25, or 300 ms; then two flashes of
  // 0.375 each, or 450 ms, fall from 1 to 0, the second starting at 0.625. At 0.5 the first has a
  // third left: 1 − 0.25 / 0.375.
  const struct {
    double v, entry, glow;
  } cases[] = {
      {0, 0, 0},           {0.25, 1, 0}, {0.5, 1, 1 - (0.25 / 0.375)}, {0.624, 1, 0.0027}, {0.625, 1, 1},
      {0.9999, 1, 0.0003}, {1, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(liveEntryProgress(c.v), c.entry, 1e-3) << c.v;
    EXPECT_NEAR(liveCriticalGlow(c.v), c.glow, 3e-3) << c.v;
  }
  // 0.05 is a fifth of the entry, where a steady slide would have covered 0.2; more than that
  // means it starts fast.
  EXPECT_GT(liveEntryProgress(0.05), 0.2) << "emphasized: fast at first";
  EXPECT_LT(liveEntryProgress(0.05), 0.8);
}

TEST_F(LiveAlertCardTest, ABackfilledAlertShowsInPlaceWithoutSlideOrFlash) {
  // Critical on purpose: the same severity flashes when fresh, so only `fresh` can be what keeps
  // this card still.
  std::unique_ptr<LiveAlertCard> c = card(alertOf(LiveSeverity::critical), {.fresh = false});
  const Sampled s = sampleEntry(*c);
  EXPECT_EQ(s.opacity.first(), 1.0);
  EXPECT_EQ(s.shift.first(), 0.0);
  EXPECT_EQ(flashes(s.glow), 0);
  EXPECT_EQ(c->graphicsEffect(), nullptr) << "painted straight";
}

TEST_F(LiveAlertCardTest, AFreshWarningSlidesInOverThreeHundredMillisecondsWithoutAGlow) {
  std::unique_ptr<LiveAlertCard> c = card(alertOf(LiveSeverity::warning), {.fresh = true});
  EXPECT_NEAR(c->shownOpacity(), 0, 1e-9);
  EXPECT_NEAR(c->shownShift(), 24, 1e-9);
  // The effect exists only while the card comes in; once at rest it is gone again, as the end of
  // this test checks.
  ASSERT_NE(c->graphicsEffect(), nullptr);
  const Sampled s = sampleEntry(*c);
  EXPECT_LT(s.opacity[9], 1.0) << "144 ms: still coming in";
  EXPECT_GT(s.shift[9], 0.0);
  // Index 19 is the first sample after the 300 ms slide; index 18, at 288 ms, still falls within
  // it.
  EXPECT_NEAR(s.opacity[19], 1.0, 1e-9) << "304 ms: in place";
  EXPECT_NEAR(s.shift[19], 0.0, 1e-9);
  EXPECT_EQ(flashes(s.glow), 0);
  EXPECT_EQ(c->graphicsEffect(), nullptr) << "at rest after 1200 ms";
}

TEST_F(LiveAlertCardTest, AFreshCriticalAlertSlidesInThenFlashesTwice) {
  std::unique_ptr<LiveAlertCard> c = card(alertOf(LiveSeverity::critical), {.fresh = true});
  const Sampled s = sampleEntry(*c);
  EXPECT_EQ(s.glow[18], 0.0) << "288 ms: no glow while sliding";
  EXPECT_EQ(flashes(s.glow), 2);
  // 304 ms is 0.253 of the run, 4 ms into the flash, so the glow is still about 0.99. The second
  // flash starts at 750 ms, and index 47 catches it 2 ms in.
  EXPECT_GT(s.glow[19], 0.9) << "304 ms: the first flash at full strength";
  EXPECT_GT(s.glow[47], 0.9) << "752 ms: the second";
  EXPECT_EQ(s.glow.last(), 0.0);
  EXPECT_EQ(c->graphicsEffect(), nullptr);
}

TEST_F(LiveAlertCardTest, WithMotionReducedAFreshCriticalAlertAppearsAtOnce) {
  // Has to come before the card is built, so that its entry begins with motion already reduced.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  std::unique_ptr<LiveAlertCard> c = card(alertOf(LiveSeverity::critical), {.fresh = true});
  const Sampled s = sampleEntry(*c);
  EXPECT_EQ(s.opacity.first(), 1.0);
  EXPECT_EQ(s.shift.first(), 0.0);
  EXPECT_EQ(flashes(s.glow), 0);
}

TEST_F(LiveAlertCardTest, TheSuggestionIsAButtonUntilItsCallWentOutThenTheCallWithItsAnswer) {
  // Declared before the card, whose callback holds a reference to it, so the list outlives the
  // card.
  QList<LiveAlert> suggested;
  std::unique_ptr<LiveAlertCard> c =
      card(alertOf(LiveSeverity::warning),
           {.fresh = false, .enterHint = true, .onSuggest = [&](const LiveAlert& a) { suggested << a; }});
  auto* button = find<QAbstractButton>(c.get(), "ds-live-suggest-a7");
  ASSERT_TRUE(button);
  EXPECT_TRUE(find(c.get(), "suggest"));
  EXPECT_EQ(button->text(), alertOf(LiveSeverity::warning).suggestion->label());
  EXPECT_GE(button->minimumSizeHint().height(), 36);
  bool hint = false;
  for (auto* line : c->findChildren<QorTextLine*>()) hint |= line->text() == "Suggested · Enter";
  EXPECT_TRUE(hint);

  // The click only hands the alert to `onSuggest`. The test sends the call itself, and the card
  // learns of it through the controller.
  button->click();
  ASSERT_EQ(suggested.size(), 1);
  EXPECT_EQ(suggested.first().id, "a7");
  const RaceCallSendOutcome sent = run(live->sendSuggestion(suggested.first()));
  ASSERT_TRUE(sent.sent());
  // Lets the card take in the controller's change before its widgets are looked up.
  pumpEvents();
  EXPECT_FALSE(findShown(c.get(), "ds-live-suggest-a7")) << "the button gave way";
  auto* called = findShown<CalledLine>(c.get(), *sent.callId);
  ASSERT_TRUE(called) << "keyed by the call's id";
  EXPECT_TRUE(called->calledText().startsWith("Called "));
  EXPECT_EQ(called->statusText(), "waiting");
  EXPECT_EQ(called->statusColor(), QorColors::warning());

  clock.advance(milliseconds(3000));  // the practice riders answer
  pumpEvents();
  // Looked up afresh instead of reusing the pointer, since the card may have replaced the line
  // when the answer arrived.
  called = findShown<CalledLine>(c.get(), *sent.callId);
  ASSERT_TRUE(called);
  EXPECT_EQ(called->statusText(), "ROGER Tove");
  EXPECT_EQ(called->statusColor(), QorColors::success());
}

TEST_F(LiveAlertCardTest, WithoutASuggestionThereIsNoCallRowAndTheHintNamesNoKey) {
  std::unique_ptr<LiveAlertCard> none = card(alertOf(LiveSeverity::info, false));
  EXPECT_FALSE(find(none.get(), "suggest"));
  std::unique_ptr<LiveAlertCard> plain = card(alertOf(LiveSeverity::info), {.enterHint = false});
  QStringList lines;
  for (auto* line : plain->findChildren<QorTextLine*>()) lines << line->text();
  // `contains` compares whole entries, so "Suggested · Enter" would not pass for "Suggested".
  EXPECT_TRUE(lines.contains("Suggested"));
  EXPECT_FALSE(lines.contains("Suggested · Enter"));
}

}  // namespace
}  // namespace qor::test
