/*
 * Reads and writes the support tickets through the backend client. Reads select a fixed set of
 * columns and turn the rows into FeedbackTicket records. Changes to a stored ticket go through
 * logged, which calls a stored procedure and runs the given direct table write only if the backend
 * does not know that procedure. Each change therefore describes itself twice, once as the
 * procedure's changes and once as a fallback. Failures reach the caller as exceptions, except in
 * supportSyncStatus, which answers with nullopt.
 */
#include "app/features/feedback/services/feedback_service.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/readable_rows.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {

using backend::Order;

const QString kTable = QStringLiteral("feedback_tickets");
const QString kArea = QStringLiteral("FeedbackService");
const QString kUpdateProcedure = QStringLiteral("fn_admin_update_ticket");
const QString kSyncProcedure = QStringLiteral("fn_admin_support_sync");
const QString kEscalateProcedure = QStringLiteral("escalate_overdue_tickets");

// The constraint name in the riders part tells the backend which link to follow, as assigned_to
// points to the same table. The joined name comes back under "riders", where
// FeedbackTicket::fromMap looks for it. The tracker fields are not selected, so tickets read with
// these columns have none until SupportSyncStatus::apply adds them.
const QString kColumns = QStringLiteral(
    "id, type, status, priority, title, body, rider_id, assigned_to, vote_count, admin_note, created_at, updated_at, "
    "resolved_at, sla_deadline, escalated_at, escalated_by, flags, riders!feedback_tickets_rider_id_fkey(display_name)");

backend::RestTable table() {
  return SupabaseService::client().from(kTable);
}

QList<FeedbackTicket> ticketsOf(const QJsonValue& rows) {
  // One row that does not read is skipped and logged; the rest still show.
  return readableRecords<FeedbackTicket>(rows.toArray(), kArea,
                                         [](const QJsonObject& row) { return FeedbackTicket::fromMap(row); });
}

}  // namespace

FeedbackService& FeedbackService::instance() {
  // A function-local static is built on the first call, and the language guarantees that this
  // happens once even with several threads.
  static FeedbackService service;
  return service;
}

QString FeedbackService::myTicketsColumns() {
  return kColumns;
}

QString FeedbackService::allTicketsColumns() {
  // The alias "assigned" keeps this second join on riders apart from the first and is the key that
  // FeedbackTicket::fromMap reads for the assignee's name.
  return kColumns + QStringLiteral(", assigned:riders!feedback_tickets_assigned_to_fkey(display_name)");
}

QString ticketWriteTime() {
  // Converting to UTC first makes the text end in "Z", as in "2027-01-05T09:30:00.000Z", so the
  // moment does not depend on the device's time zone.
  return toDateTime(now()).toUTC().toString(Qt::ISODateWithMs);
}

QCoro::Task<QString> FeedbackService::submit(QString type, QString title, std::optional<QString> body) {
  const std::optional<QString> user = SupabaseService::currentUserId();
  // ticketSubmitErrorText searches for this wording to ask the user to sign in; the two texts must
  // change together.
  if (!user) throw Error(QStringLiteral("FeedbackError"), QStringLiteral("Not signed in"));
  const QJsonObject row{{QStringLiteral("type"), type},
                        {QStringLiteral("title"), title},
                        {QStringLiteral("body"), body ? QJsonValue(*body) : QJsonValue(QJsonValue::Null)},
                        {QStringLiteral("rider_id"), *user}};
  // Only the four fields above are sent, so status, priority and creation time are left to the
  // backend. Selecting the id makes the insert answer with the new row.
  const backend::RestQuery insert = table().insert(row).select(QStringLiteral("id"));
  const backend::RestResult result = co_await insert.single();
  const QJsonValue id = result.row().value(u"id");
  if (!id.isString()) {
    // The ticket is stored: a missing id in the answer is no reason to send it again.
    log(kArea, QStringLiteral("submit answer without an id (read as stored)"));
    // An empty id still means success, so callers must judge by the absence of an exception and
    // not by the text.
    co_return QString();
  }
  co_return id.toString();
}

