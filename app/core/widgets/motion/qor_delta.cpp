#include "app/core/widgets/motion/qor_delta.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace qor {

namespace {
constexpr qreal kPadX = 4;
constexpr qreal kPadY = 1;
constexpr qreal kRadius = 8;
}  // namespace

QorDelta::QorDelta(double value, Options options, QWidget* parent)
    : QWidget(parent), value_(value), options_(std::move(options)), pop_(this), fade_(this, [this] {
        update();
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
  return up() ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC");
}

QString QorDelta::chipText() const {
  if (value_ == 0) return {};
  QString number;
  if (options_.format) {
    number = (up() ? QStringLiteral("+") : QStringLiteral("\u2212")) + (*options_.format)(std::abs(value_));
  } else {
    number = qorSignedWhole(value_);
  }
  const QString suffix = options_.label.isEmpty() ? QString() : QStringLiteral(" ") + options_.label;
  return arrowText() + QStringLiteral(" ") + number + suffix;
}

void QorDelta::updateTexts() {
  if (value_ == 0) {
    setAccessibleName({});
    return;
  }
  const QString magnitude =
      options_.format ? (*options_.format)(std::abs(value_)) : QString::number(qorRoundHalfAway(std::abs(value_)));
  const QString suffix = options_.label.isEmpty() ? QString() : QStringLiteral(" ") + options_.label;
  setAccessibleName((up() ? QStringLiteral("Up ") : QStringLiteral("Down ")) + magnitude + suffix);
}

QColor QorDelta::color() const {
  return QorColors::legible(up() ? QorColors::success() : QorColors::error());
}

QFont QorDelta::font() const {
  return QorType::captionStyle(color(), 800).font;
}

QSize QorDelta::formSize(const QString& text) const {
  const QFontMetricsF m(font());
  return QSizeF(m.horizontalAdvance(text) + 2 * kPadX, m.height() + 2 * kPadY).toSize() + QSize(1, 0);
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
  if (started_) return;
  started_ = true;
  if (qorAnimate(this)) {
    pop_.start(250ms, CubicBezier::linear());
  } else {
    pop_.finish();
  }
  if (options_.settles) {
    QPointer<QorDelta> self(this);
    settleTimer_ = clock().singleShot(2s, [self] {
      if (self && self->isVisible()) self->settle();
    });
  }
}

void QorDelta::settle() {
  if (settled_) return;
  settled_ = true;
  fade_.start(qorMotion(this, 400ms), CubicBezier::linear());
  updateGeometry();
  update();
}

void QorDelta::paintForm(QPainter& p, const QString& text, bool chip, qreal opacity) const {
  if (opacity <= 0) return;
  const QColor c = color();
  const QSize size = formSize(text);
  const QRectF box(0, (height() - size.height()) / 2.0, size.width(), size.height());
  p.save();
  p.setOpacity(p.opacity() * opacity);
  if (chip) {
    QColor fill = c;
    fill.setAlphaF(0.14);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(path, fill);
  }
  p.setFont(font());
  p.setPen(c);
  p.drawText(box.adjusted(kPadX, kPadY, -kPadX, -kPadY), Qt::AlignLeft | Qt::AlignVCenter, text);
  p.restore();
}

void QorDelta::paintEvent(QPaintEvent*) {
  if (value_ == 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The pop: opacity follows the controller, the scale grows from 0.6 on
  // emphasized decelerate, anchored at the left centre.
  const double t = pop_.linearProgress();
  const double scale = 0.6 + 0.4 * CubicBezier::emphasizedDecelerate()(t);
  p.setOpacity(t);
  p.translate(0, height() / 2.0);
  p.scale(scale, scale);
  p.translate(0, -height() / 2.0);
  if (!settled_) {
    paintForm(p, chipText(), true, 1.0);
    return;
  }
  const double f = fade_.linearProgress();
  paintForm(p, chipText(), true, 1.0 - CubicBezier::emphasizedAccelerate()(f));
  paintForm(p, arrowText(), false, CubicBezier::standard()(f));
}

}  // namespace qor
