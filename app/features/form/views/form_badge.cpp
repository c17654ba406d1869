/*
 * Shows a rider's form as a small pill and defines the band colours that the fitness chart uses
 * too. Text, outline and fill all come from one band colour, the last two with reduced opacity.
 */
#include "app/features/form/views/form_badge.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

QColor bandColor(FormBand band) {
  switch (band) {
    case FormBand::peak: return QorColors::accent();
    case FormBand::strong: return QorColors::success();
    case FormBand::tired: return QorColors::warning();
    case FormBand::exhausted: return QorColors::error();
  }
  // Reached only by a value outside the enum, as the switch covers the four bands.
  return QorColors::textMuted();
}

FormBadge::FormBadge(RiderForm form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("form-badge"));
  setAccessibleName(text());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString FormBadge::text() const {
  return formBandLabel(form_.band) + QStringLiteral(" · ") + QString::number(form_.value);
}

// Hides QWidget::font() on purpose of size: sizeHint measures and paintEvent draws with this same
// font, so the text fits the pill.
QFont FormBadge::font() const {
  return QorType::font(12, 700);
}

QSize FormBadge::sizeHint() const {
  const QFontMetrics fm(font());
  // Leaves 10 px on the left and right of the text and 4 px above and below.
  return {fm.horizontalAdvance(text()) + 20, fm.height() + 8};
}

void FormBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = bandColor(form_.band);
  QColor fill = c;
  fill.setAlphaF(0.15);
  QColor edge = c;
  edge.setAlphaF(0.5);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  // A radius of half the height turns the short sides into half circles.
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  p.setFont(font());
  p.setPen(c);
  p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace qor
