// The cockpit's header, the on-air band and pill and the full-screen live
// message, over the demo race and over a race whose frames, status and
// radio the test hands in.
#include "app/features/ds_live/views/cockpit_top_bar.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "app/features/race_calls/services/race_call_api.h"
#include "app/features/race_calls/services/race_call_feed.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// Checks pure text and colour functions over tables, then widgets over two kinds of race: one
// whose frames and status come from HandSource, and the scripted practice race, whose radio events
// fall at fixed scenario seconds. Time is virtual: a test advances the clock, passes the elapsed
// total to the controller and then sets the ticker that the header listens to. The widgets are
// locals of a test body, so they are gone before TearDown drops the controller they were built on.
const QDateTime kStart = SimulatedRaceSource::raceStart();

TEST(LiveTopBarTexts, BadgeFreshnessAndRadioLines) {
  const struct {
    LiveSourceStatus status;
    bool practice;
    const char* text;
    QColor (*color)();
  } badges[] = {
      {LiveSourceStatus::live, false, "LIVE", &QorColors::error},
      {LiveSourceStatus::finished, false, "FINISHED", &QorColors::textMuted},
      {LiveSourceStatus::unavailable, false, "NO DATA", &QorColors::textMuted},
      {LiveSourceStatus::connecting, false, "WAITING", &QorColors::textMuted},
      {LiveSourceStatus::waiting, false, "WAITING", &QorColors::textMuted},
      {LiveSourceStatus::waiting, true, "PRACTICE", &QorColors::warning},
      {LiveSourceStatus::unavailable, true, "PRACTICE", &QorColors::warning},
  };
  for (const auto& b : badges) {
    // The practice flag overrides the status: an unavailable source reads NO DATA in a real race
    // but PRACTICE in a practice one.
    EXPECT_EQ(liveStatusBadge(b.status, b.practice), (LiveStatusBadgeLook{b.text, b.color()})) << b.text;
  }

  const QDateTime frame = kStart.addSecs(100);
  const struct {
    qint64 ms;  // from the frame to now
    double age;
    const char* line;
    QColor (*color)();
  } ages[] = {
      {0, 0, "3 of 5 · 0.0 s", &QorColors::success},
      {1234, 1.234, "3 of 5 · 1.2 s", &QorColors::success},
      {4999, 4.999, "3 of 5 · 5.0 s", &QorColors::success},
      {5000, 5.0, "3 of 5 · 5.0 s", &QorColors::warning},
      {12345, 12.345, "3 of 5 · 12.3 s", &QorColors::warning},
      {-800, 0, "3 of 5 · 0.0 s", &QorColors::success},  // a frame stamped ahead of the clock
  };
  for (const auto& a : ages) {
    // The age is now minus the frame's time, held at 0 when the frame lies ahead, as in the -800
    // ms row. The line rounds to one decimal while the colour uses the exact age: 4.999 and 5.0
    // both read "5.0 s", yet only the second takes the warning colour.
    const double age = liveFrameAgeS(frame, frame.addMSecs(a.ms));
    EXPECT_DOUBLE_EQ(age, a.age) << a.ms;
    EXPECT_EQ(liveFreshnessLine(3, 5, age), a.line) << a.ms;
    EXPECT_EQ(liveFreshnessColor(age), a.color()) << a.ms;
  }

  // The third value marks the viewer as the speaker. It decides the on-air text: "You are on air"
  // without a name, against role and name for the other two senders, even where the status's own
  // flag is true.
  const RadioSender meOnAir{"You", RadioSenderRole::ds, true};
  const RadioSender captain{"Mara Quist", RadioSenderRole::roadCaptain, false};
  const RadioSender otherDs{"Lars Brenner", RadioSenderRole::ds, false};
  const struct {
    // The flag after the reason says whether the viewer is the directeur sportif: true gives "You
    // are muted", false gives "DS deafened".
    DsRadioStatus status;
    const char* band;
    DsRadioTone tone;
  } radios[] = {
      {{DsRadioReason::onAir, true, meOnAir, DsRadioChannel::team}, "You are on air", DsRadioTone::onAir},
      {{DsRadioReason::onAir, true, captain, DsRadioChannel::team},
       "Road captain on air · Mara Quist",
       DsRadioTone::onAir},
      {{DsRadioReason::onAir, false, otherDs, DsRadioChannel::team}, "DS on air · Lars Brenner", DsRadioTone::onAir},
      {{DsRadioReason::muted, true, std::nullopt, DsRadioChannel::team}, "You are muted", DsRadioTone::red},
      {{DsRadioReason::deafened, false, std::nullopt, DsRadioChannel::team}, "DS deafened", DsRadioTone::red},
      {{DsRadioReason::oneToOne, false, std::nullopt, DsRadioChannel::oneToOne}, "DS in Radio 1:1", DsRadioTone::red},
      {{DsRadioReason::offRadio, true, std::nullopt, DsRadioChannel::none}, "You are off radio", DsRadioTone::red},
      {{DsRadioReason::onRadio, true, std::nullopt, DsRadioChannel::team}, "You are on radio", DsRadioTone::standby},
      {DsRadioStatus::unknownStatus(), "", DsRadioTone::none},
  };
  for (const auto& r : radios) {
    EXPECT_EQ(onAirBandText(r.status), r.band);
    EXPECT_EQ(dsRadioToneOf(r.status), r.tone) << r.band;
  }
  // Every reason has its own symbol, on radio the headset with microphone.
  QSet<char16_t> symbols;
  for (const DsRadioReason reason : {DsRadioReason::onAir, DsRadioReason::muted, DsRadioReason::deafened,
                                     DsRadioReason::oneToOne, DsRadioReason::offRadio, DsRadioReason::onRadio})
    symbols.insert(dsRadioSymbol(reason));
  // Two reasons sharing a symbol would collapse into one entry and leave 5.
  EXPECT_EQ(symbols.size(), 6);
}

