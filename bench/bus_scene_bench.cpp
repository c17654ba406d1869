// The drawn team bus at 1920 x 1080: the cabin painter alone, and one whole
// frame of the vector scene (cabin, seats, vignette and four flat screens),
// which is drawn only when the briefing room rebuilds it.
#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"
#include "app/features/briefing_room/scene/vector_bus_scene.h"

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

}  // namespace
