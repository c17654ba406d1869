// One frame of the team car at 1920 x 1080 with the shipped assets, as the
// frame's painted layer draws it on every tick once the cabin is composed:
// the road film through the windows under the sky, the cabin with its live
// lamps, the panels under the cockpit and the phone. The goal is a frame
// well inside a 60 Hz budget (8 ms) on the software raster; a machine that
// cannot hold it gets the still road plate, timed apart.
#include "app/features/ds_live/car/team_car_frame.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/ds_live_cockpit.h"
#include "bench/support/run_task.h"
#include "lib/ui/reduce_motion.h"

#include <QCoreApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

using bench::runToEnd;

struct Car1080 {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  std::optional<TeamCarScene> scene = runToEnd(TeamCarAssets::app().scene());
  std::unique_ptr<TeamCarFrame> frame;
  QImage target{QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied};

  explicit Car1080(TeamCarTime time) {
    frame = std::make_unique<TeamCarFrame>(*scene, *live, new DsLiveCockpit(*live, {}, {}), QorColors::primary(),
                                           Qt::white, QStringLiteral("Team Qor"), time, std::function<void()>());
    frame->resize(1920, 1080);
    // The road's first frames decoded, the cabin composed, the lamps lit.
    for (int i = 0; i < 2000 && !(frame->loop() && frame->loop()->decoded() >= 1); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    frame->advance(3.2);
    paint();
  }
  void paint() {
    QPainter p(&target);
    frame->paintCar(p);
  }
};

void BM_TeamCarFrame1080(benchmark::State& state, TeamCarTime time, bool still) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  Car1080 car(time);
  // The fallback of a machine that cannot paint the moving road in budget.
  for (int i = 0; still && i < TeamCarFrame::kSlowFramesToStill; ++i)
    car.frame->noteFrameCost(TeamCarFrame::kFrameBudget * 2);
  double x = 3.2;
  for (auto _ : state) {
    // Each tick moves the road, the sway and the lamps on.
    car.frame->advance(x += 1.0 / 60);
    car.paint();
    benchmark::DoNotOptimize(car.target.constBits());
  }
  state.counters["road_frame"] = car.frame->loop() && car.frame->loop()->decoded() >= 0 ? 1 : 0;
  state.counters["plate_w"] = car.scene->desktop->manifest.size.width();
}
// Process CPU time and the clock: Qt's raster engine hands big fills to its thread pool.
BENCHMARK_CAPTURE(BM_TeamCarFrame1080, day, TeamCarTime::day, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TeamCarFrame1080, dusk, TeamCarTime::dusk, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TeamCarFrame1080, night, TeamCarTime::night, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK_CAPTURE(BM_TeamCarFrame1080, dusk_still_road, TeamCarTime::dusk, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
