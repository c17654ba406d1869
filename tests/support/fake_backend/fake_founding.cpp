/*
 * Lets a signed-in rider found a team and keeps his personal answers in step with it. Founding
 * writes the team, its roster entry, the manager role and the end of his pending applications.
 * Three route handlers then read those tables to complete the capabilities, the home summary and
 * the home board, which were seeded before the team existed. Each first looks at the seeded answer
 * and declines with nullopt when the tables hold nothing for the caller or the seed already covers
 * it.
 */
#include "tests/support/fake_backend/fake_founding.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_roster.h"
#include "tests/support/fake_backend/fake_suspension.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace qor::test {

namespace {

// What the owner of a team may do there, as the backend answers it for the demo manager.
const QStringList& ownerCapabilities() {
  // Built on the first call and shared by reference afterwards.
  static const QStringList keys{QStringLiteral("roles.assign"),       QStringLiteral("roles.assign_manager"),
                                QStringLiteral("plan.edit"),          QStringLiteral("comms.staff"),
                                QStringLiteral("squad.plan"),         QStringLiteral("objective.race.set"),
                                QStringLiteral("weekday.enter_free"), QStringLiteral("applications.review"),
                                QStringLiteral("events.manage"),      QStringLiteral("lineup.edit"),
                                QStringLiteral("lineup.submit"),      QStringLiteral("availability.view_team"),
                                QStringLiteral("roster.release"),     QStringLiteral("team.message"),
                                QStringLiteral("development.notes"),  QStringLiteral("zrl.lineup"),
                                QStringLiteral("condition.edit"),     QStringLiteral("training.view"),
                                QStringLiteral("roster.invite"),      QStringLiteral("roster.numbers"),
                                QStringLiteral("availability.own"),   QStringLiteral("race_role.read_own"),
                                QStringLiteral("plan.read_published")};
  return keys;
}

// Anything that is not a string, null included, reads as empty.
QString text(const QJsonObject& o, const char* key) {
  return o.value(QLatin1StringView(key)).toString();
}

// P0001 is the code PostgreSQL gives an exception raised in a procedure; the message is the
// sentence the caller gets to see.
FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, QStringLiteral("P0001"), message);
}

// The caller's undissolved team, or an empty object.
QJsonObject ownedTeam(FakeBackend& b, const QString& user) {
  // A team without an owner reads as owner "", which would match a signed-out caller if he were
  // not turned away here.
  if (user.isEmpty()) return {};
  for (const QJsonValue& v : b.table(QStringLiteral("teams"))) {
    const QJsonObject t = v.toObject();
    // Only a text in "dissolved_at" marks a team as dissolved; null and a missing key both mean it
    // still exists.
    if (text(t, "owner_id") == user && !t.value(u"dissolved_at").isString()) return t;
  }
  return {};
}

// The caller's active roster row, or an empty object.
QJsonObject rosterRow(FakeBackend& b, const QString& user) {
  // An empty id is ruled out for the same reason as in ownedTeam. Rows in another status are
  // passed over, so a rider who has only those counts as riding for nobody.
  if (user.isEmpty()) return {};
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == user && text(r, "status") == u"active") return r;
  }
  return {};
}

// Unlike ownedTeam this also finds dissolved teams. An unknown id gives an empty object, whose
// fields then read as empty.
QJsonObject teamById(FakeBackend& b, const QString& id) {
  for (const QJsonValue& v : b.table(QStringLiteral("teams")))
    if (text(v.toObject(), "id") == id) return v.toObject();
  return {};
}