// ---- A race the test hands in ------------------------------------------------

class NoCallApi : public RaceCallApi {
 public:
  // openRace() fills this before the controller is built and started, so any request for the
  // context already finds the holder.
  std::optional<RaceCallContext> context_;
  QCoro::Task<std::optional<RaceCallContext>> context(RaceDayKind, QString) override {
    std::optional<RaceCallContext> answer = context_;
    co_return answer;
  }
  // Sending and answering complete with a default result and keep no record, so no test here can
  // check a call through them.
  QCoro::Task<RaceCallResult> send(RaceDayKind, QString, QString, QJsonObject) override {
    RaceCallResult none;
    co_return none;
  }
  QCoro::Task<RaceCallResult> answer(QString, RaceCallAnswer) override {
    RaceCallResult none;
    co_return none;
  }
};

// Joining drops both callbacks, so no call or status change arrives through this feed and the
// holder can only come from the API's context.
class QuietFeed : public RaceCallFeed {
 public:
  void join(EventCallback, StatusCallback, QDateTime, QString) override {}
  QCoro::Task<> leave() override { co_return; }
};

// A source played by hand: start() keeps the controller's frame handler, and the test then calls
// it, sets status_ and moves clockNow. tick() does nothing, so the race's time stands still
// however far the virtual clock runs.
class HandSource : public LiveRaceSource {
 public:
  // Empty before start() and again after stop(), so frames can be handed in only between the two.
  FrameHandler onFrame;
  QDateTime clockNow = kStart.addSecs(600);
  ValueNotifier<LiveSourceStatus> status_{LiveSourceStatus::connecting};

  const LiveCourse& course() const override { return SimulatedRaceSource::demoCourse(); }
  ValueNotifier<LiveSourceStatus>& status() override { return status_; }
  // No history, so the first frame the controller gets is the one a test hands in, and until then
  // the header has no data to show.
  QList<LiveFrame> backfill() const override { return {}; }
  void start(FrameHandler f) override { onFrame = std::move(f); }
  void tick(std::chrono::microseconds) override {}
  QDateTime now() const override { return clockNow; }
  QCoro::Task<> stop() override {
    onFrame = nullptr;
    co_return;
  }
  QCoro::Task<> retry() override { co_return; }
};

