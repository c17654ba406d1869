/*
 * Paints a label in a box whose look comes from a QorTextBoxStyle, either a fixed value or a
 * function asked anew at each measure and paint. The chips add only the choice of style and, for
 * the tag chip, a tooltip; sizing and painting stay in the base.
 */
#include "app/core/widgets/qor_chip.h"

#include "app/core/theme/qor_styles.h"

#include <QPainter>

namespace qor {

QorTextBox::QorTextBox(const QString& label, QorTextBoxStyle style, QWidget* parent)
    : QWidget(parent), label_(label), style_(std::move(style)) {
  setAccessibleName(label_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QorTextBox::QorTextBox(const QString& label, std::function<QorTextBoxStyle()> source, QWidget* parent)
    : QWidget(parent), label_(label), source_(std::move(source)) {
  setAccessibleName(label_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QorTextBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  boxStyle().paint(painter, QRectF(rect()), label_);
}

QorChip::QorChip(const QString& label, const QColor& color, QWidget* parent)
    : QorTextBox(label, QorStyles::chip(color), parent) {}

// The colour function is copied into the style function, so the colour is asked for again at each
// call and not frozen here.
QorChip::QorChip(const QString& label, std::function<QColor()> color, QWidget* parent)
    : QorTextBox(label, std::function<QorTextBoxStyle()>([color] { return QorStyles::chip(color()); }), parent) {}

QorTagChip::QorTagChip(const QString& label, const QColor& color, const QString& tooltip, QWidget* parent)
    : QorTextBox(label, QorStyles::tagChip(color), parent) {
  if (!tooltip.isEmpty()) setToolTip(tooltip);
}

}  // namespace qor
