/*
 * Builds stage podiums from results and jersey holders, checks the tag and number texts, and plays
 * the animated podium scene in a window. The first tests call plain functions and geometry without
 * a window. The scene tests share a fixture with a virtual clock: a window is opened first, then
 * the podium is shown in it, and its widgets are looked up by object name. The animation moves
 * when the clock is advanced, when a tap or Escape skips it, or not at all under reduced motion.
 * The task returned by the show call completes when the page is closed.
 */
#include "app/core/feedback/broadcast/broadcast_text.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/photoreal/jersey_art.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/broadcast/broadcast_api.h"
#include "app/features/broadcast/views/broadcast_page.h"
#include "app/features/broadcast/views/hanging_jersey.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace qor::broadcast {
namespace {

// A null team id or team name leaves that field at its default, which is how the cases below
// express a rider without a team. The texts are read as UTF-8, so accented names arrive intact.
StageResult result(const char* rider, qint64 finish, std::optional<qint64> division, const char* teamId,
                   const char* teamName = nullptr) {
  StageResult r;
  r.riderName = QString::fromUtf8(rider);
  r.finishPosition = finish;
  r.divisionPosition = division;
  if (teamId) r.teamId = QString::fromUtf8(teamId);
  if (teamName) r.teamName = QString::fromUtf8(teamName);
  return r;
}

JerseyHolder holder(const char* jersey, const char* name) {
  JerseyHolder h;
  h.jersey = QString::fromUtf8(jersey);
  h.displayName = QString::fromUtf8(name);
  return h;
}

TEST(StagePodiumOfTest, BuildsThePodiumFromResultsAndJerseyHolders) {
  // The badge cache is one instance for the whole process; without the reset an identity cached by
  // another test could replace the names and tags expected here.
  TeamBadgeCache::instance().resetForTesting();
  struct Case {
    const char* what;
    QList<StageResult> results;
    bool byDivision;
    QStringList riders;  // first, second, third; empty for no podium
  };
  // The same three riders show both orders. By finish they hold 1, 2 and 4, so third place is
  // empty and there is no podium. By division A is 3, B is 1 and D is 2, which gives B, D, A. A
  // place needs a rider with a team, and the first such rider in the list takes it.
  const QList<Case> cases{
      {"finish positions 1, 2 and 4 give no podium",
       {result("A", 1, 3, "t1"), result("B", 2, 1, "t2"), result("D", 4, 2, "t3")}, false, {}},
      {"by division the division positions decide",
       {result("A", 1, 3, "t1"), result("B", 2, 1, "t2"), result("D", 4, 2, "t3")}, true, {"B", "D", "A"}},
      {"a result without a division position never counts by division",
       {result("A", 1, std::nullopt, "t1"), result("B", 2, 2, "t2"), result("C", 3, 3, "t3")}, true, {}},
      {"two results claiming first: the first in the list stands on top",
       {result("A", 1, 1, "t1"), result("X", 1, 1, "t9"), result("B", 2, 2, "t2"), result("C", 3, 3, "t3")}, false,
       {"A", "B", "C"}},
      {"a result without a team is passed over",
       {result("A", 1, 1, "t1"), result("B", 2, 2, "t2"), result("C", 3, 3, nullptr)}, false, {}},
      {"a later rider of the same place with a team takes it",
       {result("A", 1, 1, "t1"), result("B", 2, 2, "t2"), result("C", 3, 3, nullptr), result("E", 3, 3, "t5")}, false,
       {"A", "B", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto podium = stagePodiumOf(c.results, c.byDivision, {});
    // An empty rider list stands for "no podium"; the rest of the loop would read an optional
    // without a value, so the case ends here.
    if (c.riders.isEmpty()) {
      EXPECT_FALSE(podium.has_value());
      continue;
    }
    // ASSERT leaves the test on failure, which keeps the accesses below from touching a missing
    // podium or a short list.
    ASSERT_TRUE(podium.has_value());
    ASSERT_EQ(podium->places.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(podium->places[i].name, c.riders[i]);
  }
}

// With no identity in the cache the team's name comes from the result. A name of more than four
// characters is cut to three and upper-cased ("Team Alpha" to "TEA"), while the four of "Race"
// stay whole. The team still gets a usable colour.
TEST(StagePodiumOfTest, TeamsWithoutIdentityTakeTheResultsNameAndATagCutFromIt) {
  TeamBadgeCache::instance().resetForTesting();
  const QList<StageResult> results{result("A", 1, 1, "t1", "Team Alpha"), result("B", 2, 2, "t2", "Race"),
                                   result("C", 3, 3, "t3", "Équipe Nord")};
  const auto podium = stagePodiumOf(results, false, {});
  ASSERT_TRUE(podium.has_value());
  EXPECT_EQ(podium->places[0].team.name, QStringLiteral("Team Alpha"));
  EXPECT_EQ(podium->places[0].team.tag, QStringLiteral("TEA"));
  EXPECT_EQ(podium->places[1].team.tag, QStringLiteral("RACE"));
  EXPECT_EQ(podium->places[2].team.tag, QStringLiteral("ÉQU"));
  EXPECT_TRUE(podium->places[0].team.color.isValid());
}

// The holders arrive as red, yellow, yellow, and the podium reorders them to yellow then red.
// Green has no holder and leaves no gap, and the second yellow, "Later", loses to the first, so
// three holders make two jerseys.
TEST(StagePodiumOfTest, JerseysComeYellowGreenRedAndOnlyWithAHolder) {
  const QList<StageResult> results{result("A", 1, 1, "t1"), result("B", 2, 2, "t2"), result("C", 3, 3, "t3")};
  const auto podium =
      stagePodiumOf(results, false, {holder("red", "Kom"), holder("yellow", "Gc"), holder("yellow", "Later")});
  ASSERT_TRUE(podium.has_value());
  ASSERT_EQ(podium->jerseys.size(), 2);
  EXPECT_EQ(podium->jerseys[0], (PodiumJersey{QStringLiteral("Leader"), QorColors::jerseyYellow(), QStringLiteral("Gc")}));
  EXPECT_EQ(podium->jerseys[1],
            (PodiumJersey{QStringLiteral("Mountains"), QorColors::jerseyPolkaDot(), QStringLiteral("Kom")}));
}

TEST(BroadcastTextTest, TagsAreCutByCharactersAReaderSees) {
  struct Case {
    QString in;
    QString out;
  };
  // This E is two QChars, the letter and a combining accent, and a flag is two code points in four
  // QChars. Cutting by QChar would split either of them.
  const QString decomposedE = QStringLiteral("E") + QChar(0x0301);
  const QString flag = QStringLiteral("🇫🇷");
  // Up to four visible characters stay as they are apart from upper-casing; five or more are cut
  // to three. So four cyclists stay four, but five flags become three.
  const QList<Case> cases{
      {QStringLiteral("Race"), QStringLiteral("RACE")},
      {QStringLiteral("alpine"), QStringLiteral("ALP")},
      {decomposedE + QStringLiteral("quipe"), decomposedE + QStringLiteral("QU")},  // the accent stays on its letter
      {flag + flag + flag + flag + flag, flag + flag + flag},                       // never half a flag
      {QStringLiteral("🚴🚴🚴🚴"), QStringLiteral("🚴🚴🚴🚴")},                     // four stay four
      {QString(), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(broadcastTeamTag(c.in), c.out) << c.in.toStdString();
  // The count is in visible characters: "a" is the first and the whole flag the second, so the
  // result holds five QChars.
  EXPECT_EQ(firstGraphemes(QStringLiteral("a🇫🇷b"), 2), QStringLiteral("a🇫🇷"));
}

// Groups are counted from the right, and a minus sign does not earn a comma before the first
// group. The smallest qint64 is included because its positive counterpart does not fit in the
// type, so simply negating the value would overflow.
TEST(BroadcastTextTest, ThousandsGroupsEveryThreeDigits) {
  const QList<std::pair<qint64, QString>> cases{{0, QStringLiteral("0")},
                                                {950, QStringLiteral("950")},
                                                {1234, QStringLiteral("1,234")},
                                                {12345, QStringLiteral("12,345")},
                                                {1234567, QStringLiteral("1,234,567")},
                                                {-1234567, QStringLiteral("-1,234,567")},
                                                {std::numeric_limits<qint64>::min(),
                                                 QStringLiteral("-9,223,372,036,854,775,808")}};
  for (const auto& [value, text] : cases) EXPECT_EQ(thousands(value), text) << value;
}

TEST(BroadcastPodiumGeometryTest, FloorAndCompactLayout) {
  // No jersey cards: the floor lies 56 above the bottom, so the podium is larger.
  const BroadcastPodium::Geometry with(QSizeF(1000, 700), false, true);
  const BroadcastPodium::Geometry without(QSizeF(1000, 700), false, false);
  EXPECT_EQ(with.floorY, 560);
  EXPECT_EQ(without.floorY, 644);
  EXPECT_GT(without.unit, with.unit);
  // The steps stand on the floor, the winner's highest; the jersey hangs 0.12 u above its step.
  EXPECT_EQ(with.step(1).bottom(), with.floorY);
  EXPECT_GT(with.step(1).height(), with.step(2).height());
  EXPECT_NEAR(with.step(2).top() - with.jersey(2).bottom(), 0.12 * with.unit, 1e-9);
  // Since y grows downwards, the trophy's base lies 0.02 u below the top of the winner's step, a
  // slight overlap so that no gap shows.
  EXPECT_NEAR(with.trophy().bottom(), with.step(1).top() + 0.02 * with.unit, 1e-9);

  // Below a width of 600 the hall is compact and takes 55 % of the height, at most 300: 400 gives
  // 220, while 800 would give 440 and is capped. From 600 on it fills the whole height.
  EXPECT_EQ(BroadcastPodium::sceneRect(QSizeF(599, 800)).height(), 300);
  EXPECT_DOUBLE_EQ(BroadcastPodium::sceneRect(QSizeF(599, 400)).height(), 220.0);
  EXPECT_EQ(BroadcastPodium::sceneRect(QSizeF(600, 800)).height(), 800);
}

// The index is the place minus one, so Ana Lind of Team 1 is first. The names fit on the plates,
// and the three teams differ so that their jerseys can be told apart.
QList<BroadcastPodiumPlace> places() {
  QList<BroadcastPodiumPlace> out;
  const char* names[] = {"Ana Lind", "Ben Ortiz", "Cleo Marsh"};
  for (int i = 0; i < 3; ++i) {
    const TeamIdentity identity = TeamIdentity::fallback(QStringLiteral("Team ") + QString::number(i + 1));
    out.append(BroadcastPodiumPlace{QString::fromUtf8(names[i]), broadcastTeamOf(identity, identity.name()), identity});
  }
  return out;
}

// Holds the window for the scene tests, on the base fixture's virtual clock. Page and scene are
// children of that window, so resetting it destroys them too.
class BroadcastPodiumSceneTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // The jerseys read the kit catalogue; loaded up front so no parse is
    // still on its way back when the test ends.
    QCoro::Task<> kits = ZwiftKitCatalog::instance().ensureLoaded();
    test::run(std::move(kits), &clock);
  }
  void TearDown() override {
    window.reset();
    // The override applies to the whole process; left in place it would change the animation in
    // later tests.
    setPlatformReduceMotionForTesting(std::nullopt);
  }
  void openWindow(QSize size = {1000, 700}) {
    window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
  }
  // Forwards the task of the show call, which runs to its first wait at once, so the scene can be
  // found right after this returns. The one jersey card also means the hall uses the layout with
  // cards.
  QCoro::Task<> showPodium(bool withTrophy = true) {
    QList<PodiumJersey> jerseys{{QStringLiteral("Leader"), QorColors::jerseyYellow(), QStringLiteral("Ana Lind")}};
    std::optional<Trophy> trophy;
    if (withTrophy) trophy = stageWinTrophy(QStringLiteral("podium:s4"), QStringLiteral("Stage 4 win"), QStringLiteral("s4"));
    return BroadcastPodium::show(window.get(), jerseys, QStringLiteral("League"), places(),
                                 QStringLiteral("Stage 4 · Podium"), trophy);
  }
  // Returns null before the podium is shown and after its page is gone.
  BroadcastPodium* scene() const { return window->findChild<BroadcastPodium*>(QStringLiteral("podium-skip")); }
  QAbstractButton* closeButton() const {
    return window->findChild<QAbstractButton*>(QStringLiteral("podium-close"));
  }
  std::unique_ptr<QWidget> window;
};

TEST_F(BroadcastPodiumSceneTest, LightsThirdSecondFirstOnTheFrameTicker) {
  openWindow();
  QCoro::Task<> shown = showPodium();
  BroadcastPodium* s = scene();
  ASSERT_NE(s, nullptr);
  // The spoken name lists the places from first to third although they light up from third to
  // first.
  EXPECT_EQ(s->accessibleName(), QStringLiteral("Podium: 1 Ana Lind, 2 Ben Ortiz, 3 Cleo Marsh"));
  clock.advance(656ms);  // past the third place's light, before the second's
  EXPECT_DOUBLE_EQ(s->lit(3), 1.0);
  EXPECT_DOUBLE_EQ(s->lit(2), 0.0);
  // The veil lies over a jersey until its place is lit: 0 for the lit third place, 0.72 for the
  // winner who still waits.
  EXPECT_NEAR(s->jersey(3)->veil(), 0.0, 1e-9);
  EXPECT_NEAR(s->jersey(1)->veil(), 0.72, 1e-9);
  EXPECT_EQ(s->trophyProgress(), 0.0);
  // That makes 5056 ms in total, past the end of the animation, so the remaining values must have
  // reached 1 exactly.
  clock.advance(4400ms);
  EXPECT_FALSE(s->isRunning());
  EXPECT_DOUBLE_EQ(s->value(), 1.0);
  EXPECT_DOUBLE_EQ(s->trophyProgress(), 1.0);
  // Cards are counted from 0, unlike the places, which are counted from 1.
  EXPECT_DOUBLE_EQ(s->cardProgress(0), 1.0);
}

// The jerseys hang as the app's jersey art draws them (photoreal once it is
// installed), the winner's in focus; the stands meet the art's own hook.
class HangingArt : public JerseyArt {
 public:
  // hanger() is const and still has to record its calls, so the list sits behind a pointer. Each
  // entry holds the team's name and whether its jersey was in focus.
  std::shared_ptr<QList<std::pair<QString, bool>>> hung = std::make_shared<QList<std::pair<QString, bool>>>();
  // The values differ from the built-in hook (0.5, 0.135), so the test can tell whose hook is in
  // use.
  QPointF hook() const override { return {0.548, 0.042}; }
  QWidget* hanger(const TeamIdentity& identity, bool, bool focused, const std::optional<QString>&,
                  QWidget* parent) const override {
    hung->append({identity.name(), focused});
    // The parent owns the blank widget, so nothing here has to delete it.
    return new QWidget(parent);
  }
};

TEST_F(BroadcastPodiumSceneTest, TheJerseysAreTheInstalledJerseyArt) {
  auto art = std::make_shared<HangingArt>();
  JerseyArt::setInstance(art);
  // Removes the art again even when an ASSERT leaves the test early; otherwise later tests would
  // hang their jerseys with it.
  struct Restore {
    ~Restore() { JerseyArt::setInstance(nullptr); }
  } restore;
  openWindow();
  QCoro::Task<> shown = showPodium();
  ASSERT_NE(scene(), nullptr);
  const QList<std::pair<QString, bool>> expected{{QStringLiteral("Team 3"), false},
                                                 {QStringLiteral("Team 2"), false},
                                                 {QStringLiteral("Team 1"), true}};
  QList<std::pair<QString, bool>> got = *art->hung;
  // Both lists are sorted because the order in which the jerseys are built does not matter here,
  // only that each team is hung once and that Team 1 alone is in focus.
  std::sort(got.begin(), got.end());
  QList<std::pair<QString, bool>> want = expected;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  EXPECT_EQ(HangingJersey::hook(), QPointF(0.548, 0.042));
  for (int place = 1; place <= 3; ++place) {
    HangingJersey* j = scene()->jersey(place);
    ASSERT_NE(j, nullptr);
    QWidget* hungArt = j->findChild<QWidget*>(QStringLiteral("podium-jersey-art"));
    ASSERT_NE(hungArt, nullptr) << place;
    // The art must fill its jersey exactly, since the hook is placed relative to that area.
    EXPECT_EQ(hungArt->geometry(), j->rect()) << place;
  }
  JerseyArt::setInstance(nullptr);
  // With no art installed the hook falls back to the built-in one, so it is looked up at each call
  // and not kept from the first.
  EXPECT_EQ(HangingJersey::hook(), QPointF(0.5, 0.135));
}

TEST_F(BroadcastPodiumSceneTest, ATapSkipsToTheFinishedPictureAndTheCloseButtonEndsTheFuture) {
  openWindow();
  bool closed = false;
  // The task and the flag are parameters, so they live in the coroutine's frame; a capture would
  // tie the coroutine to the lambda object. The flag turns true only after the show call's task
  // has completed.
  auto watch = [](QCoro::Task<> shown, bool* done) -> QCoro::Task<> {
    co_await std::move(shown);
    *done = true;
  };
  QCoro::Task<> waiting = watch(showPodium(), &closed);
  clock.advance(100ms);
  BroadcastPodium* s = scene();
  ASSERT_NE(s, nullptr);
  EXPECT_LT(s->value(), 0.1);
  QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, 40));
  // The clock has not moved since the tap, so the jump to the end is immediate: places, trophy and
  // value are all at 1.
  EXPECT_DOUBLE_EQ(s->value(), 1.0);
  for (int place = 1; place <= 3; ++place) EXPECT_DOUBLE_EQ(s->lit(place), 1.0);
  EXPECT_DOUBLE_EQ(s->trophyProgress(), 1.0);
  // Once finished a tap changes nothing, and the page stays until it is closed.
  QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(closed);
  ASSERT_NE(closeButton(), nullptr);
  // The button must be at least 44 wide to be easy to hit by touch.
  EXPECT_GE(closeButton()->width(), 44);
  EXPECT_EQ(closeButton()->toolTip(), QStringLiteral("Close"));
  closeButton()->click();
  EXPECT_TRUE(closed);
  // The task completes within the click itself, but the widgets go away later through the event
  // loop, so events are pumped before the scene is looked up again.
  test::pumpEvents();
  EXPECT_EQ(scene(), nullptr);
}

TEST_F(BroadcastPodiumSceneTest, EscapeSkipsWhileRunningThenBelongsToThePage) {
  openWindow();
  bool closed = false;
  auto watch = [](QCoro::Task<> shown, bool* done) -> QCoro::Task<> {
    co_await std::move(shown);
    *done = true;
  };
  QCoro::Task<> waiting = watch(showPodium(), &closed);
  clock.advance(500ms);
  BroadcastPodium* s = scene();
  ASSERT_NE(s, nullptr);
  // The first Escape reaches a running scene, which uses it to skip. The second finds the scene
  // finished and passes on to the page, which closes.
  QTest::keyClick(s, Qt::Key_Escape);
  EXPECT_DOUBLE_EQ(s->value(), 1.0);
  EXPECT_FALSE(closed);  // consumed: the page stays open
  QTest::keyClick(s, Qt::Key_Escape);
  EXPECT_TRUE(closed);
}

TEST_F(BroadcastPodiumSceneTest, ReducedMotionShowsTheFinishedPictureAtOnce) {
  // The setting has to be in place before the podium is shown, because the finished picture is
  // expected with no clock advance at all.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // A width of 599 is the widest that still gets the compact layout, and 800 high brings the hall
  // to its cap of 300.
  openWindow({599, 800});
  QCoro::Task<> shown = showPodium();
  BroadcastPodium* s = scene();
  ASSERT_NE(s, nullptr);
  auto* page = window->findChild<BroadcastPage*>(QStringLiteral("podium-page"));
  ASSERT_NE(page, nullptr);
  EXPECT_DOUBLE_EQ(page->opacity(), 1.0);  // no fade
  EXPECT_DOUBLE_EQ(s->value(), 1.0);
  EXPECT_DOUBLE_EQ(s->trophyProgress(), 1.0);
  for (int place = 1; place <= 3; ++place) EXPECT_DOUBLE_EQ(s->jersey(place)->veil(), 0.0);
  // Compact: the hall is at most 300 high and the jerseys hang inside it.
  EXPECT_TRUE(s->layoutGeometry().compact);
  EXPECT_LE(s->jersey(1)->geometry().bottom(), 300);
}

TEST_F(BroadcastPodiumSceneTest, NamePlatesNeverRunUnderEachOtherAtAnyHallSize) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // Two of the sizes are compact and three are wide, including the low hall of 520 where the
  // podium has little height to work with.
  for (const QSize size : {QSize(360, 700), QSize(599, 800), QSize(700, 520), QSize(1000, 700), QSize(1600, 900)}) {
    openWindow(size);
    QCoro::Task<> shown = showPodium();
    BroadcastPodium* s = scene();
    ASSERT_NE(s, nullptr);
    // These three pairs are all the combinations of three places.
    for (const auto& [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
      EXPECT_FALSE(s->plateRect(a).intersects(s->plateRect(b)))
          << size.width() << "x" << size.height() << ": places " << a << " and " << b;
    }
    // The window goes before the next size is opened, so each pass looks up the scene of its own
    // window.
    window.reset();
  }
}

// The plates keep their size where the hall has room for them; a long name
// stays on its one line at the plate's type and is cut with an ellipsis.
TEST_F(BroadcastPodiumSceneTest, NamePlatesHaveTheirSizeAndCutALongNameOnOneLine) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // The wide hall writes names in capitals on plates of 228 x 52; the compact one keeps their case
  // on plates of 112 x 36.
  const struct {
    QSize window;
    QSizeF plate;
    QString shortName;  // as the plate writes it
  } cases[] = {
      {QSize(1600, 900), QSizeF(228, 52), QStringLiteral("BEN ORTIZ")},
      {QSize(599, 800), QSizeF(112, 36), QStringLiteral("Ben Ortiz")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window.width());
    openWindow(c.window);
    QList<BroadcastPodiumPlace> podium = places();
    podium[0].name = QStringLiteral("Maximiliana Fitzgerald-Oyelaran Lindqvist");
    // No jersey cards and no trophy are passed, so the plates are measured in the layout without
    // cards.
    QCoro::Task<> shown = BroadcastPodium::show(window.get(), {}, QStringLiteral("League"), podium,
                                                QStringLiteral("Stage 4 · Podium"), std::nullopt);
    BroadcastPodium* s = scene();
    ASSERT_NE(s, nullptr);
    for (int place = 1; place <= 3; ++place) EXPECT_EQ(s->plateRect(place).size(), c.plate) << place;
    // The plate reports the text as drawn: the long name ends in the ellipsis character, while the
    // plate size checked above stays the same for all three places.
    EXPECT_TRUE(s->plateName(1).endsWith(QChar(0x2026))) << s->plateName(1).toStdString();
    EXPECT_EQ(s->plateName(2), c.shortName);
    window.reset();
  }
}

}  // namespace
}  // namespace qor::broadcast
