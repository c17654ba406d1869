// Making the v3-layout kit texture that photoreal plates read, for a classic
// kit (flat picture at 2.4 times the scale, bled, then warped through the
// triangle meshes) and for a generated kit (painted straight into the UV
// space). The argument is twice the scale. The photoreal view asks for
// scale clamp(w * dpr * 0.85 / 224 * 1.3, 1.5, 6) in steps of 0.5: 3 is a
// 300-point view on a 2x screen, 6 the cap. The view keeps the texture while
// the rounded scale stays, so this is the cost of a first show or a resize
// across a step.
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/v3/kit_v3.h"
#include "app/core/photoreal/kit_uv_texture.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

KitRgb hex(const char* h) {
  return *KitRgb::fromHex(QString::fromLatin1(h));
}

KitRendition classicKit() {
  KitRendition r;
  r.kitTemplate = KitTemplate::hoops;
  r.zones = {{KitZone::body, hex("#1D3557")},
             {KitZone::sleeves, hex("#E63946")},
             {KitZone::collar, hex("#F1FAEE")},
             {KitZone::sides, hex("#A8DADC")},
             {KitZone::pattern, hex("#F1FAEE")}};
  return r;
}

KitTextureInputs inputs(bool generated) {
  KitTextureInputs in;
  in.monogram = QStringLiteral("NW");
  in.logos = KitSpec::defaultLogos();
  in.sponsors = {KitSponsor(QStringLiteral("Northwind Energy"), {KitSponsorZone::chest, KitSponsorZone::back},
                            KitSponsorKind::wordmark)};
  in.rendition = classicKit();
  if (generated) {
    KitV3Options o;
    o.seed = 42;
    o.solidSleeves = true;
    const KitV3 kit(KitV3Pattern::camo, {QColor("#16352A"), QColor("#4B5320"), QColor("#B6FF3B")}, QColor("#C9A227"),
                    o);
    in.rendition = in.rendition.withV3(KitV3Look{kit.toJson(), QStringLiteral("Northwind"), QStringLiteral("NW")});
  }
  return in;
}

void v3Texture(benchmark::State& state, bool generated) {
  const KitTextureInputs in = inputs(generated);
  const double s = double(state.range(0)) / 2;
  for (auto _ : state) {
    QImage img = KitV3UvTexture::paint(in, s);
    benchmark::DoNotOptimize(img.constBits());
  }
}

void nominalTexture(benchmark::State& state, bool generated) {
  const KitTextureInputs in = inputs(generated);
  const double s = double(state.range(0)) / 2;
  for (auto _ : state) {
    QImage img = KitUvTexture::paint(in, s);
    benchmark::DoNotOptimize(img.constBits());
  }
}

// The argument is twice the scale.
void BM_V3TextureClassicKit(benchmark::State& state) {
  v3Texture(state, false);
}
BENCHMARK(BM_V3TextureClassicKit)->Arg(3)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_V3TextureGeneratedKit(benchmark::State& state) {
  v3Texture(state, true);
}
BENCHMARK(BM_V3TextureGeneratedKit)->Arg(3)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);

// Nominal plates ask for clamp(w * dpr * 0.6 / 96 * 1.3, 2, 9): about 5 for the same view.
void BM_NominalTextureClassicKit(benchmark::State& state) {
  nominalTexture(state, false);
}
BENCHMARK(BM_NominalTextureClassicKit)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_NominalTextureGeneratedKit(benchmark::State& state) {
  nominalTexture(state, true);
}
BENCHMARK(BM_NominalTextureGeneratedKit)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
