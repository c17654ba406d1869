/*
 * Answers two squad-advice procedures and the "ai-coach" function from the tables held by
 * FakeBackend. Both procedures pass through admit, which checks the arguments, the caller and the
 * stage before any roster is read, then combine the team's active riders with their form,
 * specialty and availability. The coach handler works on its own path: it checks sign-in,
 * configuration and budget, looks up a canned answer and writes the new spending back. Tables are
 * read when a call arrives, so rows changed after installation show up in the next reply.
 */
#include "tests/support/fake_backend/fake_ai_advice.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <variant>

namespace qor::test {

namespace {

// Only these role words count as staff, and isStaff accepts them only on a row scoped to the team
// asked about. A rider holding another role on the team is refused like an outsider.
const QStringList kStaffRoles = {QStringLiteral("owner"), QStringLiteral("manager"), QStringLiteral("ds"),
                                 QStringLiteral("directeur_sportif"), QStringLiteral("coach")};

QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

FakeReply refused(const QString& message) {
  return FakeReply::restError(403, QStringLiteral("42501"), message);
}

// Ownership is read from the team row itself, so an owner needs no "rider_roles" row. A role
// counts only when both its scope type and its scope id match, so a manager of one team is not
// staff of another.
bool isStaff(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject team = v.toObject();
    if (text(team, "id") == teamId && text(team, "owner_id") == userId) return true;
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "rider_id") == userId && text(row, "scope_type") == u"team" && text(row, "scope_id") == teamId &&
        kStaffRoles.contains(text(row, "role")))
      return true;
  }
  return false;
}

// Returns a copy of the first match in table order, so with duplicate rows the earlier one wins.
std::optional<QJsonObject> rowWhere(const FakeBackend& backend, const QString& table, const char* key,
                                    const QString& value) {
  for (const QJsonValue& v : backend.table(table))
    if (text(v.toObject(), key) == value) return v.toObject();
  return std::nullopt;
}

// Keeps table order, which becomes the order of the roster. A rider with two active rows for the
// team is listed once, so neither the roster nor covered_count counts them double.
QStringList currentRiders(const FakeBackend& backend, const QString& teamId) {
  QStringList ids;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "team_id") == teamId && text(row, "status") == u"active" && !ids.contains(text(row, "rider_id")))
      ids << text(row, "rider_id");
  }
  return ids;
}

// The difference is taken before the fraction is dropped, and the cast cuts towards zero: fitness
// 70.9 and fatigue 60.2 give 10, while 50 and 53.5 give -3. A rider without an attributes row has
// form 0, the same as one whose fitness equals their fatigue.
qint64 formOf(const FakeBackend& backend, const QString& riderId) {
  const auto attrs = rowWhere(backend, QStringLiteral("rider_attributes"), "rider_id", riderId);
  if (!attrs) return 0;
  return qint64(attrs->value(QStringLiteral("fitness")).toDouble(0) - attrs->value(QStringLiteral("fatigue")).toDouble(0));
}

// The staff's condition is searched first and returns at once, so an injured rider who answered
// "maybe" reads "injured", not "doubtful". Any other condition word is passed over and the rider's
// own answer for this stage decides.
QString availabilityOf(const FakeBackend& backend, const QString& teamId, const QString& riderId,
                       const QString& stageId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("team_rider_conditions"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "team_id") != teamId || text(row, "rider_id") != riderId) continue;
    const QString word = text(row, "availability");
    if (word == u"injured" || word == u"unavailable") return word;
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("stage_availability"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "stage_id") != stageId || text(row, "rider_id") != riderId) continue;
    if (text(row, "status") == u"maybe") return QStringLiteral("doubtful");
    if (text(row, "status") == u"no") return QStringLiteral("unavailable");
  }
  return QStringLiteral("available");
}

// One specialty may cover several stage types: a time_trialist suits flat, time_trial and
// team_time_trial. An unlisted stage type yields an empty list, and a null specialty reads as
// empty text, so both give false.
bool suits(const QString& specialty, const QString& stageType) {
  static const QHash<QString, QStringList> covers = {
      {QStringLiteral("flat"), {QStringLiteral("sprinter"), QStringLiteral("time_trialist")}},
      {QStringLiteral("hilly"), {QStringLiteral("puncher"), QStringLiteral("classics"), QStringLiteral("baroudeur")}},
      {QStringLiteral("mountainous"), {QStringLiteral("climber"), QStringLiteral("stage_racer")}},
      {QStringLiteral("time_trial"), {QStringLiteral("time_trialist"), QStringLiteral("stage_racer")}},
      {QStringLiteral("team_time_trial"), {QStringLiteral("time_trialist"), QStringLiteral("stage_racer")}},
  };
  return covers.value(stageType).contains(specialty);
}

