/*
 * Runs the opposition report page in a real window over a fake backend loaded with the demo
 * league. A test signs in, arranges the backend's answers, places the screen and then looks at its
 * state, the visible cards and notes, and the requests that arrived. Faults have to be set before
 * the load they are meant to hit. The overlap test swaps in a service whose answers the test
 * releases itself, and the last test goes through the app's router instead of placing the screen
 * directly. Service, router, feature registry and palette are shared by the whole process, so
 * TearDown resets them.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/account/account_install.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/competitor/competitor_api.h"
#include "app/features/opposition/screens/opposition_screen.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/widgets/refresh_button.h"
#include "lib/base/async.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
// Declared in qor, outside the test namespaces below; inside them it would name a different
// function.
void installOppositionFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// These ids have to match the demo league. The first is the team the demo manager's report is
// about.
constexpr const char* kHarbour = "30000000-0000-4000-8000-000000000001";
constexpr const char* kRidge = "30000000-0000-4000-8000-000000000002";
constexpr const char* kCopper = "30000000-0000-4000-8000-000000000005";
constexpr const char* kMara = "60000000-0000-4000-8000-000000000001";

// Answers each read when the test says, so loads can overlap.
class HeldCompetitors : public CompetitorService {
 public:
  // Records the question, then suspends until the test completes the answer at the same index. It
  // works because the copy kept in the list and the local one share their state.
  QCoro::Task<QList<CompetitorTeam>> peersFor(QString teamId) override {
    asked << teamId;
    Completer<QList<CompetitorTeam>> answer;
    pending.append(answer);
    co_return co_await answer;
  }
  // The index is the order in which loads asked, from 0, so a test first waits until that load is
  // pending. The name also serves as team id, which makes the card's key predictable, such as
  // competitor-card-newer.
  void answer(int i, const QString& name) {
    CompetitorTeam team;
    team.teamId = name;
    team.teamName = name;
    pending[i].complete({team});
  }
  QStringList asked;
  QList<Completer<QList<CompetitorTeam>>> pending;
};

class OppositionScreenTest : public ViewWindowTest {
 protected:
  // The league is loaded before the window opens, so a screen placed in it finds data on its first
  // read.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1280, 900});
  }
  // The window closes first, so that no screen is left while its service, router and registry are
  // taken away. The palette goes back to dark because a test may have left the light one active.
  void TearDown() override {
    closeWindow();
    setCompetitorServiceForTesting(nullptr);
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Waits for the first load to end, whichever way it ends: an error counts too, and the failure
  // tests rely on that. The caller checks which state was reached.
  OppositionScreen* open() {
    auto* screen = place(new OppositionScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::idle && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Counts the requests that reached the backend, including those answered with an error.
  int rivalCalls() const { return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_competitor_teams")).size(); }
  // Hidden widgets are found by findChildren as well, so visibility is checked to get what the
  // user can see.
  QStringList cardKeys() const {
    QStringList out;
    for (TapTarget* t : window->findChildren<TapTarget*>())
      if (t->isVisible() && t->objectName().startsWith(QStringLiteral("competitor-card-"))) out << t->objectName();
    return out;
  }
  void addCapabilityless(const char* rider, const char* team) {
    QJsonArray rows = backend.table(QStringLiteral("team_riders"));
    rows.append(QJsonObject{{"id", "32000000-0000-4000-8000-0000000000ff"}, {"team_id", team}, {"rider_id", rider},
                            {"season_id", "10000000-0000-4000-8000-000000000002"}, {"role", "rider"},
                            {"status", "active"}, {"joined_at", "2026-01-01T00:00:00Z"}});
    backend.setTable(QStringLiteral("team_riders"), rows);
  }
};

// The demo manager's rivals of the World Tour, as the backend orders them,
// at two widths in both palettes (pictures under QOR_TEST_OUTPUT).
TEST_F(OppositionScreenTest, TheManagerSeesTheDivisionsRivals) {
  signInAs("manager@demo.qorvane.test");
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // Activated before the screen is built, so that the page is created in this palette.
    QorColors::activate(*palette);
    for (int width : {600, 1280}) {
      window->resize(width, 900);
      auto* screen = open();
      ASSERT_EQ(screen->state(), QorScreen::State::content);
      EXPECT_EQ(screen->report().teamId, QString::fromLatin1(kHarbour));
      QStringList names;
      for (const CompetitorTeam& t : screen->report().rivals) names << t.teamName;
      EXPECT_EQ(names, (QStringList{"Coastline Velo", "Northgate Racing", "Ridge Runners"}));
      EXPECT_EQ(cardKeys().size(), 3);
      EXPECT_TRUE(textsOf(QStringLiteral("competitor-division")).contains(QStringLiteral("World Tour (tier 1)")));
      // The palettes are told apart by address, which works because the loop holds pointers to the
      // same objects that dark() and light() return.
      grabAsShown(QStringLiteral("opposition_%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light"));
      // The old page must be gone before the next round, or its cards would be counted along with
      // the new ones.
      delete screen;
      settle();
    }
  }
}

// One user and backend arrangement with the note it should lead to. The name becomes part of the
// test name, so it must be unique and limited to letters, digits and underscores. asksRivals tells
// whether the page may go as far as asking for the rivals or has to decide before that.
struct NoteCase {
  const char* name;
  const char* email;
  std::function<void(FakeBackend&)> arrange;
  const char* key;
  bool asksRivals;
};

class OppositionNoteTest : public OppositionScreenTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(OppositionNoteTest, ShowsItsNoteAndNoError) {
  const NoteCase& c = GetParam();
  signInAs(c.email);
  // Most cases arrange nothing, and calling an empty std::function would throw.
  if (c.arrange) c.arrange(backend);
  // The admin looks at the page as another team: the team context is loaded first and the team to
  // view is chosen after that.
  if (QString::fromLatin1(c.email).startsWith(u"admin")) {
    run(TeamContextService::instance().load());
    TeamContextService::instance().viewAsTeam(QString::fromLatin1(kRidge), QStringLiteral("Ridge Runners"));
  }
  auto* screen = open();
  EXPECT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_NE(shown(QString::fromLatin1(c.key)), nullptr);
  EXPECT_EQ(shown(QStringLiteral("opposition-error")), nullptr);
  EXPECT_EQ(rivalCalls() > 0, c.asksRivals);
}

// The last argument names the tests after their case, for example ShowsItsNoteAndNoError/NoRivals,
// instead of by number.
INSTANTIATE_TEST_SUITE_P(
    Cases, OppositionNoteTest,
    ::testing::Values(
        NoteCase{"NoTeam", "newcomer@demo.qorvane.test", {}, "opposition-no-team", false},
        // A rider of the team holds no squad planning: refused before any call.
        NoteCase{"Rider", "rider@demo.qorvane.test", {}, "opposition-no-permission", false},
        // The backend keeps the report to the team's staff: the admin sees the admin-view note.
        NoteCase{"AdminViewing", "admin@demo.qorvane.test", {}, "opposition-admin-view", true},
        NoteCase{"NoRivals", "manager@demo.qorvane.test",
                 [](FakeBackend& b) { b.setRpcResult(QStringLiteral("fn_competitor_teams"), QJsonValue()); },
                 "opposition-empty", true}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

// Capabilities that could not be read leave the decision to the backend:
// its refusal ends in the same note, never the error view.
TEST_F(OppositionScreenTest, UnreadCapabilitiesLetTheBackendRefuse) {
  // Set before the sign-in, so that no read of the capabilities can succeed first.
  backend.rpcError(QStringLiteral("fn_my_capabilities"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  signInAs("rider@demo.qorvane.test");
  auto* screen = open();
  // The same rider with readable capabilities causes no call at all; here the one call shows that
  // the backend was asked.
  EXPECT_EQ(rivalCalls(), 1);
  EXPECT_NE(shown(QStringLiteral("opposition-no-permission")), nullptr);
  EXPECT_EQ(screen->state(), QorScreen::State::content);
}

TEST_F(OppositionScreenTest, AFailureShowsTheErrorWithRetryAndTheNextLoadRecovers) {
  signInAs("manager@demo.qorvane.test");
  backend.rpcError(QStringLiteral("fn_competitor_teams"), 500, QStringLiteral("XX000"), QStringLiteral("boom"));
  auto* screen = open();
  ASSERT_EQ(screen->state(), QorScreen::State::error);
  EXPECT_EQ(textOf(QStringLiteral("opposition-error")),
            QStringLiteral("Couldn't load the opposition report. Check your connection and try again."));
  grabAsShown(QStringLiteral("opposition_error_1280"));
  // Takes the failing answer away and then registers the working procedures again; without the
  // second step the retry would have no procedure to reach.
  backend.rpc().remove(QStringLiteral("fn_competitor_teams"));
  installFakeProcedures(backend);
  click(QStringLiteral("opposition-retry"));
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
  settle();
  EXPECT_EQ(cardKeys().size(), 3);
}

// Refresh reads again past the caches: the list gives way to the loading view,
// and a refresh that fails shows the error view in its place.
TEST_F(OppositionScreenTest, RefreshReplacesTheListWhileItRunsAndAFailedOneShowsTheError) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open();
  ASSERT_EQ(cardKeys().size(), 3);
  // Holds back one reply, which keeps the reload in progress for as long as the checks below need.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_competitor_teams"), 1);
  click(QStringLiteral("opposition-refresh-btn"));
  // Waits until the request has arrived at the backend; checking earlier could look at the page
  // before the reload began.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_TRUE(screen->isLoading());
  EXPECT_TRUE(cardKeys().isEmpty()) << "the list is replaced during a reload";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading() && cardKeys().size() == 3; }));

  // This time the page starts from a full list, so the check is that old cards do not stay beside
  // the error.
  backend.rpcError(QStringLiteral("fn_competitor_teams"), 500, QStringLiteral("XX000"), QStringLiteral("boom"));
  click(QStringLiteral("opposition-refresh-btn"));
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::error && !screen->isLoading(); }));
  settle();
  EXPECT_TRUE(cardKeys().isEmpty());
  EXPECT_NE(shown(QStringLiteral("opposition-error")), nullptr);
}

// The backend coming back after an outage reloads a report that failed.
TEST_F(OppositionScreenTest, ABackendBackAfterAnOutageReloadsTheFailedReport) {
  signInAs("manager@demo.qorvane.test");
  backend.rpcError(QStringLiteral("fn_competitor_teams"), 500, QStringLiteral("XX000"), QStringLiteral("boom"));
  auto* screen = open();
  ASSERT_EQ(screen->state(), QorScreen::State::error);
  // The procedure has to work again before the signal below, because that signal starts the
  // reload.
  backend.rpc().remove(QStringLiteral("fn_competitor_teams"));
  installFakeProcedures(backend);
  // Raising this counter announces a recovery. Nothing is clicked, so the reload comes from the
  // screen itself.
  status.recoveries().setValue(status.recoveries().value() + 1);
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
  EXPECT_EQ(screen->report().rivals.size(), 3);
}

// A refresh that starts while a load runs decides what is shown, whichever
// answer comes last.
TEST_F(OppositionScreenTest, AnOlderAnswerNeverOverwritesANewerOne) {
  signInAs("manager@demo.qorvane.test");
  HeldCompetitors held;
  setCompetitorServiceForTesting(&held);
  // Placed directly rather than with open(), which waits for loading to end and would time out on
  // the held answer.
  auto* screen = place(new OppositionScreen);
  ASSERT_TRUE(waitFor([&] { return held.pending.size() == 1; }));
  // The forced load starts while the first is still waiting, which gives two open questions: index
  // 0 is the older and 1 the newer.
  screen->reload(QorScreen::LoadOptions{.force = true});
  ASSERT_TRUE(waitFor([&] { return held.pending.size() == 2; }));
  held.answer(1, QStringLiteral("newer"));
  ASSERT_TRUE(waitFor([&] { return !screen->report().rivals.isEmpty(); }));
  // The older answer arrives after the newer one is on display, and settle() gives it time to do
  // its work before the checks.
  held.answer(0, QStringLiteral("older"));
  settle();
  ASSERT_EQ(screen->report().rivals.size(), 1);
  EXPECT_EQ(screen->report().rivals.first().teamName, QStringLiteral("newer"));
  EXPECT_EQ(cardKeys(), QStringList{QStringLiteral("competitor-card-newer")});
}

// Through the app's router: "/opposition" is this feature's page, and a card
// replaces the location with the team in the peloton (a go, not a push).
TEST_F(OppositionScreenTest, ACardOpensTheTeamInThePeloton) {
  // The registry is filled before the router is built, so that the page's route exists when the
  // router opens it.
  FeatureRegistry::instance().clear();
  installAccount(FeatureRegistry::instance());
  installOppositionFeature(FeatureRegistry::instance());
  signInAs("manager@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/opposition"));
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  ASSERT_TRUE(waitFor([&] { return cardKeys().size() == 3; }));
  auto* card = shown<TapTarget>(QStringLiteral("competitor-card-") + QString::fromLatin1(kRidge));
  ASSERT_NE(card, nullptr);
  card->press();
  // Waits for the path alone and compares the whole location afterwards, so a wrong team shows up
  // as a text difference rather than a timeout.
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation().startsWith(QStringLiteral("/peloton")); }));
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/peloton?team=") + QString::fromLatin1(kRidge));
  // With nothing to go back to, the location was replaced and not pushed.
  EXPECT_FALSE(appRouter().canPop());
  (void)kCopper;
  (void)kMara;
}

}  // namespace
}  // namespace qor::test
