/*
 * Plays the support-ticket side of the hosted backend over the fake's tables. The installer
 * declares the ticket table's defaults and embedded names, puts guards in front of its REST
 * endpoint and registers three procedures. The guards narrow the stored table to the caller's
 * rows, let the generic REST handler work on that and then join the other rows back, whereas the
 * procedures check rights themselves and edit rows directly. Rows are edited as copies, so a
 * change counts only once setTable stores it.
 */
#include "tests/support/fake_backend/fake_feedback.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

namespace {

const QString kTable = QStringLiteral("feedback_tickets");

QString s(const char* text) {
  return QString::fromUtf8(text);
}

// A missing, null or non-string field reads as empty, the same as the id of a signed-out caller,
// so ownership checks must rule out an empty user id before they compare.
QString text(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return v.isString() ? v.toString() : QString();
}

QString nowText() {
  return qor::clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// One row has to match on rider, scope and role together: an "admin" role scoped to a team does
// not count.
bool isLeagueAdmin(const FakeBackend& b, const QString& userId) {
  if (userId.isEmpty()) return false;
  for (const QJsonValue& v : b.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" && text(r, "role") == u"admin") return true;
  }
  return false;
}

FakeReply refused() {
  return FakeReply::restError(403, s("42501"), s("league admins only"));
}

// "urgent" maps to itself, which is how escalateRow notices that no step is left; unknown text
// also ends up as "urgent".
QString nextPriority(const QString& p) {
  if (p == u"low") return s("medium");
  if (p == u"medium") return s("high");
  return s("urgent");
}

// A ticket without a priority counts as "medium" and so becomes "high". At the top step it returns
// before stamping, so an urgent ticket keeps the time and name of its last real escalation. An
// empty `by` is stored as null.
void escalateRow(QJsonObject& row, const QString& by) {
  const QString current = text(row, "priority").isEmpty() ? s("medium") : text(row, "priority");
  const QString next = nextPriority(current);
  if (next == current) return;
  row.insert(s("priority"), next);
  row.insert(s("escalated_at"), nowText());
  row.insert(s("escalated_by"), by.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(by));
}

FakeReply update(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(s("fn_admin_update_ticket"), args, {s("p_ticket"), s("p_changes")}))
    return *wrong;
  const QString id = args.value(u"p_ticket").toString();
  const QJsonObject changes = args.value(u"p_changes").toObject();
  QJsonArray rows = b.table(kTable);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    // A working copy: the changes gather here and reach the table only after the loop, so
    // {"admin_note": "x", "other": 1} is answered with 400 and leaves the note as it was.
    QJsonObject row = rows.at(i).toObject();
    if (text(row, "id") != id) continue;
    const bool admin = isLeagueAdmin(b, request.userId);
    // The sender's right depends on the exact key list: {"escalate": true} passes, while the same
    // call with an "admin_note" beside it is refused as a whole.
    const bool ownEscalation = !request.userId.isEmpty() && text(row, "rider_id") == request.userId &&
                               changes.keys() == QStringList{s("escalate")};
    if (!admin && !ownEscalation) return refused();
    // Keys come in alphabetical order, so "escalate" runs before "priority": with both in one call
    // the given priority replaces the escalated one.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
      const QString key = it.key();
      if (key == u"escalate") {
        if (it.value().toBool()) escalateRow(row, request.userId);
      } else if (key == u"status") {
        const QString status = it.value().toString();
        row.insert(key, status);
        if (status == u"resolved" || status == u"closed" || status == u"wont_fix")
          row.insert(s("resolved_at"), nowText());
      } else if (key == u"assigned_to") {
        // Null and other non-strings read as empty here too, so they unassign just as "" does.
        const QString to = it.value().toString();
        row.insert(key, to.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(to));
      } else if (key == u"priority" || key == u"admin_note" || key == u"flags") {
        row.insert(key, it.value());
      } else {
        return FakeReply::restError(400, s("22023"), s("unknown change: ") + key);
      }
    }
    row.insert(s("updated_at"), nowText());
    rows.replace(i, row);
    b.setTable(kTable, rows);
    return FakeReply::json(QJsonValue::Null);
  }
  // Reached only when no row has the id, before rights are looked at: an unknown ticket answers
  // 404 to a rider as well as to an admin.
  return FakeReply::restError(404, s("P0002"), s("no such ticket"));
}

