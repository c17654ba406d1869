#pragma once

#include <QString>

class QPoint;
class QWidget;

namespace qor {

// Tooltips that hold outside text (names, notes, labels, handles from the
// backend) show it as the characters it is. Qt reads a tooltip that looks
// like mark-up as rich text, so "<img src=file:...>" in a name would draw a
// local image; these setters escape the text into rich text of its own and
// keep its line breaks.

// The rich-text form of `text` that a tooltip shows as exactly `text`; empty
// for an empty text (no tooltip).
QString plainToolTipMarkup(const QString& text);
// Sets `widget`'s tooltip to `text`, shown as plain text.
void setPlainToolTip(QWidget* widget, const QString& text);
// Shows `text` as plain text at `globalPos` for `widget` (painted views that
// answer tooltip events themselves); an empty text hides the tooltip.
void showPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget);
// The characters a tooltip set through these shows (accessible names, tests).
QString toolTipShownText(const QString& toolTip);

}  // namespace qor
