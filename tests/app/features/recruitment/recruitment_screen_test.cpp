/*
 * Runs the recruitment screen, its two tabs and the application actions against a fake backend
 * holding one pending and one rejected application. Each test signs in as the owner or the
 * applicant, acts through widgets or the gateway, and then compares what is shown with the stored
 * rows and the requests sent. The backend's capability and roster replies are worked out at call
 * time from fixture state, so a test can change that state before it opens the screen. Time moves
 * by the fixture's clock, which is how a shown decision reaches its end without a real wait.
 */
#include "app/features/recruitment/screens/applications_tab.h"
#include "app/features/recruitment/screens/free_agents_tab.h"
#include "app/features/recruitment/screens/recruitment_screen.h"
#include "app/features/recruitment/services/application_actions.h"
#include "app/features/recruitment/services/application_gateway.h"
#include "app/features/recruitment/views/application_moments.h"

#include "app/core/widgets/qor_chip.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/renewals/renewals_fixture.h"

#include <QPushButton>
#include <QTabBar>

namespace qor {
namespace {

// Lets a test start a task detached and go on to answer the dialog the task waits for. The
// optional stays empty until the task ends, which tells "not finished" from an answer of false.
// The target must outlive the task.
QCoro::Task<> store(QCoro::Task<bool> task, std::optional<bool>* out) {
  *out = co_await std::move(task);
}

// Staff of one team and a free agent who applied to it, over the fake
// backend's row policy for application updates.
class RecruitmentTest : public test::RenewalsTest {
 protected:
  void SetUp() override {
    RenewalsTest::SetUp();
    // Puts the fixture's own context service in place before any screen is built, so that screens
    // made later find this one.
    TeamContextService::setInstanceForTesting(&teamContexts);
    applicant = backend.addUser("ana@example.com", "secret-pw");
    owner = backend.addUser("owner@example.com", "secret-pw");
    // The owner is named on the team only; team_riders stays empty, so the right to review comes
    // from fn_my_capabilities and not from a roster row.
    backend.setTable("teams", QJsonArray{QJsonObject{{"id", "team-a"}, {"name", "Harbour Flyers"}, {"owner_id", owner},
                                                     {"dissolved_at", QJsonValue()}, {"created_at", "2025-01-01T00:00:00Z"}}});
    backend.setTable("riders", QJsonArray{riderRow(applicant, "Ana Brook", 512.7), riderRow(owner, "Mara Lind", 300)});
    QJsonObject pending{{"id", "app-1"},          {"team_id", "team-a"}, {"rider_id", applicant},
                        {"status", "pending"},    {"created_at", "2026-03-02T09:00:00Z"},
                        {"answers", QJsonObject{{"cover_note", "I climb."}}}};
    QJsonObject decided{{"id", "app-0"}, {"team_id", "team-a"}, {"rider_id", applicant}, {"status", "rejected"},
                        {"created_at", "2026-02-01T09:00:00Z"}};
    backend.setTable("team_applications", QJsonArray{pending, decided});
    backend.rest().joinEmbed("team_applications", "riders", "rider_id", "id", false);
    reviewKeys = {"applications.review", "squad.plan"};
    // Reads reviewKeys when the call arrives, so a test that changes the list before opening the
    // screen gets the changed rights. Anyone but the owner gets no teams at all.
    backend.onRpc("fn_my_capabilities", [this](const QJsonObject&, const test::FakeRequest& request) {
      if (request.userId != owner) return test::FakeReply::json(QJsonArray());
      return test::FakeReply::json(QJsonArray{
          QJsonObject{{"team_id", "team-a"}, {"capabilities", QJsonArray::fromStringList(reviewKeys)}}});
    });
    // An accepted applicant rides for the team once the backend has placed them.
    backend.onRpc("fn_current_team_riders", [this](const QJsonObject&, const test::FakeRequest&) {
      // Follows the stored status of app-1: no rows while it is pending, one row for the applicant
      // as soon as the update has made it accepted.
      QJsonArray rows;
      if (statusOf("app-1") == u"accepted") rows.append(QJsonObject{{"rider_id", applicant}, {"team_id", "team-a"}});
      return test::FakeReply::json(rows);
    });
    backend.setRpcResult("fn_watchlist_enriched", QJsonArray());
    for (const char* table : {"team_riders", "rider_roles", "rider_last_seen"}) backend.setTable(table, QJsonArray());
  }
  static QJsonObject riderRow(const QString& id, const QString& name, double zrs, bool freeAgent = false) {
    QJsonObject row;
    row.insert("id", id);
    row.insert("display_name", name);
    row.insert("avatar_url", QJsonValue());
    row.insert("zrs", zrs);
    row.insert("is_free_agent", freeAgent);
    row.insert("specialty", "climber");
    row.insert("location", "Oslo");
    return row;
  }
  // Closes a dialog that a test left open and lets pending work finish while the backend and
  // window still exist; the base teardown comes last.
  void TearDown() override {
    screen = nullptr;
    if (dialog()) dialog()->close();
    settle();
    RenewalsTest::TearDown();
  }
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("secret-pw")));
  }
  QString statusOf(const QString& id) const {
    for (const QJsonValue& v : backend.table("team_applications"))
      if (v.toObject().value("id").toString() == id) return v.toObject().value("status").toString();
    return {};
  }
  // Builds the screen on its first tab and returns once the first load is over. Both conditions
  // are needed: a tab that has not begun is not loading either, so isLoading alone could pass too
  // early. EXPECT is used because ASSERT cannot return from a function with a result.
  ApplicationsTab* openInbox() {
    screen = place(new RecruitmentScreen(0));
    ApplicationsTab* tab = screen->applications();
    EXPECT_TRUE(waitFor([&] { return tab->state() != QorScreen::State::idle && !tab->isLoading(); }));
    settle();
    return tab;
  }
  // Counts the updates sent, whatever the backend answered, so a duplicate that changed no row
  // would still be noticed.
  int patches() const {
    int n = 0;
    for (const auto& r : tableRequests("team_applications"))
      if (r.method == "PATCH") ++n;
    return n;
  }

  TeamContextService teamContexts{TeamContextService::defaultSources()};
  QString applicant;
  QString owner;
  QStringList reviewKeys;
  // Set by openInbox. A test that deletes the screen sets this back to null, so nothing reaches a
  // dead widget.
  RecruitmentScreen* screen = nullptr;
};

