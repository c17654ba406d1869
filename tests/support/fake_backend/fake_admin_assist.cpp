/*
 * Answers the admin and support procedures (erase, merge, assist, lineups, team tactics) by
 * reading and rewriting the fake backend's JSON tables. A handler first checks the caller's league
 * role, then its arguments and the rows they name, and refuses before it writes anything. Erase,
 * merge and assist can run dry: the same checks and the same kind of answer, with the tables left
 * alone. Real changes end with a row in "admin_audit_log", which the assist lookup reads back as a
 * rider's recent help. The handlers become reachable once installFakeAdminAssist has registered
 * them on the backend, which holds all the state they share.
 */
#include "tests/support/fake_backend/fake_admin_assist.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromUtf8(text);
}

// Reads a column as text whatever its JSON type. A missing key and a JSON null both come back as
// an empty string, so comparisons made through this helper can't tell the two apart.
QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toVariant().toString();
}

// Mirrors how PostgREST maps error codes to HTTP: 42501 (insufficient privilege) becomes 403, the
// other codes used here become 400.
FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"42501" ? 403 : 400, code, message);
}

// The gate every operation passes: the caller's league role and the reason.
std::optional<FakeReply> gate(const FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  // The role is checked before the reason, so a caller without the role gets 42501 even when the
  // reason is blank too.
  if (!fakeIsLeagueAdmin(fakeLeagueRoles(b, request.userId))) return refuse(s("42501"), s("league admins only"));
  const QJsonValue reason = args.value(u"p_reason");
  // A reason of spaces alone is refused like a missing one, and so is a value that isn't a JSON
  // string.
  if (!reason.isString() || reason.toString().trimmed().isEmpty()) return refuse(s("22023"), s("a reason is required"));
  return std::nullopt;
}

// Hands back a copy of the row. Later writes to the table don't show in it, so callers can still
// read the old values after an update.
std::optional<QJsonObject> rider(const FakeBackend& b, const QString& id) {
  for (const QJsonValue& v : b.table(s("riders")))
    if (text(v.toObject(), "id") == id) return v.toObject();
  return std::nullopt;
}

// Runs the change on a copy of each row with this id, then stores the whole table again. With no
// matching row the change is never called and the table is stored as it was.
void updateRider(FakeBackend& b, const QString& id, const std::function<void(QJsonObject&)>& change) {
  QJsonArray rows = b.table(s("riders"));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject r = rows[i].toObject();
    if (text(r, "id") != id) continue;
    change(r);
    // QJsonArray elements can't be edited through the object taken from them, so the changed copy
    // has to be put back in its slot.
    rows[i] = r;
  }
  b.setTable(s("riders"), rows);
}

