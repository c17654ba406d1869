// One frame of the living background at common window sizes, per season
// (winter paints the most particles, summer the sunset band and none). The
// backdrop repaints at most about 30 times a second, so a frame has 33 ms;
// it should stay well inside that on one core.
#include "app/core/widgets/motion/living_painter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void livingFrame(benchmark::State& state) {
  const QSize size(int(state.range(0)), int(state.range(1)));
  const auto season = qor::QorBackdropSeason(state.range(2));
  const qor::LivingPainter painter{QColor(0x3D8BFF), QColor(0x0B0E11), true, season};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  double t = 0;
  for (auto _ : state) {
    QPainter p(&image);
    painter.paint(p, QSizeF(size), t);
    t += 1.0 / 30;
  }
  state.SetLabel(season == qor::QorBackdropSeason::winter ? "winter" : "summer");
}

BENCHMARK(livingFrame)
    ->Args({1280, 800, int(qor::QorBackdropSeason::winter)})
    ->Args({1280, 800, int(qor::QorBackdropSeason::summer)})
    ->Args({1920, 1080, int(qor::QorBackdropSeason::winter)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
