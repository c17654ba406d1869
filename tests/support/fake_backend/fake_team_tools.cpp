/*
 * Lets a fake backend enforce who may change a team's roles, captaincy, trophies and vision. The
 * two role procedures check the caller against the "teams" and "rider_roles" tables, then rebuild
 * the whole "rider_roles" array and store it in one go. Trophy deletes run the ordinary table
 * handling over a filtered table, while vision writes are vetted beforehand and otherwise get no
 * reply from here. The state lives in the backend's tables, so a role changed by one request
 * decides what a later caller may do.
 */
#include "tests/support/fake_backend/fake_team_tools.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

// A missing, null or non-string value reads as an empty string, so ids must be stored as JSON
// strings to be matched.
QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

FakeReply denied(const QString& message) {
  return FakeReply::restError(403, QStringLiteral("42501"), message);
}

// With undissolved set, the team counts only while its "dissolved_at" is null or absent. The role
// checks leave it unset and look at ownership alone.
bool ownsTeam(const FakeBackend& backend, const QString& userId, const QString& teamId, bool undissolved = false) {
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject team = v.toObject();
    if (text(team, "id") == teamId && text(team, "owner_id") == userId)
      return !undissolved || team.value(QStringLiteral("dissolved_at")).isNull() ||
             team.value(QStringLiteral("dissolved_at")).isUndefined();
  }
  return false;
}

// The scope type is compared as well as the id, so a role held in another kind of scope does not
// count even if the ids are equal.
bool holdsRole(const FakeBackend& backend, const QString& userId, const QString& teamId, const QStringList& roles) {
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "rider_id") == userId && text(row, "scope_type") == u"team" && text(row, "scope_id") == teamId &&
        roles.contains(text(row, "role")))
      return true;
  }
  return false;
}

bool assigner(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  return ownsTeam(backend, userId, teamId) || holdsRole(backend, userId, teamId, {QStringLiteral("manager")});
}

// These four columns together identify a role; roleRow() must write the same ones, or a role just
// granted would not be found again.
bool isRoleRow(const QJsonObject& row, const QString& teamId, const QString& riderId, const QString& role) {
  return text(row, "scope_type") == u"team" && text(row, "scope_id") == teamId && text(row, "rider_id") == riderId &&
         text(row, "role") == role;
}

QJsonObject roleRow(const QString& teamId, const QString& riderId, const QString& role) {
  return QJsonObject{{QStringLiteral("rider_id"), riderId},
                     {QStringLiteral("role"), role},
                     {QStringLiteral("scope_type"), QStringLiteral("team")},
                     {QStringLiteral("scope_id"), teamId}};
}

FakeReply setRole(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  const QString rider = text(args, "p_rider");
  const QString role = text(args, "p_role");
  const bool on = args.value(QStringLiteral("p_on")).toBool();
  // The empty check comes first because a team row without an owner reads as owner "", which an
  // anonymous caller's empty id would equal.
  if (request.userId.isEmpty() || !assigner(backend, request.userId, team))
    return denied(QStringLiteral("Only the owner or a manager can change roles"));
  // A manager passes the check above but stops here, both when granting and when removing the
  // role.
  if (role == u"manager" && !ownsTeam(backend, request.userId, team))
    return denied(QStringLiteral("Only the owner can assign manager"));
  QJsonArray rows = backend.table(QStringLiteral("rider_roles"));
  bool had = false;
  QJsonArray kept;
  for (const QJsonValue& v : std::as_const(rows)) {
    if (isRoleRow(v.toObject(), team, rider, role)) {
      had = true;
      // Granting keeps the existing row as it is; removing drops every row that matches,
      // duplicates included.
      if (on) kept.append(v);
      continue;
    }
    kept.append(v);
  }
  if (on && !had) kept.append(roleRow(team, rider, role));
  backend.setTable(QStringLiteral("rider_roles"), kept);
  // Granting a role already held gives true != true, so "changed" is false; removing a held one
  // gives false != true, so it is true.
  return FakeReply::json(QJsonObject{{QStringLiteral("changed"), on != had}});
}

