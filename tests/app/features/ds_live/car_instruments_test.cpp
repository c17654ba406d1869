// The team car's instruments: the speed cluster, the radio display and the
// phone with the team radio over the practice race, the projection onto the
// photograph's quads and the frame's button.
#include "app/features/ds_live/car/car_instruments.h"

#include "app/core/moments/qor_feel_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/radio/live_radio_source.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// 1 km in two laps, climbing `slope` % all the way; no profile without a slope.
LiveCourse course(std::optional<double> slope) {
  // Two laps of 500 m. The lap starts decide the lap in the gradient line: a head at 300 m is on
  // LAP 1/2, one at 700 m on LAP 2/2.
  LiveCourse c;
  c.lengthM = 1000;
  c.laps = 2;
  c.lapStartsM = {0, 500};
  // Eleven points over 1000 m lie 100 m apart, so a rise of `slope` metres from point to point is
  // `slope` %. With 3 the profile runs 100, 103, up to 130. The single point in the other branch
  // has nothing to rise to and must read as flat.
  if (slope)
    for (int k = 0; k <= 10; ++k) c.elevations.append(100 + k * *slope);
  else
    c.elevations = {100};
  return c;
}

// The name is the key again. The speed is set on the state and not on the sample, so a rider can
// have one without the other.
LiveRiderState rider(const QString& rk, std::optional<double> d, double speed) {
  LiveRiderState s;
  s.rider.rk = rk;
  s.rider.name = rk;
  // Without a distance the sample stays unset, which is how a rider looks before the first
  // position arrives.
  if (d) {
    LiveRiderSample sample;
    sample.rk = rk;
    sample.d = *d;
    s.sample = sample;
  }
  s.speed = speed;
  return s;
}

TEST(CarClusterReadings, SpeedDistanceAndGradientLine) {
  // Speeds go in as m/s and come out as whole km/h: 12.5 * 3.6 = 45, and 11 * 3.6 = 39.6 reads 40.
  // In the case with three riders b is 0.8 m behind the head and counts, while c is 1.1 m behind
  // and does not, although c is the fastest. At the start line a 3 % slope reads as half, +1.5 %,
  // and past the finish any slope reads zero.
  const struct {
    const char* what;
    QList<LiveRiderState> riders;
    double leadM;
    std::optional<double> slope;
    int kmh;
    const char* toGo;
    const char* line;
    bool steep;
  } cases[] = {
      {"before any sample", {rider("a", std::nullopt, 0)}, 0, 3, 0, "1.0 km", "+1.5 %  ·  LAP 1/2", false},
      {"the head's speed, not a faster chaser",
       {rider("a", 300, 12.5), rider("b", 290, 15)},
       300,
       2,
       45,
       "700 m",
       "+2.0 %  ·  LAP 1/2",
       false},
      {"the fastest within a metre of the head",
       {rider("a", 300, 8), rider("b", 299.2, 10), rider("c", 298.9, 20)},
       300,
       2,
       36,
       "700 m",
       "+2.0 %  ·  LAP 1/2",
       false},
      {"a stopped head falls back to the fastest rider",
       {rider("a", 300, 0), rider("b", 200, 11)},
       300,
       2,
       40,
       "700 m",
       "+2.0 %  ·  LAP 1/2",
       false},
      {"exactly 4 % is not steep", {rider("a", 300, 10)}, 300, 4, 36, "700 m", "+4.0 %  ·  LAP 1/2", false},
      {"4.1 % is steep", {rider("a", 300, 10)}, 300, 4.1, 36, "700 m", "+4.1 %  ·  LAP 1/2", true},
      {"a descent carries its own minus", {rider("a", 700, 10)}, 700, -2, 36, "300 m", "-2.0 %  ·  LAP 2/2", false},
      {"a flat road that rounds to zero has no minus",
       {rider("a", 300, 10)},
       300,
       -0.04,
       36,
       "700 m",
       "+0.0 %  ·  LAP 1/2",
       false},
      {"no profile reads flat", {rider("a", 300, 10)}, 300, std::nullopt, 36, "700 m", "+0.0 %  ·  LAP 1/2", false},
      {"past the line nothing is left to go", {rider("a", 1200, 10)}, 1200, 1, 36, "0 m", "+0.0 %  ·  LAP 2/2", false},
  };
  for (const auto& c : cases) {
    LiveSnapshot snapshot;
    snapshot.riders = c.riders;
    // The lead is given apart from the riders. Where a case has samples it equals the largest
    // distance among them, and a new case has to keep the two in step.
    snapshot.leadM = c.leadM;
    const CarClusterReading r = CarClusterReading::of(snapshot, course(c.slope));
    EXPECT_EQ(r.speedText(), QString::number(c.kmh)) << c.what;
    // 1000 m is written in kilometres with one decimal, 700 m in whole metres. A lead of 1200 m on
    // the 1000 m course stops at 0 m and does not go negative.
    EXPECT_EQ(r.toGoText(), c.toGo) << c.what;
    EXPECT_EQ(r.gradientLine(), c.line) << c.what;
    // The limit itself is excluded: 4 % is not steep, 4.1 % is.
    EXPECT_EQ(r.steep(), c.steep) << c.what;
  }
}

