/*
 * Answers the league administration calls from the fake backend's own tables, so that what one
 * call changes the next one reads. A handler takes the call's arguments and the request, checks
 * the caller and the input, and only then writes, replying with a Postgres-style error code when
 * it refuses. Tables are read as copies, so a change counts only once setTable puts the whole
 * table back. installFakeAdmin registers the handlers and wraps two that may exist already, so it
 * has to run after whatever installs those.
 */
#include "tests/support/fake_backend/fake_admin.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"
#include "tests/support/fake_backend/fake_rest_query.h"
#include "tests/support/fake_backend/fake_roster.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromUtf8(text);
}

// A missing key, a null and a number all read as "", so callers cannot tell them from an empty
// string.
QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

// Only "42501", the code for a missing privilege, becomes a 403; the other codes are sent as 400.
FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"42501" ? 403 : 400, code, message);
}

// Gives the refusal to send back, or nothing when the caller may go on. The roles are looked up on
// each call, so a caller's rights follow the tables as they stand.
std::optional<FakeReply> gate(const FakeBackend& b, const FakeRequest& request) {
  if (!fakeIsLeagueAdmin(fakeLeagueRoles(b, request.userId))) return refuse(s("42501"), s("league admins only"));
  return std::nullopt;
}

QString now() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Rewrites the rows of `table` whose `key` equals `id` through `change`; how many.
int updateRows(FakeBackend& b, const QString& table, const char* key, const QString& id,
               const std::function<void(QJsonObject&)>& change) {
  // A copy: the backend sees nothing of the changes until setTable below.
  QJsonArray rows = b.table(table);
  int n = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    // Going through a variant lets numeric keys match as well: an id stored as the number 7 equals
    // "7", where toString() on the JSON value would give "".
    if (row.value(QLatin1StringView(key)).toVariant().toString() != id) continue;
    change(row);
    // The row is a copy too, so it has to go back into the array.
    rows[i] = row;
    ++n;
  }
  b.setTable(table, rows);
  return n;
}

// The first match, as a copy. A caller that updates the table afterwards still holds the row as it
// was before.
std::optional<QJsonObject> rowBy(const FakeBackend& b, const QString& table, const char* key, const QString& id) {
  for (const QJsonValue& v : b.table(table))
    if (v.toObject().value(QLatin1StringView(key)).toVariant().toString() == id) return v.toObject();
  return std::nullopt;
}

// A missing argument, a null and a string of spaces all count as blank, so none of them passes for
// a reason.
bool blank(const QJsonValue& v) {
  return !v.isString() || v.toString().trimmed().isEmpty();
}

// Callers log after their change has gone through, so a refused call leaves no entry. The actor is
// the signed-in user of the request, not an argument the caller could choose.
void audit(FakeBackend& b, const FakeRequest& request, const QString& action, const QString& target,
           const QString& reason) {
  QJsonArray log = b.table(s("admin_audit_log"));
  log.append(QJsonObject{{"actor_id", request.userId}, {"action", action}, {"target", target}, {"reason", reason},
                         {"at", now()}});
  b.setTable(s("admin_audit_log"), log);
}

