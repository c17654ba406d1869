/*
 * Plays the backend's roster procedures on the fake tables: releases, roles, captaincy, contract
 * buyouts, release requests, jersey numbers, today's items and the dissolving of a team. A handler
 * reads its arguments, checks the caller's rights, then copies a table, edits the copy and writes
 * it back with setTable(). Departures meet in releaseRows(), which also ends contracts, line-up
 * places and the free agent status, and are followed by dropRoles(). Rights come from the team's
 * "owner_id" or from callerHolds(). installFakeRoster() registers the handlers, leaving procedures
 * that already exist.
 */
#include "tests/support/fake_backend/fake_roster.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

namespace qor::test {

namespace {

using Handler = std::function<FakeReply(FakeBackend&, const QJsonObject&, const FakeRequest&)>;

// Refusals go out as status 400; the default "P0001" is the code PostgreSQL gives to an exception
// raised in a function, and callers pass "42501" where a right is missing.
FakeReply refuse(const QString& message, const QString& code = QStringLiteral("P0001")) {
  return FakeReply::restError(400, code, message);
}

// A missing key, null or a number reads as an empty string, which is why ids that may be empty are
// tested before they are compared.
QString text(const QJsonObject& o, const char* key) {
  return o.value(QLatin1StringView(key)).toString();
}

// Gives the first match, or an empty object; callers that must tell the two apart test isEmpty().
QJsonObject rowWhere(const QJsonArray& rows, const char* key, const QString& value) {
  for (const QJsonValue& row : rows)
    if (text(row.toObject(), key) == value) return row.toObject();
  return {};
}

bool onTeam(FakeBackend& b, const QString& team, const QString& rider) {
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "team_id") == team && text(r, "rider_id") == rider && text(r, "status") == u"active") return true;
  }
  return false;
}

// Team roles alone are listed: a league role of the same rider has another scope and is left out.
QStringList rolesOf(FakeBackend& b, const QString& team, const QString& rider) {
  QStringList roles;
  for (const QJsonValue& v : b.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "scope_type") == u"team" && text(r, "scope_id") == team && text(r, "rider_id") == rider)
      roles << text(r, "role");
  }
  return roles;
}

// The caller's capabilities for the team, as "fn_my_capabilities" answers them.
bool callerHolds(FakeBackend& b, const FakeRequest& request, const QString& team, const QString& key) {
  // The copy keeps the caller's identity and changes just the method, path and body, so the
  // capabilities procedure answers for the same user. Going through the registered procedure means
  // a test that programs its own capabilities governs the rights here too.
  FakeRequest probe = request;
  probe.method = "POST";
  probe.path = QStringLiteral("/rest/v1/rpc/fn_my_capabilities");
  probe.body = "{}";
  // Without that procedure nobody holds a capability, and the owner checks made by the callers are
  // all that can still grant a right.
  if (!b.rpc().has(QStringLiteral("fn_my_capabilities"))) return false;
  const FakeReply reply = b.rpc().handle(probe, QStringLiteral("fn_my_capabilities"), b.rest());
  // A body that is not a JSON array, such as an error object, parses to no rows and so counts as
  // the capability not being held.
  const QJsonArray rows = QJsonDocument::fromJson(reply.body).array();
  for (const QJsonValue& v : rows) {
    const QJsonObject r = v.toObject();
    if (text(r, "team_id") == team && r.value(u"capabilities").toArray().contains(key)) return true;
  }
  return false;
}

// Why the caller may not release the rider; empty when they may.
QString releaseRefusal(FakeBackend& b, const FakeRequest& request, const QString& team, const QString& rider) {
  const QJsonObject row = rowWhere(b.table(QStringLiteral("teams")), "id", team);
  const QString owner = text(row, "owner_id");
  // A team without an owner, as a dissolved one is, reads "owner_id" as empty; testing the user id
  // first keeps a caller who is not signed in from matching it.
  const bool isOwner = !request.userId.isEmpty() && owner == request.userId;
  if (!isOwner && !callerHolds(b, request, team, QStringLiteral("roster.release")))
    return QStringLiteral("You may not release riders of this team.");
  // The first reason met is the one reported. An owner who names himself therefore gets this
  // message and not the next one, which is for others trying to release him.
  if (rider == request.userId) return QStringLiteral("You cannot release yourself.");
  if (rider == owner) return QStringLiteral("The team's owner cannot be released.");
  // Holding "roster.release" is not enough against a manager, so one manager cannot release
  // another.
  if (!isOwner && rolesOf(b, team, rider).contains(QStringLiteral("manager")))
    return QStringLiteral("Only the owner can release a manager.");
  // Only a stored text other than "league" or "leaving" refuses. A team whose row has no status
  // counts as in the League, so simple seeds need not set it.
  const QJsonValue status = row.value(u"league_status");
  if (status.isString() && status.toString() != u"league" && status.toString() != u"leaving")
    return QStringLiteral("This team is outside the League: remove the rider instead.");
  return {};
}

// Tells in advance what release() would do. A missing right is no error here: the reply succeeds
// with "can_release" false and the reason in "refusal", from the same releaseRefusal() that
// release() turns into a "42501". A rider who is not on the team is an error in both.
FakeReply preview(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  const QString rider = text(args, "p_rider");
  if (!onTeam(b, team, rider)) return refuse(QStringLiteral("The rider is not on this team"));
  const QString refusal = releaseRefusal(b, request, team, rider);
  QJsonObject answer{
      {QStringLiteral("team_id"), team},
      {QStringLiteral("rider_id"), rider},
      {QStringLiteral("team_name"), text(rowWhere(b.table(QStringLiteral("teams")), "id", team), "name")},
      {QStringLiteral("rider_name"), text(rowWhere(b.table(QStringLiteral("riders")), "id", rider), "display_name")},
      {QStringLiteral("roles"), QJsonArray::fromStringList(rolesOf(b, team, rider))},
      {QStringLiteral("refund_credits"), 0},
      {QStringLiteral("pending_request"), false},
      {QStringLiteral("can_release"), refusal.isEmpty()}};
  if (!refusal.isEmpty()) answer.insert(QStringLiteral("refusal"), refusal);
  return FakeReply::json(answer);
}

