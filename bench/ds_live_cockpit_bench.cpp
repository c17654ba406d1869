// The directeur sportif's live cockpit at 1920 x 1080 on the practice race,
// twenty seconds into it (the field split, the first calls out):
// - one display frame as the app runs it: the ticker advances the race by
//   16 ms, the cockpit updates from it and the window repaints what changed
//   (the canvases, the clock, the moving numbers); inside 8 ms is the goal;
// - the paint of the whole cockpit, as after a resize or an expose, for
//   comparison (once, not per frame).
// The figures are reported, not judged.
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/ds_live_cockpit.h"
#include "lib/base/virtual_clock.h"
#include "lib/ui/reduce_motion.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

// A cockpit on show in a window of its own, twenty seconds into the race.
struct RunningCockpit {
  RunningCockpit() {
    clock.install();
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    live = LiveRaceController::practiceDs();
    cockpit = std::make_unique<DsLiveCockpit>(*live, [] {}, [] {});
    cockpit->resize(1920, 1080);
    cockpit->show();
    for (int i = 0; i < 60 * 20; ++i) frame();
  }
  ~RunningCockpit() {
    cockpit.reset();
    live.reset();
    setPlatformReduceMotionForTesting(std::nullopt);
  }
  void frame() {
    clock.advance(std::chrono::milliseconds(16));
    QCoreApplication::processEvents();
  }

  VirtualClock clock;
  std::unique_ptr<LiveRaceController> live;
  std::unique_ptr<DsLiveCockpit> cockpit;
};

void BM_CockpitFrame1080(benchmark::State& state) {
  RunningCockpit running;
  for (auto _ : state) running.frame();
}
BENCHMARK(BM_CockpitFrame1080)->Unit(benchmark::kMillisecond);

void BM_CockpitWholePaint1080(benchmark::State& state) {
  RunningCockpit running;
  QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&target);
    running.cockpit->render(&p);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_CockpitWholePaint1080)->Unit(benchmark::kMillisecond);

}  // namespace
