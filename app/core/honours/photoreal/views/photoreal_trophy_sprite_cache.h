#pragma once

#include "app/core/honours/photoreal/photoreal_trophy_sprites.h"
#include "app/core/photoreal/photoreal_plates.h"
#include "lib/base/async.h"
#include "lib/ui/shader/fragment_shader.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qor {

// The run-wide loads of the photoreal trophies over one asset source: the
// description, each sprite image and the trophy program load at most once;
// later callers, also while a load runs, share its result, and a failure
// stays a failure for the run without touching the assets again.
// Failures are recorded in the photoreal status: "trophy sprites.json",
// "trophy sprite <name>", "trophy shader".
class PhotorealTrophySpriteCache {
 public:
  explicit PhotorealTrophySpriteCache(std::shared_ptr<PhotorealAssetSource> source);

  // The app's cache, over the module's own sprites (or the test override).
  static PhotorealTrophySpriteCache& app();
  // Tests: replaces the app's cache (not owned); nullptr restores it.
  static void setAppForTesting(PhotorealTrophySpriteCache* cache);

  // The checked description; fails (for good) when it is missing or malformed.
  QCoro::Task<std::shared_ptr<const PhotorealTrophyDescription>> meta();
  // The decoded sprite "assets/photoreal/trophies/<name>.webp" (RGBA8888); none when it failed.
  QCoro::Task<std::optional<QImage>> image(QString name);
  // The trophy program, checked on the probe; none when it cannot draw.
  QCoro::Task<std::optional<FragmentProgram>> program();

 private:
  static QCoro::Task<std::shared_ptr<const PhotorealTrophyDescription>> loadMeta(
      std::shared_ptr<PhotorealAssetSource> source);
  static QCoro::Task<std::optional<QImage>> loadImage(std::shared_ptr<PhotorealAssetSource> source, QString name);

  std::shared_ptr<PhotorealAssetSource> source_;
  std::optional<Completer<std::shared_ptr<const PhotorealTrophyDescription>>> meta_;
  std::optional<Completer<std::optional<FragmentProgram>>> program_;
  QHash<QString, Completer<std::optional<QImage>>> images_;
};

// The sprites compiled into the module (assets/photoreal/trophies).
class ResourceTrophySprites : public PhotorealAssetSource {
 public:
  QCoro::Task<QByteArray> read(QString path) override;
};

namespace PhotorealTrophySprites {

inline QString folder() { return QStringLiteral("assets/photoreal/trophies/"); }

// The app cache's loads.
QCoro::Task<std::shared_ptr<const PhotorealTrophyDescription>> meta();
QCoro::Task<std::optional<FragmentProgram>> program();
QCoro::Task<std::optional<QImage>> image(QString name);
// image(name) when the description lists it, else none at once.
QCoro::Task<std::optional<QImage>> optional(std::shared_ptr<const PhotorealTrophyDescription> sprites, QString name);
// A 1 x 1 black image: the mask of a sprite without one.
const QImage& blank();
// What the checked loader sets on its probe: floats 4, 4, 1, 1, 1, 1 and
// the probe image on both samplers.
void configureProbe(FragmentShader& shader, const QImage& probe);

}  // namespace PhotorealTrophySprites

}  // namespace qor
