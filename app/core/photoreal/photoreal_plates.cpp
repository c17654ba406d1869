/*
 * Loads jersey plate sets from their asset folders and draws them through the jersey shader. A
 * load parses the manifest, decodes the images on pool threads, checks both and hands out one
 * const object, which the cache then shares by folder. The shader program is likewise loaded once
 * and its outcome kept, good or bad, so it has to be registered before the first request for it.
 * Painting maps a running frame position to two neighbouring frames and a blend, then sets the
 * uniforms and samplers by index. The caches are statics without a lock.
 */
#include "app/core/photoreal/photoreal_plates.h"

#include "app/core/photoreal/photoreal_shader_check.h"
#include "lib/base/asset_pack.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/unhandled.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

// The plates ship in the asset pack beside the module: make sure it is
// registered the first time anything reads one.
static void initPhotorealAssets() { qor::ensureAssetPack(); }

namespace qor {

namespace {

// Bounds of a paintable set. A plate is a picture of a jersey: larger than
// 8192 pixels a side is no plate; an animation past 4096 frames or 240
// frames a second is a malformed manifest, never something to loop over.
constexpr double kMaxPlateSide = 8192;
// Bounds columns and rows alike, so cols * rows is at most 256 * 256 = 65536 and cannot overflow
// an int when the frame count is held against it.
constexpr int kMaxGrid = 256;
constexpr int kMaxFrames = 4096;
constexpr double kMaxFps = 240;

Error formatError(const QString& message) { return Error(QStringLiteral("FormatException"), message); }

double requiredNumber(const QJsonObject& o, QLatin1String key) {
  const QJsonValue v = o.value(key);
  if (v.isUndefined()) throw formatError(QStringLiteral("plate.json has no \"%1\"").arg(key));
  if (!v.isDouble()) throw formatError(QStringLiteral("plate.json: \"%1\" is no number").arg(key));
  return v.toDouble();
}

// Uniforms are floats: a scale's reciprocal and the exposure stay far inside
// their range (a scale of 1e-300 has a reciprocal no float holds).
constexpr double kMinScale = 1e-6;
constexpr double kMaxScale = 1e6;
constexpr double kMaxExposure = 1e6;

// A scale whose reciprocal becomes a uniform: positive and within the bounds.
double scaleOf(const QJsonObject& o, QLatin1String key) {
  const double s = requiredNumber(o, key);
  // Written as a negated range so that a NaN would fail it too. A scale of 0.5 passes and reaches
  // the shader as 2; 0 is refused before anything divides by it.
  if (!(s >= kMinScale && s <= kMaxScale))
    throw formatError(QStringLiteral("plate.json: \"%1\" must be a positive number from 1e-6 to 1e6").arg(key));
  return s;
}

// A count whose whole part is taken; absent gives 1.
int countOf(const QJsonObject& o, QLatin1String key, int max) {
  const QJsonValue v = o.value(key);
  // Only an absent key gets the default: an explicit null is not undefined, so it fails the number
  // test below.
  if (v.isUndefined()) return 1;
  if (!v.isDouble()) throw formatError(QStringLiteral("plate.json: \"%1\" is no number").arg(key));
  const std::optional<int> n = jsonInteger<int>(v, OutOfRange::refuse);
  if (!n || *n < 1 || *n > max)
    throw formatError(QStringLiteral("plate.json: \"%1\" must be from 1 to %2").arg(key).arg(max));
  return *n;
}

// The path goes into each message because the parser's own text doesn't say which file it read.
// Valid JSON with an array at the top is refused as well.
QJsonObject parseObject(const QByteArray& bytes, const QString& path) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) throw formatError(path + QStringLiteral(": ") + error.errorString());
  if (!doc.isObject()) throw formatError(path + QStringLiteral(" is no JSON object"));
  return doc.object();
}

// Runs on a pool thread; a failure comes back as text, since an exception
// thrown there reaches the awaiting side without its type or message.
struct Decoded {
  QImage image;
  QString error;
};

// Taking the bytes by value keeps them alive for the buffer, which only points at them. A null
// image marks failure, and the error text is set in that case.
Decoded decodeFirstFrame(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  Decoded out{reader.read(), {}};
  if (out.image.isNull())
    out.error = QStringLiteral("Invalid image data: ") + reader.errorString();
  else
    // The shader reads straight RGBA bytes: converted once here, never per paint.
    out.image = out.image.convertToFormat(QImage::Format_RGBA8888);
  return out;
}

