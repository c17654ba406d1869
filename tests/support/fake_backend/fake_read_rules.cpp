#include "tests/support/fake_backend/fake_read_rules.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"
#include "tests/support/fake_backend/fake_row_fields.h"
#include "tests/support/fake_backend/fake_row_policies.h"

#include <QJsonArray>

namespace qor::test {

namespace {

using RowPolicy = FakeRest::RowPolicy;

bool leagueStaff(const FakeBackend& b, const QString& userId) {
  return !userId.isEmpty() && fakeIsLeagueStaff(fakeLeagueRoles(b, userId));
}

// The team's people: its staff and the riders on its roster now.
bool ofTeam(const FakeBackend& b, const QString& teamId, const QString& userId) {
  if (teamId.isEmpty() || userId.isEmpty()) return false;
  return fakeIsTeamStaff(b, teamId, userId) || fakeTeamOfRider(b, userId) == teamId;
}

// The rider himself, the staff of the team he rides for, league staff.
RowPolicy riderAndHisStaff(FakeBackend* b, const char* riderColumn) {
  const QString key = QString::fromLatin1(riderColumn);
  return [b, key](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    const QString rider = row.value(key).toString();
    return rider == userId || fakeIsTeamStaff(*b, fakeTeamOfRider(*b, rider), userId) || leagueStaff(*b, userId);
  };
}

// A procedure about one team ("p_team") reads the team's money under the
// caller's rules: the team's people and league staff get its answer, anyone
// else the answer of no readable rows (`nothing`).
void teamsPeopleOnly(FakeBackend& backend, const char* name, QJsonValue nothing) {
  const QString procedure = QString::fromLatin1(name);
  const FakeRpcHandler answer = backend.rpc().handler(procedure);
  if (!answer) return;
  FakeBackend* b = &backend;
  backend.onRpc(procedure, [b, answer, nothing](const QJsonObject& args, const FakeRequest& request) {
    const QString team = args.value(u"p_team").toString();
    if (!ofTeam(*b, team, request.userId) && !leagueStaff(*b, request.userId)) return FakeReply::json(nothing);
    return answer(args, request);
  });
}

FakeReply deniedFunction(const QString& name, const FakeRequest& request) {
  // 42501 is 401 to the anonymous key, 403 to a signed-in caller.
  return FakeReply::restError(request.userId.isEmpty() ? 401 : 403, QStringLiteral("42501"),
                              QStringLiteral("permission denied for function ") + name);
}

// A figure the league shows every member (a team's committed salary beside
// its cap): any signed-in account reads it, the anonymous key is refused.
void signedInOrRefused(FakeBackend& backend, const char* name) {
  const QString procedure = QString::fromLatin1(name);
  const FakeRpcHandler answer = backend.rpc().handler(procedure);
  if (!answer) return;
  backend.onRpc(procedure, [answer, procedure](const QJsonObject& args, const FakeRequest& request) {
    if (request.userId.isEmpty()) return deniedFunction(procedure, request);
    return answer(args, request);
  });
}

// A procedure about one team's money ("p_team") that the app shows only to
// the team: its people and league staff get the answer, anyone else the
// refusal.
void teamsPeopleOrRefused(FakeBackend& backend, const char* name) {
  const QString procedure = QString::fromLatin1(name);
  const FakeRpcHandler answer = backend.rpc().handler(procedure);
  if (!answer) return;
  FakeBackend* b = &backend;
  backend.onRpc(procedure, [b, answer, procedure](const QJsonObject& args, const FakeRequest& request) {
    const QString team = args.value(u"p_team").toString();
    if (!ofTeam(*b, team, request.userId) && !leagueStaff(*b, request.userId))
      return deniedFunction(procedure, request);
    return answer(args, request);
  });
}

// An account's balance under the ledger's own read rule: a club's to the
// club's staff, a rider's pouch and dowry to the rider, every one to league
// staff; anyone else is refused.
void balanceUnderLedgerRule(FakeBackend& backend) {
  const QString procedure = QStringLiteral("credit_balance");
  const FakeRpcHandler answer = backend.rpc().handler(procedure);
  if (!answer) return;
  FakeBackend* b = &backend;
  backend.onRpc(procedure, [b, answer, procedure](const QJsonObject& args, const FakeRequest& request) {
    const QJsonObject entry{{QStringLiteral("account_kind"), args.value(u"p_account_kind")},
                            {QStringLiteral("account_id"), args.value(u"p_account_id")}};
    if (!b->rest().rowVisible(QStringLiteral("credit_ledger"), entry, request.userId))
      return deniedFunction(procedure, request);
    return answer(args, request);
  });
}

}  // namespace

void installFakeReadRules(FakeBackend& backend) {
  FakeBackend* b = &backend;
  FakeRest& rest = backend.rest();

  rest.setRowPolicy(QStringLiteral("credit_ledger"), [b](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    if (leagueStaff(*b, userId)) return true;
    const QString account = text(row, "account_id");
    if (text(row, "account_kind") == u"club") return fakeIsTeamStaff(*b, account, userId);
    return account == userId;
  });
  rest.setRowPolicy(QStringLiteral("contracts"), [b](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    return text(row, "rider_id") == userId || fakeIsTeamStaff(*b, text(row, "club_id"), userId) ||
           leagueStaff(*b, userId);
  });
  rest.setRowPolicy(QStringLiteral("stage_availability"), riderAndHisStaff(b, "rider_id"));
  rest.setRowPolicy(QStringLiteral("transfer_at_risk"), [b](const QJsonObject& row, const QString& userId) {
    if (userId.isEmpty()) return false;
    return text(row, "rider_id") == userId || fakeIsTeamStaff(*b, text(row, "team_id"), userId) ||
           leagueStaff(*b, userId);
  });
  for (const char* table : {"team_tactics", "team_stage_plans", "stage_lineups"})
    rest.setRowPolicy(QString::fromLatin1(table), [b](const QJsonObject& row, const QString& userId) {
      return ofTeam(*b, text(row, "team_id"), userId) || leagueStaff(*b, userId);
    });
  rest.setRowPolicy(QStringLiteral("league_join_requests"), [b](const QJsonObject& row, const QString& userId) {
    return fakeIsTeamStaff(*b, text(row, "team_id"), userId) || leagueStaff(*b, userId);
  });
  for (const char* table : {"zwift_admin_log", "plane_tasks"})
    rest.setRowPolicy(QString::fromLatin1(table),
                      [b](const QJsonObject&, const QString& userId) { return leagueStaff(*b, userId); });
  rest.setColumnRule(QStringLiteral("rider_last_seen"), QStringLiteral("exact_last_seen_at"), riderAndHisStaff(b, "id"));

  teamsPeopleOnly(backend, "fn_club_finance", QJsonValue::Null);
  teamsPeopleOnly(backend, "fn_roster_salaries", QJsonArray{});
  signedInOrRefused(backend, "fn_team_committed_salary");
  teamsPeopleOrRefused(backend, "fn_team_sponsor_terms");
  balanceUnderLedgerRule(backend);
}

}  // namespace qor::test