QCoro::Task<QList<FeedbackTicket>> FeedbackService::myTickets() {
  const std::optional<QString> user = SupabaseService::currentUserId();
  if (!user) co_return {};
  // Narrowed to the user's own rows, newest first, so with more than 50 tickets the oldest are
  // left out.
  const backend::RestQuery q = table()
                                  .select(kColumns)
                                  .eq(QStringLiteral("rider_id"), *user)
                                  .order(QStringLiteral("created_at"), Order::Desc)
                                  .limit(50);
  const backend::RestResult result = co_await q.execute();
  co_return ticketsOf(result.data);
}

QCoro::Task<QList<FeedbackTicket>> FeedbackService::allTickets(std::optional<QString> status,
                                                               std::optional<QString> type) {
  backend::RestQuery q = table().select(allTicketsColumns());
  // An absent filter adds no condition; when both are given a ticket must match both. The limit
  // applies after filtering, so it yields the newest 100 matches.
  if (status) q = q.eq(QStringLiteral("status"), *status);
  if (type) q = q.eq(QStringLiteral("type"), *type);
  q = q.order(QStringLiteral("created_at"), Order::Desc).limit(100);
  const backend::RestResult result = co_await q.execute();
  co_return ticketsOf(result.data);
}

QCoro::Task<QMap<QString, qint64>> FeedbackService::ticketCounts() {
  // Every row, in pages past the server's row cap, so the totals are never cut at 1,000.
  backend::RestQuery all = table().select(QStringLiteral("type, status, id")).order(QStringLiteral("id"), Order::Asc);
  // The query is ordered by id, which is unique, so the order holds from page to page and rows
  // with equal values cannot change places between two reads.
  const QJsonArray rows = co_await readAllPages(std::move(all));
  // The known keys start at 0 so that they are present even without tickets. Three rows, an open
  // bug_report, an in_progress feature_request and a closed bug_report, give total 3, open 2,
  // bug_report 2, feature_request 1 and support_ticket 0.
  QMap<QString, qint64> counts{{QStringLiteral("total"), 0},
                               {QStringLiteral("open"), 0},
                               {QStringLiteral("feature_request"), 0},
                               {QStringLiteral("bug_report"), 0},
                               {QStringLiteral("support_ticket"), 0}};
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    ++counts[QStringLiteral("total")];
    const QString status = row.value(u"status").toString();
    // "open" counts unfinished tickets, so those in progress are included.
    if (status == u"open" || status == u"in_progress") ++counts[QStringLiteral("open")];
    const QJsonValue type = row.value(u"type");
    // The map's operator[] adds a missing key with 0, so a type outside the seeded ones gets a
    // count of its own.
    if (type.isString()) ++counts[type.toString()];
  }
  co_return counts;
}

