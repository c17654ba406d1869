#include "app/features/briefing_room/scene/bus_plates.h"

#include "app/core/photoreal/plate_light_program.h"

#include "lib/base/asset_pack.h"
#include "lib/base/unhandled.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>

// The plate sets ship in the asset pack beside the module: make sure it is
// registered the first time anything reads one.
static void initBusPlateAssets() { qor::ensureAssetPack(); }

namespace qor {

PlateAssetStore::~PlateAssetStore() = default;

QCoro::Task<std::optional<QByteArray>> ResourcePlateAssets::read(QString path) {
  initBusPlateAssets();
  QFile file(QStringLiteral(":/") + path);
  if (!file.open(QIODevice::ReadOnly)) co_return std::nullopt;
  co_return file.readAll();
}

namespace {

// ---------------------------------------------------------------- decoding

QImage decodeFirstFrame(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QImage image = reader.read();
  // The shaders read straight RGBA bytes: converted once here, never per paint.
  return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888);
}

// The first frame of an animated image; null for a still one or a failure.
// The reader (the decoder) ends with the call either way.
QImage decodeFirstOfMany(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (reader.imageCount() < 2) return QImage();
  const QImage image = reader.read();
  return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888);
}

QCoro::Task<QImage> decodeOnPool(QByteArray bytes, bool animated) {
  QFuture<QImage> work = QtConcurrent::run(animated ? &decodeFirstOfMany : &decodeFirstFrame, std::move(bytes));
  co_return co_await work;
}

// The decoded first frame of a file of the set, null when it cannot be read.
QCoro::Task<QImage> readImage(PlateFileReader read, QString file) {
  const std::optional<QByteArray> bytes = co_await read(file);
  if (!bytes) co_return QImage();
  co_return co_await decodeOnPool(*bytes, false);
}

QCoro::Task<std::optional<QByteArray>> readFromStore(std::shared_ptr<PlateAssetStore> store, QString path) {
  return store->read(std::move(path));
}

PlateFileReader readerFor(std::shared_ptr<PlateAssetStore> store, QString folder) {
  return [store, folder](QString file) { return readFromStore(store, folder + u'/' + file); };
}

std::optional<FragmentProgram> programOf(const QString& asset) {
  try {
    return FragmentProgram::fromAsset(asset);
  } catch (...) {
    return std::nullopt;
  }
}

// ---------------------------------------------------------------- the run's cache

struct Cache {
  std::shared_ptr<PlateAssetStore> store;
  QHash<QString, Completer<std::shared_ptr<PhotoPlates>>> loads;
};

Cache& cache() {
  static Cache c;
  if (!c.store) c.store = std::make_shared<ResourcePlateAssets>();
  return c;
}

template <class T>
QCoro::Task<std::shared_ptr<T>> none() {
  co_return {};
}

// Whatever escapes a step ends the load with none.
QCoro::Task<std::shared_ptr<PhotoPlates>> loadSafely(std::shared_ptr<PlateAssetStore> store, QString set) {
  Settled<std::shared_ptr<PhotoPlates>> settled = co_await settle(BusPlates::loadFrom(std::move(store), set));
  if (settled.failure) co_return {};
  co_return std::move(*settled.value);
}

}  // namespace

// ---------------------------------------------------------------- images

QCoro::Task<std::optional<PlateImages>> PlateImages::load(PlateManifest manifest, PlateFileReader read) {
  PlateImages out;
  for (const QString& file : manifest.files()) {
    QImage image = co_await readImage(read, file);
    if (image.isNull()) co_return std::nullopt;
    out.images.insert(file, std::move(image));
  }
  co_return out;
}

// ---------------------------------------------------------------- step-in

StepInClip::StepInClip(StepInRef ref, QByteArray video, QByteArray data, QImage firstVideo, QImage firstData,
                       FragmentProgram program, PlateFileReader read)
    : ref_(std::move(ref)),
      videoBytes_(std::move(video)),
      dataBytes_(std::move(data)),
      firstVideoFrame_(std::move(firstVideo)),
      firstDataFrame_(std::move(firstData)),
      program_(std::move(program)),
      read_(std::move(read)) {}

