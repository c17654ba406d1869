/*
 * Decodes the JSON of a plate set into typed structs and answers lookups on them. The text is
 * parsed twice: QJsonDocument supplies the values, a pull reader the written order of the keys,
 * and keysOf joins the two by object path. Section readers return nothing for malformed input, so
 * a bad optional section drops out while the rest stands, but a few wrongly typed numbers throw
 * and end the whole read. Lookups go by name and often fall back to a first entry, which is why
 * the written order is carried along.
 */
#include "app/features/briefing_room/scene/plate_manifest.h"

#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/json_pull_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qor {

// These names are also the keys that PlateManifest::fromJson looks up under "passes", so changing
// one changes which manifests are understood.
QString lightGroupName(LightGroup group) {
  switch (group) {
    case LightGroup::ambient: return QStringLiteral("ambient");
    case LightGroup::down: return QStringLiteral("down");
    case LightGroup::led: return QStringLiteral("led");
    case LightGroup::window: return QStringLiteral("window");
    case LightGroup::screen: return QStringLiteral("screen");
    case LightGroup::board: return QStringLiteral("board");
    case LightGroup::galley: return QStringLiteral("galley");
  }
  // Reached only by a value outside the enumerators; the result is then a null string.
  return {};
}

QString toString(LightGroup group) { return QStringLiteral("LightGroup.") + lightGroupName(group); }

// ---------------------------------------------------------------- key order

namespace {

// Walks one value; false once the reader has failed.
bool walkKeys(JsonPullReader& reader, const QString& path, JsonKeyOrder& order) {
  // Recurses into objects only. {"windows": {"day": {...}}} records "windows" under "", "day"
  // under "/windows" and the pass's own keys under "/windows/day". Any other value is skipped
  // whole, so objects inside an array, such as the logo slots, get no entry.
  switch (reader.peek()) {
    case JsonPullReader::Kind::object: {
      if (!reader.beginObject()) return false;
      QStringList keys;
      QByteArrayView key;
      while (reader.nextKey(key)) {
        const QString name = QString::fromUtf8(key);
        keys << name;
        if (!walkKeys(reader, path + u'/' + name, order)) return false;
      }
      // The key loop stops both at the end of the object and on an error, so the failure has to be
      // asked for before the keys are recorded.
      if (reader.failed()) return false;
      // A second object at the same path replaces the first one's list. A key repeated inside one
      // object stays in the list twice; keysOf drops the repeat.
      order.insert(path, keys);
      return true;
    }
    case JsonPullReader::Kind::none: return false;
    default: return reader.skipValue();
  }
}

}  // namespace

JsonKeyOrder jsonKeyOrder(const QByteArray& text) {
  JsonKeyOrder order;
  JsonPullReader reader(text);
  // All or nothing: a partly walked text or trailing content gives an empty order, so no reader
  // mixes written order for some objects with sorted order for others.
  if (!walkKeys(reader, QString(), order) || !reader.atEnd() || reader.failed()) return {};
  return order;
}

