// The scouting screen over a scouting service the test answers: its states
// at 600 and 1280 px in both palettes, the presets that reorder without a
// reload, the newest load winning over an older one, the watch toggle kept
// across presets and the feasibility sheet.
#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/scouting/screens/scouting_screen.h"
#include "app/features/scouting/services/scouting_service.h"
#include "app/features/scouting/widgets/recommendation_card.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QPushButton>

namespace qor::test {
namespace {

const QString kTeam = QStringLiteral("team-1");

// A free agent gets neither tier nor contract. Other riders share the fake team's tier 2 and have
// three seasons left, so they count as settled, not expiring.
ScoutCandidate rider(const char* id, const char* name, double zrs, qint64 fee, bool free = false) {
  ScoutCandidate c;
  c.riderId = QString::fromLatin1(id);
  c.displayName = QString::fromLatin1(name);
  c.specialty = QStringLiteral("climber");
  c.zrs = zrs;
  c.marketValue = fee;
  c.isFreeAgent = free;
  c.currentTier = free ? std::nullopt : std::optional<qint64>(2);
  c.contractSeasonsRemaining = free ? std::nullopt : std::optional<qint64>(3);
  c.location = QStringLiteral("NL");
  return c;
}

// Answers the screen's reads from its fields; with `hold` each candidate
// read waits until the test lets it go.
class DeskService : public ScoutingService {
 public:
  // Resetting this makes the user a member without a team.
  std::optional<QString> owned = kTeam;
  // Two riders cover flat, one covers hilly and none mountainous, so mountainous has the widest
  // gap and sends the screen looking for climbers and stage racers.
  QList<ScoutRosterEntry> roster{{"a", QStringLiteral("sprinter")}, {"b", QStringLiteral("puncher")},
                                 {"c", QStringLiteral("sprinter")}};
  ScoutTeamContext team{2, 10000, true, QStringLiteral("en"), QStringLiteral("casual")};
  // Keyed by the specialty word the screen asks for; a missing key answers with an empty list.
  QHash<QString, QList<ScoutCandidate>> market;
  // Fails the roster and candidate reads, while the team context and the owned team still answer.
  bool fail = false;
  bool hold = false;
  // Holds one entry per waiting candidate read, oldest first. The list's copy and the awaited one
  // share their state, so completing the copy resumes the read.
  QList<Completer<>> gates;
  QStringList asked;

