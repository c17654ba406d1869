// The team stats page frame over a replaceable squads service: which squad it
// opens on, what it keeps across a refresh, the views before and without a
// scope, the squad switcher and how the page looks.
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_dot.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/state/team_stats_state.h"
#include "app/features/team_stats/views/squad_switcher.h"
#include "app/features/team_stats/views/team_stats_frame.h"
#include "app/features/team_stats/views/team_stats_refreshable.h"
#include "lib/base/async.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <stdexcept>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Builds one squad for the answers below. The shade is the same for each, so tests can tell squads
// apart by id, name, hex, category and division. Text goes through fromLatin1, which reads one
// byte per character, so arguments should stay plain ASCII.
Squad squad(const char* id, const char* name, const char* hex, const char* category, int division) {
  Squad s;
  s.id = QString::fromLatin1(id);
  s.name = QString::fromLatin1(name);
  s.hex = QString::fromLatin1(hex);
  s.shade = QStringLiteral("Sapphire");
  s.category = QString::fromLatin1(category);
  s.divisionNo = division;
  return s;
}

// Harbour Flyers' three squads and a rider on none.
TeamSquads harbour() {
  TeamSquads t;
  t.teamId = QStringLiteral("t1");
  t.teamName = QStringLiteral("Harbour Flyers");
  // Order matters: the first squad is the fallback when nothing else picks one, and select() below
  // takes the third by index. The third also has a long name and a hex that is no colour, which
  // the render test opens on. mySquadId stays unset; tests that need an own squad set it.
  t.squads = {squad("sq-a", "Harbour Flyers A", "#1565C0", "B", 2), squad("sq-b", "Harbour Flyers B", "#2E7D32", "C", 1),
              squad("sq-c", "Harbour Flyers Development with a long name", "nope", "D", 3)};
  SquadMember loose;
  loose.riderId = QStringLiteral("r9");
  loose.name = QStringLiteral("Lee");
  // With a single squad, this rider decides whether the switcher is a menu or a plain chip.
  t.notOnSquad = {loose};
  t.canManage = true;
  return t;
}

// The squads answers of the page; every other call is the real service's.
class FakeSquadsApi : public SupabaseTeamStatsApi {
 public:
  // The call is counted and its team noted before any wait or throw, so stalled and refused calls
  // count too.
  QCoro::Task<TeamSquads> squads(QString teamId) override {
    ++calls;
    asked << teamId;
    if (stall) {
      // Each waiting call holds its own copy of the completer. A test can therefore reset `stall`
      // to let later calls through while this one still waits on the shared result.
      Completer<TeamSquads> held = *stall;
      co_return co_await held;
    }
    if (failing) throw std::runtime_error("squads refused");
    // A team without a prepared answer gets an empty one that carries just its id, not an error.
    co_return answers.value(teamId, TeamSquads{.teamId = teamId});
  }
  QHash<QString, TeamSquads> answers;
  bool failing = false;
  std::optional<Completer<TeamSquads>> stall;
  int calls = 0;
  QStringList asked;
};

TeamContext contextFor(std::optional<QString> team) {
  TeamContext c;
  c.riderId = QStringLiteral("u1");
  c.teamId = std::move(team);
  c.displayName = QStringLiteral("Ana Ruiz");
  c.capabilitiesLoaded = true;
  return c;
}

// A loader of a body: counts the reads a Refresh asks of it.
class CountingPart : public QWidget, public TeamStatsRefreshable {
 public:
  // The counter is the fixture's, reached by pointer, so the count survives when the frame throws
  // the body away.
  CountingPart(int* reads, QWidget* parent) : QWidget(parent), reads_(reads) {}
  void refreshData() override { ++*reads_; }

 private:
  int* reads_;
};

