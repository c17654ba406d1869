// The drawn team bus at 1920 x 1080: the cabin painter alone, and one whole
// frame of the vector scene (cabin, seats, vignette and four flat screens),
// which is drawn only when the briefing room rebuilds it.
//
// The photographic bus at 1920 x 1080: the lit plate, which repaints on
// every camera step (30 a second while the scene is live), at full size and
// at half size scaled up; and one whole frame of the photo scene with its
// screens, glare, followers and logos.
#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/logo_atlas.h"
#include "app/features/briefing_room/scene/photo_bus_scene.h"
#include "app/features/briefing_room/scene/photo_scene_painters.h"
#include "app/features/briefing_room/scene/plate_lights.h"
#include "app/features/briefing_room/scene/step_in_layer.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"
#include "app/features/briefing_room/scene/vector_bus_scene.h"
#include "bench/support/run_task.h"

#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qor;

TeamIdentity benchTeam() {
  const QJsonObject colors{{"primary", "#1B2A4A"}, {"secondary", "#F4D35E"}, {"accent", "#E63946"}};
  return TeamIdentity::fromJson(QJsonObject{{"colors", colors}}, QStringLiteral("Quorum Dynamo"),
                                {.tag = QStringLiteral("QDY")});
}

const QStringList kPlates{QStringLiteral("Ana"), QStringLiteral("Bo"), QStringLiteral("Celeste")};

void BM_BusInteriorPaint1080(benchmark::State& state) {
  const TeamIdentity team = benchTeam();
  const BusInteriorPainter painter{BusPalette::of(team), team, kPlates, QApplication::font().family()};
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    painter.paint(p, image.size());
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_BusInteriorPaint1080)->Unit(benchmark::kMillisecond);

class Flat : public QWidget {
 public:
  explicit Flat(QColor c) : c_(c) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), c_); }

 private:
  QColor c_;
};

void BM_VectorBusSceneFrame1080(benchmark::State& state) {
  const TeamIdentity team = benchTeam();
  QMap<QString, ScreenContent> screens;
  screens.insert(QStringLiteral("whiteboard"), {new Flat(QColor(0xF5F6F8)), {644, 540}});
  screens.insert(QStringLiteral("tv"), {new Flat(QColor(0x06080A)), {268, 151}});
  screens.insert(QStringLiteral("tablet_left"), {new Flat(QColor(0x161B22)), {296, 180}});
  screens.insert(QStringLiteral("tablet_right"), {new Flat(QColor(0x161B22)), {296, 180}});
  VectorBusScene scene(team, BusPalette::of(team), screens, kPlates);
  scene.resize(1920, 1080);
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    scene.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_VectorBusSceneFrame1080)->Unit(benchmark::kMillisecond);

std::shared_ptr<PhotoPlates> desktopPlates() {
  static std::shared_ptr<PhotoPlates> plates = [] {
    registerBusPlatePrograms();
    registerPlateLogosProgram();
    registerBusStepInProgram();
    return bench::runToEnd(BusPlates::loadFrom(std::make_shared<ResourcePlateAssets>(), QStringLiteral("desktop")));
  }();
  return plates;
}

// The plate shader over the whole frame, rendered at 1920 x 1080 / divisor
// and drawn onto the 1920 x 1080 frame (scaled up when the divisor is above 1).
void BM_PhotoPlateFrame1080(benchmark::State& state) {
  const std::shared_ptr<PhotoPlates> plates = desktopPlates();
  if (!plates) {
    state.SkipWithError("no plates");
    return;
  }
  const int divisor = int(state.range(0));
  BusMotion motion;
  motion.set({.live = true, .parallax = QPointF(0.3, -0.2)});
  const PlatePainter painter{&plates->manifest(), &plates->images(), PlateFrame{}, &motion, nullptr};
  QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  QImage low(1920 / divisor, 1080 / divisor, QImage::Format_ARGB32_Premultiplied);
  double clock = 0;
  for (auto _ : state) {
    motion.set({.clock = clock += 1.0 / 30});
    if (divisor == 1) {
      QPainter p(&frame);
      painter.paint(p, frame.size());
    } else {
      {
        QPainter lp(&low);
        painter.paint(lp, low.size());
      }
      QPainter p(&frame);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF(0, 0, 1920, 1080), low);
    }
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.SetLabel(divisor == 1 ? "full size" : "1/" + std::to_string(divisor) + " size, scaled up");
}
BENCHMARK(BM_PhotoPlateFrame1080)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One whole photo scene frame (every layer) drawn onto 1920 x 1080.
void BM_PhotoBusSceneFrame1080(benchmark::State& state) {
  const std::shared_ptr<PhotoPlates> plates = desktopPlates();
  if (!plates) {
    state.SkipWithError("no plates");
    return;
  }
  const TeamIdentity team = benchTeam();
  QMap<QString, ScreenContent> screens;
  screens.insert(QStringLiteral("whiteboard"), {new Flat(QColor(0xF5F6F8)), {644, 540}});
  screens.insert(QStringLiteral("tv"), {new Flat(QColor(0x06080A)), {268, 151}});
  screens.insert(QStringLiteral("tablet_left"), {new Flat(QColor(0x161B22)), {296, 180}});
  screens.insert(QStringLiteral("tablet_right"), {new Flat(QColor(0x161B22)), {296, 180}});
  BusMotion motion;
  motion.set({.enter = 1, .live = true});
  PhotoSceneInputs in;
  in.plates = plates;
  in.motion = &motion;
  in.followers = {QStringLiteral("AN"), QStringLiteral("BO")};
  in.logoAtlas = paintLogoAtlas(plates->manifest().logoLayer->slots, team, QApplication::font().family(), QImage());
  in.logoProgram = FragmentProgram::fromAsset(BusPlates::plateLogosAsset());
  in.houseDim = 0.2;
  PhotoBusScene scene(team, BusPalette::of(team), screens, kPlates, in);
  QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&frame);
    p.scale(1920.0 / 1440, 1080.0 / 900);
    scene.render(&p);
    p.end();
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_PhotoBusSceneFrame1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
