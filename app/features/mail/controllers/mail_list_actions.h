#pragma once

#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/services/mail_service.h"

#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace qor {

class MailScreen;

// What the mail list does to its rows: a flag on one row (pin, archive,
// read, mute), the bulk bar's changes on the selection, deleting from the
// inbox with a timed Undo, "Mark all read" and labels. Each change is sent
// and then the list is read again silently; a failure is a snack on the
// screen. A restart of the app takes an open Undo away (the delete stands). A row archived from the list folds away first (`leaving`), and
// the refresh that drops it follows.
class MailListActions {
 public:
  static constexpr std::chrono::milliseconds kUndoTime{5000};
  static constexpr int kMarkAllLimit = 200;

  explicit MailListActions(MailScreen& screen) : screen_(screen) {}

  QCoro::Task<> setRow(MailListItem item, MailService::Flags flags);
  // "read", "unread", "pin", "label", "archive" or "hide" on the selection.
  QCoro::Task<> bulk(QString action);
  QCoro::Task<> hideMails(QList<MailListItem> items);
  QCoro::Task<> markAllRead();
  QCoro::Task<> newLabel();
  QCoro::Task<> labelCases(QList<MailListItem> items);

  // True while the bulk bar's change is on its way.
  bool busy() const { return busy_; }
  const QSet<QString>& leaving() const { return leaving_; }
  // The per-user reset takes the undo offer of the last delete away.
  static void dropUndo();

 private:
  void leaveRow(const QString& caseKey);

  MailScreen& screen_;
  bool busy_ = false;
  QSet<QString> leaving_;
};

}  // namespace qor