FakeReply privateStatus(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  // A rider reads their own status; league admins read anyone's.
  const QString rider = text(args, "p_rider");
  // The empty user is tested first: a caller who is not signed in and names no rider would
  // otherwise compare "" with "" and pass as the rider.
  if (request.userId.isEmpty() || request.userId != rider)
    if (auto refused = gate(b, request)) return *refused;
  // Without a private row the values below are undefined, and QJsonObject leaves such keys out, so
  // the answer then lacks them instead of holding nulls.
  const QJsonObject p = rowBy(b, s("riders_private"), "id", rider).value_or(QJsonObject{});
  // The open erasure request, where the rider has any, is the truth.
  QJsonValue requested = p.value(u"gdpr_deletion_requested_at");
  bool anyRequest = false;
  for (const QJsonValue& v : b.table(s("gdpr_erasure_requests"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") != rider) continue;
    // The first request found overrides the rider's own column, and each open one then sets its
    // time. An open request followed by a cancelled one still reports the open one's time;
    // cancelled ones alone give null; with no request at all the column's value stands.
    if (!anyRequest) requested = QJsonValue::Null;
    anyRequest = true;
    if (r.value(u"cancelled_at").isNull() || r.value(u"cancelled_at").isUndefined()) requested = r.value(u"requested_at");
  }
  return FakeReply::json(QJsonObject{{"last_seen_at", p.value(u"last_seen_at")},
                                     {"ban_reason", p.value(u"ban_reason")},
                                     {"gdpr_deletion_requested_at", requested}});
}

// Grants or removes one role in one scope. Repeating a call changes nothing: the answer then says
// "changed": false, though the audit log still gets its entry.
FakeReply setRole(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  if (blank(args.value(u"p_reason"))) return refuse(s("22023"), s("a reason is required"));
  const QString rider = text(args, "p_rider");
  const QString role = text(args, "p_role");
  const QString scope = text(args, "p_scope_type");
  const QJsonValue scopeId = args.value(u"p_scope_id");
  const bool on = args.value(u"p_on").toBool();
  QJsonArray rows = b.table(s("rider_roles"));
  bool changed = false;
  // Stays -1 while no row matches in rider, role, scope type and scope id. A null scope id and a
  // missing one both read as "", so a role without a scope id is found either way.
  qsizetype found = -1;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QJsonObject r = rows[i].toObject();
    if (text(r, "rider_id") == rider && text(r, "role") == role && text(r, "scope_type") == scope &&
        r.value(u"scope_id").toString() == scopeId.toString())
      found = i;
  }
  if (on && found < 0) {
    // Granting appends only when no row was found, which keeps a role from being held twice in the
    // same scope.
    rows.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {"rider_id", rider},
                            {"role", role},
                            {"scope_type", scope},
                            {"scope_id", scopeId.isString() ? scopeId : QJsonValue(QJsonValue::Null)},
                            {"granted_at", now()}});
    changed = true;
  } else if (!on && found >= 0) {
    rows.removeAt(found);
    changed = true;
  }
  b.setTable(s("rider_roles"), rows);
  audit(b, request, on ? s("grant_role") : s("remove_role"), rider, text(args, "p_reason"));
  return FakeReply::json(QJsonObject{{"rider_id", rider}, {"role", role}, {"on", on}, {"changed", changed}});
}

FakeReply setBan(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  const QString rider = text(args, "p_rider");
  const bool banned = args.value(u"p_banned").toBool();
  // Checked before anything is written, so an unknown rider leaves both tables as they were.
  if (!rowBy(b, s("riders"), "id", rider)) return refuse(s("P0002"), s("rider not found"));
  updateRows(b, s("riders"), "id", rider, [banned](QJsonObject& r) {
    r.insert("banned_at", banned ? QJsonValue(now()) : QJsonValue(QJsonValue::Null));
  });
  // Lifting a ban clears the old reason, whatever reason the call itself carries.
  const QJsonValue reason = banned ? args.value(u"p_reason") : QJsonValue(QJsonValue::Null);
  // updateRows changes rows but never adds one, so a rider without a private row needs one first,
  // or the reason would be lost.
  if (!rowBy(b, s("riders_private"), "id", rider)) {
    QJsonArray p = b.table(s("riders_private"));
    p.append(QJsonObject{{"id", rider}});
    b.setTable(s("riders_private"), p);
  }
  updateRows(b, s("riders_private"), "id", rider, [reason](QJsonObject& r) { r.insert("ban_reason", reason); });
  int released = 0;
  if (banned && args.value(u"p_release_roster").toBool())
    released = updateRows(b, s("team_riders"), "rider_id", rider, [](QJsonObject& r) {
      // Places with another status keep it; only active ones are released.
      if (r.value(u"status").toString() == u"active") r.insert("status", "released");
    });
  // A ban leaves the team with its owner and only reports the team's name, or null where the rider
  // owns none.
  QString owns;
  if (banned)
    for (const QJsonValue& t : b.table(s("teams")))
      if (text(t.toObject(), "owner_id") == rider) owns = text(t.toObject(), "name");
  audit(b, request, banned ? s("ban") : s("unban"), rider, reason.toString());
  // Offers and staff rows are not touched above, so their counts are fixed at 0.
  return FakeReply::json(QJsonObject{{"offers_closed", 0},
                                     {"contracts_released", released},
                                     {"staff_rows_released", 0},
                                     {"owns_team", owns.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(owns)}});
}

