/*
 * Draws a dot that stretches into a pill and changes colour as it becomes active. from_ holds the
 * start value, active_ the target and motion_ the progress between them; setActive() renews all
 * three, and paintEvent() works out the current value from them.
 */
#include "app/features/home/views/news_dot.h"

#include "app/core/theme/qor_colors.h"

#include <QPainter>

namespace qor {

namespace {
QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
}  // namespace

NewsDot::NewsDot(bool active, QWidget* parent)
    : QWidget(parent), active_(active), from_(active ? 1 : 0), motion_(this) {
  setFixedSize(20, 6);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NewsDot::setActive(bool active) {
  if (active == active_) return;
  // From wherever the dot is now, so a quick second tap does not jump.
  const double now = from_ + ((active_ ? 1.0 : 0.0) - from_) * motion_.progress();
  // Stored only after the line above has used the old from_, active_ and progress. Halfway from 0
  // to 1 the value is 0.5, and turning back starts from there, not from 1.
  from_ = now;
  active_ = active;
  motion_.start(std::chrono::milliseconds(200));
  update();
}

void NewsDot::paintEvent(QPaintEvent*) {
  const double target = active_ ? 1.0 : 0.0;
  const double t = from_ + (target - from_) * motion_.progress();
  // The width runs from 6 at t = 0, a circle, through 13 at 0.5 to 20 at 1, the whole widget.
  const double w = 6 + 14 * t;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(mix(QorColors::border(), QorColors::primary(), t));
  p.drawRoundedRect(QRectF(0, 0, w, 6), 3, 3);
}

}  // namespace qor
