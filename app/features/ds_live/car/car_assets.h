#pragma once

#include "app/core/photoreal/plate_light_program.h"
#include "app/features/ds_live/car/car_fit.h"
#include "lib/base/async.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QJsonValue>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <array>
#include <map>
#include <memory>
#include <optional>

namespace qor {

// The team car scene's read-only assets: the photographed cabin plates of
// each layout with their manifest, the road films and skies, and the check
// of the plate-light program. Loaded once per run and shared by every view.

// A plate image named by the car manifest, with the gain it is drawn at.
struct CarPlateRef {
  QString file;
  double scale = 1;
  bool operator==(const CarPlateRef&) const = default;
};

// Four points in plate fractions: top-left, top-right, bottom-right, bottom-left.
using CarQuad = std::array<QPointF, 4>;

// "plates.json" of a layout folder.
struct CarManifest {
  QSizeF size;
  QMap<QString, CarPlateRef> passes;
  QMap<QString, CarPlateRef> windows;
  QString mask;
  std::optional<CarPlateRef> glare;
  QMap<QString, CarQuad> quads;
  CarQuad road{};

  // None for anything the manifest's rules refuse; a bad entry of "passes",
  // "windows" or "quads" is skipped on its own.
  static std::optional<CarManifest> fromJson(const QJsonValue& json);

  // Every file the manifest needs: passes, windows, the mask, the glare (duplicates kept).
  QStringList files() const;
  // The cockpit screen; every accepted manifest has it.
  // A reference into the manifest (an empty quad when it has none), so that
  // main().begin() and main().end() name one quad.
  const CarQuad& main() const;
  std::optional<CarQuad> quad(const QString& name) const;
  // The window plate of the time of day, else the first one.
  CarPlateRef windowFor(TeamCarTime time) const;
};

// "road/road.json": the camera of the road films, the films and the skies.
struct RoadManifest {
  QSizeF size;
  QPointF tanHalf;
  double pitchDeg = 0;
  double eyeHeightM = 1.2;
  double fps = 0;
  double speedMs = 12;
  QMap<QString, QString> loops;  // time of day -> film file
  QMap<QString, QString> skies;  // terrain_time -> sky file

  // None for a manifest its rules refuse; throws qor::Error for a value of
  // the wrong type (a text "speed_ms"), which fails the road's load.
  static std::optional<RoadManifest> fromJson(const QJsonValue& json);

  // The film of the time, else "dusk", else "day".
  std::optional<QString> loopFor(TeamCarTime time) const;
  // The sky of terrain and time, else the flat one of that time, else the first.
  std::optional<QString> skyFor(CarTerrain terrain, TeamCarTime time) const;
};

// Where the scene's files are read from: paths like "assets/team_car/road/road.json".
class CarAssetBundle {
 public:
  virtual ~CarAssetBundle();
  // The file's bytes; throws qor::Error when it is missing or unreadable.
  virtual QCoro::Task<QByteArray> read(QString path) = 0;
};

// The assets compiled into the module.
class ResourceCarAssetBundle : public CarAssetBundle {
 public:
  QCoro::Task<QByteArray> read(QString path) override;
};

// The first frame of an image file, decoded off the UI thread; throws
// qor::Error when the bytes are no image.
QCoro::Task<QImage> decodeImage(QByteArray bytes);

// What the plate-light check sets on a fresh shader: the real layout of its
// 33 floats and eight samplers, all samplers on the test image.
void probePlateShader(FragmentShader& shader, const QImage& image);

// The decoded plates of one layout.
struct CarPlates {
  TeamCarLayout layout = TeamCarLayout::desktop;
  CarManifest manifest;
  QHash<QString, QImage> images;
  // None when the plate-light program is not registered or its probe draw
  // failed: the cabin is then composed without it.
  std::optional<FragmentProgram> program;

  std::optional<QImage> image(const std::optional<QString>& file) const;
  std::optional<QImage> pass(const QString& name) const;
  // The pass's light scale, 1.0 without such a pass.
  double scale(const QString& name) const;

  // The app's plates of the layout, loaded once (none when they failed).
  static QCoro::Task<std::shared_ptr<const CarPlates>> load(TeamCarLayout layout);
};

// The road manifest, the films still encoded and the skies decoded.
struct CarRoad {
  RoadManifest manifest;
  QHash<QString, QByteArray> loops;
  QHash<QString, QImage> skies;

  std::optional<QByteArray> loopBytes(TeamCarTime time) const;
  std::optional<QImage> sky(CarTerrain terrain, TeamCarTime time) const;

  static QCoro::Task<std::shared_ptr<const CarRoad>> load();
};

struct TeamCarScene {
  std::shared_ptr<const CarPlates> desktop;  // at least one of the two is there
  std::shared_ptr<const CarPlates> phone;
  std::shared_ptr<const CarRoad> road;  // never null

  // The plates of the layout, else those of the other one.
  const CarPlates& platesFor(TeamCarLayout layout) const;

  // The app's scene: none when the road or both plate sets failed.
  static QCoro::Task<std::optional<TeamCarScene>> load();
};

// The run-wide caches of the scene over one bundle: every load starts once,
// later callers (also while it runs) share it, a failure stays a failure and
// the plate-light program is checked once for both layouts.
class TeamCarAssets {
 public:
  static QString shaderAsset() { return plateLightProgramAsset(); }

  explicit TeamCarAssets(std::shared_ptr<CarAssetBundle> bundle);
  // The app's caches, over the module's own assets.
  static TeamCarAssets& app();

  QCoro::Task<std::shared_ptr<const CarPlates>> plates(TeamCarLayout layout);
  QCoro::Task<std::shared_ptr<const CarRoad>> road();
  QCoro::Task<std::optional<TeamCarScene>> scene();

 private:
  QCoro::Task<std::shared_ptr<const CarPlates>> loadPlates(TeamCarLayout layout);
  QCoro::Task<std::shared_ptr<const CarRoad>> loadRoad();

  std::shared_ptr<CarAssetBundle> bundle_;
  std::map<TeamCarLayout, Completer<std::shared_ptr<const CarPlates>>> plates_;
  std::optional<Completer<std::shared_ptr<const CarRoad>>> road_;
  bool shaderChecked_ = false;
  std::optional<FragmentProgram> program_;
};

}  // namespace qor