TEST(CarRadioFaces, EveryChannel) {
  // Both states without a channel show "--" and are dimmed. The key and the name tell them apart:
  // "NO CHANNEL" is a known state, the empty name an unknown one.
  const struct {
    DsRadioChannel channel;
    const char *key, *number, *name;
    bool dim;
  } cases[] = {{DsRadioChannel::team, "car-radio-team", "CH 1", "TEAM", false},
               {DsRadioChannel::oneToOne, "car-radio-oneToOne", "CH 2", "1:1", false},
               {DsRadioChannel::none, "car-radio-none", "--", "NO CHANNEL", true},
               {DsRadioChannel::unknown, "car-radio-unknown", "--", "", true}};
  for (const auto& c : cases) {
    const CarRadioFace face = CarRadioFace::of(c.channel);
    // The parentheses around the braced value are needed, as the preprocessor would otherwise
    // split the macro's arguments at its commas.
    EXPECT_EQ(face, (CarRadioFace{c.key, c.number, c.name, c.dim})) << c.key;
  }
}

TEST(CarPhoneReadings, RosterOrderRadioStatesAndNoCall) {
  LiveRoster roster;
  roster.riders = {{"m", "Mira van Dijk"}, {"o", "Ole"}, {"t", " Tove Berg"}, {"x", "Xan Po"}};
  LiveRadioState radio;
  radio.available = true;
  radio.members["m"] = {RadioState::onRadio, true};
  radio.members["o"] = {RadioState::muted};
  radio.members["x"] = {RadioState::offRadio};
  radio.members["z"] = {RadioState::deafened};  // a member outside the roster still counts on the radio
  const CarPhoneReading r = CarPhoneReading::of(roster, radio, RaceCallFeedState());
  // Counted are m (on radio), o (muted) and z (deafened). x is off the radio and t has no entry.
  // The 4 is the size of the roster, to which z does not belong.
  EXPECT_EQ(r.countText(), "3 of 4");
  ASSERT_EQ(r.rows.size(), 4);
  EXPECT_EQ(r.rows[0], (CarPhoneRow{"m", "Mira", RadioMemberState{RadioState::onRadio, true}}));
  EXPECT_TRUE(r.rows[0].speaking());
  EXPECT_EQ(r.rows[1].name, "Ole");
  EXPECT_FALSE(r.rows[1].speaking());
  EXPECT_EQ(r.rows[2].name, "Tove") << "a leading space is no empty first word";
  // No entry is kept apart from offRadio: t has an empty optional, while x has a state.
  EXPECT_EQ(r.rows[2].radio, std::nullopt);
  EXPECT_EQ(r.call, std::nullopt);
}

