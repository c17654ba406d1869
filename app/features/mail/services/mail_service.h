#pragma once

#include "app/features/mail/models/mail_records.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

// The mail area's only way to the backend: listing, opened mails, counters,
// labels, flags, and a signal that the signed-in user's mail changed.
// Failures reach the caller as errors unless an operation says otherwise.
class MailService : public QObject {
  Q_OBJECT
 public:
  struct ListQuery {
    MailFolder folder = MailFolder::inbox;
    int pageSize = 50;
    std::optional<MailCategory> tab;
    MailListFilters filters;
    QString query;
    // The paging cursor: the last shown row's "event_at" exactly as the
    // server wrote it (a millisecond QDateTime would lose its microseconds
    // and skip rows) and its case key.
    std::optional<QString> before;
    std::optional<QString> beforeKey;
  };
  struct Flags {
    std::optional<bool> read, starred, archived, hidden, muted;
  };
  // Held by a listener of changed(); the live channel stays open while any is held.
  using Listening = std::shared_ptr<void>;

  using QObject::QObject;

  virtual QCoro::Task<QList<MailListItem>> list(ListQuery query) = 0;
  // The first 20 keys; no call for none.
  virtual QCoro::Task<QList<MailItem>> fetchMany(QStringList caseKeys) = 0;
  virtual QCoro::Task<std::optional<MailItem>> item(QString caseKey) = 0;
  // Never fails: none when the counters could not be read (logged), so a
  // holder keeps its last counts instead of reading a blip as "no mail".
  // The counts carry the id of the user they were asked for.
  virtual QCoro::Task<std::optional<MailCounts>> counts() = 0;
  virtual QCoro::Task<QList<MailLabel>> labels() = 0;
  virtual QCoro::Task<std::optional<QString>> saveLabel(QString name) = 0;
  virtual QCoro::Task<qint64> setLabel(QStringList caseKeys, QString labelId, bool on) = 0;
  virtual QCoro::Task<qint64> set(QStringList caseKeys, Flags flags) = 0;
  virtual QCoro::Task<> markConversationRead(QString conversationId) = 0;
  // Starts listening to the user's live mail changes (changed()).
  virtual Listening listen() = 0;

 Q_SIGNALS:
  // The signed-in user's mail changed (a notification row was added or updated).
  void changed();
};

}  // namespace qor