QCoro::Task<std::shared_ptr<StepInClip>> StepInClip::load(std::optional<StepInRef> ref, PlateFileReader read) {
  if (!ref || !ref->dataFile) co_return {};
  const std::optional<FragmentProgram> program = programOf(shaderAsset());
  if (!program) co_return {};
  const std::optional<QByteArray> video = co_await read(ref->file);
  if (!video) co_return {};
  QImage firstVideo = co_await decodeOnPool(*video, true);
  if (firstVideo.isNull()) co_return {};
  const std::optional<QByteArray> data = co_await read(*ref->dataFile);
  if (!data) co_return {};
  QImage firstData = co_await decodeOnPool(*data, true);
  if (firstData.isNull()) co_return {};
  co_return std::shared_ptr<StepInClip>(
      new StepInClip(*ref, *video, *data, std::move(firstVideo), std::move(firstData), *program, std::move(read)));
}

QCoro::Task<std::shared_ptr<const StepInOutside>> StepInClip::outside(QString terrain, QString sky) {
  const std::optional<PassRef> out = ref_.outsideOf(terrain, sky);
  const std::optional<PassRef> skyPass = ref_.skyOf(sky);
  if (!out || !skyPass) return none<const StepInOutside>();
  const QString key = out->file + u'|' + skyPass->file;
  if (auto it = outsideCache_.find(key); it != outsideCache_.end()) return it.value().future();
  // In the cache before the load runs, so that a caller during it joins it.
  // The completer is held, not an iterator: a load that ends at once trims
  // the cache, which moves its entries.
  Completer<std::shared_ptr<const StepInOutside>> done;
  outsideCache_.insert(key, done);
  auto view = done.future();
  startDetached(Completer<std::shared_ptr<const StepInOutside>>::completeFrom(
      done, loadOutside(shared_from_this(), *out, *skyPass)));
  return view;
}

QCoro::Task<std::shared_ptr<const StepInOutside>> StepInClip::loadOutside(std::shared_ptr<StepInClip> self, PassRef out,
                                                                          PassRef sky) {
  Settled<QImage> image = co_await settle(readImage(self->read_, out.file));
  if (image.failure || image.value->isNull()) co_return {};
  Settled<QImage> skyImage = co_await settle(readImage(self->read_, sky.file));
  if (skyImage.failure || skyImage.value->isNull()) co_return {};
  co_return std::make_shared<const StepInOutside>(
      StepInOutside{std::move(*image.value), out.scale, std::move(*skyImage.value), sky.scale});
}

// ---------------------------------------------------------------- photo plates

PhotoPlates::PhotoPlates(Parts parts) : parts_(std::move(parts)) {
  // A set is only made with its plate light program.
  Q_ASSERT(parts_.program.has_value());
}

QCoro::Task<std::shared_ptr<const PlateOutside>> PhotoPlates::outside(QString terrain, QString daylight) {
  if (!parts_.manifest.outside) return none<const PlateOutside>();
  const std::optional<PassRef> pass = parts_.manifest.outside->of(terrain, daylight);
  if (!pass) return none<const PlateOutside>();
  if (auto it = outsideCache_.find(pass->file); it != outsideCache_.end()) return it.value().future();
  // As above: the completer is held, since a load that ends at once trims the cache.
  Completer<std::shared_ptr<const PlateOutside>> done;
  outsideCache_.insert(pass->file, done);
  auto view = done.future();
  startDetached(
      Completer<std::shared_ptr<const PlateOutside>>::completeFrom(done, loadOutside(shared_from_this(), *pass)));
  return view;
}

