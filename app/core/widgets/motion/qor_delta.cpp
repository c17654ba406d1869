/*
 * Draws a signed change as a tinted chip that pops in and may later shrink to a bare arrow. The
 * texts, font and size come from free functions used by both the widget and the static painting
 * calls, so a badge painted in a list row matches the widget. The first show starts the pop and,
 * if asked for, a timer that calls settle(), which cross-fades the chip into the arrow. Painting
 * takes the progress of both animations as plain numbers and keeps no state.
 */
#include "app/core/widgets/motion/qor_delta.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace qor {

namespace {
constexpr qreal kPadX = 4;
constexpr qreal kPadY = 1;
constexpr qreal kRadius = 8;

QString arrowOf(double value) {
  // Zero would give the down arrow, so callers rule it out first.
  return value > 0 ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC");
}

QString chipOf(double value, const QorDelta::Options& options) {
  if (value == 0) return {};
  const bool up = value > 0;
  QString number;
  if (options.format) {
    // The custom format gets the magnitude only and the sign is put in front here: -2.5 is passed
    // as 2.5. qorSignedWhole below gets the signed value.
    number = (up ? QStringLiteral("+") : QStringLiteral("\u2212")) + (*options.format)(std::abs(value));
  } else {
    number = qorSignedWhole(value);
  }
  const QString suffix = options.label.isEmpty() ? QString() : QStringLiteral(" ") + options.label;
  return arrowOf(value) + QStringLiteral(" ") + number + suffix;
}

QColor colorOf(double value) {
  return QorColors::legible(value > 0 ? QorColors::success() : QorColors::error());
}

QFont fontOf(double value) {
  return QorType::captionStyle(colorOf(value), 800).font;
}

QSize formSizeOf(const QString& text, const QFont& font) {
  const QFontMetricsF m(font);
  // toSize() rounds, and the extra pixel keeps the text from being cut: an advance of 30.4 plus 8
  // of padding is 38.4, rounded to 38, then widened to 39.
  return QSizeF(m.horizontalAdvance(text) + 2 * kPadX, m.height() + 2 * kPadY).toSize() + QSize(1, 0);
}

// One form of the badge (the chip, or the bare arrow) with its left edge at 0, centred on y 0.
void paintForm(QPainter& p, const QString& text, double value, bool chip, qreal opacity) {
  if (opacity <= 0) return;
  const QColor c = colorOf(value);
  const QFont font = fontOf(value);
  const QSize size = formSizeOf(text, font);
  const QRectF box(0, -size.height() / 2.0, size.width(), size.height());
  p.save();
  p.setOpacity(p.opacity() * opacity);
  if (chip) {
    QColor fill = c;
    // Only the fill is made faint; the text keeps the full colour.
    fill.setAlphaF(0.14);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(path, fill);
  }
  p.setFont(font);
  p.setPen(c);
  p.drawText(box.adjusted(kPadX, kPadY, -kPadX, -kPadY), Qt::AlignLeft | Qt::AlignVCenter, text);
  p.restore();
}
}  // namespace

