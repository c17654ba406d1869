/*
 * Paints a to-do line by hand on a QAbstractButton, which supplies clicks, keyboard use and the
 * pressed state. Size hints and painting both work from the caption font, and text that does not
 * fit is elided.
 */
#include "app/features/home/views/home_todo_row.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {

constexpr int kIcon = 18;
constexpr int kChevron = 18;

}  // namespace

HomeTodoRow::HomeTodoRow(TodoItem item, QWidget* parent) : QAbstractButton(parent), item_(std::move(item)) {
  setObjectName(item_.id);
  // The text is only painted, so a screen reader learns it from here; the subtitle follows the
  // title after a comma.
  setAccessibleName(item_.subtitle ? item_.title + QStringLiteral(", ") + *item_.subtitle : item_.title);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setMinimumWidth(0);
}

QSize HomeTodoRow::sizeHint() const {
  const QFontMetrics caption(QorType::captionStyle().font);
  // One or two caption lines plus a margin, but never below the tap target. With 16 px lines, a
  // subtitle raises the text part from 16 to 32 px before the margin.
  const int text = caption.height() * (item_.subtitle ? 2 : 1) + QorSpace::s8;
  return {200, std::max(QorSize::tapTarget, text)};
}

QSize HomeTodoRow::minimumSizeHint() const {
  // The width may shrink to nothing, the height may not.
  return {0, sizeHint().height()};
}

void HomeTodoRow::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void HomeTodoRow::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void HomeTodoRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect());
  // Drawn first, so that the hover, press and focus ink lies under the icons and text.
  paintQorPressInk(p, area, hovered_, isDown(), hasFocus());
  const qreal mid = area.center().y();
  drawMaterialIcon(p, QRectF(0, mid - kIcon / 2.0, kIcon, kIcon), item_.icon, kIcon, QorColors::textSecondary());
  const qreal left = kIcon + QorSpace::s8;
  const qreal right = area.width() - kChevron - QorSpace::s4;
  drawMaterialIcon(p, QRectF(right, mid - kChevron / 2.0, kChevron, kChevron), materialicon::chevronRight, kChevron,
                   QorColors::textMuted());
  // With spacings of 4 and 8 px, a 300 px row has left 26 and right 278, which leaves 248 px for
  // text. A very narrow row gives zero, not a negative width.
  const int textWidth = std::max(0, int(right - left - QorSpace::s4));
  const QorTextStyle title = QorType::captionStyle(QorColors::textPrimary(), 600);
  const QFontMetrics tm(title.font);
  const QString shownTitle = tm.elidedText(item_.title, Qt::ElideRight, textWidth);
  if (!item_.subtitle) {
    p.setFont(title.font);
    p.setPen(title.color);
    p.drawText(QRectF(left, 0, textWidth, area.height()), Qt::AlignLeft | Qt::AlignVCenter, shownTitle);
    return;
  }
  const QorTextStyle sub = QorType::captionStyle(QorColors::textMuted());
  const QFontMetrics sm(sub.font);
  // Centres both lines as one block: with mid at 24 and two 16 px lines, the title starts at 8 and
  // the subtitle at 24.
  const qreal top = mid - (tm.height() + sm.height()) / 2.0;
  p.setFont(title.font);
  p.setPen(title.color);
  p.drawText(QRectF(left, top, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, shownTitle);
  p.setFont(sub.font);
  p.setPen(sub.color);
  p.drawText(QRectF(left, top + tm.height(), textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             sm.elidedText(*item_.subtitle, Qt::ElideRight, textWidth));
}

}  // namespace qor
