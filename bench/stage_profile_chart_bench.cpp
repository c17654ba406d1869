// Painting a stage's profile chart: a recorded 300-point lap over three laps
// with its marks, at the stage page's overview size.
#include "app/core/stages/stage_profile.h"
#include "app/core/stages/views/stage_profile_chart.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times painting a profile made from recorded rows, and building one from route facts that carry
// no rows. The paint benchmark makes its profile once before the loop, so the timed part is
// clearing the image, opening a painter and drawing. The build benchmark also prepares its facts
// ahead and times buildStageProfile alone.
qor::StageProfile route300() {
  qor::RouteFacts r;
  r.distanceKm = 14.2;
  r.leadInKm = 1.1;
  r.profileSource = QStringLiteral("ride");
  QJsonArray rows;
  // The rows run from 0 to 15.3 km, which is the 1.1 km lead-in plus the 14.2 km distance: i = 299
  // gives exactly 15.3. Heights swing between -20 and 100.
  for (int i = 0; i < 300; ++i) rows.append(QJsonArray{15.3 * i / 299, 40 + 60 * std::sin(i / 23.0)});
  r.profile = rows;
  r.segments = {qor::RouteSegment{.ord = 1, .fromKm = 3, .toKm = 3.4, .name = QStringLiteral("Sprint"),
                                  .type = QStringLiteral("sprint")},
                qor::RouteSegment{.ord = 2, .fromKm = 7, .toKm = 9, .name = QStringLiteral("KOM"),
                                  .type = QStringLiteral("climb"), .climbType = QStringLiteral("2")}};
  return qor::buildStageProfile(r, 1);
}

void BM_ProfileChartPaint300Points(benchmark::State& state) {
  const qor::StageProfile profile = route300();
  qor::ProfilePainter painter;
  // The painter is given the profile's address, so the profile has to outlive the loop.
  painter.profile = &profile;
  painter.colors = qor::ChartColors::current();
  painter.labelFont.setPixelSize(12);
  painter.marks = {{4.0, QStringLiteral("P1"), true}, {8.5, QStringLiteral("1"), false}};
  QImage image(800, 200, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Cleared per pass so that translucent strokes do not pile up on the last frame.
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(800, 200));
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_ProfileChartPaint300Points)->Unit(benchmark::kMicrosecond);

void BM_BuildStageProfile(benchmark::State& state) {
  qor::RouteFacts r;
  r.distanceKm = 14.2;
  r.elevationM = 180;
  r.leadInKm = 1.1;
  r.segments = {qor::RouteSegment{.ord = 2, .fromKm = 7, .toKm = 9, .type = QStringLiteral("climb"),
                                  .avgIncline = 4.0}};
  for (auto _ : state) benchmark::DoNotOptimize(qor::buildStageProfile(r, 3));
}
BENCHMARK(BM_BuildStageProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
