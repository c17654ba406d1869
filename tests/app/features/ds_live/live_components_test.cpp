// The live data components: numbers and energy that count to new values
// (or jump with motion reduced), zone shares, the avatar's slot badge, the
// panel frame, the attack pulse, the ladder and profile that repaint per
// tick without a rebuild, and a gallery of all of them in both palettes.
// Set QOR_LIVE_RENDER_DIR to keep the gallery pictures for a look.
#include "app/features/ds_live/views/live_components.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "app/features/ds_live/views/gap_ladder.h"
#include "app/features/ds_live/views/live_alert_card.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/live_ticker.h"
#include "app/features/ds_live/views/radio_badge.h"
#include "app/features/ds_live/views/route_profile_painter.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/painter_warnings.h"
#include "tests/support/harness/test_helpers.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// One step of the clock by this much is one tick of the ticker, so the tests below can count ticks
// by counting steps.
constexpr Micros kFrame = FrameTicker::kFrameInterval;

// The motion override, the radio sounds and the feel settings are shared by the whole process, so
// SetUp fixes them and TearDown puts them back. Without that, a test that reduces motion halfway
// through would leave the next one without animation.
class LiveComponentsTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // A set value of false forces full motion, whereas the nullopt in TearDown takes the override
    // away.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().sounds().setValue(false);
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
};

TEST_F(LiveComponentsTest, ANumberShowsADashThenItsFirstValueAtOnceThenCountsToTheNext) {
  LiveNumber n(LiveStyle::number(18), 1, "+", " W");
  n.show();
  EXPECT_EQ(n.shownText(), "—");
  EXPECT_EQ(n.shownColor(), QorColors::textMuted());
  n.setValue(200);
  EXPECT_EQ(n.shownText(), "+200.0 W") << "the first value at once";
  EXPECT_EQ(n.shownColor(), QorColors::textPrimary());
  n.setValue(300);
  clock.advance(milliseconds(160));
  // Cuts the "+" in front and the " W" behind, so that only the number is left to parse.
  const double mid = n.shownText().mid(1).chopped(2).toDouble();
  EXPECT_GT(mid, 200);
  EXPECT_LT(mid, 300);
  // Now 416 ms after setValue, by when the count must have landed on 300 exactly.
  clock.advance(milliseconds(256));
  EXPECT_EQ(n.shownText(), "+300.0 W");
  // At one decimal this rounds to zero, and the sign has to follow the rounded text, not the raw
  // value.
  n.setValue(-0.04);
  clock.advance(milliseconds(500));
  EXPECT_EQ(n.shownText(), "+0.0 W") << "no minus on a zero";
  n.setValue(std::nullopt);
  EXPECT_EQ(n.shownText(), "—");

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  LiveNumber still(LiveStyle::number(18));
  still.show();
  still.setValue(10);
  // The clock does not move between this call and the check, so any animation at all would still
  // show 10.
  still.setValue(20);
  EXPECT_EQ(still.shownText(), "20") << "jumps with motion reduced";
}