class TeamStatsFrameTest : public ViewWindowTest {
 protected:
  // The fake and the empty memory are in place before a test creates a frame, since the frame
  // loads as it opens. The memory is a singleton, so a squad remembered by an earlier test would
  // otherwise decide where this one opens.
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamStatsApi::setInstanceForTesting(&api);
    TeamStatsMemory::instance().resetForTesting();
    api.answers.insert(QStringLiteral("t1"), harbour());
    TeamContextService::instance().contextNotifier().setValue(contextFor(QStringLiteral("t1")));
  }
  void TearDown() override {
    // A load still waiting gets an empty answer and is settled while the window and the fake
    // exist. Left hanging, its coroutine could outlast both.
    if (api.stall) api.stall->complete(TeamSquads{});
    settle();
    closeWindow();
    // `api` is a member of the fixture and dies with it, so the global pointer to it has to go
    // first. The team context, memory, motion setting and palette are process-wide as well and are
    // put back for the next test.
    TeamStatsApi::setInstanceForTesting(nullptr);
    TeamContextService::instance().contextNotifier().setValue(std::nullopt);
    TeamStatsMemory::instance().resetForTesting();
    setPlatformReduceMotionForTesting(std::nullopt);
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    ViewWindowTest::TearDown();
  }

  // Page options whose builder leaves traces: `builds` counts the bodies made, and the body's text
  // names the scope it was made for. The builder captures the fixture, so a frame must not build
  // after the test ends.
  TeamStatsFrame::Options options(std::optional<QString> routeSquad = std::nullopt, bool needsSquad = false) {
    TeamStatsFrame::Options o;
    o.title = QStringLiteral("Standings");
    o.subtitle = [](const TeamStatsScope& scope) -> QString {
      return (scope.squad ? scope.squad->name : QStringLiteral("Whole team")) +
             QStringLiteral(" · the places your captain typed, race by race");
    };
    o.builder = [this](QWidget*, const TeamStatsScope& scope) -> QWidget* {
      ++builds;
      // The text is the squad id, or "team" for the whole team, which lets a test read from the
      // screen which scope the body got.
      auto* body = new QLabel(scope.squad ? scope.squad->id : QStringLiteral("team"));
      body->setObjectName(QStringLiteral("test-body"));
      body->setMinimumHeight(240);
      // A loader holding another one: only the outer one is asked.
      new CountingPart(&innerReads, new CountingPart(&outerReads, body));
      return body;
    };
    o.squadId = std::move(routeSquad);
    o.needsSquad = needsSquad;
    o.listKey = QStringLiteral("team-stats-standings");
    return o;
  }
  // Places a frame and returns once its first load is over. The window is made once and reused, so
  // a test that opens a second frame deletes the first beforehand. With a stalled api this would
  // wait in vain; such tests place the frame themselves.
  TeamStatsFrame* open(TeamStatsFrame::Options o, QSize size = {1000, 800}) {
    if (!window) openWindow(size);
    frame = place(new TeamStatsFrame(std::move(o)));
    EXPECT_TRUE(waitFor([this] { return !frame->isLoading(); }));
    settle();
    return frame;
  }
  // Runs one load to its end, unlike reload(), which starts a load and returns.
  void refresh() {
    run(frame->load(), &clock);
    settle();
  }
  // Gives the id by value, with nullopt standing for the whole team, so it compares directly with
  // an expected optional.
  std::optional<QString> chosen() const {
    return frame->chosenSquad() ? std::optional<QString>(frame->chosenSquad()->id) : std::nullopt;
  }
  // Opens the switcher's menu and picks the entry under `key`.
  void pick(const QString& key) {
    QWidget* chip = shown(QStringLiteral("squad-switcher"));
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    settle();
    // The menu gets 400 ms of the test clock to open before its rows are looked up, and as much
    // again after the pick to close.
    clock.advance(400ms);
    settle();
    QWidget* row = shown(key);
    ASSERT_NE(row, nullptr) << key.toStdString();
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    clock.advance(400ms);
    settle();
  }
  // Lists the entries of the switcher's menu in child order, then closes it so a later pick starts
  // from a closed menu. Without an open layer the list is empty, which fails the caller's
  // comparison.
  QStringList menuKeys() {
    QStringList keys;
    QTest::mouseClick(shown(QStringLiteral("squad-switcher")), Qt::LeftButton);
    settle();
    clock.advance(400ms);
    settle();
    if (QorModal* layer = topLayer()) {
      // The menu's container shares the entries' name prefix, so it is left out by its full name.
      for (QWidget* w : layer->findChildren<QWidget*>())
        if (w->objectName().startsWith(QStringLiteral("squad-switcher-")) && w->objectName() != "squad-switcher-menu")
          keys << w->objectName();
      layer->close();
      clock.advance(400ms);
      settle();
    }
    return keys;
  }

  FakeSquadsApi api;
  // Points at the frame opened last. Tests delete it before they open another in the same window.
  TeamStatsFrame* frame = nullptr;
  int builds = 0;
  int outerReads = 0;
  int innerReads = 0;
  TeamStatsMemory& memory = TeamStatsMemory::instance();
};