// Books a transfer as two ledger rows that cancel out: moving 50 writes -50 for the sender and 50
// for the receiver. Balances are nowhere stored but summed from these rows, so both must go in
// together.
FakeReply creditTransfer(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  const double amount = args.value(u"p_amount").toDouble();
  // A missing or non-numeric amount reads as 0 and is refused here as well. A negative one would
  // turn the transfer round.
  if (!(amount > 0)) return refuse(s("22023"), s("amount must be positive"));
  QJsonArray ledger = b.table(s("credit_ledger"));
  // Taken once, so both halves carry the same time.
  const QString ts = now();
  const QString reason = text(args, "p_reason");
  ledger.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {"account_kind", text(args, "p_from_kind")},
                            {"account_id", text(args, "p_from_id")},
                            {"amount_credits", -amount},
                            {"reason", reason},
                            {"ts", ts}});
  ledger.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {"account_kind", text(args, "p_to_kind")},
                            {"account_id", text(args, "p_to_id")},
                            {"amount_credits", amount},
                            {"reason", reason},
                            {"ts", ts}});
  b.setTable(s("credit_ledger"), ledger);
  return FakeReply::json(QJsonValue(true));
}

// The balance of one account, which is kind and id together: the same id under two kinds is two
// accounts. Entries of 100 and -30 give 70, and an account without entries has 0.
qint64 ledgerSum(const FakeBackend& b, const QString& kind, const QString& id) {
  qint64 sum = 0;
  for (const QJsonValue& v : b.table(s("credit_ledger"))) {
    const QJsonObject e = v.toObject();
    if (text(e, "account_kind") == kind && text(e, "account_id") == id)
      sum += qint64(e.value(u"amount_credits").toDouble());
  }
  return sum;
}