FakeReply setCaptaincy(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  const QString rider = text(args, "p_rider");
  const QString role = text(args, "p_role");
  // The role is checked before the caller, so a wrong role answers 400 even to someone who may not
  // assign.
  if (role != u"captain" && role != u"vice_captain")
    return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("p_role must be captain or vice_captain"));
  if (request.userId.isEmpty() || !assigner(backend, request.userId, team))
    return denied(QStringLiteral("Only the owner or a manager can change roles"));
  const QString other = role == u"captain" ? QStringLiteral("vice_captain") : QStringLiteral("captain");
  // Example: A is captain, B is vice captain, and B is made captain. A's captain row and B's vice
  // captain row are dropped and a captain row for B is appended, so A ends with neither captaincy.
  bool had = false;
  QJsonArray kept;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject row = v.toObject();
    const bool thisTeam = text(row, "scope_type") == u"team" && text(row, "scope_id") == team;
    if (thisTeam && text(row, "role") == role) {
      if (text(row, "rider_id") == rider) {
        had = true;
        kept.append(v);
      }
      continue;  // the captaincy moves
    }
    // Only this rider's other captaincy goes; another rider holding it keeps it.
    if (thisTeam && text(row, "role") == other && text(row, "rider_id") == rider) continue;
    kept.append(v);
  }
  if (!had) kept.append(roleRow(team, rider, role));
  backend.setTable(QStringLiteral("rider_roles"), kept);
  return FakeReply::json(QJsonObject{{QStringLiteral("changed"), !had}});
}

// Runs the table's own handling over the rows the caller may touch, as row
// security does: the others are neither changed nor returned.
FakeReply withinPolicy(FakeBackend& backend, const FakeRequest& request, const QString& table,
                       const std::function<bool(const QJsonObject&)>& visible) {
  QJsonArray shown;
  QJsonArray hidden;
  for (const QJsonValue& v : backend.table(table)) (visible(v.toObject()) ? shown : hidden).append(v);
  // While the request is handled the table holds just the visible rows, so no filter in the
  // request can reach the hidden ones. Returning before they are put back would lose them.
  backend.setTable(table, shown);
  const FakeReply reply = backend.rest().handle(request, table);
  // Read again because the handling may have changed the rows. Hidden rows go to the end, so a, b,
  // c with b hidden becomes a, c, b.
  QJsonArray after = backend.table(table);
  for (const QJsonValue& v : std::as_const(hidden)) after.append(v);
  backend.setTable(table, after);
  return reply;
}

bool visionWriter(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  return assigner(backend, userId, teamId) ||
         holdsRole(backend, userId, teamId, {QStringLiteral("deputy_manager"), QStringLiteral("directeur_sportif")});
}

std::optional<FakeReply> visionWrite(FakeBackend& backend, const FakeRequest& request) {
  if (request.path != u"/rest/v1/team_vision") return std::nullopt;
  const QJsonValue body = request.json();
  // A single object is wrapped so that one loop checks both body shapes; one refused row refuses
  // the whole request.
  QJsonArray rows = body.isArray() ? body.toArray() : QJsonArray{body};
  for (const QJsonValue& v : std::as_const(rows))
    if (request.userId.isEmpty() || !visionWriter(backend, request.userId, text(v.toObject(), "team_id")))
      return denied(QStringLiteral("new row violates row-level security policy for table \"team_vision\""));
  return std::nullopt;
}

}  // namespace

void installFakeTeamTools(FakeBackend& backend) {
  backend.rest().setPrimaryKey(QStringLiteral("team_vision"), {QStringLiteral("team_id")});
  if (!backend.rpc().has(QStringLiteral("fn_team_set_role")))
    backend.onRpc(QStringLiteral("fn_team_set_role"), [&backend](const QJsonObject& args, const FakeRequest& request) {
      return setRole(backend, args, request);
    });
  if (!backend.rpc().has(QStringLiteral("fn_team_set_captaincy")))
    backend.onRpc(QStringLiteral("fn_team_set_captaincy"),
                  [&backend](const QJsonObject& args, const FakeRequest& request) {
                    return setCaptaincy(backend, args, request);
                  });
  backend.onRoute("DELETE", QStringLiteral("/rest/v1/team_trophies"),
                  [&backend](const FakeRequest& request) -> std::optional<FakeReply> {
                    if (request.path != u"/rest/v1/team_trophies") return std::nullopt;
                    // Copied so that the row check below holds its own caller id.
                    const QString caller = request.userId;
                    return withinPolicy(backend, request, QStringLiteral("team_trophies"),
                                        [&backend, caller](const QJsonObject& row) {
                                          const QJsonValue award = row.value(QStringLiteral("award_key"));
                                          // For an anonymous caller no row is visible, so the
                                          // delete runs over an empty table and every trophy
                                          // stays.
                                          return !caller.isEmpty() && (award.isNull() || award.isUndefined()) &&
                                                 ownsTeam(backend, caller, text(row, "team_id"), true);
                                        });
                  });
  backend.onRoute("POST", QStringLiteral("/rest/v1/team_vision"),
                  [&backend](const FakeRequest& request) { return visionWrite(backend, request); });
  backend.onRoute("PATCH", QStringLiteral("/rest/v1/team_vision"),
                  [&backend](const FakeRequest& request) { return visionWrite(backend, request); });
}

}  // namespace qor::test