// Walks the table rather than the asked ids, so the answer is in table order, an id named twice
// yields one entry and an unknown id yields none.
FakeReply supportSync(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(s("fn_admin_support_sync"), args, {s("p_tickets")})) return *wrong;
  if (!isLeagueAdmin(b, request.userId)) return refused();
  QStringList ids;
  for (const QJsonValue& v : args.value(u"p_tickets").toArray()) ids.append(v.toString());
  QJsonArray tickets;
  for (const QJsonValue& v : b.table(kTable)) {
    const QJsonObject row = v.toObject();
    if (!ids.contains(text(row, "id"))) continue;
    // Fields that are absent or of another type go out as null, so each ticket carries all four
    // keys.
    tickets.append(QJsonObject{{s("id"), row.value(u"id")},
                               {s("plane_issue_id"), row.value(u"plane_issue_id").isString()
                                                         ? row.value(u"plane_issue_id")
                                                         : QJsonValue(QJsonValue::Null)},
                               {s("plane_sequence"), row.value(u"plane_sequence").isDouble()
                                                         ? row.value(u"plane_sequence")
                                                         : QJsonValue(QJsonValue::Null)},
                               {s("plane_sync_error"), row.value(u"plane_sync_error").isString()
                                                           ? row.value(u"plane_sync_error")
                                                           : QJsonValue(QJsonValue::Null)}});
  }
  const QJsonArray state = b.table(s("plane_sync_state"));
  // Without a state row the poll fields fall back to null and "poll_active" to false.
  const QJsonObject poll = state.isEmpty() ? QJsonObject() : state.first().toObject();
  auto orNull = [&](const char* key) {
    const QJsonValue v = poll.value(QLatin1StringView(key));
    // Inserting an undefined value into a QJsonObject drops the key, so it is turned into null to
    // keep the key in the answer.
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
  };
  return FakeReply::json(QJsonObject{{s("tickets"), tickets},
                                     {s("last_poll_at"), orNull("last_poll_at")},
                                     {s("last_poll_error"), orNull("last_poll_error")},
                                     {s("poll_active"), poll.value(u"poll_active").toBool()},
                                     {s("queued"), 0}});
}

// The deadline itself stays as it is, so each further call steps the same ticket up again: a "low"
// one is "urgent" after three calls and is skipped from the fourth on.
FakeReply escalateOverdue(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto wrong = fakeUnlessCalledWith(s("escalate_overdue_tickets"), args, {})) return *wrong;
  if (!isLeagueAdmin(b, request.userId)) return refused();
  const QDateTime now = qor::clock().nowDateTime();
  QJsonArray rows = b.table(kTable);
  int escalated = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows.at(i).toObject();
    const QString status = text(row, "status");
    const QDateTime deadline = QDateTime::fromString(text(row, "sla_deadline"), Qt::ISODateWithMs);
    // A missing or unreadable deadline parses as invalid and never counts as overdue; one that
    // equals the current time is not overdue yet.
    if ((status != u"open" && status != u"in_progress") || !deadline.isValid() || deadline >= now) continue;
    // Skipped before the counter, so the answer counts only tickets whose priority really changed.
    if (text(row, "priority") == u"urgent") continue;
    // The empty name records that no person escalated: "escalated_by" becomes null.
    escalateRow(row, QString());
    rows.replace(i, row);
    ++escalated;
  }
  b.setTable(kTable, rows);
  return FakeReply::json(escalated);
}

