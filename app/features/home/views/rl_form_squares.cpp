/*
 * Draws a row of rounded squares holding the last few stage places. The widget trims its list to
 * the newest places once, in the constructor, and both its accessible name and its painting work
 * from that trimmed list. The drawing sits in a static function that uses no widget state, so
 * another painter can draw the same row at any origin. That function trims again, as its callers
 * may pass longer lists.
 */
#include "app/features/home/views/rl_form_squares.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>
#include <QStringList>

namespace qor {

namespace {

constexpr int kGap = 3;

struct SquareLook {
  QColor fill;
  QColor text;
};

// The tests run from best to worst and each relies on the earlier ones having returned, so 3 takes
// the primary fill, 6 the stronger overlay and 7 the faint one.
SquareLook lookFor(std::optional<int> place) {
  if (!place) return {qorWithOpacity(QorColors::overlay(), 0.06), QorColors::textMuted()};
  if (*place == 1) return {QorColors::jerseyYellow(), Qt::black};
  if (*place <= 3) return {qorWithOpacity(QorColors::primary(), 0.85), QorColors::onPrimary()};
  if (*place <= 6) return {qorWithOpacity(QorColors::overlay(), 0.16), QorColors::textPrimary()};
  return {qorWithOpacity(QorColors::overlay(), 0.07), QorColors::textSecondary()};
}

}  // namespace

RlFormSquares::RlFormSquares(QList<int> places, int count, int squareSize, QWidget* parent)
    : QWidget(parent), count_(std::max(0, count)), size_(squareSize) {
  // Uses the clamped count_, as a negative argument has become 0 by now. With seven places and a
  // count of 5, mid(2) keeps the last five.
  kept_ = places.size() > count_ ? places.mid(places.size() - count_) : places;
  setAccessibleName(spokenLabel(kept_));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString RlFormSquares::spokenLabel(const QList<int>& kept) {
  if (kept.isEmpty()) return QStringLiteral("no stages raced");
  QStringList parts;
  for (int place : kept) parts << QString::number(place);
  return QStringLiteral("stage places ") + parts.join(QStringLiteral(", "));
}

QSize RlFormSquares::sizeHint() const {
  // Gaps lie only between squares: five squares of 20 take 5 * 20 + 4 * 3 = 112 px. The inner max
  // keeps a count of 0 at width 0 instead of -3.
  return {count_ * size_ + std::max(0, count_ - 1) * kGap, size_};
}

void RlFormSquares::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintSquares(p, QPointF(0, 0), kept_, count_, size_);
}

void RlFormSquares::paintSquares(QPainter& p, QPointF origin, const QList<int>& places, int count, int side) {
  const QList<int> kept = places.size() > count ? places.mid(places.size() - count) : places;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = QorType::bodyStyle(std::nullopt, 800).font;
  for (int i = 0; i < count; ++i) {
    // Places fill from the left, so a short list leaves its empty squares at the right end.
    const std::optional<int> place = i < kept.size() ? std::optional<int>(kept[i]) : std::nullopt;
    const SquareLook look = lookFor(place);
    const QRectF square(origin.x() + i * (side + kGap), origin.y(), side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(look.fill);
    p.drawRoundedRect(square, 4, 4);
    if (!place) continue;
    const QString text = QString::number(*place);
    // Each square starts again from the full size, so a wide number does not shrink the ones after
    // it.
    QFont fitted = font;
    // Shrunk until the place fits its square.
    while (fitted.pixelSize() > 6 && QFontMetrics(fitted).horizontalAdvance(text) > side - 4)
      fitted.setPixelSize(fitted.pixelSize() - 1);
    p.setFont(fitted);
    p.setPen(look.text);
    p.drawText(square, Qt::AlignCenter, text);
  }
  p.restore();
}

}  // namespace qor
