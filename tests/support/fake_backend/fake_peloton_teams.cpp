#include "tests/support/fake_backend/fake_peloton_teams.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_invites_rider.h"
#include "tests/support/fake_backend/fake_suspension.h"
#include "tests/support/fake_backend/fake_row_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::test {

namespace {

const QString kApplications = QStringLiteral("team_applications");

std::optional<QJsonObject> teamRow(FakeBackend& backend, const QString& teamId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("teams")))
    if (v.toObject().value(QStringLiteral("id")).toString() == teamId) return v.toObject();
  return std::nullopt;
}

// The team of the rider's pending application elsewhere, if any.
std::optional<QString> pendingElsewhere(FakeBackend& backend, const QString& teamId, const QString& riderId) {
  for (const QJsonValue& v : backend.table(kApplications)) {
    const QJsonObject r = v.toObject();
    if (r.value(QStringLiteral("rider_id")).toString() != riderId ||
        r.value(QStringLiteral("status")).toString() != u"pending" ||
        r.value(QStringLiteral("team_id")).toString() == teamId)
      continue;
    const std::optional<QJsonObject> team = teamRow(backend, r.value(QStringLiteral("team_id")).toString());
    return team ? team->value(QStringLiteral("name")).toString() : QStringLiteral("another team");
  }
  return std::nullopt;
}

bool hasPending(FakeBackend& backend, const QString& teamId, const QString& riderId) {
  for (const QJsonValue& v : backend.table(kApplications)) {
    const QJsonObject r = v.toObject();
    if (r.value(QStringLiteral("team_id")).toString() == teamId &&
        r.value(QStringLiteral("rider_id")).toString() == riderId &&
        r.value(QStringLiteral("status")).toString() == u"pending")
      return true;
  }
  return false;
}

std::optional<FakeReply> insertPolicy(FakeBackend& backend, const FakeRequest& request) {
  const QJsonValue body = request.json();
  const QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
  QJsonArray filled;
  // The request's own rows count as well: three rows of one POST are three applications.
  QStringList pendingInRequest;
  for (const QJsonValue& v : rows) {
    QJsonObject row = v.toObject();
    const QString rider = row.value(QStringLiteral("rider_id")).toString();
    const QString teamId = row.value(QStringLiteral("team_id")).toString();
    if (request.userId.isEmpty() || rider != request.userId)
      return FakeReply::restError(403, QStringLiteral("42501"),
                                  QStringLiteral("new row violates row-level security policy for table \"team_applications\""));
    if (fakeAccountSuspended(backend, rider))
      return FakeReply::restError(400, QStringLiteral("P0001"), fakeSuspendedJoinRefusal());
    const std::optional<QJsonObject> team = teamRow(backend, teamId);
    if (!team) return FakeReply::restError(409, QStringLiteral("23503"), QStringLiteral("team not found"));
    if (!team->value(QStringLiteral("dissolved_at")).isNull() && !team->value(QStringLiteral("dissolved_at")).isUndefined())
      return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("This team has been dissolved"));
    if (!team->value(QStringLiteral("is_recruiting")).toBool())
      return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("This team is not recruiting"));
    if (racesTheLeague(*team) && !riderHasZwiftId(backend.table(QStringLiteral("riders")), rider))
      return FakeReply::restError(400, QStringLiteral("P0001"), noZwiftIdRefusal());
    if (hasPending(backend, teamId, rider) || pendingInRequest.contains(teamId))
      return FakeReply::restError(409, QStringLiteral("23505"),
                                  QStringLiteral("You already have a pending application to this team"));
    // One application waits at a time, as the invite page's check has it.
    if (const std::optional<QString> other = pendingElsewhere(backend, teamId, rider))
      return FakeReply::restError(400, QStringLiteral("P0001"),
                                  QStringLiteral("You have a pending application to ") + *other +
                                      QStringLiteral(" \u2014 withdraw it first."));
    if (!pendingInRequest.isEmpty()) {
      const std::optional<QJsonObject> other = teamRow(backend, pendingInRequest.first());
      return FakeReply::restError(400, QStringLiteral("P0001"),
                                  QStringLiteral("You have a pending application to ") +
                                      (other ? other->value(QStringLiteral("name")).toString()
                                             : QStringLiteral("another team")) +
                                      QStringLiteral(" \u2014 withdraw it first."));
    }
    if (!row.contains(QStringLiteral("status"))) row.insert(QStringLiteral("status"), QStringLiteral("pending"));
    if (row.value(QStringLiteral("status")).toString() == u"pending") pendingInRequest.append(teamId);
    if (!row.contains(QStringLiteral("answers"))) row.insert(QStringLiteral("answers"), QJsonObject());
    filled.append(row);
  }
  FakeRequest stored = request;
  stored.body = QJsonDocument(filled).toJson(QJsonDocument::Compact);
  FakeReply reply = backend.rest().handle(stored, kApplications);
  if (reply.status >= 200 && reply.status < 300)
    for (const QJsonValue& v : filled)
      endInviteAsksOnApplication(backend, v.toObject().value(QStringLiteral("team_id")).toString(), request.userId);
  return reply;
}

}  // namespace

void installFakePelotonTeams(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRoute("POST", QStringLiteral("/rest/v1/team_applications"),
                  [b](const FakeRequest& request) { return insertPolicy(*b, request); });
}

}  // namespace qor::test
