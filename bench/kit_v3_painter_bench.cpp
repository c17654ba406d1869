// Painting a generated kit at the export size (512 x 640, full detail,
// shaded, with sponsors) for a few patterns, and as a 48 px swatch through
// the flat kit painter. The soft creases are blurred once per size and then
// reused, so the steady state is what a gallery of kits pays.
#include "app/core/kit/kit_painter.h"
#include "app/core/kit/v3/kit_v3_painter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

QColor hex(const char* h) {
  return *kitV3ColorFromHex(QString::fromLatin1(h));
}

KitV3Look lookOf(KitV3Pattern pattern) {
  const KitV3 kit(pattern, {hex("#1D3557"), hex("#E63946"), hex("#F1FAEE")}, hex("#F1FAEE"));
  return {kit.toJson(), QStringLiteral("Northwind Racing"), QStringLiteral("NWR")};
}

KitV3Marks marks() {
  KitV3Marks m;
  m.sponsors = {
      KitSponsor(QStringLiteral("Northwind Energy"), {KitSponsorZone::chest}, KitSponsorKind::wordmark),
      KitSponsor(QStringLiteral("Vela"), {KitSponsorZone::sleeve, KitSponsorZone::side}, KitSponsorKind::wordmark)};
  return m;
}

void BM_PaintGeneratedKit512x640(benchmark::State& state) {
  const auto pattern = static_cast<KitV3Pattern>(state.range(0));
  const KitV3Look look = lookOf(pattern);
  const KitV3Marks m = marks();
  QImage target(512, 640, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(512.0 / 240.0, 640.0 / 250.0);
    KitV3Painter::paintDesign(p, look, KitSide::front, KitV3Lod::full, m, true);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.SetLabel(jsonKey(pattern).toStdString());
}
BENCHMARK(BM_PaintGeneratedKit512x640)
    ->Arg(int(KitV3Pattern::plain))
    ->Arg(int(KitV3Pattern::stripes))
    ->Arg(int(KitV3Pattern::camo))
    ->Arg(int(KitV3Pattern::plaid))
    ->Arg(int(KitV3Pattern::waves))
    ->Unit(benchmark::kMillisecond);

void BM_PaintGeneratedKitSwatch48(benchmark::State& state) {
  installKitV3Painter();
  KitPainter k;
  k.rendition.v3 = lookOf(KitV3Pattern::camo);
  k.quality = KitQuality::flat;
  k.monogram = QStringLiteral("NWR");
  QImage target(48, 60, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter p(&target);
    k.paint(p, QSizeF(48, 60));
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_PaintGeneratedKitSwatch48)->Unit(benchmark::kMicrosecond);

}  // namespace