class CockpitTopBarTest : public VirtualTimeTest {
 protected:
  // Reduced motion is forced on so that the band and the pill can be read right after a change,
  // without waiting for an animation; the motion test below turns it off for itself. The
  // foreground check is pinned to true and sounds are off, so the result does not depend on which
  // window has the focus.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
  }
  // The controller goes first, while the overridden settings still hold, and the process-wide
  // settings are reset after it. The palette is global too: the rendering test ends on the light
  // one, so dark is put back for the tests that follow.
  void TearDown() override {
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    QorColors::activate(QorPalette::dark());
  }
  void openPractice() {
    live = LiveRaceController::practiceDs();
    run(live->start());
  }
  // A real race: no radio, no frames until the test hands them in.
  void openRace(std::optional<RaceCallHolder> holder = std::nullopt) {
    RaceCallContext c;
    c.raceId = "r";
    c.topic = "race-calls:r";
    c.open = true;
    c.holder = holder;
    api.context_ = c;
    auto owned = std::make_unique<HandSource>();
    // Taken before the move below, which leaves `owned` empty.
    source = owned.get();
    // Even with nullptr for the radio source, live->radio() has a presence value that a test can
    // set, as the one-to-one check does.
    live = std::make_unique<LiveRaceController>(
        std::make_unique<RaceCallsController>(RaceDayKind::zrl, "r", &api, std::make_unique<QuietFeed>(), [] {}),
        nullptr, SimulatedRaceSource::roster(), std::move(owned));
    run(live->start());
  }
  // One frame of the demo roster: each rider's distance, none for no sample.
  void handFrame(qint64 seq, const QDateTime& at, const QList<std::optional<double>>& distances) {
    LiveFrame f;
    f.seq = seq;
    f.at = at;
    const LiveRoster roster = SimulatedRaceSource::roster();
    // The list may be shorter than the roster but not longer, since every index is also looked up
    // among the riders.
    for (int i = 0; i < distances.size(); ++i) {
      // A gap leaves the rider out of the frame instead of sending a distance of 0. The index
      // still moves on, so the entries after it keep matching their riders.
      if (!distances.at(i)) continue;
      LiveRiderSample s;
      s.rk = roster.riders.at(i).rk;
      s.d = *distances.at(i);
      f.riders.append(s);
    }
    // Goes straight to the handler that start() stored, so openRace() must have run: `source` is
    // null before that.
    source->onFrame(f);
  }
  // Moves the clock first, then the controller, then the ticker, so that widgets refresh from a
  // state that is already up to date. The span is rounded up to whole steps: 120 ms in steps of 50
  // runs 150 ms.
  void runFor(milliseconds span, milliseconds step = milliseconds(50)) {
    for (milliseconds t{0}; t < span; t += step) {
      clock.advance(step);
      elapsed += step;
      live->tick(elapsed);
      tick.setValue(elapsed);
    }
  }
  // The controller to a scenario second of the demo race (which opens at 16).
  void runToScenario(double second) {
    // Scenario second 18.2 lies 2.2 s after the opening at 16, which takes 44 steps of 50 ms. The
    // race only runs forward, so a second already passed changes nothing and a test has to name
    // its moments in rising order.
    const Micros until(qint64((second - SimulatedRaceSource::kStartS) * 1e6));
    while (elapsed < until) runFor(milliseconds(50));
  }

  NoCallApi api;
  // Borrowed from the controller, which owns the source: usable only while `live` exists, and null
  // in the practice tests.
  HandSource* source = nullptr;
  std::unique_ptr<LiveRaceController> live;
  LiveTick tick{Micros(0)};
  // The running total since the start; live->tick() and the ticker take this total, not the single
  // step.
  Micros elapsed{0};
};

