// The seeded pattern art of generated kits at the export size (512 x 640),
// density 1, smallest scale: the most elements each pattern ever draws. The
// shape-list patterns are timed from a fresh painter (building the list
// included), the scattered and stroked ones through their own routines.
#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "app/core/kit/v3/kit_v3_pattern_art_internal.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

// The fixed seed and angle keep the art the same from run to run, so timings of one pattern stay
// comparable.
KitV3 benchKit(KitV3Pattern pattern) {
  KitV3::Options o;
  o.seed = 7;
  o.angle = 20;
  o.density = 1.0;
  o.scale = 0.5;
  return KitV3(pattern, {QColor(0x10, 0x18, 0x40), QColor(0xF2, 0xF2, 0xF2), QColor(0xD0, 0x30, 0x30), QColor(0x30, 0xA0, 0x40)},
               QColor(Qt::white), o);
}

// Eight patterns go to their own routines. The others registered below (splash, panels, camo,
// polygons, waves) reach the default branch, which fills the shape list in order. A pattern given
// its own routine needs a case here, or its benchmark would time the shape list instead.
void paintArt(const KitV3PatternArt& art, QPainter& p) {
  switch (art.kit().pattern()) {
    case KitV3Pattern::contours: kitv3art::paintContours(art, p); break;
    case KitV3Pattern::brush: kitv3art::paintBrush(art, p); break;
    case KitV3Pattern::speed: kitv3art::paintSpeed(art, p); break;
    case KitV3Pattern::pixel: kitv3art::paintPixel(art, p); break;
    case KitV3Pattern::marble: kitv3art::paintMarble(art, p); break;
    case KitV3Pattern::tiedye: kitv3art::paintTiedye(art, p, false); break;
    case KitV3Pattern::stars: kitv3art::paintStars(art, p); break;
    case KitV3Pattern::map: kitv3art::paintMap(art, p); break;
    default:
      for (const auto& s : art.shapes()) p.fillPath(s.path, kitFill(s.color));
      break;
  }
}

void BM_PatternArt(benchmark::State& state, KitV3Pattern pattern) {
  const KitV3 kit = benchKit(pattern);
  QImage target(512, 640, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Made anew in each iteration; one shared object could keep work from the first pass and hide
    // its cost.
    const KitV3PatternArt art(kit);
    // Declared after the art, so it is destroyed first, which ends painting within the iteration.
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    // Both axes use the width's factor, about 2.13, so shapes are not stretched; the 640 px height
    // then spans 300 design units.
    p.scale(512.0 / 240, 512.0 / 240);
    p.fillRect(kitv3art::kOverdraw, kitFill(art.ground()));
    paintArt(art, p);
  }
}

// The initialiser of this constant does the registering, during static initialisation and so
// before main runs the benchmarks. The value itself carries no information.
const bool registered = [] {
  for (KitV3Pattern pattern :
       {KitV3Pattern::splash, KitV3Pattern::panels, KitV3Pattern::camo, KitV3Pattern::polygons, KitV3Pattern::waves,
        KitV3Pattern::contours, KitV3Pattern::brush, KitV3Pattern::speed, KitV3Pattern::pixel, KitV3Pattern::marble,
        KitV3Pattern::tiedye, KitV3Pattern::stars, KitV3Pattern::map}) {
    // The pattern's key in the name lets a benchmark filter pick out a single pattern.
    const std::string name = "BM_PatternArt/" + jsonKey(pattern).toStdString();
    benchmark::RegisterBenchmark(name.c_str(), BM_PatternArt, pattern)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
