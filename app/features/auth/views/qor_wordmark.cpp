#include "app/features/auth/views/qor_wordmark.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

namespace qor {

namespace {

constexpr int kLogo = 64;
constexpr int kLogoGap = 14;
constexpr int kTitleGap = 2;

// The progress of an interval a..b of the entrance, eased.
double interval(double t, double a, double b, const CubicBezier& curve) {
  return curve(std::clamp((t - a) / (b - a), 0.0, 1.0));
}

QFont titleFont() {
  QFont f = QorType::font(18, 900);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  return f;
}

QFont taglineFont() {
  QFont f = QorType::font(12, 400);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  return f;
}

}  // namespace

QorWordmark::QorWordmark(QWidget* parent) : QWidget(parent), progress_(this, 0.0, [this] { update(); }) {
  setObjectName(QStringLiteral("auth-wordmark"));
  setAccessibleName(QStringLiteral("Qorvane Dizuro"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  progress_.setTarget(1.0, std::chrono::milliseconds(1100), CubicBezier::linear());
}

QSize QorWordmark::sizeHint() const {
  const int h =
      kLogo + kLogoGap + QFontMetrics(titleFont()).height() + kTitleGap + QFontMetrics(taglineFont()).height();
  return {QFontMetrics(titleFont()).horizontalAdvance(QStringLiteral("QORVANE")) + 24, h};
}

void QorWordmark::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double t = progress_.value();
  const double cx = width() / 2.0;

  const double logo = interval(t, 0.0, 0.65, CubicBezier(0.33, 1.0, 0.68, 1.0));
  p.save();
  p.setOpacity(logo);
  p.translate(cx, kLogo / 2.0);
  p.rotate((1.0 - logo) * 180.0);
  p.scale(0.6 + 0.4 * logo, 0.6 + 0.4 * logo);
  const QRectF mark(-kLogo / 2.0, -kLogo / 2.0, kLogo, kLogo);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::jerseyYellow());
  p.drawEllipse(mark);
  // A wheel's hub and one spoke: the league's mark.
  p.setBrush(QorColors::background());
  p.drawEllipse(mark.adjusted(10, 10, -10, -10));
  p.setBrush(QorColors::jerseyYellow());
  p.drawEllipse(QRectF(-7, -7, 14, 14));
  p.drawRoundedRect(QRectF(-3, -kLogo / 2.0 + 8, 6, kLogo / 2.0 - 8), 3, 3);
  p.restore();

  const QFont title = titleFont();
  const QFont tagline = taglineFont();
  const double titleT = interval(t, 0.3, 0.8, CubicBezier::easeOut());
  const int titleTop = kLogo + kLogoGap;
  const int titleH = QFontMetrics(title).height();
  p.setOpacity(titleT);
  p.setFont(title);
  p.setPen(QorColors::jerseyYellow());
  p.drawText(QRectF(0, titleTop + (1.0 - titleT) * 8, width(), titleH), Qt::AlignHCenter | Qt::AlignTop,
             QStringLiteral("QORVANE"));

  const double tagT = interval(t, 0.5, 1.0, CubicBezier::easeOut());
  p.setOpacity(tagT);
  p.setFont(tagline);
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(0, titleTop + titleH + kTitleGap + (1.0 - tagT) * 6, width(), QFontMetrics(tagline).height()),
             Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Dizuro"));
}

}  // namespace qor