// An empty rider or role matches any. Team and rider drop all his roles there, team and role drop
// that role from whoever holds it, and the team alone clears it. League roles are not touched,
// having another scope.
void dropRoles(FakeBackend& b, const QString& team, const QString& rider, const QString& role = {}) {
  QJsonArray kept;
  for (const QJsonValue& v : b.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    const bool match = text(r, "scope_type") == u"team" && text(r, "scope_id") == team &&
                       (rider.isEmpty() || text(r, "rider_id") == rider) && (role.isEmpty() || text(r, "role") == role);
    if (!match) kept.append(r);
  }
  b.setTable(QStringLiteral("rider_roles"), kept);
}

// What a release ends besides the roster row: the rider's active contract
// with the club, their places in the club's line-ups that are not locked
// yet, and, on no other team now, their status as a free agent.
void endContracts(FakeBackend& b, const QString& team, const QString& rider) {
  QJsonArray rows = b.table(QStringLiteral("contracts"));
  // Elements of a JSON array are read out as copies, so a changed object has to be assigned back
  // to its place and the array back to the table; leaving out either step loses the change. The
  // other table edits below follow the same pattern.
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject c = rows[i].toObject();
    // The status test keeps contracts already ended, such as a broken one, from being stamped anew
    // as released.
    if (text(c, "club_id") != team || text(c, "rider_id") != rider || text(c, "status") != u"active") continue;
    c.insert(QStringLiteral("status"), QStringLiteral("released"));
    c.insert(QStringLiteral("released_at"), fakeNowText());
    c.insert(QStringLiteral("seasons_remaining"), 0);
    rows[i] = c;
  }
  b.setTable(QStringLiteral("contracts"), rows);
}

void dropFromLineups(FakeBackend& b, const QString& team, const QString& rider) {
  QJsonArray lineups = b.table(QStringLiteral("stage_lineups"));
  for (qsizetype i = 0; i < lineups.size(); ++i) {
    QJsonObject l = lineups[i].toObject();
    // A locked line-up keeps the rider, since it records who was picked. The boards further down
    // have no such test and lose him in any case.
    if (text(l, "team_id") != team || text(l, "state") == u"locked") continue;
    QJsonArray picks;
    for (const QJsonValue& p : l.value(u"picks").toArray())
      if (text(p.toObject(), "rider_id") != rider) picks.append(p);
    l.insert(QStringLiteral("picks"), picks);
    lineups[i] = l;
  }
  b.setTable(QStringLiteral("stage_lineups"), lineups);
  QJsonArray boards = b.table(QStringLiteral("lineup_boards"));
  for (qsizetype i = 0; i < boards.size(); ++i) {
    QJsonObject board = boards[i].toObject();
    if (text(board, "team_id") != team) continue;
    QJsonArray riders;
    for (const QJsonValue& r : board.value(u"riders").toArray())
      if (text(r.toObject(), "rider_id") != rider) riders.append(r);
    board.insert(QStringLiteral("riders"), riders);
    boards[i] = board;
  }
  b.setTable(QStringLiteral("lineup_boards"), boards);
}

// A rider without a row in "riders" is passed over; none is created for him.
void setFreeAgent(FakeBackend& b, const QString& rider, bool freeAgent) {
  QJsonArray riders = b.table(QStringLiteral("riders"));
  for (qsizetype i = 0; i < riders.size(); ++i) {
    QJsonObject r = riders[i].toObject();
    if (text(r, "id") != rider) continue;
    r.insert(QStringLiteral("is_free_agent"), freeAgent);
    riders[i] = r;
  }
  b.setTable(QStringLiteral("riders"), riders);
}

// Looks across all teams, so a rider who leaves one team while still active on another does not
// become a free agent.
bool activeAnywhere(FakeBackend& b, const QString& rider) {
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == rider && text(r, "status") == u"active") return true;
  }
  return false;
}

// An empty rider releases the whole team. Roles are not handled here, so callers follow up with
// dropRoles(), and no rights are checked.
void releaseRows(FakeBackend& b, const QString& team, const QString& rider) {
  QJsonArray rows = b.table(QStringLiteral("team_riders"));
  QStringList released;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (text(r, "team_id") == team && (rider.isEmpty() || text(r, "rider_id") == rider) &&
        text(r, "status") == u"active") {
      r.insert(QStringLiteral("status"), QStringLiteral("released"));
      rows[i] = r;
      // Just the riders whose row changes now are collected, so repeating a release ends nothing a
      // second time.
      released << text(r, "rider_id");
    }
  }
  // The roster must be written before the loop: activeAnywhere() reads the table again and would
  // otherwise still find the row just released.
  b.setTable(QStringLiteral("team_riders"), rows);
  for (const QString& gone : std::as_const(released)) {
    endContracts(b, team, gone);
    dropFromLineups(b, team, gone);
    if (!activeAnywhere(b, gone)) setFreeAgent(b, gone, true);
  }
}

FakeReply release(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  const QString rider = text(args, "p_rider");
  if (!onTeam(b, team, rider)) return refuse(QStringLiteral("The rider is not on this team"));
  // Worked out before anything changes, because it reads the rider's roles, which dropRoles()
  // removes at the end.
  const QString refusal = releaseRefusal(b, request, team, rider);
  if (!refusal.isEmpty()) return refuse(refusal, QStringLiteral("42501"));
  releaseRows(b, team, rider);
  dropRoles(b, team, rider);
  return FakeReply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("released")}});
}

// The balance is not stored but summed from signed entries: +500 and -200 give 300. No entries
// give 0.
qint64 pouchBalance(FakeBackend& b, const QString& rider) {
  qint64 sum = 0;
  for (const QJsonValue& v : b.table(QStringLiteral("credit_ledger"))) {
    const QJsonObject e = v.toObject();
    if (text(e, "account_kind") == u"rider_free_agent_pouch" && text(e, "account_id") == rider)
      sum += qint64(e.value(u"amount_credits").toDouble());
  }
  return sum;
}

