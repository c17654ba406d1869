/*
 * Paints a pill-shaped filter chip by hand. The selected flag, fixed at construction, picks the
 * outline, fill, text colour and weight in each paint. Hover is tracked by the enter and leave
 * handlers, which ask for a repaint, while press and focus are read from the button itself.
 */
#include "app/features/home/views/highlight_chip.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {
constexpr int kPillHeight = 30;
}

HighlightChip::HighlightChip(const QString& label, bool selected, QWidget* parent) : QAbstractButton(parent) {
  setText(label);
  selected_ = selected;
  setAccessibleName(label);
  setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFont(QorType::captionStyle().font);
}

QSize HighlightChip::sizeHint() const {
  // Measured at weight 700, the weight of a selected chip, so that a chip keeps the same width
  // whether selected or not.
  const QFontMetrics fm(QorType::captionStyle(std::nullopt, 700).font);
  return {fm.horizontalAdvance(text()) + 2 * QorSpace::s12, QorSize::tapTarget};
}

void HighlightChip::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void HighlightChip::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void HighlightChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1 px outline on pixel centres. In a widget 48 high the pill runs
  // from (48 - 30) / 2 + 0.5 = 9.5 to 38.5, so the clickable area reaches beyond what is painted.
  const QRectF pill(0.5, (height() - kPillHeight) / 2.0 + 0.5, width() - 1.0, kPillHeight - 1.0);
  const bool on = selected_;
  QColor fill = QorColors::primary();
  fill.setAlphaF(on ? 0.14 : 0.0);
  p.setPen(QPen(on ? QorColors::primary() : QorColors::border(), 1));
  p.setBrush(fill);
  p.drawRoundedRect(pill, kPillHeight / 2.0, kPillHeight / 2.0);
  paintQorPressInk(p, pill, hovered_, isDown(), hasFocus());
  const QorTextStyle style = QorType::captionStyle(on ? QorColors::primary() : QorColors::textSecondary(), on ? 700 : 600);
  p.setFont(style.font);
  p.setPen(style.color);
  p.drawText(pill, Qt::AlignCenter, text());
}

}  // namespace qor
