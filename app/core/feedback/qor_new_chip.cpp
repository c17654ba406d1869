/*
 * Paints a small label on a rounded tint and sizes itself to fit. Measuring and drawing both go
 * through the private font() and shownText(), so a change to the font or its letter spacing
 * reaches the size hint too.
 */
#include "app/core/feedback/qor_new_chip.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {
constexpr int kInsetX = 6;
constexpr int kInsetY = 2;
}  // namespace

QorNewChip::QorNewChip(QString label, QWidget* parent) : QWidget(parent), label_(std::move(label)) {
  setObjectName(QStringLiteral("new-chip"));
  setAccessibleName(label_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont QorNewChip::font() const {
  QFont f = QorType::font(12, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return f;
}

QSize QorNewChip::sizeHint() const {
  const QFontMetrics fm(font());
  // Text 30 px wide makes the chip 30 + 2 * 6 = 42 px wide.
  return {fm.horizontalAdvance(shownText()) + 2 * kInsetX, fm.height() + 2 * kInsetY};
}

void QorNewChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor tone = QorColors::legible(QorColors::accent());
  // Only this copy is made translucent; the text keeps the full tone.
  QColor tint = tone;
  tint.setAlphaF(0.15);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), QorRadius::sm, QorRadius::sm);
  p.fillPath(path, tint);
  p.setFont(font());
  p.setPen(tone);
  p.drawText(rect(), Qt::AlignCenter, shownText());
}

}  // namespace qor
