// The console search's matching, the home's queues and season words, and
// the home summary's fallback on a backend without the console's procedures.
#include "app/features/admin_console/console/admin_console_search.h"
#include "app/features/admin_console/console/admin_console_users.h"
#include "app/features/admin_console/console/admin_home_view.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Reduces tools to their labels, in the order given, so that a mismatch prints readable names and
// a wrong order fails as well as a wrong set.
QStringList labelsOf(const QList<AdminTool>& tools) {
  QStringList out;
  for (const AdminTool& t : tools) out.append(t.label);
  return out;
}

TEST(AdminToolSearch, EveryWordMustOccur) {
  const QList<AdminTool>& all = adminToolCatalogue();
  // Asserted rather than expected: the cases below index the catalogue by number, so a changed
  // size has to stop the test first. Inserting or reordering an entry shifts those numbers too.
  ASSERT_EQ(all.size(), 23);
  struct Case {
    const char* query;
    QList<int> want;  // catalogue numbers from 1
  };
  // "STOP   Season" must find the same entry as "stop season", so case and repeated spaces don't
  // count. A blank query finds nothing, not the whole catalogue.
  const Case cases[] = {{"pause", {1}},       {"zwift", {5, 8}},   {"publish", {3, 14}}, {"ban", {15, 18}},
                        {"stop season", {1}}, {"STOP   Season", {1}}, {"", {}},        {"   ", {}},
                        {"zzz", {}}};
  for (const Case& c : cases) {
    QStringList want;
    // The numbers start at 1 and the list at 0: "zwift" with {5, 8} reads all[4] and all[7].
    for (int n : c.want) want.append(all[n - 1].label);
    EXPECT_EQ(labelsOf(matchAdminTools(QString::fromLatin1(c.query))), want) << c.query;
  }
}

TEST(AdminRiderTeamSearch, TwoCharactersAndAtMostEight) {
  QList<AdminSearchRider> riders;
  // All twelve names, "Anna 0" to "Anna 11", contain both queries. The empty result for "a"
  // therefore comes from its length, and the 8 for "an" from the cap.
  for (int i = 0; i < 12; ++i) riders.append({QString::number(i), QStringLiteral("Anna %1").arg(i), std::nullopt});
  EXPECT_TRUE(matchAdminRiders(riders, QStringLiteral("a")).isEmpty());
  EXPECT_EQ(matchAdminRiders(riders, QStringLiteral("an")).size(), 8);
  AdminTeamRow tagged;
  tagged.id = QStringLiteral("t1");
  tagged.name = QStringLiteral("Harbour Flyers");
  tagged.tag = QStringLiteral("HFX");
  EXPECT_EQ(matchAdminTeams({tagged}, QStringLiteral("hfx")).size(), 1);  // by tag alone
  EXPECT_TRUE(matchAdminTeams({tagged}, QStringLiteral("zz")).isEmpty());
}

TEST(AdminConsoleUsers, HighestRoleScopesAndSearch) {
  // Rider b has neither display_name nor is_free_agent, which exercises both defaults.
  const QJsonArray riders{QJsonObject{{"id", "a"}, {"display_name", "Petra"}, {"is_free_agent", false}},
                          QJsonObject{{"id", "b"}, {"rider_type", "Sprinter"}},
                          QJsonObject{{"id", "c"}, {"display_name", "Lena"}, {"is_free_agent", true}}};
  // Rider a's captain row must not show up among the league roles, and the other two keep their
  // row order. The admin row has no rider_id and must not add a fourth user.
  const QJsonArray roles{QJsonObject{{"rider_id", "a"}, {"role", "press"}},
                         QJsonObject{{"rider_id", "a"}, {"role", "executive_staff"}},
                         QJsonObject{{"rider_id", "a"}, {"role", "captain"}}, QJsonObject{{"role", "admin"}},
                         QJsonObject{{"rider_id", "c"}, {"role", "support"}}};
  const QList<AdminConsoleUser> users = adminConsoleUsers(riders, roles);
  ASSERT_EQ(users.size(), 3);
  EXPECT_EQ(users[0].highestRole, QStringLiteral("executive_staff"));
  EXPECT_EQ(users[0].leagueRoles, (QStringList{QStringLiteral("press"), QStringLiteral("executive_staff")}));
  EXPECT_EQ(users[1].displayName, QStringLiteral("Unknown"));
  EXPECT_TRUE(users[1].freeAgent);  // absent counts as a free agent
  const auto ids = [](const QList<AdminConsoleUser>& list) {
    QStringList out;
    for (const AdminConsoleUser& u : list) out.append(u.riderId);
    return out;
  };
  // Riders a and c qualify through executive_staff and support; b has no role row.
  EXPECT_EQ(ids(filterAdminConsoleUsers(users, QStringLiteral("staff"), {})), (QStringList{"a", "c"}));
  EXPECT_EQ(ids(filterAdminConsoleUsers(users, QStringLiteral("free"), {})), (QStringList{"b", "c"}));
  EXPECT_EQ(ids(filterAdminConsoleUsers(users, QStringLiteral("team"), {})), (QStringList{"a"}));
  // The search ignores case and outer spaces, and reaches the rider type: " SPRINT " finds
  // "Sprinter". The next line shows that it reaches role names too.
  EXPECT_EQ(ids(filterAdminConsoleUsers(users, QStringLiteral("all"), QStringLiteral(" SPRINT "))), (QStringList{"b"}));
  EXPECT_EQ(ids(filterAdminConsoleUsers(users, QStringLiteral("all"), QStringLiteral("support"))), (QStringList{"c"}));
}

