// The photoreal jersey: the jersey program dressing the shipped plates in a
// kit texture, as the view draws one picture of it, at a hanger's 256 x 320
// and 512 x 640, still and blending two frames of an animated set. An
// animated jersey draws one such picture a frame, so the blended 256 x 320
// must stay well inside a 60 Hz frame.
#include "app/core/photoreal/photoreal_jersey_shader.h"
#include "app/core/photoreal/photoreal_plates.h"
#include "bench/support/run_task.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

using bench::runToEnd;

std::shared_ptr<const PhotorealPlates> shipped(const char* folder) {
  return runToEnd(PhotorealPlates::load(QStringLiteral("assets/photoreal/jersey_v3/desktop/") + QLatin1String(folder)));
}

QImage kitTexture() {
  QImage image(960, 500, QImage::Format_RGBA8888);
  image.fill(QColor(20, 34, 84));
  for (int y = 0; y < 500; y += 60)
    for (int yy = y; yy < std::min(500, y + 24); ++yy)
      for (int x = 0; x < 960; ++x) image.setPixelColor(x, yy, QColor(236, 236, 230));
  return image;
}

void dress(benchmark::State& state, const char* folder, double framePosition) {
  registerPhotorealJerseyProgram();
  const FragmentProgram program = FragmentProgram::fromAsset(PhotorealShaders::jerseyAsset());
  const auto plates = shipped(folder);
  auto frame = std::make_shared<PhotorealFramePosition>(framePosition);
  const PhotorealPainter painter(FragmentShader(program), plates, kitTexture(), 0.35,
                                 plates->frames >= 2 ? frame : nullptr, false);
  const QSize size(int(state.range(0)), int(state.range(0)) * 5 / 4);
  const FragmentShader shader = painter.configured(QSizeF(size));
  for (auto _ : state) benchmark::DoNotOptimize(shader.render(size).constBits());
}

void BM_PhotorealHangerStill(benchmark::State& state) { dress(state, "hanger_front", 0); }
BENCHMARK(BM_PhotorealHangerStill)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotorealHangerBlendingFrames(benchmark::State& state) { dress(state, "hanger_front_anim", 2.5); }
BENCHMARK(BM_PhotorealHangerBlendingFrames)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
