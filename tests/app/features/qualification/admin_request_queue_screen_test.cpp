/*
 * Runs the admin's request queue screen against a scripted backend: a test sets the answer of
 * fn_admin_pending_requests, opens the screen, clicks buttons by object name, then checks the
 * cards, the texts and the calls the backend recorded. Answers have to be set before the action
 * that triggers the call. Decisions go through fn_decide_registration_request, which is made to
 * succeed, fail or hang so that the removed, kept and busy cards can each be seen. The closing
 * test instead builds the screen by name through the registries.
 */
#include "app/features/qualification/screens/admin_request_queue_screen.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_screen.h"
#include "tests/app/features/qualification/qualification_view_fixture.h"

namespace qor::test {
namespace {

// The two rows sit on either side of the price check: q1 holds 80 of the 80 points it needs, q2
// only 60 of 120.
constexpr const char* kTwoRequests = R"([
  {"request_id":"q1","race_id":"r1","team_id":"t1","rider_id":"p1","race_name":"Hilly GP",
   "team_name":"Alpine Works","rider_name":"Ann","points_required":80,"team_balance":80,"requested_at":null},
  {"request_id":"q2","race_id":"r2","team_id":"t2","rider_id":"p2","race_name":"Coastal Crit",
   "team_name":"Bravo","rider_name":"Ben","points_required":120,"team_balance":60,"requested_at":null}])";

class AdminRequestQueueTest : public QualificationViewTest {
 protected:
  // Sets the list's answer before the screen exists, so its first load already finds it. The wait
  // ends in whatever state follows loading, an error included, so a test that needs cards has to
  // check for them itself.
  AdminRequestQueueScreen* open(const char* answer) {
    backend.setRpcResult("fn_admin_pending_requests", json(answer));
    auto* screen = place(new AdminRequestQueueScreen);
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(waitFor(
        [&] { return screen->state() != QorScreen::State::loading && screen->state() != QorScreen::State::idle; }));
    pumpEvents();
    return screen;
  }
  // Gives an empty string when the card or the chip is missing, so the caller's comparison fails
  // with a readable text instead of a crash.
  QString chip(const QString& card, const QString& name) const {
    auto* c = shown(card);
    auto* box = c ? c->findChild<QorChip*>(name) : nullptr;
    return box ? box->label() : QString();
  }
  QColor chipColor(const QString& card, const QString& name) const {
    auto* box = shown(card)->findChild<QorChip*>(name);
    return box->boxStyle().text;
  }
  // Holds the decision call's answer until released.
  void holdDecisions() {
    backend.setRpcResult("fn_decide_registration_request", json("{}"));
    // The answer is keyed by function name, the stall by the REST path of the same function; both
    // must name the same call.
    backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_decide_registration_request"));
  }
};

TEST_F(AdminRequestQueueTest, CardsShowWhatEachRequestNeeds) {
  open(kTwoRequests);
  // Both cards carry labels of this name; the expected texts are those of the first row, q1.
  EXPECT_EQ(textOf("request-race"), QStringLiteral("Hilly GP"));
  EXPECT_EQ(textOf("request-who"), QStringLiteral("Alpine Works  ·  Ann"));
  // A balance equal to the price affords it.
  EXPECT_EQ(chip("request-card-q1", "request-needs"), QStringLiteral("Needs 80 pts"));
  EXPECT_EQ(chip("request-card-q1", "request-balance"), QStringLiteral("Balance 80"));
  EXPECT_EQ(chip("request-card-q1", "request-verdict"), QStringLiteral("can afford now"));
  // With 60 points against a price of 120 the team falls short, so approving would override the
  // rule.
  EXPECT_EQ(chip("request-card-q2", "request-verdict"), QStringLiteral("override"));
  // Compares the two cards with each other, not with a fixed colour, so a change of palette does
  // not break the test.
  EXPECT_NE(chipColor("request-card-q1", "request-balance"), chipColor("request-card-q2", "request-balance"));
}

TEST_F(AdminRequestQueueTest, ApprovingAndRejectingTakeTheRequestOutWithoutAReload) {
  auto* screen = open(kTwoRequests);
  backend.setRpcResult("fn_decide_registration_request", json("{}"));
  click("approve-q1");
  ASSERT_TRUE(waitFor([&] { return !shown("request-card-q1"); }));
  EXPECT_EQ(momentLineText("league_entry_handled"), QStringLiteral("Alpine Works → Hilly GP: approved"));
  // Compared as JSON objects, so key order does not matter, but p_notes has to be sent as an
  // explicit null.
  EXPECT_EQ(rpcRequests("fn_decide_registration_request").last().json().toObject(),
            json(R"({"p_request":"q1","p_approve":true,"p_notes":null})").toObject());
  // Taking out q1 must leave the other card standing.
  EXPECT_TRUE(shown("request-card-q2"));

  click("reject-q2");
  ASSERT_TRUE(waitFor([&] { return !shown("request-card-q2"); }));
  EXPECT_EQ(momentLineText("league_entry_handled"), QStringLiteral("Bravo → Coastal Crit: rejected"));
  // The last decision leaves the empty line (the page's own muted line, no
  // icon), and the list was read only once.
  ASSERT_TRUE(waitFor([&] { return shown("admin-requests-empty") != nullptr; }));
  // The one read is the load made by open(); a reload after either decision would raise the count
  // to 2.
  EXPECT_EQ(rpcRequests("fn_admin_pending_requests").size(), 1);
  EXPECT_TRUE(screen->requests().isEmpty());
  EXPECT_EQ(textOf("admin-requests-empty"), QStringLiteral("No pending registration requests."));
  EXPECT_EQ(shown("screen-empty"), nullptr);
}

