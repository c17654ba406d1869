#pragma once

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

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

// The first ten ledger rows: the reason on the left, the signed amount on the
// right (success colour above zero, error colour otherwise), under "RECENT LEDGER".
QWidget* adminLedgerLines(const QList<QJsonObject>& ledger, const QString& keyPrefix);

// The sheet's status line at its foot.
QorTextLine* adminStatusLine(const QString& text, ColorSource color, const QString& key);

// What the user and team sheets share: one action at a time, from a tap
// until its reload has ended, with every action button the sheet made
// disabled meanwhile, and the outcome of the last one in the status line.
class AdminDetailSheet : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  bool isBusy() const { return busy_; }
  const std::optional<QString>& status() const { return status_; }

 Q_SIGNALS:
  void settled();  // a load or an action ended

 protected:
  // Marks the sheet busy for a tap; false when an action already runs.
  bool begin();
  void end();
  // Sets the status line; a failure shows in the error colour.
  void setStatus(const QString& text, bool failure);
  // Tracks an action button: disabled while the sheet is busy.
  QPushButton* action(QPushButton* button);
  // Forgets the buttons of the content a rebuild replaces.
  void forgetActions() { actions_.clear(); }
  // The status line under the key, when there is a status.
  QWidget* statusLine(const QString& key) const;

 private:
  void refreshEnabled();

  std::optional<QString> status_;
  bool statusFailure_ = false;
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
