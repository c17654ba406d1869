#pragma once

#include "app/core/photoreal/plate_light_program.h"
#include "app/features/briefing_room/scene/plate_manifest.h"
#include "app/features/briefing_room/scene/plate_depth.h"
#include "lib/base/async.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

// Where plate set files come from: the bytes of an asset path
// ("assets/briefing_bus/desktop/plates.json"), none when it cannot be read.
class PlateAssetStore {
 public:
  virtual ~PlateAssetStore();
  virtual QCoro::Task<std::optional<QByteArray>> read(QString path) = 0;
};

// The files compiled into the module.
class ResourcePlateAssets : public PlateAssetStore {
 public:
  QCoro::Task<std::optional<QByteArray>> read(QString path) override;
};

// A set's file reader: the bytes of a file of the set folder, or none.
using PlateFileReader = std::function<QCoro::Task<std::optional<QByteArray>>(QString file)>;

// The decoded first frame of every image of a set, by file name.
struct PlateImages {
  QHash<QString, QImage> images;

  // The image of a file; a null image for an unknown file or no file.
  QImage operator[](const QString& file) const { return images.value(file); }
  QImage operator[](const std::optional<QString>& file) const { return file ? images.value(*file) : QImage(); }

  // Reads and decodes the manifest's files in order, one at a time (RGBA8888,
  // straight, as the shaders read them); none when one cannot be read or
  // decoded.
  static QCoro::Task<std::optional<PlateImages>> load(PlateManifest manifest, PlateFileReader read);
};

// A view through the plate's windows.
struct PlateOutside {
  QImage image;
  double scale = 1;
  double tint = OutsideRef::kDefaultTint;
};

// The step-in's view outside and its sky.
struct StepInOutside {
  QImage image;
  double scale = 1;
  QImage skyImage;
  double skyScale = 1;
};

// The step-in clip of a set: a video clip and a data clip with the same
// frames, kept encoded for the layer's frame decoders, with their first
// frames decoded. Immutable apart from its outside cache.
class StepInClip : public std::enable_shared_from_this<StepInClip> {
 public:
  static QString shaderAsset() { return QStringLiteral("shaders/bus_stepin.frag"); }

  // None without a reference or a data clip, when the shader does not load,
  // a clip cannot be read or decoded, or has fewer than two frames.
  static QCoro::Task<std::shared_ptr<StepInClip>> load(std::optional<StepInRef> ref, PlateFileReader read);

  // The outside and sky views for a terrain and a sky, loaded once per pair
  // of files and shared by concurrent callers; none without both passes or
  // when an image cannot be read. Entries are never dropped.
  QCoro::Task<std::shared_ptr<const StepInOutside>> outside(QString terrain, QString sky);

  const StepInRef& ref() const { return ref_; }
  const QByteArray& videoBytes() const { return videoBytes_; }
  const QByteArray& dataBytes() const { return dataBytes_; }
  const QImage& firstVideoFrame() const { return firstVideoFrame_; }
  const QImage& firstDataFrame() const { return firstDataFrame_; }
  const FragmentProgram& program() const { return program_; }
  // Keys of the outside cache ("<outside file>|<sky file>").
  QStringList cachedOutsideKeys() const { return outsideCache_.keys(); }

 private:
  StepInClip(StepInRef ref, QByteArray video, QByteArray data, QImage firstVideo, QImage firstData,
             FragmentProgram program, PlateFileReader read);
  static QCoro::Task<std::shared_ptr<const StepInOutside>> loadOutside(std::shared_ptr<StepInClip> self, PassRef out,
                                                                      PassRef sky);

  StepInRef ref_;
  QByteArray videoBytes_;
  QByteArray dataBytes_;
  QImage firstVideoFrame_;
  QImage firstDataFrame_;
  FragmentProgram program_;
  PlateFileReader read_;
  QHash<QString, Completer<std::shared_ptr<const StepInOutside>>> outsideCache_;
};

// A loaded plate set, ready to paint. Immutable apart from its outside cache.
class PhotoPlates : public std::enable_shared_from_this<PhotoPlates> {
 public:
  struct Parts {
    PlateManifest manifest;
    PlateImages images;
    std::optional<FragmentProgram> program;  // always set once loaded
    std::optional<FragmentProgram> logoProgram;
    QSizeF size;
    std::shared_ptr<const PlateDepth> depth;
    std::optional<QString> kitDir;
    std::shared_ptr<StepInClip> stepIn;
    PlateFileReader read;
  };
  explicit PhotoPlates(Parts parts);

  const PlateManifest& manifest() const { return parts_.manifest; }
  const PlateImages& images() const { return parts_.images; }
  const FragmentProgram& program() const { return *parts_.program; }
  const std::optional<FragmentProgram>& logoProgram() const { return parts_.logoProgram; }
  QSizeF size() const { return parts_.size; }
  const std::shared_ptr<const PlateDepth>& depth() const { return parts_.depth; }
  const std::optional<QString>& kitDir() const { return parts_.kitDir; }
  const std::shared_ptr<StepInClip>& stepIn() const { return parts_.stepIn; }
  const PlateFileReader& read() const { return parts_.read; }

  // The view through the windows for a terrain ("village", "city",
  // "mountains", "coast") and a time of day ("day", "dusk", "night"): one
  // load per file, shared by concurrent callers; none at once without an
  // outside pass, none when the file cannot be read. Once a second view has
  // loaded, every other file leaves the cache.
  QCoro::Task<std::shared_ptr<const PlateOutside>> outside(QString terrain, QString daylight);
  const std::shared_ptr<const PlateOutside>& lastOutside() const { return lastOutside_; }
  QStringList cachedOutsideFiles() const { return outsideCache_.keys(); }

 private:
  static QCoro::Task<std::shared_ptr<const PlateOutside>> loadOutside(std::shared_ptr<PhotoPlates> self, PassRef pass);

  Parts parts_;
  QHash<QString, Completer<std::shared_ptr<const PlateOutside>>> outsideCache_;
  std::shared_ptr<const PlateOutside> lastOutside_;
};

// The plate sets of the bus: "desktop" (1440 x 900) and "phone" (360 x 640),
// each in "assets/briefing_bus/<set>/" with its "plates.json". A set loads
// once per run; every caller, also while it loads and after it failed,
// shares the one result. A set that cannot be loaded is none (nullptr);
// loading never throws.
class BusPlates {
 public:
  BusPlates() = delete;

  static QString plateLightsAsset() { return plateLightProgramAsset(); }
  static QString plateLogosAsset() { return QStringLiteral("shaders/plate_logos.frag"); }
  static QString folder(const QString& set) { return QStringLiteral("assets/briefing_bus/") + set; }
  // The plate size of a known set in logical pixels.
  static std::optional<QSizeF> plateSize(const QString& set);

  static QCoro::Task<std::shared_ptr<PhotoPlates>> load(QString set);
  // The load of one set from a store, uncached (the bench and tests).
  static QCoro::Task<std::shared_ptr<PhotoPlates>> loadFrom(std::shared_ptr<PlateAssetStore> store, QString set);

  // Tests: every later load reads from this store (nullptr: the module's
  // assets) with an empty cache.
  static void resetForTesting(std::shared_ptr<PlateAssetStore> store = nullptr);
};

// Makes the bus shaders loadable: the plate light program the team car
// shares, and the step-in program, which shows the clip's video frame as it
// is. The logo program is left out: a set loads without it.
void registerBusPlatePrograms();

}  // namespace qor