QCoro::Task<std::shared_ptr<const PlateOutside>> PhotoPlates::loadOutside(std::shared_ptr<PhotoPlates> self,
                                                                          PassRef pass) {
  Settled<QImage> image = co_await settle(readImage(self->parts_.read, pass.file));
  if (image.failure || image.value->isNull()) co_return {};
  auto view = std::make_shared<const PlateOutside>(
      PlateOutside{std::move(*image.value), pass.scale, self->parts_.manifest.outside->tint});
  // The first view to arrive drops nothing; from the second on, only the
  // newest file stays cached (the room keeps the view it shows).
  if (self->lastOutside_) {
    for (auto it = self->outsideCache_.begin(); it != self->outsideCache_.end();) {
      it = it.key() == pass.file ? std::next(it) : self->outsideCache_.erase(it);
    }
  }
  self->lastOutside_ = view;
  co_return view;
}

// ---------------------------------------------------------------- sets

std::optional<QSizeF> BusPlates::plateSize(const QString& set) {
  if (set == u"desktop") return QSizeF(1440, 900);
  if (set == u"phone") return QSizeF(360, 640);
  return std::nullopt;
}

QCoro::Task<std::shared_ptr<PhotoPlates>> BusPlates::load(QString set) {
  Cache& c = cache();
  auto it = c.loads.find(set);
  if (it == c.loads.end()) {
    // In the map before the load runs, so that a caller during it joins it.
    it = c.loads.insert(set, Completer<std::shared_ptr<PhotoPlates>>());
    startDetached(Completer<std::shared_ptr<PhotoPlates>>::completeFrom(it.value(), loadSafely(c.store, set)));
  }
  return it.value().future();
}

QCoro::Task<std::shared_ptr<PhotoPlates>> BusPlates::loadFrom(std::shared_ptr<PlateAssetStore> store, QString set) {
  const QString dir = folder(set);
  const std::optional<QByteArray> text = co_await store->read(dir + QStringLiteral("/plates.json"));
  if (!text) co_return {};
  std::optional<PlateManifest> manifest;
  try {
    manifest = PlateManifest::fromJsonText(*text);
  } catch (...) {
    manifest.reset();  // a type error in a layer: the manifest is unreadable
  }
  if (!manifest || !manifest->complete()) co_return {};

  PhotoPlates::Parts parts;
  parts.read = readerFor(store, dir);
  std::optional<PlateImages> images = co_await PlateImages::load(*manifest, parts.read);
  if (!images) co_return {};

  std::optional<FragmentProgram> program = programOf(plateLightsAsset());
  if (!program) co_return {};
  if (manifest->logoLayer) parts.logoProgram = programOf(plateLogosAsset());

  const QImage depthImage = (*images)[manifest->depthFile];
  const std::optional<QSizeF> size = plateSize(set);
  if (!size) co_return {};
  if (!depthImage.isNull()) parts.depth = co_await PlateDepth::fromImage(depthImage);
  if (manifest->kitLayer) parts.kitDir = dir + u'/' + manifest->kitLayer->dir;
  parts.stepIn = co_await StepInClip::load(manifest->stepIn, parts.read);

  parts.manifest = std::move(*manifest);
  parts.images = std::move(*images);
  parts.program = std::move(program);
  parts.size = *size;
  co_return std::make_shared<PhotoPlates>(std::move(parts));
}

void BusPlates::resetForTesting(std::shared_ptr<PlateAssetStore> store) {
  Cache& c = cache();
  c.loads.clear();
  c.store = store ? std::move(store) : std::make_shared<ResourcePlateAssets>();
}

// ---------------------------------------------------------------- programs

namespace {

// The clip's video frame as it is.
FragmentColor plainStepIn(const FragmentInput& in) {
  const QPointF uv(in.fragCoord.x() / in.size.width(), in.fragCoord.y() / in.size.height());
  FragmentColor c = in.shader.sample(0, uv);
  c.a = 1;
  return c;
}

}  // namespace

void registerBusPlatePrograms() {
  registerPlateLightProgram();
  FragmentProgram::registerAsset(StepInClip::shaderAsset(), &plainStepIn);
}

}  // namespace qor
