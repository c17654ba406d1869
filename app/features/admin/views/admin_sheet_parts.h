#pragma once

#include "lib/base/load_ticket.h"

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorTextLine;

using ColorSource = std::function<QColor()>;

// One line of text in a colour of the active palette (followed on a palette change).
QorTextLine* adminLine(const QString& text, const QFont& font, ColorSource color, const QString& key = {});

// A framed, rounded section of an admin sheet: its title in small bold
// capitals above its rows.
class AdminSection : public QWidget {
 public:
  AdminSection(const QString& title, const QList<QWidget*>& rows, const QString& key = {},
               ColorSource border = {});

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorSource border_;
};

// A value row: the label in a fixed 120 px column (muted), the value beside
// it as plain text.
QWidget* adminKv(const QString& label, const QString& value, const QString& valueKey = {},
                 ColorSource valueColor = {}, bool bold = false);

// The first ten ledger rows: the reason as stored on the left, the signed amount on the
// right (success colour above zero, error colour otherwise), under "RECENT LEDGER".
QWidget* adminLedgerLines(const QList<QJsonObject>& ledger, const QString& keyPrefix);

// The sheet's status line at its foot.
QorTextLine* adminStatusLine(const QString& text, ColorSource color, const QString& key);

// What the user and team sheets share. Their read: a spinner ("<key>-loading")
// until the first answer; a first read that fails shows the header over the
// error with Retry ("<key>-load-error", naming `subject`, "this user"); a
// later one that fails keeps the sheet as it was with "Could not reload: …" in
// the status line; only the newest read lands. And one action at a time,
// from a tap until its reload has ended, with every action button the sheet
// made disabled meanwhile, and the outcome of the last one in the status line
// ("<key>-status").
class AdminDetailSheet : public QWidget {
  Q_OBJECT
 public:
  // `loadingHeight` fixes the height while the first read runs; 0 pads the spinner instead.
  AdminDetailSheet(QString key, QString subject, int loadingHeight = 0, QWidget* parent = nullptr);
  ~AdminDetailSheet() override;

  bool isBusy() const { return busy_; }
  bool isLoading() const { return loading_; }
  const std::optional<QString>& status() const { return status_; }

 Q_SIGNALS:
  void settled();  // a load or an action ended

 protected:
  // The sheet's own read with `ticket`; it ends, while the ticket is the
  // newest, in loadSucceeded() or loadFailed().
  virtual QCoro::Task<> read(LoadTicket ticket) = 0;
  virtual QWidget* header() = 0;
  // What shows under the header once read, above the status line.
  virtual std::vector<QWidget*> sections() = 0;
  // Called before a rebuild drops the content (to take back what it lends it).
  virtual void aboutToRebuild() {}

  // The first read: call at the end of the sheet's constructor.
  void startLoading();
  void loadSucceeded();
  void loadFailed(std::exception_ptr failure);
  void rebuild();

  // Marks the sheet busy for a tap; false when an action already runs.
  bool begin();
  void end();
  // Sets the status line; a failure shows in the error colour, unless the
  // sheet tells every outcome in the success colour (its words say "failed").
  void setStatus(const QString& text, bool failure);
  void setOneStatusColour() { oneStatusColour_ = true; }
  // An action that failed before its write or with it: the status says so, the sheet is free again.
  void failAction(const QString& text);
  // An action that was done: the status says so, the sheet reads again and is free once read.
  QCoro::Task<> actionDone(QString text);
  // Reads the sheet again (the action's own reload).
  QCoro::Task<> reload();
  // Tracks an action button: disabled while the sheet is busy.
  QPushButton* action(QPushButton* button);

 private:
  static QCoro::Task<> finishAction(QPointer<AdminDetailSheet> self, QString text);
  void refreshEnabled();
  void retry();

  QString key_;
  QString subject_;
  int loadingHeight_ = 0;
  bool loading_ = true;
  bool loaded_ = false;
  std::exception_ptr loadError_;
  LoadTickets tickets_;
  QVBoxLayout* body_ = nullptr;
  QWidget* content_ = nullptr;
  std::optional<QString> status_;
  bool statusFailure_ = false;
  bool oneStatusColour_ = false;
  bool busy_ = false;
  QList<QPointer<QPushButton>> actions_;
};

// A ledger amount rounded to a whole number (half away from zero).
qint64 adminLedgerAmount(const QJsonObject& row);

// A JSON value's text form for a value row ("—" when missing or null).
QString adminValueText(const QJsonValue& value);

// "yMMMd" of an ISO date as given (no conversion to local time): "Mar 5, 2026"; "—" when unreadable.
QString adminDateText(const QJsonValue& value);

// The amount a grant dialog's text asks for: a whole number above 0, else none.
std::optional<qint64> adminGrantAmount(const QString& text);

// A grant dialog: `title`, one "Amount" field hinted `hint` ("<key>-amount"),
// "Cancel" and "Grant" ("<key>-confirm"); the typed text, or none.
QCoro::Task<std::optional<QString>> showAdminAmountDialog(QWidget* context, QString title, QString hint, QString key);

}  // namespace qor
