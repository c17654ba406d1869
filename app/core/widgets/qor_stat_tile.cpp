/*
 * Builds a column of a capitalised label over a counting number, and paints a rounded box behind
 * it when asked. The tile keeps the target value, while the count-up child does the moving and the
 * change badge; both turn numbers into text with the same formatter.
 */
#include "app/core/widgets/qor_stat_tile.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_text_line.h"

#include <QPainter>

#include <cmath>
#include <QVBoxLayout>

namespace qor {

QorStatTile::QorStatTile(const QString& label, int value, Formatter formatter, bool boxed, QorStatSize, QWidget* parent)
    : QWidget(parent), value_(value), formatter_(std::move(formatter)), boxed_(boxed) {
  setObjectName(QStringLiteral("qor-stat-tile"));
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(boxed_ ? QMargins(QorSpace::s12, QorSpace::s6, QorSpace::s12, QorSpace::s6) : QMargins());
  const Qt::Alignment align = boxed_ ? Qt::AlignHCenter : Qt::AlignLeft;
  QFont labelFont = QorType::captionStyle(std::nullopt, 800).font;
  labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* labelLine = new QorTextLine(label.toUpper(), this);
  labelLine->setObjectName(QStringLiteral("qor-stat-tile-label"));
  labelLine->setTextFont(labelFont);
  labelLine->setColor(QorColors::textSecondary());
  column->addWidget(labelLine, 0, align);
  column->addSpacing(QorSpace::s2);
  QorCountUp::Options count;
  // The closure holds its own copy of the formatter rather than reaching through the tile: the
  // count-up is a child, deleted by the QWidget base destructor after the tile's members are gone.
  Formatter format = formatter_;
  count.format = [format](double v) {
    // The count passes through fractions, but the formatter takes whole numbers: 2.4 gives
    // floor(2.9) = 2, 2.5 gives 3, and -2.5 gives ceil(-3.0) = -3.
    const int whole = int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));  // halves away from zero
    return format ? format(whole) : QString::number(whole);
  };
  count.deltaFormat = count.format;
  count.showDelta = true;
  count.style = QorType::headingStyle(QorColors::textPrimary(), 800);
  count.textKey = QStringLiteral("qor-stat-tile-value");
  valueLine_ = new QorCountUp(value_, count, this);
  column->addWidget(valueLine_, 0, align);
}

// Formats the target value, so during a count this is already the final text and not the number on
// screen.
QString QorStatTile::shownValue() const {
  return formatter_ ? formatter_(value_) : QString::number(value_);
}

void QorStatTile::setValue(int value) {
  value_ = value;
  valueLine_->setValue(value);
}

void QorStatTile::paintEvent(QPaintEvent*) {
  // A bare tile paints nothing itself; its children draw on whatever lies behind.
  if (!boxed_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
}

}  // namespace qor
