/*
 * Reads the team car's plates and road from the asset pack into shared read-only sets. A load
 * parses its JSON manifest first, then reads the files it names one after another, decoding the
 * pictures on a pool thread; a failure on the way is logged and ends in a null pointer instead of
 * an exception. TeamCarAssets keeps one pending or finished result per layout and one for the
 * road, so later requests join the first load and share its outcome, a failed one included.
 * TeamCarScene brings the road and the layouts together.
 */
#include "app/features/ds_live/car/car_assets.h"

#include "app/core/photoreal/photoreal_shader_check.h"
#include "lib/base/asset_pack.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

// The team car's files ship in the asset pack beside the module: make sure
// it is registered the first time anything reads one.
static void initTeamCarAssets() { qor::ensureAssetPack(); }

namespace qor {

namespace {

const QString kFolder = QStringLiteral("assets/team_car");
const QString kRoadFolder = QStringLiteral("assets/team_car/road");

// Gives nothing unless both the file name and the scale are present with the right type; no
// default scale is filled in here.
std::optional<CarPlateRef> plateRefFrom(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const QJsonValue file = o.value(QLatin1String("file"));
  const QJsonValue scale = o.value(QLatin1String("scale"));
  if (!file.isString() || !scale.isDouble()) return std::nullopt;
  return CarPlateRef{file.toString(), scale.toDouble()};
}

// Accepts exactly four points of exactly two numbers each; one bad point rejects the whole quad.
std::optional<CarQuad> quadFrom(const QJsonValue& value) {
  if (!value.isArray()) return std::nullopt;
  const QJsonArray points = value.toArray();
  if (points.size() != 4) return std::nullopt;
  CarQuad quad{};
  for (qsizetype i = 0; i < 4; ++i) {
    const QJsonValue p = points.at(i);
    if (!p.isArray()) return std::nullopt;
    const QJsonArray xy = p.toArray();
    if (xy.size() != 2 || !xy.at(0).isDouble() || !xy.at(1).isDouble()) return std::nullopt;
    quad[size_t(i)] = QPointF(xy.at(0).toDouble(), xy.at(1).toDouble());
  }
  return quad;
}

// Drops bad entries one by one instead of failing. Whether the rest is enough is decided in
// CarManifest::fromJson(), which refuses a manifest that lost a needed pass this way.
QMap<QString, CarPlateRef> plateRefsFrom(const QJsonValue& value) {
  QMap<QString, CarPlateRef> out;
  if (!value.isObject()) return out;
  const QJsonObject o = value.toObject();
  for (auto it = o.begin(); it != o.end(); ++it)
    if (auto ref = plateRefFrom(it.value())) out.insert(it.key(), *ref);
  return out;
}

// Entries {"file": text}; anything else is skipped.
QMap<QString, QString> filesFrom(const QJsonValue& value) {
  QMap<QString, QString> out;
  if (!value.isObject()) return out;
  const QJsonObject o = value.toObject();
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (!it.value().isObject()) continue;
    const QJsonValue file = it.value().toObject().value(QLatin1String("file"));
    if (file.isString()) out.insert(it.key(), file.toString());
  }
  return out;
}

// Tells two kinds of bad input apart: a value that is not a two-element array gives nothing, while
// a pair holding something other than numbers throws. In loadRoad() both mean no road, but only
// the throw leaves a line in the log.
std::optional<QPointF> pairFrom(const QJsonValue& value, QLatin1String key) {
  if (!value.isArray() || value.toArray().size() != 2) return std::nullopt;
  const QJsonArray a = value.toArray();
  if (!a.at(0).isDouble() || !a.at(1).isDouble())
    throw Error(QStringLiteral("FormatException"), QStringLiteral("\"%1\" holds a value that is no number").arg(key));
  return QPointF(a.at(0).toDouble(), a.at(1).toDouble());
}

// The fallback stands in only for an absent or null value; a value of another type throws, so a
// mistyped setting is not quietly replaced.
double numberOr(const QJsonObject& o, QLatin1String key, double fallback) {
  const QJsonValue v = o.value(key);
  if (v.isUndefined() || v.isNull()) return fallback;
  if (!v.isDouble()) throw Error(QStringLiteral("FormatException"), QStringLiteral("\"%1\" is no number").arg(key));
  return v.toDouble();
}

// The path is put in front of the parser's message because the log line made from it would not
// otherwise say which file was broken.
QJsonValue parseJson(const QByteArray& bytes, const QString& path) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError)
    throw Error(QStringLiteral("FormatException"), path + QStringLiteral(": ") + error.errorString());
  if (doc.isArray()) return doc.array();
  return doc.object();
}

