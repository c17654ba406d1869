// The scouting desk end to end over the demo league: the manager of the
// Harbour Flyers opens "/scouting" through the app's router, sees the
// squad's gap (the mountains) filled with climbers, picks "Bargains" and
// makes an offer from a recommendation card through the transfers' offer
// sheet; the offer lands in the backend.
#include "app/core/account/account_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/features/scouting/screens/scouting_screen.h"
#include "app/features/scouting/widgets/recommendation_card.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor {
// Declared by hand for SetUp, which registers these features itself; the signatures must match the
// definitions.
void installScoutingFeature(FeatureRegistry& registry);
void installLeagueEntryFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kYara = QStringLiteral("50000000-0000-4000-8000-000000000018");  // an open climber of Copper Valley

// Runs the desk behind a real router view. The helpers read the visible screen, the cards and the
// backend's offers afresh on each call, since the screen reloads during a test.
class ScoutingDeskFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    // Goes past ViewWindowTest's SetUp to FakeBackendServiceTest's and opens the window here;
    // TearDown ends with the matching call.
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1280, 900});
    // The registry is shared by the process, so features left by another test are removed before
    // these three go in.
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installLeagueEntryFeature(FeatureRegistry::instance());
    installScoutingFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The router view in the window holds a pointer to the app's router, so the window has to go
    // before the router is taken away.
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Sign in before calling this: the router is made for a signed-in user. The window owns the new
  // view.
  void openAt(const QString& location) {
    useSignedInAppRouter(location);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
  }
  // Only a visible screen counts; null while the router shows something else or nothing yet.
  ScoutingScreen* screen() const {
    for (auto* s : window->findChildren<ScoutingScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // Safe to poll before the screen exists, as the null check comes first. The state alone is not
  // enough: a load may still be running behind content already shown.
  bool loaded() const { return screen() && screen()->state() == QorScreen::State::content && !screen()->isLoading(); }
  // Gives the rider ids in the order of the widget tree, which is enough to notice that a preset
  // has reordered the cards.
  QStringList shownOrder() const {
    QStringList ids;
    for (auto* card : window->findChildren<RecommendationCard*>())
      if (card->isVisible()) ids << card->candidate().riderId;
    return ids;
  }
  // Both the rider and the offering club must match, so offers by other clubs for the same rider
  // are not counted.
  QStringList offersFromHarbourFor(const QString& rider) const {
    QStringList ids;
    for (const QJsonValue& v : backend.table(QStringLiteral("transfer_offers"))) {
      const QJsonObject r = v.toObject();
      if (r.value("rider_id").toString() == rider && r.value("from_club_id").toString() == kHarbour)
        ids << r.value("id").toString();
    }
    return ids;
  }
};

TEST_F(ScoutingDeskFlowTest, TheManagerPicksBargainsAndMakesAnOfferFromACard) {
  signInAs("manager@demo.qorvane.test");
  openAt(QStringLiteral("/scouting"));
  ASSERT_TRUE(waitFor([&] { return loaded(); })) << appRouter().currentLocation().toStdString();
  settle();
  const ScoutingDesk& desk = screen()->desk();
  EXPECT_EQ(desk.teamId, kHarbour);
  EXPECT_TRUE(desk.isOwner);
  // Fatal, since front() on an empty list is undefined.
  ASSERT_FALSE(desk.needs.isEmpty());
  EXPECT_EQ(desk.needs.front().terrain, QStringLiteral("mountainous"));
  EXPECT_EQ(textOf(QStringLiteral("squad-needs-weakest")),
            QStringLiteral("Weakest: Mountains. Recommendations below target this gap."));
  EXPECT_TRUE(desk.balance.has_value());
  ASSERT_GE(desk.scored.size(), 7);
  // The mountain gap is to be filled by climbers, so a candidate with another specialty would mean
  // that the need did not steer the search.
  for (const ScoredCandidate& pair : desk.scored) EXPECT_EQ(pair.first.specialty, QStringLiteral("climber"));

  const QStringList balanced = shownOrder();
  // The number of candidate requests before the preset is tapped. It must be the same afterwards,
  // as a preset only ranks the loaded candidates anew.
  const int asked = int(rpcRequests(QStringLiteral("fn_scout_candidates")).size());
  click(QStringLiteral("preset-bargains"));
  settle();
  const QStringList bargains = shownOrder();
  EXPECT_NE(bargains, balanced);
  EXPECT_EQ(int(rpcRequests(QStringLiteral("fn_scout_candidates")).size()), asked) << "a preset does not reload";
  // Fatal, because the rest of the test works through this rider's card.
  ASSERT_TRUE(bargains.contains(kYara));

  // Taken before the offer, so the check below asks for one more than there was, whatever the demo
  // league already holds.
  const QStringList before = offersFromHarbourFor(kYara);
  click(QStringLiteral("scout-act-") + kYara);
  // The offer sheet is ready once its submit button can be used.
  ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("offer-submit-btn")); }));
  // A second tap while the sheet is open is not dropped: its own sheet opens over the first, and its close reloads.
  QorModal* sheet = topLayer();
  // The candidate is found by rider id and passed to act() on the screen itself, while the first
  // sheet still lies over the cards.
  for (const ScoredCandidate& pair : desk.scored)
    if (pair.first.riderId == kYara) screen()->act(pair.first);
  ASSERT_TRUE(waitFor([&] { return topLayer() != sheet; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // Counted just before the close, so that any higher number afterwards is the reload caused by
  // it.
  const int beforeSecondClose = int(rpcRequests(QStringLiteral("fn_scout_candidates")).size());
  topLayer()->close();
  ASSERT_TRUE(waitFor([&] { return topLayer() == sheet; }));
  // loaded() alone could still be true from before the reload began; the higher request count
  // shows that a new load was really made.
  ASSERT_TRUE(waitFor([&] {
    return loaded() && int(rpcRequests(QStringLiteral("fn_scout_candidates")).size()) > beforeSecondClose;
  }));
  settle();
  // The load after the sheet shows its loading view until it answers.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_scout_candidates"), 1);
  // Submits in the first sheet, which is on top again. The reply to the next candidate request is
  // held back, so the loading view can be checked without a race.
  click(QStringLiteral("offer-submit-btn"));
  ASSERT_TRUE(waitFor([&] { return offersFromHarbourFor(kYara).size() == before.size() + 1; }));
  // One stalled reply means that the sheet's close has sent its reload and the screen is now
  // waiting for it.
  ASSERT_TRUE(waitFor([&] { return dialogClosed() && backend.stalledCount() == 1; }));
  settle();
  EXPECT_EQ(screen()->state(), QorScreen::State::loading);
  EXPECT_EQ(shown(QStringLiteral("scout-act-") + kYara), nullptr) << "the cards wait for the new answer";
  // Lets the held reply through; without it the screen would stay in its loading state.
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  EXPECT_EQ(screen()->preset().key, QStringLiteral("bargains")) << "the reload after the sheet keeps the preset";
}

TEST_F(ScoutingDeskFlowTest, StaffWhoPlanTheSquadSeeTargetsButOffersAreTheOwners) {
  // The user does not own the club but may plan its squad, which is enough to open the desk and
  // see the targets.
  backend.setRpcResult(QStringLiteral("fn_my_capabilities"),
                       QJsonArray{QJsonObject{{"team_id", kHarbour}, {"capabilities", QJsonArray{"squad.plan"}}}});
  // The club's finances are the owner's and finance staff's: refused to others.
  backend.rpcError(QStringLiteral("fn_club_finance"), 403, QStringLiteral("42501"),
                   QStringLiteral("permission denied for function fn_club_finance"));
  signInAs("rider@demo.qorvane.test");
  openAt(QStringLiteral("/scouting"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown(QStringLiteral("scout-act-") + kYara); }));
  EXPECT_FALSE(screen()->desk().isOwner);
  // The refused finance call leaves the balance empty and does not fail the desk; the line about
  // the hidden budget takes its place.
  EXPECT_FALSE(screen()->desk().balance) << "the club's money is the owner's and finance's";
  EXPECT_NE(shown(QStringLiteral("scout-budget-hidden")), nullptr);
  // The button is there for staff too, but the tap ends in a message and opens no offer sheet.
  click(QStringLiteral("scout-act-") + kYara);
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Offers are made by the club's owner."));
  EXPECT_EQ(topLayer(), nullptr);
}

// A staff member who plans the squad, while their team context cannot be
// read: the desk says it could not load, with Retry, never "No team to scout
// for."; the retry reads the context again and shows the targets.
TEST_F(ScoutingDeskFlowTest, StaffWhoseTeamContextCannotBeReadAreToldWithRetryNotNoTeam) {
  backend.setRpcResult(QStringLiteral("fn_my_capabilities"),
                       QJsonArray{QJsonObject{{"team_id", kHarbour}, {"capabilities", QJsonArray{"squad.plan"}}}});
  // The fault lies over the capability set above. Once it is cleared, the retry gets that answer
  // without further setup.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_capabilities"), 503, R"({"message":"down"})");
  signInAs("rider@demo.qorvane.test");
  openAt(QStringLiteral("/scouting"));
  // Waits for the Retry button and not for loaded(), which asks for the content state.
  ASSERT_TRUE(waitFor([&] { return screen() && !screen()->isLoading() && shown(QStringLiteral("scouting-retry")); }));
  EXPECT_EQ(textOf(QStringLiteral("scouting-error-title")), QStringLiteral("Could not load scouting."));
  EXPECT_EQ(shown(QStringLiteral("scouting-no-team")), nullptr);

  backend.clearFaults();
  click(QStringLiteral("scouting-retry"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown(QStringLiteral("scout-act-") + kYara); }));
  EXPECT_FALSE(screen()->desk().isOwner);
  EXPECT_EQ(screen()->desk().teamId, kHarbour);
}

TEST_F(ScoutingDeskFlowTest, AUserWhoNeitherOwnsNorPlansASquadHasNoTeamToScoutFor) {
  // An empty answer is a successful read that grants nothing, unlike the failed read in the test
  // before. The desk therefore counts as loaded and says that there is no team, without an error.
  backend.setRpcResult(QStringLiteral("fn_my_capabilities"), QJsonArray{});
  signInAs("rider@demo.qorvane.test");
  openAt(QStringLiteral("/scouting"));
  ASSERT_TRUE(waitFor([&] { return loaded(); }));
  EXPECT_EQ(textOf(QStringLiteral("scouting-no-team-title")), QStringLiteral("No team to scout for."));
  // With no squad to analyse, the AI scout is not offered.
  EXPECT_EQ(shown(QStringLiteral("scouting-ai-scout")), nullptr);
}

}  // namespace
}  // namespace qor::test
