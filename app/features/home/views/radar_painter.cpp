#include "app/features/home/views/radar_painter.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/home/models/radar_values.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Labels keep a fixed size: the user's text size does not enlarge them.
QFont labelFont(const QString& family, int weight, double letterSpacing) {
  QFont f(family);
  f.setPixelSize(12);
  f.setWeight(QFont::Weight(weight));
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

QPolygonF ring(QSizeF size, int spokes, double radius) {
  QPolygonF polygon;
  for (int i = 0; i < spokes; ++i) polygon << radarSpokePoint(size, i, spokes, radius);
  return polygon;
}

}  // namespace

SingleRadarPainter::SingleRadarPainter(const RadarPanelInputs& panel, double grow, int selected, QString fontFamily)
    : color_(panel.color),
      showData_(panel.showsData()),
      shortLabels_(panel.shortLabels),
      names_(panel.names),
      valueTexts_(panel.valueTexts),
      selected_(selected),
      fontFamily_(std::move(fontFamily)) {
  for (double v : panel.values) values_ << (std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : v) * grow;
}

bool SingleRadarPainter::shouldRepaint(const SingleRadarPainter& previous) const {
  if (selected_ != previous.selected_ || showData_ != previous.showData_ || color_ != previous.color_ ||
      values_.size() != previous.values_.size())
    return true;
  for (int i = 0; i < values_.size(); ++i) {
    if (std::isnan(values_[i]) || std::isnan(previous.values_[i]) || values_[i] != previous.values_[i]) return true;
  }
  return false;
}

void SingleRadarPainter::paint(QPainter& p, QSizeF size) const {
  const int n = spokes();
  if (n < 1) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double r = radarRadius(size);
  const QPointF centre(size.width() / 2, size.height() / 2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(qorTimesOpacity(QorColors::border(), 0.5), 1));
  for (int k = 1; k <= 4; ++k) p.drawPolygon(ring(size, n, r * k / 4));
  for (int i = 0; i < n; ++i) {
    const bool chosen = i == selected_;
    p.setPen(chosen ? QPen(qorTimesOpacity(color_, 0.6), 1.5) : QPen(qorTimesOpacity(QorColors::border(), 0.4), 1));
    p.drawLine(centre, radarSpokePoint(size, i, n, r));
  }
  if (showData_) paintData(p, size);
  paintLabels(p, size);
  p.setPen(Qt::NoPen);
  p.setBrush(qorTimesOpacity(QorColors::border(), 0.7));
  for (int i = 0; i < n; ++i) {
    if (i != selected_) p.drawEllipse(radarSpokePoint(size, i, n, r), 2, 2);
  }
  if (showData_ && selected_ >= 0 && selected_ < n) paintTooltip(p, size);
  p.restore();
}

void SingleRadarPainter::paintData(QPainter& p, QSizeF size) const {
  const int n = spokes();
  const double r = radarRadius(size);
  QPolygonF polygon;
  for (int i = 0; i < n; ++i) {
    const double v = values_.value(i);
    polygon << radarSpokePoint(size, i, n, (std::isfinite(v) ? v : 0) * r);
  }
  p.setBrush(qorTimesOpacity(color_, 0.18));
  p.setPen(Qt::NoPen);
  p.drawPolygon(polygon);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(color_, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolygon(polygon);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < polygon.size(); ++i) {
    p.setBrush(color_);
    if (i == selected_) {
      p.drawEllipse(polygon[i], 5, 5);
      p.setBrush(Qt::white);
      p.drawEllipse(polygon[i], 3, 3);
    } else {
      p.drawEllipse(polygon[i], 2.5, 2.5);
    }
  }
}

void SingleRadarPainter::paintLabels(QPainter& p, QSizeF size) const {
  const int n = spokes();
  const double r = radarRadius(size);
  const QFont font = labelFont(fontFamily_, 700, 0.4);
  const QFontMetricsF metrics(font);
  p.setFont(font);
  for (int i = 0; i < n; ++i) {
    const QPointF at = radarSpokePoint(size, i, n, r + 12);
    const QString& text = shortLabels_[i];
    const QSizeF box(metrics.horizontalAdvance(text), metrics.height());
    p.setPen(i == selected_ ? color_ : QorColors::textMuted());
    p.drawText(QRectF(at.x() - box.width() / 2, at.y() - box.height() / 2, box.width(), box.height()),
               Qt::AlignCenter | Qt::TextSingleLine, text);
  }
}

void SingleRadarPainter::paintTooltip(QPainter& p, QSizeF size) const {
  const QString name = names_.value(selected_) + QStringLiteral("  ");
  const QString value = valueTexts_.value(selected_);
  const QFont nameFont = labelFont(fontFamily_, 500, 0);
  const QFont valueFont = labelFont(fontFamily_, 800, 0);
  const QFontMetricsF nameMetrics(nameFont);
  const QFontMetricsF valueMetrics(valueFont);
  const double nameWidth = nameMetrics.horizontalAdvance(name);
  const QSizeF text(nameWidth + valueMetrics.horizontalAdvance(value),
                    std::max(nameMetrics.height(), valueMetrics.height()));
  const QRectF box = radarTooltipBox(size, selected_, spokes(), text);
  QPainterPath path;
  path.addRoundedRect(box, 6, 6);
  p.fillPath(path, qorTimesOpacity(QorColors::surface(), 0.95));
  p.setPen(QPen(qorTimesOpacity(color_, 0.4), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  const QRectF line(box.center().x() - text.width() / 2, box.center().y() - text.height() / 2, text.width(),
                    text.height());
  p.setFont(nameFont);
  p.setPen(QorColors::textSecondary());
  p.drawText(QRectF(line.left(), line.top(), nameWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
  p.setFont(valueFont);
  p.setPen(color_);
  p.drawText(QRectF(line.left() + nameWidth, line.top(), line.width() - nameWidth, line.height()),
             Qt::AlignLeft | Qt::AlignVCenter, value);
}

}  // namespace qor
