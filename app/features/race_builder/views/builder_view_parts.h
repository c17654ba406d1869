#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <QList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class QorStateText;

// Small pieces the race builder's views share: plain wrapping text in a
// palette colour read when it paints, the local time format of tiles and
// panels, the snack bars and the answer dialogs of the builder.
namespace builderview {

// Plain text, left aligned and wrapping, that never widens its row.
QorStateText* text(const QString& text, int size, int weight, std::function<QColor()> colour, const QString& key = {});
// The muted, extra-bold, spaced section label ("LINE-UPS").
QorStateText* sectionLabel(const QString& text, int size = 12);
// "Tue 3 Mar 19:30" in local time, English names.
QString localTime(const QDateTime& time);
// The shortest decimal that reads back as the same number, with at least one decimal: 25 → "25.0".
QString shortDecimal(double value);
// A snack bar over `page`'s window: a failure (`error`) on the kit's error
// bar for eight seconds, anything else on the plain one for four.
void snack(QWidget* page, const QString& text, bool error = false);

// One answer of a builder dialog: its label, view key and the value it closes with.
struct DialogAnswer {
  QString label;
  QString key;
  bool value = false;
  bool primary = false;  // the filled button
  bool danger = false;
};
// A centred dialog (view key `key`, "<key>-title", "<key>-text") with a
// title, paragraphs in the secondary colour and its answers; none when it
// was dismissed.
QCoro::Task<std::optional<bool>> ask(QWidget* context, QString key, QString title, QString body,
                                     QList<DialogAnswer> answers);

}  // namespace builderview
}  // namespace qor
