// The pattern art of a generated kit painted over the design frame at the
// export size (512 x 640), one benchmark a pattern, at the smallest scale
// (the most elements: halftone dots, houndstooth cells, plaid bands, scales)
// and at the default scale.
#include "app/core/kit/v3/kit_v3.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

void BM_PatternPaint(benchmark::State& state) {
  const KitV3Pattern pattern = allKitV3Patterns()[state.range(0)];
  const double scale = double(state.range(1)) / 10.0;
  const KitV3 kit(pattern, {QColor(0x10, 0x28, 0x4A), QColor(0xF2, 0xC1, 0x2E), QColor(0x2E, 0xB8, 0x72),
                            QColor(0xE0, 0x45, 0xCB)},
                  QColor(Qt::white), {.angle = 30, .scale = scale, .density = 0.6, .seed = 4242});
  QImage target(512, 640, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(512.0 / 240.0, 512.0 / 240.0);
    KitV3PatternArt(kit).paint(p, false);
  }
  state.SetLabel(jsonKey(pattern).toStdString());
}

void patternsAndScales(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < int(allKitV3Patterns().size()); ++i) {
    b->Args({i, 5});
    b->Args({i, 10});
  }
}

BENCHMARK(BM_PatternPaint)->Apply(patternsAndScales)->Unit(benchmark::kMillisecond);

}  // namespace