TEST_F(RecruitmentTest, AnOwnerWithoutARosterRowAcceptsAndTheRowSettles) {
  signInAs("owner@example.com");
  ApplicationsTab* tab = openInbox();
  ASSERT_TRUE(shown("application-app-1"));
  EXPECT_EQ(textOf("application-name-app-1"), "Ana Brook");
  // The score is cut, not rounded: 512.7 reads 512, where rounding would give 513. The date is day
  // first, so 2026-03-02 reads 2/3/2026.
  EXPECT_EQ(textOf("application-meta-app-1"), "ZRS 512 · Applied 2/3/2026");
  EXPECT_EQ(shown<QorChip>("application-status-app-0")->label(), "REJECTED");
  EXPECT_FALSE(shown("application-accept-app-0"));
  click("application-accept-app-1");
  answerDialog("application-confirm-accept");
  ASSERT_TRUE(waitFor([&] { return shown("application-accepted-pill") != nullptr; }));
  EXPECT_EQ(statusOf("app-1"), "accepted");
  EXPECT_EQ(tab->decidedOf("app-1"), true);
  // The accepted pill stays for kAcceptedFor. Moving the clock by that much ends it, and the row
  // then shows the plain status chip from reloaded data.
  clock.advance(DecidedApplication::kAcceptedFor);
  ASSERT_TRUE(waitFor([&] { return !tab->decidedOf("app-1") && !tab->isLoading(); }));
  settle();
  EXPECT_EQ(shown<QorChip>("application-status-app-1")->label(), "ACCEPTED");
  EXPECT_FALSE(shown("application-accept-app-1"));
  EXPECT_FALSE(shown("application-accepted-pill"));
  EXPECT_EQ(patches(), 1);
}

// The decision held by the tab covers the row until newer data arrives. Were it dropped when the
// time is up, a failed reload would bring back the old pending row with its buttons.
TEST_F(RecruitmentTest, ADecisionStaysShownUntilAReloadAfterItIsKept) {
  signInAs("owner@example.com");
  ApplicationsTab* tab = openInbox();
  click("application-accept-app-1");
  answerDialog("application-confirm-accept");
  ASSERT_TRUE(waitFor([&] { return shown("application-accepted-pill") != nullptr; }));
  // Set only after the accept went through, so the one failure hits the reload that follows the
  // pill and not the update itself.
  backend.failWith("/rest/v1/team_applications", 500, "{}", 1);
  clock.advance(DecidedApplication::kAcceptedFor);
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->lastError() != nullptr; }));
  settle();
  EXPECT_EQ(tab->decidedOf("app-1"), true);
  EXPECT_TRUE(shown("application-accepted-pill"));
  EXPECT_FALSE(shown("application-accept-app-1"));  // the buttons do not come back
  // The single failure is used up, so this reload succeeds and the tab can let go of its own
  // decision.
  tab->reload({.force = true, .silent = true});
  ASSERT_TRUE(waitFor([&] { return !tab->decidedOf("app-1") && !tab->isLoading(); }));
  EXPECT_EQ(shown<QorChip>("application-status-app-1")->label(), "ACCEPTED");
}

TEST_F(RecruitmentTest, ADoubleTapSendsOneDecision) {
  signInAs("owner@example.com");
  ApplicationsTab* tab = openInbox();
  click("application-decline-app-1");
  // The row is busy from the tap on, before the question is answered, and both buttons are off,
  // not just the one tapped.
  EXPECT_TRUE(tab->isBusy("app-1"));
  EXPECT_FALSE(enabled("application-decline-app-1"));
  EXPECT_FALSE(enabled("application-accept-app-1"));
  // Called directly because a click on the disabled button would do nothing; this checks the guard
  // inside the tab itself.
  tab->confirmDecline(tab->applications().first());  // a second tap while the first is asked
  answerDialog("application-confirm-decline");
  ASSERT_TRUE(waitFor([&] { return statusOf("app-1") == "rejected" && !tab->isBusy("app-1") && !tab->isLoading(); }));
  EXPECT_EQ(patches(), 1);
  // If the second tap had asked again, its dialog would still be open here.
  EXPECT_TRUE(dialogClosed());
}

