#include "app/core/widgets/motion/qor_flip_digit.h"

#include "app/core/theme/qor_type.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace std::chrono_literals;

namespace qor {

namespace {
// The cards are dark with light digits whatever the theme.
QColor faceColor() {
  QColor light = QColor::fromRgba(0xFFF4F6F8);
  const QColor base = QColor::fromRgba(0xFF0B0E11);
  const double a = 0.08;
  return QColor::fromRgbF(float(base.redF() + (light.redF() - base.redF()) * a),
                          float(base.greenF() + (light.greenF() - base.greenF()) * a),
                          float(base.blueF() + (light.blueF() - base.blueF()) * a));
}
// The room kept beside the widest digit, a share of the card's width on each side.
constexpr qreal kSideMargin = 0.14;

qreal widestDigitInk(const QFont& font) {
  const QFontMetricsF fm(font);
  qreal widest = 0;
  for (char16_t d = u'0'; d <= u'9'; ++d) widest = std::max(widest, fm.tightBoundingRect(QString(QChar(d))).width());
  return widest;
}

}  // namespace

QFont QorFlipDigit::digitFont(int digitSize) {
  static QHash<int, QFont> fitted;
  if (auto it = fitted.constFind(digitSize); it != fitted.constEnd()) return *it;
  QFont font = QorType::titleStyle().font;
  font.setWeight(QFont::ExtraBold);
  // The cards were drawn for a narrow face; a heavy wide one at full size
  // runs its digits into the card's edges.
  const qreal room = cardSize(digitSize).width() * (1 - 2 * kSideMargin);
  int px = digitSize;
  for (; px > digitSize / 2; --px) {
    font.setPixelSize(px);
    if (widestDigitInk(font) <= room) break;
  }
  font.setPixelSize(px);
  fitted.insert(digitSize, font);
  return font;
}

QRectF QorFlipDigit::glyphRect(QChar c, int digitSize) {
  const QRectF ink = QFontMetricsF(digitFont(digitSize)).tightBoundingRect(QString(c));
  const QSizeF card = cardSize(digitSize);
  return {(card.width() - ink.width()) / 2, (card.height() - ink.height()) / 2, ink.width(), ink.height()};
}

QorFlipDigit::QorFlipDigit(QChar digit, int digitSize, bool entrance, int order, QWidget* parent)
    : QWidget(parent),
      old_(digit),
      new_(digit),
      size_(digitSize),
      entrance_(entrance),
      order_(order),
      controller_(this) {
  setObjectName(QStringLiteral("qor-flip-digit"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize QorFlipDigit::sizeHint() const {
  return QSizeF(cardWidth(), cardHeight() + 1).toSize();
}

void QorFlipDigit::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  if (entrance_ && qorAnimate(this)) {
    old_ = QLatin1Char(' ');
    delay_ = 60ms * order_;
    controller_.start(delay_ + 400ms, CubicBezier::linear());
  }
}

void QorFlipDigit::setDigit(QChar digit) {
  if (digit == new_) return;
  old_ = new_;
  new_ = digit;
  if (qorAnimate(this)) {
    delay_ = 0ms;
    controller_.start(400ms, CubicBezier::linear());
  } else {
    controller_.finish();
    update();
  }
}

double QorFlipDigit::progress() const {
  const auto duration = controller_.duration();
  if (!controller_.isRunning() || delay_ >= duration) return 1.0;
  const double total = double(duration.count()), delay = double(delay_.count());
  return CubicBezier::standard()(
      std::clamp((controller_.linearProgress() * total - delay) / (total - delay), 0.0, 1.0));
}

void QorFlipDigit::paintHalf(QPainter& p, QChar c, bool top, qreal angle) const {
  const qreal w = cardWidth(), h = cardHeight();
  const qreal hingeY = top ? h / 2 : h / 2 + 1;  // the hinge line sits between the halves
  p.save();
  if (angle != 0) {
    // Turned about the hinge around the horizontal axis, in perspective
    // (w = 1 + 0.004 × z, as a projective entry of the transform).
    const qreal s = std::sin(angle), co = std::cos(angle);
    QTransform t(1, 0, 0, 0, co, 0.004 * s, 0, 0, 1);
    QTransform m = QTransform::fromTranslate(-w / 2, -hingeY) * t * QTransform::fromTranslate(w / 2, hingeY);
    p.setTransform(m, true);
  }
  const qreal y0 = top ? 0 : h / 2 + 1;
  p.setClipRect(QRectF(0, y0, w, h / 2));
  // The whole face, placed so that its half shows in this box.
  const QRectF face(0, top ? 0 : 1, w, h);
  QPainterPath path;
  path.addRoundedRect(face, 6, 6);
  p.fillPath(path, faceColor());
  if (!c.isSpace()) {
    // The ink centred on the face, so the hinge cuts every digit at its middle.
    const QFont font = digitFont(size_);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(QString(c));
    const QRectF place = glyphRect(c, size_).translated(face.topLeft());
    p.setFont(font);
    p.setPen(QColor::fromRgba(0xFFF4F6F8));
    p.drawText(place.topLeft() - ink.topLeft(), QString(c));
  }
  p.restore();
}

void QorFlipDigit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double t = progress();
  const qreal w = cardWidth(), h = cardHeight();
  constexpr double pi = std::numbers::pi;
  paintHalf(p, new_, true, 0);
  if (t < 0.5) paintHalf(p, old_, true, -pi * t);
  paintHalf(p, t < 1 ? old_ : new_, false, 0);
  if (t >= 0.5 && t < 1) paintHalf(p, new_, false, (1 - t) * pi);
  QColor hinge = QColor::fromRgba(0xFF0B0E11);
  hinge.setAlphaF(0.55);
  p.fillRect(QRectF(0, h / 2, w, 1), hinge);
}

}  // namespace qor