// Why the caller may not found a team; empty when they may.
QString blockReason(FakeBackend& b, const QString& user) {
  // The order decides which sentence is shown: someone who both owns and rides for "Alpha" reads
  // "You already own Alpha." createTeam and the block-reason procedure share this function, so
  // asking beforehand and trying anyway give the same reason.
  if (fakeAccountSuspended(b, user)) return QStringLiteral("Your account is suspended, so you can't create a team.");
  if (const QJsonObject owned = ownedTeam(b, user); !owned.isEmpty())
    return QStringLiteral("You already own ") + text(owned, "name") + QStringLiteral(".");
  if (const QJsonObject row = rosterRow(b, user); !row.isEmpty())
    return QStringLiteral("You already ride for ") + text(teamById(b, text(row, "team_id")), "name") +
           QStringLiteral(".");
  return {};
}

// Every check comes before the first write, so a refused call leaves all tables as they were.
FakeReply createTeam(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty())
    return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
  // Trimmed before the check, so a name of blanks counts as missing and stored names carry no
  // outer spaces.
  const QString name = text(args, "p_name").trimmed();
  const QString tag = text(args, "p_tag").trimmed();
  if (name.isEmpty() || tag.isEmpty())
    return refuse(QStringLiteral("create_team_with_founders: a name and a tag are needed"));
  if (const QString reason = blockReason(b, request.userId); !reason.isEmpty()) return refuse(reason);

  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Taken once, so the team's creation and the applications it ends carry the same time.
  const QString now = fakeNowText();
  QJsonArray teams = b.table(QStringLiteral("teams"));
  // A default QJsonValue is null, so unset columns are present as null instead of missing. The
  // division is taken over only when it is text.
  teams.append(QJsonObject{
      {QStringLiteral("id"), id},
      {QStringLiteral("name"), name},
      {QStringLiteral("tag"), tag},
      {QStringLiteral("commitment"), text(args, "p_commitment")},
      {QStringLiteral("owner_id"), request.userId},
      {QStringLiteral("division_id"), args.value(u"p_division").isString() ? args.value(u"p_division") : QJsonValue()},
      {QStringLiteral("league_status"), QStringLiteral("manager")},
      {QStringLiteral("created_at"), now},
      {QStringLiteral("dissolved_at"), QJsonValue()},
      {QStringLiteral("founded_year"), QDate::currentDate().year()},
      {QStringLiteral("is_recruiting"), false},
      {QStringLiteral("requirements"), QJsonValue()},
      {QStringLiteral("logo_url"), QJsonValue()},
      {QStringLiteral("banner_url"), QJsonValue()},
      {QStringLiteral("card_design"), QJsonValue()},
      {QStringLiteral("language"), QJsonValue()},
      {QStringLiteral("total_points"), 0},
  });
  b.setTable(QStringLiteral("teams"), teams);
  addToRoster(b, id, request.userId, QStringLiteral("manager"));
  // Kept apart from the roster entry because they are read apart: rosterRow looks at
  // "team_riders", while the summary's "team_roles" come from this table.
  QJsonArray roles = b.table(QStringLiteral("rider_roles"));
  roles.append(QJsonObject{{QStringLiteral("rider_id"), request.userId},
                           {QStringLiteral("role"), QStringLiteral("manager")},
                           {QStringLiteral("scope_type"), QStringLiteral("team")},
                           {QStringLiteral("scope_id"), id}});
  b.setTable(QStringLiteral("rider_roles"), roles);
  // A founder rides for the team he founded: his applications elsewhere end
  // with the founding, as the other clubs' asks do.
  QJsonArray applications = b.table(QStringLiteral("team_applications"));
  bool ended = false;
  for (qsizetype i = 0; i < applications.size(); ++i) {
    QJsonObject a = applications[i].toObject();
    // Only pending applications are withdrawn; decided ones keep their status and review time.
    if (text(a, "rider_id") != request.userId || text(a, "status") != u"pending") continue;
    a.insert(QStringLiteral("status"), QStringLiteral("withdrawn"));
    a.insert(QStringLiteral("reviewed_at"), now);
    applications[i] = a;
    ended = true;
  }
  // The table is stored again only if an application really changed.
  if (ended) b.setTable(QStringLiteral("team_applications"), applications);
  // The answer is the bare id as a JSON string, not the team's row.
  return FakeReply::json(id);
}

