/*
 * Draws a selectable chip by hand on top of QAbstractButton. The checked flag is the only
 * selection state, and a click does not flip it because nextCheckState() is empty: the owner hears
 * clicked and answers with setSelected(). Measuring and painting both take the icon's share from
 * iconSpace() and the label from shownText(), so they agree.
 */
#include "app/core/widgets/qor_choice_chip.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

constexpr int kChipHeight = 32;
constexpr int kChipPadding = 12;
constexpr int kIconSize = 16;
constexpr int kIconGap = 6;

QColor tinted(const QColor& c, double alpha) {
  QColor out = c;
  out.setAlphaF(alpha);
  return out;
}

}  // namespace

QorChoiceChip::QorChoiceChip(const QString& label, const QString& key, QWidget* parent) : QAbstractButton(parent) {
  setObjectName(key);
  setText(label);
  setAccessibleName(label);
  // setChecked() does nothing on a button that is not checkable.
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QorChoiceChip::setSelected(bool selected) {
  // setChecked() emits toggled but not clicked, so an owner that answers clicked by calling this
  // does not start a loop.
  if (selected == isChecked()) return;
  setChecked(selected);
  update();
}

void QorChoiceChip::setLeadingIcon(char16_t codepoint, bool outlined) {
  if (icon_ == codepoint && iconOutlined_ == outlined) return;
  icon_ = codepoint;
  iconOutlined_ = outlined;
  // The width hint includes the icon, so the layout must measure again before the repaint.
  updateGeometry();
  update();
}

int QorChoiceChip::iconSpace() const {
  // An icon takes 16 + 6 = 22 px; a result of 0 also sends paintEvent() down its label-only
  // branch.
  return icon_ && materialIconFont(kIconSize, iconOutlined_) ? kIconSize + kIconGap : 0;
}

namespace {

// A button's text holds "&&" for a plain "&" (a single "&" would make a
// keyboard shortcut); the chip shows the plain text.
QString shownText(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return out;
}

}  // namespace

QSize QorChoiceChip::sizeHint() const {
  const QFontMetrics fm(QorType::font(13, 700));  // the selected weight: no reflow on selection
  // Painting loses 1 px of width to the outline, so 3 of the 4 extra pixels remain beside the text
  // and a chip at its hinted width is not elided.
  return {iconSpace() + fm.horizontalAdvance(shownText(text())) + 2 * kChipPadding + 4, QorSize::tapTarget};
}

bool QorChoiceChip::event(QEvent* event) {
  if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::StyleChange) updateGeometry();
  return QAbstractButton::event(event);
}

void QorChoiceChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The box is 32 high and centred; any height beyond that stays blank but still takes taps.
  const QRectF chip(0.5, (height() - kChipHeight) / 2.0 + 0.5, width() - 1, kChipHeight - 1);
  const bool on = isChecked();
  const QColor fg = on ? QorColors::primary() : QorColors::textMuted();
  QColor ground = on ? QorColors::laidOver(tinted(QorColors::primary(), 0.25), QorColors::surface())
                     : QorColors::surface();
  if (underMouse() && !on) ground = QorColors::laidOver(tinted(QorColors::primary(), 0.07), ground);
  p.setPen(QPen(on ? QorColors::primary() : QorColors::border(), 1));
  p.setBrush(ground);
  p.drawRoundedRect(chip, QorRadius::md, QorRadius::md);
  const QFont font = QorType::font(13, on ? 700 : 500);
  p.setPen(fg);
  p.setFont(font);
  QRectF label = chip.adjusted(kChipPadding, 0, -kChipPadding, 0);
  const int space = iconSpace();
  const QString shown = QFontMetrics(font).elidedText(shownText(text()), Qt::ElideRight, int(label.width()) - space);
  if (space > 0) {
    // Icon and label centred together.
    const double whole = space + QFontMetricsF(font).horizontalAdvance(shown);
    // In a label area of 100 with an icon space of 22 and a 58 px text, whole is 80, so the icon
    // starts 10 in and the text 32 in.
    const double left = label.left() + std::max(0.0, (label.width() - whole) / 2);
    drawMaterialIcon(p, QRectF(left, label.top(), kIconSize, label.height()), *icon_, kIconSize, fg, iconOutlined_);
    // Set again so the label does not depend on what the icon's drawing left in the painter.
    p.setPen(fg);
    p.setFont(font);
    label = QRectF(left + space, label.top(), std::max(0.0, label.right() - left - space), label.height());
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, shown);
  } else {
    p.drawText(label, Qt::AlignCenter, shown);
  }
  if (hasFocus()) {
    // Drawn last, over the chip's own outline, and without a brush so the label stays visible.
    p.setPen(QPen(QorColors::primary(), QorSize::focusRing));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(chip, QorRadius::md, QorRadius::md);
  }
}

}  // namespace qor
