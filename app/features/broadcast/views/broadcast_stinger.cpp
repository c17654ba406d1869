/*
 * Paints a full-colour band with a mark and two lines of text for a given moment t between 0 and
 * 1. It has no clock: the owner calls setAnimation, which stores t and requests a repaint, and the
 * opacities, shifts and progress are derived from t. At exactly 0 and 1 nothing is drawn and
 * presses pass through; in between, a press calls the skip callback.
 */
#include "app/features/broadcast/views/broadcast_stinger.h"

#include "app/core/photoreal/product_mark_painter.h"
#include "app/core/theme/qor_type.h"
#include "app/features/broadcast/views/band_painter.h"
#include "app/features/broadcast/views/broadcast_motion.h"
#include "app/features/broadcast/views/broadcast_paint.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace qor::broadcast {

BroadcastStinger::BroadcastStinger(QColor color, QString kicker, QString title, std::function<void()> onSkip,
                                   QWidget* parent)
    : QWidget(parent),
      color_(std::move(color)),
      kicker_(std::move(kicker)),
      title_(std::move(title)),
      onSkip_(std::move(onSkip)) {
  setObjectName(QStringLiteral("stinger-band"));
}

void BroadcastStinger::setAnimation(double t) {
  t_ = std::clamp(t, 0.0, 1.0);
  // Taps reach the band only while it is on screen.
  setAttribute(Qt::WA_TransparentForMouseEvents, !(t_ > 0 && t_ < 1));
  update();
}

QColor BroadcastStinger::ink() const {
  // Dark ink on light bands and light ink on dark ones, switching at a luminance of 0.45.
  return relativeLuminance(color_) > 0.45 ? QColor::fromRgba(0xFF0B0E11) : QColor::fromRgba(0xFFF4F6F8);
}

double BroadcastStinger::columnOpacity() const {
  const double a = std::clamp((t_ - 0.18) / 0.12, 0.0, 1.0);
  const double b = std::clamp((t_ - 0.72) / 0.10, 0.0, 1.0);
  // Fades in from 0.18 to 0.30 and out from 0.72 to 0.82; the product is half opacity at both 0.24
  // and 0.77.
  return a * (1 - b);
}

double BroadcastStinger::columnShift() const {
  // Moves right over the same window as the fade-out, so the column has vanished when it reaches
  // 160.
  return inCubic(std::clamp((t_ - 0.72) / 0.10, 0.0, 1.0)) * 160;
}

QFont BroadcastStinger::kickerFont() {
  // The kicker takes the title style and the title below takes the caption style. markBox and
  // paintEvent both measure with these fonts, so the column stays centred when one changes.
  QFont font = QorType::titleStyle().font;
  font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
  return font;
}

QFont BroadcastStinger::titleFont() {
  QFont font = QorType::captionStyle().font;
  font.setWeight(QFont::ExtraBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 2.4);
  return font;
}

double BroadcastStinger::markProgress() const {
  return std::clamp((t_ - 0.16) / 0.2, 0.0, 1.0);
}

QRectF BroadcastStinger::markBox() const {
  // The column of mark, kicker and title is centred on the band.
  const double columnH = 120 + 16 + QFontMetricsF(kickerFont()).height() + QFontMetricsF(titleFont()).height();
  return {(width() - 120) / 2.0, (height() - columnH) / 2, 120, 120};
}

void BroadcastStinger::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (t_ > 0 && t_ < 1 && onSkip_) onSkip_();
}

void BroadcastStinger::paintEvent(QPaintEvent*) {
  if (!(t_ > 0 && t_ < 1)) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  BandPainter{t_, color_}.paint(p, QSizeF(size()));
  // The column is invisible outside this span, so its fonts and layout are skipped.
  if (!(t_ > 0.18 && t_ < 0.86)) return;

  const QColor inkColor = ink();
  const QFont kickerFont = BroadcastStinger::kickerFont();
  const QFont titleFont = BroadcastStinger::titleFont();
  const double kh = QFontMetricsF(kickerFont).height();
  const double th = QFontMetricsF(titleFont).height();
  const double top = markBox().top();
  // The text waits until the column is fully opaque at 0.30 and arrives by 0.44, the kicker rising
  // 12 pixels while the title only fades.
  const double r = outCubic(std::clamp((t_ - 0.30) / 0.14, 0.0, 1.0));

  p.save();
  p.setOpacity(columnOpacity());
  p.translate(columnShift(), 0);
  // The app's one product mark, the one the leader jerseys print.
  QorMarkPainter{inkColor, markProgress()}.paint(p, markBox());
  p.save();
  // setOpacity replaces the painter's value instead of multiplying it, so the column's opacity has
  // to be included or the text would not fade out with the mark.
  p.setOpacity(p.opacity() * r);
  drawElidedLine(p, QRectF(16, top + 136 + (1 - r) * 12, width() - 32, kh), kickerFont, inkColor, kicker_,
                 Qt::AlignHCenter | Qt::AlignVCenter);
  QColor titleInk = inkColor;
  titleInk.setAlphaF(0.85f);
  drawElidedLine(p, QRectF(16, top + 136 + kh, width() - 32, th), titleFont, titleInk, title_.toUpper(),
                 Qt::AlignHCenter | Qt::AlignVCenter);
  p.restore();
  p.restore();
}

}  // namespace qor::broadcast
