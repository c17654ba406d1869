/*
 * Draws a rounded toggle-like button whose selected state belongs to the owner: a click only emits
 * the base class's signals, and setSelected() changes the look. Size and painting both depend on
 * the label, the optional icon and whether the icon font is there, so sizeHint() and paintEvent()
 * must use the same font, gaps and conditions.
 */
#include "app/core/widgets/qor_pill.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr int kHeight = 28;
constexpr int kPadding = 10;
constexpr int kIconSize = 14;
constexpr int kIconGap = 4;

QFont pillFont() { return QorType::font(12, QFont::Bold); }

}  // namespace

QorPill::QorPill(const QString& label, const QString& key, Color color, QWidget* parent)
    : QAbstractButton(parent), color_(std::move(color)) {
  setText(label);
  setObjectName(key);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QorPill::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  // The state is put in words for screen readers, since it otherwise shows only as colour.
  setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
  update();
}

void QorPill::setLeadingIcon(char16_t codepoint) {
  if (icon_ == codepoint) return;
  icon_ = codepoint;
  // An icon changes the preferred width, so the layout has to be told as well as the painting.
  updateGeometry();
  update();
}

QColor QorPill::color() const { return color_ ? color_() : QorColors::accent(); }

QSize QorPill::sizeHint() const {
  const QFontMetrics metrics(pillFont());
  // Room is kept only for an icon that can be drawn: a 40 px label takes 40 + 18 + 20 = 78 px with
  // one and 60 px without.
  const int icon = icon_ != 0 && materialIconFont(kIconSize) ? kIconSize + kIconGap : 0;
  return {metrics.horizontalAdvance(text()) + icon + 2 * kPadding, kHeight};
}

void QorPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by half a pixel so that the outline stays inside the widget and falls on whole pixels.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = box.height() / 2;
  const QColor tone = QorColors::legible(color());
  QColor fill = Qt::transparent;
  QColor border = QorColors::borderSubtle();
  QColor ink = QorColors::textSecondary();
  if (selected_) {
    fill = tone;
    fill.setAlphaF(0.18);
    border = tone;
    ink = tone;
  } else if (hovered_ || hasFocus()) {
    fill = QorColors::accent();
    fill.setAlphaF(0.07);
  }
  // Comes after the selection colours so that a disabled pill is muted even when selected.
  if (!isEnabled()) ink = QorColors::textMuted();
  p.setPen(QPen(hasFocus() ? QorColors::accent() : border, hasFocus() ? 1.5 : 1.0));
  p.setBrush(fill);
  p.drawRoundedRect(box, radius, radius);
  p.setFont(pillFont());
  p.setPen(ink);
  QRectF label = rect();
  if (icon_ != 0 && materialIconFont(kIconSize)) {
    const qreal textWidth = QFontMetricsF(pillFont()).horizontalAdvance(text());
    // Centres icon and text as one group: in 78 px with a 40 px label the icon starts at 10 and
    // the text at 28.
    const qreal left = (width() - (kIconSize + kIconGap + textWidth)) / 2;
    drawMaterialIcon(p, QRectF(left, (height() - kIconSize) / 2.0, kIconSize, kIconSize), icon_, kIconSize, ink);
    label.setLeft(left + kIconSize + kIconGap);
    // Font and pen are set again so the label does not depend on the painter state the icon
    // drawing leaves behind.
    p.setFont(pillFont());
    p.setPen(ink);
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text());
    return;
  }
  p.drawText(label, Qt::AlignCenter, text());
}

void QorPill::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void QorPill::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace qor