// Appends to the end of the log, so array order is time order; riderLookup depends on that to show
// the latest entries first.
void audit(FakeBackend& b, const FakeRequest& request, const char* action, const QString& riderId,
           const QJsonObject& details, const QString& reason) {
  QJsonArray log = b.table(s("admin_audit_log"));
  log.append(QJsonObject{{"actor_id", request.userId},
                         {"action", s(action)},
                         {"rider_id", riderId},
                         {"reason", reason.trimmed()},
                         {"source", "console"},
                         {"details", details},
                         {"at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}});
  b.setTable(s("admin_audit_log"), log);
}

int count(const FakeBackend& b, const char* table, const std::function<bool(const QJsonObject&)>& keep) {
  int n = 0;
  for (const QJsonValue& v : b.table(s(table)))
    if (keep(v.toObject())) ++n;
  return n;
}

bool openContract(const FakeBackend& b, const QString& riderId) {
  return count(b, "contracts", [&](const QJsonObject& c) {
           return text(c, "rider_id") == riderId && text(c, "status") == u"active";
         }) > 0;
}

// Works in two stages: the checks and the preview come first, and the writes start once nothing
// can refuse any more, so a refused erase leaves every table untouched.
FakeReply erase(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, args, request)) return *refused;
  const QString id = text(args, "p_rider");
  const auto row = rider(b, id);
  if (!row) return refuse(s("P0002"), s("rider not found"));
  if (id == request.userId) return refuse(s("P0001"), s("you cannot erase your own account"));
  const bool contract = openContract(b, id);
  // A missing or non-boolean p_dry_run counts as true, so the caller must send an explicit false
  // to erase. The preview comes before the force check, so an open contract is reported in
  // "open_contract" instead of being refused.
  if (args.value(u"p_dry_run").toBool(true)) {
    QJsonArray will{s("Their profile, e-mail and sign-in are removed."),
                    s("Their race results stay, shown as \"Erased rider\".")};
    // Counts the rows the real run would drop: a rider with two roles gets "2 role(s) are taken
    // away.", one with none gets no such line.
    const int roles = count(b, "rider_roles", [&](const QJsonObject& r) { return text(r, "rider_id") == id; });
    if (roles > 0) will.append(QStringLiteral("%1 role(s) are taken away.").arg(roles));
    return FakeReply::json(QJsonObject{{"will", will}, {"open_contract", contract}});
  }
  // Unlike the dry run flag, a missing p_force counts as false, so an open contract blocks the
  // erase until force is given.
  if (contract && !args.value(u"p_force").toBool())
    return refuse(s("P0001"), s("the rider holds an open contract: erase with force to release it"));
  if (contract) {
    QJsonArray rows = b.table(s("contracts"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject c = rows[i].toObject();
      if (text(c, "rider_id") == id && text(c, "status") == u"active") {
        // The contract row stays in the table with a new status, so openContract no longer counts
        // it while its history remains.
        c.insert("status", "broken");
        c.insert("broken_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        rows[i] = c;
      }
    }
    b.setTable(s("contracts"), rows);
  }
  // Keeps the rows of everyone else and stores that list, which removes the roles without shifting
  // indexes during a loop.
  QJsonArray roles;
  for (const QJsonValue& v : b.table(s("rider_roles")))
    if (text(v.toObject(), "rider_id") != id) roles.append(v);
  b.setTable(s("rider_roles"), roles);
  // The rider row itself stays under its id, with the name replaced, so rows elsewhere that hold
  // the id can still be resolved.
  updateRider(b, id, [](QJsonObject& r) {
    r.insert("display_name", "Erased rider");
    r.insert("zwift_id", QJsonValue::Null);
    r.insert("erased_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
  });
  audit(b, request, "rider.erase", id, QJsonObject{{"contract_released", contract}}, text(args, "p_reason"));
  return FakeReply::json(QJsonObject{{"erased", true}});
}

// The tables that point at a rider, with what makes a moved row clash with one the kept account has.
struct MovedTable {
  const char* table;
  const char* column;
  // Gets a row of the duplicate and the kept account's rows from the same table. True means the
  // row must stay with the duplicate.
  std::function<bool(const QJsonObject& row, const QList<QJsonObject>& kept)> clashes;
};

// An ended team or contract row never clashes, so history moves over freely; an active one stays
// behind when the kept account has an active one as well. To cover another table in a merge, add
// an entry here.
QList<MovedTable> movedTables() {
  return {
      {"team_riders", "rider_id",
       [](const QJsonObject& row, const QList<QJsonObject>& kept) {
         // One current team a rider.
         if (text(row, "status") != u"active") return false;
         for (const QJsonObject& k : kept)
           if (text(k, "status") == u"active") return true;
         return false;
       }},
      {"rider_roles", "rider_id",
       [](const QJsonObject& row, const QList<QJsonObject>& kept) {
         // A role clashes when role, scope type and scope id all match. Since null and missing
         // both read as empty, two roles with no scope id count as the same scope.
         for (const QJsonObject& k : kept)
           if (text(k, "role") == text(row, "role") && text(k, "scope_type") == text(row, "scope_type") &&
               text(k, "scope_id") == text(row, "scope_id"))
             return true;
         return false;
       }},
      {"contracts", "rider_id",
       [](const QJsonObject& row, const QList<QJsonObject>& kept) {
         if (text(row, "status") != u"active") return false;
         for (const QJsonObject& k : kept)
           if (text(k, "status") == u"active") return true;
         return false;
       }},
  };
}

// Walks each moved table once, for the preview and the real run alike, so both report the same
// tables and row counts. Only the real run stores rows, bans the duplicate and writes the audit
// entry.
FakeReply merge(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, args, request)) return *refused;
  const QString keep = text(args, "p_keep");
  const QString dup = text(args, "p_dup");
  // This test comes before the lookups, so two missing ids, which both read as empty, are refused
  // with 22023 and not as an unknown rider.
  if (keep == dup) return refuse(s("22023"), s("the two accounts must differ"));
  const auto kept = rider(b, keep);
  const auto duplicate = rider(b, dup);
  if (!kept || !duplicate) return refuse(s("P0002"), s("rider not found"));
  // As in erase, leaving p_dry_run out gives a preview.
  const bool dry = args.value(u"p_dry_run").toBool(true);
  QJsonArray tables;
  for (const MovedTable& t : movedTables()) {
    // Taken before any row of this table is moved, so the clash test compares with what the kept
    // account held by itself.
    QList<QJsonObject> keptRows;
    for (const QJsonValue& v : b.table(s(t.table)))
      if (text(v.toObject(), t.column) == keep) keptRows.append(v.toObject());
    QJsonArray rows = b.table(s(t.table));
    int moved = 0;
    int stayed = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject r = rows[i].toObject();
      if (text(r, t.column) != dup) continue;
      if (t.clashes(r, keptRows)) {
        ++stayed;
        continue;
      }
      ++moved;
      if (!dry) {
        r.insert(QLatin1StringView(t.column), keep);
        rows[i] = r;
      }
    }
    // Tables where the duplicate has no rows are left out of the answer.
    if (moved + stayed == 0) continue;
    if (!dry) b.setTable(s(t.table), rows);
    // "rows" includes those that stay. With three rows of which one clashes, both runs give rows
    // 3, and the real run adds stayed 1.
    QJsonObject entry{{"table", s(t.table)}, {"column", s(t.column)}, {"rows", moved + stayed}};
    if (!dry) entry.insert("stayed", stayed);
    tables.append(entry);
  }
  QJsonObject answer{{"tables", tables}};
  // The duplicate's Zwift ID is reported to the caller but not copied to the kept account.
  const QJsonValue zwift = duplicate->value(u"zwift_id");
  if (!zwift.isNull() && !zwift.isUndefined()) answer.insert("duplicate_zwift_id", zwift);
  if (dry) return FakeReply::json(answer);
  const QString keptName = text(*kept, "display_name");
  // The duplicate is banned, not deleted, so rows that stayed behind still point at an existing
  // rider.
  updateRider(b, dup, [](QJsonObject& r) { r.insert("banned_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)); });
  QJsonArray privateRows = b.table(s("riders_private"));
  bool found = false;
  for (qsizetype i = 0; i < privateRows.size(); ++i) {
    QJsonObject p = privateRows[i].toObject();
    if (text(p, "id") != dup) continue;
    p.insert("ban_reason", QString(QStringLiteral("Merged into ") + keptName));
    privateRows[i] = p;
    found = true;
  }
  // A rider may have no private row yet; one is added so that the ban reason has a place to live.
  if (!found) privateRows.append(QJsonObject{{"id", dup}, {"ban_reason", QString(QStringLiteral("Merged into ") + keptName)}});
  b.setTable(s("riders_private"), privateRows);
  // Logged under the duplicate's id, with the kept account in the details.
  audit(b, request, "rider.merge", dup, QJsonObject{{"keep", keep}, {"tables", tables}}, text(args, "p_reason"));
  return FakeReply::json(answer);
}

// ---- Assist

bool mayAssist(const FakeBackend& b, const QString& userId) {
  const QSet<QString> roles = fakeLeagueRoles(b, userId);
  return fakeIsLeagueAdmin(roles) || roles.contains(s("support"));
}

// Returns the first match in table order. An empty value matches a row whose column is null or
// missing.
std::optional<QJsonObject> rowOf(const FakeBackend& b, const char* table, const char* column, const QString& value) {
  for (const QJsonValue& v : b.table(s(table)))
    if (text(v.toObject(), column) == value) return v.toObject();
  return std::nullopt;
}

QJsonObject riderLookup(const FakeBackend& b, const QJsonObject& r) {
  const QString id = text(r, "id");
  // Columns the row lacks come back as undefined, and QJsonObject drops undefined values, so such
  // keys are absent from the answer instead of null.
  QJsonObject out{{"name", r.value(u"display_name")},
                  {"location", r.value(u"location")},
                  {"bio", r.value(u"bio")},
                  {"birth_year", r.value(u"birth_year")},
                  {"zwift_id", r.value(u"zwift_id")},
                  {"league_staff", !fakeLeagueRoles(b, id).isEmpty()},
                  {"banned", r.contains(u"banned_at") && !r.value(u"banned_at").isNull()},
                  {"onboarding_completed", r.value(u"onboarding_completed").toBool()}};
  for (const QJsonValue& v : b.table(s("team_riders"))) {
    const QJsonObject tr = v.toObject();
    // Only a current team is shown, and "on_team" is left out when the team's own row can't be
    // found.
    if (text(tr, "rider_id") != id || text(tr, "status") != u"active") continue;
    if (auto team = rowOf(b, "teams", "id", text(tr, "team_id")))
      out.insert("on_team", QJsonObject{{"id", team->value(u"id")}, {"name", team->value(u"name")}});
  }
  if (auto owned = rowOf(b, "teams", "owner_id", id)) out.insert("owns_team", QJsonObject{{"name", owned->value(u"name")}});
  QJsonArray recent;
  for (const QJsonValue& v : b.table(s("admin_audit_log"))) {
    const QJsonObject a = v.toObject();
    // Picks entries by the "assist." prefix that assistRun puts before the action; prepending
    // turns the log's oldest-first order into newest first.
    if (text(a, "rider_id") == id && text(a, "action").startsWith(u"assist."))
      recent.prepend(QJsonObject{{"what", a.value(u"details").toObject().value(u"summary")}});
  }
  if (!recent.isEmpty()) out.insert("recent_assists", recent);
  return out;
}

QJsonObject teamLookup(const FakeBackend& b, const QJsonObject& t) {
  const QString id = text(t, "id");
  const int riders = count(b, "team_riders", [&](const QJsonObject& tr) {
    return text(tr, "team_id") == id && text(tr, "status") == u"active";
  });
  // A team whose owner has no rider row still gets an answer, with "owner_name" null.
  const auto owner = rowOf(b, "riders", "id", text(t, "owner_id"));
  QJsonObject out{{"name", t.value(u"name")},
                  {"tag", t.value(u"tag")},
                  {"description", t.value(u"description")},
                  {"commitment", t.value(u"commitment")},
                  {"is_recruiting", t.value(u"is_recruiting")},
                  {"owner_name", owner ? owner->value(u"display_name") : QJsonValue(QJsonValue::Null)},
                  {"riders", riders},
                  {"league_status", t.value(u"league_status")}};
  return out;
}

// Rider and team are independent: either, both or neither may be asked for, and neither gives an
// empty object. One unknown id refuses the whole call, even if the other was found.
FakeReply assistLookup(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!mayAssist(b, request.userId)) return refuse(s("42501"), s("league admins and support admins only"));
  QJsonObject out;
  if (args.value(u"p_rider").isString()) {
    const auto r = rider(b, text(args, "p_rider"));
    if (!r) return refuse(s("P0002"), s("rider not found"));
    out.insert("rider", riderLookup(b, *r));
  }
  if (args.value(u"p_team").isString()) {
    const auto t = rowOf(b, "teams", "id", text(args, "p_team"));
    if (!t) return refuse(s("P0002"), s("team not found"));
    out.insert("team", teamLookup(b, *t));
  }
  return FakeReply::json(out);
}

bool isTicketId(const QJsonValue& v) {
  static const QRegularExpression form(
      s("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  return v.isString() && form.match(v.toString()).hasMatch();
}

// What an action does for its subject; an error text for arguments the person's own button would refuse.
QString applyAssist(FakeBackend& b, const QString& action, const QString& riderId, const QJsonObject& args, bool dry,
                    QString* summary) {
  // Arguments are checked on a dry run too, so the preview refuses what the real run would refuse.
  if (action == u"profile") {
    if (args.contains(u"birth_year") && !args.value(u"birth_year").isDouble()) return s("birth_year must be a number");
    if (!dry)
      updateRider(b, riderId, [&](QJsonObject& r) {
        // A key that is absent leaves its column alone, while an explicit null for location or bio
        // is stored as null.
        for (const char* key : {"location", "bio", "birth_year"})
          if (args.contains(QLatin1StringView(key))) r.insert(QLatin1StringView(key), args.value(QLatin1StringView(key)));
        if (args.contains(u"display_name")) r.insert("display_name", args.value(u"display_name"));
      });
    *summary = args.isEmpty() ? s("Nothing to change in the profile") : s("Profile updated");
    return {};
  }
  if (action == u"zwift_id") {
    const QJsonValue id = args.value(u"zwift_id");
    // Unlinking takes an explicit null. A missing key is undefined, which is neither null nor a
    // number, and is refused.
    if (!id.isNull() && !id.isDouble()) return s("zwift_id must be a number or null");
    if (!dry) updateRider(b, riderId, [&](QJsonObject& r) { r.insert("zwift_id", id); });
    *summary = id.isNull() ? s("Zwift ID unlinked") : QStringLiteral("Zwift ID %1 linked").arg(id.toInteger());
    return {};
  }
  if (action == u"onboarding_reset") {
    if (!dry) updateRider(b, riderId, [](QJsonObject& r) { r.insert("onboarding_completed", false); });
    *summary = s("The welcome steps show again on their next start");
    return {};
  }
  *summary = action + s(" done");
  return {};
}

// Checks run in this order: role, reason, ticket, subject, then the action's own arguments. The
// change and its log entry follow, unless the run is dry.
FakeReply assistRun(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (!mayAssist(b, request.userId)) return refuse(s("42501"), s("league admins and support admins only"));
  const QJsonValue reason = args.value(u"p_reason");
  if (!reason.isString() || reason.toString().trimmed().isEmpty()) return refuse(s("22023"), s("a reason is required"));
  const QJsonValue ticket = args.value(u"p_ticket");
  // The ticket is optional; null and missing both pass, anything else must have the UUID form.
  if (!ticket.isNull() && !ticket.isUndefined() && !isTicketId(ticket)) return refuse(s("22023"), s("bad ticket id"));
  const QString action = text(args, "p_action");
  const QJsonObject actionArgs = args.value(u"p_args").toObject();
  // Here a missing flag means a real run, the opposite of erase and merge.
  const bool dry = args.value(u"p_dry_run").toBool();
  QString riderId = args.value(u"p_rider").isString() ? text(args, "p_rider") : QString();
  const QString teamId = args.value(u"p_team").isString() ? text(args, "p_team") : QString();
  QString actingAs;
  // When both are given the rider is the subject, and the team id isn't looked up but still goes
  // into the log.
  if (!riderId.isEmpty()) {
    const auto r = rider(b, riderId);
    if (!r) return refuse(s("P0002"), s("rider not found"));
    // Any league role on the subject stops the call, so support can't act in the name of staff.
    if (!fakeLeagueRoles(b, riderId).isEmpty()) return refuse(s("42501"), s("league staff do this themselves"));
    actingAs = text(*r, "display_name");
  } else if (!teamId.isEmpty()) {
    const auto t = rowOf(b, "teams", "id", teamId);
    if (!t) return refuse(s("P0002"), s("team not found"));
    if (auto owner = rider(b, text(*t, "owner_id"))) actingAs = text(*owner, "display_name");
  } else {
    return refuse(s("22023"), s("a rider or a team is required"));
  }
  QString summary;
  const QString refused = applyAssist(b, action, riderId, actionArgs, dry, &summary);
  if (!refused.isEmpty()) return refuse(s("22023"), refused);
  if (!dry) {
    QJsonArray log = b.table(s("admin_audit_log"));
    log.append(QJsonObject{{"actor_id", request.userId},
                           {"action", QString(s("assist.") + action)},
                           {"rider_id", riderId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(riderId)},
                           {"team_id", teamId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(teamId)},
                           {"reason", reason.toString().trimmed()},
                           {"source", "assist"},
                           {"details", QJsonObject{{"args", actionArgs}, {"ticket", ticket}, {"summary", summary}}},
                           {"at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}});
    b.setTable(s("admin_audit_log"), log);
  }
  return FakeReply::json(QJsonObject{{"summary", dry ? QString(s("Would do: ") + summary) : summary}, {"acting_as_name", actingAs}});
}

// Checks the caller and the reason, then records the full arguments in the log; no lineup table is
// changed. A test can verify the call through the audit entry.
FakeReply lineupChange(FakeBackend& b, const QJsonObject& args, const FakeRequest& request, const char* action) {
  if (auto refused = gate(b, args, request)) return *refused;
  audit(b, request, action, QString(), args, text(args, "p_reason"));
  return FakeReply::json(QJsonValue::Null);
}
FakeReply setLineup(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  return lineupChange(b, args, request, "lineup.set");
}
FakeReply unlockLineup(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  return lineupChange(b, args, request, "lineup.unlock");
}

}  // namespace

// The tactics handler keeps a reference to the backend, so the backend must outlive the registered
// handler.
void installFakeAdminAssist(FakeBackend& backend) {
  backend.installProcedure("fn_admin_erase_rider", &erase);
  backend.installProcedure("fn_admin_merge_riders", &merge);
  backend.installProcedure("fn_admin_assist_lookup", &assistLookup);
  backend.installProcedure("fn_admin_assist", &assistRun);
  backend.installProcedure("fn_admin_set_lineup", &setLineup);
  backend.installProcedure("fn_admin_unlock_lineup", &unlockLineup);
  // The team's own tactics read, as its owner would get it.
  backend.onRpc(QStringLiteral("fn_admin_team_tactics"), [&backend](const QJsonObject& args, const FakeRequest& request) {
    if (!mayAssist(backend, request.userId)) return refuse(s("42501"), s("league admins and support admins only"));
    const auto team = rowOf(backend, "teams", "id", text(args, "p_team"));
    if (!team) return refuse(s("P0002"), s("team not found"));
    // Looked up on each call, so "fn_team_tactics" may be registered after this function has run.
    // Without such a handler the answer is null.
    const FakeRpcHandler own = backend.rpc().handler(s("fn_team_tactics"));
    if (!own) return FakeReply::json(QJsonValue::Null);
    FakeRequest asOwner = request;
    // The caller's rights were checked above; from here the request carries the owner's id, so the
    // team's own procedure answers as it would for the owner.
    asOwner.userId = text(*team, "owner_id");
    return own(QJsonObject{{"p_team", args.value(u"p_team")}}, asOwner);
  });
}

}  // namespace qor::test
