/*
 * Lets the user pick a span between two ends with two thumbs, by mouse or keyboard. Input picks
 * the active thumb and goes through moveThumbs(), which limits the values, repaints and emits
 * valuesChanged; the owner's setters repaint without emitting. xOf() and valueAt() convert between
 * values and pixels over the same track, and painting and hit testing both rely on them.
 * Throughout, min_ <= start_ <= end_ <= max_ holds.
 */
#include "app/core/widgets/qor_range_slider.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr double kTrackY = 34;  // the track's centre line; the label sits above it
// Half a thumb plus 2 px at both sides, so a thumb at either end of the track is not cut off.
constexpr double kInset = QorRangeSlider::kThumb / 2.0 + 2;

QString number(double value) {
  return QString::number(static_cast<long long>(std::llround(value)));
}

}  // namespace

// Ends given in reverse are swapped. start_ and end_ are initialised from min_ and max_, so those
// two must be declared first in the class.
QorRangeSlider::QorRangeSlider(double minimum, double maximum, QWidget* parent)
    : QWidget(parent), min_(std::min(minimum, maximum)), max_(std::max(minimum, maximum)), start_(min_), end_(max_) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  updateAccessibleName();
}

void QorRangeSlider::setEnds(double minimum, double maximum) {
  min_ = std::min(minimum, maximum);
  max_ = std::max(minimum, maximum);
  // Pulls the current span into the new ends: 20..80 becomes 30..50 when the ends become 30 and
  // 50. No signal tells the owner of this.
  setValues(start_, end_);
}

// Accepts the values in either order and emits nothing, so an owner can call it from its
// valuesChanged handler without a loop.
void QorRangeSlider::setValues(double start, double end) {
  const double a = std::clamp(start, min_, max_);
  const double b = std::clamp(end, min_, max_);
  start_ = std::min(a, b);
  end_ = std::max(a, b);
  updateAccessibleName();
  update();
}

void QorRangeSlider::moveThumbs(double start, double end) {
  const double a = std::clamp(start, min_, max_);
  // An end below the start is raised to it instead of being swapped, so the thumbs never trade
  // roles during a drag.
  const double b = std::clamp(std::max(end, a), min_, max_);
  // Moves that change nothing, such as pushing on against an end, emit no signal.
  if (a == start_ && b == end_) return;
  start_ = a;
  end_ = b;
  updateAccessibleName();
  update();
  Q_EMIT valuesChanged(start_, end_);
}

// A set label replaces the number until it is set again; it does not follow the thumb, so the
// owner has to renew it as the values change.
void QorRangeSlider::setThumbLabels(const QString& start, const QString& end) {
  startLabel_ = start;
  endLabel_ = end;
  updateAccessibleName();
  update();
}

QPointF QorRangeSlider::thumbCentre(Thumb thumb) const {
  return {xOf(thumb == Thumb::start ? start_ : end_), kTrackY};
}

double QorRangeSlider::valueAt(double x) const {
  const double left = kInset, right = width() - kInset;
  // Guards the division below when the widget is narrower than its insets, and gives the only
  // possible value when both ends are equal.
  if (right <= left || max_ <= min_) return min_;
  // Presses beyond the track count as its ends; a quarter of the way along a 0..200 range gives
  // 0.25 and so the value 50.
  const double t = std::clamp((x - left) / (right - left), 0.0, 1.0);
  return min_ + t * (max_ - min_);
}

// The inverse of valueAt(). With equal ends both thumbs sit at the left, which avoids dividing by
// zero.
double QorRangeSlider::xOf(double value) const {
  const double left = kInset, right = std::max(left, width() - kInset);
  if (max_ <= min_) return left;
  return left + (value - min_) / (max_ - min_) * (right - left);
}

// The active thumb stops at the other one: with a span of 20..60, dragging the start to 75 leaves
// it at 60.
void QorRangeSlider::dragTo(double x) {
  const double value = valueAt(x);
  if (active_ == Thumb::start)
    moveThumbs(std::min(value, end_), end_);
  else
    moveThumbs(start_, std::max(value, start_));
}