TEST_F(RecruitmentTest, TheApplicantMayWithdrawButNotDecide) {
  signInAs("ana@example.com");
  SupabaseApplicationGateway gateway;
  // Accepting one's own application changes no row: still pending, it is a refusal.
  try {
    await(gateway.decide("app-1", true));
    // By default this records the failure without throwing, so the catch below does not take it
    // for the expected error.
    ADD_FAILURE() << "a refused decision went through";
  } catch (const std::exception& e) {
    // Compares the exact dynamic type: a class derived from Error would not match, though the
    // catch accepts it.
    EXPECT_STREQ(typeid(e).name(), typeid(Error).name());
    EXPECT_EQ(QString::fromUtf8(e.what()).contains("You may not decide"), true) << e.what();
  }
  EXPECT_EQ(statusOf("app-1"), "pending");

  auto* page = place(new QWidget);
  ApplicationActions actions(gateway);
  std::optional<bool> took;
  startDetached(store(actions.withdraw(page, "app-1"), &took));
  answerDialog("withdraw-application-confirm");
  ASSERT_TRUE(waitFor([&] { return took.has_value(); }));
  EXPECT_EQ(took, true);
  EXPECT_EQ(statusOf("app-1"), "withdrawn");
  // Once withdrawn, a decision by the staff reads as no longer pending.
  signInAs("owner@example.com");
  // Without the reset the old answer would satisfy the wait below before the new decision has run.
  took.reset();
  startDetached(store(actions.decide(page, true, "app-1", "Ana Brook"), &took));
  ASSERT_TRUE(waitFor([&] { return took.has_value(); }));
  // True does not mean that the decision was stored: the application stays withdrawn, and the
  // snack bar tells the staff why.
  EXPECT_EQ(took, true);
  EXPECT_EQ(snackText(), applicationNotPendingText());
  EXPECT_EQ(statusOf("app-1"), "withdrawn");
}

TEST_F(RecruitmentTest, StaffWithoutTheReviewRightSeeTheLockedView) {
  // Must come before the screen opens, as the capabilities are asked for then. The remaining right
  // shows that having some right on the team is not enough.
  reviewKeys = {"squad.plan"};
  signInAs("owner@example.com");
  ApplicationsTab* tab = openInbox();
  EXPECT_TRUE(tab->noPermission());
  EXPECT_TRUE(shown("recruitment-no-permission"));
  // The lock comes before the read: the applications are not even requested, rather than fetched
  // and hidden.
  EXPECT_TRUE(tableRequests("team_applications").isEmpty());
}

TEST_F(RecruitmentTest, TheInitialTabIsClampedAndBothTabsFitEveryWidth) {
  // There are two tabs, so valid indexes are 0 and 1: 5 becomes 1 and -1 becomes 0.
  EXPECT_EQ(RecruitmentScreen(5).currentTab(), 1);
  EXPECT_EQ(RecruitmentScreen(-1).currentTab(), 0);
  QJsonArray riders = backend.table("riders");
  riders.append(riderRow("fa-1", "Jonas Ro", 601.4, true));
  backend.setTable("riders", riders);
  signInAs("owner@example.com");
  for (const int width : {600, 1024, 1280}) {
    window->resize(width, 900);
    openInbox();
    auto* accept = shown<QPushButton>("application-accept-app-1");
    ASSERT_NE(accept, nullptr) << width;
    // The button's rectangle is mapped to window coordinates first, since its own position is
    // relative to its parent. It has to lie wholly inside the window, so a button cut off at the
    // edge fails.
    EXPECT_TRUE(window->rect().contains(QRect(accept->mapTo(window.get(), QPoint(0, 0)), accept->size()))) << width;
    screen->findChild<QTabBar*>("recruitment-tabs")->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] { return shown("scout-fa-1") != nullptr; })) << width;
    EXPECT_EQ(textOf("scout-meta-fa-1"), "Oslo · ZRS 601");
    auto* scout = shown<QPushButton>("scout-open-fa-1");
    ASSERT_NE(scout, nullptr);
    EXPECT_TRUE(window->rect().contains(QRect(scout->mapTo(window.get(), QPoint(0, 0)), scout->size()))) << width;
    // Each width starts with a new screen. A leftover one would still hold widgets of the same
    // names, and the lookups could find those.
    delete screen;
    screen = nullptr;
  }
  // The free agents tab was opened last, so the last read of riders is its own. The query string
  // shows that the backend does the filtering.
  const auto reads = tableRequests("riders");
  ASSERT_FALSE(reads.isEmpty());
  EXPECT_TRUE(reads.last().rawQuery.contains("is_free_agent=eq.true"));
  EXPECT_TRUE(reads.last().rawQuery.contains("id=neq.00000000-0000-0000-0000-000000000000"));
}

}  // namespace
}  // namespace qor