namespace {

// The object's keys in written order when known; keys the order does not
// know (a text it could not walk) follow in sorted order. A key written
// twice counts once, where QJsonObject keeps its value.
QStringList keysOf(const QJsonObject& object, const JsonKeyOrder& order, const QString& path) {
  // For an order of night, day, day and an object holding day, dusk and night, the result is
  // night, day, dusk: the known keys first, the unlisted one after them.
  QStringList out;
  QSet<QString> seen;
  const auto it = order.constFind(path);
  if (it != order.cend()) {
    for (const QString& key : *it) {
      if (object.contains(key) && !seen.contains(key)) {
        seen.insert(key);
        out << key;
      }
    }
  }
  for (auto k = object.begin(); k != object.end(); ++k) {
    if (!seen.contains(k.key())) out << k.key();
  }
  return out;
}

Error typeError(const QString& message) { return Error(QStringLiteral("TypeError"), message); }

// A finite JSON number. JSON has no NaN, but a text like 1e999 decodes to
// infinity, which no geometry or uniform may hold.
std::optional<double> finiteNumber(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

bool positiveNumber(const QJsonValue& v) {
  // A missing key reads as an undefined value, which is no number, so absent and zero are refused
  // alike.
  const auto d = finiteNumber(v);
  return d && *d > 0;
}

std::optional<QString> text(const QJsonValue& v) {
  // toString() gives an empty string for other types, so the type is checked first to tell "no
  // text" from an empty text, which is accepted.
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

// [x, y, ...]: at least two entries, the first two numbers.
std::optional<QPointF> pointOf(const QJsonValue& v) {
  if (!v.isArray()) return std::nullopt;
  const QJsonArray a = v.toArray();
  if (a.size() < 2) return std::nullopt;
  const auto x = finiteNumber(a.at(0));
  const auto y = finiteNumber(a.at(1));
  if (!x || !y) return std::nullopt;
  return QPointF(*x, *y);
}

// One bad corner refuses the whole quad. The corners are kept in the order written; whether they
// really run clockwise from the top left is not checked.
std::optional<PlateQuad> quadOf(const QJsonValue& v) {
  if (!v.isArray()) return std::nullopt;
  const QJsonArray a = v.toArray();
  if (a.size() != 4) return std::nullopt;
  PlateQuad quad;
  for (int i = 0; i < 4; ++i) {
    const auto p = pointOf(a.at(i));
    if (!p) return std::nullopt;
    quad[std::size_t(i)] = *p;
  }
  return quad;
}

// [x, y, w, h]: exactly four numbers. A rectangle without area places
// nothing, so it counts as malformed.
std::optional<QRectF> rectOf(const QJsonValue& v) {
  if (!v.isArray()) return std::nullopt;
  const QJsonArray a = v.toArray();
  if (a.size() != 4) return std::nullopt;
  double n[4];
  for (int i = 0; i < 4; ++i) {
    const auto d = finiteNumber(a.at(i));
    if (!d) return std::nullopt;
    n[i] = *d;
  }
  // Only width and height are bounded. x and y may be negative, and nothing here holds the
  // rectangle inside 0..1.
  if (!(n[2] > 0) || !(n[3] > 0)) return std::nullopt;
  return QRectF(n[0], n[1], n[2], n[3]);
}

// {"file": text}: the file.
std::optional<QString> fileOf(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  return text(v.toObject().value(QLatin1String("file")));
}

// An object of passes, valid ones kept in written order.
NamedPasses passesOf(const QJsonValue& v, const JsonKeyOrder& order, const QString& path) {
  NamedPasses out;
  if (!v.isObject()) return out;
  const QJsonObject o = v.toObject();
  for (const QString& key : keysOf(o, order, path)) {
    // A malformed entry drops out alone, so "the first pass" later means the first valid one: if
    // "dawn" has scale 0 and "day" follows it, "day" is first.
    if (auto pass = PassRef::fromJson(o.value(key))) out.append({key, *pass});
  }
  return out;
}

// Terrain -> passes; a terrain is kept when at least one pass is.
TerrainPasses terrainsOf(const QJsonObject& o, const JsonKeyOrder& order, const QString& path, const QString& skip = {}) {
  TerrainPasses out;
  for (const QString& key : keysOf(o, order, path)) {
    if (key == skip) continue;
    const QJsonValue inner = o.value(key);
    if (!inner.isObject()) continue;
    // The path must be built exactly as walkKeys builds it; a mismatch raises no error, the keys
    // would just come back sorted.
    NamedPasses passes = passesOf(inner, order, path + u'/' + key);
    // Leaving out terrains without passes keeps every inner list non-empty, which the fallbacks to
    // first() build on.
    if (!passes.isEmpty()) out.append({key, std::move(passes)});
  }
  return out;
}

// The pointer leads into the list passed in and is good only while that list lives unchanged.
const NamedPasses* findTerrain(const TerrainPasses& terrains, const QString& name) {
  for (const auto& [key, passes] : terrains) {
    if (key == name) return &passes;
  }
  return nullptr;
}

std::optional<PassRef> findPass(const NamedPasses& passes, const QString& name) {
  for (const auto& [key, pass] : passes) {
    if (key == name) return pass;
  }
  return std::nullopt;
}

// The terrain's passes, else the village's, else the first terrain's.
const NamedPasses* terrainOrFallback(const TerrainPasses& terrains, const QString& terrain) {
  // An empty list must leave here, since the last fallback takes first(). With "desert" and
  // "village" listed, asking for "coast" gives the village.
  if (terrains.isEmpty()) return nullptr;
  if (const auto* p = findTerrain(terrains, terrain)) return p;
  if (const auto* p = findTerrain(terrains, QStringLiteral("village"))) return p;
  return &terrains.first().second;
}

}  // namespace

// ---------------------------------------------------------------- sections

std::optional<PassRef> PassRef::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const auto file = text(o.value(QLatin1String("file")));
  const QJsonValue scale = o.value(QLatin1String("scale"));
  if (!file || !positiveNumber(scale)) return std::nullopt;
  return PassRef{*file, scale.toDouble()};
}

std::optional<KitLayerRef> KitLayerRef::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const auto dir = text(o.value(QLatin1String("dir")));
  const auto rect = rectOf(o.value(QLatin1String("rect")));
  if (!dir || !rect) return std::nullopt;
  return KitLayerRef{*dir, *rect};
}

