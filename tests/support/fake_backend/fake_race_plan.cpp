#include "tests/support/fake_backend/fake_race_plan.h"

#include "tests/support/fake_backend/fake_stage_pages.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_lineups.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

namespace qor::test {

namespace {

constexpr int kMaxPhases = 12;
constexpr int kMaxMoments = 24;
constexpr int kMaxStrategy = 280;
constexpr int kMaxNotes = 4000;
constexpr int kMaxName = 60;
constexpr int kMaxNote = 500;

const QString kPlans = QStringLiteral("team_stage_plans");

FakeReply refuse(const QString& code, const QString& message) { return FakeReply::restError(400, code, message); }
FakeReply denied() { return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("permission denied")); }

QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

struct Membership {
  bool member = false;
  bool staff = false;
};

Membership membership(const FakeBackend& backend, const QString& teamId, const QString& userId) {
  Membership m;
  if (userId.isEmpty()) return m;
  for (const QJsonValue& row : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = row.toObject();
    if (text(r, "team_id") != teamId || text(r, "rider_id") != userId || text(r, "status") == u"left") continue;
    m.member = true;
    const QString role = text(r, "role");
    if (role == u"manager" || role == u"ds" || role == u"coach") m.staff = true;
  }
  return m;
}

QString riderName(const FakeBackend& backend, const QString& id) {
  for (const QJsonValue& row : backend.table(QStringLiteral("riders")))
    if (text(row.toObject(), "id") == id) return text(row.toObject(), "display_name");
  return QStringLiteral("Staff");
}

QJsonObject findRow(const QJsonArray& rows, const QString& key, const QString& value) {
  for (const QJsonValue& row : rows)
    if (text(row.toObject(), key.toLatin1().constData()) == value) return row.toObject();
  return {};
}

qsizetype planIndex(const QJsonArray& plans, const QString& stageId, const QString& teamId) {
  for (qsizetype i = 0; i < plans.size(); ++i) {
    const QJsonObject r = plans[i].toObject();
    if (text(r, "stage_id") == stageId && text(r, "team_id") == teamId) return i;
  }
  return -1;
}

// "2026-12-27T10:00:00.123456+00:00" to microseconds since the epoch; the
// backend stores microseconds, so that is the precision a base must match.
std::optional<qint64> micros(const QString& value) {
  static const QRegularExpression re(QStringLiteral(R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)(?:\.(\d{1,6}))?(Z|[+-]\d\d:\d\d)$)"));
  const QRegularExpressionMatch m = re.match(value);
  if (!m.hasMatch()) return std::nullopt;
  const QDateTime whole = QDateTime::fromString(m.captured(1) + m.captured(3), Qt::ISODate);
  if (!whole.isValid()) return std::nullopt;
  return whole.toSecsSinceEpoch() * 1000000 + m.captured(2).leftJustified(6, QLatin1Char('0')).toLongLong();
}

// Now, with microseconds, later than every stamp handed out before.
QString stampNow() {
  static qint64 last = 0;
  qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000 + 137;
  if (now <= last) now = last + 1;
  last = now;
  const QDateTime at = QDateTime::fromSecsSinceEpoch(now / 1000000, Qt::UTC);
  return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('.') +
         QString::number(now % 1000000).rightJustified(6, QLatin1Char('0')) + QStringLiteral("+00:00");
}

QStringList writers(const FakeBackend& backend, const QString& teamId) {
  QStringList names;
  for (const QJsonValue& row : backend.table(QStringLiteral("team_riders"))) {
    const QString id = text(row.toObject(), "rider_id");
    if (text(row.toObject(), "team_id") == teamId && membership(backend, teamId, id).staff &&
        !names.contains(riderName(backend, id)))
      names.append(riderName(backend, id));
  }
  return names;
}

// Why the plan can no longer change: the row's own reason, else a finished
// stage's; none while it may.
QJsonValue closedReason(const FakeBackend& backend, const QString& stageId, const QJsonObject& row) {
  if (!row.value("closed").toString().trimmed().isEmpty()) return row.value("closed");
  const QJsonObject stage = findRow(backend.table(QStringLiteral("stages")), QStringLiteral("id"), stageId);
  if (text(stage, "status") == u"completed") return QStringLiteral("the stage is finished");
  return QJsonValue();
}

QJsonObject viewOf(const FakeBackend& backend, const QString& stageId, const QString& teamId, const Membership& m,
                   const QJsonObject& extra = {}) {
  const QJsonArray plans = backend.table(kPlans);
  const qsizetype at = planIndex(plans, stageId, teamId);
  const QJsonObject row = at >= 0 ? plans[at].toObject() : QJsonObject{};
  QJsonObject view{
      {QStringLiteral("stage_id"), stageId},
      {QStringLiteral("team_id"), teamId},
      {QStringLiteral("team_name"), findRow(backend.table(QStringLiteral("teams")), QStringLiteral("id"), teamId)
                                        .value(QStringLiteral("name"))},
      {QStringLiteral("races"), row.contains("races") ? row.value("races") : QJsonValue(true)},
      {QStringLiteral("status"), row.contains("status") ? row.value("status") : QJsonValue(QStringLiteral("none"))},
      {QStringLiteral("draft"), m.staff ? row.value("draft") : QJsonValue()},
      {QStringLiteral("published"), row.value("published")},
      {QStringLiteral("published_at"), row.value("published_at")},
      {QStringLiteral("updated_at"), m.staff ? row.value("updated_at") : QJsonValue()},
      {QStringLiteral("updated_by"), row.value("updated_by")},
      {QStringLiteral("published_by"), row.value("published_by")},
      {QStringLiteral("dirty"), row.value("dirty").toBool()},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("read_draft"), m.staff},
                                           {QStringLiteral("edit"), m.staff},
                                           {QStringLiteral("publish"), m.staff}}},
      {QStringLiteral("closed"), closedReason(backend, stageId, row)},
      {QStringLiteral("writers"), QJsonArray::fromStringList(writers(backend, teamId))},
      {QStringLiteral("announced"), row.contains("announced") ? row.value("announced") : QJsonValue(true)},
  };
  for (auto it = extra.begin(); it != extra.end(); ++it) view.insert(it.key(), it.value());
  return view;
}