TEST_F(AdminRequestQueueTest, EachRequestIsBusyOnlyWhileItsOwnDecisionRuns) {
  auto* screen = open(kTwoRequests);
  holdDecisions();
  click("approve-q1");
  // Real time only: virtual time would run the stall into the request's time-out.
  ASSERT_TRUE(waitUntil([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(screen->isDeciding("q1"));
  EXPECT_FALSE(enabled("approve-q1"));
  EXPECT_FALSE(enabled("reject-q1"));
  // Searched inside q1's own card, so a ring on another card cannot satisfy it.
  EXPECT_TRUE(shown("request-card-q1")->findChild<QWidget*>("tone-button-ring"));
  EXPECT_TRUE(enabled("approve-q2"));
  // Started while q1's answer is still held, which shows that busy requests are tracked by id and
  // not by one flag for the screen.
  click("reject-q2");
  EXPECT_TRUE(screen->isDeciding("q2"));
  EXPECT_FALSE(enabled("reject-q2"));
  // Nothing waited for q2's call to reach the backend, so the stall is lifted before the release;
  // a call arriving late is then answered as well.
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return screen->requests().isEmpty(); }));
  EXPECT_FALSE(screen->isDeciding("q1"));
}

TEST_F(AdminRequestQueueTest, AFailedDecisionKeepsTheRequestAndSaysSo) {
  auto* screen = open(kTwoRequests);
  backend.rpcError("fn_decide_registration_request", 400, "P0001", "Request already decided");
  // Connected before the click, so the signal cannot be missed. A failed decision removes no card,
  // which leaves the signal as the thing to wait for.
  QSignalSpy settled(screen, &AdminRequestQueueScreen::decisionSettled);
  click("approve-q2");
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  pumpEvents();
  EXPECT_TRUE(shown("request-card-q2"));
  EXPECT_TRUE(enabled("approve-q2"));
  EXPECT_TRUE(enabled("reject-q2"));
  EXPECT_EQ(snackText(), QStringLiteral("The decision was not saved. ") +
                             friendlyServerMessage(QStringLiteral("Request already decided")));
}

// The page's own views: the progress ring while loading, the 40 px error
// icon with its line and a raised "Retry" after a failure.
TEST_F(AdminRequestQueueTest, AFailedLoadOffersRetryAndRefreshReadsAgain) {
  backend.rpcError("fn_admin_pending_requests", 403, "42501", "Admins only");
  auto* screen = open("[]");
  backend.stallReplies("/rest/v1/rpc/fn_admin_pending_requests", 1);
  screen->reload();
  ASSERT_TRUE(waitUntil([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(shown("admin-requests-loading-ring"));
  EXPECT_FALSE(shown("screen-loading"));
  backend.releaseStalled();
  backend.rpcError("fn_admin_pending_requests", 403, "42501", "Admins only");
  screen->reload();
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::error; }));
  EXPECT_EQ(textOf("admin-requests-error-text"), QStringLiteral("Couldn't load the requests. Admins only"));
  auto* icon = shown<QorIconGlyph>("admin-requests-error-icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width(), 40);
  EXPECT_EQ(icon->color(), QorColors::error());
  // Swapped in before the click, so the retry's own read brings the two requests.
  backend.setRpcResult("fn_admin_pending_requests", json(kTwoRequests));
  click("admin-requests-retry");
  ASSERT_TRUE(waitFor([&] { return shown("request-card-q2") != nullptr; }));
  backend.setRpcResult("fn_admin_pending_requests", json("[]"));
  // Earlier loads have already added to the count, so the refresh is measured as a difference of
  // exactly one.
  const int before = rpcRequests("fn_admin_pending_requests").size();
  click("admin-requests-refresh");
  ASSERT_TRUE(waitFor([&] { return shown("admin-requests-empty") != nullptr; }));
  EXPECT_EQ(rpcRequests("fn_admin_pending_requests").size(), before + 1);
}

}  // namespace
}  // namespace qor::test

namespace qor {
// Declared in qor itself: inside the unnamed namespace it would be a different function, local to
// this file and without a definition.
void installQualificationFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// The route's screen name reaches the queue once the feature is installed.
TEST_F(AdminRequestQueueTest, TheFeatureRegistersTheQueueForItsRoute) {
  // The registry is shared by the whole process, so it is emptied before the test and again after
  // it, keeping other tests' registrations out and this one from leaking.
  FeatureRegistry::instance().clear();
  installQualificationFeature(FeatureRegistry::instance());
  ScreenRequest request;
  request.route = QStringLiteral("/admin/registration-requests");
  request.screen = QStringLiteral("AdminRequestQueueScreen");
  std::unique_ptr<QWidget> page(
      ScreenRegistry::instance().build(request, [](const ScreenRequest&) { return new QWidget; }));
  // The lambda passed to build() makes a plain QWidget, so a page that came from it would fail
  // this cast.
  EXPECT_TRUE(qobject_cast<AdminRequestQueueScreen*>(page.get()));
  FeatureRegistry::instance().clear();
}

}  // namespace
}  // namespace qor::test