// The rider buys his contract out from his pouch at its release clause: the
// club is paid, the contract is broken and he leaves the team now.
FakeReply breakContract(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty())
    return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QString id = text(args, "p_contract");
  const QJsonObject contract = rowWhere(b.table(QStringLiteral("contracts")), "id", id);
  // An unknown contract and someone else's get the same answer, so the reply does not tell whether
  // the id exists.
  if (contract.isEmpty() || text(contract, "rider_id") != request.userId)
    return refuse(QStringLiteral("Only the rider may break his own contract"), QStringLiteral("42501"));
  if (text(contract, "status") != u"active") return refuse(QStringLiteral("This contract is not active"));
  const QJsonValue clause = contract.value(u"release_clause_credits");
  // A clause of 0 is still a clause and lets the rider leave for nothing; only a missing or
  // non-numeric one refuses.
  if (!clause.isDouble())
    return refuse(QStringLiteral("This contract has no release clause: ask the owner to release you instead"));
  const qint64 price = qint64(clause.toDouble());
  const QString rider = request.userId;
  const QString team = text(contract, "club_id");
  // A balance equal to the price is enough. This is the last check: nothing has been written up to
  // here, so a refusal leaves the tables as they were.
  if (pouchBalance(b, rider) < price) return refuse(QStringLiteral("insufficient funds in your pouch"));

  const QString now = fakeNowText();
  QJsonArray ledger = b.table(QStringLiteral("credit_ledger"));
  // Both entries carry this id so the two sides of the payment can be matched. A price of 300
  // books -300 on the pouch and +300 on the club, which add up to zero.
  const QString pair = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const auto entry = [&](const char* kind, const QString& account, qint64 amount) {
    ledger.append(QJsonObject{{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                              {QStringLiteral("ts"), now},
                              {QStringLiteral("amount_credits"), double(amount)},
                              {QStringLiteral("account_kind"), QString::fromLatin1(kind)},
                              {QStringLiteral("account_id"), account},
                              {QStringLiteral("reason"), QStringLiteral("contract_buyout")},
                              {QStringLiteral("related_entity"), id},
                              {QStringLiteral("pair_id"), pair}});
  };
  entry("rider_free_agent_pouch", rider, -price);
  entry("club", team, price);
  b.setTable(QStringLiteral("credit_ledger"), ledger);

  QJsonArray contracts = b.table(QStringLiteral("contracts"));
  for (qsizetype i = 0; i < contracts.size(); ++i) {
    QJsonObject c = contracts[i].toObject();
    // The contract has to be marked broken before releaseRows() runs: endContracts() changes
    // active contracts, so in the other order this one would first end up as "released".
    if (text(c, "id") != id) continue;
    c.insert(QStringLiteral("status"), QStringLiteral("broken"));
    c.insert(QStringLiteral("broken_at"), now);
    c.insert(QStringLiteral("seasons_remaining"), 0);
    contracts[i] = c;
  }
  b.setTable(QStringLiteral("contracts"), contracts);
  releaseRows(b, team, rider);
  dropRoles(b, team, rider);
  return FakeReply::json(QJsonValue::Null);
}

// The owner may assign roles without holding any capability; anyone else needs "roles.assign" for
// this very team.
bool mayAssign(FakeBackend& b, const FakeRequest& request, const QString& team) {
  const QString owner = text(rowWhere(b.table(QStringLiteral("teams")), "id", team), "owner_id");
  return (!request.userId.isEmpty() && owner == request.userId) ||
         callerHolds(b, request, team, QStringLiteral("roles.assign"));
}

FakeReply setRole(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  if (!mayAssign(b, request, team)) return refuse(QStringLiteral("You may not change roles"), QStringLiteral("42501"));
  const QString rider = text(args, "p_rider");
  const QString role = text(args, "p_role");
  // Looked up before the change, so "changed" tells whether the call made a difference: switching
  // on a role already held adds no second row and answers false, as does switching off one not
  // held.
  const bool had = rolesOf(b, team, rider).contains(role);
  // A missing or non-boolean "p_on" reads as false and so takes the role away.
  if (args.value(u"p_on").toBool()) {
    if (!had) {
      QJsonArray rows = b.table(QStringLiteral("rider_roles"));
      rows.append(QJsonObject{{QStringLiteral("rider_id"), rider},
                              {QStringLiteral("role"), role},
                              {QStringLiteral("scope_type"), QStringLiteral("team")},
                              {QStringLiteral("scope_id"), team}});
      b.setTable(QStringLiteral("rider_roles"), rows);
    }
    return FakeReply::json(QJsonObject{{QStringLiteral("changed"), !had}});
  }
  dropRoles(b, team, rider, role);
  return FakeReply::json(QJsonObject{{QStringLiteral("changed"), had}});
}

FakeReply setCaptaincy(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  if (!mayAssign(b, request, team)) return refuse(QStringLiteral("You may not change roles"), QStringLiteral("42501"));
  const QString role = text(args, "p_role");
  if (role != u"captain" && role != u"vice_captain") return refuse(QStringLiteral("Not a captaincy"));
  const QString rider = text(args, "p_rider");
  // Checked before the present holder loses the role, so a refused call leaves the captaincy as it
  // was.
  if (!onTeam(b, team, rider)) return refuse(QStringLiteral("The rider is not on this team"));
  // A team has one holder of each captaincy: the empty rider drops this role from whoever has it.
  // Naming a captain does not touch the vice captain. The row is then added afresh, so "changed"
  // is true even for the rider who already held it.
  dropRoles(b, team, QString(), role);
  QJsonArray rows = b.table(QStringLiteral("rider_roles"));
  rows.append(QJsonObject{{QStringLiteral("rider_id"), rider},
                          {QStringLiteral("role"), role},
                          {QStringLiteral("scope_type"), QStringLiteral("team")},
                          {QStringLiteral("scope_id"), team}});
  b.setTable(QStringLiteral("rider_roles"), rows);
  return FakeReply::json(QJsonObject{{QStringLiteral("changed"), true}});
}

FakeReply dissolve(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_club");
  const QJsonObject t = rowWhere(b.table(QStringLiteral("teams")), "id", team);
  if (t.isEmpty()) return refuse(QStringLiteral("dissolve_club: club not found"));
  // Only the owner may dissolve; no capability is asked for here, unlike with releases and roles.
  if (text(t, "owner_id") != request.userId || request.userId.isEmpty())
    return refuse(QStringLiteral("user is not owner of club"));
  // A team that went through fakeDissolveTeam() has lost its owner and is stopped by the check
  // above. This one answers for a team stored with both an owner and a "dissolved_at".
  if (t.value(u"dissolved_at").isString()) return refuse(QStringLiteral("club already dissolved"));
  return FakeReply::json(fakeDissolveTeam(b, team));
}

