// One frame of the directeur sportif's live cockpit at 1920 x 1080 on the
// practice race: the ticker advances the race by one display frame and the
// whole cockpit is painted (riders, gap ladder, course profile, tiles, comms,
// alerts and the call pad). A frame must stay inside 8 ms on the software
// raster; the figure is reported, not judged.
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

void BM_CockpitFrame1080(benchmark::State& state) {
  VirtualClock clock;
  clock.install();
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  {
    DsLiveCockpit cockpit(*live, [] {}, [] {});
    cockpit.resize(1920, 1080);
    cockpit.show();
    // Into the race: the field has split and the first calls went out.
    for (int i = 0; i < 60 * 20; ++i) {
      clock.advance(std::chrono::milliseconds(16));
      QCoreApplication::processEvents();
    }
    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
      clock.advance(std::chrono::milliseconds(16));
      QCoreApplication::processEvents();
      QPainter p(&target);
      cockpit.render(&p);
      p.end();
      benchmark::DoNotOptimize(target.constBits());
    }
  }
  live.reset();
  setPlatformReduceMotionForTesting(std::nullopt);
}
BENCHMARK(BM_CockpitFrame1080)->Unit(benchmark::kMillisecond);

}  // namespace
