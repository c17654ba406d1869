/*
 * Paints a wordmark, a spinner and a message as one centred stack, moved by a single animation
 * that swings back and forth. Each tick calls frame(), which asks for a repaint and, once a run
 * has ended, flips the direction and starts the next. paintEvent only reads the progress.
 */
#include "app/core/widgets/splash_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/app_shell/shell_stand_ins.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {
constexpr auto kPulse = std::chrono::milliseconds(1400);
}

SplashScreen::SplashScreen(QString message, QWidget* parent)
    : QWidget(parent), message_(std::move(message)), pulse_(this, [this] { frame(); }) {
  setObjectName(QStringLiteral("splash-screen"));
  pulse_.start(kPulse, CubicBezier::linear());
}

// A new run restarts at 0 just as the direction flips, so the value goes on from 1 as 1 - 0 and
// the swing has no jump.
double SplashScreen::pulse() const {
  const double t = pulse_.linearProgress();
  return backwards_ ? 1.0 - t : t;
}

// Shrinks but never enlarges: a 200 px wordmark in 150 px gives 0.75, in 300 px it gives 1. A
// width of zero or less also gives 1.
double SplashScreen::wordmarkFit(double wordmarkWidth, double width) {
  if (wordmarkWidth <= 0 || width <= 0) return 1.0;
  return std::min(1.0, width / wordmarkWidth);
}

void SplashScreen::frame() {
  update();
  // With reduced motion a start ends at once: the wordmark then rests.
  if (restarting_ || pulse_.isRunning() || pulse_.linearProgress() < 1.0) return;
  // start() can call frame() before it returns; the flag stops that call from flipping and
  // starting again without end.
  restarting_ = true;
  backwards_ = !backwards_;
  pulse_.start(kPulse, CubicBezier::linear());
  restarting_ = false;
}

void SplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QorColors::background());
  const double t = pulse();

  QFont mark = QorType::font(32, 900);
  mark.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  const QString word = QStringLiteral("QORVANE");
  const QFontMetricsF fm(mark);
  const double markW = fm.horizontalAdvance(word);
  const double fit = wordmarkFit(markW, width() - 32.0);
  const double markH = fm.height() * fit;
  const QFont msgFont = QorType::font(14);
  const double msgH = QFontMetricsF(msgFont).height();
  // The wordmark counts without its pulse of up to 4 %, so the spinner and message stay still
  // while it swells.
  const double total = markH + 24 + 46 + 16 + msgH;
  double y = (height() - total) / 2;

  p.save();
  p.setOpacity(0.8 + 0.2 * t);
  // With the origin at the wordmark's centre, the scaling grows it evenly from its middle.
  p.translate(width() / 2.0, y + markH / 2);
  p.scale(fit * (1 + 0.04 * t), fit * (1 + 0.04 * t));
  p.setFont(mark);
  p.setPen(QorColors::primary());
  p.drawText(QRectF(-markW / 2 - 4, -fm.height() / 2, markW + 8, fm.height()), Qt::AlignCenter, word);
  p.restore();
  y += markH + 24;

  paintQorSpinner(p, QRectF(width() / 2.0 - 23, y, 46, 46), t);
  y += 46 + 16;

  p.setFont(msgFont);
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(0, y, width(), msgH), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, message_);
}

}  // namespace qor
