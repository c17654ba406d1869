/*
 * Converts ticket rows and sync answers from JSON into typed records and derives what views show
 * of them. A ticket row is read strictly: a field of the wrong kind throws, and no partial ticket
 * comes out. The entries of a sync answer are read leniently, and SupportSyncStatus::apply lays
 * them over tickets that were read before. The tracker key comes from the sequence and the page
 * address from that key, so a ticket without a sequence has neither.
 */
#include "app/features/feedback/models/feedback_ticket.h"

#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/utils/time_labels.h"
#include "lib/base/clock.h"

#include <QJsonArray>

namespace qor {

namespace {

// Keeps absent apart from malformed: no text gives nullopt, while text that does not parse throws
// with the key's name, so a bad deadline cannot pass for no deadline.
std::optional<QDateTime> optTime(const QJsonObject& row, QStringView key) {
  const std::optional<QString> text = strict::optText(row, key);
  if (!text) return std::nullopt;
  std::optional<QDateTime> parsed = parseIsoTimestamp(*text);
  if (!parsed) throw RecordFormatError(QStringLiteral("\"%1\" is not a date-time").arg(key));
  return parsed;
}

// A joined row arrives as a nested object, for example under "riders"; without the object, or
// without a name in it, the result is nullopt.
std::optional<QString> embeddedName(const QJsonObject& row, QStringView key) {
  const std::optional<QJsonObject> embedded = strict::object(row, key);
  if (!embedded) return std::nullopt;
  return strict::optText(*embedded, u"display_name");
}

}  // namespace

FeedbackTicket FeedbackTicket::fromMap(const QJsonObject& row) {
  FeedbackTicket t;
  t.id = strict::requiredText(row, u"id");
  t.type = strict::requiredText(row, u"type");
  t.status = strict::requiredText(row, u"status");
  t.priority = strict::text(row, u"priority", QStringLiteral("medium"));
  t.title = strict::requiredText(row, u"title");
  t.body = strict::optText(row, u"body");
  t.riderId = strict::requiredText(row, u"rider_id");
  t.riderName = embeddedName(row, u"riders");
  t.assignedTo = strict::optText(row, u"assigned_to");
  t.assignedName = embeddedName(row, u"assigned");
  t.voteCount = strict::integer(row, u"vote_count", 0);
  t.adminNote = strict::optText(row, u"admin_note");
  // The record's createdAt is not optional, unlike the other times, so an absent value is turned
  // into an error here.
  const std::optional<QDateTime> created = optTime(row, u"created_at");
  if (!created) throw RecordFormatError(QStringLiteral("\"created_at\" is missing"));
  t.createdAt = *created;
  t.resolvedAt = optTime(row, u"resolved_at");
  t.slaDeadline = optTime(row, u"sla_deadline");
  t.escalatedAt = optTime(row, u"escalated_at");
  const QJsonValue flags = row.value(u"flags");
  if (flags.isArray()) {
    for (const QJsonValue& f : flags.toArray()) {
      if (!f.isString()) throw RecordFormatError(QStringLiteral("a flag is not a text"));
      t.flags.append(f.toString());
    }
  } else if (!flags.isNull() && !flags.isUndefined()) {
    throw RecordFormatError(QStringLiteral("\"flags\" is not a list"));
  }
  t.planeSequence = strict::optInteger(row, u"plane_sequence");
  t.planeSyncError = strict::optText(row, u"plane_sync_error");
  // The issue id has no place in the ticket; this call is made for its check alone.
  strict::expectText(row, u"plane_issue_id");
  return t;
}

bool FeedbackTicket::isOverdue() const {
  if (!slaDeadline) return false;
  if (status == u"resolved" || status == u"closed") return false;
  return toDateTime(now()) > *slaDeadline;
}

std::optional<QString> FeedbackTicket::planeKey() const {
  if (!planeSequence) return std::nullopt;
  return QStringLiteral("SUPPORT-") + QString::number(*planeSequence);
}

std::optional<QUrl> FeedbackTicket::planeUrl() const {
  const std::optional<QString> key = planeKey();
  if (!key) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(kPlaneHost);
  url.setPath(kPlaneWorkspacePath + QStringLiteral("/browse/") + *key + u'/');
  return url;
}

SupportSyncStatus SupportSyncStatus::fromJson(const QJsonObject& answer) {
  SupportSyncStatus s;
  const QJsonValue tickets = answer.value(u"tickets");
  if (!tickets.isArray() && !tickets.isNull() && !tickets.isUndefined())
    throw RecordFormatError(QStringLiteral("\"tickets\" is not a list"));
  // For null or undefined toArray gives an empty array, so an answer without tickets leaves the
  // map empty. Entries that are not objects or lack a text id are skipped, and of two entries with
  // one id the later replaces the earlier.
  for (const QJsonValue& v : tickets.toArray()) {
    if (!v.isObject()) continue;
    const QJsonObject o = v.toObject();
    const QJsonValue id = o.value(u"id");
    if (!id.isString()) continue;
    Entry e;
    const QJsonValue error = o.value(u"plane_sync_error");
    if (error.isString()) e.syncError = error.toString();
    const QJsonValue issue = o.value(u"plane_issue_id");
    if (issue.isString()) e.issueId = issue.toString();
    const QJsonValue sequence = o.value(u"plane_sequence");
    if (sequence.isDouble()) e.sequence = strict::truncatedInteger(sequence);
    s.tickets.insert(id.toString(), e);
  }
  // The poll time is checked but not stored.
  if (const std::optional<QString> at = strict::optText(answer, u"last_poll_at"); at && !parseIsoTimestamp(*at))
    throw RecordFormatError(QStringLiteral("\"last_poll_at\" is not a date-time"));
  strict::expectNumber(answer, u"queued");
  s.lastPollError = strict::optText(answer, u"last_poll_error");
  // Anything but a JSON true, such as a missing key or the number 1, reads as not active.
  s.pollActive = answer.value(u"poll_active").isBool() && answer.value(u"poll_active").toBool();
  return s;
}

QList<FeedbackTicket> SupportSyncStatus::apply(const QList<FeedbackTicket>& list) const {
  QList<FeedbackTicket> out;
  out.reserve(list.size());
  // Each ticket is taken by copy, so the caller's list stays as it was and the copy can be moved
  // into the result.
  for (FeedbackTicket t : list) {
    if (const auto it = tickets.constFind(t.id); it != tickets.constEnd()) {
      // Empty values are taken over too: a ticket with sequence 42 whose entry has none comes out
      // without a tracker key.
      t.planeSequence = it->sequence;
      t.planeSyncError = it->syncError;
    }
    out.append(std::move(t));
  }
  return out;
}

QString shownTicketStatus(const QString& status) {
  // Read as words, "wont" is not one.
  if (status == u"wont_fix") return QStringLiteral("won't fix");
  // QString::replace edits in place, so it needs a copy of the const argument.
  QString shown = status;
  return shown.replace(u'_', u' ');
}

QString ticketDay(const QDateTime& instant) {
  return formatDate(instant);
}

}  // namespace qor
