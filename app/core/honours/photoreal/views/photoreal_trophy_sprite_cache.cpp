/*
 * Loads the trophy description, sprite images and shader program, and shares each result among all
 * who ask. A request first puts a completer in its slot and then starts the load, so later
 * requests wait on the same completer or get its finished result. Sprite bytes come from the asset
 * source, are decoded on a pool thread and end as an image or none, while a bad description ends
 * as an exception. The free functions at the end pass requests on to the app-wide cache, which a
 * test may replace.
 */
#include "app/core/honours/photoreal/views/photoreal_trophy_sprite_cache.h"

#include "app/core/photoreal/photoreal_shader_check.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/photoreal/photoreal_trophy_shader.h"
#include "lib/base/asset_pack.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

// The sprites ship in the asset pack beside the module: make sure it is
// registered the first time anything reads one.
static void initTrophySpriteAssets() { qor::ensureAssetPack(); }

namespace qor {

namespace {

// A sprite is a few hundred pixels a side: anything far larger is not one of ours.
constexpr int kMaxSpritePixels = 4096;

// A null image marks a failure, and the error then says why; loadImage() decides by the image
// alone.
struct Decoded {
  QImage image;
  QString error;
};

// Runs on a pool thread; a failure comes back as text.
Decoded decodeFirstFrame(QByteArray bytes) {
  // The buffer reads from the bytes in place, so they are taken by value and live on this thread's
  // stack until the decode ends.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // The size is asked for before the pixels are decoded, so an oversized picture is refused
  // without allocating it. A side of 4096 passes and 4097 does not; a size the reader cannot tell
  // goes on to the decode.
  if (size.isValid() && (size.width() > kMaxSpritePixels || size.height() > kMaxSpritePixels))
    return {QImage(), QStringLiteral("too large")};
  Decoded out{reader.read(), {}};
  if (out.image.isNull())
    out.error = QStringLiteral("Invalid image data: ") + reader.errorString();
  else
    out.image = out.image.convertToFormat(QImage::Format_RGBA8888);  // what the shader reads
  return out;
}

// Returns the pointer by reference, so that setAppForTesting() can write the same slot app()
// reads.
PhotorealTrophySpriteCache*& cacheOverride() {
  static PhotorealTrophySpriteCache* override = nullptr;
  return override;
}

}  // namespace

QCoro::Task<QByteArray> ResourceTrophySprites::read(QString path) {
  initTrophySpriteAssets();
  QFile file(QStringLiteral(":/") + path);
  // Thrown inside a coroutine, the error is kept in the task and reaches the caller at its
  // co_await, where the loaders' settle() picks it up.
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Exception"), QStringLiteral("Unable to load asset: \"") + path + u'"');
  co_return file.readAll();
}

PhotorealTrophySpriteCache::PhotorealTrophySpriteCache(std::shared_ptr<PhotorealAssetSource> source)
    : source_(std::move(source)) {}

PhotorealTrophySpriteCache& PhotorealTrophySpriteCache::app() {
  // Looked up on each call, so a replacement takes effect at once. The app's own cache is built on
  // the first call without one and keeps its loads while replaced.
  if (cacheOverride()) return *cacheOverride();
  static PhotorealTrophySpriteCache app(std::make_shared<ResourceTrophySprites>());
  return app;
}

void PhotorealTrophySpriteCache::setAppForTesting(PhotorealTrophySpriteCache* cache) { cacheOverride() = cache; }

QCoro::Task<std::shared_ptr<const PhotorealTrophyDescription>> PhotorealTrophySpriteCache::meta() {
  // The slot is filled before the load starts and is never emptied, which is what makes a failure
  // final: a later call finds the completer and starts nothing.
  if (!meta_) {
    meta_.emplace();
    startDetached(Completer<std::shared_ptr<const PhotorealTrophyDescription>>::completeFrom(*meta_, loadMeta(source_)));
  }
  return meta_->future();
}