std::optional<QString> overLong(const QJsonObject& plan) {
  const auto longer = [](const QJsonValue& v, int max) { return v.isString() && v.toString().size() > max; };
  if (longer(plan.value("strategy"), kMaxStrategy)) return QStringLiteral("The headline is too long");
  if (longer(plan.value("notes"), kMaxNotes)) return QStringLiteral("The notes are too long");
  for (const QJsonValue& p : plan.value("phases").toArray())
    if (longer(p.toObject().value("name"), kMaxName) || longer(p.toObject().value("note"), kMaxNote))
      return QStringLiteral("A phase text is too long");
  for (const QJsonValue& k : plan.value("key_moments").toArray())
    if (longer(k.toObject().value("description"), kMaxNote) || longer(k.toObject().value("km_mark"), kMaxName))
      return QStringLiteral("A key moment text is too long");
  const QJsonObject roles = plan.value("role_instructions").toObject();
  for (auto it = roles.begin(); it != roles.end(); ++it)
    if (longer(it.value(), kMaxNote)) return QStringLiteral("A role instruction is too long");
  return std::nullopt;
}

FakeReply stagePlan(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString stageId = args.value("p_stage").toString(), teamId = args.value("p_team").toString();
  const Membership m = membership(backend, teamId, request.userId);
  if (!m.member) return denied();
  return FakeReply::json(viewOf(backend, stageId, teamId, m));
}