std::optional<LogoSlotRef> LogoSlotRef::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const auto id = text(o.value(QLatin1String("id")));
  if (!id) return std::nullopt;
  LogoSlotRef slot;
  slot.id = *id;
  // A source or tone of the wrong type silently keeps its default, unlike the aspect below, which
  // throws.
  if (const auto source = text(o.value(QLatin1String("source")))) slot.source = *source;
  if (const auto tone = text(o.value(QLatin1String("tone")))) slot.tone = *tone;
  const QJsonValue aspect = o.value(QLatin1String("aspect"));
  // Only an absent key is undefined. "aspect": null is present and no number, so it throws.
  if (!aspect.isUndefined()) {
    if (!aspect.isDouble()) throw typeError(QStringLiteral("logo slot \"%1\": \"aspect\" is no number").arg(*id));
    // Out-of-range values are pulled in rather than refused: 0.02, 0 and negative ones become 0.1,
    // and 25 becomes 10.
    const double a = aspect.toDouble();
    // An infinite aspect is the widest one; the clamp keeps it a cell.
    slot.aspect = std::isnan(a) ? 1.0 : std::clamp(a, 0.1, 10.0);
  }
  return slot;
}

std::optional<LogoLayerRef> LogoLayerRef::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const auto rect = rectOf(o.value(QLatin1String("rect")));
  const QJsonValue size = o.value(QLatin1String("size"));
  const auto uv = text(o.value(QLatin1String("uv")));
  const auto slotFile = text(o.value(QLatin1String("slot")));
  const auto shade = text(o.value(QLatin1String("shade")));
  const QJsonValue slots = o.value(QLatin1String("slots"));
  // Missing or misshapen parts give no layer before any slot is read, so such a layer cannot
  // throw.
  if (!rect || !size.isArray() || size.toArray().size() != 2 || !uv || !slotFile || !shade || !slots.isArray())
    return std::nullopt;
  LogoLayerRef layer;
  layer.rect = *rect;
  layer.uvFile = *uv;
  layer.slotFile = *slotFile;
  layer.shadeFile = *shade;
  // Slots without an id are dropped, but a type error from a slot's aspect passes through and ends
  // the read.
  for (const QJsonValue& entry : slots.toArray()) {
    if (auto slot = LogoSlotRef::fromJson(entry)) layer.slots.append(*slot);
  }
  // Counts the slots that were kept, not the entries written: 16 entries of which one has no id
  // still make a layer of 15.
  if (layer.slots.isEmpty() || layer.slots.size() > kMaxSlots) return std::nullopt;
  const QJsonArray wh = size.toArray();
  // These checks come after the slot count, so a layer already turned down does not throw here.
  // The numbers are tested for their type only; the layer stores neither the size nor the scales
  // checked below.
  if (!wh.at(0).isDouble() || !wh.at(1).isDouble()) throw typeError(QStringLiteral("logo layer: \"size\" is no pair of numbers"));
  for (QLatin1String key : {QLatin1String("diffuse_scale"), QLatin1String("gloss_scale")}) {
    const QJsonValue v = o.value(key);
    if (!v.isUndefined() && !v.isDouble()) throw typeError(QStringLiteral("logo layer: \"%1\" is no number").arg(key));
  }
  return layer;
}

