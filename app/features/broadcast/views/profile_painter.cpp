#include "app/features/broadcast/views/profile_painter.h"

#include "app/core/theme/qor_colors.h"
#include "lib/ui/text/tabular_text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor::broadcast {

namespace {

constexpr QRgb kLightInk = 0xFFF4F6F8;
constexpr QRgb kDarkInk = 0xFF0B0E11;
constexpr QRgb kGrey = 0xFFB4BCC6;

QColor alpha(QRgb rgb, double a) {
  QColor c = QColor::fromRgba(rgb);
  c.setAlphaF(static_cast<float>(a));
  return c;
}

QColor alpha(QColor c, double a) {
  c.setAlphaF(static_cast<float>(a));
  return c;
}

void label(QPainter& p, QFont font, int px, int weight, const QColor& color, const QPointF& at, const QString& text,
           bool centred) {
  font.setPixelSize(px);
  font.setWeight(static_cast<QFont::Weight>(weight));
  p.setFont(font);
  p.setPen(color);
  const QFontMetricsF fm(font);
  const double w = tabularTextWidth(text, font);
  const double x = centred ? at.x() - w / 2 : at.x();
  drawTabularText(p, QPointF(x, at.y() + fm.ascent()), text);
}

}  // namespace

double ProfilePainter::spanKm(const StageProfile& profile) {
  if (profile.totalKm > 0) return profile.totalKm;
  if (!profile.points.isEmpty() && profile.points.last().km > 0) return profile.points.last().km;
  return 0;
}

double ProfilePainter::minM(const StageProfile& profile) {
  if (profile.points.isEmpty()) return 0;
  double m = profile.points.first().m;
  for (const ProfilePoint& pt : profile.points) m = std::min(m, pt.m);
  return m;
}

double ProfilePainter::maxM(const StageProfile& profile) {
  if (profile.points.isEmpty()) return 0;
  double m = profile.points.first().m;
  for (const ProfilePoint& pt : profile.points) m = std::max(m, pt.m);
  return m;
}

double ProfilePainter::altitudeAt(const StageProfile& profile, double km) {
  const QList<ProfilePoint>& pts = profile.points;
  if (pts.isEmpty()) return 0;
  if (km <= pts.first().km) return pts.first().m;
  for (qsizetype i = 1; i < pts.size(); ++i) {
    if (km <= pts[i].km) {
      const double span = pts[i].km - pts[i - 1].km;
      if (span <= 0) return pts[i].m;
      return pts[i - 1].m + (pts[i].m - pts[i - 1].m) * (km - pts[i - 1].km) / span;
    }
  }
  return pts.last().m;
}

void ProfilePainter::paint(QPainter& p, QSizeF size) const {
  if (profile.points.size() < 2) return;
  const double D = spanKm(profile);
  // A course without length has no x axis: nothing to draw, and no division by it.
  if (!(D > 0)) return;
  const double W = size.width();
  const double H = size.height();
  const double a = withLabels ? 26 : 4;
  const double g = withLabels ? H - 16 : H;
  const double P = g - a;
  const double low = lo.value_or(minM(profile));
  const double range = std::max(40.0, hi.value_or(maxM(profile)) - low);
  const auto x = [&](double km) { return km / D * W; };
  const auto y = [&](double alt) { return g - (alt - low) / range * P; };
  const double shown = std::clamp(progress, 0.0, 1.0) * W;

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath line;
  line.moveTo(x(profile.points.first().km), y(profile.points.first().m));
  for (qsizetype i = 1; i < profile.points.size(); ++i)
    line.lineTo(x(profile.points[i].km), y(profile.points[i].m));
  QPainterPath area = line;
  area.lineTo(x(profile.points.last().km), g);
  area.lineTo(x(profile.points.first().km), g);
  area.closeSubpath();

  p.save();
  p.setClipRect(QRectF(0, 0, shown, H));
  QLinearGradient fill(0, a, 0, g);
  fill.setColorAt(0, alpha(color, 0.55));
  fill.setColorAt(1, alpha(color, 0.08));
  p.fillPath(area, fill);
  QPen pen(QColor::fromRgba(kLightInk), thin ? 1.5 : 2.2);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(line);
  p.setPen(QPen(alpha(kLightInk, 0.18), 1));
  for (qsizetype i = 1; i < profile.lapStartsKm.size(); ++i) {
    const double lx = x(profile.lapStartsKm[i]);
    p.drawLine(QPointF(lx, a), QPointF(lx, g));
  }
  p.restore();

  p.setPen(QPen(alpha(kLightInk, 0.25), 1));
  p.drawLine(QPointF(0, g), QPointF(W, g));

  if (withLabels) {
    const double step = D > 60 ? 20 : D > 25 ? 10 : 5;
    for (double km = 0; km <= D + 1e-9; km += step)
      label(p, labelFont, 11, 600, QColor::fromRgba(kGrey), QPointF(x(km), g + 3), QString::number(std::llround(km)),
            km > 0);
    label(p, labelFont, 11, 600, QColor::fromRgba(kGrey), QPointF(0, 0),
          QString::number(std::llround(hi.value_or(maxM(profile)))) + QStringLiteral(" m"), false);

    for (const ProfileMarker& m : profile.markers) {
      const double mx = x(m.atKm);
      if (mx > shown + 1) continue;
      const double my = y(altitudeAt(profile, m.atKm));
      if (m.kind == ProfileMarkerKind::finish) {
        p.fillRect(QRectF(mx - 1, my - 20, 1.5, 20), QColor::fromRgba(kLightInk));
        for (int row = 0; row < 3; ++row)
          for (int col = 0; col < 4; ++col)
            p.fillRect(QRectF(mx - 12.5 + col * 3, my - 20 + row * 3, 3, 3),
                       QColor::fromRgba((row + col) % 2 ? kDarkInk : kLightInk));
        continue;
      }
      const bool sprint = m.kind == ProfileMarkerKind::sprint;
      p.setPen(QPen(QColor::fromRgba(kLightInk), 1.5));
      p.drawLine(QPointF(mx, my - 4), QPointF(mx, my - 12));
      p.setPen(Qt::NoPen);
      p.setBrush(sprint ? QorColors::jerseyGreen() : QorColors::jerseyPolkaDot());
      p.drawEllipse(QPointF(mx, my - 18), 8, 8);
      QFont f = labelFont;
      f.setPixelSize(10);
      f.setWeight(QFont::ExtraBold);
      p.setFont(f);
      p.setPen(QColor::fromRgba(kDarkInk));
      p.drawText(QRectF(mx - 8, my - 26, 16, 16), Qt::AlignCenter, sprint ? QStringLiteral("S") : QStringLiteral("K"));
    }
  }
  p.restore();
}

}  // namespace qor::broadcast