TEST_F(TeamStatsFrameTest, OpensOnTheRouteSquadElseTheRememberedOwnOrFirst) {
  struct Case {
    const char* name;
    std::optional<QString> route;
    std::optional<QString> remembered;
    std::optional<QString> mine;
    bool noSquads;
    std::optional<QString> expected;
  };
  // The columns run in order of precedence: route, remembered, own squad, then the first in the
  // answer. An id that is not among the team's squads is passed over: in the second row the
  // route's id is unknown, so the remembered sq-c wins over the own sq-a. Without squads even
  // three matching wishes give the whole team.
  const Case cases[] = {
      {"the route's squad", "sq-b", "sq-c", "sq-a", false, "sq-b"},
      {"a squad of another team", "other-team-squad", "sq-c", "sq-a", false, "sq-c"},
      {"a remembered squad that is gone", std::nullopt, "gone", "sq-b", false, "sq-b"},
      {"nothing asked or known", std::nullopt, std::nullopt, std::nullopt, false, "sq-a"},
      {"no squads", "sq-b", "sq-b", "sq-b", true, std::nullopt},
  };
  for (const Case& c : cases) {
    TeamSquads answer = harbour();
    answer.mySquadId = c.mine;
    if (c.noSquads) answer.squads.clear();
    api.answers.insert(QStringLiteral("t1"), answer);
    // Set on each pass, nullopt included, so that no row inherits the squad remembered for the row
    // before. It has to precede open(), which already resolves the squad.
    memory.rememberSquad(QStringLiteral("t1"), c.remembered);
    open(options(c.route));
    EXPECT_EQ(chosen(), c.expected) << c.name;
    // The key joins team and scope, for example "t1/sq-b", or "t1/team" when no squad is chosen.
    EXPECT_EQ(frame->bodyKey(), QStringLiteral("t1/") + c.expected.value_or(QStringLiteral("team"))) << c.name;
    EXPECT_EQ(textOf(QStringLiteral("test-body")), c.expected.value_or(QStringLiteral("team"))) << c.name;
    EXPECT_EQ(memory.isClub().value(), !c.noSquads) << c.name << ": the answer was learnt";
    delete frame;
    frame = nullptr;
  }
  EXPECT_EQ(api.asked.first(), QStringLiteral("t1"));
}