// The checks both procedures share; the stage row when the call may go on.
std::variant<QJsonObject, FakeReply> admit(FakeBackend& backend, const char* name, const QJsonObject& args,
                                           const FakeRequest& request) {
  // The order of these checks decides which error a caller sees when several apply: wrong
  // arguments first, then a missing sign-in, then the role, then the stage.
  if (auto unknown = fakeUnlessCalledWith(QString::fromLatin1(name), args, {"p_team", "p_stage"})) return *unknown;
  if (request.userId.isEmpty()) return refused(QStringLiteral("not signed in"));
  const QString teamId = args.value(QStringLiteral("p_team")).toString();
  // Checked before the stage is looked up, so someone outside the staff gets 42501 even when the
  // stage does not exist.
  if (!isStaff(backend, request.userId, teamId))
    return refused(QStringLiteral("squad fit is for the team's owner, managers, DS and coach"));
  const auto stage = rowWhere(backend, QStringLiteral("stages"), "id", args.value(QStringLiteral("p_stage")).toString());
  if (!stage) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such stage"));
  return *stage;
}

// Builds the roster rider by rider, joining rows by rider id. A refusal from admit is passed on
// unchanged.
FakeReply lineupContext(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  auto admitted = admit(backend, "fn_recommend_lineup_context", args, request);
  if (auto* reply = std::get_if<FakeReply>(&admitted)) return *reply;
  const QJsonObject stage = std::get<QJsonObject>(admitted);
  const QString teamId = args.value(QStringLiteral("p_team")).toString();
  const QString stageId = text(stage, "id");
  QJsonArray roster;
  for (const QString& riderId : currentRiders(backend, teamId)) {
    // A team member without a "riders" row stays in the roster: the empty object leaves out the
    // name and specialty, because inserting an undefined value drops the key, and rider_v becomes
    // 0.
    const QJsonObject rider = rowWhere(backend, QStringLiteral("riders"), "id", riderId).value_or(QJsonObject());
    roster.append(QJsonObject{
        {QStringLiteral("rider_id"), riderId},
        {QStringLiteral("display_name"), rider.value(QStringLiteral("display_name"))},
        {QStringLiteral("specialty"), rider.value(QStringLiteral("specialty"))},
        {QStringLiteral("form"), formOf(backend, riderId)},
        {QStringLiteral("rider_v"), qint64(std::llround(rider.value(QStringLiteral("zrs")).toDouble(0)))},
        {QStringLiteral("availability"), availabilityOf(backend, teamId, riderId, stageId)},
    });
  }
  return FakeReply::json(QJsonObject{
      {QStringLiteral("stage"), QJsonObject{{QStringLiteral("id"), stageId},
                                            {QStringLiteral("name"), stage.value(QStringLiteral("name"))},
                                            {QStringLiteral("stage_type"), stage.value(QStringLiteral("stage_type"))}}},
      {QStringLiteral("stage_types"), QJsonArray{stage.value(QStringLiteral("stage_type"))}},
      {QStringLiteral("roster"), roster},
  });
}

// The stage argument only selects the season; the rows cover the stage types of all stages sharing
// its season_id. Types no rider suits are kept with a count of 0, since those are the gaps the
// caller looks for.
FakeReply weakestPosition(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  auto admitted = admit(backend, "fn_team_weakest_position", args, request);
  if (auto* reply = std::get_if<FakeReply>(&admitted)) return *reply;
  const QJsonObject stage = std::get<QJsonObject>(admitted);
  const QString teamId = args.value(QStringLiteral("p_team")).toString();
  QList<QJsonObject> stages;
  for (const QJsonValue& v : backend.table(QStringLiteral("stages")))
    if (text(v.toObject(), "season_id") == text(stage, "season_id")) stages << v.toObject();
  // A stable sort keeps stages with equal numbers in table order, so the reply is the same on
  // repeated calls. A stage without a number sorts as 0.
  std::stable_sort(stages.begin(), stages.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return a.value(QStringLiteral("stage_number")).toDouble() < b.value(QStringLiteral("stage_number")).toDouble();
  });
  // Keeps the first appearance of a type: stages that run flat, hilly, flat give two rows, flat
  // and then hilly.
  QStringList types;
  for (const QJsonObject& s : stages)
    if (!types.contains(text(s, "stage_type"))) types << text(s, "stage_type");
  const QStringList riders = currentRiders(backend, teamId);
  QJsonArray rows;
  for (const QString& type : types) {
    qint64 covered = 0;
    // Starts empty rather than at 0 because form can be negative. With suited riders at -8 and -5
    // the best is -5, and without any suited rider the reply holds null.
    std::optional<qint64> best;
    for (const QString& riderId : riders) {
      const auto rider = rowWhere(backend, QStringLiteral("riders"), "id", riderId);
      if (!rider || !suits(text(*rider, "specialty"), type)) continue;
      ++covered;
      const qint64 form = formOf(backend, riderId);
      if (!best || form > *best) best = form;
    }
    rows.append(QJsonObject{{QStringLiteral("stage_type"), type},
                            {QStringLiteral("covered_count"), covered},
                            {QStringLiteral("best_form"), best ? QJsonValue(*best) : QJsonValue(QJsonValue::Null)}});
  }
  return FakeReply::json(rows);
}

