// The living background's frames at common window sizes, per season (winter
// paints the most particles, summer the sunset band and none). The backdrop
// moves on at most about 30 times a second, so a frame has 33 ms; it should
// stay well under 8 ms on one core.
//
// livingWholeScene is the whole scene painted at once, as every frame was
// before the still layers were kept; livingFrame is a frame as the backdrop
// paints it now: the still image copied and the moving layers painted where
// they changed since the frame before; livingSceneryStep is a frame that also
// draws the still layers again (four times a second), with nothing covered.
#include "app/core/widgets/backdrop/living_painter.h"
#include "app/core/widgets/backdrop/living_scene.h"
#include "lib/ui/paint_bands.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using qor::LivingPainter;
using qor::LivingScene;
using qor::QorBackdropSeason;
using qor::regionArea;

// 21 frames a second: the frame ticker's 16 ms frames thinned to one per 33 ms.
constexpr double kFrame = 0.048;

LivingPainter lookFor(const benchmark::State& state) {
  return LivingPainter{QColor(0x3D8BFF), QColor(0x0B0E11), true, QorBackdropSeason(state.range(2))};
}

QSize sizeFor(const benchmark::State& state) {
  return {int(state.range(0)), int(state.range(1))};
}

void label(benchmark::State& state) {
  state.SetLabel(QorBackdropSeason(state.range(2)) == QorBackdropSeason::winter ? "winter" : "summer");
}

void livingWholeScene(benchmark::State& state) {
  const QSize size = sizeFor(state);
  const LivingPainter painter = lookFor(state);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  double t = 0;
  for (auto _ : state) {
    QPainter p(&image);
    painter.paint(p, QSizeF(size), t);
    t += 1.0 / 30;
  }
  label(state);
}

void livingFrame(benchmark::State& state) {
  const QSize size = sizeFor(state);
  const LivingPainter look = lookFor(state);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  LivingScene scene;
  {
    QPainter p(&image);
    scene.paint(p, look, size, 1.0, 10.0, QRegion(QRect(QPoint(), size)));
  }
  // Frames inside one scenery step: 10.0, 10.048 ... 10.192, and round again.
  int i = 0;
  double shown = 10.0;
  qint64 pixels = 0;
  for (auto _ : state) {
    const double t = 10.0 + kFrame * (++i % 5);
    const QRegion region = scene.changedRegion(look, size, shown, t);
    QPainter p(&image);
    p.setClipRegion(region);
    scene.paint(p, look, size, 1.0, t, region);
    shown = t;
    pixels += regionArea(region);
  }
  state.counters["share_of_window"] =
      benchmark::Counter(double(pixels) / (double(size.width()) * size.height()) / double(state.iterations()));
  label(state);
}

void livingSceneryStep(benchmark::State& state) {
  const QSize size = sizeFor(state);
  const LivingPainter look = lookFor(state);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  LivingScene scene;
  const QRegion all(QRect(QPoint(), size));
  double t = 10.0;
  for (auto _ : state) {
    t += LivingScene::kSceneryStep;
    QPainter p(&image);
    scene.paint(p, look, size, 1.0, t, all);
  }
  label(state);
}

#define QOR_LIVING_SIZES                                   \
  Args({1280, 800, int(QorBackdropSeason::winter)})        \
      ->Args({1280, 800, int(QorBackdropSeason::summer)})  \
      ->Args({1920, 1080, int(QorBackdropSeason::winter)}) \
      ->MeasureProcessCPUTime()                            \
      ->Unit(benchmark::kMillisecond)

BENCHMARK(livingWholeScene)->QOR_LIVING_SIZES;
BENCHMARK(livingFrame)->QOR_LIVING_SIZES;
BENCHMARK(livingSceneryStep)->QOR_LIVING_SIZES;

}  // namespace