TEST_F(CockpitTopBarTest, TheHeaderFollowsThePracticeRaceAndItsTicker) {
  openPractice();
  LiveTopBar bar(*live, &tick, false);
  bar.resize(1400, 64);
  EXPECT_EQ(bar.status().text, "PRACTICE");
  EXPECT_EQ(bar.titleText(), "Demo Velo Club · ZRL Round 4 · Race 1 (demo)");
  EXPECT_EQ(bar.subtitleText(), "ZRL 2026/27 · Division C2 · " + live->source().course().label());
  ASSERT_NE(bar.holderChip(), nullptr);
  EXPECT_EQ(bar.holderChip()->label(), "You have the call");
  EXPECT_EQ(bar.holderChip()->color(), QorColors::success());

  // Gives the demo source time to deliver a frame. The assertion on seq makes sure that one came,
  // since the distance and freshness texts below are computed from it.
  runFor(milliseconds(3000));
  const LiveSnapshot& s = live->snapshot();
  ASSERT_GT(s.seq, 0);
  const LiveCourse& course = live->source().course();
  // The expected texts are built from the snapshot with the shared helpers, so this checks which
  // values the bar picks, not the demo's numbers: the lap comes from the leader's distance, and
  // the rest to go is the course length minus it.
  EXPECT_EQ(bar.lapText(), QStringLiteral("LAP %1/%2").arg(course.lapAt(s.leadM)).arg(course.laps));
  EXPECT_EQ(bar.toGoText(), liveDistanceLabel(course.lengthM - s.leadM) + " to go");
  EXPECT_EQ(bar.clockText(), LiveStyle::clock(std::chrono::duration_cast<std::chrono::seconds>(live->raceClock())));
  EXPECT_EQ(bar.freshnessText(), liveFreshnessLine(liveFreshRiders(s), 5, liveFrameAgeS(s.at, live->now())));

  // The clock moves with the ticker, not only with a new frame.
  const QString before = bar.clockText();
  clock.advance(milliseconds(1000));
  elapsed += milliseconds(1000);
  // Ticks the source alone and not the controller, then fires the ticker, so the text has to
  // change by the bar reading raceClock() anew.
  live->source().tick(elapsed);
  tick.setValue(elapsed);
  EXPECT_NE(bar.clockText(), before);
  EXPECT_EQ(bar.clockText(), LiveStyle::clock(std::chrono::duration_cast<std::chrono::seconds>(live->raceClock())));

  // The holder's chip shows whenever someone holds the call, at any width;
  // the team and race lines take three shares of the free width to the
  // spacer's one.
  bar.show();
  EXPECT_TRUE(bar.holderChip()->isVisible());
  bar.resize(900, 64);
  // Runs the pending resize and layout events, so that visibility and width are read from the new
  // layout.
  QCoreApplication::processEvents();
  ASSERT_NE(bar.holderChip(), nullptr);
  EXPECT_TRUE(bar.holderChip()->isVisible());
  bar.resize(1600, 64);
  QCoreApplication::processEvents();
  QWidget* title = bar.findChild<QWidget*>(QStringLiteral("ds-live-title"));
  ASSERT_NE(title, nullptr);
  EXPECT_GT(title->width(), title->sizeHint().width()) << "the block grows with the bar";
  bar.hide();

  // The phone header folds the race name and the distance to go into the lap line, while the wide
  // one keeps them in texts of their own.
  LiveTopBar phone(*live, &tick, true);
  EXPECT_EQ(phone.lapText(), QStringLiteral("ZRL Round 4 · Race 1 (demo) · lap %1/%2 · %3 to go")
                                 .arg(course.lapAt(s.leadM))
                                 .arg(course.laps)
                                 .arg(liveDistanceLabel(course.lengthM - s.leadM)));
}

