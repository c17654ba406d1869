// The People queues and the Teams section's League requests: the waiting
// counts and their colours, the routes they open, and the reminder to riders
// without a Zwift ID (league admins only; sent once per reason given, the
// reason asked as for every logged action though the procedure takes none).
#include "app/features/admin_console/console/admin_home_view.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/parts/people_queues_view.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "tests/app/features/admin_console/parts/admin_parts_fixture.h"

namespace qor::test {
namespace {

class PeopleQueuesTest : public AdminPartsTest {};

TEST_F(PeopleQueuesTest, CountsTakeTheirColourAndTheRemindersGoOnce) {
  ConsoleSummary summary;
  summary.available = true;
  summary.counts = {{QStringLiteral("registration_requests"), 0}, {QStringLiteral("zwift_checks"), 1},
                    {QStringLiteral("league_requests"), 2}};
  const auto load = [summary]() -> QCoro::Task<ConsoleSummary> { co_return summary; };
  signInAdmin();
  auto* queues = place(new AdminPeopleQueuesView(&refresh, true, load));
  quiet();
  auto* registration = shown<AdminPill>(QStringLiteral("admin-queue-registration-pill"));
  EXPECT_EQ(registration->text(), QStringLiteral("0"));
  EXPECT_EQ(registration->color(), QorColors::success());
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-queue-zwift-pill"))->color(), QorColors::warning());
  EXPECT_TRUE(shown<AdminCard>(QStringLiteral("admin-queue-zwift"))->isTappable());
  renderAll(QStringLiteral("admin_people_queues"));

  backend.clearRequests();
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_nudge_zwift_ids"), 1);
  click(QStringLiteral("admin-nudge-zwift-btn"));
  clock.advance(400ms);
  settle();
  // The reason is asked for as for every logged action.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-dialog")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("admin-reason-title")), QStringLiteral("Remind riders without a Zwift ID"));
  EXPECT_EQ(textOf(QStringLiteral("admin-reason-message")),
            QStringLiteral("Every rider of the season without a Zwift ID gets a Mail."));
  EXPECT_FALSE(enabled(QStringLiteral("admin-reason-confirm"))) << "a reason first";
  type(QStringLiteral("admin-reason-field"), QStringLiteral("season start"));
  click(QStringLiteral("admin-reason-confirm"));
  clock.advance(400ms);
  settle();
  EXPECT_TRUE(enabled(QStringLiteral("admin-nudge-zwift-btn")));  // no hold while it runs
  backend.releaseStalled();
  quiet();
  EXPECT_EQ(calls("fn_admin_nudge_zwift_ids"), 1);
  // The procedure takes no reason: the typed one is not sent.
  EXPECT_EQ(lastArgs("fn_admin_nudge_zwift_ids"), (QJsonObject{{"p_season", QJsonValue::Null}}));
  EXPECT_EQ(snackText(), QStringLiteral("Reminder sent"));
  EXPECT_TRUE(enabled(QStringLiteral("admin-nudge-zwift-btn")));
  delete queues;

  auto* requests = place(new AdminTeamRequestsView(&refresh, load));
  quiet();
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-queue-league-pill"))->text(), QStringLiteral("2"));
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-queue-league-pill"))->color(), QorColors::warning());
  delete requests;
}

TEST_F(PeopleQueuesTest, TheReminderIsTheLeagueAdminsAndTheCountsComeFromTheSummary) {
  for (const char* role : {"support", "admin"}) {
    signInLenaAs(role);
    backend.clearRequests();
    mount("people", "queues");
    const bool admin = std::string(role) == "admin";
    EXPECT_NE(shown(QStringLiteral("admin-queue-registration")), nullptr) << role;
    EXPECT_EQ(shown(QStringLiteral("admin-nudge-zwift")) != nullptr, admin) << role;
    EXPECT_EQ(calls("fn_admin_console_summary"), 1) << role;
    EXPECT_EQ(refusal([]() -> QCoro::Task<> { co_await AdminConsoleApi::instance().nudgeZwiftIds(); }()),
              admin ? QString() : QStringLiteral("42501"))
        << role;
  }
  // The demo league's Zwift ID checks as their page waits on them: two claims and a dispute.
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-queue-zwift-pill"))->text(), QStringLiteral("3"));
  mount("teams", "requests");
  EXPECT_NE(shown(QStringLiteral("admin-queue-league")), nullptr);
}

}  // namespace
}  // namespace qor::test