std::optional<JerseyLayerRef> JerseyLayerRef::fromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  if (!rectOf(o.value(QLatin1String("rect"))) || !text(o.value(QLatin1String("uv"))) ||
      !text(o.value(QLatin1String("shade"))) || !o.value(QLatin1String("diffuse_scale")).isDouble())
    return std::nullopt;
  const QJsonValue sheen = o.value(QLatin1String("sheen_scale"));
  if (!sheen.isUndefined() && !sheen.isDouble()) throw typeError(QStringLiteral("jersey layer: \"sheen_scale\" is no number"));
  return JerseyLayerRef{};
}

std::optional<OutsideRef> OutsideRef::fromJson(const QJsonValue& outside, const QJsonValue& tint,
                                               const JsonKeyOrder& order, const QString& path) {
  if (!outside.isObject()) return std::nullopt;
  OutsideRef ref;
  ref.views = terrainsOf(outside.toObject(), order, path);
  // Since a ref from here has at least one terrain with at least one pass, of() finds a view
  // whatever names it is asked for.
  if (ref.views.isEmpty()) return std::nullopt;
  // A missing or non-numeric tint keeps the default without an error; 1.5 is stored as 1.
  if (const auto t = finiteNumber(tint)) ref.tint = std::clamp(*t, 0.0, 1.0);
  return ref;
}

std::optional<PassRef> OutsideRef::of(const QString& terrain, const QString& daylight) const {
  // The terrain is settled first and never reconsidered for the daylight: if "desert" has only a
  // night pass, asking for desert by day gives desert's night, not the village's day.
  const NamedPasses* passes = terrainOrFallback(views, terrain);
  if (!passes || passes->isEmpty()) return std::nullopt;
  if (auto p = findPass(*passes, daylight)) return p;
  if (auto p = findPass(*passes, QStringLiteral("day"))) return p;
  return passes->first().second;
}

