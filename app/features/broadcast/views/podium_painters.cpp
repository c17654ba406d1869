#include "app/features/broadcast/views/podium_painters.h"

#include "app/core/theme/qor_palette.h"
#include "app/features/broadcast/views/hanging_jersey.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qor::broadcast {

namespace {

QColor lerp(QRgb from, QRgb to, double t) {
  const QColor a = QColor::fromRgba(from);
  const QColor b = QColor::fromRgba(to);
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

}  // namespace

void HallPainter::paint(QPainter& p) const {
  const BroadcastPodium::Geometry& g = geometry;
  const double W = g.size.width();
  const double H = g.size.height();
  const double u = g.unit;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, 0, H);
  ground.setColorAt(0, QColor::fromRgba(0xFF07090C));
  ground.setColorAt(0.7, QColor::fromRgba(0xFF12161C));
  ground.setColorAt(1, QColor::fromRgba(0xFF0B0E11));
  p.fillRect(QRectF(0, 0, W, H), ground);

  if (spot > 0) {
    const QRectF r(QPointF(0.06 * W, g.floorY - 2.6 * u), QPointF(0.94 * W, g.floorY - 0.2 * u));
    const double radius = std::max(1.0, std::min(r.width(), r.height()) / 2);
    QRadialGradient glow(r.center(), radius);
    glow.setColorAt(0, qorWithOpacity(winner, 0.42 * spot));
    glow.setColorAt(1, qorWithOpacity(winner, 0.08 * spot));
    p.fillRect(r, glow);
    const QColor shaft = qorWithOpacity(Qt::white, 0.07 * spot);
    for (int i = 0; i < 3; ++i) {
      double f = i / 3.0 + 1.4 * value;
      f -= std::floor(f);
      p.fillRect(QRectF(r.left() + f * r.width(), r.top(), 0.035 * r.width(), r.height()), shaft);
    }
  }

  p.fillRect(QRectF(0, g.floorY, W, H - g.floorY), QColor::fromRgba(0xFF090B0E));

  for (int place = 1; place <= 3; ++place) {
    const double l = lit[static_cast<size_t>(place - 1)];
    if (l <= 0) continue;
    const QRectF box = g.jersey(place);
    const double cx = box.center().x();
    QPainterPath cone;
    cone.moveTo(cx - 0.12 * u, 0);
    cone.lineTo(cx + 0.12 * u, 0);
    cone.lineTo(cx + 0.75 * u, g.floorY);
    cone.lineTo(cx - 0.75 * u, g.floorY);
    cone.closeSubpath();
    QLinearGradient beam(0, 0, 0, g.floorY);
    beam.setColorAt(0, qorWithOpacity(Qt::white, 0.02 * l));
    beam.setColorAt(1, qorWithOpacity(Qt::white, 0.11 * l));
    p.fillPath(cone, beam);

    QPen stand(lerp(0xFF3A4048, 0xFFD9DEE5, l), std::max(2.0, 0.025 * u));
    stand.setCapStyle(Qt::RoundCap);
    p.setPen(stand);
    const double hookX = box.left() + box.width() * HangingJersey::hook().x();
    const double hookY = box.top() + box.height() * HangingJersey::hook().y();
    const double top = hookY - 0.08 * u;
    p.drawLine(QPointF(hookX, g.step(place).top()), QPointF(hookX, top));
    p.drawLine(QPointF(hookX - 0.1 * u, top), QPointF(hookX + 0.1 * u, top));
  }
  p.restore();
}

void StepsPainter::paint(QPainter& p) const {
  const BroadcastPodium::Geometry& g = geometry;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  for (int place = 1; place <= 3; ++place) {
    const QRectF step = g.step(place);
    QLinearGradient fill(step.topLeft(), step.bottomLeft());
    fill.setColorAt(0, QColor::fromRgba(0xFF262D37));
    fill.setColorAt(1, QColor::fromRgba(0xFF151A21));
    p.fillRect(step, fill);
    p.fillRect(QRectF(step.left(), step.top(), step.width(), std::max(1.5, 0.012 * g.unit)),
               QColor::fromRgba(0x55FFFFFF));
    QFont font(fontFamily);
    // Pixel size: the step's numbers do not follow the user's text scaling.
    font.setPixelSize(std::max(1, static_cast<int>(std::min(48.0, 0.6 * step.height()))));
    font.setWeight(QFont::ExtraBold);
    p.setFont(font);
    p.setPen(QColor::fromRgba(0x33FFFFFF));
    p.drawText(step, Qt::AlignCenter, QString::number(place));
  }
  p.restore();
}

}  // namespace qor::broadcast
