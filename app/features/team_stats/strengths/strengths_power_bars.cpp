/*
 * Paints one horizontal bar per power duration and wraps the chart with its footnote and source
 * tag. The chart owns its PowerBars, which supply the scaling, the value text and the
 * below-division test, while this code decides only the geometry and colours. Painting and
 * trackRect share the same constants, so the rectangle reported for a line is the one drawn.
 */
#include "app/features/team_stats/strengths/strengths_power_bars.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr int kLine = 28;
constexpr int kLabel = 56;
constexpr int kValue = 76;
constexpr int kTrack = 10;

}  // namespace

StrengthsPowerBarsChart::StrengthsPowerBarsChart(PowerBars bars, QWidget* parent)
    : QWidget(parent), bars_(std::move(bars)) {
  setObjectName(QStringLiteral("strengths-power-bars"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize StrengthsPowerBarsChart::sizeHint() const {
  // The preferred width leaves 200 for the track and its gaps, the minimum width below only 60.
  // Height depends on the line count alone: 5 lines take 5 * 28 = 140.
  return {kLabel + kValue + 200, int(bars_.lines.size()) * kLine};
}

QSize StrengthsPowerBarsChart::minimumSizeHint() const {
  return {kLabel + kValue + 60, int(bars_.lines.size()) * kLine};
}

QRectF StrengthsPowerBarsChart::trackRect(int index) const {
  // Clamped at zero so a widget narrower than its label and value columns gets an empty track, not
  // a negative width.
  const double width = std::max(0, this->width() - kLabel - kValue - 2 * QorSpace::s8);
  return {double(kLabel + QorSpace::s8), index * kLine + (kLine - kTrack) / 2.0, width, double(kTrack)};
}

void StrengthsPowerBarsChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFont label = QorType::captionStyle(std::nullopt, 600).font;
  const QFont value = QorType::captionStyle(std::nullopt, 700).font;
  for (int i = 0; i < bars_.lines.size(); ++i) {
    const PowerBarLine& line = bars_.lines[i];
    const QRectF row(0, i * kLine, width(), kLine);
    p.setFont(label);
    p.setPen(QorColors::textSecondary());
    // Drawn as plain text: a label is outside text.
    p.drawText(QRectF(0, row.top(), kLabel, kLine), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(line.label, Qt::ElideRight, kLabel));
    const QRectF track = trackRect(i);
    QPainterPath rail;
    rail.addRoundedRect(track, kTrack / 2.0, kTrack / 2.0);
    p.fillPath(rail, QorColors::borderSubtle());
    if (line.ours) {
      // Bar and division mark are both scaled against the same track width, which keeps their
      // positions comparable.
      const QRectF bar(track.left(), track.top(), bars_.barWidth(*line.ours, track.width()), track.height());
      QPainterPath fill;
      fill.addRoundedRect(bar, kTrack / 2.0, kTrack / 2.0);
      p.fillPath(fill, line.belowDivision() ? QorColors::warning() : QorColors::primary());
    }
    if (line.division) {
      // Painted after the bar so the mark stays visible on top of it. It reaches 3 px past the
      // track on both sides, 16 px in all.
      const double left = track.left() + bars_.markerLeft(*line.division, track.width());
      p.fillRect(QRectF(left, track.top() - 3, 2, track.height() + 6), QorColors::textPrimary());
    }
    p.setFont(value);
    p.setPen(QorColors::textPrimary());
    p.drawText(QRectF(width() - kValue, row.top(), kValue, kLine), Qt::AlignVCenter | Qt::AlignRight, line.valueText());
  }
}

QWidget* strengthsPowerBars(const PowerProfile& profile) {
  using namespace ui;
  PowerBars bars = PowerBars::of(profile);
  // Read before the move on the next line, which hands the bars to the chart.
  const QString footnote = bars.footnote();
  auto* chart = new StrengthsPowerBarsChart(std::move(bars));
  return Column{gap(QorSpace::s8), chart, taSmall(footnote, &QorColors::textMuted, std::nullopt, QStringLiteral("strengths-power-footnote")),
                new SourceTag(StatsSource::consented)}
      .widget(nullptr);
}

}  // namespace qor