// Gives each test a started practice race on virtual time. The race moves only when a test calls
// runFor(), and the radio state can be replaced by setRadio(). A widget under test gets the later
// state through its set().
class CarInstrumentsTest : public VirtualTimeTest {
 protected:
  // A frame of `size` that fills itself white, so that whatever a child
  // paints over it shows.
  static void paintWhite(QWidget& frame, QSize size) {
    frame.resize(size);
    frame.setAutoFillBackground(true);
    QPalette pal = frame.palette();
    pal.setColor(QPalette::Window, Qt::white);
    frame.setPalette(pal);
  }
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    // The sounds and the feel settings are single instances that outlive a test, so they are put
    // into a known state here and reset again in TearDown().
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(false);
    live = LiveRaceController::practiceDs();
    // The race is started before the test body. A test that needs the state before the start makes
    // its own controller.
    run(live->start());
  }
  void TearDown() override {
    // The controller goes first, while the settings it ran under are still in place.
    live.reset();
    // One test switches to the light palette, and others compare with the dark one without
    // activating it, so it has to be restored here.
    QorColors::activate(QorPalette::dark());
    setPlatformReduceMotionForTesting(std::nullopt);
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  // Advances in whole steps, so a span that is no multiple of the step is rounded up: 120 ms in
  // steps of 50 makes three ticks, 150 ms. The clock moves before the tick, so the controller sees
  // the new time.
  void runFor(milliseconds span, milliseconds step = milliseconds(50)) {
    for (milliseconds t{0}; t < span; t += step) {
      clock.advance(step);
      elapsed += step;
      // tick() is given the total time since the start and not the step, which is why `elapsed` is
      // a member and carries on over several runFor() calls.
      live->tick(elapsed);
    }
  }
  // The directeur sportif in `ds` (none: no entry), every rider on radio,
  // the first one speaking, the last without a radio entry.
  void setRadio(std::optional<RadioMemberState> ds) {
    LiveRadioState radio;
    radio.available = true;
    radio.ds = ds;
    // The roster must not be empty, as front() and back() need an element. With a single rider the
    // first is also the last and would lose its entry again.
    const QList<LiveRosterRider>& riders = live->roster().riders;
    for (const LiveRosterRider& r : riders) radio.members[r.rk] = {RadioState::onRadio};
    radio.members[riders.front().rk].onAir = true;
    radio.members.remove(riders.back().rk);
    // The state replaces the previous one as a whole, so nothing from an earlier call remains.
    live->radio().presence().setValue(radio);
  }
  std::unique_ptr<LiveRaceController> live;
  Micros elapsed{0};
};

TEST_F(CarInstrumentsTest, TheClusterReadsTheHeadOfThePracticeRace) {
  {
    // The cluster is declared after its controller and is therefore destroyed before it.
    std::unique_ptr<LiveRaceController> unstarted = LiveRaceController::practiceDs();
    CarCluster cluster(*unstarted);
    EXPECT_EQ(cluster.size(), CarCluster::kSize);
    EXPECT_EQ(cluster.reading().speedText(), "0");
    EXPECT_EQ(cluster.reading().toGoM, unstarted->source().course().lengthM) << "the whole course to go";
  }
  CarCluster cluster(*live);
  runFor(milliseconds(8000));
  // The cluster was made before the race moved; set() hands it the state after 160 ticks of 50 ms.
  cluster.set(*live);
  const CarClusterReading& r = cluster.reading();
  // No tick may come between set() and this line, or the snapshot would be newer than the reading.
  EXPECT_EQ(r, CarClusterReading::of(live->snapshot(), live->source().course()));
  EXPECT_GT(r.kmh, 20) << "the practice race is under way";
  EXPECT_LT(r.toGoM, live->source().course().lengthM);
  EXPECT_EQ(r.laps, live->source().course().laps);
  // The gradient depends on where the head is after 8 s, so the expected colour is chosen from the
  // reading.
  EXPECT_EQ(cluster.gradientColor(), r.steep() ? QorPalette::dark().warning() : QorPalette::dark().textSecondary());
}

