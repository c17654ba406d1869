/*
 * Draws a two-state switch over a checkable abstract button, which supplies the clicks, the
 * keyboard handling and the checked state. Each paint reads the checked, enabled and focus states
 * afresh, so no visual state is stored here.
 */
#include "app/core/widgets/qor_switch.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace qor {

QorSwitch::QorSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize QorSwitch::sizeHint() const {
  return {std::max(QorSize::tapTarget, kTrackWidth + 8), QorSize::tapTarget};
}

void QorSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track(QPointF((width() - kTrackWidth) / 2.0, (height() - kTrackHeight) / 2.0),
                     QSizeF(kTrackWidth, kTrackHeight));
  const bool on = isChecked();
  QColor fill = on ? QorColors::primary() : QorColors::border();
  QColor knob = on ? QColor(Qt::white) : QorColors::textMuted();
  if (!isEnabled()) {
    fill.setAlphaF(0.4f);
    knob.setAlphaF(0.6f);
  }
  if (hasFocus()) {
    p.setPen(QPen(QorColors::primary(), 2));
    p.setBrush(Qt::NoBrush);
    // The ring lies 3 px outside the track. With its 2 px pen it spans 36 + 6 + 2 = 44 px, exactly
    // the least width sizeHint() allows.
    p.drawRoundedRect(track.adjusted(-3, -3, 3, 3), (kTrackHeight + 6) / 2.0, (kTrackHeight + 6) / 2.0);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
  const qreal d = kTrackHeight - 6;
  // d is 14, so the knob starts at left + 3 when off and at left + 36 - 3 - 14 = left + 19 when
  // on.
  const qreal x = on ? track.right() - 3 - d : track.left() + 3;
  p.setBrush(knob);
  p.drawEllipse(QRectF(x, track.top() + 3, d, d));
}

}  // namespace qor
