// Painting a layered kit with sponsors and symbols: at the export size
// (512 x 640, shaded), as a 48 px swatch (flat), and replayed from the kit
// picture cache as a swatch. A swatch must stay well under a millisecond.
#include "app/core/kit/kit_painter.h"
#include "app/core/kit/kit_picture_cache.h"
#include "app/core/team_identity/emblems/emblem_kit_source.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

// The parse result is dereferenced without a check, so h must be a string that KitRgb::fromHex
// accepts, as the literals below are meant to be.
KitRgb hex(const char* h) {
  return *KitRgb::fromHex(QString::fromLatin1(h));
}

// Builds the one kit that the benchmarks here share. Only the quality varies, so timings at
// different sizes or through the cache describe the same design.
KitPainter layeredKit(KitQuality quality) {
  // Runs each time a kit is built, so it has to tolerate repeated calls within one program run.
  installEmblemsForKits();
  KitLayers l;
  l.front.partition = KitPartition::perBend;
  KitSection patterned = KitSection::plain(PaletteSlot::secondary);
  patterned.pattern = KitPattern::hexmesh;
  patterned.patternSlot = PaletteSlot::accent;
  KitSection symbols = KitSection::plain(PaletteSlot::primary);
  symbols.symbol = QStringLiteral("star");
  symbols.placement = KitSymbolPlacement::row;
  symbols.instances = 3;
  l.front.sections = {symbols, patterned};
  // Assigns the whole parts value, so the cuffs override has to come after it or it would be lost.
  l.parts = KitParts::fromZones(KitLayers::defaultKitZones());
  l.parts.cuffs = PaletteSlot::accent;
  KitPainter p;
  p.rendition.zones = {{KitZone::body, hex("#1D3557")},
                       {KitZone::sleeves, hex("#E63946")},
                       {KitZone::collar, hex("#F1FAEE")},
                       {KitZone::sides, hex("#1D3557")},
                       {KitZone::pattern, hex("#F1FAEE")}};
  p.rendition.layers = l;
  // The sections above name palette slots, not colours, and this table gives the slots their
  // colours. It repeats values from the zones: primary matches body, secondary matches sleeves,
  // accent matches collar and pattern. Change both together to keep the kit consistent.
  p.rendition.slotColours = KitSlotColours{{PaletteSlot::primary, hex("#1D3557")},
                                           {PaletteSlot::secondary, hex("#E63946")},
                                           {PaletteSlot::accent, hex("#F1FAEE")}};
  p.quality = quality;
  p.logos = KitSpec::defaultLogos();
  p.monogram = QStringLiteral("QD");
  p.sponsors = {
      KitSponsor(QStringLiteral("Northwind Energy"), {KitSponsorZone::chest}, KitSponsorKind::wordmark),
      KitSponsor(QStringLiteral("Vela"), {KitSponsorZone::sleeve, KitSponsorZone::side}, KitSponsorKind::wordmark)};
  return p;
}

// The kit and the image are made once, before the loop, so an iteration pays for clearing, opening
// the painter and painting, but not for building the kit.
void paintAt(benchmark::State& state, KitQuality quality, QSize size) {
  const KitPainter kit = layeredKit(quality);
  QImage target(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Without this clear, translucent edges would build up over the previous iteration's pixels.
    target.fill(Qt::transparent);
    QPainter p(&target);
    kit.paint(p, QSizeF(size));
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}

void BM_PaintLayeredSponsors512x640(benchmark::State& state) {
  paintAt(state, KitQuality::shaded, {512, 640});
}
BENCHMARK(BM_PaintLayeredSponsors512x640)->Unit(benchmark::kMillisecond);

void BM_PaintLayeredSponsorsSwatch48(benchmark::State& state) {
  // Keeps the export's proportions: 48 / 512 = 0.09375, and 640 * 0.09375 = 60.
  paintAt(state, KitQuality::flat, {48, 60});
}
BENCHMARK(BM_PaintLayeredSponsorsSwatch48)->Unit(benchmark::kMicrosecond);

// The values are matched by position, so their order must follow the key's declaration. The side
// is fixed to front here rather than taken from the painter.
KitPictureKey keyOf(const KitPainter& k) {
  return {k.rendition,    k.logos, k.monogram, k.quality,       k.fontFamily,
          KitSide::front, k.crest, k.sponsors, k.sponsorPalette};
}

void BM_DrawSwatch48FromPictureCache(benchmark::State& state) {
  // The key asks for shaded quality, while the directly painted swatch is flat, so the two timings
  // differ in more than the use of the cache.
  const KitPictureKey key = keyOf(layeredKit(KitQuality::shaded));
  KitPictureCache::instance().clear();
  // Requests the picture ahead of the loop, so that recording it is not counted in the drawing
  // time.
  KitPictureCache::instance().pictureFor(key);
  QImage target(48, 60, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter p(&target);
    KitPictureCache::instance().draw(p, key, QRectF(0, 0, 48, 60));
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_DrawSwatch48FromPictureCache)->Unit(benchmark::kMicrosecond);

void BM_ReplaySwatch48PictureItself(benchmark::State& state) {
  const KitPictureKey key = keyOf(layeredKit(KitQuality::shaded));
  // No clear comes first, so a picture left by an earlier benchmark with an equal key may serve
  // here.
  KitPictureCache::instance().pictureFor(key);
  QImage target(48, 60, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter p(&target);
    KitPictureCache::instance().replay(p, key, QRectF(0, 0, 48, 60));
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_ReplaySwatch48PictureItself)->Unit(benchmark::kMicrosecond);

void BM_RecordPictureOnAMiss(benchmark::State& state) {
  const KitPictureKey key = keyOf(layeredKit(KitQuality::shaded));
  for (auto _ : state) {
    // Clearing inside the loop forces a new recording in each iteration; the cost of the clear is
    // therefore part of the result.
    KitPictureCache::instance().clear();
    benchmark::DoNotOptimize(KitPictureCache::instance().pictureFor(key));
  }
}
BENCHMARK(BM_RecordPictureOnAMiss)->Unit(benchmark::kMicrosecond);

}  // namespace