FakeReply transferOwnership(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  if (blank(args.value(u"p_reason"))) return refuse(s("22023"), s("a reason is required"));
  const QString owner = text(args, "p_new_owner");
  // The new owner is checked before the team is written, so a team never gets an owner missing
  // from "riders".
  if (!rowBy(b, s("riders"), "id", owner)) return refuse(s("P0001"), s("The new owner is not a rider."));
  // The update doubles as the check for the team: no row changed means there is no such team, and
  // nothing to undo.
  if (!updateRows(b, s("teams"), "id", text(args, "p_team"), [owner](QJsonObject& t) { t.insert("owner_id", owner); }))
    return refuse(s("P0002"), s("team not found"));
  audit(b, request, s("transfer_ownership"), text(args, "p_team"), text(args, "p_reason"));
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

FakeReply removeFromTeam(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  // The argument is the id of the roster row, not of the rider; the row supplies the team and
  // rider ids that the release needs.
  const auto place = rowBy(b, s("team_riders"), "id", text(args, "p_team_rider"));
  // A place that is no longer active is refused like one that never existed, so a second removal
  // cannot release the rider again.
  if (!place || text(*place, "status") != u"active") return refuse(s("P0002"), s("That roster place no longer exists."));
  // A release as the team's own: his contract ends, his roles go and, on no
  // team now, he is a free agent.
  fakeReleaseFromTeam(b, text(*place, "team_id"), text(*place, "rider_id"));
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

// Lists the requests that still need an admin, or all of them when decided ones are asked for.
FakeReply leagueRequests(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  const bool decided = args.value(u"p_include_decided").toBool();
  QJsonArray out;
  for (const QJsonValue& v : b.table(s("league_join_requests"))) {
    const QJsonObject r = v.toObject();
    const QString status = text(r, "status");
    // An approved join still waits to be placed, so it stays open; an approved leave has no
    // further step.
    const bool open = status == u"pending" || (status == u"approved" && text(r, "kind") != u"leave");
    if (open || decided) out.append(r);
  }
  return FakeReply::json(out);
}

// Moves a pending request to "approved", "left" or "rejected". Approving a join leaves the team as
// it is; placeLeagueJoin does that part later.
FakeReply decideLeagueRequest(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  const QString id = text(args, "p_request");
  const auto row = rowBy(b, s("league_join_requests"), "request_id", id);
  // Only a pending request can be decided, so the second of two decisions is refused and the first
  // one stands.
  if (!row || text(*row, "status") != u"pending") return refuse(s("P0001"), s("already_decided: That request was already decided."));
  const bool approve = args.value(u"p_approve").toBool();
  // Only a rejection needs a note; an approval may go without.
  if (!approve && blank(args.value(u"p_note"))) return refuse(s("22023"), s("a reason is required"));
  // An approved leave goes straight to "left", since nothing is placed for it.
  const QString status = approve ? (text(*row, "kind") == u"leave" ? s("left") : s("approved")) : s("rejected");
  updateRows(b, s("league_join_requests"), "request_id", id, [&](QJsonObject& r) {
    r.insert("status", status);
    r.insert("admin_note", args.value(u"p_note"));
  });
  return FakeReply::json(QJsonObject{{"status", status}});
}

// The last step of a join: the request goes from "approved" to "placed" and the team enters the
// league. A second call finds "placed" and is refused.
FakeReply placeLeagueJoin(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  const QString id = text(args, "p_request");
  const auto row = rowBy(b, s("league_join_requests"), "request_id", id);
  if (!row || text(*row, "status") != u"approved") return refuse(s("P0001"), s("not_approved: Only an approved join can be placed."));
  updateRows(b, s("league_join_requests"), "request_id", id, [](QJsonObject& r) { r.insert("status", "placed"); });
  // The team's id comes from the copy read before the update, which still holds it.
  updateRows(b, s("teams"), "id", text(*row, "team_id"), [](QJsonObject& t) { t.insert("league_status", "league"); });
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

FakeReply divisionOptions(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  // A read of the divisions a team could move to: any signed-in account.
  if (request.userId.isEmpty()) return refuse(s("42501"), s("not signed in"));
  const auto team = rowBy(b, s("teams"), "id", text(args, "p_team"));
  if (!team) return refuse(s("P0002"), s("team not found"));
  const QString current = text(*team, "division_id");
  // The divisions of the season the team's division belongs to.
  const auto currentDivision = rowBy(b, s("divisions"), "id", current);
  // Where the team has no known division the season stays empty. The filter below then lets the
  // divisions of every season through, and the answer carries the name "Next season" without a
  // season id.
  const QString season = currentDivision ? text(*currentDivision, "season_id") : QString();
  const auto seasonRow = season.isEmpty() ? std::nullopt : rowBy(b, s("seasons"), "id", season);
  QJsonArray divisions;
  // Stays null when the team's own division is not among those listed.
  QJsonValue currentRow;
  for (const QJsonValue& v : b.table(s("divisions"))) {
    const QJsonObject d = v.toObject();
    if (!season.isEmpty() && text(d, "season_id") != season) continue;
    // The team's own division is listed too, but as the one choice not allowed, with the reason to
    // show.
    const bool here = text(d, "id") == current;
    if (here) currentRow = QJsonObject{{"id", d.value(u"id")}, {"name", d.value(u"name")}};
    QJsonObject option{{"id", d.value(u"id")},
                       {"name", d.value(u"name")},
                       {"tier", d.value(u"tier")},
                       {"current", here},
                       {"allowed", !here},
                       {"reasons", here ? QJsonArray{s("This is your division")} : QJsonArray{}}};
    // The size limits are passed on only where the division has them, so a missing limit stays
    // missing instead of turning into null.
    for (const char* size : {"min_roster_size", "max_roster_size"})
      if (d.contains(QLatin1StringView(size))) option.insert(QLatin1StringView(size), d.value(QLatin1StringView(size)));
    divisions.append(option);
  }
  QJsonObject answer{{"visible", true},
                     {"season_name", seasonRow ? seasonRow->value(u"name") : QJsonValue(s("Next season"))},
                     {"current", currentRow.isUndefined() ? QJsonValue(QJsonValue::Null) : currentRow},
                     {"divisions", divisions}};
  // The id is added only with a real season row.
  if (seasonRow) answer.insert(s("season_id"), seasonRow->value(u"id"));
  return FakeReply::json(answer);
}

// The reason and the division are checked before the team is touched, and the log entry is written
// only once a team row was changed.
FakeReply changeDivision(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, request)) return *refused;
  if (blank(args.value(u"p_reason"))) return refuse(s("22023"), s("a reason is required"));
  const QString division = text(args, "p_division");
  if (!rowBy(b, s("divisions"), "id", division)) return refuse(s("P0002"), s("division not found"));
  if (!updateRows(b, s("teams"), "id", text(args, "p_team"), [division](QJsonObject& t) {
        t.insert("division_id", division);
      }))
    return refuse(s("P0002"), s("team not found"));
  audit(b, request, s("change_division"), text(args, "p_team"), text(args, "p_reason"));
  return FakeReply::json(QJsonObject{{"ok", true}});
}

}  // namespace