TEST_F(CarInstrumentsTest, TheRadioDisplayFollowsTheDirecteursChannel) {
  QWidget frame;
  auto* lcd = new CarRadioLcd(*live, &frame);
  EXPECT_EQ(lcd->size(), CarRadioLcd::kSize);
  // A muted directeur is still on the team channel. The third field of the member state, when
  // true, makes it one to one. Without an entry the channel is unknown, which differs from being
  // off the radio.
  const struct {
    std::optional<RadioMemberState> ds;
    const char* key;
  } cases[] = {{std::nullopt, "car-radio-unknown"},
               {RadioMemberState{RadioState::onRadio}, "car-radio-team"},
               {RadioMemberState{RadioState::muted}, "car-radio-team"},
               {RadioMemberState{RadioState::onRadio, false, true}, "car-radio-oneToOne"},
               {RadioMemberState{RadioState::offRadio}, "car-radio-none"}};
  for (const auto& c : cases) {
    setRadio(c.ds);
    lcd->set(*live);
    EXPECT_EQ(lcd->face(), CarRadioFace::of(live->dsRadio().channel)) << c.key;
    // findChild() goes by object name, so this proves that set() renames the same widget to the
    // key of its new face.
    EXPECT_EQ(frame.findChild<CarRadioLcd*>(c.key), lcd) << "found under its key " << c.key;
  }
}

TEST_F(CarInstrumentsTest, ThePhoneShowsTheRadioAndTheLatestCall) {
  runFor(milliseconds(4000));
  setRadio(RadioMemberState{RadioState::onRadio});
  CarPhoneRadio phone(*live);
  phone.resize(90, 135);
  const QList<LiveRosterRider>& riders = live->roster().riders;
  // The second rider has to be neither the first, who speaks, nor the last, who has no entry.
  ASSERT_GE(riders.size(), 3);
  QStringList names;
  for (const LiveRosterRider& r : riders) names.append(r.name.section(' ', 0, 0));
  EXPECT_EQ(phone.nameTexts(), names);
  const QList<QColor> colors = phone.nameColors();
  EXPECT_EQ(colors.front(), QorColors::success()) << "speaking";
  EXPECT_EQ(colors[1], QorColors::textSecondary());
  EXPECT_EQ(colors.back(), QorColors::textSecondary()) << "no radio entry";
  // The last rider has no entry and is the one missing from the count. The directeur is on the
  // radio too but is not counted.
  EXPECT_EQ(phone.reading().countText(), QString("%1 of %2").arg(riders.size() - 1).arg(riders.size()));
  // 135 px over a design height of 240 gives 0.5625.
  EXPECT_DOUBLE_EQ(phone.scale(), 0.5625) << "fitted by its height";

  // The 4 s of racing may already have brought a call, so both outcomes are allowed here.
  const std::optional<RaceCallEvent> before = live->calls().state().lastCall();
  EXPECT_EQ(phone.callText(), before ? before->text : QString());
  ASSERT_TRUE(run(live->sendWord("tempo")).sent());
  phone.set(*live);
  const std::optional<RaceCallEvent> last = live->calls().state().lastCall();
  ASSERT_TRUE(last);
  // Without this check two empty texts would pass the comparison below.
  EXPECT_FALSE(last->text.isEmpty());
  EXPECT_EQ(phone.callText(), last->text);
}

