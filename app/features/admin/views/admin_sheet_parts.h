#pragma once

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QList>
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