std::optional<StepInRef> StepInRef::fromJson(const QJsonValue& json, const JsonKeyOrder& order, const QString& path) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  const auto file = text(o.value(QLatin1String("file")));
  // The frame rate must be valid for the clip to count, yet it is not stored.
  if (!file || !positiveNumber(o.value(QLatin1String("fps")))) return std::nullopt;
  // Truncated; a count past any clip this scene plays is malformed, never a loop bound.
  const auto frames = jsonInteger<int>(o.value(QLatin1String("frames")), OutOfRange::refuse);
  // Both ends of the range are allowed: 2 and 4096 pass, 1 and 4097 give no clip.
  if (!frames || *frames < 2 || *frames > kMaxFrames) return std::nullopt;

  StepInRef ref;
  ref.file = *file;
  ref.frames = *frames;
  ref.dataFile = text(o.value(QLatin1String("data")));

  const QJsonValue scales = o.value(QLatin1String("scales"));
  if (scales.isObject()) {
    const QJsonObject s = scales.toObject();
    // Sorted order is good enough here because scales and tints go into hashes and are looked up
    // by name. Entries that fail the check are skipped; the names themselves are not checked.
    for (auto it = s.begin(); it != s.end(); ++it) {
      if (positiveNumber(it.value())) ref.scales.insert(it.key(), it.value().toDouble());
    }
  }
  const QJsonValue tints = o.value(QLatin1String("window_tint"));
  if (tints.isObject()) {
    const QJsonObject t = tints.toObject();
    for (auto it = t.begin(); it != t.end(); ++it) {
      if (!it.value().isArray()) continue;
      const QJsonArray rgb = it.value().toArray();
      // A tint is kept whole or not at all: exactly three finite numbers, with no clamping.
      if (rgb.size() != 3) continue;
      const auto r = finiteNumber(rgb.at(0));
      const auto g = finiteNumber(rgb.at(1));
      const auto b = finiteNumber(rgb.at(2));
      if (r && g && b) ref.windowTint.insert(it.key(), {*r, *g, *b});
    }
  }
  const QJsonValue outside = o.value(QLatin1String("outside"));
  if (outside.isObject()) {
    const QJsonObject out = outside.toObject();
    const QString outPath = path + QStringLiteral("/outside");
    // "_sky" is written beside the terrains in the same object. It is read separately and then
    // skipped below; otherwise it would count as a terrain and could become the fallback when
    // written first.
    ref.sky = passesOf(out.value(QLatin1String("_sky")), order, outPath + QStringLiteral("/_sky"));
    ref.outside = terrainsOf(out, order, outPath, QStringLiteral("_sky"));
  }
  // Neither number is clamped, unlike the tint in OutsideRef; a missing or unusable one keeps the
  // default.
  if (const auto g = finiteNumber(o.value(QLatin1String("glass_tint")))) ref.glassTint = *g;
  if (const auto n = finiteNumber(o.value(QLatin1String("night_from_dusk")))) ref.nightFromDusk = *n;
  return ref;
}

std::optional<PassRef> StepInRef::outsideOf(const QString& terrain, const QString& skyName) const {
  const NamedPasses* passes = terrainOrFallback(outside, terrain);
  if (!passes || passes->isEmpty()) return std::nullopt;
  // Unlike OutsideRef::of there is no step through "day": a sky name the terrain lacks goes
  // straight to its first pass.
  if (auto p = findPass(*passes, skyName)) return p;
  return passes->first().second;
}

std::optional<PassRef> StepInRef::skyOf(const QString& skyName) const {
  if (auto p = findPass(sky, skyName)) return p;
  // Searching an empty list just finds nothing; first() is what needs this check.
  if (sky.isEmpty()) return std::nullopt;
  return sky.first().second;
}

// ---------------------------------------------------------------- manifest