  // The list is checked again after each completion, so a gate added in the meantime is released
  // too.
  void releaseAll() {
    while (!gates.isEmpty()) gates.takeFirst().complete();
  }
  QCoro::Task<QList<ScoutCandidate>> scoutCandidates(QString specialty, QString) override {
    // Noted before the wait, so held reads count as asked.
    asked << specialty;
    if (hold) {
      Completer<> gate;
      gates << gate;
      co_await gate;
    }
    // Checked after the gate, so a held read succeeds or fails by the flag's value at its release.
    if (fail) throw Error(QStringLiteral("SocketException"), QStringLiteral("down"));
    co_return market.value(specialty);
  }
  // Copies: a member named in co_return would be moved out of the service.
  QCoro::Task<ScoutTeamContext> teamContext(QString) override {
    ScoutTeamContext copy = team;
    co_return copy;
  }
  QCoro::Task<QList<ScoutRosterEntry>> teamRoster(QString) override {
    if (fail) throw Error(QStringLiteral("SocketException"), QStringLiteral("down"));
    QList<ScoutRosterEntry> copy = roster;
    co_return copy;
  }
  QCoro::Task<std::optional<QString>> ownedTeamId(QString) override {
    std::optional<QString> copy = owned;
    co_return copy;
  }
  QCoro::Task<RiderTransferPrefs> transferPrefs(QString) override { co_return RiderTransferPrefs(); }
  QCoro::Task<> setTransferPrefs(QString, RiderTransferPrefs) override { co_return; }
};

class Watchlist : public WatchlistService {
 public:
  // Answers false even for m1, which listFor reports as watched, so a test that sees m1 watched
  // proves that the list was used.
  QCoro::Task<bool> isWatched(QString, QString) override { co_return false; }
  QCoro::Task<> add(QString, QString) override { co_return; }
  QCoro::Task<> remove(QString, QString) override { co_return; }
  QCoro::Task<QList<WatchEntry>> listFor(QString) override { co_return QList<WatchEntry>{{QStringLiteral("m1")}}; }
};

class ScoutingDeskScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    // The team context reads whole: a user without an owned club has no team to scout for.
    backend.setRpcResult(QStringLiteral("fn_my_capabilities"), QJsonArray{});
    backend.setRpcResult(QStringLiteral("fn_current_team_riders"), QJsonArray{});
    backend.setTable(QStringLiteral("riders"), QJsonArray{});
    backend.setTable(QStringLiteral("rider_roles"), QJsonArray{});
    backend.setTable(QStringLiteral("team_riders"), QJsonArray{});
    backend.setTable(QStringLiteral("teams"), QJsonArray{});
    // Signing in comes after the backend answers are set, so that whatever it reads finds them.
    signIn();
    // m2 also stands in the stage racer list below, which gives the screen a duplicate to drop.
    service.market.insert(QStringLiteral("climber"), {rider("m1", "Mila Fontaine", 363, 9000), rider("m2", "Sami Petit", 331, 2100),
                                                      rider("m3", "Tove Berg", 358, 800, true)});
    service.market.insert(QStringLiteral("stage_racer"), {rider("m2", "Sami Petit", 331, 2100), rider("s1", "Ana Roa", 420, 30000)});
    service.market.insert(QStringLiteral("sprinter"), {rider("f1", "Uma Gallo", 360, 950, true)});
    // The overrides point at members of this fixture, so TearDown has to clear them before the
    // fixture is destroyed.
    setScoutingServiceForTesting(&service);
    setWatchlistServiceForTesting(&watchlist);
  }
  void TearDown() override {
    // Held reads are let go first, so that no load stays suspended while the window and the
    // services are taken away.
    service.releaseAll();
    closeWindow();
    // The hook is global and may hold a lambda that refers to a finished test's local variable.
    watchRiderButton() = nullptr;
    setWatchlistServiceForTesting(nullptr);
    setScoutingServiceForTesting(nullptr);
    // The palette is global too, and a test may have left the light one active.
    QorColors::activate(QorPalette::dark());
    FakeBackendServiceTest::TearDown();
  }
  ScoutingScreen* open(QSize size = {1280, 900}) {
    openWindow(size);
    screen = place(new ScoutingScreen());
    return screen;
  }
  // Needs open() first, because the screen pointer starts out null.
  bool idle() const { return !screen->isLoading(); }
  // Cards come in the order of the widget tree, not by position on screen, so this relies on the
  // cards being parented in display order.
  QStringList shownOrder() const {
    QStringList ids;
    for (auto* card : window->findChildren<RecommendationCard*>())
      if (card->isVisible()) ids << card->candidate().riderId;
    return ids;
  }
  DeskService service;
  Watchlist watchlist;
  ScoutingScreen* screen = nullptr;
};

TEST_F(ScoutingDeskScreenTest, EachStateAtBothWidthsInBothPalettes) {
  struct State {
    const char* name;
    std::function<void(DeskService&)> setUp;
    // Null for the loading state, which has no widget to wait for.
    const char* key;  // shown in that state
  };
  // Unclassified has riders but no specialty that counts towards a terrain, whereas balanced has
  // an empty roster and so no gap at all.
  const State states[] = {
      {"loading", [](DeskService& s) { s.hold = true; }, nullptr},
      {"error", [](DeskService& s) { s.fail = true; }, "scouting-retry"},
      {"no_team", [](DeskService& s) { s.owned.reset(); }, "scouting-no-team"},
      {"unclassified", [](DeskService& s) { s.roster = {{"a", std::nullopt}, {"b", QStringLiteral("gc_rider")}}; },
       "scouting-unclassified"},
      {"balanced", [](DeskService& s) { s.roster = {}; }, "scouting-balanced"},
      {"no_targets", [](DeskService& s) { s.market.clear(); }, "scouting-no-targets"},
      {"list", [](DeskService&) {}, "scout-card-m1"},
  };
  const DeskService pristine = service;
  for (const State& state : states) {
    for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
      for (int width : {600, 1280}) {
        SCOPED_TRACE(std::string(state.name) + " " + std::to_string(width));
        // Assigning over the same object undoes the previous state's changes while the installed
        // service pointer stays valid.
        service = pristine;
        state.setUp(service);
        QorColors::activate(*palette);
        open({width, 900});
        if (state.key) {
          ASSERT_TRUE(waitFor([&] { return idle() && shown(QString::fromLatin1(state.key)); }));
        } else {
          // Waiting for idle would time out here, since the candidate read is held.
          settle();
          EXPECT_TRUE(screen->isLoading());
        }
        clock.advance(std::chrono::milliseconds(1000));  // past the radar's growth and the cards' entrance
        settle();
        // The right edge of visible text lines and buttons is mapped to window coordinates, so
        // text or a button running past the window's width is caught at any nesting depth.
        for (QWidget* w : screen->findChildren<QWidget*>())
          if (w->isVisible() && (qobject_cast<QorTextLine*>(w) || qobject_cast<QAbstractButton*>(w))) {
            EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), width) << w->objectName().toStdString();
          }
        grabAsShown(QStringLiteral("scouting_%1_%2_%3")
                        .arg(QString::fromLatin1(state.name))
                        .arg(width)
                        .arg(palette == &QorPalette::dark() ? "dark" : "light"));
        service.releaseAll();
        closeWindow();
      }
    }
  }
}