FakeReply savePlan(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString stageId = args.value("p_stage").toString(), teamId = args.value("p_team").toString();
  const Membership m = membership(backend, teamId, request.userId);
  if (!m.staff) return denied();
  QJsonObject plan = args.value("p_plan").toObject();
  const QJsonValue base = plan.take(QStringLiteral("base_updated_at"));
  if (plan.value("phases").toArray().size() > kMaxPhases)
    return refuse(QStringLiteral("22023"), QStringLiteral("A plan has at most 12 phases"));
  if (plan.value("key_moments").toArray().size() > kMaxMoments)
    return refuse(QStringLiteral("22023"), QStringLiteral("A plan has at most 24 key moments"));
  if (const std::optional<QString> message = overLong(plan)) return refuse(QStringLiteral("22023"), *message);

  QJsonArray plans = backend.table(kPlans);
  const qsizetype at = planIndex(plans, stageId, teamId);
  QJsonObject row = at >= 0 ? plans[at].toObject()
                            : QJsonObject{{QStringLiteral("stage_id"), stageId}, {QStringLiteral("team_id"), teamId}};
  if (closedReason(backend, stageId, row).isString())
    return refuse(QStringLiteral("P0001"), QStringLiteral("The plan is fixed"));
  if (row.value("draft").isObject()) {
    const std::optional<qint64> stored = micros(row.value("updated_at").toString());
    const std::optional<qint64> sent = base.isString() ? micros(base.toString()) : std::nullopt;
    if (!sent || sent != stored)
      return refuse(QStringLiteral("40001"), QStringLiteral("The plan was saved by someone else in the meantime"));
  }
  row.insert(QStringLiteral("draft"), plan);
  row.insert(QStringLiteral("updated_at"), stampNow());
  row.insert(QStringLiteral("updated_by"), riderName(backend, request.userId));
  const bool published = row.value("status").toString() == u"published";
  if (!published) row.insert(QStringLiteral("status"), QStringLiteral("draft"));
  row.insert(QStringLiteral("dirty"), published ? row.value("published") != QJsonValue(plan) : true);
  if (at >= 0)
    plans[at] = row;
  else
    plans.append(row);
  backend.setTable(kPlans, plans);
  return FakeReply::json(viewOf(backend, stageId, teamId, m));
}

FakeReply publishPlan(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString stageId = args.value("p_stage").toString(), teamId = args.value("p_team").toString();
  const Membership m = membership(backend, teamId, request.userId);
  if (!m.staff) return denied();
  QJsonArray plans = backend.table(kPlans);
  const qsizetype at = planIndex(plans, stageId, teamId);
  if (at < 0 || !plans[at].toObject().value("draft").isObject())
    return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("There is no draft to publish"));
  QJsonObject row = plans[at].toObject();
  if (closedReason(backend, stageId, row).isString())
    return refuse(QStringLiteral("P0001"), QStringLiteral("The plan is fixed"));
  row.insert(QStringLiteral("published"), row.value("draft"));
  row.insert(QStringLiteral("published_at"), stampNow());
  row.insert(QStringLiteral("published_by"), riderName(backend, request.userId));
  row.insert(QStringLiteral("status"), QStringLiteral("published"));
  row.insert(QStringLiteral("dirty"), false);
  const QJsonValue gate = row.value("gate");
  row.insert(QStringLiteral("announced"), gate.isString() ? false : true);
  plans[at] = row;
  backend.setTable(kPlans, plans);
  qint64 told = 0;
  if (!gate.isString())
    for (const QJsonValue& r : backend.table(QStringLiteral("team_riders")))
      if (text(r.toObject(), "team_id") == teamId && text(r.toObject(), "rider_id") != request.userId) ++told;
  return FakeReply::json(viewOf(backend, stageId, teamId, m,
                                {{QStringLiteral("notified"), told}, {QStringLiteral("gate"), gate}}));
}