// Runs on a pool thread; failures come back as text, since an exception
// thrown there reaches the awaiting side without its type or message.
struct Decoded {
  QImage image;
  QString error;
};

// The bytes are taken by value because the buffer reads straight from them, so they must live on
// this thread until the reader is done. A single read() takes just the first frame of an animated
// picture.
Decoded decodeFirstFrame(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  Decoded out{reader.read(), {}};
  if (out.image.isNull()) out.error = QStringLiteral("Invalid image data: ") + reader.errorString();
  return out;
}

// The path is a copy owned by the coroutine, independent of the caller's string. A file that
// cannot be opened throws, and the error surfaces where the task is awaited.
QCoro::Task<QByteArray> readResource(QString path) {
  initTeamCarAssets();
  QFile file(QStringLiteral(":/") + path);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Exception"), QStringLiteral("Unable to load asset: \"") + path + u'"');
  co_return file.readAll();
}

}  // namespace

// Refuses a manifest without a numeric width and height, a mask file, a road quad, a quad named
// "main", at least one window and the four needed passes. Other quads and passes that cannot be
// read are just left out, and the glare may be missing.
std::optional<CarManifest> CarManifest::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const QJsonValue width = o.value(QLatin1String("width"));
  const QJsonValue height = o.value(QLatin1String("height"));
  if (!width.isDouble() || !height.isDouble()) return std::nullopt;

  CarManifest m;
  m.size = QSizeF(width.toDouble(), height.toDouble());
  m.passes = plateRefsFrom(o.value(QLatin1String("passes")));
  m.windows = plateRefsFrom(o.value(QLatin1String("windows")));
  if (const QJsonValue quads = o.value(QLatin1String("quads")); quads.isObject()) {
    const QJsonObject q = quads.toObject();
    for (auto it = q.begin(); it != q.end(); ++it)
      if (auto quad = quadFrom(it.value())) m.quads.insert(it.key(), *quad);
  }
  const QJsonValue masks = o.value(QLatin1String("masks"));
  const QJsonValue maskFile = masks.isObject() ? masks.toObject().value(QLatin1String("file")) : QJsonValue();
  const QJsonValue road = o.value(QLatin1String("road"));
  const std::optional<CarQuad> roadQuad =
      road.isObject() ? quadFrom(road.toObject().value(QLatin1String("quad"))) : std::nullopt;

  // Brake and push-to-talk are not in this list because the cabin's lighting can do without them:
  // the program gets the down pass in their place.
  static const QString kNeeded[] = {QStringLiteral("ambient"), QStringLiteral("down"), QStringLiteral("led"),
                                    QStringLiteral("screen")};
  if (!maskFile.isString() || !roadQuad || !m.quads.contains(QStringLiteral("main")) || m.windows.isEmpty())
    return std::nullopt;
  for (const QString& pass : kNeeded)
    if (!m.passes.contains(pass)) return std::nullopt;
  m.mask = maskFile.toString();
  m.road = *roadQuad;
  m.glare = plateRefFrom(o.value(QLatin1String("glare")));
  return m;
}

// A file named by several entries is listed several times; loadPlates() skips the repeats.
QStringList CarManifest::files() const {
  QStringList out;
  for (const CarPlateRef& p : passes) out << p.file;
  for (const CarPlateRef& w : windows) out << w.file;
  out << mask;
  if (glare) out << glare->file;
  return out;
}

// Returns a reference, so a manifest that was not filled by fromJson() needs the static all-zero
// quad to refer to; a parsed one is sure to have "main".
const CarQuad& CarManifest::main() const {
  static const CarQuad none{};
  const auto it = quads.constFind(QStringLiteral("main"));
  return it == quads.cend() ? none : *it;
}

std::optional<CarQuad> CarManifest::quad(const QString& name) const {
  const auto it = quads.constFind(name);
  if (it == quads.constEnd()) return std::nullopt;
  return *it;
}