// Turns a failed decode back into an exception, now on the awaiting side and with the path that
// the pool job never knew.
QImage decodedOrThrow(const Decoded& decoded, const QString& path) {
  if (decoded.image.isNull()) throw Error(QStringLiteral("Exception"), path + QStringLiteral(": ") + decoded.error);
  return decoded.image;
}

}  // namespace

// Fills in the numbers only; the images stay null until loadFolder sets them. A still set needs
// just size, both scales and exposure, since the other keys have defaults.
PhotorealPlates PhotorealPlates::fromJson(const QJsonObject& o) {
  PhotorealPlates p;
  const QJsonValue size = o.value(QLatin1String("size"));
  if (size.isUndefined()) throw formatError(QStringLiteral("plate.json has no \"size\""));
  // toArray() gives an empty array for any other kind of value, so the tests below can run in one
  // condition.
  const QJsonArray wh = size.toArray();
  if (!size.isArray() || wh.size() != 2 || !wh.at(0).isDouble() || !wh.at(1).isDouble())
    throw formatError(QStringLiteral("plate.json: \"size\" is no list of two numbers"));
  const double w = wh.at(0).toDouble();
  const double h = wh.at(1).toDouble();
  if (!(w > 0 && w <= kMaxPlateSide && h > 0 && h <= kMaxPlateSide))
    throw formatError(QStringLiteral("plate.json: \"size\" must be two positive numbers up to 8192"));
  p.size = QSizeF(w, h);

  p.diffuseScale = scaleOf(o, QLatin1String("diffuse_scale"));
  p.sheenScale = scaleOf(o, QLatin1String("sheen_scale"));
  p.exposure = requiredNumber(o, QLatin1String("exposure"));
  if (!(p.exposure >= 0 && p.exposure <= kMaxExposure))
    throw formatError(QStringLiteral("plate.json: \"exposure\" must be from 0 to 1e6"));

  p.cols = countOf(o, QLatin1String("cols"), kMaxGrid);
  p.rows = countOf(o, QLatin1String("rows"), kMaxGrid);
  // A 4 x 3 grid takes up to 12 frames. With 10 the last two cells stay unused, while 13 is
  // refused below.
  p.frames = countOf(o, QLatin1String("frames"), kMaxFrames);
  // Frames past the grid's cells would be read from outside the images.
  if (p.frames > p.cols * p.rows)
    throw formatError(QStringLiteral("plate.json: %1 frames do not fit a grid of %2 x %3")
                          .arg(p.frames)
                          .arg(p.cols)
                          .arg(p.rows));

  const QJsonValue fps = o.value(QLatin1String("fps"));
  if (!fps.isUndefined()) {
    if (!fps.isDouble()) throw formatError(QStringLiteral("plate.json: \"fps\" is no number"));
    p.fps = fps.toDouble();
    if (!(p.fps >= 0 && p.fps <= kMaxFps))
      throw formatError(QStringLiteral("plate.json: \"fps\" must be from 0 to 240"));
  }

  // Any text is accepted and kept as it stands; v3() is true for exactly "v3", so an unknown name
  // counts as not v3.
  const QJsonValue layout = o.value(QLatin1String("layout"));
  if (!layout.isUndefined()) {
    if (!layout.isString()) throw formatError(QStringLiteral("plate.json: \"layout\" is no text"));
    p.layout = layout.toString();
  }
  return p;
}

QCoro::Task<std::shared_ptr<const PhotorealPlates>> PhotorealPlates::load(QString folder) {
  return PhotorealPlateCache::app().load(std::move(folder));
}

PhotorealAssetSource::~PhotorealAssetSource() = default;

// Reads synchronously despite being a coroutine; a failure is stored in the task and thrown where
// it is awaited. An empty file is no error here: the JSON parser or image decoder refuses it
// later.
QCoro::Task<QByteArray> ResourcePhotorealAssets::read(QString path) {
  initPhotorealAssets();
  QFile file(QStringLiteral(":/") + path);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Exception"), QStringLiteral("Unable to load asset: \"") + path + u'"');
  co_return file.readAll();
}

namespace {

struct AppCache {
  PhotorealPlateCache cache{std::make_shared<ResourcePhotorealAssets>()};
};

// Returns a reference to the pointer so that setAppForTesting can assign through it. The cache
// isn't owned, so a test must set nullptr again before its cache is destroyed.
PhotorealPlateCache*& cacheOverride() {
  static PhotorealPlateCache* override = nullptr;
  return override;
}

}  // namespace

PhotorealPlateCache::PhotorealPlateCache(std::shared_ptr<PhotorealAssetSource> source) : source_(std::move(source)) {}

