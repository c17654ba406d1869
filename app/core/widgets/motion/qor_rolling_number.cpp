/*
 * Draws an integer as a row of digit slots, each with an animated position and opacity. setValue
 * stores the number and layoutSlots retargets the slots from slotText; paintEvent then reads their
 * current values. The sign is kept out of the slots: slotText uses the absolute value, and
 * minusWidth adds room for the minus in both sizeHint and paintEvent.
 */
#include "app/core/widgets/motion/qor_rolling_number.h"

#include "lib/ui/motion/motion.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace qor {

namespace {
const QString kMinus = QStringLiteral("\u2212");
}

struct QorRollingNumber::Slot {
  // A blank starts transparent at position 0, so the first digit to arrive fades in while rolling
  // up from 0.
  explicit Slot(QWidget* owner, QChar c)
      : ch(c), position(owner, c.isDigit() ? c.digitValue() : 0.0), opacity(owner, c.isDigit() ? 1.0 : 0.0) {}
  QChar ch;
  AnimatedValue<double> position;
  AnimatedValue<double> opacity;
};

QorRollingNumber::QorRollingNumber(int value, std::optional<QorTextStyle> style, int minSlots, QWidget* parent)
    : QWidget(parent), value_(value), style_(style ? *style : QorType::headingStyle()), minSlots_(minSlots) {
  setObjectName(QStringLiteral("qor-rolling-number"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  style_.lineHeight = 1.0;
  // One slot is as wide as a tabular "0" and 1.08 times the line high.
  slotWidth_ = tabularDigitAdvance(style_.font);
  // pixelSize is -1 for a font sized in points, so the metrics height stands in.
  const qreal px = style_.font.pixelSize() > 0 ? style_.font.pixelSize() : QFontMetricsF(style_.font).height();
  slotHeight_ = px * 1.08;
  layoutSlots(false);
}

QorRollingNumber::~QorRollingNumber() = default;

QFont QorRollingNumber::font() const {
  return style_.font;
}

qreal QorRollingNumber::minusWidth() const {
  return value_ < 0 ? QFontMetricsF(font()).horizontalAdvance(kMinus) : 0;
}

QString QorRollingNumber::slotText() const {
  // Widened first, because the absolute value of the smallest int does not fit in an int.
  const QString digits = QString::number(std::abs(qint64(value_)));
  return digits.rightJustified(minSlots_, QLatin1Char(' '));
}

void QorRollingNumber::setValue(int value) {
  if (value == value_) return;
  value_ = value;
  layoutSlots(true);
  updateGeometry();
  update();
}

void QorRollingNumber::layoutSlots(bool animate) {
  setAccessibleName(QString::number(value_));
  const QString text = slotText();
  const auto duration = animate ? qorMotion(this, 400ms) : 0ms;
  // Slots are matched from the left: from 999 to 1000 the first three roll from 9 to 1, 0 and 0,
  // and a fourth is added standing at 0.
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (i >= int(slots_.size())) {
      slots_.push_back(std::make_unique<Slot>(this, c));  // a new slot stands at once
      continue;
    }
    Slot& slot = *slots_[i];
    slot.ch = c;
    // A blank keeps its last position; only its opacity target changes.
    if (c.isDigit()) slot.position.setTarget(c.digitValue(), duration, CubicBezier::standard());
    slot.opacity.setTarget(c.isDigit() ? 1.0 : 0.0, duration, CubicBezier::standard());
    if (duration == 0ms) {
      slot.position.jumpTo(slot.position.target());
      slot.opacity.jumpTo(slot.opacity.target());
    }
  }
  slots_.resize(text.size());
}

double QorRollingNumber::slotPosition(int i) const {
  return slots_.at(i)->position.value();
}

double QorRollingNumber::slotOpacity(int i) const {
  return slots_.at(i)->opacity.value();
}

QSize QorRollingNumber::sizeHint() const {
  int digits = 0;
  for (const auto& slot : slots_) digits += slot->ch.isDigit() ? 1 : 0;
  return QSizeF(std::ceil(minusWidth() + digits * slotWidth_), std::ceil(slotHeight_)).toSize();
}

void QorRollingNumber::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font());
  p.setPen(style_.color);
  qreal x = 0;
  if (value_ < 0) {
    p.drawText(QRectF(0, 0, minusWidth(), slotHeight_), Qt::AlignCenter, kMinus);
    x = minusWidth();
  }
  for (const auto& slot : slots_) {
    if (!slot->ch.isDigit()) continue;  // a blank slot has no width
    const QRectF cell(x, 0, slotWidth_, slotHeight_);
    p.save();
    p.setClipRect(cell);
    p.setOpacity(std::clamp(slot->opacity.value(), 0.0, 1.0));
    // The strip of the ten digits, moved up by the position.
    const double pos = slot->position.value();
    // At position 3.4 digits 3 and 4 are drawn, shifted by -0.4 and 0.6 slot heights, and the clip
    // cuts both to the cell. At 9 there is no next digit, so 9 stands alone.
    const int first = std::max(0, int(std::floor(pos)));
    for (int d = first; d <= std::min(9, first + 1); ++d) {
      const QRectF box(x, (d - pos) * slotHeight_, slotWidth_, slotHeight_);
      drawTabularText(p, box, Qt::AlignCenter, QString::number(d));
    }
    p.restore();
    x += slotWidth_;
  }
}

}  // namespace qor