// A time without a window of its own gets the first window in key order, and an empty map gives a
// blank reference with no lookup failure.
CarPlateRef CarManifest::windowFor(TeamCarTime time) const {
  return windows.value(nameOf(time), windows.isEmpty() ? CarPlateRef{} : windows.first());
}

// The loop's size and tan_half, the frames and the fps must be there, with at least one loop file
// and one sky file. The frame count is only checked, not kept. Speed, pitch and eye height fall
// back to 12, 0 and 1.2 when absent.
std::optional<RoadManifest> RoadManifest::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const QJsonValue loopValue = o.value(QLatin1String("loop"));
  if (!loopValue.isObject()) return std::nullopt;
  const QJsonObject loop = loopValue.toObject();
  const std::optional<QPointF> size = pairFrom(loop.value(QLatin1String("size")), QLatin1String("size"));
  const std::optional<QPointF> tanHalf = pairFrom(loop.value(QLatin1String("tan_half")), QLatin1String("tan_half"));
  const QJsonValue frames = o.value(QLatin1String("frames"));
  const QJsonValue fps = o.value(QLatin1String("fps"));
  if (!size || !tanHalf || !frames.isDouble() || !fps.isDouble()) return std::nullopt;

  RoadManifest m;
  m.loops = filesFrom(o.value(QLatin1String("loops")));
  m.skies = filesFrom(o.value(QLatin1String("skies")));
  if (m.loops.isEmpty() || m.skies.isEmpty()) return std::nullopt;
  m.size = QSizeF(size->x(), size->y());
  m.tanHalf = *tanHalf;
  m.fps = fps.toDouble();
  m.speedMs = numberOr(o, QLatin1String("speed_ms"), 12);
  m.pitchDeg = numberOr(loop, QLatin1String("pitch_deg"), 0);
  m.eyeHeightM = numberOr(loop, QLatin1String("eye_height_m"), 1.2);
  return m;
}

// Tries the asked time, then dusk, then day. With loops for dusk and day only, night gets the dusk
// loop; with a night loop alone, day gets nothing.
std::optional<QString> RoadManifest::loopFor(TeamCarTime time) const {
  for (const QString& key : {nameOf(time), nameOf(TeamCarTime::dusk), nameOf(TeamCarTime::day)})
    if (const auto it = loops.constFind(key); it != loops.constEnd()) return *it;
  return std::nullopt;
}

// Keys are the terrain's name, an underscore and the time's name. The fallback keeps the time and
// gives up the terrain first, so the light still fits the hour; only when flat has no sky for that
// time either does the first one in key order serve.
std::optional<QString> RoadManifest::skyFor(CarTerrain terrain, TeamCarTime time) const {
  const QString at = u'_' + nameOf(time);
  for (const QString& key : {QString(nameOf(terrain) + at), QString(nameOf(CarTerrain::flat) + at)})
    if (const auto it = skies.constFind(key); it != skies.constEnd()) return *it;
  if (skies.isEmpty()) return std::nullopt;
  return skies.first();
}

CarAssetBundle::~CarAssetBundle() = default;

QCoro::Task<QByteArray> ResourceCarAssetBundle::read(QString path) {
  return readResource(std::move(path));
}

// Decodes on a pool thread while the caller is suspended, then turns the error text carried back
// in Decoded into an exception on the awaiting side.
QCoro::Task<QImage> decodeImage(QByteArray bytes) {
  QFuture<Decoded> decoding = QtConcurrent::run(decodeFirstFrame, std::move(bytes));
  Decoded decoded = co_await decoding;
  if (decoded.image.isNull()) throw Error(QStringLiteral("Exception"), decoded.error);
  co_return decoded.image;
}

// Fills each input the plate-light program takes, so that the check at load can run it in full.
// The floats follow the order of plateLightFloats(), here for a plate of 4 by 4, and the one test
// image serves all eight samplers.
void probePlateShader(FragmentShader& shader, const QImage& image) {
  static constexpr float kFloats[33] = {4, 4, 1, 1, 1, 1, 1, 0, 0, 1.1f, 1, 1, 1, 1,    1,    1,    1,
                                        0, 1, 1, 1, 1, 1, 1, 1, 1, 1,    0, 1, 1, 0.5f, 0.5f, 0.25f};
  for (int i = 0; i < 33; ++i) shader.setFloat(i, kFloats[i]);
  for (int s = 0; s < 8; ++s) shader.setImageSampler(s, image);
}

