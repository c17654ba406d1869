// Painting a designed crest at 72 px (the large badge): cold, when its emblem
// is built for the first time in the process (the boolean path work), and
// from the emblem cache, as every later badge of the team paints.
#include "app/core/team_identity/crest/crest_painter.h"
#include "app/core/team_identity/emblems/emblem_library.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

CrestRendition::Palette palette() {
  return {[](PaletteSlot s) {
            switch (s) {
              case PaletteSlot::primary:
                return QColor(0x1B, 0x2A, 0x4A);
              case PaletteSlot::secondary:
                return QColor(0xE6, 0x39, 0x46);
              default:
                return QColor(0xF4, 0xD3, 0x5E);
            }
          },
          [](PaletteSlot) { return true; }};
}

CrestRendition crest(const char* emblem, bool ringAndRibbon) {
  CrestSpec spec;
  spec.mode = CrestMode::designed;
  spec.shape = ringAndRibbon ? CrestShape::roundel : CrestShape::shield;
  spec.fieldSplit = CrestSplit::band;
  spec.emblem = QString::fromLatin1(emblem);
  spec.emblem2 = QStringLiteral("monogram");
  spec.arrangement = CrestArrangement::pair;
  spec.ringText = ringAndRibbon;
  spec.ribbon = ringAndRibbon;
  return CrestRendition::of(spec, palette());
}

void paint72(benchmark::State& state, const CrestRendition& r) {
  QImage target(72, 72, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter p(&target);
    CrestPainter::paintCrest(p, QRectF(0, 0, 72, 72), r, std::nullopt, QStringLiteral("QD"),
                             QStringLiteral("Quorum Dynamo Racing"));
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}

// One paint each, in a process where nothing drew the emblem yet.
void BM_Crest72ColdLaurel(benchmark::State& state) {
  paint72(state, crest("laurel", false));
}
BENCHMARK(BM_Crest72ColdLaurel)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Crest72ColdWingedWheel(benchmark::State& state) {
  paint72(state, crest("winged_wheel", false));
}
BENCHMARK(BM_Crest72ColdWingedWheel)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Crest72FromCache(benchmark::State& state) {
  paint72(state, crest("winged_wheel", false));
}
BENCHMARK(BM_Crest72FromCache)->Unit(benchmark::kMicrosecond);

// The heaviest crest: a roundel with the team name around it and the ribbon.
void BM_Crest72RingTextRibbonFromCache(benchmark::State& state) {
  paint72(state, crest("laurel", true));
}
BENCHMARK(BM_Crest72RingTextRibbonFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