QCoro::Task<std::shared_ptr<const PhotorealTrophyDescription>> PhotorealTrophySpriteCache::loadMeta(
    std::shared_ptr<PhotorealAssetSource> source) {
  const QString path = PhotorealTrophySprites::folder() + QStringLiteral("sprites.json");
  // A failed read becomes a value here, so read, parse and content errors all meet in the one
  // report below.
  Settled<QByteArray> bytes = co_await settle(source->read(path));
  QString error;
  std::shared_ptr<const PhotorealTrophyDescription> description;
  if (bytes.failure) {
    error = errorText(bytes.failure);
  } else {
    try {
      QJsonParseError parse{};
      const QJsonDocument doc = QJsonDocument::fromJson(*bytes.value, &parse);
      if (parse.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("FormatException"), QStringLiteral("sprites.json: ") + parse.errorString());
      // Valid JSON can still be the wrong shape: a top-level array parses without error but has no
      // fields to read.
      if (!doc.isObject()) throw Error(QStringLiteral("FormatException"), QStringLiteral("sprites.json is no JSON object"));
      description = std::make_shared<const PhotorealTrophyDescription>(PhotorealTrophyDescription::fromJson(doc.object()));
    } catch (const std::exception& e) {
      error = errorText(e);
    }
  }
  if (!description) {
    PhotorealStatus::instance().fallback(QStringLiteral("trophy sprites.json"), error);
    // Every cause leaves as a FormatException with its text, a missing file included, so callers
    // have one kind of failure to handle.
    throw Error(QStringLiteral("FormatException"), error);
  }
  co_return description;
}

QCoro::Task<std::optional<QImage>> PhotorealTrophySpriteCache::image(QString name) {
  auto it = images_.find(name);
  if (it == images_.end()) {
    // In the map before the load runs, so that a caller during it joins it.
    it = images_.insert(name, Completer<std::optional<QImage>>());
    startDetached(Completer<std::optional<QImage>>::completeFrom(it.value(), loadImage(source_, name)));
  }
  return it.value().future();
}

// Unlike the description, a sprite that cannot be read or decoded gives none and does not throw,
// so one bad picture leaves the others usable. The name is taken by value because the coroutine
// still needs it after it has been suspended.
QCoro::Task<std::optional<QImage>> PhotorealTrophySpriteCache::loadImage(std::shared_ptr<PhotorealAssetSource> source,
                                                                           QString name) {
  const QString path = PhotorealTrophySprites::folder() + name + QStringLiteral(".webp");
  Settled<QByteArray> bytes = co_await settle(source->read(path));
  QString error;
  if (bytes.failure) {
    error = errorText(bytes.failure);
  } else {
    // The bytes are moved to the pool thread, as nothing here reads them again; the status is
    // written after the await, not by the decoder.
    QFuture<Decoded> decoding = QtConcurrent::run(decodeFirstFrame, std::move(*bytes.value));
    const Decoded decoded = co_await decoding;
    if (!decoded.image.isNull()) co_return decoded.image;
    error = decoded.error;
  }
  PhotorealStatus::instance().fallback(QStringLiteral("trophy sprite ") + name, error);
  co_return std::nullopt;
}

QCoro::Task<std::optional<FragmentProgram>> PhotorealTrophySpriteCache::program() {
  if (!program_) {
    program_.emplace();
    // Whatever the check gives, none included, completes the slot, so the probe is drawn for the
    // first caller only.
    program_->complete(loadCheckedPhotorealShader(photorealTrophyAsset(), &PhotorealTrophySprites::configureProbe,
                                                  QStringLiteral("trophy shader")));
  }
  return program_->future();
}

namespace PhotorealTrophySprites {

QCoro::Task<std::shared_ptr<const PhotorealTrophyDescription>> meta() {
  return PhotorealTrophySpriteCache::app().meta();
}

QCoro::Task<std::optional<FragmentProgram>> program() { return PhotorealTrophySpriteCache::app().program(); }

QCoro::Task<std::optional<QImage>> image(QString name) { return PhotorealTrophySpriteCache::app().image(std::move(name)); }

QCoro::Task<std::optional<QImage>> optional(std::shared_ptr<const PhotorealTrophyDescription> sprites, QString name) {
  // A name the description does not list never reaches image(), so a sprite that was not meant to
  // exist is not recorded as a failure.
  if (!sprites || !has(*sprites, name)) co_return std::nullopt;
  co_return co_await image(std::move(name));
}

const QImage& blank() {
  // Built once and shared, in the same RGBA8888 format the decoded sprites have.
  static const QImage black = [] {
    QImage image(1, 1, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    return image;
  }();
  return black;
}

// Handed to the shader check by program(). The floats are set by position, so this array must stay
// in step with the program's inputs.
void configureProbe(FragmentShader& shader, const QImage& probe) {
  static constexpr float kProbe[6] = {4, 4, 1, 1, 1, 1};
  for (int i = 0; i < 6; ++i) shader.setFloat(i, kProbe[i]);
  shader.setImageSampler(0, probe);
  shader.setImageSampler(1, probe);
}

}  // namespace PhotorealTrophySprites

}  // namespace qor
