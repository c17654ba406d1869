/*
 * Draws a number on a bib that turns over like a split-flap display. frameAt() turns a clock value
 * into plain data: the text on each half, and the text, angle and shade of the flap. paintEvent()
 * draws that data and has no timing of its own, as the watch asks for repaints when the
 * surrounding clock ticks. A bib at rest is painted whole; during the flip its halves and flap are
 * painted separately.
 */
#include "app/core/feedback/qor_flip_number.h"

#include "app/core/feedback/bib_face.h"
#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_clock_watch.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr int kPad = 6;  // room for the bib's shadow

// Used for both measuring and drawing, so the reserved height fits the letter-spaced caption.
QFont captionFont() {
  QFont f = QorType::captionStyle().font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  return f;
}

// One half of a bib, optionally turned about its hinge in perspective.
void paintHalf(QPainter& p, const QPointF& origin, const QString& text, bool top, double degrees, double shade) {
  const qreal w = BibFace::kWidth, h = BibFace::kHeight;
  p.save();
  p.translate(origin);
  if (degrees != 0) {
    const double a = degrees * std::numbers::pi / 180;
    const qreal hinge = h / 2;  // the upper half turns about its bottom edge, the lower about its top
    // The 0.004 term makes the divisor grow or shrink with distance from the hinge, which gives
    // the perspective.
    const QTransform turn(1, 0, 0, 0, std::cos(a), 0.004 * std::sin(a), 0, 0, 1);
    // Qt applies the leftmost matrix first: the hinge moves to the origin, the half turns, it
    // moves back, and then the painter's earlier transform applies.
    p.setTransform(QTransform::fromTranslate(-w / 2, -hinge) * turn * QTransform::fromTranslate(w / 2, hinge) *
                   p.transform());
  }
  const QRectF half(0, top ? 0 : h / 2, w, h / 2);
  // Set after the transform so that the clip turns with the half; the face is painted whole and
  // only this half shows.
  p.setClipRect(half);
  BibFace::paint(p, QPointF(0, 0), text, false);
  if (shade > 0) p.fillRect(half, QColor(0, 0, 0, int(255 * 0.35 * shade)));
  p.restore();
}

}  // namespace

QorFlipNumber::QorFlipNumber(QString value, QString semanticLabel, std::optional<QString> caption, QString fromText,
                             QWidget* parent)
    : QWidget(parent), value_(std::move(value)), from_(std::move(fromText)), caption_(std::move(caption)) {
  setObjectName(QStringLiteral("flip-number"));
  setAccessibleName(semanticLabel);
  // caption_ is already set here, so the fixed size includes its line.
  setFixedSize(sizeHint());
  watch_ = new QorMomentClockWatch(this);
}

QSize QorFlipNumber::sizeHint() const {
  int h = BibFace::kHeight + 2 * kPad;
  if (caption_) h += 4 + QFontMetrics(captionFont()).height();
  return {BibFace::kWidth + 2 * kPad, h};
}

QorFlipNumber::Frame QorFlipNumber::frame() const {
  return frameAt(watch_->value());
}

QorFlipNumber::Frame QorFlipNumber::frameAt(std::optional<double> clockValue) const {
  Frame f;
  // Clock 0.39 gives 0.2, and the switch from upper to lower flap at 0.5 falls at clock 0.525.
  f.t = clockValue ? qorMomentInterval(*clockValue, 0.30, 0.75) : 1.0;
  if (f.t <= 0) {
    f.top = f.bottom = from_;
  } else if (f.t >= 1) {
    f.top = f.bottom = value_;
  } else if (f.t < 0.5) {
    // The dash's upper half falls forward, showing the number's upper half behind it.
    const double a = CubicBezier::emphasizedAccelerate()(2 * f.t);
    // The new upper text is in place from the start, hidden by the old flap until that turns from
    // 0 to -90 degrees.
    f.top = value_;
    f.bottom = from_;
    f.flap = from_;
    f.flapOnTop = true;
    f.flapDegrees = -a * 90;
    f.flapShade = a;
  } else {
    // The number's lower half comes down over the dash's.
    const double a = CubicBezier::emphasizedDecelerate()(2 * (f.t - 0.5));
    f.top = value_;
    f.bottom = from_;
    f.flap = value_;
    f.flapOnTop = false;
    // Runs from 90 down to 0 degrees. The first phase ended edge-on as well, so the flap's text
    // and side change while it has no visible height.
    f.flapDegrees = (1 - a) * 90;
    f.flapShade = 1 - a;
  }
  return f;
}

void QorFlipNumber::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Frame f = frame();
  const QPointF origin(kPad, kPad);
  if (f.flap.isEmpty() && f.top == f.bottom) {
    BibFace::paint(p, origin, f.top);
  } else {
    // The shadow of the whole bib, then its halves and the flap.
    p.save();
    p.setPen(Qt::NoPen);
    // Rectangles grown by 3, 2 and 1 px overlap, so the shadow darkens towards the bib; each has
    // alpha 29.
    for (int i = 3; i >= 1; --i) {
      p.setBrush(QColor(0, 0, 0, int(255 * 0.35 / 3)));
      p.drawRoundedRect(
          QRectF(origin + QPointF(0, 2), QSizeF(BibFace::kWidth, BibFace::kHeight)).adjusted(-i, -i, i, i), 6 + i,
          6 + i);
    }
    p.restore();
    paintHalf(p, origin, f.top, true, 0, 0);
    paintHalf(p, origin, f.bottom, false, 0, 0);
    // At 90 degrees the cosine is zero and the transform cannot be inverted, so nothing is drawn.
    if (!f.flap.isEmpty() && std::abs(f.flapDegrees) < 90) {
      paintHalf(p, origin, f.flap, f.flapOnTop, f.flapDegrees, f.flapShade);
    }
  }
  if (caption_) {
    const QorTextStyle style = QorType::captionStyle();
    p.setFont(captionFont());
    p.setPen(style.color);
    p.drawText(QRectF(0, kPad + BibFace::kHeight + 4, width(), QFontMetrics(captionFont()).height()), Qt::AlignCenter,
               caption_->toUpper());
  }
}

}  // namespace qor
