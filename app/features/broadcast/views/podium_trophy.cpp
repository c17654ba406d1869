#include "app/features/broadcast/views/podium_trophy.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qor::broadcast {

namespace {

QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

}  // namespace

void paintPodiumTrophy(QPainter& p, const QRectF& box, const QColor& tint) {
  const QColor gold = QColor::fromRgba(0xFFE8B931);
  const QColor metal = mix(gold, tint.isValid() ? tint : gold, 0.35);
  const double w = box.width();
  const double h = box.height();
  const double x = box.left();
  const double y = box.top();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient shine(box.topLeft(), box.topRight());
  shine.setColorAt(0, metal.darker(140));
  shine.setColorAt(0.4, metal.lighter(135));
  shine.setColorAt(1, metal.darker(160));
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  // The bowl.
  QPainterPath bowl;
  bowl.moveTo(x + 0.1 * w, y + 0.04 * h);
  bowl.lineTo(x + 0.9 * w, y + 0.04 * h);
  bowl.cubicTo(x + 0.9 * w, y + 0.42 * h, x + 0.68 * w, y + 0.55 * h, x + 0.5 * w, y + 0.56 * h);
  bowl.cubicTo(x + 0.32 * w, y + 0.55 * h, x + 0.1 * w, y + 0.42 * h, x + 0.1 * w, y + 0.04 * h);
  p.drawPath(bowl);
  // The handles.
  QPen handle(metal.darker(115), std::max(1.0, 0.07 * w));
  p.setBrush(Qt::NoBrush);
  p.setPen(handle);
  p.drawArc(QRectF(x - 0.02 * w, y + 0.1 * h, 0.26 * w, 0.24 * h), 90 * 16, 180 * 16);
  p.drawArc(QRectF(x + 0.76 * w, y + 0.1 * h, 0.26 * w, 0.24 * h), -90 * 16, 180 * 16);
  // Stem and foot.
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawRect(QRectF(x + 0.44 * w, y + 0.55 * h, 0.12 * w, 0.2 * h));
  p.drawRoundedRect(QRectF(x + 0.22 * w, y + 0.74 * h, 0.56 * w, 0.26 * h), 0.04 * w, 0.04 * w);
  // The engraved band on the foot.
  p.setBrush(metal.darker(175));
  p.drawRect(QRectF(x + 0.3 * w, y + 0.83 * h, 0.4 * w, 0.07 * h));
  p.restore();
}

}  // namespace qor::broadcast