FakeReply briefingFacts(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString stageId = args.value("p_stage").toString();
  const QJsonObject stage = findRow(backend.table(QStringLiteral("stages")), QStringLiteral("id"), stageId);
  if (stage.isEmpty()) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such stage"));
  QJsonObject answer{{QStringLiteral("stage"), QJsonObject{{QStringLiteral("stage_id"), stageId},
                                                           {QStringLiteral("distance_km"), stage.value("distance_km")},
                                                           {QStringLiteral("elevation_m"), stage.value("elevation_m")}}},
                     {QStringLiteral("league_time"), stage.value("race_date")},
                     {QStringLiteral("timezone"), QStringLiteral("Europe/Copenhagen")},
                     {QStringLiteral("history"), fakeRouteHistory(backend, stageId)}};
  if (args.contains("p_team")) {
    const QString teamId = args.value("p_team").toString();
    if (!membership(backend, teamId, request.userId).member) return denied();
    answer.insert(QStringLiteral("team"),
                  QJsonObject{{QStringLiteral("team_id"), teamId},
                              {QStringLiteral("name"), findRow(backend.table(QStringLiteral("teams")),
                                                               QStringLiteral("id"), teamId)
                                                           .value(QStringLiteral("name"))}});
  }
  return FakeReply::json(answer);
}

FakeReply coachView(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString teamId = args.value("p_team").toString();
  const Membership m = membership(backend, teamId, request.userId);
  if (!m.staff) return denied();
  QJsonArray riders;
  for (const QJsonValue& r : backend.table(QStringLiteral("team_riders"))) {
    const QString id = text(r.toObject(), "rider_id");
    if (text(r.toObject(), "team_id") == teamId)
      riders.append(QJsonObject{{QStringLiteral("rider_id"), id}, {QStringLiteral("name"), riderName(backend, id)}});
  }
  return FakeReply::json(QJsonObject{
      {QStringLiteral("team_id"), teamId},
      {QStringLiteral("team_name"),
       findRow(backend.table(QStringLiteral("teams")), QStringLiteral("id"), teamId).value(QStringLiteral("name"))},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("view_availability"), true},
                                           {QStringLiteral("condition_edit"), true}}},
      {QStringLiteral("riders"), riders}});
}

FakeReply raceDesk(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString teamId = args.value("p_team").toString();
  if (!membership(backend, teamId, request.userId).member) return denied();
  const qint64 wanted = args.value("p_stages").toInteger(3);
  QJsonArray stages;
  const QJsonArray plans = backend.table(kPlans);
  for (const QJsonValue& s : backend.table(QStringLiteral("stages"))) {
    const QJsonObject stage = s.toObject();
    if (stages.size() >= wanted || text(stage, "status") == u"completed" || text(stage, "status") == u"cancelled")
      continue;
    const qsizetype at = planIndex(plans, text(stage, "id"), teamId);
    const QJsonObject row = at >= 0 ? plans[at].toObject() : QJsonObject{};
    const QJsonObject draft = row.value("draft").toObject();
    stages.append(QJsonObject{
        {QStringLiteral("stage_id"), stage.value("id")},
        {QStringLiteral("stage_number"), stage.value("stage_number")},
        {QStringLiteral("name"), stage.value("name")},
        {QStringLiteral("stage_type"), stage.value("stage_type")},
        {QStringLiteral("race_date"), stage.value("race_date")},
        {QStringLiteral("world"), stage.value("world")},
        {QStringLiteral("route_name"), stage.value("route_name")},
        {QStringLiteral("plan"),
         QJsonObject{{QStringLiteral("status"), row.value("status").toString(QStringLiteral("none"))},
                     {QStringLiteral("published_at"), row.value("published_at")},
                     {QStringLiteral("dirty"), row.value("dirty").toBool()},
                     {QStringLiteral("has_briefing"), draft.value("strategy").isString() ||
                                                          draft.value("notes").isString()},
                     {QStringLiteral("dials"), draft.value("dials").toObject().size()},
                     {QStringLiteral("phases"), draft.value("phases").toArray().size()},
                     {QStringLiteral("key_moments"), draft.value("key_moments").toArray().size()}}},
    });
  }
  return FakeReply::json(QJsonObject{
      {QStringLiteral("team_id"), teamId},
      {QStringLiteral("team_name"),
       findRow(backend.table(QStringLiteral("teams")), QStringLiteral("id"), teamId).value(QStringLiteral("name"))},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("view_availability"), true}}},
      {QStringLiteral("stages"), stages}});
}

