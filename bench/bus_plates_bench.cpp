// Loading a bus plate set as the briefing room does when it opens: the
// manifest read, every pass, mask and layer image decoded, the depth grid
// sampled and the step-in clip opened. Report only: the room shows its drawn
// bus until the set arrives, so the time is how long that stand-in shows.
// Also the manifest read alone and one logo atlas for a set's slots.
#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/logo_atlas.h"
#include "bench/support/run_task.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

using bench::runToEnd;

void BM_BusPlatesLoad(benchmark::State& state) {
  registerBusPlatePrograms();
  const QString set = state.range(0) == 0 ? QStringLiteral("desktop") : QStringLiteral("phone");
  auto store = std::make_shared<ResourcePlateAssets>();
  for (auto _ : state) {
    std::shared_ptr<PhotoPlates> plates = runToEnd(BusPlates::loadFrom(store, set));
    if (!plates) state.SkipWithError("the set did not load");
    benchmark::DoNotOptimize(plates.get());
  }
  state.SetLabel(set.toStdString());
}
BENCHMARK(BM_BusPlatesLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlateManifestRead(benchmark::State& state) {
  const std::optional<QByteArray> text =
      runToEnd(ResourcePlateAssets().read(QStringLiteral("assets/briefing_bus/desktop/plates.json")));
  if (!text) {
    state.SkipWithError("no manifest");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(PlateManifest::fromJsonText(*text));
}
BENCHMARK(BM_PlateManifestRead)->Unit(benchmark::kMicrosecond);

void BM_LogoAtlas(benchmark::State& state) {
  registerBusPlatePrograms();
  std::shared_ptr<PhotoPlates> plates = runToEnd(BusPlates::loadFrom(std::make_shared<ResourcePlateAssets>(), "desktop"));
  if (!plates || !plates->manifest().logoLayer) {
    state.SkipWithError("no logo layer");
    return;
  }
  QJsonObject json{{"sponsors", QJsonArray{"Nordbank", "Alpen Milch"}}};
  const TeamIdentity team = TeamIdentity::fromJson(json, QStringLiteral("Velo Club Nord"));
  for (auto _ : state) {
    const QImage atlas = paintLogoAtlas(plates->manifest().logoLayer->slots, team, QStringLiteral("DejaVu Sans"), QImage());
    benchmark::DoNotOptimize(atlas.constBits());
  }
}
BENCHMARK(BM_LogoAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
