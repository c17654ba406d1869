/*
 * Answers one procedure from seeded tables. A request passes the parameter check, the sign-in
 * check and the membership check before any deadline is read; the team's rows are then filtered by
 * date, given the line-up's current state where there is one, sorted, and joined with the team's
 * name and readiness figures. Nothing is written or kept between calls, so each answer follows the
 * tables as they stand.
 */
#include "tests/support/fake_backend/fake_team_week.h"

#include "tests/support/fake_backend/fake_row_fields.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_lineups.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>

#include <algorithm>
#include <vector>

namespace qor::test {

namespace {

const QString kDeadlines = QStringLiteral("team_week_deadlines");
const QString kReadiness = QStringLiteral("team_week_readiness");

// The team's owner and its active riders are its members.
bool isMember(const FakeBackend& backend, const QString& teamId, const QString& userId) {
  // Ownership counts while the team is not dissolved. The roster pass below doesn't look at the
  // team's own row, so a rider's membership doesn't depend on "dissolved_at".
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject team = v.toObject();
    if (text(team, "id") == teamId && text(team, "owner_id") == userId && !isSet(team, "dissolved_at")) return true;
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    // A roster row seeded without a status counts as active; any other status than "active" gives
    // no membership.
    if (text(row, "team_id") == teamId && text(row, "rider_id") == userId &&
        (!isSet(row, "status") || text(row, "status") == u"active"))
      return true;
  }
  return false;
}

QString teamName(const FakeBackend& backend, const QString& teamId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("teams")))
    if (text(v.toObject(), "id") == teamId) return text(v.toObject(), "name");
  return {};
}

FakeReply week(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  // This check comes first, so a call with wrong parameter names answers as an unknown function
  // even when nobody is signed in.
  if (!fakeHasParameters(args, {QStringLiteral("p_team")}))
    return fakeUnknownFunction(QStringLiteral("fn_team_week"), args);
  if (request.userId.isEmpty())
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QString team = args.value(QStringLiteral("p_team")).toString();
  if (team.isEmpty() || !isMember(backend, team, request.userId))
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("not a member of this team"));
  const QDateTime horizon = clock().nowDateTime().toUTC().addDays(7);
  std::vector<std::pair<QDateTime, QJsonObject>> due;
  for (const QJsonValue& v : backend.table(kDeadlines)) {
    QJsonObject row = v.toObject();
    if (text(row, "team_id") != team) continue;
    const QDateTime at = QDateTime::fromString(text(row, "due_at"), Qt::ISODateWithMs);
    // A row due exactly at the horizon stays, since the comparison is strict. A row whose "due_at"
    // can't be parsed has no date to compare and stays too.
    if (at.isValid() && at > horizon) continue;
    if (text(row, "kind") == u"stage_lineup" && text(row, "route").startsWith(u"/stage/")) {
      // A League line-up's row says what its board holds; once it locks
      // there is nothing left to do for it this week.
      const QString stage = text(row, "route").mid(7);
      if (const std::optional<QJsonObject> lineup = fakeLineupSummary(backend, stage, team)) {
        if (text(*lineup, "state") == u"locked") continue;
        row.insert(QStringLiteral("state"), lineup->value(QStringLiteral("state")));
      }
    }
    row.remove(QStringLiteral("team_id"));
    due.emplace_back(at, row);
  }
  // The sort is stable, so deadlines due at the same moment keep the order of the table.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QJsonArray deadlines;
  for (const auto& [at, row] : due) deadlines.append(row);
  // A team without a readiness row still gets every field, with zeros and empty lists.
  QJsonObject readiness{{QStringLiteral("riders"), 0},
                        {QStringLiteral("not_answered"), QJsonArray()},
                        {QStringLiteral("unavailable"), QJsonArray()},
                        {QStringLiteral("no_zwift_id"), 0},
                        {QStringLiteral("no_discord"), 0}};
  // A seeded row replaces the defaults as a whole and isn't merged with them, so a field it leaves
  // out is absent from the answer. With several rows for a team the last one counts.
  for (const QJsonValue& v : backend.table(kReadiness))
    if (text(v.toObject(), "team_id") == team) {
      readiness = v.toObject();
      readiness.remove(QStringLiteral("team_id"));
    }
  return FakeReply::json(QJsonObject{{QStringLiteral("team_id"), team},
                                     {QStringLiteral("team_name"), teamName(backend, team)},
                                     {QStringLiteral("deadlines"), deadlines},
                                     {QStringLiteral("readiness"), readiness}});
}

}  // namespace

void installFakeTeamWeek(FakeBackend& backend) {
  // Only the procedure reads these rows.
  backend.rest().closeToClients(kDeadlines);
  backend.rest().closeToClients(kReadiness);
  backend.installProcedure("fn_team_week", &week);
}

}  // namespace qor::test
