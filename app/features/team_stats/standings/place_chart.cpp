/*
 * Works out the geometry of a squad's place chart and paints it. planPlaceChart() depends only on
 * the standings and a size and fixes the position of each band, line, label and dot; paintEvent()
 * adds colours, pens and text metrics. The plan is made anew for each paint, so a resize needs no
 * stored state. plan() takes kTopInset off the height and paintEvent() moves the painter down by
 * it, so the two must change together.
 */
#include "app/features/team_stats/standings/place_chart.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/team_stats/standings/standings_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

constexpr double kTopInset = 8;

double clampTo(double value, double low, double high) {
  return std::max(low, std::min(value, high));
}

}  // namespace

PlaceChartPlan planPlaceChart(const SquadStandings& standings, QSizeF size) {
  PlaceChartPlan plan;
  const double W = size.width();
  const double H = size.height();
  // At least two rows, because the row height divides by R - 1.
  const int R = std::clamp(standings.of.value_or(8), 2, kMaxDivisionTeams);
  plan.rows = R;
  const double c = std::max(0.0, W - PlaceChartPlan::kLeft);
  const double d = std::max(0.0, H - PlaceChartPlan::kBottom);
  // Counts as one column when there are no races, to avoid dividing by zero.
  const int m = std::max<int>(1, int(standings.races.size()));
  plan.columnWidth = c / m;
  const double row = d / (R - 1);
  // Places sit on lines, not in cells. At a height of 212, d is 190, and 8 rows lie 190 / 7, about
  // 27.1, apart: place 1 at 0, place 8 at 190.
  auto y = [&](int place) { return (std::clamp(place, 1, R) - 1) * row; };
  // The half puts a race in the middle of its column: at width 388 with 6 races a column is 60
  // wide and the first race lies at 28 + 30 = 58.
  auto x = [&](int i) { return PlaceChartPlan::kLeft + (i + 0.5) * c / m; };

  const int down = std::clamp(standings.down.value_or(0), 0, R);
  const int up = std::clamp(standings.up.value_or(0), 0, R);
  if (down > 0) {
    // The band starts half a row above its first place. With 8 rows 27.1 apart and 2 going down,
    // that is about 149.3, midway between places 6 and 7. When every row is in the zone the edge
    // would be negative, and is held at 0.
    const double top = clampTo((R - down) * row - row / 2, 0, d);
    plan.dropBand = QRectF(QPointF(PlaceChartPlan::kLeft, top), QPointF(W, d));
    plan.dropLabel = PlaceChartPlan::Label{QStringLiteral("Relegation zone"), QPointF(W - 110, d - 10), false};
  }
  if (up > 0) {
    // Mirrors the drop band: with 2 going up it ends half a row below place 2, at about 40.7.
    const double bottom = clampTo((up - 1) * row + row / 2, 0, d);
    plan.promotionBand = QRectF(QPointF(PlaceChartPlan::kLeft, 0), QPointF(W, bottom));
  }
  for (int k = 1; k <= R; ++k) {
    plan.gridY << y(k);
    plan.placeLabels << PlaceChartPlan::Label{QString::number(k), QPointF(4, y(k)), false};
  }
  const bool wide = plan.columnWidth >= 60;
  for (int i = 0; i < standings.races.size(); ++i) {
    const StandingsRace& race = standings.races[i];
    // A race without a number goes by its position in the list, counted from 1.
    const int n = race.raceNumber.value_or(i + 1);
    plan.raceLabels << PlaceChartPlan::Label{(wide ? QStringLiteral("Race %1") : QStringLiteral("R%1")).arg(n),
                                             QPointF(x(i), H - 8), true};
    // A race without a place adds no point, so the line runs straight from the race before it to
    // the one after.
    if (race.placeAfter) plan.points << QPointF(x(i), y(*race.placeAfter));
  }
  // The ring marks today's place in the column of the first race not yet started; once all have
  // started there is none.
  if (standings.place) {
    for (int i = 0; i < standings.races.size(); ++i)
      if (!standings.races[i].started) {
        plan.ring = QPointF(x(i), y(*standings.place));
        break;
      }
  }
  return plan;
}

PlaceChart::PlaceChart(std::shared_ptr<const SquadStandings> standings, QWidget* parent)
    : QWidget(parent), standings_(std::move(standings)) {
  setObjectName(QStringLiteral("standings-place-chart"));
  setMinimumHeight(220);
  setMaximumHeight(220);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void PlaceChart::setStandings(std::shared_ptr<const SquadStandings> standings) {
  // Identity, not equality: the same loaded answer handed again paints nothing new.
  if (standings == standings_) return;
  standings_ = std::move(standings);
  // Counts requests, not paints: Qt may merge several update() calls into one paint event.
  ++repaintsAsked_;
  update();
}

PlaceChartPlan PlaceChart::plan() const {
  return standings_ ? planPlaceChart(*standings_, QSizeF(width(), height() - kTopInset)) : PlaceChartPlan{};
}

void PlaceChart::paintEvent(QPaintEvent*) {
  if (!standings_) return;
  // Place 1 lies on the plot's top edge: a small inset keeps its number
  // and a dot there whole.
  const PlaceChartPlan p = plan();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(0, kTopInset);
  const QColor grid = QorColors::borderSubtle();
  const QColor line = QorColors::primary();
  const QColor drop = QorColors::error();
  const QColor promotion = QorColors::success();
  QFont font = QorType::captionStyle().font;
  font.setWeight(QFont::DemiBold);
  const QColor labelColor = QorColors::textMuted().isValid() ? QorColors::textMuted() : grid;
  painter.setFont(font);
  const QFontMetricsF metrics(font);

  auto label = [&](const PlaceChartPlan::Label& l, const QColor& color) {
    const double w = metrics.horizontalAdvance(l.text);
    const double left = l.centred ? l.at.x() - w / 2 : l.at.x();
    // drawText() takes a baseline, while the plan gives the text's middle. With ascent 12 and
    // descent 4 the baseline lies 4 below that middle.
    const double baseline = l.at.y() - (metrics.ascent() + metrics.descent()) / 2 + metrics.ascent();
    painter.setPen(color);
    painter.drawText(QPointF(left, baseline), l.text);
  };

  // The bands come first so that the grid, labels, line and dots are drawn over them.
  if (p.dropBand) {
    QColor fill = drop;
    fill.setAlphaF(0.1);
    painter.fillRect(*p.dropBand, fill);
  }
  if (p.dropLabel) label(*p.dropLabel, drop);
  if (p.promotionBand) {
    QColor fill = promotion;
    fill.setAlphaF(0.08);
    painter.fillRect(*p.promotionBand, fill);
  }
  painter.setPen(QPen(grid, 0.8));
  for (double gy : p.gridY) painter.drawLine(QPointF(PlaceChartPlan::kLeft, gy), QPointF(width(), gy));
  for (const auto& l : p.placeLabels) label(l, labelColor);
  for (const auto& l : p.raceLabels) label(l, labelColor);
  // A line needs two points; a single place still gets its dot below.
  if (p.points.size() > 1) {
    QPainterPath path(p.points.front());
    for (int i = 1; i < p.points.size(); ++i) path.lineTo(p.points[i]);
    painter.setPen(QPen(line, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(line);
  for (const QPointF& point : p.points) painter.drawEllipse(point, 5, 5);
  if (p.ring) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(labelColor, 1.5));
    painter.drawEllipse(*p.ring, 6, 6);
  }
}

}  // namespace qor