TEST_F(ScoutingDeskScreenTest, RetryAndRefreshLoadAfreshAndAFailedRefreshShowsTheError) {
  service.fail = true;
  open();
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scouting-retry"); }));
  // The title is the screen's own wording, not the message carried by the thrown error.
  EXPECT_EQ(textOf("scouting-error-title"), QStringLiteral("Could not load scouting."));
  service.fail = false;
  click("scouting-retry");
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scout-card-m1"); }));

  // Refresh shows the loading view while it runs, not the cards of before.
  service.hold = true;
  click("refresh-action");
  // Waits until the refresh has reached the held read, so that the checks below look at a load in
  // progress.
  ASSERT_TRUE(waitFor([&] { return !service.gates.isEmpty(); }));
  settle();
  EXPECT_TRUE(screen->isLoading());
  EXPECT_EQ(shown("scout-card-m1"), nullptr);
  // The hold is lifted before the release; otherwise the next specialty's read would wait at a new
  // gate.
  service.hold = false;
  service.releaseAll();
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scout-card-m1"); }));

  // A failed refresh replaces the cards with the error view.
  service.fail = true;
  click("refresh-action");
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scouting-retry"); }));
  EXPECT_EQ(shown("scout-card-m1"), nullptr);
}

TEST_F(ScoutingDeskScreenTest, TheWeakestTerrainsSpecialtiesAreAskedInOrderAndEachRiderListedOnce) {
  open();
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scout-card-m1"); }));
  // Just the widest gap is searched: hilly also has one, (2 - 1) / 2 = 0.5, but its specialties
  // are not asked for.
  EXPECT_EQ(service.asked, QStringList({"climber", "stage_racer"}));
  QStringList ids;
  for (const ScoredCandidate& pair : screen->desk().scored) ids << pair.first.riderId;
  // Three climbers and two stage racers make five rows, less the repeated m2.
  EXPECT_EQ(ids.size(), 4);
  EXPECT_EQ(ids.count(QStringLiteral("m2")), 1);
  for (int i = 1; i < screen->desk().scored.size(); ++i)
    EXPECT_GE(screen->desk().scored[i - 1].second.score, screen->desk().scored[i].second.score);
}

TEST_F(ScoutingDeskScreenTest, PresetsReorderWithoutAReload) {
  open();
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scout-card-m1"); }));
  const QStringList feasibility = shownOrder();
  const int asked = int(service.asked.size());
  click("preset-quality");
  settle();
  QStringList expected;
  QList<ScoutCandidate> candidates;
  // The expected order is worked out from the riders already loaded, using the ranking the models
  // test covers.
  for (const ScoredCandidate& pair : screen->desk().scored) candidates << pair.first;
  for (const ScoutScore& s : rankCandidates(candidates, scoutPreset(QStringLiteral("quality")).weights, service.team))
    expected << s.candidate.riderId;
  EXPECT_EQ(shownOrder(), expected);
  // Guards the test itself: if both orders were equal, a preset that did nothing would pass.
  EXPECT_NE(expected, feasibility);
  EXPECT_EQ(int(service.asked.size()), asked);
  EXPECT_FALSE(screen->isLoading());
  // The balanced preset must bring back exactly the order the screen opened with.
  click("preset-balanced");
  settle();
  EXPECT_EQ(shownOrder(), feasibility);
}