TEST_F(CockpitTopBarTest, ARealRaceSaysWhereItsDataStands) {
  // The holder is somebody other than the viewer: the chip gives the name with the role in lower
  // case and takes the secondary text colour, where the viewer's own call shows in the success
  // colour.
  openRace(RaceCallHolder{"Ann Roe", "Captain", false});
  LiveTopBar bar(*live, &tick, false);
  EXPECT_EQ(bar.status().text, "WAITING");
  EXPECT_EQ(bar.freshnessText(), "No data yet");
  EXPECT_EQ(bar.freshnessColor(), QorColors::warning());
  // With no frame there is no leader's distance yet, and the count starts at lap 1, not 0.
  EXPECT_EQ(bar.lapText(), "LAP 1/" + QString::number(live->source().course().laps));
  ASSERT_NE(bar.holderChip(), nullptr);
  EXPECT_EQ(bar.holderChip()->label(), "Ann Roe (captain) has the call");
  EXPECT_EQ(bar.holderChip()->color(), QorColors::textSecondary());

  // The badge follows the status notifier directly: neither a frame nor a tick comes between this
  // line and the check.
  source->status_.setValue(LiveSourceStatus::live);
  EXPECT_EQ(bar.status(), (LiveStatusBadgeLook{"LIVE", QorColors::error()}));

  // Rider 1 sends now, rider 2 last sent 6 s ago, rider 3 never; 4 and 5 now.
  const QDateTime t0 = source->clockNow;
  handFrame(1, t0, {1000.0, 990.0, std::nullopt, 980.0, 970.0});
  source->clockNow = t0.addSecs(6);
  handFrame(2, t0.addSecs(6), {1060.0, std::nullopt, std::nullopt, 1040.0, 1030.0});
  // The newest frame is from 6 s, so its age is 8.345 - 6 = 2.345 s, shown as 2.3. Rider 2's last
  // sample is 6 s older than that frame and rider 3 has none, which leaves 3 of 5.
  source->clockNow = t0.addMSecs(6000 + 2345);
  // clockNow is a plain field that notifies nobody; the bar rereads the age only when the ticker
  // gets a new value.
  tick.setValue(Micros(1));
  EXPECT_EQ(bar.freshnessText(), "3 of 5 · 2.3 s");
  EXPECT_EQ(bar.freshnessColor(), QorColors::success());
  // 11 - 6 is exactly 5 s, the first age that counts as late. The rider count is taken from the
  // snapshot without a clock, so it stays at 3 while the age grows.
  source->clockNow = t0.addSecs(11);
  tick.setValue(Micros(2));
  EXPECT_EQ(bar.freshnessText(), "3 of 5 · 5.0 s");
  EXPECT_EQ(bar.freshnessColor(), QorColors::warning()) << "5.0 s is already late";

  source->status_.setValue(LiveSourceStatus::finished);
  EXPECT_EQ(bar.status().text, "FINISHED");
  source->status_.setValue(LiveSourceStatus::unavailable);
  EXPECT_EQ(bar.status().text, "NO DATA");
}

TEST_F(CockpitTopBarTest, WithoutRadioDataTheBandAndThePillAreGone) {
  openRace();
  OnAirBand band(*live);
  OnAirPill pill(*live);
  EXPECT_FALSE(band.shownNow());
  // Being gone means a size hint of zero, so a layout closes up around the band and leaves no
  // empty strip.
  EXPECT_EQ(band.sizeHint().height(), 0);
  EXPECT_EQ(pill.objectName(), "off");
  EXPECT_EQ(pill.sizeHint(), QSize(0, 0));

  // The directeur sportif in a one-to-one: red, and the pill says so.
  LiveRadioState radio;
  radio.available = true;
  // The state itself is still onRadio; the third value marks the one-to-one and wins over it,
  // because the team no longer hears the directeur sportif.
  radio.ds = RadioMemberState{RadioState::onRadio, false, true};
  // Setting the presence is enough to update both widgets, with no tick in between.
  live->radio().presence().setValue(radio);
  EXPECT_TRUE(band.shownNow());
  EXPECT_EQ(band.text(), "DS in Radio 1:1");
  EXPECT_EQ(band.sizeHint().height(), OnAirBand::kHeight);
  EXPECT_EQ(pill.objectName(), "oneToOne");
  EXPECT_EQ(toolTipShownText(pill.toolTip()), "Riders cannot hear the DS on Team Radio");
  EXPECT_EQ(pill.label()->objectName(), "ds-live-ds-radio");
}

