/*
 * Paints a rounded chip whose word, colour and size all derive from one clock value. The watch
 * calls onClock(), which updates the names on a change of word and asks for a repaint; painting
 * then reads the clock again through pending() and scale(). With no clock value, everything falls
 * back to the accepted end state.
 */
#include "app/features/joining/views/decision_chip.h"

#include "app/core/feedback/qor_moment_clock_watch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

constexpr int kPadX = 8;
constexpr int kPadY = 3;
constexpr qreal kRadius = 6;

QFont chipFont() {
  return QorType::font(12, 800);
}

}  // namespace

// The names start in the accepted state, matching `shownPending_` being false, and are set before
// the watch exists because its callback may already run during construction.
DecisionChip::DecisionChip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("decision-chip-accepted"));
  setAccessibleName(QStringLiteral("ACCEPTED"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  watch_ = new QorMomentClockWatch(this, [this] { onClock(); });
}

std::optional<double> DecisionChip::clock() const {
  // The watch may report while it is still being made.
  if (!watch_) return std::nullopt;
  return watch_->value();
}

// A clock at exactly 0.25 already counts as accepted, the same boundary that scale() uses.
bool DecisionChip::pending() const {
  const std::optional<double> t = clock();
  return t && *t < 0.25;
}

// The names change only when the word does, but the repaint is needed each time, since the scale
// keeps moving between changes.
void DecisionChip::onClock() {
  const bool now = pending();
  if (now != shownPending_) {
    shownPending_ = now;
    setObjectName(now ? QStringLiteral("decision-chip-pending") : QStringLiteral("decision-chip-accepted"));
    setAccessibleName(now ? QStringLiteral("PENDING") : QStringLiteral("ACCEPTED"));
  }
  update();
}

// The word switches at 0.25 and the chip jumps to 1.12, then shrinks linearly: at 0.35 `landed` is
// 0.5 and the scale 1.06, at 0.45 it is 1.0. The clamp holds it there for later values.
double DecisionChip::scale() const {
  const std::optional<double> t = clock();
  if (!t || *t < 0.25) return 1.0;
  const double landed = std::min(1.0, std::max(0.0, (*t - 0.25) / 0.2));
  return 1.0 + 0.12 * (1.0 - landed);
}

// Measures the wider of both words, so the layout doesn't shift when the word changes.
QSize DecisionChip::sizeHint() const {
  const QFontMetrics fm(chipFont());
  const int w =
      std::max(fm.horizontalAdvance(QStringLiteral("ACCEPTED")), fm.horizontalAdvance(QStringLiteral("PENDING")));
  // Room for the landing scale, so the chip never clips.
  return QSize(int((w + 2 * kPadX) * 1.12) + 2, fm.height() + 2 * kPadY + 2);
}

void DecisionChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor tone = QorColors::legible(pending() ? QorColors::warning() : QorColors::success());
  const QString text = pending() ? QStringLiteral("PENDING") : QStringLiteral("ACCEPTED");
  const QFont font = chipFont();
  const QFontMetrics fm(font);
  const QRectF box(0, (height() - fm.height() - 2 * kPadY) / 2.0, fm.horizontalAdvance(text) + 2 * kPadX,
                   fm.height() + 2 * kPadY);
  // Scaled from its left centre.
  p.translate(box.left(), box.center().y());
  // Lies between two opposite translations, so the middle of the left edge stays put and the chip
  // grows to the right, into the spare width from sizeHint().
  p.scale(scale(), scale());
  p.translate(-box.left(), -box.center().y());
  QPainterPath path;
  path.addRoundedRect(box, kRadius, kRadius);
  QColor fill = tone;
  // Only the copy is made translucent; `tone` stays opaque for the text.
  fill.setAlphaF(0.15);
  p.fillPath(path, fill);
  p.setFont(font);
  p.setPen(tone);
  p.drawText(box, Qt::AlignCenter, text);
}

}  // namespace qor