TEST_F(ScoutingDeskScreenTest, AnOlderLoadNeverOvertakesTheFocusedOne) {
  service.hold = true;
  open();
  ASSERT_TRUE(waitFor([&] { return service.gates.size() == 1; }));  // the gap's climbers
  // Starts a second load while the first is still suspended, so the last gate belongs to the
  // focused load.
  screen->setFocus(RiderSpecialty::sprinter);
  ASSERT_TRUE(waitFor([&] { return service.gates.size() == 2; }));
  service.gates.takeLast().complete();  // the focused load answers first, while the older one still runs
  ASSERT_TRUE(waitFor([&] { return shown("scout-card-f1") != nullptr; }));
  // The focused cards are already shown, but the screen counts as loading until the older load has
  // ended too.
  EXPECT_TRUE(screen->isLoading());
  // Releasing the climber read lets the older load go on to its stage racers, which adds another
  // gate because the hold is still on. Settling gives it time to get there before the list is
  // checked again.
  while (!service.gates.isEmpty()) {  // then the older one, read by read
    service.gates.takeFirst().complete();
    settle();
  }
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  settle();
  EXPECT_NE(shown("scouting-focus-banner"), nullptr);
  // The climbers the older load found must be dropped, neither replacing the focused result nor
  // joining it.
  EXPECT_EQ(shownOrder(), QStringList{QStringLiteral("f1")});
  EXPECT_EQ(textOf("scouting-focus-text"), QStringLiteral("AI Scout focus: Sprinter"));

  // Clearing the focus starts a new load, which would otherwise wait at a gate.
  service.hold = false;
  click("scouting-focus-clear");
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scout-card-m1"); }));
  EXPECT_EQ(shown("scouting-focus-banner"), nullptr);
}

TEST_F(ScoutingDeskScreenTest, AFocusStillSearchesABalancedSquad) {
  service.roster = {};
  open();
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scouting-balanced"); }));
  // An empty roster has no gap to name a specialty, so the focus has to supply it; m3 is found in
  // the climber list alone.
  screen->setFocus(RiderSpecialty::climber);
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scout-card-m3"); }));
}

TEST_F(ScoutingDeskScreenTest, AWatchedRiderStaysWatchedWhenTheCardsAreRebuilt) {
  // A plain toggle stands in for the team stats area's watch button.
  QHash<QString, bool> built;
  watchRiderButton() = [&built](const WatchRiderButtonArgs& args) -> QWidget* {
    // A later build overwrites the entry, so the map holds the state each rider's newest button
    // was given.
    built.insert(args.riderId, args.watched.value_or(false));
    auto* b = new QPushButton(QStringLiteral("watch"));
    const bool watched = args.watched.value_or(false);
    // Copied because the arguments are a reference for this call, while the click comes later. The
    // watched value is fixed at build time as well, so a click sends the opposite of what the
    // button was built with.
    auto onChange = args.onChange;
    QObject::connect(b, &QPushButton::clicked, b, [onChange, watched] { onChange(!watched); });
    return b;
  };
  open();
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scout-card-m1"); }));
  EXPECT_TRUE(built.value(QStringLiteral("m1")));  // from the watchlist
  EXPECT_FALSE(built.value(QStringLiteral("m2")));
  click("scout-watch-m2");
  click("scout-watch-m1");
  // m2 was added and m1 removed. The fake watchlist stores nothing and would still report m1, so
  // this state is kept by the screen.
  EXPECT_EQ(screen->watched(), QSet<QString>{QStringLiteral("m2")});
  click("preset-quality");
  settle();
  // The preset rebuilt the cards, and the new buttons must start from the toggled state rather
  // than the one loaded at first.
  EXPECT_TRUE(built.value(QStringLiteral("m2")));
  EXPECT_FALSE(built.value(QStringLiteral("m1")));
}

TEST_F(ScoutingDeskScreenTest, WhyOpensTheFeasibilitySheet) {
  open();
  ASSERT_TRUE(waitFor([&] { return idle() && shown("scout-card-m3"); }));
  click("scout-why-m3");
  ASSERT_TRUE(waitFor([&] { return shown("feasibility-sheet") != nullptr; }));
  EXPECT_EQ(textOf("feasibility-title"), QStringLiteral("Feasibility — Tove Berg"));
  // A free agent: 35 + 15 + 25 (800 of 10,000) = 75.
  EXPECT_EQ(textOf("feasibility-score"), QStringLiteral("Score 75/100"));
  // There are no points for language or commitment, because the rider states neither and such
  // factors are left out instead of being listed with 0.
  EXPECT_EQ(textsOf("feasibility-factor-points"), QStringList({"+35", "+15", "+25"}));
  expectLayerFits(QStringLiteral("scouting_feasibility_sheet"));
}

}  // namespace
}  // namespace qor::test
