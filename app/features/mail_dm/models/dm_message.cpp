/*
 * Turns a stored message row into a DmMessage and words a message's age for display. fromRow()
 * gathers the parts through the local helpers: an unreadable time throws RecordFormatError and
 * yields no message, while an attachment that fails the same way is merely dropped. The result is
 * a plain value, so copyWith() leaves the original untouched and returns an altered copy.
 */
#include "app/features/mail_dm/models/dm_message.h"

#include "app/core/messaging/mention_codec.h"
#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/clock.h"

#include <QJsonArray>

namespace qor {

namespace {

QDateTime localTime(const QString& text, const char* key) {
  const std::optional<QDateTime> parsed = parseIsoTimestamp(text);
  if (!parsed) throw RecordFormatError(QString::fromLatin1(key) + QStringLiteral(" is not an ISO-8601 time: ") + text);
  return parsed->toLocalTime();
}

// Absence is fine, but a text that is there and does not parse still throws and fails the whole
// row.
std::optional<QDateTime> optionalTime(const QJsonObject& row, const char* key) {
  const std::optional<QString> text = strict::optText(row, QString::fromLatin1(key));
  if (!text) return std::nullopt;
  return localTime(*text, key);
}

// The joined "riders" object wins. Without it, a bare sender_id still gives a row named "Unknown",
// so the id is kept for telling own messages from others; with neither, there is no sender.
std::optional<QJsonObject> senderRow(const QJsonObject& row) {
  if (std::optional<QJsonObject> embedded = strict::firstObject(row.value(QStringLiteral("riders")))) return embedded;
  const QJsonValue senderId = row.value(QStringLiteral("sender_id"));
  if (senderId.isNull() || senderId.isUndefined()) return std::nullopt;
  return QJsonObject{{QStringLiteral("id"), senderId}, {QStringLiteral("display_name"), QStringLiteral("Unknown")}};
}

QList<DmAttachment> attachmentsOf(const QJsonValue& value) {
  QList<DmAttachment> out;
  if (!value.isArray()) return out;
  for (const QJsonValue& item : value.toArray()) {
    if (!item.isObject()) continue;
    try {
      out.append(DmAttachment::fromJson(item.toObject()));
    } catch (const RecordFormatError&) {
      // One unreadable file never hides the message or its other files.
    }
  }
  return out;
}

}  // namespace

DmMessage DmMessage::fromRow(const QJsonObject& row, const RiderTeamMap& currentTeams) {
  DmMessage m;
  const std::optional<QJsonObject> sender = senderRow(row);
  m.reactions = dmReactionsFromRow(row.value(QStringLiteral("reactions")));
  m.mentions = decodeMentions(row.value(QStringLiteral("mentions"))).riderIds;
  m.attachments = attachmentsOf(row.value(QStringLiteral("attachments")));
  m.id = strict::requiredText(row, u"id");
  m.conversationId = strict::requiredText(row, u"conversation_id");
  m.body = strict::text(row, u"body", QString());
  m.createdAtText = strict::requiredText(row, u"created_at");
  m.createdAt = localTime(m.createdAtText, "created_at");
  m.editedAt = optionalTime(row, "edited_at");
  m.deletedAt = optionalTime(row, "deleted_at");
  std::optional<QString> teamId;
  if (sender) {
    const QJsonValue senderId = sender->value(QStringLiteral("id"));
    // An id that is not text, or that the map does not hold, leaves teamId unset.
    if (senderId.isString() && currentTeams.contains(senderId.toString()))
      teamId = currentTeams.value(senderId.toString());
  }
  m.sender = DmUser::fromRow(sender, teamId);
  m.pending = false;
  return m;
}

// An unset field in changes means "keep", so an edit time can be replaced here but not cleared.
DmMessage DmMessage::copyWith(const Changes& changes) const {
  DmMessage m = *this;
  if (changes.attachments) m.attachments = *changes.attachments;
  if (changes.body) m.body = *changes.body;
  if (changes.editedAt) m.editedAt = changes.editedAt;
  if (changes.reactions) m.reactions = *changes.reactions;
  if (changes.sender) m.sender = *changes.sender;
  return m;
}

QString DmMessage::timeAgo(const QDateTime& now) const {
  // Whole seconds, and the divisions below round down: 7199 s gives 7199 / 3600 = 1, "1h ago". A
  // createdAt ahead of now makes s negative, which passes the first test and reads "just now".
  const qint64 s = createdAt.secsTo(now);
  if (s < 10) return QStringLiteral("just now");
  if (s < 60) return QString::number(s) + QStringLiteral("s ago");
  if (s < 3600) return QString::number(s / 60) + QStringLiteral("m ago");
  if (s < 86400) return QString::number(s / 3600) + QStringLiteral("h ago");
  return QString::number(s / 86400) + QStringLiteral("d ago");
}

QString DmMessage::timeAgo() const {
  return timeAgo(clock().nowDateTime());
}

}  // namespace qor