// Null stands both for no id and for an id that no rider row has.
QJsonValue riderName(const FakeBackend& b, const QString& riderId) {
  if (riderId.isEmpty()) return QJsonValue::Null;
  for (const QJsonValue& v : b.table(s("riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "id") == riderId) return QJsonObject{{s("display_name"), r.value(u"display_name")}};
  }
  return QJsonValue::Null;
}

// Runs the table's own handling over the rows the caller may reach, as the
// hosted row rules do: a league admin reaches every ticket, a rider only his
// own, nobody signed out any. The other rows are neither read, changed nor
// returned.
FakeReply withinReach(FakeBackend& b, const FakeRequest& request, bool adminsOnly) {
  const bool admin = isLeagueAdmin(b, request.userId);
  QJsonArray reached;
  QJsonArray hidden;
  for (const QJsonValue& v : b.table(kTable)) {
    const bool own = !request.userId.isEmpty() && text(v.toObject(), "rider_id") == request.userId;
    (admin || (own && !adminsOnly) ? reached : hidden).append(v);
  }
  // Narrowing the stored table itself lets the generic handler apply its filters unchanged: even a
  // request whose filter matches everything can touch only the reached rows. For a rider with
  // `adminsOnly` set that is an empty table.
  b.setTable(kTable, reached);
  const FakeReply reply = b.rest().handle(request, kTable);
  // Read again because the handler may have added, changed or removed rows. The hidden rows go
  // behind them, so the table order can change: another rider's A before the caller's B comes back
  // as B, A.
  QJsonArray after = b.table(kTable);
  for (const QJsonValue& v : std::as_const(hidden)) after.append(v);
  b.setTable(kTable, after);
  return reply;
}

// Each guard compares the full path and declines others with nullopt. All four verbs end in
// withinReach, so the row rules are kept in one place.
void guardTickets(FakeBackend& backend) {
  FakeBackend* b = &backend;
  const QString path = s("/rest/v1/") + kTable;
  backend.onRoute("GET", path, [b, path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    return withinReach(*b, request, false);
  });
  // A ticket is sent in the sender's own name; nobody signed out sends one.
  backend.onRoute("POST", path, [b, path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    const QJsonValue body = request.json();
    // A single object is treated as a list of one. The check runs over the whole body before
    // anything is stored, so one row in another name refuses the entire insert.
    for (const QJsonValue& v : body.isArray() ? body.toArray() : QJsonArray{body})
      if (request.userId.isEmpty() || text(v.toObject(), "rider_id") != request.userId)
        return FakeReply::restError(
            403, s("42501"), s("new row violates row-level security policy for table \"feedback_tickets\""));
    return withinReach(*b, request, false);
  });
  // A rider changes only his own tickets (the escalation without the
  // procedure); deleting is for league admins.
  backend.onRoute("PATCH", path, [b, path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    return withinReach(*b, request, false);
  });
  backend.onRoute("DELETE", path, [b, path](const FakeRequest& request) -> std::optional<FakeReply> {
    if (request.path != path) return std::nullopt;
    // A rider's delete is not refused; it simply finds no rows.
    return withinReach(*b, request, true);
  });
}

}  // namespace

void installFakeFeedback(FakeBackend& backend) {
  FakeRest& rest = backend.rest();
  // Tickets that are already in the table are kept.
  if (!rest.hasTable(kTable)) rest.setTable(kTable, {});
  // The table's columns and their defaults, as its schema declares them.
  QJsonObject defaults{{s("id"), QJsonValue::Null},       {s("status"), s("open")},  {s("priority"), s("medium")},
                       {s("flags"), QJsonArray()},        {s("vote_count"), 0},      {s("created_at"), s("now()")},
                       {s("updated_at"), s("now()")},     {s("sla_deadline"), QJsonValue::Null}};
  for (const char* column : {"body", "assigned_to", "admin_note", "resolved_at", "escalated_at", "escalated_by",
                             "plane_issue_id", "plane_sequence", "plane_sync_error"})
    defaults.insert(s(column), QJsonValue::Null);
  rest.setColumnDefaults(kTable, defaults);
  // The deadline depends on the clock at the moment of the insert, which a fixed default cannot
  // express. A deadline sent as text is kept; otherwise a ticket sent on 1 March is due on 4 March
  // at the same UTC time.
  rest.setInsertDefaults(kTable, [](QJsonObject& row) {
    // New tickets are due three days after they arrive.
    if (!row.value(u"sla_deadline").isString())
      row.insert(s("sla_deadline"), qor::clock().nowDateTime().toUTC().addDays(3).toString(Qt::ISODateWithMs));
  });
  FakeBackend* b = &backend;
  rest.onEmbed(kTable, s("riders"), [b](const QJsonObject& row, const FakeSelectItem& item) -> QJsonValue {
    // Two foreign keys lead from a ticket to "riders", and only the hint tells them apart; with
    // another hint or none the sender's name is embedded.
    const bool assignee = item.hint == u"feedback_tickets_assigned_to_fkey";
    return riderName(*b, text(row, assignee ? "assigned_to" : "rider_id"));
  });
  guardTickets(backend);
  backend.onRpc(s("fn_admin_update_ticket"),
                [b](const QJsonObject& args, const FakeRequest& request) { return update(*b, args, request); });
  backend.onRpc(s("fn_admin_support_sync"),
                [b](const QJsonObject& args, const FakeRequest& request) { return supportSync(*b, args, request); });
  backend.onRpc(s("escalate_overdue_tickets"), [b](const QJsonObject& args, const FakeRequest& request) {
    return escalateOverdue(*b, args, request);
  });
}

}  // namespace qor::test