TEST_F(LiveComponentsTest, AnEnergyBarMovesOverSixHundredMillisecondsAndClampsWhatItFills) {
  LiveEnergyBar bar(10);
  bar.resize(200, 10);
  bar.show();
  EXPECT_FALSE(bar.shownFraction());
  bar.setFraction(0.8);
  EXPECT_EQ(bar.shownFraction(), 0.8) << "the first value at once";
  bar.setFraction(0.2);
  // Two steps of 304 ms make 608 ms: the first lands mid-way, the second just past the 600 ms the
  // move takes.
  clock.advance(milliseconds(304));
  ASSERT_TRUE(bar.shownFraction());
  EXPECT_LT(*bar.shownFraction(), 0.8);
  EXPECT_GT(*bar.shownFraction(), 0.2);
  clock.advance(milliseconds(304));
  // Compared exactly, so the animation has to end on the target itself and not on a value close to
  // it.
  EXPECT_EQ(bar.shownFraction(), 0.2);

  // Above 1 the bar is full, in the colour of the value itself.
  bar.setFraction(1.4);
  clock.advance(milliseconds(700));
  // The image starts transparent, so a pixel the bar leaves unpainted cannot pass for its colour.
  QImage img(bar.size(), QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  bar.render(&img);
  // At 190 of 200 px, 95 % along and half-way down, this pixel is clear of the bar's edges but is
  // reached only when the bar is practically full.
  const QColor end = img.pixelColor(190, 5);
  const QColor want = LiveStyle::energy(1.4);
  // The three channel differences are added up, and 12 in total leaves room for rounding in the
  // painting.
  EXPECT_LE(
      std::abs(end.red() - want.red()) + std::abs(end.green() - want.green()) + std::abs(end.blue() - want.blue()), 12)
      << "filled to the end";
}

TEST(LiveZoneBarTest, SegmentsByShareOfTheTime) {
  // Each wanted pair is a zone counted from 1 and its share in thousandths. In the last but one
  // case 60 of 240 s gives 250. In the third, 1 of 10,000 s is 0.1 and is raised to 1, so the
  // shares may add up to 1001. Zones without time are left out, and a negative time counts as
  // none: taken as it stands, -30 would cancel the 30 s of zone 3.
  const struct {
    std::array<double, 5> seconds;
    QList<LiveZoneSegment> want;
  } cases[] = {
      {{0, 0, 300, 0, 0}, {{3, 1000}}},
      {{0, 0, 0, 0, 0}, {}},
      {{9999, 0, 0, 0, 1}, {{1, 1000}, {5, 1}}},  // 0.01 % still shows
      {{60, 60, 0, 0, 120}, {{1, 250}, {2, 250}, {5, 500}}},
      {{-30, 0, 30, 0, 0}, {{3, 1000}}},
  };
  for (const auto& c : cases) EXPECT_EQ(liveZoneSegments(c.seconds), c.want);
}

TEST(LiveRiderAvatarTest, TheSlotBadgeIsAtLeastThirteenPixels) {
  // The badge is 0.44 of the avatar's size: 36 gives 15.84, while 24 would give 10.56 and is held
  // at 13.
  EXPECT_DOUBLE_EQ(LiveRiderAvatar::badgeDiameter(24), 13);
  EXPECT_DOUBLE_EQ(LiveRiderAvatar::badgeDiameter(36), 15.84);
  const LiveRosterRider& rider = SimulatedRaceSource::roster().riders.first();
  LiveRiderAvatar with(rider, QorColors::primary(), 36);
  EXPECT_EQ(with.size(), QSize(41, 41)) << "the square of size + 2 and the badge's 3 px beyond it";
  EXPECT_EQ(with.shownSlot(), rider.slot);
  // Without a badge the 3 px beyond the square go too, which leaves 36 + 2 = 38.
  LiveRiderAvatar without(rider, QorColors::primary(), 36, false);
  EXPECT_FALSE(without.shownSlot());
  EXPECT_EQ(without.size(), QSize(38, 38));
}

TEST_F(LiveComponentsTest, APanelUpperCasesItsTitleAndStretchesOnlyWhenAsked) {
  LivePanel panel("Gaps · seconds behind the leader", new QWidget, new QWidget);
  EXPECT_EQ(panel.shownTitle(), "GAPS · SECONDS BEHIND THE LEADER");
  // Not stretching, it still takes the height its content needs at its width.
  EXPECT_EQ(panel.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
  LivePanel stretching("Course", new QWidget, nullptr, true);
  EXPECT_EQ(stretching.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

TEST_F(LiveComponentsTest, AnAttackPulseFlashesThreeTimesWhenTheFlagTurnsOnButNotWhenFirstShownOn) {
  // Reads before it steps, so the first of the 80 readings is the state at the moment of the call.
  // The readings have to reach past the 1200 ms of a pulse, or the check on the last one would
  // fail.
  const auto sample = [&](AttackPulse& p) {
    QList<double> out;
    for (int i = 0; i < 80; ++i) {
      out << p.intensity();
      clock.advance(kFrame);
    }
    return out;
  };
  // Counts rises, not bright readings: a jump of more than 0.5 between neighbours, or any step up
  // from exactly zero. A step that is both adds one only. The readings 0, 1, 0.4, 0, 1 hold two
  // flashes.
  const auto flashes = [](const QList<double>& xs) {
    int n = 0;
    for (qsizetype i = 1; i < xs.size(); ++i) n += xs[i] - xs[i - 1] > 0.5 || (xs[i - 1] == 0 && xs[i] > 0);
    return n;
  };
  AttackPulse onAtFirst(new QWidget, true);
  onAtFirst.show();
  // The flag was already on at construction, so this call changes nothing and must not start a
  // pulse.
  onAtFirst.setActive(true);
  EXPECT_EQ(flashes(sample(onAtFirst)), 0);
  // Off and on again without time passing is still a change from off to on, and that is what
  // starts the pulse.
  onAtFirst.setActive(false);
  onAtFirst.setActive(true);
  const QList<double> pulse = sample(onAtFirst);
  EXPECT_EQ(flashes(pulse), 3);
  EXPECT_EQ(pulse.last(), 0.0) << "over after 1200 ms while the flag stays on";

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  AttackPulse steady(new QWidget, false);
  steady.show();
  EXPECT_EQ(steady.intensity(), 0.0);
  steady.setActive(true);
  // With motion reduced there is no flashing: the glow stands at 0.6 from the first reading to the
  // last. The round brackets matter, since braces would make a list of the two numbers 80 and 0.6.
  EXPECT_EQ(sample(steady), QList<double>(80, 0.6));
}

// A view painted in one colour.
class Swatch : public QWidget {
 public:
  Swatch(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

 protected:
  // The painter is a temporary that ends with the statement, so painting is over before the event
  // returns, as Qt requires.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

 private:
  QColor colour_;
};

// An overpaint draws what it holds, without a painter fault: a child fading
// through an overpaint of its own inside a view that glows through another
// (a dimmed rider card inside its tile's attack glow), and a view with no
// width sliding in. Both on screen and in a grab.
TEST_F(LiveComponentsTest, AnOverpaintDrawsAFadingChildAndAViewWithNoWidthWithoutPainterFaults) {
  // Has to exist before the first widget paints, or an early warning would go unheard.
  const PainterWarnings painters;
  // The window stands on the stack and owns the views through their parents; each view owns the
  // effect set on it. Nothing here needs a delete.
  QWidget window;
  window.resize(200, 120);
  auto* tile = new Swatch(Qt::white, &window);
  tile->setGeometry(20, 20, 160, 80);
  tile->setGraphicsEffect(new LiveOverpaint(8, tile));
  auto* card = new Swatch(Qt::red, tile);
  card->setGeometry(10, 10, 60, 40);
  auto* dim = new LiveOverpaint(0, card);
  dim->setOpacity(0.5);
  card->setGraphicsEffect(dim);
  auto* collapsed = new Swatch(Qt::blue, &window);
  // Zero wide but 30 high: an effect that sizes a buffer by its view would get an empty one here,
  // and a painter cannot begin on that.
  collapsed->setGeometry(4, 4, 0, 30);
  auto* slide = new LiveOverpaint(0, collapsed);
  slide->setOpacity(0.5);
  slide->setShiftX(12);
  collapsed->setGraphicsEffect(slide);
  window.show();
  window.repaint();
  pumpEvents();
  // Half-faded red over opaque white is about (255, 128, 128). The bounds below tell it from its
  // two failures: green near 255 means the card is missing, green near 0 means it was drawn
  // without its fade.
  const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Half-faded red over the tile's white.
  const QColor middle = picture.pixelColor(20 + 10 + 30, 20 + 10 + 20);
  EXPECT_GT(middle.red(), 240);
  EXPECT_LT(middle.green(), 200) << "the dimmed card shows inside the glowing tile";
  EXPECT_GT(middle.green(), 60) << "at half its opacity";
  EXPECT_EQ(painters.heard(), QStringList());
}

// The ladder and the profile follow the race through the ticker: while
// motion may run every tick asks for a paint, with motion reduced only the
// controller's changes do, and neither view is ever built again.
TEST_F(LiveComponentsTest, TheLadderAndProfileRepaintPerTickWithoutARebuild) {
  for (const bool reduced : {false, true}) {
    setPlatformReduceMotionForTesting(std::optional<bool>(reduced));
    // Declared before the ticker, which is built on a reference to it, so that the controller is
    // destroyed last.
    std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
    LiveGapLadder* ladder = nullptr;
    LiveRouteProfile* profile = nullptr;
    // Runs whenever the ticker builds its content. A second run would create another ladder and
    // profile, which the search through the children below would reveal.
    LiveTicker ticker(*live, [&](LiveTick& tick) {
      ladder = new LiveGapLadder(*live, &tick, true);
      profile = new LiveRouteProfile(*live, &tick, {.strip = true});
      return ui::Column{ui::grow(new LivePanel("Gaps", ladder, nullptr, true), 1),
                        ui::grow(new LivePanel("Course", profile, nullptr, true), 2)}
          .widget();
    });
    ticker.resize(900, 500);
    ticker.show();
    pumpEvents();
    int notified = 0;
    // The ticker as context ends the connection when the ticker goes, before the controller does.
    QObject::connect(live.get(), &Notifier::changed, &ticker, [&] { ++notified; });
    // Read after the window is shown and its events are handled, so the paints of the first
    // showing stay out of the difference.
    const int ladderBefore = ladder->repaintsAsked();
    const int profileBefore = profile->repaintsAsked();
    for (int i = 0; i < 10; ++i) clock.advance(kFrame);
    // If the controller reports two changes during the ten ticks, 12 repaints are wanted with
    // motion and 2 without.
    const int want = (reduced ? 0 : 10) + notified;
    EXPECT_EQ(ladder->repaintsAsked() - ladderBefore, want) << reduced;
    EXPECT_EQ(profile->repaintsAsked() - profileBefore, want) << reduced;
    int ladders = 0;
    for (QWidget* w : ticker.findChildren<QWidget*>()) ladders += dynamic_cast<LiveGapLadder*>(w) != nullptr;
    EXPECT_EQ(ladders, 1) << "never built again";
    EXPECT_FALSE(ladder->inputs().snapshot->isEmpty()) << "it reads the controller's race";
    EXPECT_EQ(ladder->inputs().animate, !reduced);
    EXPECT_EQ(profile->inputs().lookAheadM, 520);
  }
}

// Takes a palette as its parameter and installs the virtual clock itself, as it does not derive
// from VirtualTimeTest. Motion is reduced so that the pictures do not depend on where an animation
// stands.
class LiveGallery : public ::testing::TestWithParam<const QorPalette*> {
 protected:
  void SetUp() override {
    clock.install();
    // Comes before any widget is made, because the tests pass colours such as QorColors::primary()
    // to the constructors as values. TearDown activates the dark palette again for the tests that
    // follow.
    QorColors::activate(*GetParam());
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().sounds().setValue(false);
  }
  void TearDown() override {
    QorColors::activate(QorPalette::dark());
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  // Compares addresses, not colours, which works because the parameters are the very objects that
  // dark() and light() refer to.
  QString palette() const { return GetParam() == &QorPalette::dark() ? "dark" : "light"; }
  VirtualClock clock;
};

// Every component in one grid over the practice race at three widths: each
// keeps a size of its own, nothing collapses, and the pictures can be kept.
TEST_P(LiveGallery, EveryComponentTakesItsPlaceAtEachWidth) {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  run(live->start());
  for (int i = 0; i < 60; ++i) clock.advance(kFrame);
  const LiveRoster& roster = SimulatedRaceSource::roster();
  LiveAlert critical;
  critical.id = "g1";
  critical.kind = LiveAlertKind::attack;
  critical.severity = LiveSeverity::critical;
  critical.text = "Tove attacks from the front group, and the chase is slow to answer";
  critical.detail = "6.1 W/kg for 30 s";
  critical.at = live->now();
  critical.suggestion = LiveSuggestion{.call = "follow", .rk = roster.riders.first().rk, .role = {}, .name = "Tove"};
  // A copy with its own id, then stripped of detail and suggestion, so that the second card is
  // laid out without these optional parts.
  LiveAlert data = critical;
  data.id = "g2";
  data.kind = LiveAlertKind::stale;
  data.severity = LiveSeverity::data;
  data.text = "No data from Kai for 8 s";
  data.detail.reset();
  data.suggestion.reset();

  for (const int width : {600, 900, 1400}) {
    LiveTicker ticker(*live, [&](LiveTick& tick) {
      using namespace ui;
      auto* number = new LiveNumber(LiveStyle::number(32, std::nullopt, std::nullopt, 800), 1, {}, " W/kg");
      // The first value is shown at once, so the picture holds 5.4 and not a dash.
      number->setValue(5.4);
      auto* energy = new LiveEnergyBar(10);
      energy->setFraction(0.27);
      auto* zones = new LiveZoneBar;
      // The last zone has 12 of 762 s, about 16 thousandths, which puts a very narrow segment into
      // the picture.
      zones->setSeconds({120, 300, 240, 90, 12});
      auto* spark = new LiveSparkline;
      spark->setPoints({3.1, 3.4, 4.0, 5.8, 6.2, 4.9, 4.1}, QorColors::primary());
      QList<QWidget*> avatars;
      for (const LiveRosterRider& r : roster.riders) avatars << new LiveRiderAvatar(r, LiveStyle::group("FRONT"), 36);
      QList<QWidget*> badges;
      // The first entry holds no state at all, so the badge is also drawn for a member whose radio
      // state is unknown.
      for (const auto& s :
           {std::optional<RadioMemberState>(), std::optional(RadioMemberState{RadioState::onRadio}),
            std::optional(RadioMemberState{RadioState::muted}), std::optional(RadioMemberState{RadioState::deafened}),
            std::optional(RadioMemberState{RadioState::onRadio, true})})
        badges << new RadioBadge(s, 18);
      auto* kit = Column{gap(10),
                         Row{gap(8), new LiveChip("FRONT", LiveStyle::group("FRONT"), true),
                             new LiveChip("CHASE", LiveStyle::group("CHASE")),
                             new LiveChip("3 of 5 on", QorColors::success(), false, 0xe311), Stretch{}},
                         number,
                         energy,
                         zones,
                         spark,
                         Row{gap(12), each(avatars, [](QWidget* w) { return w; }), Stretch{}},
                         Row{gap(8), each(badges, [](QWidget* w) { return w; }),
                             new RadioFreshness(live->radio().presence().value(), live->now()), Stretch{}},
                         new AttackPulse(new LiveChip("ATTACK", QorColors::primary(), true), true)}
                      .widget();
      return Column{
          padding(16), gap(12),
          Row{gap(12), grow(new LivePanel("Kit", kit, new LiveChip("LIVE", QorColors::success())), 1),
              grow(Column{gap(12), new LiveAlertCard(critical, *live, {.fresh = false, .enterHint = true}),
                          new LiveAlertCard(data, *live, {.compact = true}), Stretch{}}
                       .widget(),
                   1)},
          grow(new LivePanel("Gaps · seconds behind the leader", new LiveGapLadder(*live, &tick), nullptr, true), 1),
          grow(new LivePanel("Course", new LiveRouteProfile(*live, &tick, {.strip = true}), nullptr, true), 2)}
          .widget();
    });
    QPalette window = ticker.palette();
    // Fills the ground with the background of the palette under test, as the default window colour
    // would not follow it.
    window.setColor(QPalette::Window, QorColors::background());
    ticker.setPalette(window);
    ticker.setAutoFillBackground(true);
    ticker.resize(width, 1000);
    ticker.show();
    pumpEvents();
    clock.advance(kFrame);
    // What the screen shows (the window's backing store): the views that
    // paint beyond their boxes do so through the window's own painting.
    const QImage img = ticker.screen()->grabWindow(ticker.winId()).toImage();
    for (QWidget* w : ticker.findChildren<QWidget*>()) {
      if (!w->isVisible() || qobject_cast<QWidget*>(w->parent()) == nullptr) continue;
      // Only panels, canvases and alert cards are measured. Chips, badges and avatars may rightly
      // be smaller than 40 by 20.
      if (dynamic_cast<LivePanel*>(w) || dynamic_cast<LiveCanvas*>(w) || dynamic_cast<LiveAlertCard*>(w)) {
        EXPECT_GT(w->width(), 40) << width;
        EXPECT_GT(w->height(), 20) << width;
      }
    }
    // Unset, the variable reads as empty and nothing is written. Otherwise the two palettes and
    // three widths give six files such as kit-dark-600.png, in a directory that must already
    // exist.
    const QString dir = qEnvironmentVariable("QOR_LIVE_RENDER_DIR");
    if (!dir.isEmpty()) img.save(QDir(dir).filePath(QStringLiteral("kit-%1-%2.png").arg(palette()).arg(width)));
  }
}

// Names the runs Dark and Light in place of the bare index GoogleTest would use.
INSTANTIATE_TEST_SUITE_P(Palettes, LiveGallery, ::testing::Values(&QorPalette::dark(), &QorPalette::light()),
                         [](const auto& info) { return info.param == &QorPalette::dark() ? "Dark" : "Light"; });

}  // namespace
}  // namespace qor::test