TEST(AdminHomeQueues, AllElevenInOrderWithTheirPlaces) {
  // Just two counts are set, yet all eleven queues must still be listed.
  ConsoleSummary s;
  s.counts.insert(QStringLiteral("jobs_failed_24h"), 2);
  s.counts.insert(QStringLiteral("registration_requests"), 1);
  const QList<HomeQueue> q = homeQueues(s);
  ASSERT_EQ(q.size(), 11);
  QStringList keys;
  for (const HomeQueue& e : q) keys.append(e.key);
  // The checks by position below rest on this order: q[4] is reports, q[7] jobs and q[9] results.
  EXPECT_EQ(keys, (QStringList{"registration", "league", "zwift", "tickets", "reports", "erasure", "exports", "jobs",
                               "discord", "results", "zrl"}));
  EXPECT_EQ(q[0].route, QStringLiteral("/admin/registration-requests"));
  EXPECT_EQ(q[0].count, 1);
  EXPECT_TRUE(q[7].failure);
  EXPECT_EQ(q[7].section, QStringLiteral("system"));
  EXPECT_EQ(q[4].part, QStringLiteral("tickets"));
  EXPECT_FALSE(q[9].failure);
}

TEST(AdminHomeQueues, SeasonStatusWords) {
  // The last pair shows that a status without a word of its own comes back unchanged.
  for (const auto& [status, word] : {std::pair{"active", "Dizuro"}, std::pair{"pre_season", "Pre-season"},
                                     std::pair{"transfer_window", "Transfer window"}, std::pair{"archived", "archived"}})
    EXPECT_EQ(adminSeasonStatusWord(QString::fromLatin1(status)), QString::fromLatin1(word));
}

QCoro::Task<qint64> count(qint64 n) {
  co_return n;
}
QCoro::Task<qint64> failingCount() {
  throw Error(QStringLiteral("SocketException"), QStringLiteral("down"));
  // Never reached, but co_return makes this a coroutine: the error then surfaces when the task is
  // awaited, not at the call itself. The other throwing helpers do the same.
  co_return 0;
}
QCoro::Task<ConsoleSummary> missing() {
  throw Error(QStringLiteral("PostgrestException"), QStringLiteral("Could not find the function"),
              QStringLiteral("PGRST202"));
  co_return ConsoleSummary{};
}
// Same exception type as missing(), so only the code and message can tell a refusal from an absent
// function.
QCoro::Task<ConsoleSummary> refused() {
  throw Error(QStringLiteral("PostgrestException"), QStringLiteral("league staff only"), QStringLiteral("42501"));
  co_return ConsoleSummary{};
}
// Answers without an error but carries no queues, which must also lead to the fallback.
QCoro::Task<ConsoleSummary> withoutQueues() {
  co_return ConsoleSummary::fromJson(QJsonObject{{"people", QJsonObject{}}});
}

TEST(AdminHomeSummary, FallsBackOnAnOlderBackendOnly) {
  HomeSummarySources sources;
  sources.registrationRequests = [] { return count(2); };
  sources.leagueRequests = [] { return failingCount(); };
  sources.zwiftChecks = [] { return count(1); };
  for (auto summary : {&missing, &withoutQueues}) {
    sources.summary = summary;
    const ConsoleSummary s = run(loadHomeSummaryFrom(sources));
    EXPECT_FALSE(s.available);
    EXPECT_EQ(s.count(QStringLiteral("registration_requests")), 2);
    EXPECT_EQ(s.count(QStringLiteral("league_requests")), 0);  // a failed count is 0
    // The failed league count before it must not cost the remaining counts their values.
    EXPECT_EQ(s.count(QStringLiteral("zwift_checks")), 1);
  }
  sources.summary = &refused;
  // settle turns the raised error into a value the test can inspect. The count sources are still
  // set, so a wrong fallback would succeed here and leave failure empty.
  Settled<ConsoleSummary> failed = run(settle(loadHomeSummaryFrom(sources)));
  EXPECT_TRUE(failed.failure);  // a refusal is raised: the loader shows its error line
}

}  // namespace
}  // namespace qor::test