// Open to any caller. There is one entry per active roster row, so a rider active on two teams
// appears twice.
FakeReply currentTeamRiders(FakeBackend& b, const QJsonObject&, const FakeRequest&) {
  QJsonArray out;
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "status") == u"active")
      out.append(QJsonObject{{QStringLiteral("rider_id"), r.value(u"rider_id")},
                             {QStringLiteral("team_id"), r.value(u"team_id")}});
  }
  return FakeReply::json(out);
}

// --- release requests, over "release_requests" (id, rider_id, team_id, reason, status, created_at) ---

QJsonObject requestAnswer(FakeBackend& b, const QJsonObject& row) {
  // The names are looked up when the answer is made, so a renamed rider or team shows its present
  // name. If the row is gone the lookup is undefined and the name's key is left out, while a
  // request without a reason gets an explicit null.
  return QJsonObject{
      {QStringLiteral("id"), row.value(u"id")},
      {QStringLiteral("rider_id"), row.value(u"rider_id")},
      {QStringLiteral("rider_name"),
       rowWhere(b.table(QStringLiteral("riders")), "id", text(row, "rider_id")).value(u"display_name")},
      {QStringLiteral("team_id"), row.value(u"team_id")},
      {QStringLiteral("team_name"),
       rowWhere(b.table(QStringLiteral("teams")), "id", text(row, "team_id")).value(u"name")},
      {QStringLiteral("reason"), row.value(u"reason").isString() ? row.value(u"reason") : QJsonValue()},
      {QStringLiteral("created_at"), row.value(u"created_at")},
  };
}

// The owner or a holder of "roster.release" decides a team's requests; nobody else sees them.
bool decidesReleases(FakeBackend& b, const FakeRequest& request, const QString& team) {
  const QString owner = text(rowWhere(b.table(QStringLiteral("teams")), "id", team), "owner_id");
  return (!request.userId.isEmpty() && owner == request.userId) ||
         callerHolds(b, request, team, QStringLiteral("roster.release"));
}

FakeReply teamReleaseRequests(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  if (!decidesReleases(b, request, team))
    return refuse(QStringLiteral("Only the owner or a manager sees release requests"), QStringLiteral("42501"));
  QJsonArray out;
  for (const QJsonValue& v : b.table(QStringLiteral("release_requests"))) {
    const QJsonObject r = v.toObject();
    // Closed requests stay in the table as a record but are not listed.
    if (text(r, "team_id") == team && text(r, "status") == u"pending") out.append(requestAnswer(b, r));
  }
  return FakeReply::json(out);
}

// The first pending request is the answer, and requestRelease() lets a rider have just one.
// Without one, or without being signed in, the reply is null and not an error.
FakeReply myReleaseRequest(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  for (const QJsonValue& v : b.table(QStringLiteral("release_requests"))) {
    const QJsonObject r = v.toObject();
    if (!request.userId.isEmpty() && text(r, "rider_id") == request.userId && text(r, "status") == u"pending")
      return FakeReply::json(requestAnswer(b, r));
  }
  return FakeReply::json(QJsonValue::Null);
}

FakeReply requestRelease(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty())
    return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
  QString team;
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    // No early exit: if the rider is active on several teams, the request goes to the one stored
    // last.
    if (text(r, "rider_id") == request.userId && text(r, "status") == u"active") team = text(r, "team_id");
  }
  if (team.isEmpty()) return refuse(QStringLiteral("You are not on a team"));
  QJsonArray rows = b.table(QStringLiteral("release_requests"));
  for (const QJsonValue& v : std::as_const(rows)) {
    const QJsonObject r = v.toObject();
    // One pending request per rider, whichever team it went to. A declined or withdrawn one does
    // not block a new one.
    if (text(r, "rider_id") == request.userId && text(r, "status") == u"pending")
      return refuse(QStringLiteral("You already asked to be released"));
  }
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // A reason of blanks alone is trimmed to nothing and stored as null.
  const QString reason = args.value(u"p_reason").toString().trimmed();
  rows.append(QJsonObject{{QStringLiteral("id"), id},
                          {QStringLiteral("rider_id"), request.userId},
                          {QStringLiteral("team_id"), team},
                          {QStringLiteral("reason"), reason.isEmpty() ? QJsonValue() : QJsonValue(reason)},
                          {QStringLiteral("status"), QStringLiteral("pending")},
                          {QStringLiteral("created_at"), fakeNowText()}});
  b.setTable(QStringLiteral("release_requests"), rows);
  return FakeReply::json(QJsonObject{{QStringLiteral("request_id"), id}});
}

