/*
 * Follows a season opener from its stages to the page that shows them. Stages are matched with
 * route facts by an asynchronous lookup, the card derives what it paints and says from one
 * position in time, and the show call marks a once key, plays the stinger and opens the page
 * beneath it. Its task completes when the page is closed. The fixture runs all this on a virtual
 * clock and resets the stinger, whose state is shared by the whole process. Reduced motion and a
 * recent stinger both lead to the page without the band.
 */
#include "app/features/broadcast/services/season_opener.h"
#include "app/core/feedback/broadcast/broadcast_text.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/features/broadcast/services/stinger.h"
#include "app/features/broadcast/views/broadcast_page.h"
#include "app/features/broadcast/views/profile_painter.h"
#include "app/features/broadcast/views/season_opener_card.h"
#include "app/features/broadcast/views/stinger_host.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/moments/moments_fixture.h"
#include "tests/app/features/painted_texts.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace qor::broadcast {
namespace {

// The last argument is climbing on the lead-in, in metres, and not a distance: it adds to a
// stage's climb but leaves its length alone.
RouteFacts route(qint64 id, double km, double elevation, double leadInM = 0) {
  RouteFacts f;
  f.id = id;
  f.world = QStringLiteral("Watopia");
  f.name = QStringLiteral("Route ") + QString::number(id);
  f.distanceKm = km;
  f.elevationM = elevation;
  f.leadInM = leadInM;
  return f;
}

OpenerStage openerStage(qint64 number, double km) {
  OpenerStage s;
  s.number = number;
  s.name = QStringLiteral("Stage ") + QString::number(number);
  s.world = QStringLiteral("Watopia");
  s.date = QStringLiteral("Sat 7 Mar");
  s.profile = buildStageProfile(route(number, km, 300), 1);
  // The length is read back from the built profile, so the number on the card and the drawn course
  // agree. With one lap and no lead-in it equals the argument.
  s.km = s.profile.totalKm;
  s.climbM = 300;
  return s;
}

// The lengths add up to 87.5 km and the climbs to 900 m, the totals that the strip announces in a
// later test.
QList<OpenerStage> threeStages() {
  return {openerStage(1, 30), openerStage(2, 45.5), openerStage(3, 12)};
}

BroadcastTeam team() {
  return BroadcastTeam{QStringLiteral("Harbour Flyers"), QStringLiteral("HAR"), QColor(0xFF2E86DE)};
}

// The head has the first 600 ms, then each stage has 1600 ms: stage 0 from 600, stage 1 from 2200,
// stage 2 from 3800. The strip starts at 5400, has faded in by 6000 and stays until 7000. Within a
// slot the profile is complete after 1000 ms, so v is 0.5 at 1100 and 1 at 4800.
TEST(SeasonOpenerTimelineTest, EachStageHasItsSlotThenTheStripFadesIn) {
  SeasonOpenerCard card(QStringLiteral("Season 3"), QStringLiteral("2 Mar – 30 Mar"), threeStages(), team());
  EXPECT_EQ(card.total(), 7000);
  struct Case {
    double t;
    // Index of the stage in its slot; once the strip shows it equals the number of stages, one
    // past the last.
    int index;
    double v;
    bool strip;
    double e;
  };
  const QList<Case> cases{{0, 0, 0, false, 0},      {600, 0, 0, false, 0},     {1100, 0, 0.5, false, 0},
                          {2200, 1, 0, false, 0},   {3800, 2, 0, false, 0},    {4800, 2, 1, false, 0},
                          {5400, 3, 0, true, 0},    {5700, 3, 0, true, 0.5},   {6000, 3, 0, true, 1},
                          {7000, 3, 0, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const OpenerMoment m = openerMomentAt(c.t, 3);
    EXPECT_EQ(m.index, c.index);
    // Once the strip is up no stage is being drawn, so the v in those rows is a filler and is not
    // compared.
    if (!c.strip) {
      EXPECT_DOUBLE_EQ(m.v, c.v);
    }
    EXPECT_EQ(m.strip, c.strip);
    EXPECT_DOUBLE_EQ(m.e, c.e);
  }
}

TEST(ProfilePainterTest, ACourseWithoutLengthDrawsNothingAndDoesNotDivideByIt) {
  StageProfile flat;
  flat.points = {{0, 100}, {0, 140}};  // two points, no distance between them
  flat.totalKm = 0;
  // The span is what distances are divided by to reach the x axis; a value of 0 is the sign to
  // draw nothing.
  EXPECT_EQ(ProfilePainter::spanKm(flat), 0.0);
  QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    ProfilePainter{flat, 1, Qt::red, QFont(), true, false, {}, {}}.paint(p, QSizeF(200, 100));
  }
  // Every pixel must still be transparent, so neither the line nor the axis may leave a trace.
  EXPECT_EQ(image, [] {
    QImage blank(200, 100, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
  }());
  // With no total distance the last point's distance spans the axis.
  flat.points = {{0, 100}, {8, 140}};
  EXPECT_EQ(ProfilePainter::spanKm(flat), 8.0);
}

TEST(ProfilePainterTest, TheLineDrawsItselfFromTheLeft) {
  const StageProfile profile = openerStage(1, 30).profile;
  QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    // At progress 0.5 the line ends near x = 150 of 300. The scan starts at 160 to allow for the
    // width of the stroke, and stops above the baseline at the bottom.
    ProfilePainter{profile, 0.5, Qt::red, QFont(), false, true, {}, {}}.paint(p, QSizeF(300, 120));
  }
  // Nothing of the area right of the drawn half, above the baseline.
  for (int x = 160; x < 300; x += 10)
    for (int y = 0; y < 118; y += 6) EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

TEST(OpenerStagesTest, KeepsRoutedStagesByNumberAndLeavesOutFailedLookups) {
  auto stage = [](const char* id, qint64 number, std::optional<qint64> routeId, bool cancelled = false) {
    Stage s;
    s.id = QString::fromUtf8(id);
    s.stageNumber = number;
    s.name = QStringLiteral("Stage ") + QString::number(number);
    s.routeId = routeId;
    s.laps = 2;
    if (cancelled) s.cancelledAt = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    // Stage 3 alone gets a race date, so the result shows both a formatted date and the "Date to
    // come" text.
    if (number == 3) s.raceDate = QDateTime(QDate(2026, 3, 7), QTime(20, 0));
    return s;
  };
  // The list is out of order on purpose. Stage 5 has no route, 6 is cancelled, the lookup for 2
  // throws and the one for 4 finds nothing, which leaves 1 and 3.
  const QList<Stage> stages{stage("d", 4, 40), stage("c", 3, 30), stage("x", 5, std::nullopt),
                            stage("y", 6, 60, true), stage("f", 2, 99), stage("a", 1, 10)};
  RouteFactsLookup lookup = [](qint64 id) -> QCoro::Task<std::optional<RouteFacts>> {
    // The lambda is a coroutine, so the exception is kept in its task and surfaces where the task
    // is awaited. One failed lookup must cost that stage alone and not the whole opener.
    if (id == 99) throw std::runtime_error("offline");
    if (id == 40) co_return std::nullopt;
    co_return route(id, 10, 6172.5, 10);
  };
  const QList<OpenerStage> out = test::run(openerStagesOf(stages, lookup));
  ASSERT_EQ(out.size(), 2);
  EXPECT_EQ(out[0].number, 1);
  EXPECT_EQ(out[1].number, 3);
  EXPECT_EQ(out[0].date, QStringLiteral("Date to come"));
  EXPECT_EQ(out[1].date, QStringLiteral("Sat 7 Mar"));
  EXPECT_EQ(out[1].laps, 2);
  // Two laps of 6172.5 m are 12345 m, and the 10 m of the lead-in count once, which gives 12355.
  // The half metres must be added up before rounding; rounding each lap first would give a
  // different sum.
  EXPECT_EQ(out[1].climbM, 12355);
  EXPECT_EQ(thousands(out[1].climbM) + QStringLiteral(" m"), QStringLiteral("12,355 m"));
  // Two laps of 10 km; no lead-in distance was set, so nothing is added.
  EXPECT_DOUBLE_EQ(out[1].km, 20.0);
}

// A season of four stages whose third was called off: the opener shows
// three cards. Its head and its strip count those three, one count on one
// card; each stage card's "Stage 4 of 4" counts the season's four, as the
// shell does, never "Stage 4 of 3".
TEST(OpenerStagesTest, HeadAndStripCountTheShownStagesAndEachCardTheSeasons) {
  QList<Stage> season;
  for (qint64 n = 1; n <= 4; ++n) {
    Stage s;
    s.id = QString::number(n);
    s.stageNumber = n;
    s.name = QStringLiteral("Stage ") + QString::number(n);
    // The route id equals the stage number, and the lookup below answers for any id, so the
    // cancellation is the one reason for a stage to drop out.
    s.routeId = n;
    if (n == 3) s.cancelledAt = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    season << s;
  }
  RouteFactsLookup lookup = [](qint64 id) -> QCoro::Task<std::optional<RouteFacts>> { co_return route(id, 20, 150); };
  const QList<OpenerStage> strip = test::run(openerStagesOf(season, lookup));
  ASSERT_EQ(strip.size(), 3);
  SeasonOpenerCard card(QStringLiteral("Season 4"), QStringLiteral("2 Mar – 30 Mar"), strip, team());
  // The card still knows the season's four although it holds three stages, because the total is
  // taken before the cancelled one is left out.
  EXPECT_EQ(card.seasonStages(), 4);
  card.controller()->seek(0);
  EXPECT_EQ(card.shownText(), QStringLiteral("Grand Départ: Season 4, 3 stages, 2 Mar – 30 Mar"));
  // seek takes a fraction of the whole time. Two full slots after the head plus 500 ms is 4300 of
  // 7000 ms, inside the third card's slot, and that card is the season's stage 4.
  card.controller()->seek((600 + 1600 * 2 + 500) / double(card.total()));  // the last card
  EXPECT_TRUE(card.shownText().startsWith(QStringLiteral("Stage 4 of 4, "))) << card.shownText().toStdString();
  // At the end the head (the card's name) and the strip show together and agree.
  card.skip();
  // The accessible name keeps the head's words to the end, while the shown text has moved on to
  // the strip.
  EXPECT_EQ(card.accessibleName(), QStringLiteral("Grand Départ: Season 4, 3 stages, 2 Mar – 30 Mar"));
  // The painted head says what the words say: the chip, the season's name
  // and the count of the stages it presents with the dates.
  card.resize(960, card.heightForWidth(960));
  // Collects the texts in the order they are painted, so the head has to be painted before the
  // strip for the first three to match.
  const QStringList head = test::PaintedTexts::of(&card);
  ASSERT_GE(head.size(), 3) << head.join(u'|').toStdString();
  EXPECT_EQ(head.mid(0, 3), QStringList({QStringLiteral("GRAND DÉPART"), QStringLiteral("Season 4"),
                                         QStringLiteral("3 stages · 2 Mar – 30 Mar")}))
      << head.join(u'|').toStdString();

  // Three stages of 20 km make 60.0; the cancelled stage adds nothing to the total.
  EXPECT_TRUE(card.shownText().startsWith(QStringLiteral("The season: 3 stages, 60.0 km in all, ")))
      << card.shownText().toStdString();
  // Cards made without their season count only themselves.
  SeasonOpenerCard alone(QStringLiteral("Season 3"), QString(), threeStages(), team());
  EXPECT_EQ(alone.seasonStages(), 3);
}

// Gives each test a shown window and a clean stinger, on top of the moments fixture, which brings
// the clock.
class SeasonOpenerTest : public test::MomentsTest {
 protected:
  void SetUp() override {
    MomentsTest::SetUp();
    // The stinger remembers when it last played. Without the reset, a band from an earlier test
    // would keep this test's band from playing.
    Stinger::resetForTesting();
    window = std::make_unique<QWidget>();
    window->resize(1100, 760);
    window->show();
  }
  void TearDown() override {
    // The stinger is reset while the window still exists, and the base class is torn down last,
    // after everything that was built on it.
    Stinger::resetForTesting();
    window.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
    MomentsTest::TearDown();
  }
  // The dates come before the season's name here, the other way round from the card's constructor;
  // both are strings, so the compiler would not notice a swap. The id "season-3" ends up in the
  // once key.
  QCoro::Task<> show(QList<OpenerStage> stages = threeStages()) {
    return SeasonOpener::show(window.get(), QStringLiteral("2 Mar – 30 Mar"), QStringLiteral("Season 3"),
                              QStringLiteral("season-3"), std::move(stages), team());
  }
  // Returns null until the page has opened, which with a stinger happens some way into the band
  // and not at the call.
  BroadcastPage* page() const { return window->findChild<BroadcastPage*>(QStringLiteral("season-opener")); }
  SeasonOpenerCard* card() const { return window->findChild<SeasonOpenerCard*>(QStringLiteral("season-opener-card")); }
  std::unique_ptr<QWidget> window;
};

TEST_F(SeasonOpenerTest, MarksItsOnceKeyAtOnceAndOpensThePageBeneathTheStinger) {
  EXPECT_EQ(SeasonOpener::onceKey(QStringLiteral("season-3")), QStringLiteral("broadcast:season-opener:season-3"));
  bool closed = false;
  auto watch = [](QCoro::Task<> shown, bool* done) -> QCoro::Task<> {
    co_await std::move(shown);
    *done = true;
  };
  QCoro::Task<> waiting = watch(show(), &closed);
  // The key is marked during the call itself, before any page exists, so an opener that is broken
  // off still counts as seen.
  EXPECT_TRUE(MomentLedger::instance().isSeen(SeasonOpener::onceKey(QStringLiteral("season-3"))));
  ASSERT_NE(Stinger::current(), nullptr);
  EXPECT_EQ(page(), nullptr);
  clock.advance(400ms);  // past the cut
  ASSERT_NE(page(), nullptr);
  ASSERT_NE(card(), nullptr);
  // At 1400 ms the band is over and gone, while the page it uncovered stays and the task keeps
  // waiting.
  clock.advance(1000ms);
  test::pumpEvents();
  EXPECT_EQ(Stinger::current(), nullptr);
  EXPECT_FALSE(closed);
  // A tap during the stages shows the strip at once.
  EXPECT_FALSE(card()->moment().strip);
  QTest::mouseClick(card(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(card()->moment().strip);
  // The tap goes to the end of the fade as well, with no clock advance needed.
  EXPECT_DOUBLE_EQ(card()->moment().e, 1.0);
  auto* close = window->findChild<QAbstractButton*>(QStringLiteral("season-opener-close"));
  ASSERT_NE(close, nullptr);
  close->click();
  EXPECT_TRUE(closed);
}

TEST_F(SeasonOpenerTest, WithoutStagesNothingIsShownOrMarked) {
  // The task has to complete by itself here, since there is no page that could be closed. Leaving
  // the key unmarked lets the opener play later, once the season has stages.
  test::run(show({}), &clock);
  EXPECT_FALSE(MomentLedger::instance().isSeen(SeasonOpener::onceKey(QStringLiteral("season-3"))));
  EXPECT_EQ(page(), nullptr);
  EXPECT_EQ(Stinger::current(), nullptr);
}

TEST_F(SeasonOpenerTest, ReducedMotionOpensWithoutStingerOrFadeOnTheStrip) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // The page is there as soon as the call returns: no clock advance stands between it and the
  // checks below.
  QCoro::Task<> waiting = show();
  EXPECT_EQ(Stinger::current(), nullptr);
  ASSERT_NE(page(), nullptr);
  EXPECT_DOUBLE_EQ(page()->opacity(), 1.0);
  ASSERT_NE(card(), nullptr);
  EXPECT_TRUE(card()->moment().strip);
  EXPECT_DOUBLE_EQ(card()->moment().e, 1.0);
  EXPECT_TRUE(MomentLedger::instance().isSeen(SeasonOpener::onceKey(QStringLiteral("season-3"))));
}

TEST_F(SeasonOpenerTest, WithinTenMinutesOfAnotherStingerThePageOpensWithoutTheBandButIsMarked) {
  {
    // Plays another season's opener to the end of its band and closes its page, so that a stinger
    // has been played recently. Its id differs, so it marks another key.
    QCoro::Task<> first = SeasonOpener::show(window.get(), QString(), QStringLiteral("Season 2"),
                                             QStringLiteral("season-2"), threeStages(), team());
    clock.advance(1400ms);
    test::pumpEvents();
    ASSERT_NE(window->findChild<BroadcastPage*>(QStringLiteral("season-opener")), nullptr);
    window->findChild<BroadcastPage*>(QStringLiteral("season-opener"))->close();
    test::pumpEvents();
  }
  // Five minutes is inside the ten-minute gap, so the second opener skips the band and opens its
  // page at once, without a clock advance.
  clock.advance(5min);
  QCoro::Task<> second = show();
  EXPECT_EQ(Stinger::current(), nullptr);
  EXPECT_NE(page(), nullptr);
  EXPECT_TRUE(MomentLedger::instance().isSeen(SeasonOpener::onceKey(QStringLiteral("season-3"))));
}

TEST_F(SeasonOpenerTest, AScreenReaderHearsWhatThePagePaintsAndATapSkipsToTheStrip) {
  QStringList heard;
  // The recorder holds a reference to the local list, which is why it is cleared again at the end
  // of the test.
  setAnnouncementRecorderForTesting([&](const QString& text, AnnouncePoliteness) { heard << text; });
  bool closed = false;
  auto watch = [](QCoro::Task<> shown, bool* done) -> QCoro::Task<> {
    co_await std::move(shown);
    *done = true;
  };
  QCoro::Task<> waiting = watch(show(), &closed);
  clock.advance(400ms);  // the page is open beneath the band
  ASSERT_NE(card(), nullptr);
  const QString head = QStringLiteral("Grand Départ: Season 3, 3 stages, 2 Mar – 30 Mar");
  EXPECT_EQ(card()->accessibleName(), head);
  // The head, then each stage in its slot (from 600 and 2200 ms of the card's time).
  clock.advance(2600ms);
  ASSERT_EQ(heard.size(), 3) << heard.join(u'|').toStdString();
  EXPECT_EQ(heard[0], head);
  EXPECT_EQ(heard[1], QStringLiteral("Stage 1 of 3, Sat 7 Mar: Stage 1, Watopia, 30.0 km, 300 m of climbing, 1 lap"));
  EXPECT_TRUE(heard[2].startsWith(QStringLiteral("Stage 2 of 3")));
  // The description follows the latest announcement, while the name keeps the head.
  EXPECT_EQ(card()->accessibleDescription(), heard[2]);
  // A tap while the stages play skips to the strip.
  QTest::mouseClick(card(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_FALSE(closed);
  EXPECT_TRUE(card()->moment().strip);
  // 30, 45.5 and 12 km make 87.5, and three climbs of 300 m make 900. The tap is announced at
  // once, so a listener is not left at the stage that was cut short.
  EXPECT_EQ(heard.last(), QStringLiteral("The season: 3 stages, 87.5 km in all, 900 m climbed"));
  QTest::keyClick(page(), Qt::Key_Escape);
  test::pumpEvents();
  EXPECT_TRUE(closed);
  // The recorder is process-wide and refers to a list that is about to go out of scope.
  setAnnouncementRecorderForTesting({});
}

// Escape is the page's Back while the stages play too: it does not stop at the strip.
TEST_F(SeasonOpenerTest, EscapeWhileTheStagesPlayClosesThePage) {
  bool closed = false;
  auto watch = [](QCoro::Task<> shown, bool* done) -> QCoro::Task<> {
    co_await std::move(shown);
    *done = true;
  };
  QCoro::Task<> waiting = watch(show(), &closed);
  // The card is then at most 1000 ms into its 7000, well before the strip at 5400.
  clock.advance(1000ms);
  ASSERT_NE(card(), nullptr);
  // Makes sure the key really arrives while the stages play; with the strip already up the test
  // would prove nothing. The podium scene differs here, as its first Escape only skips.
  ASSERT_TRUE(card()->isPlaying());
  QTest::keyClick(page(), Qt::Key_Escape);
  test::pumpEvents();
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace qor::broadcast