void installFakeAdmin(FakeBackend& backend) {
  backend.installProcedure("fn_rider_private_status", privateStatus);
  backend.installProcedure("fn_admin_set_role", setRole);
  backend.installProcedure("fn_admin_set_ban", setBan);
  backend.installProcedure("safe_credit_transfer", creditTransfer);
  backend.installProcedure("fn_admin_transfer_ownership", transferOwnership);
  backend.installProcedure("fn_admin_remove_rider_from_team", removeFromTeam);
  backend.installProcedure("fn_admin_league_requests", leagueRequests);
  backend.installProcedure("fn_admin_decide_league_request", decideLeagueRequest);
  backend.installProcedure("fn_admin_place_league_join", placeLeagueJoin);
  backend.installProcedure("fn_division_change_options", divisionOptions);
  backend.installProcedure("fn_change_team_division", changeDivision);

  // The rider accounts' balances are the ledger's sums; other accounts as before.
  FakeBackend* b = &backend;
  // Fetched before onRpc puts the new handler under the same name, and captured by value so that
  // it lives on in there. It is empty when nothing was installed yet.
  FakeRpcHandler before = backend.rpc().handler(s("credit_balance"));
  backend.onRpc(s("credit_balance"), [b, before](const QJsonObject& args, const FakeRequest& r) {
    const QString kind = args.value(u"p_account_kind").toString();
    // Only the two rider account kinds are summed from the ledger while an earlier handler exists;
    // without one, every kind is.
    if (before && kind != u"rider_free_agent_pouch" && kind != u"rider_dowry") return before(args, r);
    return FakeReply::json(double(ledgerSum(*b, kind, args.value(u"p_account_id").toString())));
  });

  // A league admin moves the armband too, with a reason; others as before.
  FakeRpcHandler captaincy = backend.rpc().handler(s("fn_team_set_captaincy"));
  // Wraps the earlier handler in the same way, and keeps the pointer to the backend, which must
  // therefore outlive the handler.
  backend.onRpc(s("fn_team_set_captaincy"), [b, captaincy](const QJsonObject& args, const FakeRequest& r) {
    // The presence of the key decides, not its value: a call with an empty "p_reason" takes the
    // admin path and is refused there for its blank reason. Without an earlier handler all calls
    // take that path.
    if (!args.contains(u"p_reason") && captaincy) return captaincy(args, r);
    if (auto refused = gate(*b, r)) return *refused;
    if (blank(args.value(u"p_reason"))) return refuse(s("22023"), s("a reason is required"));
    const QString team = text(args, "p_team");
    const QString role = text(args, "p_role");
    QJsonArray rows;
    for (const QJsonValue& v : b->table(s("rider_roles"))) {
      const QJsonObject row = v.toObject();
      // Leaves out whoever holds this role in this team, so that the row appended below is the
      // only one. If A is captain and B is named, A's row goes and B's comes; other roles and
      // teams are kept.
      if (text(row, "scope_type") == u"team" && text(row, "scope_id") == team && text(row, "role") == role) continue;
      rows.append(row);
    }
    rows.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {"rider_id", text(args, "p_rider")},
                            {"role", role},
                            {"scope_type", "team"},
                            {"scope_id", team},
                            {"granted_at", now()}});
    b->setTable(s("rider_roles"), rows);
    audit(*b, r, s("set_captaincy"), text(args, "p_rider"), text(args, "p_reason"));
    return FakeReply::json(QJsonObject{{"rider_id", text(args, "p_rider")}, {"role", role}, {"changed", true}});
  });

  FakeRest& rest = backend.rest();
  // Each call names a table, the table embedded in it and the columns that link them. The flag is
  // true only for "team_riders" inside "riders", where one rider can have several rows.
  rest.joinEmbed(s("riders"), s("riders_private"), s("id"), s("id"), false);
  rest.joinEmbed(s("riders"), s("team_riders"), s("id"), s("rider_id"), true);
  rest.joinEmbed(s("team_riders"), s("teams"), s("team_id"), s("id"), false);
  rest.joinEmbed(s("team_riders"), s("riders"), s("rider_id"), s("id"), false);
  rest.joinEmbed(s("teams"), s("divisions"), s("division_id"), s("id"), false);
  rest.joinEmbed(s("teams"), s("riders"), s("owner_id"), s("id"), false);
  rest.joinEmbed(s("stage_results"), s("stages"), s("stage_id"), s("id"), false);

  // "riders_private.email=ilike.…" with the embedded row inner-joined keeps
  // the riders whose private row matches, as PostgREST reads it.
  backend.onRoute("GET", s("/rest/v1/riders"), [b](const FakeRequest& request) -> std::optional<FakeReply> {
    // Requests without the e-mail filter are left to the ordinary table handling.
    if (request.path != u"/rest/v1/riders" || !request.hasQueryItem(u"riders_private.email")) return std::nullopt;
    const std::optional<FakeCondition> condition =
        fakeParseFilter(s("riders_private.email"), request.queryValue(u"riders_private.email"));
    if (!condition) return refuse(s("PGRST100"), s("failed to parse filter"));
    // E-mails by rider id, gathered first so that each rider below needs one lookup instead of a
    // pass over the private rows.
    QHash<QString, QJsonValue> emails;
    // Only the private rows the caller may read take part in the match.
    for (const QJsonValue& v : b->table(s("riders_private")))
      if (b->rest().rowVisible(s("riders_private"), v.toObject(), request.userId))
        emails.insert(v.toObject().value(u"id").toString(), v.toObject().value(u"email"));
    QList<QJsonObject> rows;
    for (const QJsonValue& v : b->table(s("riders"))) {
      // The condition was parsed for the dotted name as a whole, so the probe carries that name as
      // one flat key. A rider whose private row the caller may not read gets null, the same as a
      // rider without an e-mail, so the answer does not tell the two apart.
      QJsonObject probe{{s("riders_private.email"),
                         emails.value(v.toObject().value(u"id").toString(), QJsonValue(QJsonValue::Null))}};
      if (fakeMatches(probe, *condition)) rows.append(v.toObject());
    }
    // Only the riders that matched are handed on, and the backend's own reader builds the reply to
    // the request from them.
    return b->rest().read(request, s("riders"), rows);
  });
}

}  // namespace qor::test
