#include "app/core/widgets/stage_profile_chart.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

constexpr int kTop = 26;     // room for the marks above the course
constexpr int kBottom = 16;  // room for the km scale

}  // namespace

StageProfileChart::StageProfileChart(StageProfile profile, int height, QList<StageChartMark> marks, QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)), marks_(std::move(marks)) {
  setObjectName(QStringLiteral("stage-profile-chart"));
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(QStringLiteral("Stage profile, ") + QString::number(profile_.totalKm, 'f', 1) +
                    QStringLiteral(" km"));
}

void StageProfileChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area(0, kTop, width(), height() - kTop - kBottom);
  const double total = std::max(0.001, profile_.totalKm);
  double low = 0, high = 1;
  if (!profile_.points.isEmpty()) {
    low = high = profile_.points.first().elevationM;
    for (const StageProfilePoint& point : profile_.points) {
      low = std::min(low, point.elevationM);
      high = std::max(high, point.elevationM);
    }
  }
  const double span = std::max(20.0, high - low);
  const auto x = [&](double km) { return area.left() + area.width() * std::clamp(km / total, 0.0, 1.0); };
  const auto y = [&](double m) { return area.bottom() - area.height() * 0.9 * (m - low) / span; };

  QPainterPath line;
  QPainterPath fill;
  fill.moveTo(area.left(), area.bottom());
  for (qsizetype i = 0; i < profile_.points.size(); ++i) {
    const QPointF at(x(profile_.points[i].km), y(profile_.points[i].elevationM));
    if (i == 0)
      line.moveTo(at);
    else
      line.lineTo(at);
    fill.lineTo(at);
  }
  fill.lineTo(area.right(), area.bottom());
  fill.closeSubpath();
  QColor shade = QorColors::primary();
  shade.setAlphaF(0.18f);
  p.fillPath(fill, shade);
  p.setPen(QPen(QorColors::primary(), 2));
  p.drawPath(line);

  for (const StageProfileMarker& marker : profile_.markers) {
    if (marker.kind == StageProfileMarker::Kind::finish) continue;
    p.setPen(Qt::NoPen);
    p.setBrush(marker.kind == StageProfileMarker::Kind::sprint ? QorColors::jerseyGreen() : QorColors::jerseyPolkaDot());
    p.drawEllipse(QPointF(x(marker.km), area.bottom() - 3), 3, 3);
  }

  p.setFont(QorType::font(10, 700));
  for (const StageChartMark& mark : marks_) {
    const double at = std::clamp(x(mark.km), 10.0, std::max(10.0, width() - 10.0));  // a mark at the finish stays whole
    if (mark.phase) {
      p.setPen(QPen(QorColors::accent(), 1, Qt::DashLine));
      p.drawLine(QPointF(at, kTop - 4), QPointF(at, area.bottom()));
      p.setPen(QorColors::legible(QorColors::accent()));
      p.drawText(QRectF(at - 20, 0, 40, kTop - 6), Qt::AlignCenter, mark.label);
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(QorColors::accent());
      p.drawEllipse(QPointF(at, kTop - 12), 9, 9);
      p.setPen(QorColors::surface());
      p.drawText(QRectF(at - 9, kTop - 21, 18, 18), Qt::AlignCenter, mark.label);
    }
  }

  p.setFont(QorType::font(10));
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(0, height() - kBottom, width(), kBottom), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
  p.drawText(QRectF(0, height() - kBottom, width(), kBottom), Qt::AlignRight | Qt::AlignVCenter,
             QString::number(profile_.totalKm, 'f', 1) + QStringLiteral(" km"));
}

}  // namespace qor
