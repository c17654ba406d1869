/*
 * Answers a team's request to move up one division by checking it against the team's step-up
 * status and then writing the result into the backend's tables. The request passes through a chain
 * of refusals: caller, status, season, points and target division. The first one that applies is
 * the answer. The status is fetched by asking the same backend as the same caller, so a programmed
 * or seeded status steers the outcome. Both table writes come after the last refusal, which means
 * a refused request changes nothing.
 */
#include "tests/support/fake_backend/fake_qualification.h"

#include "lib/base/checked_number.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_roster.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <optional>

namespace qor::test {

namespace {

// A missing, null or non-string value reads as an empty string, so comparisons need no check of
// their own.
QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, QStringLiteral("P0001"), message);
}

// True for the owner in the team's row or for a holder of the manager role scoped to that team;
// other roles do not count.
bool managesTeam(const FakeBackend& b, const QString& user, const QString& team) {
  for (const QJsonValue& v : b.table(QStringLiteral("teams"))) {
    const QJsonObject t = v.toObject();
    // Ownership counts while dissolved_at is not a string, so the owner of a dissolved team does
    // not pass by this route.
    if (text(t, "id") == team && text(t, "owner_id") == user && !t.value(u"dissolved_at").isString()) return true;
  }
  for (const QJsonValue& v : b.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == user && text(r, "scope_type") == u"team" && text(r, "scope_id") == team &&
        text(r, "role") == u"manager")
      return true;
  }
  return false;
}

std::optional<QJsonObject> rowWithId(const FakeBackend& b, const char* table, const QString& id) {
  for (const QJsonValue& v : b.table(QString::fromLatin1(table)))
    if (text(v.toObject(), "id") == id) return v.toObject();
  return std::nullopt;
}

// Whether `to` is the division one tier above the team's own in `season`.
// A division this backend does not hold (a test's own status) is taken as
// the status names it.
bool isTheDivisionAbove(const FakeBackend& b, const QString& team, const QString& season, const QString& to) {
  // Both divisions are looked up first, because a target the backend does not hold is accepted
  // even when the team's own division is unknown too.
  const std::optional<QJsonObject> row = rowWithId(b, "teams", team);
  const std::optional<QJsonObject> own = row ? rowWithId(b, "divisions", text(*row, "division_id")) : std::nullopt;
  const std::optional<QJsonObject> above = rowWithId(b, "divisions", to);
  if (!above) return true;
  if (!own) return false;
  const auto tier = [](const QJsonObject& d) {
    return jsonInteger<qint64>(d.value(u"tier"), OutOfRange::refuse).value_or(0);
  };
  // Tiers count downwards, with the smaller number higher: from tier 3 the target must be tier 2,
  // and 1 or 3 is refused.
  return text(*above, "season_id") == season && tier(*above) == tier(*own) - 1;
}

// The team's step-up status as this backend answers it to the caller.
QJsonObject statusOf(FakeBackend& b, const FakeRequest& request, const QString& team) {
  // Copying the caller's request keeps the user on it, so the status is the one this caller would
  // see.
  FakeRequest asked = request;
  asked.path = QStringLiteral("/rest/v1/rpc/fn_division_step_up_status");
  asked.body = QJsonDocument(QJsonObject{{QStringLiteral("p_team"), team}}).toJson(QJsonDocument::Compact);
  const FakeReply reply = b.answer(asked);
  // A failed status call becomes an empty object, which the caller reads as not visible and
  // refuses.
  if (reply.status != 200) return {};
  return fakeParseJson(reply.body).toObject();
}

FakeReply requestStepUp(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(QStringLiteral("fn_request_division_step_up"), args,
                                        {QStringLiteral("p_team"), QStringLiteral("p_season")}))
    return *wrong;
  const QString team = args.value(u"p_team").toString();
  if (request.userId.isEmpty() || !managesTeam(b, request.userId, team))
    return FakeReply::restError(403, QStringLiteral("42501"),
                                QStringLiteral("Only the team's manager can step the team up."));
  const QJsonObject status = statusOf(b, request, team);
  // Comparing with true makes a missing, null or non-boolean allowed count as no. The first reason
  // is shown if it is text.
  if (!status.value(u"visible").toBool() || status.value(u"allowed") != QJsonValue(true)) {
    const QJsonArray reasons = status.value(u"reasons").toArray();
    return refuse(reasons.isEmpty() || !reasons.first().isString()
                      ? QStringLiteral("This team cannot step up now.")
                      : reasons.first().toString());
  }
  const QString season = args.value(u"p_season").toString();
  if (season.isEmpty() || season != text(status, "season_id"))
    return refuse(QStringLiteral("Step-ups are open for the season being set up only."));
  // A status without a cost counts as 500 and one without a balance as 0, so a status with neither
  // is refused for lack of points. A balance equal to the cost is enough and leaves 0.
  const qint64 cost = jsonInteger<qint64>(status.value(u"cost"), OutOfRange::refuse).value_or(500);
  const qint64 balance = jsonInteger<qint64>(status.value(u"balance"), OutOfRange::refuse).value_or(0);
  if (balance < cost) return refuse(QStringLiteral("Not enough qualification points for the step-up."));
  const QJsonObject to = status.value(u"to_division").toObject();
  // A team steps up from its own division, one tier, whatever a status says.
  if (text(to, "id").isEmpty() || !isTheDivisionAbove(b, team, season, text(to, "id")))
    return refuse(QStringLiteral("There is no division above this one."));

  QJsonArray events = b.table(QStringLiteral("qualification_point_events"));
  // The spending is logged as a negative event: a cost of 500 on a balance of 620 adds a row of
  // -500 and answers 120 as the balance after.
  events.append(QJsonObject{{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {QStringLiteral("team_id"), team},
                            {QStringLiteral("season_id"), season},
                            {QStringLiteral("source"), QStringLiteral("step_up_spent")},
                            {QStringLiteral("event_ref"), to.value(u"id")},
                            {QStringLiteral("points"), -cost},
                            {QStringLiteral("created_at"), fakeNowText()}});
  b.setTable(QStringLiteral("qualification_point_events"), events);
  // The list is rebuilt without the team's rows for this season, so the new enrolment replaces the
  // old one; its other seasons stay.
  QJsonArray enrolments;
  for (const QJsonValue& v : b.table(QStringLiteral("team_division_enrollments"))) {
    const QJsonObject e = v.toObject();
    if (text(e, "team_id") == team && text(e, "season_id") == season) continue;
    enrolments.append(e);
  }
  enrolments.append(QJsonObject{{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                {QStringLiteral("team_id"), team},
                                {QStringLiteral("season_id"), season},
                                {QStringLiteral("division_id"), to.value(u"id")},
                                {QStringLiteral("status"), QStringLiteral("active")}});
  b.setTable(QStringLiteral("team_division_enrollments"), enrolments);
  return FakeReply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("approved")},
                                     {QStringLiteral("to_division"), to},
                                     {QStringLiteral("points_spent"), cost},
                                     {QStringLiteral("points_balance_after"), balance - cost}});
}

}  // namespace

void installFakeQualification(FakeBackend& backend) {
  backend.installProcedure("fn_request_division_step_up", requestStepUp);
}

}  // namespace qor::test