// The answer the backend has programmed or seeded for the call, parsed.
std::optional<QJsonValue> seededAnswer(FakeBackend& b, const FakeRequest& request, const QString& name) {
  // Asks the procedure registry directly. Nothing registered, a status other than 200 and an empty
  // body all come back as nullopt, which callers must keep apart from a seeded null.
  if (!b.rpc().has(name)) return std::nullopt;
  const FakeReply reply = b.rpc().handle(request, name, b.rest());
  if (reply.status != 200) return std::nullopt;
  // QJsonDocument takes only an array or an object at the top level, while a procedure may answer
  // a bare null or string. Inside brackets, null becomes [null] and its first element is the
  // value; an empty body becomes [] and is caught below.
  const QJsonDocument doc = QJsonDocument::fromJson("[" + reply.body + "]");
  if (!doc.isArray() || doc.array().isEmpty()) return std::nullopt;
  return doc.array().first();
}

std::optional<FakeReply> capabilitiesWithOwnTeam(FakeBackend& b, const FakeRequest& request) {
  const QJsonObject owned = ownedTeam(b, request.userId);
  if (owned.isEmpty()) return std::nullopt;
  const std::optional<QJsonValue> seeded = seededAnswer(b, request, QStringLiteral("fn_my_capabilities"));
  if (!seeded) return std::nullopt;
  QJsonArray rows = seeded->toArray();
  // A team the seed already lists keeps its seeded rights, and a second row for it is never added.
  for (const QJsonValue& v : std::as_const(rows))
    if (text(v.toObject(), "team_id") == text(owned, "id")) return std::nullopt;
  // The other teams' rows stay in front: a seed of [] becomes one row, a seed with two other teams
  // becomes three.
  rows.append(QJsonObject{{QStringLiteral("team_id"), owned.value(u"id")},
                          {QStringLiteral("capabilities"), QJsonArray::fromStringList(ownerCapabilities())}});
  return FakeReply::json(rows);
}

// Starts from the roster row and not from ownership, so it serves any active rider whose seeded
// summary has no team, not just founders.
std::optional<FakeReply> summaryWithOwnRoster(FakeBackend& b, const FakeRequest& request) {
  const QJsonObject row = rosterRow(b, request.userId);
  if (row.isEmpty()) return std::nullopt;
  const std::optional<QJsonValue> seeded = seededAnswer(b, request, QStringLiteral("fn_my_home_summary"));
  if (!seeded) return std::nullopt;
  QJsonObject summary = seeded->toObject();
  // A seed that names a roster row is left whole, so its figures are not mixed with the tables'.
  if (summary.value(u"roster_row").isObject()) return std::nullopt;
  const QJsonObject team = teamById(b, text(row, "team_id"));
  // Counted from the table on each call: three active rows and one in another status give 3.
  int rosterSize = 0;
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders")))
    if (text(v.toObject(), "team_id") == text(row, "team_id") && text(v.toObject(), "status") == u"active")
      ++rosterSize;
  QJsonArray teamRoles;
  for (const QJsonValue& v : b.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    // The scope has to be this very team; league roles and roles in other teams stay out.
    if (text(r, "rider_id") == request.userId && text(r, "scope_type") == u"team" &&
        text(r, "scope_id") == text(row, "team_id"))
      teamRoles.append(r.value(u"role"));
  }
  // Qt's JSON objects are values, so this is a copy that must be inserted again for the change to
  // show in the summary. Its other fields are kept.
  QJsonObject rider = summary.value(u"rider").toObject();
  rider.insert(QStringLiteral("is_free_agent"), false);
  summary.insert(QStringLiteral("rider"), rider);
  summary.insert(QStringLiteral("roster_row"), QJsonObject{{QStringLiteral("team_id"), row.value(u"team_id")},
                                                           {QStringLiteral("season_id"), row.value(u"season_id")},
                                                           {QStringLiteral("role"), row.value(u"role")},
                                                           {QStringLiteral("team_name"), team.value(u"name")}});
  summary.insert(QStringLiteral("team_roles"), teamRoles);
  summary.insert(QStringLiteral("team"), QJsonObject{{QStringLiteral("id"), team.value(u"id")},
                                                     {QStringLiteral("name"), team.value(u"name")},
                                                     {QStringLiteral("total_points"), team.value(u"total_points")},
                                                     {QStringLiteral("roster_size"), rosterSize},
                                                     {QStringLiteral("owner_id"), team.value(u"owner_id")}});
  return FakeReply::json(summary);
}