// Gives nothing both for an absent name and for a file that was not loaded, so optional manifest
// entries can be passed in unchecked.
std::optional<QImage> CarPlates::image(const std::optional<QString>& file) const {
  if (!file) return std::nullopt;
  const auto it = images.constFind(*file);
  if (it == images.constEnd()) return std::nullopt;
  return *it;
}

std::optional<QImage> CarPlates::pass(const QString& name) const {
  const auto it = manifest.passes.constFind(name);
  if (it == manifest.passes.constEnd()) return std::nullopt;
  return image(it->file);
}

// A pass the manifest does not name counts as 1, a neutral factor, so plateLightFloats() needs no
// special case for brake or push-to-talk.
double CarPlates::scale(const QString& name) const {
  const auto it = manifest.passes.constFind(name);
  return it == manifest.passes.constEnd() ? 1.0 : it->scale;
}

QCoro::Task<std::shared_ptr<const CarPlates>> CarPlates::load(TeamCarLayout layout) {
  return TeamCarAssets::app().plates(layout);
}

// Returns the loop's bytes as they were read; unlike the skies, loops are not decoded during
// loading.
std::optional<QByteArray> CarRoad::loopBytes(TeamCarTime time) const {
  const std::optional<QString> file = manifest.loopFor(time);
  if (!file) return std::nullopt;
  const auto it = loops.constFind(*file);
  if (it == loops.constEnd()) return std::nullopt;
  return *it;
}

std::optional<QImage> CarRoad::sky(CarTerrain terrain, TeamCarTime time) const {
  const std::optional<QString> file = manifest.skyFor(terrain, time);
  if (!file) return std::nullopt;
  const auto it = skies.constFind(*file);
  if (it == skies.constEnd()) return std::nullopt;
  return *it;
}

QCoro::Task<std::shared_ptr<const CarRoad>> CarRoad::load() {
  return TeamCarAssets::app().road();
}

// Falls back to the other layout when the wanted one failed to load. At least one of the two must
// be set, which TeamCarAssets::scene() makes sure of; on a scene with neither, this would
// dereference null.
const CarPlates& TeamCarScene::platesFor(TeamCarLayout layout) const {
  if (layout == TeamCarLayout::desktop) return desktop ? *desktop : *phone;
  return phone ? *phone : *desktop;
}

QCoro::Task<std::optional<TeamCarScene>> TeamCarScene::load() {
  return TeamCarAssets::app().scene();
}

TeamCarAssets::TeamCarAssets(std::shared_ptr<CarAssetBundle> bundle) : bundle_(std::move(bundle)) {}

// Created on first use and kept for the whole run, so the static load() functions all share one
// set of results.
TeamCarAssets& TeamCarAssets::app() {
  static TeamCarAssets assets(std::make_shared<ResourceCarAssetBundle>());
  return assets;
}

QCoro::Task<std::shared_ptr<const CarPlates>> TeamCarAssets::plates(TeamCarLayout layout) {
  auto it = plates_.find(layout);
  if (it == plates_.end()) {
    // The entry goes in before the load begins, so a request that comes while files are still
    // being read finds it and waits for the same result. The load is detached because it has to go
    // on even if the caller who started it goes away.
    it = plates_.emplace(layout, Completer<std::shared_ptr<const CarPlates>>()).first;
    startDetached(Completer<std::shared_ptr<const CarPlates>>::completeFrom(it->second, loadPlates(layout)));
  }
  return it->second.future();
}

QCoro::Task<std::shared_ptr<const CarRoad>> TeamCarAssets::road() {
  // Same pattern as plates(): the completer exists before the load starts, and a null result is
  // kept and not tried again.
  if (!road_) {
    road_.emplace();
    startDetached(Completer<std::shared_ptr<const CarRoad>>::completeFrom(*road_, loadRoad()));
  }
  return road_->future();
}

