// The team car as the app paints it on a tick of the moving road, with the
// shipped assets, at 1400 x 900 and 1920 x 1080, for each time of day: the
// frame in a window, moved on by one tick (1/60 s), and what that tick
// marked for repainting painted through the window's backing store, the
// widgets over the car that the repaint reaches included.
//
// Two figures: the iteration's clock time (the whole repaint), and car_ms,
// the car's own paint as the frame times it, held to an 8 ms goal.
// The cabin is composed and the road's first frames decoded before the
// timing starts; road frames decoded or prepared later are part of it.
// The lifecycle is pinned behind another window, so the frame's own ticker
// stays out of the run: the benchmark moves the car itself.
#include "app/features/ds_live/car/team_car_frame.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/ds_live_cockpit.h"
#include "bench/support/run_task.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/reduce_motion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

using bench::runToEnd;

struct CarWindow {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  std::optional<TeamCarScene> scene = runToEnd(TeamCarAssets::app().scene());
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  TeamCarFrame* frame = nullptr;

  CarWindow(QSize size, TeamCarTime time) {
    window->resize(size);
    frame = new TeamCarFrame(*scene, *live, new DsLiveCockpit(*live, {}, {}), QorColors::primary(), Qt::white,
                             QStringLiteral("Team Qor"), time, std::function<void()>(), window.get());
    frame->setGeometry(QRect(QPoint(0, 0), size));
    window->show();
    // The road's first frames decoded, the cabin composed, the lamps lit,
    // the intro over and the window painted once.
    for (int i = 0; i < 2000 && !(frame->loop() && frame->loop()->decoded() >= 1); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    frame->advance(3.2);
    frame->advance(3.2 + 1.0 / 60);
    QCoreApplication::processEvents();
    flush();
  }
  // What the last tick marked for repainting, painted as the event loop would.
  void flush() { QCoreApplication::sendPostedEvents(window.get(), QEvent::UpdateRequest); }
};

void BM_TeamCarFrame(benchmark::State& state, QSize size, TeamCarTime time) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::inactive);
  CarWindow car(size, time);
  car.flush();
  double x = 3.2 + 2.0 / 60;
  const int paintsBefore = car.frame->carPaints();
  double carMicros = 0;
  for (auto _ : state) {
    // Each tick moves the road, the sway and the lamps on.
    car.frame->advance(x += 1.0 / 60);
    car.flush();
    carMicros += double(car.frame->lastFrameCost().count());
  }
  if (car.frame->carPaints() == paintsBefore) state.SkipWithError("the car never repainted");
  state.counters["car_ms"] = benchmark::Counter(carMicros / 1000, benchmark::Counter::kAvgIterations);
  state.counters["road_px"] = double(car.frame->roadRect().width()) * car.frame->roadRect().height();
  state.counters["road_MB"] = double(car.frame->glass().bytes()) / (1024 * 1024);
  state.counters["frame_MB"] = double(car.frame->glass().frameBytes()) / (1024 * 1024);
  AppLifecycle::instance().setStateForTesting(std::nullopt);
}

void registerAll() {
  const struct {
    const char* name;
    TeamCarTime time;
  } times[] = {{"day", TeamCarTime::day}, {"dusk", TeamCarTime::dusk}, {"night", TeamCarTime::night}};
  for (const QSize size : {QSize(1400, 900), QSize(1920, 1080)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    for (const auto& t : times)
      // Process CPU time and the clock: the raster engine and the road's passes share work out to a thread pool.
      benchmark::RegisterBenchmark(("BM_TeamCarFrame/" + at + "/" + t.name).c_str(), BM_TeamCarFrame, size, t.time)
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime()
          ->UseRealTime();
  }
}

const bool registered = (registerAll(), true);

}  // namespace