// The override is looked up on each call, so it also takes effect after the real cache has been
// built, and that cache keeps its entries meanwhile.
PhotorealPlateCache& PhotorealPlateCache::app() {
  if (cacheOverride()) return *cacheOverride();
  static AppCache app;
  return app.cache;
}

void PhotorealPlateCache::setAppForTesting(PhotorealPlateCache* cache) { cacheOverride() = cache; }

// The folder text is the key exactly as given: the same folder with a trailing slash would be
// loaded a second time as a separate entry.
QCoro::Task<std::shared_ptr<const PhotorealPlates>> PhotorealPlateCache::load(QString folder) {
  auto it = loads_.find(folder);
  if (it == loads_.end()) {
    // In the map before the load runs, so that a caller during it joins it.
    it = loads_.insert(folder, Completer<std::shared_ptr<const PhotorealPlates>>());
    // loadFolder is static and gets its own reference to the source, so the running load doesn't
    // reach back into this cache object.
    startDetached(
        Completer<std::shared_ptr<const PhotorealPlates>>::completeFrom(it.value(), loadFolder(source_, folder)));
  }
  // Hit and miss both end here. Nothing removes an entry, which is why a failure is kept as well.
  return it.value().future();
}

// The manifest is parsed first, so broken JSON fails before any image is read. Its numbers are
// checked after the decodes but ahead of their results: with a bad scale and a bad image, the
// scale is reported.
QCoro::Task<std::shared_ptr<const PhotorealPlates>> PhotorealPlateCache::loadFolder(
    std::shared_ptr<PhotorealAssetSource> source, QString folder) {
  const QString jsonPath = folder + QStringLiteral("/plate.json");
  const QByteArray text = co_await source->read(jsonPath);
  const QJsonObject json = parseObject(text, jsonPath);

  // The three images are read in order and decoded side by side.
  const QString uvPath = folder + QStringLiteral("/uv.webp");
  const QString shadePath = folder + QStringLiteral("/shade.webp");
  const QString propsPath = folder + QStringLiteral("/props.webp");
  // Each decode starts as soon as its own bytes are there and overlaps with the next read. The
  // bytes are moved into the job, so this coroutine must not use them afterwards.
  QByteArray uvBytes = co_await source->read(uvPath);
  QFuture<Decoded> uv = QtConcurrent::run(decodeFirstFrame, std::move(uvBytes));
  QByteArray shadeBytes = co_await source->read(shadePath);
  QFuture<Decoded> shade = QtConcurrent::run(decodeFirstFrame, std::move(shadeBytes));
  QByteArray propsBytes = co_await source->read(propsPath);
  QFuture<Decoded> props = QtConcurrent::run(decodeFirstFrame, std::move(propsBytes));
  // All three jobs are awaited before a result is judged; a bad image arrives as a value, so it
  // doesn't cut the other waits short.
  const Decoded uvImage = co_await uv;
  const Decoded shadeImage = co_await shade;
  const Decoded propsImage = co_await props;

  auto plates = std::make_shared<PhotorealPlates>(PhotorealPlates::fromJson(json));
  plates->uv = decodedOrThrow(uvImage, uvPath);
  plates->shade = decodedOrThrow(shadeImage, shadePath);
  plates->props = decodedOrThrow(propsImage, propsPath);
  // A grid of 8 x 4 needs images at least 8 pixels wide and 4 high. The images may differ in
  // resolution from each other and from the plate size.
  for (const QImage* image : {&plates->uv, &plates->shade, &plates->props}) {
    // Every cell of the grid needs a pixel of its own.
    if (image->width() < plates->cols || image->height() < plates->rows)
      throw formatError(folder + QStringLiteral(": an image is smaller than its frame grid"));
  }
  // The set is writable up to here; from now on callers share it through a pointer to const.
  co_return std::shared_ptr<const PhotorealPlates>(std::move(plates));
}

// ---------------------------------------------------------------- shader

namespace {

// The outer optional tells whether a load was ever started, the inner one whether it gave a usable
// program.
std::optional<Completer<std::optional<FragmentProgram>>>& jerseyProgram() {
  static std::optional<Completer<std::optional<FragmentProgram>>> program;
  return program;
}

}  // namespace

QCoro::Task<std::optional<FragmentProgram>> PhotorealShaders::jersey() {
  auto& program = jerseyProgram();
  // The checked load runs synchronously within the first call. A result of none is kept too, so
  // later calls don't try again until resetForTesting.
  if (!program) {
    program.emplace();
    program->complete(
        loadCheckedPhotorealShader(jerseyAsset(), &PhotorealShaders::configureJerseyProbe, QStringLiteral("jersey shader")));
  }
  return program->future();
}