QorDelta::QorDelta(double value, Options options, QWidget* parent)
    : QWidget(parent), value_(value), options_(std::move(options)), pop_(this), fade_(this, [this] {
        update();
        // The layout keeps the chip's width through the cross-fade and shrinks to the arrow's when
        // it ends.
        if (!fade_.isRunning()) updateGeometry();
      }) {
  setObjectName(QStringLiteral("qor-delta"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  updateTexts();
}

void QorDelta::setValue(double value) {
  if (value == value_) return;
  value_ = value;
  updateTexts();
  updateGeometry();
  update();
}

QString QorDelta::arrowText() const {
  return arrowOf(value_);
}

QString QorDelta::chipText() const {
  return chipOf(value_, options_);
}

void QorDelta::updateTexts() {
  if (value_ == 0) {
    setAccessibleName({});
    return;
  }
  const QString magnitude =
      options_.format ? (*options_.format)(std::abs(value_)) : QString::number(qorRoundHalfAway(std::abs(value_)));
  const QString suffix = options_.label.isEmpty() ? QString() : QStringLiteral(" ") + options_.label;
  // Spoken in words instead of the arrow and sign: -3 with the label "Sprint" reads "Down 3
  // Sprint".
  setAccessibleName((up() ? QStringLiteral("Up ") : QStringLiteral("Down ")) + magnitude + suffix);
}

QSize QorDelta::formSize(const QString& text) const {
  return formSizeOf(text, fontOf(value_));
}

qreal QorDelta::badgeWidth(double value, const Options& options, bool settled) {
  if (value == 0) return 0;
  // Measured by the same function as the widget's size hint, so a painted row reserves what the
  // widget would take.
  return formSizeOf(settled ? arrowOf(value) : chipOf(value, options), fontOf(value)).width();
}

QSize QorDelta::sizeHint() const {
  if (value_ == 0) return {0, 0};
  const QSize chip = formSize(chipText());
  if (!settled_) return chip;
  // The cross-fade keeps both forms laid over each other at the left centre.
  return fade_.isRunning() ? chip : formSize(arrowText());
}

void QorDelta::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The pop and the timer belong to the first show; hiding and showing again restarts neither.
  if (started_) return;
  started_ = true;
  if (qorAnimate(this)) {
    pop_.start(250ms, CubicBezier::linear());
  } else {
    pop_.finish();
  }
  if (options_.settles) {
    // The timer may fire after the badge was deleted, for instance when its owner replaced it; the
    // guarded pointer then reads null.
    QPointer<QorDelta> self(this);
    settleTimer_ = clock().singleShot(2s, [self] {
      if (self && self->isVisible()) self->settle();
    });
  }
}

void QorDelta::settle() {
  if (settled_) return;
  // Set before the fade starts, since sizeHint() and paintEvent() choose the form by it.
  settled_ = true;
  fade_.start(qorMotion(this, 400ms), CubicBezier::linear());
  // Asked for after the start because sizeHint() looks at whether the fade is running; if it is
  // not, the size drops to the arrow's at once.
  updateGeometry();
  update();
}

void QorDelta::paintBadge(QPainter& p, qreal left, qreal centreY, double value, const Options& options, double pop,
                          std::optional<double> fade) {
  if (value == 0) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The pop: opacity follows the controller, the scale grows from 0.6 on
  // emphasized decelerate, anchored at the left centre.
  const double t = std::clamp(pop, 0.0, 1.0);
  // Grows from 0.6 to 1.0, so a chip 40 wide starts at 24.
  const double scale = 0.6 + 0.4 * CubicBezier::emphasizedDecelerate()(t);
  p.setOpacity(p.opacity() * t);
  // Moving the origin before scaling keeps the left centre fixed while the badge grows.
  p.translate(left, centreY);
  p.scale(scale, scale);
  if (!fade) {
    paintForm(p, chipOf(value, options), value, true, 1.0);
  } else {
    const double f = std::clamp(*fade, 0.0, 1.0);
    // At 0 the chip is opaque and the arrow is skipped for having no opacity; at 1 it is the other
    // way round. Both forms start at the same left padding, so the arrow stays in place while the
    // number fades away.
    paintForm(p, chipOf(value, options), value, true, 1.0 - CubicBezier::emphasizedAccelerate()(f));
    paintForm(p, arrowOf(value), value, false, CubicBezier::standard()(f));
  }
  p.restore();
}

void QorDelta::paintEvent(QPaintEvent*) {
  if (value_ == 0) return;
  QPainter p(this);
  paintBadge(p, 0, height() / 2.0, value_, options_, pop_.linearProgress(),
             settled_ ? std::optional<double>(fade_.linearProgress()) : std::nullopt);
}

}  // namespace qor