TEST_F(TeamStatsFrameTest, RefreshComesBackToTheRouteSquadAndKeepsTheBodyOfTheSameSquad) {
  open(options(QStringLiteral("sq-b")));
  ASSERT_EQ(chosen(), QStringLiteral("sq-b"));
  EXPECT_EQ(builds, 1);
  ASSERT_NE(shown(QStringLiteral("team-stats-standings")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("team-stats-subtitle")),
            QStringLiteral("Harbour Flyers B · the places your captain typed, race by race"));

  // A switch builds a new body and is remembered; picking it again does nothing.
  pick(QStringLiteral("squad-switcher-squad-sq-c"));
  EXPECT_EQ(chosen(), QStringLiteral("sq-c"));
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(memory.squadFor(QStringLiteral("t1")), QStringLiteral("sq-c"));
  EXPECT_EQ(textOf(QStringLiteral("test-body")), QStringLiteral("sq-c"));
  // This is a fresh copy of the squad already chosen, so the frame has to recognise it by its
  // content and not by its address.
  frame->select(harbour().squads[2]);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(api.calls, 1) << "a switch reads no squads";

  // Refresh: the route's squad again.
  refresh();
  EXPECT_EQ(api.calls, 2);
  // sq-c is the remembered squad by now, yet the route's sq-b outranks it on each load. The scope
  // changes from sq-c to sq-b, hence a third body.
  EXPECT_EQ(chosen(), QStringLiteral("sq-b"));
  EXPECT_EQ(builds, 3);
  // Refresh on the same squad: the squads again, the body kept and its
  // loader asked to read again.
  EXPECT_EQ(outerReads, 0) << "a new body loads by itself";
  // The pointer is kept to prove that the very same widget stays, not an equal one built anew.
  QWidget* body = frame->body();
  refresh();
  EXPECT_EQ(api.calls, 3);
  EXPECT_EQ(frame->body(), body);
  EXPECT_EQ(builds, 3);
  // The body holds one refreshable part inside another. The outer part is asked once and the inner
  // not at all, as the outer one answers for what it holds; asking both would read twice.
  EXPECT_EQ(outerReads, 1);
  EXPECT_EQ(innerReads, 0);
}

TEST_F(TeamStatsFrameTest, TheWholeTeamForgetsTheChoiceAndARefreshTakesTheOwnSquad) {
  TeamSquads answer = harbour();
  answer.mySquadId = QStringLiteral("sq-b");
  api.answers.insert(QStringLiteral("t1"), answer);
  memory.rememberSquad(QStringLiteral("t1"), QStringLiteral("sq-c"));
  // With no route squad, the remembered sq-c comes before the own sq-b.
  open(options());
  ASSERT_EQ(chosen(), QStringLiteral("sq-c"));
  EXPECT_EQ(menuKeys(), (QStringList{"squad-switcher-squad-sq-a", "squad-switcher-squad-sq-b",
                                     "squad-switcher-squad-sq-c", "squad-switcher-team", "squad-switcher-club"}));
  pick(QStringLiteral("squad-switcher-team"));
  EXPECT_EQ(chosen(), std::nullopt);
  EXPECT_EQ(textOf(QStringLiteral("squad-switcher-name")), QStringLiteral("Whole team"));
  EXPECT_EQ(textOf(QStringLiteral("test-body")), QStringLiteral("team"));
  // Choosing the whole team removes the stored entry instead of storing "team". The next load thus
  // finds neither a route nor a remembered squad and falls to the own sq-b, not to sq-a, the
  // first.
  EXPECT_FALSE(prefs.contains(QStringLiteral("team_stats.squad.t1")));
  refresh();
  EXPECT_EQ(chosen(), QStringLiteral("sq-b")) << "the own squad";
}

TEST_F(TeamStatsFrameTest, ASquadPageOffersNoWholeTeamAndOneSquadIsAPlainChip) {
  open(options(std::nullopt, /*needsSquad=*/true));
  // Compared with a page that can show the whole team, just the "Whole team" entry is gone; the
  // club entry stays.
  EXPECT_EQ(menuKeys(), (QStringList{"squad-switcher-squad-sq-a", "squad-switcher-squad-sq-b",
                                     "squad-switcher-squad-sq-c", "squad-switcher-club"}));
  delete frame;
  // One squad and no rider on none: a plain chip, no club entry.
  TeamSquads one = harbour();
  one.squads = {one.squads.first()};
  one.notOnSquad.clear();
  api.answers.insert(QStringLiteral("t1"), one);
  open(options());
  EXPECT_EQ(shown(QStringLiteral("squad-switcher")), nullptr);
  ASSERT_NE(shown(QStringLiteral("squad-switcher-chip")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("squad-switcher-name")), QStringLiteral("Harbour Flyers A"));
  // Having squads is not enough to count as a club: three gave true in the first test, one gives
  // false here.
  EXPECT_FALSE(memory.isClub().value());
  delete frame;
  // One squad with riders on none: a menu of that squad and "Whole team".
  one.notOnSquad = harbour().notOnSquad;
  api.answers.insert(QStringLiteral("t1"), one);
  open(options());
  // The loose rider makes "Whole team" differ from the one squad, so there is something to switch
  // to. The club entry still stays away.
  EXPECT_EQ(menuKeys(), (QStringList{"squad-switcher-squad-sq-a", "squad-switcher-team"}));
}

