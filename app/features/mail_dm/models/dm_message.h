#pragma once

#include "app/core/league/league_records.h"
#include "app/features/mail_dm/models/dm_attachment.h"
#include "app/features/mail_dm/models/dm_reactions.h"
#include "app/features/mail_dm/models/dm_user.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One direct message, an immutable value: a change is a new value made by copyWith.
struct DmMessage {
  QString id;  // "local-<µs>" while an own send waits for the server
  QString conversationId;
  QString body;
  QDateTime createdAt;  // local time
  // "created_at" exactly as the server wrote it (microseconds and all): the
  // cursor for paging back. Qt's time keeps milliseconds, so two messages of
  // one millisecond would look alike; the server's text tells them apart.
  // Empty for a message not read from a row.
  QString createdAtText;
  std::optional<QDateTime> editedAt;
  std::optional<QDateTime> deletedAt;
  DmUser sender = DmUser::unknown();
  DmReactions reactions;
  QStringList mentions;  // rider ids
  QList<DmAttachment> attachments;
  bool pending = false;

  // A "messages" row, with its sender embedded under "riders" when the query
  // asked for it; `currentTeams` (rider id -> current team id) places the
  // sender in a team. Fails with a format error on a row without a text "id",
  // "conversation_id" or "created_at", a "body" that is neither text nor
  // null, or a time that is not ISO-8601; a malformed attachment or reaction
  // entry is dropped instead.
  static DmMessage fromRow(const QJsonObject& row, const RiderTeamMap& currentTeams = {});

  // What copyWith may replace; an omitted field is kept (it can never be cleared).
  struct Changes {
    std::optional<QList<DmAttachment>> attachments;
    std::optional<QString> body;
    std::optional<QDateTime> editedAt;
    std::optional<DmReactions> reactions;
    std::optional<DmUser> sender;
  };
  DmMessage copyWith(const Changes& changes) const;

  // "just now", "42s ago", "5m ago", "3h ago", "2d ago" from createdAt to `now`.
  QString timeAgo(const QDateTime& now) const;
  QString timeAgo() const;
  bool hasReactions() const { return !reactions.isEmpty(); }

  bool operator==(const DmMessage&) const = default;
};

}  // namespace qor