// Describes a 4 x 4 paint, matching the checker's probe square, of a 1 x 1 plate in a grid of one
// cell, at frame 0 without blend or sheen. The scales, exposure, gain and knee are 1.
void PhotorealShaders::configureJerseyProbe(FragmentShader& shader, const QImage& image) {
  static constexpr float kProbe[16] = {4, 4, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0};
  for (int i = 0; i < 16; ++i) shader.setFloat(i, kProbe[i]);
  for (int i = 0; i < 4; ++i) shader.setImageSampler(i, image);
}

void PhotorealShaders::resetForTesting() { jerseyProgram().reset(); }

// ---------------------------------------------------------------- painter

PhotorealFrame PhotorealFrame::at(double t, int frames) {
  // With 4 frames, t = 5.25 gives frame 1, next 2, blend 0.25; t = -0.25 floors to -1 and gives
  // frame 3, next 0, blend 0.75.
  PhotorealFrame out;
  if (frames < 1) frames = 1;
  if (!std::isfinite(t)) t = 0;
  // floor instead of truncation keeps the blend from going negative for positions below zero.
  const double f = std::floor(t);
  out.blend = t - f;
  // The frame count is small; the position may be anything: reduce it in double first.
  double m = std::fmod(f, double(frames));
  // fmod keeps the sign of its first argument, so -1 over 4 frames stays -1 and is lifted to 3
  // here.
  if (m < 0) m += frames;
  out.frame = std::clamp(int(m), 0, frames - 1);
  // The last frame blends into the first. A set of one frame gets itself as the next.
  out.next = (out.frame + 1) % frames;
  return out;
}

PhotorealPainter::PhotorealPainter(FragmentShader shader, std::shared_ptr<const PhotorealPlates> plates, QImage texture,
                                   double jerseyParameter, std::shared_ptr<PhotorealFramePosition> frame,
                                   bool phoneMotion)
    : shader_(std::move(shader)),
      plates_(std::move(plates)),
      texture_(std::move(texture)),
      jerseyParameter_(jerseyParameter),
      frame_(std::move(frame)),
      phoneMotion_(phoneMotion) {}

// Works on a copy of the shader, so the const painter keeps its own unchanged. The plates must not
// be null: paint() tests for that, a direct caller has to do so itself.
FragmentShader PhotorealPainter::configured(QSizeF size) const {
  FragmentShader s = shader_;
  const PhotorealPlates& p = *plates_;
  // Without a shared position the set stands still at frame 0 with no blend.
  const double t = frame_ ? frame_->value() : 0.0;
  const PhotorealFrame at = PhotorealFrame::at(t, p.frames);
  // The place in this array is the uniform's index, so entries can't be reordered or dropped
  // without changing the shader. Reciprocals are taken in double and narrowed last; the scale
  // bounds keep them within 1e-6 to 1e6.
  const float floats[20] = {float(size.width()),
                            float(size.height()),
                            float(p.size.width()),
                            float(p.size.height()),
                            float(1.0 / p.diffuseScale),
                            float(1.0 / p.sheenScale),
                            float(p.exposure),
                            float(jerseyParameter_),
                            0.6f,
                            1.0f,
                            0.86f,
                            float(at.blend),
                            float(p.cols),
                            float(p.rows),
                            float(at.frame),
                            float(at.next),
                            phoneMotion_ ? 1.0f : 0.0f,
                            0.03f,
                            0.0f,
                            0.0f};
  for (int i = 0; i < 20; ++i) s.setFloat(i, floats[i]);
  s.setImageSampler(0, p.uv);
  s.setImageSampler(1, p.shade);
  s.setImageSampler(2, texture_);
  s.setImageSampler(3, p.props);
  return s;
}

void PhotorealPainter::paint(QPainter& painter, QSizeF size) const {
  // Null plates or a side of zero or less draw nothing, which also keeps configured() from
  // dereferencing a null pointer.
  if (!plates_ || size.isEmpty()) return;
  configured(size).paint(painter, QRectF(QPointF(0, 0), size));
}

bool PhotorealPainter::shouldRepaint(const PhotorealPainter& old) const {
  // Copies of one QImage share a cache key, so an unchanged texture passed to a new painter
  // compares equal without looking at pixels. The frame position is compared as an object, not by
  // its current value.
  return !(old.texture_.cacheKey() == texture_.cacheKey() && old.plates_ == plates_ && old.frame_ == frame_ &&
           old.phoneMotion_ == phoneMotion_);
}

}  // namespace qor
