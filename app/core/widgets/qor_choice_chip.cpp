#include "app/core/widgets/qor_choice_chip.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {

constexpr int kChipHeight = 32;
constexpr int kChipPadding = 12;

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
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QorChoiceChip::setSelected(bool selected) {
  if (selected == isChecked()) return;
  setChecked(selected);
  update();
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
  return {fm.horizontalAdvance(shownText(text())) + 2 * kChipPadding + 4, QorSize::tapTarget};
}

bool QorChoiceChip::event(QEvent* event) {
  if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::StyleChange) updateGeometry();
  return QAbstractButton::event(event);
}

void QorChoiceChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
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
  const QRectF label = chip.adjusted(kChipPadding, 0, -kChipPadding, 0);
  p.drawText(label, Qt::AlignCenter, QFontMetrics(font).elidedText(shownText(text()), Qt::ElideRight, int(label.width())));
  if (hasFocus()) {
    p.setPen(QPen(QorColors::primary(), QorSize::focusRing));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(chip, QorRadius::md, QorRadius::md);
  }
}

}  // namespace qor