TEST_F(TeamStatsFrameTest, SkeletonThenErrorWithRetryAndALaterFailureKeepsTheListWithoutAWord) {
  api.stall = Completer<TeamSquads>();
  openWindow({1000, 800});
  // Placed directly because open() waits for the load to end, and this one is held to show the
  // skeleton.
  frame = place(new TeamStatsFrame(options()));
  settle();
  EXPECT_NE(shown(QStringLiteral("team-stats-loading")), nullptr);
  // The held call must fail before `stall` is emptied, since the completer is reached through it.
  // Once it is empty, the retry gets the normal answer.
  api.stall->fail(std::make_exception_ptr(std::runtime_error("squads refused")));
  api.stall.reset();
  ASSERT_TRUE(waitFor([this] { return !frame->isLoading(); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("team-stats-loading")), nullptr);
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith(QStringLiteral("Could not load team stats. ")))
      << textOf(QStringLiteral("load-error-text")).toStdString();
  click(QStringLiteral("load-error-retry"));
  // Loading also ends on a failure, so the wait asks for a scope as well; that proves the retry
  // brought an answer.
  ASSERT_TRUE(waitFor([this] { return !frame->isLoading() && frame->scope(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("team-stats-standings")), nullptr);
  QWidget* body = frame->body();

  // From here on each squads call throws. As the frame already has a good answer, it keeps the
  // body and shows neither error text nor snack.
  api.failing = true;
  refresh();
  EXPECT_NE(shown(QStringLiteral("team-stats-standings")), nullptr) << "the last good list stays";
  EXPECT_EQ(frame->body(), body);
  EXPECT_EQ(shown(QStringLiteral("load-error-text")), nullptr);
  EXPECT_TRUE(snackText().isEmpty()) << "a later failure is not shown on screen";
}

TEST_F(TeamStatsFrameTest, OnlyTheNewestLoadApplies) {
  open(options());
  ASSERT_EQ(chosen(), QStringLiteral("sq-a"));
  // A slow load, then a quick one whose answer lands first.
  api.stall = Completer<TeamSquads>();
  // A second handle on the held answer, needed to complete it after `stall` is reset.
  Completer<TeamSquads> slow = *api.stall;
  // Starts the slow load without waiting for it. Its call has to take its copy of the completer
  // before the reset below, or it would get the quick answer too.
  frame->reload();
  api.stall.reset();
  TeamSquads renamed = harbour();
  renamed.squads[0].name = QStringLiteral("Harbour Flyers A (new)");
  api.answers.insert(QStringLiteral("t1"), renamed);
  refresh();
  EXPECT_EQ(frame->chosenSquad()->name, QStringLiteral("Harbour Flyers A (new)"));
  // The old answer carries the name without "(new)", so applying it would show in the check that
  // follows.
  slow.complete(harbour());
  settle();
  EXPECT_EQ(frame->chosenSquad()->name, QStringLiteral("Harbour Flyers A (new)")) << "the older answer is dropped";
  EXPECT_FALSE(frame->isLoading());
}

TEST_F(TeamStatsFrameTest, NoTeamAndNoSquads) {
  // Signed out with a context without a team: no summary either.
  TeamContextService::instance().contextNotifier().setValue(contextFor(std::nullopt));
  open(options());
  EXPECT_EQ(textOf(QStringLiteral("team-stats-no-team")), QStringLiteral("Join or create a team to see its stats."));
  // Without a team id there is nothing to ask for, so the frame settles on its message without a
  // call.
  EXPECT_EQ(api.calls, 0);
  delete frame;

  TeamContextService::instance().contextNotifier().setValue(contextFor(QStringLiteral("t1")));
  TeamSquads none = harbour();
  none.squads.clear();
  struct Case {
    bool canManage;
    const char* text;
  };
  // The title is the same for both; canManage picks whether the text tells the reader to make a
  // squad or to leave it to the manager.
  for (const Case c : {Case{true, "A squad is one WTRL team (up to 10 riders, five race). Make one on the Club page."},
                       Case{false, "A squad is one WTRL team (up to 10 riders, five race). Your manager makes it on "
                                   "the Club page."}}) {
    none.canManage = c.canManage;
    api.answers.insert(QStringLiteral("t1"), none);
    open(options(std::nullopt, /*needsSquad=*/true));
    EXPECT_NE(shown(QStringLiteral("team-stats-no-squads")), nullptr);
    EXPECT_EQ(textOf(QStringLiteral("team-stats-no-squads-title")), QStringLiteral("Your team has no ZRL squad yet."));
    EXPECT_EQ(textOf(QStringLiteral("team-stats-no-squads-text")), QString::fromUtf8(c.text));
    EXPECT_NE(shown(QStringLiteral("team-stats-open-club")), nullptr);
    // A page that needs a squad does not run the builder when there is none, so a builder there
    // can count on scope.squad.
    EXPECT_EQ(builds, 0);
    delete frame;
  }
  // A page that needs no squad shows the whole team's body, without a switcher.
  open(options());
  EXPECT_EQ(textOf(QStringLiteral("test-body")), QStringLiteral("team"));
  EXPECT_EQ(shown(QStringLiteral("squad-switcher")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("squad-switcher-chip")), nullptr);
}

TEST(TeamStatsScopeTest, TheQueryNamesTheChosenSquadEncoded) {
  TeamStatsScope scope;
  EXPECT_EQ(scope.query(), QString());
  scope.squad = squad("sq a&b", "A", "#000000", "A", 1);
  // The space becomes %20 and the ampersand %26. Left raw, the ampersand would end the value at
  // "sq a" and start another parameter.
  EXPECT_EQ(scope.query(), QStringLiteral("?squad=sq%20a%26b"));
}

TEST_F(TeamStatsFrameTest, RendersAtThreeWidthsInBothPalettes) {
  // Reduced motion keeps the pictures from catching an animation halfway. TearDown takes the
  // setting back.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  open(options(QStringLiteral("sq-c")), {1400, 700});
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    // Activating a palette swaps the colours; the notification is what tells widgets already on
    // screen to take them up.
    qorThemeChanges().notify();
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1400}) {
      window->resize(width, 700);
      settle();
      QWidget* chip = shown(QStringLiteral("squad-switcher"));
      ASSERT_NE(chip, nullptr);
      // Maps the chip's right edge into window coordinates. With the long squad name it must still
      // end inside the window, even at 600.
      EXPECT_LE(chip->mapTo(window.get(), QPoint(chip->width(), 0)).x(), width);
      grabAsShown(QStringLiteral("team_stats_frame_%1_%2").arg(width).arg(tone));
    }
  }
  // The switcher's menu, on the light palette.
  QTest::mouseClick(shown(QStringLiteral("squad-switcher")), Qt::LeftButton);
  settle();
  expectLayerFits(QStringLiteral("team_stats_frame_menu_light"));
  // The menu is closed before the frame it was opened from is deleted.
  topLayer()->close();
  settle();
  delete frame;

  TeamSquads none = harbour();
  none.squads.clear();
  api.answers.insert(QStringLiteral("t1"), none);
  open(options(std::nullopt, true));
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1400}) {
      window->resize(width, 700);
      settle();
      grabAsShown(QStringLiteral("team_stats_no_squads_%1_%2").arg(width).arg(tone));
    }
  }
}

}  // namespace
}  // namespace qor::test