// A seeded race desk reads what the stage pages read: the stage's stored
// times, the line-up as its board holds it (counted, locked once its deadline
// passed) and the plan as it was last saved or published. The seed keeps the
// rest (objective, availability, names).
QJsonObject withStoredDesk(const FakeBackend& backend, QJsonObject desk) {
  const QString teamId = text(desk, "team_id");
  const QJsonArray plans = backend.table(kPlans);
  QJsonArray stages = desk.value("stages").toArray();
  for (qsizetype i = 0; i < stages.size(); ++i) {
    QJsonObject stage = stages[i].toObject();
    const QString stageId = text(stage, "stage_id");
    const QJsonObject row = findRow(backend.table(QStringLiteral("stages")), QStringLiteral("id"), stageId);
    for (const char* key : {"race_date", "lineup_deadline"})
      if (row.contains(QLatin1String(key))) stage.insert(QLatin1String(key), row.value(QLatin1String(key)));
    if (const std::optional<QJsonObject> lineup = fakeLineupSummary(backend, stageId, teamId)) {
      stage.insert(QStringLiteral("lineup"), *lineup);
      stage.insert(QStringLiteral("locked"), text(*lineup, "state") == u"locked");
    }
    const qsizetype at = planIndex(plans, stageId, teamId);
    if (at >= 0) {
      const QJsonObject stored = plans[at].toObject();
      QJsonObject plan = stage.value("plan").toObject();
      plan.insert(QStringLiteral("status"), stored.value("status").toString(QStringLiteral("none")));
      plan.insert(QStringLiteral("published_at"), stored.value("published_at"));
      plan.insert(QStringLiteral("dirty"), stored.value("dirty").toBool());
      plan.insert(QStringLiteral("announced"), stored.value("announced").toBool());
      stage.insert(QStringLiteral("plan"), plan);
    }
    stages[i] = stage;
  }
  desk.insert(QStringLiteral("stages"), stages);
  return desk;
}

void followStoredDesk(FakeBackend& backend) {
  const QString name = QStringLiteral("fn_team_race_desk");
  FakeRpcHandler seeded = backend.rpc().handler(name);
  if (!seeded) return;
  FakeBackend* b = &backend;
  backend.onRpc(name, [b, seeded](const QJsonObject& args, const FakeRequest& request) {
    FakeReply reply = seeded(args, request);
    if (reply.status != 200) return reply;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    if (!doc.isObject()) return reply;
    return FakeReply::json(withStoredDesk(*b, doc.object()));
  });
}

void install(FakeBackend& backend, const char* name,
             FakeReply (*handler)(FakeBackend&, const QJsonObject&, const FakeRequest&)) {
  const QString procedure = QString::fromLatin1(name);
  if (backend.rpc().has(procedure)) return;
  backend.onRpc(procedure, [&backend, handler](const QJsonObject& args, const FakeRequest& request) {
    if (request.userId.isEmpty())
      return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
    return handler(backend, args, request);
  });
}

}  // namespace

void installFakeRacePlan(FakeBackend& backend) {
  install(backend, "fn_team_stage_plan", stagePlan);
  install(backend, "fn_team_save_plan", savePlan);
  install(backend, "fn_team_publish_plan", publishPlan);
  install(backend, "fn_stage_briefing_facts", briefingFacts);
  install(backend, "fn_team_coach_view", coachView);
  if (backend.rpc().has(QStringLiteral("fn_team_race_desk")))
    followStoredDesk(backend);
  else
    install(backend, "fn_team_race_desk", raceDesk);
}

}  // namespace qor::test
