// One slide of each kind of the briefing deck, laid out afresh and painted
// once into a 1920 x 1080 frame, as the presenter's big screen shows it after
// every change: a two-lap stage with a recorded route, a full plan, the
// stage's facts, a start list with Zwift data and this race's result.
#include "app/features/briefing_room/widgets/briefing_slide_view.h"

#include "tests/app/features/briefing_room/slides/slide_fixture.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_SlidePaint(benchmark::State& state) {
  const qor::SlideKind kind = qor::allSlideKinds().at(state.range(0));
  const bool onBoard = state.range(1) != 0;
  const qor::test::SlideBriefing briefing;
  const qor::BriefingSlide slide =
      qor::test::slideOf(kind, kind == qor::SlideKind::note
                                   ? QStringLiteral("# Today\n- Stay **together** until the *second* climb\n- Bottles")
                                   : QStringLiteral("Watch the wind on the coast road"));
  const qor::BusPalette palette = qor::BusPalette::of(qor::test::SlideBriefing::team());
  QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    const qor::BriefingSlideView view(slide, briefing.data, briefing.extras, briefing.board(), palette, 2, 11, onBoard);
    QPainter p(&frame);
    view.paint(p, QRectF(0, 0, 1920, 1080));
  }
  state.SetLabel(
      QString(qor::slideKindKey(kind) + (onBoard ? QStringLiteral(" board") : QStringLiteral(" tv"))).toStdString());
}
BENCHMARK(BM_SlidePaint)->ArgsProduct({benchmark::CreateDenseRange(0, 12, 1), {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