QCoro::Task<std::optional<SupportSyncStatus>> FeedbackService::supportSyncStatus(QStringList ids) {
  QJsonArray sent;
  // At most the first 200 ids are asked for. With 250 ids the last 50 get no entry on this
  // account, and SupportSyncStatus::apply passes tickets without an entry through unchanged.
  for (qsizetype i = 0; i < ids.size() && i < 200; ++i) sent.append(ids.at(i));
  try {
    QJsonObject args{{QStringLiteral("p_tickets"), sent}};
    const QJsonValue answer = co_await SupabaseService::client().rpc(kSyncProcedure, std::move(args));
    if (!answer.isObject()) co_return std::nullopt;
    co_return SupportSyncStatus::fromJson(answer.toObject());
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

bool FeedbackService::isMissingProcedure(const std::exception_ptr& error) {
  if (!error) return false;
  const QString text = errorText(error);
  // PGRST202 is PostgREST's code for a function it cannot find and 42883 is PostgreSQL's for an
  // undefined function. The test works on the error's text, so it depends on that text carrying
  // the code or the phrase.
  return text.contains(u"PGRST202") || text.contains(u"42883") || text.contains(u"Could not find the function");
}

// The fallback is taken by value and so lives in this coroutine's frame until the task it returns
// has finished.
QCoro::Task<> FeedbackService::logged(QString ticketId, QJsonObject changes, Fallback fallback) {
  QJsonObject args{{QStringLiteral("p_ticket"), ticketId}, {QStringLiteral("p_changes"), changes}};
  // The failure is settled into a value because C++ does not allow co_await inside a catch
  // handler, and the fallback has to be awaited.
  Settled<QJsonValue> sent = co_await settle(SupabaseService::client().rpc(kUpdateProcedure, std::move(args)));
  if (!sent.failure) co_return;
  // Other failures, such as a refused change, are passed on. Trying the direct write after them
  // would attempt by another way what the procedure has just turned down.
  if (!isMissingProcedure(sent.failure)) std::rethrow_exception(sent.failure);
  co_await fallback();
}

QCoro::Task<> FeedbackService::directWrite(QString ticketId, QJsonObject values) {
  // Selecting the id makes the answer list the rows that were changed; the check below needs that
  // list to notice a write that matched none.
  const backend::RestQuery q = table().update(values).eq(QStringLiteral("id"), ticketId).select(QStringLiteral("id"));
  const backend::RestResult result = co_await q.execute();
  // A write that reached no row did nothing: say so rather than report success.
  if (result.data.isArray() && result.rows().isEmpty())
    throw Error(QStringLiteral("FeedbackError"), QStringLiteral("The ticket was not changed"));
}

QCoro::Task<> FeedbackService::updateStatus(QString ticketId, QString status) {
  // This lambda is no coroutine: it passes its captures by value to directWrite and returns that
  // task, so the running write does not depend on the lambda's own copies.
  Fallback fallback = [ticketId, status]() -> QCoro::Task<> {
    QJsonObject values{{QStringLiteral("status"), status}};
    // The direct write has to set the finishing time itself for these three states, whereas the
    // procedure is sent the status alone. The time is taken when the fallback runs.
    if (status == u"resolved" || status == u"closed" || status == u"wont_fix")
      values.insert(QStringLiteral("resolved_at"), ticketWriteTime());
    return directWrite(ticketId, values);
  };
  QJsonObject changes{{QStringLiteral("status"), status}};
  co_await logged(ticketId, std::move(changes), std::move(fallback));
}

QCoro::Task<> FeedbackService::updatePriority(QString ticketId, QString priority) {
  const QJsonObject values{{QStringLiteral("priority"), priority}};
  // One object serves both ways here, since the procedure's change and the table column have the
  // same name and value.
  Fallback fallback = [ticketId, values] { return directWrite(ticketId, values); };
  co_await logged(ticketId, values, std::move(fallback));
}

QCoro::Task<> FeedbackService::assignTicket(QString ticketId, QString assigneeId) {
  const QJsonObject values{{QStringLiteral("assigned_to"), assigneeId}};
  Fallback fallback = [ticketId, values] { return directWrite(ticketId, values); };
  co_await logged(ticketId, values, std::move(fallback));
}

QCoro::Task<> FeedbackService::addNote(QString ticketId, QString note) {
  const QJsonObject values{{QStringLiteral("admin_note"), note}};
  Fallback fallback = [ticketId, values] { return directWrite(ticketId, values); };
  co_await logged(ticketId, values, std::move(fallback));
}

QCoro::Task<QStringList> FeedbackService::currentFlags(QString ticketId) {
  const backend::RestQuery q = table().select(QStringLiteral("flags")).eq(QStringLiteral("id"), ticketId);
  const backend::RestResult result = co_await q.single();
  QStringList flags;
  const QJsonValue list = result.row().value(u"flags");
  // A missing or null value means no flags, but a malformed one throws. The callers write the
  // whole list back, so skipping an unreadable flag here would delete it from the ticket.
  if (!list.isArray() && !list.isNull() && !list.isUndefined())
    throw RecordFormatError(QStringLiteral("\"flags\" is not a list"));
  for (const QJsonValue& f : list.toArray()) {
    if (!f.isString()) throw RecordFormatError(QStringLiteral("a flag is not a text"));
    flags.append(f.toString());
  }
  co_return flags;
}

QCoro::Task<> FeedbackService::addFlag(QString ticketId, QString flag) {
  QStringList flags = co_await currentFlags(ticketId);
  // A flag that is already set ends the call without a write, which keeps the list free of
  // repeats.
  if (flags.contains(flag)) co_return;
  flags.append(flag);
  // The column is replaced as a whole, so the existing flags are sent along: adding "duplicate" to
  // "blocked" writes both.
  const QJsonObject values{{QStringLiteral("flags"), QJsonArray::fromStringList(flags)}};
  Fallback fallback = [ticketId, values] { return directWrite(ticketId, values); };
  co_await logged(ticketId, values, std::move(fallback));
}

QCoro::Task<> FeedbackService::removeFlag(QString ticketId, QString flag) {
  QStringList flags = co_await currentFlags(ticketId);
  // Takes out the first match only. If the flag is not there the list stays the same and is still
  // written.
  flags.removeOne(flag);
  const QJsonObject values{{QStringLiteral("flags"), QJsonArray::fromStringList(flags)}};
  Fallback fallback = [ticketId, values] { return directWrite(ticketId, values); };
  co_await logged(ticketId, values, std::move(fallback));
}

QString FeedbackService::nextPriority(const QString& priority) {
  if (priority == u"low") return QStringLiteral("medium");
  if (priority == u"medium") return QStringLiteral("high");
  // Reached from "high", from "urgent" and from any unknown word, so "urgent" is the end of the
  // ladder and maps to itself.
  return QStringLiteral("urgent");
}

QCoro::Task<> FeedbackService::escalateDirect(QString ticketId) {
  const backend::RestQuery q = table().select(QStringLiteral("priority")).eq(QStringLiteral("id"), ticketId);
  const backend::RestResult result = co_await q.single();
  const QJsonValue priority = result.row().value(u"priority");
  // Reading on with a value that is not text would give an empty string, which nextPriority would
  // raise to "urgent".
  if (!priority.isString()) throw RecordFormatError(QStringLiteral("\"priority\" is not a text"));
  const QString next = nextPriority(priority.toString());
  // Only "urgent" maps to itself, so an urgent ticket is left alone and keeps its earlier
  // escalation time and user.
  if (next == priority.toString()) co_return;
  const std::optional<QString> user = SupabaseService::currentUserId();
  QJsonObject values{{QStringLiteral("priority"), next},
                     {QStringLiteral("escalated_at"), ticketWriteTime()},
                     {QStringLiteral("escalated_by"), user ? QJsonValue(*user) : QJsonValue(QJsonValue::Null)}};
  co_await directWrite(ticketId, std::move(values));
}

QCoro::Task<> FeedbackService::escalate(QString ticketId) {
  QJsonObject changes{{QStringLiteral("escalate"), true}};
  // The procedure is told just to escalate, while the fallback must first read the current
  // priority to work out the next one, such as "high" from "medium".
  Fallback fallback = [ticketId] { return escalateDirect(ticketId); };
  co_await logged(ticketId, std::move(changes), std::move(fallback));
}

QCoro::Task<qint64> FeedbackService::runAutoEscalation() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(kEscalateProcedure);
  // No value counts as zero escalated tickets. This call has no fallback, so a backend without the
  // procedure makes it throw.
  if (answer.isNull() || answer.isUndefined()) co_return 0;
  if (!answer.isDouble()) throw RecordFormatError(QStringLiteral("escalate_overdue_tickets: not a number"));
  co_return strict::truncatedInteger(answer);
}

QString ticketSubmitErrorText(const std::exception_ptr& error) {
  const std::optional<QString> limited = withException<backend::RestError>(
      error,
      [](const backend::RestError& e) -> std::optional<QString> {
        // The server's own message is shown only with this hint, which marks a sending limit;
        // other backend errors fall through to the texts below.
        if (e.hint().isString() && e.hint().toString() == u"ticket_rate_limit") return e.message();
        return std::nullopt;
      },
      std::optional<QString>());
  if (limited) return *limited;
  // Matches the error thrown by FeedbackService::submit before anything is sent. A null error
  // skips this test and gets the general text.
  if (error && errorText(error).contains(u"Not signed in")) return QStringLiteral("Please sign in to send a ticket.");
  return QStringLiteral("Could not send your ticket. Please try again in a moment.");
}

}  // namespace qor