// The phone's content lies on the photograph's phone: no screen of its own is painted behind it.
TEST_F(CarInstrumentsTest, ThePhonePaintsNoScreenBehindItsContent) {
  QWidget frame;
  paintWhite(frame, QSize(300, 300));
  auto* phone = new CarPhoneRadio(*live, &frame);
  // At its design size the phone is drawn unscaled. It starts at (20, 20), so the point (21, 21)
  // below is one pixel inside its corner.
  phone->setGeometry(QRect(QPoint(20, 20), CarPhoneRadio::kSize));
  frame.show();
  QCoreApplication::processEvents();
  // The points are widget coordinates, which match the image's pixels at a device pixel ratio of
  // 1.
  const QImage shot = frame.grab().toImage();
  // Inside the phone's box, in its margin and in the gap above the call line.
  for (const QPoint at : {QPoint(23, 140), QPoint(20 + 115, 20 + 200), QPoint(21, 21)})
    EXPECT_EQ(shot.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
}

TEST_F(CarInstrumentsTest, TheClusterLandsOnItsQuadAndLetsClicksThrough) {
  QWidget frame;
  paintWhite(frame, QSize(960, 540));
  // The corners run top left, top right, bottom right, bottom left, in the frame's coordinates.
  // The quad is slightly skewed, so a plain scale and shift would not hit all four.
  const std::array<QPointF, 4> quad{QPointF(40, 300), QPointF(170, 295), QPointF(172, 345), QPointF(38, 340)};
  auto* mapped = new QuadMapped(new CarCluster(*live), CarCluster::kSize, quad, &frame);
  // The mapping widget covers the whole frame because the quad is given in the frame's
  // coordinates; it would clip what lies outside itself.
  mapped->resize(frame.size());
  frame.show();
  ASSERT_TRUE(mapped->transform());
  // The child keeps its unscaled box at the origin, 300 by 110. Only the painting is moved onto
  // the quad.
  EXPECT_EQ(mapped->child()->geometry(), QRect(QPoint(0, 0), CarCluster::kSize));
  for (const auto& [corner, point] : {std::pair{QPointF(0, 0), quad[0]}, std::pair{QPointF(300, 0), quad[1]},
                                      std::pair{QPointF(300, 110), quad[2]}, std::pair{QPointF(0, 110), quad[3]}}) {
    const QPointF at = mapped->transform()->map(corner);
    EXPECT_NEAR(at.x(), point.x(), 1e-6);
    EXPECT_NEAR(at.y(), point.y(), 1e-6);
  }
  // The point lies inside the quad. As the mapping widget is as large as the frame, it would
  // otherwise take the clicks meant for anything below it.
  EXPECT_EQ(frame.childAt(105, 320), nullptr) << "clicks reach the frame";

  const QImage shot = frame.grab().toImage();
  EXPECT_LT(qGray(shot.pixel(60, 335)), 40) << "the black ground inside the quad";
  EXPECT_EQ(shot.pixel(20, 320), QColor(Qt::white).rgb()) << "nothing left of the quad";
  // (250, 50) is within the child's 300 by 110 box but far above the quad, so a child that also
  // painted itself in place would show here.
  EXPECT_EQ(shot.pixel(250, 50), QColor(Qt::white).rgb()) << "nothing where the child's own box lies";

  // All four points lie on one diagonal. Such a quad has no area and no usable projection, so
  // transform() is empty.
  mapped->setQuad({QPointF(0, 0), QPointF(1, 1), QPointF(2, 2), QPointF(3, 3)});
  EXPECT_FALSE(mapped->transform()) << "a quad on a line";
  // The same pixel was dark before, so the instrument is no longer painted at all, not even at its
  // old place.
  EXPECT_EQ(frame.grab().toImage().pixel(60, 335), QColor(Qt::white).rgb());
}

TEST_F(CarInstrumentsTest, TheCarButtonRunsItsActionAndShowsItsTooltipAsText) {
  QWidget frame;
  int closes = 0;
  auto* close = new CarButton(
      0xe5cd, QString(), "A <b>B</b><img src=x>", [&] { ++closes; }, &frame);
  close->setObjectName("car-close");
  auto* labelled = new CarButton(0xe8f4, "Cockpit only", "Show the cockpit alone", {}, &frame);
  // The frame has no layout, so the size hint has to be applied by hand. Without a label it is 44
  // by 44, which leaves the second button clear at x = 60.
  close->resize(close->sizeHint());
  labelled->resize(labelled->sizeHint());
  labelled->move(60, 0);
  frame.show();
  EXPECT_EQ(close->size(), QSize(44, 44));
  EXPECT_GT(labelled->width(), 44);
  QTest::mouseClick(frame.findChild<QAbstractButton*>("car-close"), Qt::LeftButton);
  EXPECT_EQ(closes, 1);
  QTest::mouseClick(labelled, Qt::LeftButton);  // no action: nothing happens
  EXPECT_EQ(closes, 1);
  // Qt shows a tooltip that looks like markup as rich text. The tags have to reach the reader as
  // written, with no bold text and no image.
  EXPECT_EQ(toolTipShownText(close->toolTip()), "A <b>B</b><img src=x>");
}

// The instruments as the car frame places them on the desktop photograph,
// at three window widths and in both palettes, and each on its own.
TEST_F(CarInstrumentsTest, RendersInTheCarAndOnItsOwn) {
  runFor(milliseconds(8000));
  setRadio(RadioMemberState{RadioState::onRadio});
  ASSERT_TRUE(run(live->sendWord("tempo")).sent());
  const QImage plate(":/assets/team_car/desktop/ambient.webp");
  // Turns a fraction of the photograph into pixels of the frame: x = 0.17 at a width of 600 is
  // 102.
  const auto at = [](QSizeF size, QPointF f) { return QPointF(f.x() * size.width(), f.y() * size.height()); };
  const std::array<QPointF, 4> cluster{QPointF(0.035, 0.545), QPointF(0.17, 0.545), QPointF(0.17, 0.625),
                                       QPointF(0.035, 0.625)};
  const std::array<QPointF, 4> radio{QPointF(0.4, 0.875), QPointF(0.6, 0.875), QPointF(0.605, 0.975),
                                     QPointF(0.395, 0.975)};
  const QRectF phoneBox(QPointF(0.855, 0.525), QPointF(0.95, 0.78));
  for (const bool dark : {true, false}) {
    // The palette is activated before the widgets of this round are made and painted.
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    for (const int width : {600, 900, 1400}) {
      class Photo : public QWidget {
       public:
        explicit Photo(QImage image) : image_(std::move(image)) {}

       protected:
        void paintEvent(QPaintEvent*) override {
          QPainter p(this);
          // If the photograph cannot be loaded, a plain dark ground takes its place and the
          // instruments are still rendered.
          if (image_.isNull())
            p.fillRect(rect(), QColor(40, 40, 44));
          else
            p.drawImage(QRectF(rect()), image_);
        }

       private:
        QImage image_;
      } frame(plate);
      // Keeps the photograph's 960 to 540 shape, so drawing it over the full rectangle does not
      // distort it. A width of 600 gives 337.5, which the frame rounds to 338 while the quads use
      // the unrounded value.
      const QSizeF size(width, width * 540.0 / 960);
      frame.resize(size.toSize());
      std::array<QPointF, 4> c, r;
      for (int k = 0; k < 4; ++k) {
        c[k] = at(size, cluster[k]);
        r[k] = at(size, radio[k]);
      }
      // The frame lives on the stack and owns these widgets, so they are deleted with it at the
      // end of each round.
      auto* mappedCluster = new QuadMapped(new CarCluster(*live), CarCluster::kSize, c, &frame);
      auto* mappedRadio = new QuadMapped(new CarRadioLcd(*live), CarRadioLcd::kSize, r, &frame);
      auto* phone = new CarPhoneRadio(*live, &frame);
      mappedCluster->resize(frame.size());
      mappedRadio->resize(frame.size());
      phone->setGeometry(QRectF(at(size, phoneBox.topLeft()), at(size, phoneBox.bottomRight())).toRect());
      auto* button = new CarButton(0xe5cd, "Cockpit only", "Show the cockpit alone", {}, &frame);
      button->resize(button->sizeHint());
      // Needs the width set by the resize before it to end 12 px from the right edge.
      button->move(width - button->width() - 12, 12);
      frame.show();
      // The width and the palette are part of the name, so the six pictures do not overwrite one
      // another.
      grabAsShownToPng(&frame, QString("car_instruments_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
    QWidget own;
    own.resize(600, 260);
    auto* ownCluster = new CarCluster(*live, &own);
    auto* ownRadio = new CarRadioLcd(*live, &own);
    auto* ownPhone = new CarPhoneRadio(*live, &own);
    ownCluster->move(10, 10);
    ownRadio->move(10, 140);
    // At 240 px high the phone ends at 250, inside the 260 px of the window, and is drawn at scale
    // 1.
    ownPhone->setGeometry(QRect(QPoint(400, 10), CarPhoneRadio::kSize));
    own.show();
    grabAsShownToPng(&own, QString("car_instruments_own_%1").arg(dark ? "dark" : "light"));
  }
}

}  // namespace
}  // namespace qor::test
