// The team car's cabin at 1920 x 1080: composing it from the shipped light
// passes and masks (once per layout, time of day and colours, while the
// frame lays out), the plain way and through the plate-light program, and
// the per-frame painting over it: the road through the windows, the cabin
// with its live lamps and the glare. Composing must stay short enough not
// to stall the layout it runs in; the frame's painting well inside a 60 Hz
// frame.
#include "app/features/ds_live/car/cabin_builder.h"
#include "app/features/ds_live/car/car_assets.h"
#include "app/features/ds_live/car/car_painters.h"
#include "app/core/photoreal/plate_light_program.h"
#include "app/features/ds_live/car/road_loop.h"
#include "bench/support/run_task.h"

#include <QCoreApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

using bench::runToEnd;

// The shipped desktop plates, named at 1920 x 1080.
std::shared_ptr<const CarPlates> plates1080() {
  static std::shared_ptr<const CarPlates> plates = [] {
    auto shipped = runToEnd(TeamCarAssets::app().plates(TeamCarLayout::desktop));
    auto big = std::make_shared<CarPlates>(*shipped);
    big->manifest.size = QSizeF(1920, 1080);
    return std::shared_ptr<const CarPlates>(std::move(big));
  }();
  return plates;
}

// The same plates lit through the plate-light program, or plainly.
std::shared_ptr<const CarPlates> plates1080(bool program) {
  auto plates = std::make_shared<CarPlates>(*plates1080());
  plates->program.reset();
  if (program) {
    registerPlateLightProgram();
    plates->program = FragmentProgram::fromAsset(TeamCarAssets::shaderAsset());
  }
  return plates;
}

const QColor kPrimary(0x4F, 0x8C, 0xFF);

void BM_CabinBuild1080(benchmark::State& state) {
  const std::shared_ptr<const CarPlates> plates = plates1080(false);
  for (auto _ : state) benchmark::DoNotOptimize(buildCabin(*plates, kPrimary, TeamCarTime::dusk).constBits());
}
BENCHMARK(BM_CabinBuild1080)->Unit(benchmark::kMillisecond);

void BM_CabinBuild1080WithProgram(benchmark::State& state) {
  const std::shared_ptr<const CarPlates> plates = plates1080(true);
  for (auto _ : state) benchmark::DoNotOptimize(buildCabin(*plates, kPrimary, TeamCarTime::dusk).constBits());
}
BENCHMARK(BM_CabinBuild1080WithProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's own pass, without the composition around it.
void BM_PlateLightsRender1080(benchmark::State& state) {
  const std::shared_ptr<const CarPlates> plates = plates1080(true);
  FragmentShader shader(*plates->program);
  const std::array<float, 33> floats = plateLightFloats(*plates, kPrimary, TeamCarTime::dusk);
  for (int i = 0; i < 33; ++i) shader.setFloat(i, floats[size_t(i)]);
  const char* passes[] = {"ambient", "down", "led", nullptr, "screen", "brake", "ptt"};
  for (int s = 0; s < 7; ++s)
    if (passes[s]) shader.setImageSampler(s, plates->pass(QString::fromLatin1(passes[s])).value_or(QImage()));
  shader.setImageSampler(3, plates->image(plates->manifest.windowFor(TeamCarTime::dusk).file).value_or(QImage()));
  shader.setImageSampler(7, plates->image(plates->manifest.mask).value_or(QImage()));
  for (auto _ : state) benchmark::DoNotOptimize(shader.render(QSize(1920, 1080)).constBits());
}
BENCHMARK(BM_PlateLightsRender1080)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Frame1080 {
  std::shared_ptr<const CarPlates> plates = plates1080();
  QSizeF view{1920, 1080};
  CarFit fit = CarFit::compute(view, plates->manifest.size,
                               boundsOf({plates->manifest.main().begin(), plates->manifest.main().end()}));
  QImage cabin = buildCabin(*plates, kPrimary, TeamCarTime::dusk);
  QImage target{view.toSize(), QImage::Format_ARGB32_Premultiplied};

  QRectF quadBounds(const QString& name) const {
    const CarQuad q = *plates->manifest.quad(name);
    QList<QPointF> points;
    for (const QPointF& p : q) points << fit.map(p, plates->manifest.size);
    return boundsOf(points);
  }
};

void BM_CabinPaintFrame1080(benchmark::State& state) {
  Frame1080 f;
  CabinPainter painter{f.plates, f.cabin, f.fit, f.quadBounds("main"), f.quadBounds("phone"), 1, 0.8, 0, 1.1, 0.4, 0.3};
  for (auto _ : state) {
    f.target.fill(Qt::black);
    QPainter p(&f.target);
    painter.paint(p, f.view);
    p.end();
    benchmark::DoNotOptimize(f.target.constBits());
  }
}
BENCHMARK(BM_CabinPaintFrame1080)->Unit(benchmark::kMicrosecond);

void BM_OutsidePaintFrame1080(benchmark::State& state) {
  Frame1080 f;
  const std::shared_ptr<const CarRoad> road = runToEnd(TeamCarAssets::app().road());
  const std::shared_ptr<RoadFrameDecoder> film = runToEnd(openAnimatedImage(*road->loopBytes(TeamCarTime::dusk)));
  const QImage frame = runToEnd(film->nextFrame());
  const QImage next = runToEnd(film->nextFrame());
  OutsidePainter painter{QFont(),
                         f.plates,
                         road,
                         f.fit,
                         RoadFrame{frame, next, 0.4},
                         road->sky(CarTerrain::hilly, TeamCarTime::dusk),
                         CarSway::at(3, 1),
                         QPointF(4, 2),
                         RoadBanner{5, 40},
                         TeamCarTime::dusk,
                         QStringLiteral("Team Qor")};
  for (auto _ : state) {
    f.target.fill(Qt::black);
    QPainter p(&f.target);
    painter.paint(p, f.view);
    p.end();
    benchmark::DoNotOptimize(f.target.constBits());
  }
}
BENCHMARK(BM_OutsidePaintFrame1080)->Unit(benchmark::kMicrosecond);

}  // namespace