void QorRangeSlider::updateAccessibleName() {
  const QString a = startLabel_.isEmpty() ? number(start_) : startLabel_;
  const QString b = endLabel_.isEmpty() ? number(end_) : endLabel_;
  setAccessibleName(a + QStringLiteral(" to ") + b);
}

void QorRangeSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double left = kInset, right = std::max(left, width() - kInset);
  const QColor primary = QorColors::primary();
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::borderSubtle());
  p.drawRoundedRect(QRectF(left, kTrackY - 2, right - left, 4), 2, 2);
  const double a = xOf(start_), b = xOf(end_);
  p.setBrush(primary);
  p.drawRoundedRect(QRectF(a, kTrackY - 2, std::max(0.0, b - a), 4), 2, 2);
  for (Thumb thumb : {Thumb::start, Thumb::end}) {
    const QPointF c = thumbCentre(thumb);
    const QRectF box(c.x() - kThumb / 2.0, c.y() - kThumb / 2.0, kThumb, kThumb);
    p.setPen(QPen(QorColors::surface(), 2));
    p.setBrush(primary);
    p.drawEllipse(box);
    // The focus ring marks the thumb that the arrow keys will move.
    if (hasFocus() && thumb == active_) paintQorFocusRing(p, box.adjusted(-3, -3, 3, 3), kThumb);
  }
  if (dragging_) {
    // The dragged thumb's label above it, kept inside the widget.
    const QString text = active_ == Thumb::start ? (startLabel_.isEmpty() ? number(start_) : startLabel_)
                                                 : (endLabel_.isEmpty() ? number(end_) : endLabel_);
    const QFont font = QorType::captionStyle().font;
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text) + 12, h = 20;
    // Keeps the label inside: 50 px wide over a thumb at 10, it is centred at 25. The inner max
    // covers a widget narrower than the label, as std::clamp needs its upper bound no lower than
    // its lower one.
    const double cx = std::clamp(thumbCentre(active_).x(), w / 2, std::max(w / 2, width() - w / 2));
    const QRectF bubble(cx - w / 2, 2, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(primary);
    p.drawRoundedRect(bubble, 6, 6);
    p.setFont(font);
    p.setPen(QorColors::onPrimary());
    p.drawText(bubble, Qt::AlignCenter, text);
  }
}

void QorRangeSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const double x = event->position().x();
  // The nearer thumb is taken, so a press anywhere on the widget grabs one and moves it there.
  const double da = std::abs(x - xOf(start_)), db = std::abs(x - xOf(end_));
  // Thumbs on one spot: the side of the press picks the one that can move there.
  if (da == db)
    active_ = x > xOf(end_) ? Thumb::end : Thumb::start;
  else
    active_ = da < db ? Thumb::start : Thumb::end;
  dragging_ = true;
  dragTo(x);
  // Needed even if the value did not change: dragTo() then repaints nothing, yet the label and the
  // active thumb have to show.
  update();
}

void QorRangeSlider::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) dragTo(event->position().x());
}

void QorRangeSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  update();
}

void QorRangeSlider::keyPressEvent(QKeyEvent* event) {
  // A hundredth of the range but at least 1: 0..500 moves by 5, and 0..20 by 1 rather than 0.2.
  const double step = std::max(1.0, (max_ - min_) / 100.0);
  double delta = 0;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      delta = -step;
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      delta = step;
      break;
    // Home and End choose which thumb the arrows move; they leave the values alone.
    case Qt::Key_Home:
      active_ = Thumb::start;
      update();
      return;
    case Qt::Key_End:
      active_ = Thumb::end;
      update();
      return;
    default:
      return QWidget::keyPressEvent(event);
  }
  // The other thumb limits the step here, and moveThumbs() limits it to the ends of the range.
  if (active_ == Thumb::start)
    moveThumbs(std::min(start_ + delta, end_), end_);
  else
    moveThumbs(start_, std::max(end_ + delta, start_));
}

}  // namespace qor
