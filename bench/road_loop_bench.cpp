// One frame of the road outside the team car at 1920 x 1080: decoding the
// film's next frame (off the UI thread, awaited here), and painting the sky,
// the frame and the cross-faded next frame through the windscreen's
// projective transform. Together they must stay well inside a 60 Hz frame.
#include "app/features/ds_live/car/car_assets.h"
#include "lib/ui/quad_transform.h"
#include "app/features/ds_live/car/road_loop.h"
#include "bench/support/run_task.h"

#include <QCoreApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

using bench::runToEnd;

std::shared_ptr<const CarRoad> shippedRoad() {
  static std::shared_ptr<const CarRoad> road = runToEnd(TeamCarAssets::app().road());
  return road;
}

void BM_RoadLoopDecodeFrame(benchmark::State& state) {
  const std::shared_ptr<RoadFrameDecoder> film =
      runToEnd(openAnimatedImage(*shippedRoad()->loopBytes(TeamCarTime::day)));
  for (auto _ : state) benchmark::DoNotOptimize(runToEnd(film->nextFrame()));
}
BENCHMARK(BM_RoadLoopDecodeFrame)->Unit(benchmark::kMicrosecond);

void BM_RoadLoopPaintFrame1080(benchmark::State& state) {
  const CarRoad& road = *shippedRoad();
  const std::shared_ptr<RoadFrameDecoder> film = runToEnd(openAnimatedImage(*road.loopBytes(TeamCarTime::day)));
  const QImage frame = runToEnd(film->nextFrame());
  const QImage next = runToEnd(film->nextFrame());
  const QImage sky = *road.sky(CarTerrain::hilly, TeamCarTime::day);
  const std::shared_ptr<const CarPlates> plates = runToEnd(TeamCarAssets::app().plates(TeamCarLayout::desktop));
  const QSizeF view(1920, 1080);
  const CarFit fit = CarFit::compute(view, plates->manifest.size,
                                     boundsOf({plates->manifest.main().begin(), plates->manifest.main().end()}));
  std::array<QPointF, 4> quad{};
  for (size_t i = 0; i < 4; ++i) quad[i] = fit.map(plates->manifest.road[i], plates->manifest.size);
  const QTransform onto = *quadPainterTransform(road.manifest.size, quad);
  const QRectF filmRect(QPointF(0, 0), road.manifest.size);
  QImage target(view.toSize(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&target);
    p.fillRect(target.rect(), Qt::black);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(onto);
    p.drawImage(filmRect, sky);
    p.drawImage(filmRect, frame);
    p.setOpacity(0.5);
    p.drawImage(filmRect, next);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_RoadLoopPaintFrame1080)->Unit(benchmark::kMicrosecond);

}  // namespace