QCoro::Task<std::optional<TeamCarScene>> TeamCarAssets::scene() {
  // The road is awaited first because a scene cannot do without it; if it is missing, the plates
  // are not even requested from here. One missing layout is tolerated, two are not.
  std::shared_ptr<const CarRoad> road = co_await this->road();
  if (!road) co_return std::nullopt;
  // One after the other, so the run-wide plate-light check never runs twice.
  std::shared_ptr<const CarPlates> desktop = co_await plates(TeamCarLayout::desktop);
  std::shared_ptr<const CarPlates> phone = co_await plates(TeamCarLayout::phone);
  if (!desktop && !phone) co_return std::nullopt;
  TeamCarScene scene;
  scene.desktop = std::move(desktop);
  scene.phone = std::move(phone);
  scene.road = std::move(road);
  co_return scene;
}

QCoro::Task<std::shared_ptr<const CarPlates>> TeamCarAssets::loadPlates(TeamCarLayout layout) {
  const QString folder = kFolder + u'/' + nameOf(layout);
  std::optional<QString> failure;
  auto plates = std::make_shared<CarPlates>();
  plates->layout = layout;
  try {
    const QString path = folder + QStringLiteral("/plates.json");
    const QByteArray text = co_await bundle_->read(path);
    std::optional<CarManifest> manifest = CarManifest::fromJson(parseJson(text, path));
    // An incomplete manifest ends the load without a log line; broken JSON or an unreadable file
    // throws and is logged below.
    if (!manifest) co_return std::shared_ptr<const CarPlates>();
    plates->manifest = std::move(*manifest);
    // Remembers the names already handled, so a picture shared by several passes or windows is
    // read and decoded once.
    QSet<QString> read;
    for (const QString& file : plates->manifest.files()) {
      if (read.contains(file)) continue;
      read.insert(file);
      const QByteArray bytes = co_await bundle_->read(folder + u'/' + file);
      QImage image = co_await decodeImage(bytes);
      // Stored under the name as the manifest writes it, without the folder, because image() looks
      // it up by that name.
      plates->images.insert(file, std::move(image));
    }
  } catch (const std::exception& e) {
    failure = errorText(e);
  }
  if (failure) {
    log("DsLive", QStringLiteral("team car plates (") + toString(layout) + QStringLiteral("): ") + *failure);
    co_return std::shared_ptr<const CarPlates>();
  }
  // The check runs once for all layouts, and only after a set of plates has loaded. The flag is
  // set whatever the outcome, so a program that is turned down is not tried again; plates without
  // a program are lit by plain painting in buildCabin().
  if (!shaderChecked_) {
    shaderChecked_ = true;
    program_ = loadCheckedPhotorealShader(shaderAsset(), probePlateShader, QStringLiteral("team car"));
  }
  plates->program = program_;
  co_return std::shared_ptr<const CarPlates>(std::move(plates));
}

// Follows loadPlates(), but without a shader, and with two kinds of files: loops are stored as raw
// bytes, skies as decoded images. One unreadable file gives up the whole road, so a road that is
// handed out has each file its manifest names.
QCoro::Task<std::shared_ptr<const CarRoad>> TeamCarAssets::loadRoad() {
  std::optional<QString> failure;
  auto road = std::make_shared<CarRoad>();
  try {
    const QString path = kRoadFolder + QStringLiteral("/road.json");
    const QByteArray text = co_await bundle_->read(path);
    std::optional<RoadManifest> manifest = RoadManifest::fromJson(parseJson(text, path));
    if (!manifest) co_return std::shared_ptr<const CarRoad>();
    road->manifest = std::move(*manifest);
    for (const QString& file : road->manifest.loops) {
      // Several times of day may name the same loop; the map itself serves as the record of what
      // was read.
      if (road->loops.contains(file)) continue;
      const QByteArray bytes = co_await bundle_->read(kRoadFolder + u'/' + file);
      road->loops.insert(file, bytes);
    }
    for (const QString& file : road->manifest.skies) {
      if (road->skies.contains(file)) continue;
      const QByteArray bytes = co_await bundle_->read(kRoadFolder + u'/' + file);
      QImage image = co_await decodeImage(bytes);
      road->skies.insert(file, std::move(image));
    }
  } catch (const std::exception& e) {
    failure = errorText(e);
  }
  if (failure) {
    log("DsLive", QStringLiteral("team car road: ") + *failure);
    co_return std::shared_ptr<const CarRoad>();
  }
  // Handed out as pointer to const, since all callers share this one object.
  co_return std::shared_ptr<const CarRoad>(std::move(road));
}

}  // namespace qor
