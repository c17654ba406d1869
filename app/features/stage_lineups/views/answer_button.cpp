/*
 * Paints an availability answer in two forms, a checkable button and a passive chip. Both take
 * their colour, icon and label from the same lookups, so an answer looks alike in either. Each
 * size hint adds up the fonts, icon sizes and gaps that the matching paintEvent uses, so the two
 * must change together. A click does not change the button's selection by itself; it reports
 * through the callback, and the owner sets the new state.
 */
#include "app/features/stage_lineups/views/answer_button.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/zrl/availability_color.h"
#include "app/features/stage_lineups/views/availability_look.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {

constexpr int kIcon = 18;

// Shared by measuring and painting, so the reserved width fits the drawn label whatever font the
// widget itself carries.
QFont labelFont() {
  return QorType::bodyStyle(std::nullopt, 600).font;
}

}  // namespace

AnswerButton::AnswerButton(StageAvailability answer, bool selected, std::function<void()> onTap, QWidget* parent)
    : QPushButton(stageAvailabilityLabel(answer), parent), answer_(answer) {
  setCheckable(true);
  setChecked(selected);
  setEnabled(static_cast<bool>(onTap));
  setMinimumSize(96, QorSize::tapTarget);
  setCursor(Qt::PointingHandCursor);
  if (onTap) connect(this, &QPushButton::clicked, this, [this, onTap] {
    // Qt toggles a checkable button before it emits clicked, so this flips it back: an unselected
    // button turns checked, returns to unchecked, and then the callback runs. setChecked does not
    // emit clicked, so the handler is not entered again.
    setChecked(!isChecked());  // the owner decides the selection
    onTap();
  });
}

QSize AnswerButton::sizeHint() const {
  const int w = QFontMetrics(labelFont()).horizontalAdvance(text()) + kIcon + QorSpace::s8 + 2 * QorSpace::s16;
  return {std::max(96, w), QorSize::tapTarget};
}

void AnswerButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor base = availabilityColor(answer_);
  const bool selected = isChecked();
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  QColor border = base;
  if (!selected) border.setAlphaF(0.6);
  // Scales the alpha already set: a disabled button has a border of 0.5 when selected and 0.6 *
  // 0.5 = 0.3 when not.
  if (!isEnabled()) border.setAlphaF(border.alphaF() * 0.5);
  p.setPen(QPen(border, 1.5));
  p.setBrush(selected ? base : QColor(Qt::transparent));
  p.drawRoundedRect(box, QorRadius::md, QorRadius::md);
  // A selected label lies on the solid answer colour, an unselected one on whatever is behind the
  // button, hence the different inks.
  QColor ink = selected ? QorColors::onPrimary() : QorColors::legible(base);
  if (!isEnabled()) ink.setAlphaF(0.5);
  const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
  // Centres icon, gap and label as one group, not the label alone.
  const qreal left = (width() - (kIcon + QorSpace::s8 + textWidth)) / 2.0;
  drawMaterialIcon(p, QRectF(left, (height() - kIcon) / 2.0, kIcon, kIcon), availabilityIcon(answer_), kIcon, ink, true);
  p.setPen(ink);
  p.setFont(labelFont());
  p.drawText(QRectF(left + kIcon + QorSpace::s8, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  if (hasFocus()) {
    p.setPen(QPen(QorColors::primary(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(-0.5, -0.5, 0.5, 0.5), QorRadius::md, QorRadius::md);
  }
}

AvailabilityChip::AvailabilityChip(StageAvailability answer, QWidget* parent) : QWidget(parent), answer_(answer) {
  // The label is only painted, so assistive technology needs it as the accessible name.
  setAccessibleName(stageAvailabilityLabel(answer));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AvailabilityChip::sizeHint() const {
  const int w = QFontMetrics(QorType::captionStyle().font).horizontalAdvance(stageAvailabilityLabel(answer_));
  return {w + 14 + QorSpace::s4 + 2 * QorSpace::s8, 24};
}

void AvailabilityChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor base = availabilityColor(answer_);
  QColor fill = base;
  fill.setAlphaF(0.12);
  QColor border = base;
  border.setAlphaF(0.4);
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::sm, QorRadius::sm);
  const QColor ink = QorColors::legible(base);
  drawMaterialIcon(p, QRectF(QorSpace::s8, (height() - 14) / 2.0, 14, 14), availabilityIcon(answer_), 14, ink, true);
  p.setPen(ink);
  p.setFont(QorType::captionStyle().font);
  p.drawText(QRectF(QorSpace::s8 + 14 + QorSpace::s4, 0, width(), height()), Qt::AlignVCenter,
             stageAvailabilityLabel(answer_));
}

}  // namespace qor