TEST_F(CockpitTopBarTest, TheBandAndThePillFollowThePracticeRadio) {
  openPractice();
  QWidget page;
  auto* column = new QVBoxLayout(&page);
  auto* band = new OnAirBand(*live);
  // The second argument limits this band to moments when somebody is on air, so standby and muted
  // both collapse it.
  auto* onlyOnAir = new OnAirBand(*live, true);
  auto* pill = new OnAirPill(*live);
  column->addWidget(band);
  column->addWidget(onlyOnAir);
  column->addWidget(pill);
  page.resize(900, 200);
  page.show();

  // Looks the line up afresh on each call: it exists only while somebody is on air, so a pointer
  // kept from an earlier moment would not do.
  const auto key = [&](const char* name) { return page.findChild<QorTextLine*>(name); };
  // Standby: the band speaks softly, the pill and the on-air band stay away.
  EXPECT_EQ(band->text(), "You are on radio");
  EXPECT_EQ(band->tone(), DsRadioTone::standby);
  EXPECT_EQ(band->spokenText(), "You are on radio. Standby on Team Radio");
  EXPECT_FALSE(onlyOnAir->shownNow());
  EXPECT_EQ(onlyOnAir->sizeHint().height(), 0);
  EXPECT_EQ(pill->objectName(), "off");
  EXPECT_EQ(key("hud-on-air"), nullptr);

  // The road captain talks: his name follows the label, everything shows.
  runToScenario(18.2);
  EXPECT_EQ(band->text(), "Road captain on air · " + live->dsRadio().sender->name);
  ASSERT_NE(key("hud-on-air"), nullptr);
  EXPECT_TRUE(onlyOnAir->shownNow());
  EXPECT_EQ(pill->objectName(), "onAir");
  EXPECT_EQ(pill->labelText(), "Road captain on air");
  EXPECT_EQ(pill->label()->objectName(), "ds-live-on-air");
  EXPECT_EQ(toolTipShownText(pill->toolTip()), "Team Radio");

  // The viewer on air: the label alone.
  runToScenario(33.6);
  EXPECT_EQ(band->text(), "You are on air");

  // Muted: red band and pill, the on-air band gone.
  runToScenario(42);
  EXPECT_EQ(band->text(), "You are muted");
  EXPECT_EQ(band->tone(), DsRadioTone::red);
  EXPECT_EQ(key("hud-on-air"), nullptr);
  EXPECT_FALSE(onlyOnAir->shownNow());
  EXPECT_EQ(pill->objectName(), "muted");
  EXPECT_EQ(pill->label()->objectName(), "ds-live-ds-radio");
  EXPECT_EQ(toolTipShownText(pill->toolTip()), "Riders cannot hear you on Team Radio");

  // Screen readers get the strip as one status line, nothing inside it.
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(band);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->text(QAccessible::Name), "You are muted. Riders cannot hear you on Team Radio");
  // With children present, a reader could step into the strip and speak its parts again after the
  // whole line.
  EXPECT_EQ(read->childCount(), 0);
}

// Stands outside the fixture, whose reduced motion would skip the very animations measured here.
// It therefore installs its own virtual clock, turns motion on and resets the process-wide
// settings itself at the end.
TEST(CockpitTopBarMotion, TheBandGrowsAndThePillCrossFadesOver150Ms) {
  VirtualClock clock;
  clock.install();
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  LiveRadioSounds::instance().resetForTesting();
  QorFeelSettings::instance().sounds().setValue(false);
  {
    // The inner block fixes the order of destruction: the page with its widgets goes first, then
    // the controller they were built on, and only then are the settings below reset.
    auto live = LiveRaceController::practiceDs();
    run(live->start());
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* band = new OnAirBand(*live, true);
    auto* pill = new OnAirPill(*live);
    column->addWidget(band);
    column->addWidget(pill);
    page.show();
    Micros elapsed{0};
    const auto runTo = [&](double second) {
      while (elapsed < Micros(qint64((second - SimulatedRaceSource::kStartS) * 1e6))) {
        // Steps of 10 ms, finer than the fixture's 50, can stop inside a 150 ms animation.
        clock.advance(milliseconds(10));
        elapsed += milliseconds(10);
        live->tick(elapsed);
      }
    };
    runTo(17.6 + 0.24);  // the road captain's first word goes on air
    ASSERT_TRUE(band->shownNow());
    // At 70 ms the growth is just under half done. The wide bounds only ask for a height between
    // the two ends, which leaves room for the easing curve and the step size.
    runTo(17.6 + 0.24 + 0.07);
    EXPECT_GT(band->heightShare(), 0.1);
    EXPECT_LT(band->heightShare(), 0.95);
    // 200 ms is past the end of the growth, so the share must be exactly 1.
    runTo(17.6 + 0.24 + 0.2);
    EXPECT_EQ(band->heightShare(), 1);

    // Muted to deafened is a change of reason: the pill cross-fades.
    runTo(42);
    ASSERT_EQ(pill->objectName(), "muted");
    EXPECT_EQ(pill->fade(), 1) << "a pill that appears shows at once";
    // Read right after the reason changes, so the new look is still less than half faded in; 290
    // ms later the fade is over.
    runTo(48.01);
    ASSERT_EQ(pill->objectName(), "deafened");
    EXPECT_LT(pill->fade(), 0.5);
    runTo(48.3);
    EXPECT_EQ(pill->fade(), 1);
  }
  setPlatformReduceMotionForTesting(std::nullopt);
  LiveRadioSounds::instance().resetForTesting();
  QorFeelSettings::instance().resetForTesting();
}