// Sets the status without looking at the present one or at the caller; cancelReleaseRequest() and
// decideReleaseRequest() check both beforehand. The reply it builds is what a decision answers,
// while a cancellation discards it and answers null.
FakeReply closeRequest(FakeBackend& b, const QString& id, const QString& status) {
  QJsonArray rows = b.table(QStringLiteral("release_requests"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (text(r, "id") != id) continue;
    r.insert(QStringLiteral("status"), status);
    r.insert(QStringLiteral("decided_at"), fakeNowText());
    rows[i] = r;
  }
  b.setTable(QStringLiteral("release_requests"), rows);
  return FakeReply::json(QJsonObject{{QStringLiteral("status"), status}});
}

FakeReply cancelReleaseRequest(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QJsonObject row = rowWhere(b.table(QStringLiteral("release_requests")), "id", text(args, "p_request"));
  // Someone else's request is answered like one that does not exist.
  if (row.isEmpty() || request.userId.isEmpty() || text(row, "rider_id") != request.userId)
    return refuse(QStringLiteral("Release request not found"));
  if (text(row, "status") != u"pending") return refuse(QStringLiteral("This request is no longer pending"));
  closeRequest(b, text(row, "id"), QStringLiteral("withdrawn"));
  return FakeReply::json(QJsonValue::Null);
}

FakeReply decideReleaseRequest(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QJsonObject row = rowWhere(b.table(QStringLiteral("release_requests")), "id", text(args, "p_request"));
  if (row.isEmpty()) return refuse(QStringLiteral("Release request not found"));
  const QString team = text(row, "team_id");
  // The right is checked before the status, so a caller without it does not learn whether the
  // request is still open.
  if (!decidesReleases(b, request, team))
    return refuse(QStringLiteral("Only the owner or a manager decides release requests"), QStringLiteral("42501"));
  if (text(row, "status") != u"pending") return refuse(QStringLiteral("This request is no longer pending"));
  // Anything but a true "p_release", a missing one included, declines the request and leaves the
  // roster alone.
  if (!args.value(u"p_release").toBool()) return closeRequest(b, text(row, "id"), QStringLiteral("declined"));
  const QString rider = text(row, "rider_id");
  releaseRows(b, team, rider);
  dropRoles(b, team, rider);
  return closeRequest(b, text(row, "id"), QStringLiteral("released"));
}

// Whether the line-up of the stage `stageId` has locked: its stored line-up
// deadline has come.
bool lineupLocked(FakeBackend& b, const QString& stageId) {
  const QJsonObject stage = rowWhere(b.table(QStringLiteral("stages")), "id", stageId);
  // A missing or unreadable deadline gives an invalid time and counts as not locked. The exact
  // moment of the deadline is already locked. The present time comes from qor::clock(), not from
  // fakeNowText().
  const QDateTime deadline = QDateTime::fromString(text(stage, "lineup_deadline"), Qt::ISODateWithMs);
  return deadline.isValid() && deadline <= qor::clock().nowDateTime();
}

FakeReply todayItems(FakeBackend& b, const QJsonObject&, const FakeRequest& request) {
  QJsonArray items;
  for (const QJsonValue& v : b.table(QStringLiteral("today_items"))) {
    QJsonObject r = v.toObject();
    if (text(r, "rider_id") != request.userId || r.value(u"snoozed").toBool()) continue;
    // A line-up's item stands only while that line-up can still change.
    if (r.contains(u"lineup_stage_id") && lineupLocked(b, text(r, "lineup_stage_id"))) continue;
    // These columns serve the selection above and are not part of the answer, so they go only
    // after they have been read.
    for (const char* hidden : {"rider_id", "snoozed", "lineup_stage_id"}) r.remove(QLatin1StringView(hidden));
    items.append(r);
  }
  return FakeReply::json(items);
}

// Marks the item instead of deleting it, and todayItems() then skips it. A key that matches
// nothing changes nothing and still succeeds with null.
FakeReply snooze(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  QJsonArray rows = b.table(QStringLiteral("today_items"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (text(r, "rider_id") == request.userId && text(r, "item_key") == text(args, "p_item_key")) {
      r.insert(QStringLiteral("snoozed"), true);
      rows[i] = r;
    }
  }
  b.setTable(QStringLiteral("today_items"), rows);
  return FakeReply::json(QJsonValue::Null);
}

// Numbers live on the rider's active roster row, where the peloton reads them too.
FakeReply teamNumbers(FakeBackend& b, const QJsonObject& args, const FakeRequest&) {
  QJsonArray out;
  for (const QJsonValue& v : b.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    // Riders without a number are left out rather than listed with null.
    if (text(r, "team_id") == text(args, "p_team") && text(r, "status") == u"active" &&
        r.value(u"jersey_number").isDouble())
      out.append(QJsonObject{{QStringLiteral("rider_id"), r.value(u"rider_id")},
                             {QStringLiteral("jersey_number"), r.value(u"jersey_number")}});
  }
  return FakeReply::json(out);
}

FakeReply setNumber(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = text(args, "p_team");
  const QString rider = text(args, "p_rider");
  // A rider may choose his own number without any capability; for another rider it takes the
  // owner, "roles.assign" or "roster.numbers".
  const bool self = rider == request.userId;
  if (!self && !mayAssign(b, request, team) && !callerHolds(b, request, team, QStringLiteral("roster.numbers")))
    return refuse(QStringLiteral("You may not set this number"), QStringLiteral("42501"));
  const QJsonValue number = args.value(u"p_number");
  // Null clears the number. Otherwise it must be a whole number from 1 to 99: 7.5 differs from its
  // truncation, and 0 and 100 fall outside. An argument left out is undefined, not null, and is
  // refused as well.
  if (!number.isNull() && (!number.isDouble() || number.toDouble() != std::trunc(number.toDouble()) ||
                           number.toDouble() < 1 || number.toDouble() > 99))
    return refuse(QStringLiteral("A jersey number is 1 to 99"), QStringLiteral("22023"));
  QJsonArray rows = b.table(QStringLiteral("team_riders"));
  qsizetype at = -1;
  // One pass finds the rider's row and looks for a clash among his team's active riders. His own
  // row is not compared, so setting the same number again works, and a released rider's number is
  // free. Clearing skips the comparison, since null can be held by many.
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QJsonObject r = rows[i].toObject();
    if (text(r, "team_id") != team || text(r, "status") != u"active") continue;
    if (text(r, "rider_id") == rider)
      at = i;
    else if (number.isDouble() && r.value(u"jersey_number").isDouble() &&
             r.value(u"jersey_number").toInt() == number.toInt())
      return refuse(QStringLiteral("That number is taken"));
  }
  // The index stays -1 when the rider has no active row in this team. Nothing has been written
  // yet, so each refusal leaves the roster unchanged.
  if (at < 0) return refuse(QStringLiteral("No such rider in the team"), QStringLiteral("P0002"));
  QJsonObject row = rows[at].toObject();
  row.insert(QStringLiteral("jersey_number"), number.isDouble() ? QJsonValue(number.toInt()) : QJsonValue(QJsonValue::Null));
  rows[at] = row;
  b.setTable(QStringLiteral("team_riders"), rows);
  return FakeReply::json(QJsonValue::Null);
}

}  // namespace

// UTC with milliseconds gives the stamps one fixed form, so stamps made here also sort by time
// when compared as text.
QString fakeNowText() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