// The function's errors are plain JSON bodies with a status, unlike the procedures' restError
// replies.
FakeReply coachRefusal(int status, QJsonObject body) {
  return FakeReply::json(body, status);
}

// The checks run from sign-in to configuration, budget and body, so a malformed request made when
// the budget is spent gets 429, not 400. A refused call costs nothing, since spending is written
// only once an answer has been found.
FakeReply aiCoach(FakeBackend& backend, const FakeRequest& request) {
  if (request.userId.isEmpty())
    return coachRefusal(401, {{QStringLiteral("error"), QStringLiteral("unauthorized")},
                              {QStringLiteral("message"), QStringLiteral("Sign in to ask the AI coach.")}});
  QJsonArray settings = backend.table(QStringLiteral("ai_coach_settings"));
  // An empty settings table gives an empty object, whose missing "configured" reads as false and
  // leads to the 503 below.
  QJsonObject budget = settings.isEmpty() ? QJsonObject() : settings.first().toObject();
  if (!budget.value(QStringLiteral("configured")).toBool(false))
    return coachRefusal(503, {{QStringLiteral("error"), QStringLiteral("ai_not_configured")}});
  const qint64 spent = qint64(budget.value(QStringLiteral("spent_micro_usd")).toDouble(0));
  const qint64 cap = qint64(budget.value(QStringLiteral("cap_micro_usd")).toDouble(0));
  // Compares what was spent before this call, so the last answer may pass the cap: with a cap of
  // 1000, 900 spent and a cost of 300, the call is answered and leaves 1200, and the next one is
  // refused. A cap of 0 refuses at once.
  if (spent >= cap)
    return coachRefusal(429, {{QStringLiteral("error"), QStringLiteral("quota_exceeded")},
                              {QStringLiteral("spent_micro_usd"), spent},
                              {QStringLiteral("cap_micro_usd"), cap}});
  const QJsonObject body = request.json().toObject();
  const QJsonValue feature = body.value(QStringLiteral("feature"));
  const QJsonValue prompt = body.value(QStringLiteral("prompt"));
  const auto bad = [] { return coachRefusal(400, {{QStringLiteral("error"), QStringLiteral("bad_request")}}); };
  if (!feature.isString() || !prompt.isString() || prompt.toString().trimmed().isEmpty()) return bad();
  const auto answer = rowWhere(backend, QStringLiteral("ai_coach_answers"), "feature", feature.toString());
  if (!answer) return bad();
  const qint64 cost = qint64(answer->value(QStringLiteral("cost_micro_usd")).toDouble(0));
  budget.insert(QStringLiteral("spent_micro_usd"), spent + cost);
  if (!settings.isEmpty()) {
    // The settings are a local copy, so the changed row has to go back through setTable for the
    // next call to see the new total.
    settings[0] = budget;
    backend.setTable(QStringLiteral("ai_coach_settings"), settings);
  }
  return FakeReply::json(QJsonObject{{QStringLiteral("text"), answer->value(QStringLiteral("text"))},
                                     {QStringLiteral("input_tokens"), answer->value(QStringLiteral("input_tokens"))},
                                     {QStringLiteral("output_tokens"), answer->value(QStringLiteral("output_tokens"))},
                                     {QStringLiteral("cost_micro_usd"), cost}});
}

}  // namespace

// The handlers keep a reference to the backend, so it must outlive them.
void installFakeAiAdvice(FakeBackend& backend) {
  if (!backend.rpc().has(QStringLiteral("fn_recommend_lineup_context")))
    backend.onRpc(QStringLiteral("fn_recommend_lineup_context"),
                  [&backend](const QJsonObject& args, const FakeRequest& r) { return lineupContext(backend, args, r); });
  if (!backend.rpc().has(QStringLiteral("fn_team_weakest_position")))
    backend.onRpc(QStringLiteral("fn_team_weakest_position"),
                  [&backend](const QJsonObject& args, const FakeRequest& r) { return weakestPosition(backend, args, r); });
  // Both tables are inputs of the "ai-coach" handler, which reads them straight from the backend
  // and not through REST.
  backend.rest().closeToClients(QStringLiteral("ai_coach_settings"));
  backend.rest().closeToClients(QStringLiteral("ai_coach_answers"));
  if (!backend.functions().has(QStringLiteral("ai-coach")))
    backend.onFunction(QStringLiteral("ai-coach"), [&backend](const FakeRequest& r) { return aiCoach(backend, r); });
}

}  // namespace qor::test
