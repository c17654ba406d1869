/*
 * Draws the weekly form history as a line with dots over coloured bands. paintFitnessCurve is a
 * free function that works from its arguments alone; the widget supplies its size, its history and
 * the current progress of the opening animation, or paints a placeholder when there are no weeks.
 */
#include "app/features/form/views/fitness_curve_chart.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/features/form/views/form_badge.h"
#include "lib/ui/motion/cubic_bezier.h"

#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// "Mar 3": English month names whatever the system's locale.
QString monthDay(const QDateTime& time) {
  return QLocale(QLocale::English).toString(time.toLocalTime().date(), QStringLiteral("MMM d"));
}

}  // namespace

void paintFitnessCurve(QPainter& p, const QSizeF& size, const QList<FitnessSnapshot>& history, double progress) {
  const double w = size.width();
  const double h = size.height();
  // Maps form 100 to the top edge and -100 to the bottom. At a height of 180, form 60 lies at 180
  // - 160 / 200 * 180 = 36 and form 0 at 90.
  auto y = [h](double v) { return h - (v + 100) / 200 * h; };
  p.setRenderHint(QPainter::Antialiasing);
  const struct {
    double top, bottom;
    FormBand band;
  } bands[] = {{100, 60, FormBand::peak}, {60, 30, FormBand::strong}, {30, 0, FormBand::tired}, {0, -100, FormBand::exhausted}};
  // Neighbouring bands share a limit, so they meet without a gap: at height 180 the strong band
  // runs from 36 to 63.
  for (const auto& b : bands) p.fillRect(QRectF(0, y(b.top), w, y(b.bottom) - y(b.top)), qorWithOpacity(bandColor(b.band), 0.08));
  p.fillRect(QRectF(0, y(0), w, 1), QorColors::border());

  const int n = int(history.size());
  if (n == 0) return;
  // The number of weeks shown, at least 1 so that the first dot is there from the start. 12 weeks
  // at progress 0.5 give 6, at 0.99 still 11; the last week appears only at 1.
  const int k = int(std::floor(std::clamp(n * std::clamp(progress, 0.0, 1.0), 1.0, double(n))));
  if (k < 1) return;
  auto point = [&](int i) {
    // Positions are spread over all n weeks and not the k shown, so points stay put while the
    // curve grows. A single week sits in the middle, which also avoids dividing by zero.
    const double x = n == 1 ? w / 2 : double(i) / (n - 1) * w;
    return QPointF(x, y(history[i].form));
  };
  // Line and area take the band of the newest week shown, so their colour can change during
  // growth; the dots keep their own week's band.
  const FormBand lastBand = formBandOf(history[k - 1].form);
  const QColor lineColor = bandColor(lastBand);
  // The area starts and ends on the bottom edge so that closing it fills down to there; the line
  // is a separate path, without those sides.
  QPainterPath area(QPointF(point(0).x(), h));
  QPainterPath line(point(0));
  for (int i = 0; i < k; ++i) {
    area.lineTo(point(i));
    if (i > 0) line.lineTo(point(i));
  }
  area.lineTo(point(k - 1).x(), h);
  area.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(qorWithOpacity(lineColor, 0.15));
  p.drawPath(area);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(lineColor, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(line);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < k; ++i) {
    p.setBrush(bandColor(formBandOf(history[i].form)));
    p.drawEllipse(point(i), 3, 3);
  }
  const QString label =
      monthDay(history[k - 1].weekStart) + QStringLiteral("  ·  form ") + QString::number(history[k - 1].form);
  p.setFont(QorType::font(12, 600));
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(4, 4, w - 8, h - 8), Qt::AlignRight | Qt::AlignTop, label);
}

FitnessCurveChart::FitnessCurveChart(QList<FitnessSnapshot> history, QWidget* parent)
    : QWidget(parent), history_(std::move(history)), grow_(this) {
  setObjectName(QStringLiteral("form-fitness-curve"));
  setFixedHeight(180);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (!history_.isEmpty()) grow_.start(std::chrono::milliseconds(800), CubicBezier{0.33, 1.0, 0.68, 1.0});
}

double FitnessCurveChart::progress() const {
  return std::clamp(grow_.progress(), 0.0, 1.0);
}

void FitnessCurveChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (history_.isEmpty()) {
    p.setFont(QorType::font(14));
    p.setPen(QorColors::textMuted());
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Building history…"));
    return;
  }
  paintFitnessCurve(p, size(), history_, progress());
}

}  // namespace qor