std::optional<PlateManifest> PlateManifest::fromJson(const QJsonValue& json, const JsonKeyOrder& order) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject o = json.toObject();
  // Width and height are required but not kept; the geometry is normalised and takes its size from
  // the caller of quad().
  if (!positiveNumber(o.value(QLatin1String("width"))) || !positiveNumber(o.value(QLatin1String("height"))))
    return std::nullopt;

  PlateManifest m;
  const QJsonValue passes = o.value(QLatin1String("passes"));
  if (passes.isObject()) {
    const QJsonObject p = passes.toObject();
    // Goes through the known groups instead of the object's keys, so unknown names under "passes"
    // are ignored.
    for (LightGroup group : kLightGroups) {
      if (auto pass = PassRef::fromJson(p.value(lightGroupName(group)))) m.passes.insert(group, *pass);
    }
  }
  // Read in written order because anyWindow() hands out the first entry.
  m.windows = passesOf(o.value(QLatin1String("windows")), order, QStringLiteral("/windows"));

  const QJsonValue quads = o.value(QLatin1String("quads"));
  if (quads.isObject()) {
    const QJsonObject q = quads.toObject();
    for (auto it = q.begin(); it != q.end(); ++it) {
      // A malformed quad is left out on its own, and quad() then returns none for that name; the
      // anchors below are filtered in the same way.
      if (auto quad = quadOf(it.value())) m.quads.insert(it.key(), *quad);
    }
  }
  const QJsonValue anchors = o.value(QLatin1String("anchors"));
  if (anchors.isObject()) {
    const QJsonObject a = anchors.toObject();
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (auto p = pointOf(it.value())) m.anchors.insert(it.key(), *p);
    }
  }

  m.maskFile = fileOf(o.value(QLatin1String("masks")));
  m.glare = PassRef::fromJson(o.value(QLatin1String("glare")));
  // The result is dropped; the call matters for the type error it can throw. Without it, a
  // manifest with a non-numeric "sheen_scale" in an otherwise valid jersey layer would load.
  JerseyLayerRef::fromJson(o.value(QLatin1String("jersey_layer")));
  m.logoLayer = LogoLayerRef::fromJson(o.value(QLatin1String("logo_layer")));
  m.kitLayer = KitLayerRef::fromJson(o.value(QLatin1String("kit_layer")));
  m.depthFile = fileOf(o.value(QLatin1String("depth")));
  m.outside = OutsideRef::fromJson(o.value(QLatin1String("outside")), o.value(QLatin1String("outside_tint")), order);
  m.boardMaskFile = fileOf(o.value(QLatin1String("board_mask")));
  m.stepIn = StepInRef::fromJson(o.value(QLatin1String("stepin")), order);
  // A manifest returned here may still lack passes, windows or the mask; complete() answers that
  // separately.
  return m;
}

std::optional<PlateManifest> PlateManifest::fromJsonText(const QByteArray& text) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  // Broken JSON and a root that is not an object both end here, before the text is walked a second
  // time for its key order.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return fromJson(doc.object(), jsonKeyOrder(text));
}

QStringList PlateManifest::files() const {
  QStringList out;
  QSet<QString> seen;
  const auto add = [&](const QString& file) {
    if (seen.contains(file)) return;
    seen.insert(file);
    out << file;
  };
  // The map iterates in the order of the LightGroup enumerators, whatever order the manifest lists
  // the passes in. A file shared by several entries stays at its first place. The kit folder, the
  // outside views and the step-in files are not part of this list.
  for (auto it = passes.cbegin(); it != passes.cend(); ++it) add(it.value().file);
  for (const auto& [name, pass] : windows) add(pass.file);
  if (maskFile) add(*maskFile);
  if (glare) add(glare->file);
  if (logoLayer) {
    for (const QString& f : logoLayer->files()) add(f);
  }
  if (depthFile) add(*depthFile);
  if (boardMaskFile) add(*boardMaskFile);
  return out;
}

bool PlateManifest::complete() const {
  for (LightGroup group : kLightGroups) {
    // The window group is exempt because its light comes from the windows list, where a single
    // entry is enough: windowFor() falls back to it for every time of day. This looks at the
    // manifest only, not at whether the images could be loaded.
    if (group != LightGroup::window && !passes.contains(group)) return false;
  }
  return !windows.isEmpty() && maskFile.has_value();
}

std::optional<PassRef> PlateManifest::windowFor(const QString& timeOfDay) const {
  // With "dusk" and "day" written in that order, asking for "night" gives the dusk pass.
  if (auto p = findPass(windows, timeOfDay)) return p;
  return anyWindow();
}

std::optional<PassRef> PlateManifest::anyWindow() const {
  if (windows.isEmpty()) return std::nullopt;
  return windows.first().second;
}

std::optional<PlateQuad> PlateManifest::quad(const QString& name, QSizeF size) const {
  const auto it = quads.constFind(name);
  if (it == quads.cend()) return std::nullopt;
  PlateQuad out;
  // Each corner is scaled by axis: (0.25, 0.5) at 1920 by 1080 becomes (480, 540). The stored quad
  // stays normalised.
  for (std::size_t i = 0; i < 4; ++i) out[i] = QPointF((*it)[i].x() * size.width(), (*it)[i].y() * size.height());
  return out;
}

}  // namespace qor
