/*
 * Paints a button by hand from a QorButtonStyle into which the caller's tone has been put.
 * buttonStyle builds that style for sizing, painting and the ring's colour, so the three agree.
 * setBusy adds or deletes a spinner child, and while that child exists paintEvent draws the box
 * but no icon or label.
 */
#include "app/features/qualification/views/tone_button.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/qor_spinner.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {
constexpr int kIconGap = 6;
constexpr int kRingSize = 16;
}  // namespace

ToneButton::ToneButton(const QString& label, Look look, QWidget* parent) : QAbstractButton(parent), look_(look) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QorButtonStyle ToneButton::buttonStyle() const {
  QorButtonStyle s = QorStyles::button(look_.kind);
  // A filled button takes the tone as its background, other kinds take it as their label colour.
  // The focus ring follows the label colour in both cases, as a ring in the tone would vanish
  // against a fill of the same tone.
  if (look_.kind == QorButtonKind::filled) {
    s.background = look_.tone;
    s.foreground = look_.onTone.value_or(QorColors::onPrimary());
    s.focusRing = s.foreground;
  } else {
    s.foreground = look_.tone;
    s.focusRing = look_.tone;
  }
  return s;
}

void ToneButton::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  if (busy_ && !ring_) {
    const QorButtonStyle s = buttonStyle();
    ring_ = new QorSpinner(kRingSize, s.foreground, false, this);
    ring_->setObjectName(QStringLiteral("tone-button-ring"));
    ring_->setFixedSize(kRingSize, kRingSize);
    ring_->move((width() - kRingSize) / 2, (height() - kRingSize) / 2);
    // A child created after its parent is already on screen stays hidden until it is shown.
    ring_->show();
  } else if (!busy_ && ring_) {
    delete ring_;
    ring_ = nullptr;
  }
  update();
}

QSize ToneButton::sizeHint() const {
  const QorButtonStyle s = buttonStyle();
  const QFontMetrics fm(s.font);
  int w = fm.horizontalAdvance(text());
  // A 60 pixel label with an 18 pixel icon gives 60 + 18 + 6 = 84, before sizeFor turns the
  // content size into the button's size.
  if (look_.icon) w += look_.iconSize + kIconGap;
  return s.sizeFor(QSize(w, std::max(fm.height(), look_.icon ? look_.iconSize : 0)));
}

void ToneButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QorButtonStyle s = buttonStyle();
  QStyle::State state = QStyle::State_None;
  if (isEnabled()) state |= QStyle::State_Enabled;
  if (hovered_) state |= QStyle::State_MouseOver;
  if (isDown()) state |= QStyle::State_Sunken;
  if (hasFocus()) state |= QStyle::State_HasFocus;
  const QRectF box = rect();
  s.paintBox(painter, box, state);
  if (ring_) {
    // Centred again at each paint, so the ring follows a change of the button's size.
    ring_->move((width() - kRingSize) / 2, (height() - kRingSize) / 2);
    return;
  }
  const QColor color = s.labelColor(state);
  const QFontMetrics fm(s.font);
  const int textWidth = fm.horizontalAdvance(text());
  const int iconWidth = look_.icon ? look_.iconSize + kIconGap : 0;
  // The cap keeps x from going negative. At width 100 with 84 of content, x starts at 8; at width
  // 70 it starts at 0, and a label after a 24 pixel icon part is elided to 46.
  const int contentWidth = std::min(width(), textWidth + iconWidth);
  qreal x = (width() - contentWidth) / 2.0;
  if (look_.icon) {
    drawMaterialIcon(painter, QRectF(x, (height() - look_.iconSize) / 2.0, look_.iconSize, look_.iconSize), look_.icon,
                     look_.iconSize, color);
    x += iconWidth;
  }
  painter.setFont(s.font);
  painter.setPen(color);
  const QRectF textRect(x, 0, width() - x, height());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(text(), Qt::ElideRight, int(textRect.width())));
}

void ToneButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void ToneButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace qor