void addToRoster(FakeBackend& backend, const QString& team, const QString& rider, const QString& role) {
  // An active rider is left as he is, even if the role passed differs. One released earlier gets a
  // new row, and the old one stays as his past.
  if (onTeam(backend, team, rider)) return;
  QString season;
  FakeRequest probe;
  probe.method = "POST";
  probe.path = QStringLiteral("/rest/v1/rpc/fn_roster_season");
  probe.body = "{}";
  // The season is asked from the backend's own procedure, so the row matches what other rosters
  // use. Without that procedure, or with a null answer, "season_id" is null.
  if (backend.rpc().has(QStringLiteral("fn_roster_season"))) {
    const FakeReply reply = backend.rpc().handle(probe, QStringLiteral("fn_roster_season"), backend.rest());
    // The reply is a bare JSON value, while QJsonDocument holds an array or an object at the top.
    // The brackets make it parse: "s1" in quotes becomes a list of one, whose first element is the
    // season.
    const QJsonArray answer = QJsonDocument::fromJson("[" + reply.body + "]").array();
    if (!answer.isEmpty()) season = answer.first().toString();
  }
  QJsonArray rows = backend.table(QStringLiteral("team_riders"));
  rows.append(QJsonObject{{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                          {QStringLiteral("team_id"), team},
                          {QStringLiteral("rider_id"), rider},
                          {QStringLiteral("season_id"), season.isEmpty() ? QJsonValue() : QJsonValue(season)},
                          {QStringLiteral("role"), role},
                          {QStringLiteral("status"), QStringLiteral("active")},
                          {QStringLiteral("joined_at"), fakeNowText()}});
  backend.setTable(QStringLiteral("team_riders"), rows);
  setFreeAgent(backend, rider, false);
}

namespace {

// Whether a stage or race of that id has not started by `now`.
bool yetToStart(const FakeBackend& b, const char* table, const char* column, const QString& id, const QString& now) {
  const QJsonObject row = rowWhere(b.table(QString::fromLatin1(table)), "id", id);
  // A row that is missing or has no readable time counts as already started, so the callers keep
  // what belongs to it. A start exactly at `now` counts as started too.
  const QDateTime at = QDateTime::fromString(text(row, column), Qt::ISODateWithMs);
  return at.isValid() && at > QDateTime::fromString(now, Qt::ISODateWithMs);
}

// What a dissolved team stops racing: its entries of races to come are
// cancelled, its line-ups of stages to come go (those raced stay as the
// stages' history), and its line-up boards, ZRL roster and boards go with it.
void endTeamEntries(FakeBackend& b, const QString& team, const QString& now) {
  // The condition is asked about this team's rows alone, and true means the row goes; other teams'
  // rows are kept unasked. A table the backend does not have is passed over.
  const auto keep = [&](const char* table, const std::function<bool(const QJsonObject&)>& drop) {
    if (!b.rest().hasTable(QString::fromLatin1(table))) return;
    QJsonArray kept;
    for (const QJsonValue& v : b.table(QString::fromLatin1(table)))
      if (text(v.toObject(), "team_id") != team || !drop(v.toObject())) kept.append(v);
    b.setTable(QString::fromLatin1(table), kept);
  };
  const auto stageToCome = [&](const QJsonObject& r) {
    return yetToStart(b, "stages", "race_date", text(r, "stage_id"), now);
  };
  keep("stage_lineups", stageToCome);
  keep("lineup_boards", [](const QJsonObject&) { return true; });
  keep("team_zrl_lines", [](const QJsonObject&) { return true; });
  keep("zrl_boards", [](const QJsonObject&) { return true; });
  if (!b.rest().hasTable(QStringLiteral("race_entries"))) return;
  QJsonArray entries = b.table(QStringLiteral("race_entries"));
  for (qsizetype i = 0; i < entries.size(); ++i) {
    QJsonObject e = entries[i].toObject();
    // An entry cancelled earlier keeps its first time of cancellation.
    if (text(e, "team_id") != team || e.value(u"cancelled_at").isString()) continue;
    if (!yetToStart(b, "races", "scheduled_at", text(e, "race_id"), now)) continue;
    e.insert(QStringLiteral("cancelled_at"), now);
    entries[i] = e;
  }
  b.setTable(QStringLiteral("race_entries"), entries);
}

// What a dissolved team stops holding: its places in the divisions of the
// seasons not yet finished (a finished season keeps its table), its kits as
// its riders' current ones, and its invite codes, which open nothing any more.
void endTeamPlaces(FakeBackend& b, const QString& team, const QString& now) {
  // Collected as the finished ones, so an enrolment whose season is unknown counts as unfinished
  // and is withdrawn.
  QSet<QString> finished;
  for (const QJsonValue& v : b.table(QStringLiteral("seasons"))) {
    const QString status = text(v.toObject(), "status");
    if (status == u"completed" || status == u"archived") finished.insert(text(v.toObject(), "id"));
  }
  if (b.rest().hasTable(QStringLiteral("team_division_enrollments"))) {
    QJsonArray enrolments = b.table(QStringLiteral("team_division_enrollments"));
    for (qsizetype i = 0; i < enrolments.size(); ++i) {
      QJsonObject e = enrolments[i].toObject();
      if (text(e, "team_id") != team || text(e, "status") != u"active" || finished.contains(text(e, "season_id")))
        continue;
      e.insert(QStringLiteral("status"), QStringLiteral("withdrawn"));
      e.insert(QStringLiteral("ended_at"), now);
      enrolments[i] = e;
    }
    b.setTable(QStringLiteral("team_division_enrollments"), enrolments);
  }
  // Its kits stay in its riders' wardrobes as kits they wore, no longer current.
  if (b.rest().hasTable(QStringLiteral("rider_wardrobe_items"))) {
    QJsonArray items = b.table(QStringLiteral("rider_wardrobe_items"));
    for (qsizetype i = 0; i < items.size(); ++i) {
      QJsonObject row = items[i].toObject();
      // The item sits inside the row, so the change is put back in two steps: the item into its
      // row, then the row into the list.
      QJsonObject item = row.value(u"item").toObject();
      if (text(item, "team_id") != team || !item.value(u"current").toBool()) continue;
      item.insert(QStringLiteral("current"), false);
      item.insert(QStringLiteral("to"), now);
      row.insert(QStringLiteral("item"), item);
      items[i] = row;
    }
    b.setTable(QStringLiteral("rider_wardrobe_items"), items);
  }
  if (b.rest().hasTable(QStringLiteral("team_invites"))) {
    // Only rows of this team that carry a code are dropped; one without a code is kept.
    QJsonArray kept;
    for (const QJsonValue& v : b.table(QStringLiteral("team_invites")))
      if (text(v.toObject(), "team_id") != team || text(v.toObject(), "code").isEmpty()) kept.append(v);
    b.setTable(QStringLiteral("team_invites"), kept);
  }
}

}  // namespace

// Makes no check of rights: it is release() without the caller. Roles are dropped separately
// because releaseRows() leaves them alone.
void fakeReleaseFromTeam(FakeBackend& backend, const QString& team, const QString& rider) {
  releaseRows(backend, team, rider);
  dropRoles(backend, team, rider);
}

// Ends a team in one go and tells how its treasury was split. The order matters: the shares are
// worked out from the active contracts and the club's balance before releaseRows() ends those
// contracts. An unknown or already dissolved team gives an empty object and no change, so the
// treasury cannot be paid out twice. Rights are left to the caller, as dissolve() does.
QJsonObject fakeDissolveTeam(FakeBackend& b, const QString& team) {
  const QJsonObject row = rowWhere(b.table(QStringLiteral("teams")), "id", team);
  if (row.isEmpty() || row.value(u"dissolved_at").isString()) return {};
  // One stamp for the ledger and for the rows closed below, so they agree to the millisecond.
  const QString now = fakeNowText();
  // The treasury is converted to dowry for the riders under contract with
  // the club, in proportion to their value V (equal shares when none has
  // one), each up to his V: it offsets his next signing. Whole credits: the
  // shares rounded down, and the credits left by the rounding one each to
  // the largest remainders, so the share-out adds up to the treasury; only
  // what lies above the caps is burned to the system sink.
  qint64 balance = 0;
  for (const QJsonValue& v : b.table(QStringLiteral("credit_ledger"))) {
    const QJsonObject e = v.toObject();
    if (text(e, "account_kind") == u"club" && text(e, "account_id") == team)
      balance += qint64(e.value(u"amount_credits").toDouble());
  }
  // One rider's part of the treasury. A cap of -1 means no market value is known and so no limit,
  // unlike a cap of 0, which lets him have nothing. A remainder of -1 marks a share already at its
  // cap, which takes no part in the rounding.
  struct Share {
    QString rider;
    double weight = 0;
    qint64 cap = -1;
    qint64 amount = 0;
    double remainder = 0;
  };
  QList<Share> shares;
  double weights = 0;
  for (const QJsonValue& v : b.table(QStringLiteral("contracts"))) {
    const QJsonObject c = v.toObject();
    if (text(c, "club_id") != team || text(c, "status") != u"active") continue;
    Share share{text(c, "rider_id")};
    const QJsonValue value = rowWhere(b.table(QStringLiteral("riders")), "id", share.rider).value(u"market_value");
    if (value.isDouble()) {
      // A negative value is raised to 0. The rounded cap is also the weight, so proportion and
      // limit rest on the same whole number.
      share.cap = std::max<qint64>(0, std::llround(value.toDouble()));
      share.weight = double(share.cap);
    }
    weights += share.weight;
    shares.append(share);
  }
  qint64 distributed = 0;
  if (balance > 0) {
    for (Share& share : shares) {
      // A treasury of 100 for three riders worth 100 each gives 33.33 apiece: 33 credits and a
      // remainder of 0.33. For riders worth 20 and 60 it gives 25 and 75, which are cut to 20 and
      // 60. If no rider has a weight the split is equal, and without riders the loop does not run,
      // so there is no division by zero.
      const double exact = double(balance) * (weights > 0 ? share.weight / weights : 1.0 / double(shares.size()));
      share.amount = qint64(std::floor(exact));
      share.remainder = exact - double(share.amount);
      if (share.cap >= 0 && share.amount >= share.cap) {
        share.amount = share.cap;
        share.remainder = -1;  // capped: the rounding's credits go to others
      }
      distributed += share.amount;
    }
    // The pointers lead into `shares`, so that list must not grow or shrink until the rounding is
    // done.
    QList<Share*> byRemainder;
    for (Share& share : shares)
      if (share.remainder >= 0) byRemainder.append(&share);
    // The stable sort settles equal remainders by the order of the contracts, so the outcome is
    // the same on every run.
    std::stable_sort(byRemainder.begin(), byRemainder.end(),
                     [](const Share* x, const Share* y) { return x->remainder > y->remainder; });
    double remainders = 0;
    for (const Share* share : std::as_const(byRemainder)) remainders += share->remainder;
    // Rounding and not truncation: three remainders of 0.33 may add up to slightly less than 1 in
    // floating point, and truncating would lose that credit. Here it gives 1, the first rider gets
    // 34 and the shares 34, 33 and 33 make up the 100.
    const qint64 rounded = std::llround(remainders);
    for (qint64 i = 0; i < rounded && i < qint64(byRemainder.size()); ++i) {
      Share* share = byRemainder[qsizetype(i)];
      if (share->cap >= 0 && share->amount >= share->cap) continue;  // at his cap: burned
      ++share->amount;
      ++distributed;
    }
  }
  QJsonArray ledger = b.table(QStringLiteral("credit_ledger"));
  const auto entry = [&](const QString& kind, const QString& account, qint64 amount, const QString& reason) {
    ledger.append(QJsonObject{{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                              {QStringLiteral("account_kind"), kind},
                              {QStringLiteral("account_id"), account},
                              {QStringLiteral("amount_credits"), double(amount)},
                              {QStringLiteral("reason"), reason},
                              {QStringLiteral("related_entity"), team},
                              {QStringLiteral("ts"), now}});
  };
  const QString payout = QStringLiteral("dissolution_distribute");
  const QString burn = QStringLiteral("dissolution_burn");
  // The club's entries bring its balance to zero and match those on the other side. With 100 in
  // the treasury and shares of 20 and 60, the club books -80 and the riders +20 and +60, then the
  // club -20 and the sink +20. Amounts of 0 are not booked, and a balance of 0 or less books
  // nothing.
  if (balance > 0) {
    if (distributed > 0) entry(QStringLiteral("club"), team, -distributed, payout);
    for (const Share& share : std::as_const(shares))
      if (share.amount > 0) entry(QStringLiteral("rider_dowry"), share.rider, share.amount, payout);
    if (balance > distributed) {
      entry(QStringLiteral("club"), team, distributed - balance, burn);
      entry(QStringLiteral("system_sink"), QStringLiteral("system"), balance - distributed, burn);
    }
  }
  b.setTable(QStringLiteral("credit_ledger"), ledger);
  // A treasury in debt has nothing to burn: -50 would otherwise be reported as -50 burned.
  const qint64 burned = std::max<qint64>(0, balance - distributed);

  QJsonArray teams = b.table(QStringLiteral("teams"));
  for (qsizetype i = 0; i < teams.size(); ++i) {
    QJsonObject t = teams[i].toObject();
    if (text(t, "id") != team) continue;
    t.insert(QStringLiteral("dissolved_at"), now);
    // Without an owner the owner checks of the other handlers fail for this team from here on.
    t.insert(QStringLiteral("owner_id"), QJsonValue::Null);
    t.insert(QStringLiteral("is_recruiting"), false);
    teams[i] = t;
  }
  b.setTable(QStringLiteral("teams"), teams);
  // The empty rider stands for the whole team, here and for the roles. Free agent status is
  // settled rider by rider inside.
  releaseRows(b, team, QString());
  dropRoles(b, team, QString());
  // Its open applications and the offers it made close with it.
  QJsonArray applications = b.table(QStringLiteral("team_applications"));
  for (qsizetype i = 0; i < applications.size(); ++i) {
    QJsonObject a = applications[i].toObject();
    // Decided applications keep their status and their time of review.
    if (text(a, "team_id") != team || text(a, "status") != u"pending") continue;
    a.insert(QStringLiteral("status"), QStringLiteral("withdrawn"));
    a.insert(QStringLiteral("reviewed_at"), now);
    applications[i] = a;
  }
  if (b.rest().hasTable(QStringLiteral("team_applications"))) b.setTable(QStringLiteral("team_applications"), applications);
  QJsonArray offers = b.table(QStringLiteral("transfer_offers"));
  for (qsizetype i = 0; i < offers.size(); ++i) {
    QJsonObject o = offers[i].toObject();
    // Both passes edit the same array, which is saved once after the second. An offer withdrawn
    // here is no longer open, so the second pass does not turn it into an expired one.
    if (text(o, "from_club_id") != team || text(o, "status") != u"pending") continue;
    o.insert(QStringLiteral("status"), QStringLiteral("withdrawn"));
    o.insert(QStringLiteral("responded_at"), now);
    offers[i] = o;
  }
  // An open offer for one of its riders named the club as the seller, with a
  // fee for it: with nobody left to sell him, the offer lapses.
  for (qsizetype i = 0; i < offers.size(); ++i) {
    QJsonObject o = offers[i].toObject();
    const QString status = text(o, "status");
    if (text(o, "to_club_id") != team || (status != u"pending" && status != u"countered")) continue;
    o.insert(QStringLiteral("status"), QStringLiteral("expired"));
    offers[i] = o;
  }
  if (b.rest().hasTable(QStringLiteral("transfer_offers"))) b.setTable(QStringLiteral("transfer_offers"), offers);
  // Its renewal offers go with the contracts they would have renewed.
  if (b.rest().hasTable(QStringLiteral("renewal_offers"))) {
    QJsonArray renewals = b.table(QStringLiteral("renewal_offers"));
    for (qsizetype i = 0; i < renewals.size(); ++i) {
      QJsonObject o = renewals[i].toObject();
      // Renewal offers already answered stay as they are.
      if (text(o, "club_id") != team || text(o, "status") != u"pending") continue;
      o.insert(QStringLiteral("status"), QStringLiteral("withdrawn"));
      renewals[i] = o;
    }
    b.setTable(QStringLiteral("renewal_offers"), renewals);
  }
  // Both take the stamp from above, so what counts as still to come is judged against the moment
  // of dissolving, not against a later one.
  endTeamEntries(b, team, now);
  endTeamPlaces(b, team, now);
  // For a positive balance the two add up to the treasury, 80 and 20 in the case of 100 with caps
  // of 20 and 60.
  return QJsonObject{{QStringLiteral("distributed"), double(distributed)}, {QStringLiteral("burned"), double(burned)}};
}

void installFakeRoster(FakeBackend& backend) {
  // A rider without an active contract (released, say) has no public terms, whatever was seeded.
  backend.onRoute("POST", QStringLiteral("/rest/v1/rpc/fn_rider_contract_terms"),
                  [&backend](const FakeRequest& request) -> std::optional<FakeReply> {
                    // Without a "contracts" table nothing can be said about the rider's contract,
                    // so this route gives no answer of its own, just as for a rider whose contract
                    // is active.
                    if (!backend.rest().hasTable(QStringLiteral("contracts"))) return std::nullopt;
                    const QString rider = text(request.json().toObject(), "p_rider");
                    for (const QJsonValue& v : backend.table(QStringLiteral("contracts"))) {
                      const QJsonObject c = v.toObject();
                      if (text(c, "rider_id") == rider && text(c, "status") == u"active") return std::nullopt;
                    }
                    return FakeReply::json(QJsonValue::Null);
                  });
  // Adding a procedure takes a handler with the common signature and a line here; the loop below
  // does the registering.
  const std::pair<const char*, Handler> procedures[] = {
      {"fn_team_release_preview", preview},
      {"fn_team_release_rider", release},
      {"fn_team_set_role", setRole},
      {"fn_team_set_captaincy", setCaptaincy},
      {"dissolve_club", dissolve},
      {"break_contract", breakContract},
      {"fn_today_items_for_rider", todayItems},
      {"fn_snooze_today_item", snooze},
      {"fn_team_jersey_numbers", teamNumbers},
      {"fn_set_jersey_number", setNumber},
      {"fn_current_team_riders", currentTeamRiders},
      {"fn_team_release_requests", teamReleaseRequests},
      {"fn_my_release_request", myReleaseRequest},
      {"fn_request_release", requestRelease},
      {"fn_cancel_release_request", cancelReleaseRequest},
      {"fn_decide_release_request", decideReleaseRequest},
  };
  for (const auto& [name, handler] : procedures) {
    const QString procedure = QString::fromLatin1(name);
    // Whatever was registered under the name before stays, so a test programs its own version
    // ahead of this call.
    if (backend.rpc().has(procedure)) continue;
    // The handler is captured by value because the array is local and gone when this function
    // returns; the backend is captured by reference so that the handlers work on its live tables.
    backend.onRpc(procedure, [&backend, handler](const QJsonObject& args, const FakeRequest& request) {
      return handler(backend, args, request);
    });
  }
}

// Opens the file's private check to the other fakes, so that they judge a caller's capabilities by
// the same procedure.
bool fakeCallerHolds(FakeBackend& backend, const FakeRequest& request, const QString& team, const QString& key) {
  return callerHolds(backend, request, team, key);
}

}  // namespace qor::test
