#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace qor {

// The tracker's workspace address: its host is the one setting, the
// workspace path is fixed. A ticket's page is "<workspace>/browse/<key>/".
inline const QString kPlaneHost = QStringLiteral("app.plane.so");
inline const QString kPlaneWorkspacePath = QStringLiteral("/qorvane-riders");

// One row of "feedback_tickets". Views never change one: they build a copy
// with the changed fields.
struct FeedbackTicket {
  QString id;
  QString type;
  QString status;
  QString priority = QStringLiteral("medium");
  QString title;
  std::optional<QString> body;
  QString riderId;
  std::optional<QString> riderName;
  std::optional<QString> assignedTo;
  std::optional<QString> assignedName;
  qint64 voteCount = 0;
  std::optional<QString> adminNote;
  QDateTime createdAt;
  std::optional<QDateTime> resolvedAt;
  std::optional<QDateTime> slaDeadline;
  std::optional<QDateTime> escalatedAt;
  QStringList flags;
  std::optional<qint64> planeSequence;
  std::optional<QString> planeSyncError;

  // Throws RecordFormatError for a missing required field or a value of the wrong kind.
  static FeedbackTicket fromMap(const QJsonObject& row);
  // Past its SLA deadline (strictly after it, on the app's clock) and neither resolved nor closed.
  bool isOverdue() const;
  // "SUPPORT-42"; none without a tracker sequence.
  std::optional<QString> planeKey() const;
  // The ticket's page in the tracker; none without a key.
  std::optional<QUrl> planeUrl() const;
};

// How the backend's mirror of the tickets in the tracker stands.
struct SupportSyncStatus {
  struct Entry {
    std::optional<QString> syncError;
    std::optional<QString> issueId;
    std::optional<qint64> sequence;
  };
  QHash<QString, Entry> tickets;
  std::optional<QString> lastPollError;
  bool pollActive = false;

  // Throws RecordFormatError when "last_poll_at" or "queued" is of the wrong kind.
  static SupportSyncStatus fromJson(const QJsonObject& answer);
  // The tickets in the same order, those with an entry carrying its sequence and sync error.
  QList<FeedbackTicket> apply(const QList<FeedbackTicket>& list) const;
};

// The stored ticket vocabulary.
namespace ticketvocab {
inline const QStringList kTypes{QStringLiteral("feature_request"), QStringLiteral("bug_report"),
                                QStringLiteral("support_ticket")};
inline const QStringList kStatuses{QStringLiteral("open"), QStringLiteral("in_progress"), QStringLiteral("resolved"),
                                   QStringLiteral("closed"), QStringLiteral("wont_fix")};
inline const QStringList kPriorities{QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high"),
                                     QStringLiteral("urgent")};
inline const QStringList kFlags{QStringLiteral("needs-review"), QStringLiteral("duplicate"), QStringLiteral("blocked"),
                                QStringLiteral("wontfix"), QStringLiteral("design-input")};
}  // namespace ticketvocab

// A stored status as shown: every "_" a space ("in_progress" → "in progress"),
// and "wont_fix" as the words "won't fix".
QString shownTicketStatus(const QString& status);
// "Jan 5, 2027": a day in local time, fixed English.
QString ticketDay(const QDateTime& instant);

}  // namespace qor