TEST_F(CockpitTopBarTest, BackOnTheMessageLeavesTheLiveView) {
  using namespace routing;
  RouterConfig config;
  for (const char* path : {"/", "/stages"}) {
    Route r;
    r.path = path;
    r.kind = PageKind::instant;
    // `path` is captured by value because the builder runs after the loop variable is gone; the
    // text it points to is a literal and lives on.
    r.builder = [path](const RouteState&) {
      auto* page = new QWidget;
      page->setObjectName(QString::fromLatin1(path));
      return page;
    };
    config.routes.push_back(r);
  }
  // Shadows the fixture's controller of the same name, which stays unset in this test.
  Route live;
  live.path = "/race-live/:kind/:id";
  live.kind = PageKind::instant;
  live.builder = [](const RouteState&) { return new Message("There is no live data for this race."); };
  config.routes.push_back(live);
  Router router(config);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new RouterView(&router, &window));
  window.resize(600, 500);
  window.show();
  pumpEvents();

  // A failed ASSERT_NE returns from this lambda only, so the location check after the call still
  // runs.
  const auto back = [&] {
    QPushButton* button = window.findChild<QPushButton*>("ds-live-message-back");
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->width(), 44);
    EXPECT_GE(button->height(), 44);
    QTest::mouseClick(button, Qt::LeftButton);
    pumpEvents();
  };
  // Opened from a page: Back returns to it.
  router.go("/stages");
  pumpEvents();
  // push() keeps the stages page beneath the message, which gives Back somewhere to return to. It
  // is started detached so that the test can go on and click Back while the message is open.
  startDetached(router.push("/race-live/zrl/r1"));
  pumpEvents();
  ASSERT_EQ(router.currentLocation(), "/race-live/zrl/r1");
  EXPECT_EQ(window.findChild<QLabel*>("ds-live-message-detail"), nullptr) << "no detail given";
  back();
  EXPECT_EQ(router.currentLocation(), "/stages");

  // Opened directly: Back goes home.
  router.go("/race-live/zrl/r1");
  pumpEvents();
  back();
  EXPECT_EQ(router.currentLocation(), "/");
}

// Pictures to look at: the header, band and pill in both palettes and
// three widths, the phone header and the message.
TEST_F(CockpitTopBarTest, RendersInBothPalettes) {
  openPractice();
  runToScenario(18.2);  // the road captain on air
  for (const bool dark : {true, false}) {
    // Switched before this round's widgets are built, so none of them starts with colours of the
    // other palette.
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      QWidget page;
      auto* column = new QVBoxLayout(&page);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(0);
      auto* pill = new OnAirPill(*live);
      auto* close = new QPushButton("Close");
      // Only 600 lies below 900, so it alone shows the phone header.
      const bool phone = width < 900;
      column->addWidget(new LiveTopBar(*live, &tick, phone, {pill, close}));
      column->addWidget(new OnAirBand(*live));
      column->addStretch(1);
      page.resize(width, 160);
      page.show();
      // Width and palette are both in the name, so the six pictures do not overwrite each other.
      grabAsShownToPng(&page, QStringLiteral("cockpit_top_bar_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
    Message message("There is no live data for this race.",
                    "Practice any time: the demo race shows every part of the live view.");
    message.resize(600, 400);
    message.show();
    grabAsShownToPng(&message, QStringLiteral("live_message_%1").arg(dark ? "dark" : "light"));
  }
}

}  // namespace
}  // namespace qor::test