// A founder's home board names the team he founded, with the owner's rights,
// where the seed has none for him (he rode for nobody when it was written).
std::optional<FakeReply> boardOfOwnTeam(FakeBackend& b, const FakeRequest& request) {
  const QJsonObject owned = ownedTeam(b, request.userId);
  if (owned.isEmpty()) return std::nullopt;
  const std::optional<QJsonValue> seeded = seededAnswer(b, request, QStringLiteral("fn_my_home_board"));
  // Only a board that names a team is kept. Unlike the two handlers above, this one goes on when
  // there is no seeded answer at all.
  if (seeded && seeded->isObject() && seeded->toObject().value(u"team_id").isString()) return std::nullopt;
  // Built from scratch, so nothing of a teamless seed is carried over. The line-up and the next
  // stage are null and "mine" is an empty object.
  return FakeReply::json(QJsonObject{
      {QStringLiteral("team_id"), owned.value(u"id")},
      {QStringLiteral("team_name"), owned.value(u"name")},
      {QStringLiteral("staff"), true},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("lineup_edit"), true},
                                           {QStringLiteral("view_availability"), true},
                                           {QStringLiteral("money_manage"), true},
                                           {QStringLiteral("finances_view"), true},
                                           {QStringLiteral("squad_plan"), true}}},
      {QStringLiteral("lineup"), QJsonValue::Null},
      {QStringLiteral("next_stage"), QJsonValue::Null},
      {QStringLiteral("mine"), QJsonObject{}}});
}

}  // namespace

// The first two procedures are registered only where none exists yet, so an answer registered
// before this call wins.
void installFakeFounding(FakeBackend& backend) {
  FakeBackend* b = &backend;
  if (!backend.rpc().has(QStringLiteral("create_team_with_founders")))
    backend.onRpc(QStringLiteral("create_team_with_founders"),
                  [b](const QJsonObject& args, const FakeRequest& request) { return createTeam(*b, args, request); });
  if (!backend.rpc().has(QStringLiteral("fn_my_create_team_block_reason")))
    backend.onRpc(QStringLiteral("fn_my_create_team_block_reason"),
                  [b](const QJsonObject&, const FakeRequest& request) {
                    const QString reason = blockReason(*b, request.userId);
                    // Null, not an empty string, tells the caller that he may found a team.
                    return FakeReply::json(reason.isEmpty() ? QJsonValue() : QJsonValue(reason));
                  });
  // Hooked in as routes and not as procedures: the seeded procedures stay registered under their
  // names, where seededAnswer still needs them.
  backend.onRoute("POST", QStringLiteral("/rest/v1/rpc/fn_my_capabilities"),
                  [b](const FakeRequest& request) { return capabilitiesWithOwnTeam(*b, request); });
  backend.onRoute("POST", QStringLiteral("/rest/v1/rpc/fn_my_home_summary"),
                  [b](const FakeRequest& request) { return summaryWithOwnRoster(*b, request); });
  backend.onRoute("POST", QStringLiteral("/rest/v1/rpc/fn_my_home_board"),
                  [b](const FakeRequest& request) { return boardOfOwnTeam(*b, request); });
}

}  // namespace qor::test
