/*
 * Draws the pulsing wordmark and the message by hand over a plain background, while the spinner is
 * a child widget. Each step of the animation calls frame(), which repaints and, when a run has
 * ended, flips the direction and starts the next one. Painting and spinner placement both start
 * from column(), so the gaps of 24 and 16 and the spinner's height must stay equal in column(),
 * resizeEvent() and paintEvent(), or the parts drift apart.
 */
#include "app/core/shell/splash_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_brand.h"
#include "app/core/widgets/qor_spinner.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {
constexpr auto kPulse = std::chrono::milliseconds(1400);
constexpr double kSpinner = 46;

// The brand's wordmark, larger, breathing in the accent colour.
QFont wordmarkFont() {
  return QorBrand::wordmarkFont(32, 900, 2);
}
QString wordmark() {
  return QorBrand::wordmark();
}
}  // namespace

SplashScreen::SplashScreen(QString message, QWidget* parent)
    : QWidget(parent),
      message_(std::move(message)),
      pulse_(this, [this] { frame(); }),
      spinner_(new QorSpinner(kSpinner, std::nullopt, false, this)) {
  setObjectName(QStringLiteral("splash-screen"));
  pulse_.start(kPulse, CubicBezier::linear());
}

double SplashScreen::pulse() const {
  const double t = pulse_.linearProgress();
  // The flip keeps the value continuous: a forward run ends at 1, and the backward run starts at 1
  // - 0 = 1.
  return backwards_ ? 1.0 - t : t;
}

double SplashScreen::wordmarkFit(double wordmarkWidth, double width) {
  // A widget narrower than the 32 px column() takes off passes a width of zero or less; the scale
  // then stays 1 rather than turning zero or negative. Otherwise a 400 px wordmark in 300 px gives
  // 0.75, and one in 500 px stays at 1.
  if (wordmarkWidth <= 0 || width <= 0) return 1.0;
  return std::min(1.0, width / wordmarkWidth);
}

void SplashScreen::frame() {
  update();
  // With reduced motion a start ends at once: the wordmark then rests.
  if (restarting_ || pulse_.isRunning() || pulse_.linearProgress() < 1.0) return;
  // A start that ends at once calls frame() again from inside start(). The flag makes that nested
  // call stop after its update() instead of flipping and starting without end.
  restarting_ = true;
  backwards_ = !backwards_;
  pulse_.start(kPulse, CubicBezier::linear());
  restarting_ = false;
}

SplashScreen::Column SplashScreen::column() const {
  const QFontMetricsF fm(wordmarkFont());
  const double fit = wordmarkFit(fm.horizontalAdvance(wordmark()), width() - 32.0);
  const double markH = fm.height() * fit;
  const double msgH = QFontMetricsF(QorType::font(14)).height();
  const double total = markH + 24 + kSpinner + 16 + msgH;
  // In a widget shorter than the column the top is negative, so the overflow is shared between
  // both ends.
  return {fit, markH, (height() - total) / 2};
}

void SplashScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const Column c = column();
  spinner_->adjustSize();
  // Centres the spinner in its slot: one 40 px high moves down by (46 - 40) / 2 = 3 px.
  const double top = c.top + c.markHeight + 24 + (kSpinner - spinner_->height()) / 2;
  spinner_->move(int((width() - spinner_->width()) / 2.0), int(top));
}

void SplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QorColors::background());
  const double t = pulse();
  const Column c = column();
  const QFont mark = wordmarkFont();
  const QFontMetricsF fm(mark);
  const double markW = fm.horizontalAdvance(wordmark());
  double y = c.top;

  p.save();
  p.setOpacity(0.8 + 0.2 * t);
  p.translate(width() / 2.0, y + c.markHeight / 2);
  // Scales around the wordmark's centre, where the painter was just moved, from the plain fit at t
  // = 0 to 1.04 times it at t = 1. The column uses the unpulsed height, so the message below stays
  // still.
  p.scale(c.fit * (1 + 0.04 * t), c.fit * (1 + 0.04 * t));
  p.setFont(mark);
  p.setPen(QorColors::primary());
  p.drawText(QRectF(-markW / 2 - 4, -fm.height() / 2, markW + 8, fm.height()), Qt::AlignCenter, wordmark());
  p.restore();
  y += c.markHeight + 24 + kSpinner + 16;

  const QFont msgFont = QorType::font(14);
  p.setFont(msgFont);
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(0, y, width(), QFontMetricsF(msgFont).height()),
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, message_);
}

}  // namespace qor
