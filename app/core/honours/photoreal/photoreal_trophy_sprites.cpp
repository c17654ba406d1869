/*
 * Turns the sprite description's JSON into checked point lists and works out, from a trophy alone,
 * which sprite shows it and what text its medal carries. fromJson() runs each part through small
 * readers that throw on the first fault, so a caller gets a complete description or none. The
 * functions after it read that description without checking again, and rely on the lengths and
 * ranges the readers enforced. Points stay fractions of the sprite until fit() has chosen a box
 * and pointsIn() has scaled them into it. The sweep functions choose two neighbouring frames for a
 * yaw and blend their points.
 */
#include "app/core/honours/photoreal/photoreal_trophy_sprites.h"

#include "app/core/honours/trophy_engraving.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The error text for "size" in fromJson() spells this limit out, so the two must change together.
constexpr double kMaxSpriteSide = 8192;
// Points are fractions of a sprite: a corner far outside it is a broken description.
constexpr double kMaxFraction = 16;
// Frames 1 to 5: every per-frame list needs index 5.
constexpr int kSweepFrames = 5;

// Builds the error and leaves the throw to the caller; each fault found here thus has the same
// type and the same prefix.
Error formatError(const QString& message) {
  return Error(QStringLiteral("FormatException"), QStringLiteral("sprites.json: ") + message);
}

QPointF pointOf(const QJsonValue& v, const QString& where) {
  // toArray() gives an empty array for a value of another type, so it may be called before the
  // type is checked.
  const QJsonArray xy = v.toArray();
  if (!v.isArray() || xy.size() != 2 || !xy.at(0).isDouble() || !xy.at(1).isDouble())
    throw formatError(where + QStringLiteral(" holds a point that is not two numbers"));
  const double x = xy.at(0).toDouble();
  const double y = xy.at(1).toDouble();
  // Written as a negated "all is well" so that NaN, which fails every comparison, is refused too.
  // A coordinate of -16 passes, 16.5 does not.
  if (!(std::isfinite(x) && std::isfinite(y) && std::abs(x) <= kMaxFraction && std::abs(y) <= kMaxFraction))
    throw formatError(where + QStringLiteral(" holds a point out of range"));
  return {x, y};
}

// The count must match exactly: callers index the result by fixed positions, three for a face and
// four for a quad or slot.
SpritePoints pointsOf(const QJsonValue& v, int count, const QString& where) {
  const QJsonArray list = v.toArray();
  if (!v.isArray() || list.size() != count)
    throw formatError(where + QStringLiteral(" is no list of %1 points").arg(count));
  SpritePoints out;
  out.reserve(count);
  for (const QJsonValue& p : list) out.append(pointOf(p, where));
  return out;
}

QJsonObject objectOf(const QJsonObject& o, const QString& key, bool required) {
  const QJsonValue v = o.value(key);
  // Undefined means the key is missing. A JSON null is a value, so it goes on to the type check
  // and is refused even where the key is optional.
  if (v.isUndefined()) {
    if (required) throw formatError(QStringLiteral("has no \"") + key + u'"');
    return {};
  }
  if (!v.isObject()) throw formatError(u'"' + key + QStringLiteral("\" is no object"));
  return v.toObject();
}

SpritePoints frontQuad(const QJsonObject& o, const QString& key) {
  const QJsonObject entry = objectOf(o, key, true);
  if (!entry.contains(QLatin1String("front"))) throw formatError(u'"' + key + QStringLiteral("\" has no \"front\""));
  return pointsOf(entry.value(QLatin1String("front")), 4, key + QStringLiteral(".front"));
}

// A missing map gives an empty hash, but one malformed entry throws and takes the whole
// description with it.
QHash<QString, SpritePoints> pointMap(const QJsonObject& o, const QString& key, int count) {
  QHash<QString, SpritePoints> out;
  const QJsonObject map = objectOf(o, key, false);
  for (auto it = map.begin(); it != map.end(); ++it)
    out.insert(it.key(), pointsOf(it.value(), count, key + u'.' + it.key()));
  return out;
}

// A per-frame list: frames 1 to `last` must hold `count` points; frame 0
// is never shown and is kept only when it is well formed. Longer lists are
// cut after frame 5.
QList<SpritePoints> frameList(const QJsonArray& list, int count, int last, const QString& where) {
  QList<SpritePoints> out;
  // Index 0 is counted as well, so at most six entries are read: 0 to 5.
  const int n = std::min<int>(int(list.size()), kSweepFrames + 1);
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      try {
        out.append(pointsOf(list.at(0), count, where));
      } catch (const Error&) {
        out.append(SpritePoints());
      }
      continue;
    }
    // Up to `last` a null is a fault, as it is no list of points. After `last` a null ends the
    // list: with last 0, the entries null, quad, quad, null, quad give indexes 0 to 2 and the
    // final quad is dropped. A malformed entry that is not null still throws.
    if (i <= last || !list.at(i).isNull()) out.append(pointsOf(list.at(i), count, where + QStringLiteral("[%1]").arg(i)));
    else break;
  }
  // Index `last` has to exist, so with last 5 a list of five entries (frames 0 to 4) is refused.
  if (out.size() <= last) throw formatError(where + QStringLiteral(" stops before frame %1").arg(last));
  return out;
}

PhotorealSweepEntry sweepOf(const QJsonValue& v, const QString& name) {
  const QString where = QStringLiteral("sweeps.") + name;
  if (!v.isObject()) throw formatError(where + QStringLiteral(" is no object"));
  const QJsonObject o = v.toObject();
  PhotorealSweepEntry entry;
  const QJsonValue quads = o.value(QLatin1String("quads"));
  if (!quads.isArray()) throw formatError(where + QStringLiteral(" has no list \"quads\""));
  entry.quads = frameList(quads.toArray(), 4, kSweepFrames, where + QStringLiteral(".quads"));
  const QJsonValue faces = o.value(QLatin1String("faces"));
  // For "faces" and "slots" a null counts as missing, unlike "quads", which must be a list.
  if (!faces.isUndefined() && !faces.isNull()) {
    if (!faces.isArray()) throw formatError(where + QStringLiteral(".faces is no list"));
    // An empty list is no faces at all; any other must reach frame 5.
    if (!faces.toArray().isEmpty())
      entry.faces = frameList(faces.toArray(), 3, kSweepFrames, where + QStringLiteral(".faces"));
  }
  const QJsonValue slots = o.value(QLatin1String("slots"));
  if (!slots.isUndefined() && !slots.isNull()) {
    if (!slots.isArray()) throw formatError(where + QStringLiteral(".slots is no list"));
    // The jersey follows only the frames it has: a short list is allowed.
    if (!slots.toArray().isEmpty()) entry.slots = frameList(slots.toArray(), 4, 0, where + QStringLiteral(".slots"));
  }
  return entry;
}

// Expects `lower` in lower case already. The words match anywhere in it, inside longer words too.
bool titleHas(const QString& lower, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.contains(QLatin1String(w)); });
}

}  // namespace

// The parts are checked in a fixed order, which decides the fault that is named when there are
// several. A throw drops the half-filled result.
PhotorealTrophyDescription PhotorealTrophyDescription::fromJson(const QJsonObject& o) {
  PhotorealTrophyDescription d;
  const QJsonValue files = o.value(QLatin1String("files"));
  if (files.isUndefined()) throw formatError(QStringLiteral("has no \"files\""));
  if (!files.isArray()) throw formatError(QStringLiteral("\"files\" is no list"));
  for (const QJsonValue& f : files.toArray()) {
    if (!f.isString()) throw formatError(QStringLiteral("\"files\" holds an entry that is no text"));
    d.files.insert(f.toString());
  }

  const QJsonValue size = o.value(QLatin1String("size"));
  if (size.isUndefined()) throw formatError(QStringLiteral("has no \"size\""));
  const QJsonArray wh = size.toArray();
  if (!size.isArray() || wh.size() != 2 || !wh.at(0).isDouble() || !wh.at(1).isDouble())
    throw formatError(QStringLiteral("\"size\" is no list of two numbers"));
  const double w = wh.at(0).toDouble();
  const double h = wh.at(1).toDouble();
  // Zero is refused as well as negative sizes, because aspect() divides by the height.
  if (!(w > 0 && w <= kMaxSpriteSide && h > 0 && h <= kMaxSpriteSide))
    throw formatError(QStringLiteral("\"size\" must be two positive numbers up to 8192"));
  d.size = QSizeF(w, h);

  // Both quads are required, while the three maps that follow may be missing and are then empty.
  d.plateQuad = frontQuad(o, QStringLiteral("plate_quad"));
  d.pinFaceQuad = frontQuad(o, QStringLiteral("pin_face_quad"));
  d.medalFaces = pointMap(o, QStringLiteral("medal_face"), 3);
  d.frameSlots = pointMap(o, QStringLiteral("frame_slot"), 4);
  const QJsonObject sweeps = objectOf(o, QStringLiteral("sweeps"), false);
  for (auto it = sweeps.begin(); it != sweeps.end(); ++it) d.sweeps.insert(it.key(), sweepOf(it.value(), it.key()));
  return d;
}

namespace PhotorealTrophySprites {

// The first rule that fits wins: the crest, then the trophy's kind and category, then the jersey
// colour, and the title's words last. A trophy that gets as far as its title with "Stage 3 KOM" is
// "stage", because that word is tried before "kom".
QString medalFace(const Trophy& t) {
  if (t.trophyCategory() == TrophyCategory::custom || t.role == TrophyRole::member) return QStringLiteral("crest");
  const std::optional<QString> kind = t.kind();
  if (kind == QStringLiteral("stage")) return QStringLiteral("stage");
  if (kind == QStringLiteral("zrl-podium") || kind == QStringLiteral("zrl-season") ||
      t.trophyCategory() == TrophyCategory::zrl)
    return QStringLiteral("zrl");
  if (t.jersey == TrophyJersey::red) return QStringLiteral("kom");
  if (t.jersey == TrophyJersey::green) return QStringLiteral("sprint");
  if (t.jersey == TrophyJersey::yellow) return QStringLiteral("gc");
  const QString lower = t.title.toLower();
  if (titleHas(lower, {"stage"})) return QStringLiteral("stage");
  if (titleHas(lower, {"kom", "mountain"})) return QStringLiteral("kom");
  if (titleHas(lower, {"sprint", "points"})) return QStringLiteral("sprint");
  if (titleHas(lower, {"gc", "leader"})) return QStringLiteral("gc");
  return QStringLiteral("qor");
}

QString metalName(TrophyMetal metal) {
  switch (metal) {
    case TrophyMetal::gold: return QStringLiteral("gold");
    case TrophyMetal::silver: return QStringLiteral("silver");
    case TrophyMetal::bronze: return QStringLiteral("bronze");
    case TrophyMetal::pewter: return QStringLiteral("pewter");
    case TrophyMetal::keepsake: return QStringLiteral("keepsake");
  }
  // Reached by a value outside the enumeration; the function then still returns a name.
  return QStringLiteral("pewter");
}

QString name(const Trophy& t, int count) {
  const TrophyMetal metal = t.metal();
  const QString m = metalName(metal);
  const bool own = t.trophyCategory() == TrophyCategory::custom;
  switch (t.trophyForm()) {
    case TrophyForm::medal: {
      const QString face = medalFace(t);
      // Stacked sprites are named for the stage and zrl faces only. Three gold stage medals give
      // "stack_gold_stage", three gold kom medals "medal_gold_kom".
      if (count > 1 && !own && (face == u"stage" || face == u"zrl"))
        return QStringLiteral("stack_") + m + u'_' + face;
      return QStringLiteral("medal_") + m + u'_' + (own ? QStringLiteral("crest") : face);
    }
    case TrophyForm::jersey: {
      // These two metals have one framed sprite whatever the jersey's colour, as in
      // "jersey_gold_frame"; other metals carry the colour in the name, as in "jersey_bronze_kom".
      if (metal == TrophyMetal::gold || metal == TrophyMetal::keepsake)
        return QStringLiteral("jersey_") + m + QStringLiteral("_frame");
      QString colour = QStringLiteral("zrl");
      if (t.jersey == TrophyJersey::yellow) colour = QStringLiteral("yellow");
      else if (t.jersey == TrophyJersey::green) colour = QStringLiteral("green");
      else if (t.jersey == TrophyJersey::red) colour = QStringLiteral("kom");
      return QStringLiteral("jersey_") + m + u'_' + colour;
    }
    case TrophyForm::shield: return QStringLiteral("shield_") + m;
    case TrophyForm::cup: break;
  }
  return QStringLiteral("cup_") + m;
}

// Asks medalFace() first, so the text belongs to the face that is struck. The kom, sprint, gc and
// qor faces have no text.
std::optional<QString> medalCartouche(const Trophy& t) {
  const QString face = medalFace(t);
  if (face == u"stage") {
    // Takes the first run of digits: "Stage 12 of 21" gives "12".
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch m = digits.match(t.title);
    if (m.hasMatch()) return m.captured(1);
    return std::nullopt;
  }
  if (face == u"zrl") {
    static const QRegularExpression category(QStringLiteral("Category ([A-E])"));
    // The letter must be a capital standing as a word, with at most one digit after it: "B2" gives
    // "B", while "Cup" gives nothing. The note's "Category" is tried before the title.
    static const QRegularExpression letter(QStringLiteral("\\b([A-E])\\d?\\b"));
    const QRegularExpressionMatch inNote = category.match(t.note.value_or(QString()));
    if (inNote.hasMatch()) return inNote.captured(1);
    const QRegularExpressionMatch inTitle = letter.match(t.title);
    if (inTitle.hasMatch()) return inTitle.captured(1);
    return std::nullopt;
  }
  if (face == u"crest") {
    if (t.teamTag && !t.teamTag->isEmpty()) return t.teamTag;
    return std::nullopt;
  }
  return std::nullopt;
}

QString rim(const TrophyEngraving& engraving, const Trophy& trophy) {
  QStringList parts;
  // Without names the title takes the first place and is not added a second time.
  parts << (engraving.namesLine ? *engraving.namesLine : trophy.title);
  if (engraving.namesLine) parts << trophy.title;
  if (engraving.seasonLine) parts << *engraving.seasonLine;
  return parts.join(QStringLiteral(" · "));
}

// Answers from the description's own list and looks for no file.
bool has(const PhotorealTrophyDescription& sprites, const QString& name) {
  return sprites.files.contains(name + QStringLiteral(".webp"));
}

double aspect(const PhotorealTrophyDescription& sprites) { return sprites.size.width() / sprites.size.height(); }

SpritePoints quad(const PhotorealTrophyDescription& sprites, const QString& key) {
  if (key == u"plate_quad") return sprites.plateQuad;
  if (key == u"pin_face_quad") return sprites.pinFaceQuad;
  return {};
}

// No slot is an ordinary answer; the still view then hangs no jersey layer.
std::optional<SpritePoints> slot(const PhotorealTrophyDescription& sprites, const QString& key) {
  const auto it = sprites.frameSlots.constFind(key);
  if (it == sprites.frameSlots.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace PhotorealTrophySprites

QRectF fit(QSizeF size, double aspect) {
  // The negated comparisons turn NaN away together with zero and negative values.
  if (!(aspect > 0) || !std::isfinite(aspect) || !(size.width() > 0) || !(size.height() > 0)) return {};
  // The width is the smaller of the box's own and the one its height allows. At aspect 0.8, a 100
  // x 100 size gives 80 x 100 at (10, 0), and 40 x 100 gives 40 x 50 at (0, 50).
  const double w = std::min(size.width(), size.height() * aspect);
  const double h = w / aspect;
  return {(size.width() - w) / 2, size.height() - h, w, h};
}

// Fractions below 0 or above 1 are not cut off and land outside the box.
QList<QPointF> pointsIn(const QRectF& box, const SpritePoints& fractions) {
  QList<QPointF> out;
  out.reserve(fractions.size());
  for (const QPointF& p : fractions) out.append({box.left() + p.x() * box.width(), box.top() + p.y() * box.height()});
  return out;
}

PhotorealSweepPick photorealSweepPick(double yaw) {
  // Must come before the clamp, which lets NaN through, and converting NaN to int is undefined.
  if (!std::isfinite(yaw)) yaw = 0;
  // Maps -20..20 degrees onto 1..5. Yaw 7 gives 3.7, so frames 3 and 4 with t 0.7; yaw 20 gives
  // exactly 5, where both indexes are 5 and t is 0.
  const double x = (std::clamp(yaw, -20.0, 20.0) + 30) / 10;
  PhotorealSweepPick pick;
  pick.i0 = std::clamp(int(std::floor(x)), 1, 5);
  pick.i1 = std::clamp(pick.i0 + 1, 1, 5);
  pick.t = x - pick.i0;
  return pick;
}

SpritePoints lerpPoints(const SpritePoints& from, const SpritePoints& to, double t) {
  SpritePoints out;
  out.reserve(from.size());
  for (qsizetype i = 0; i < from.size(); ++i) {
    const QPointF a = from.at(i);
    // t is used as given, without a clamp.
    out.append(i < to.size() ? a + (to.at(i) - a) * t : a);
  }
  return out;
}

int photorealSpriteResolution(double width, double devicePixelRatio) {
  const double dpr = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  // Exactly 300 still takes the smaller sprite: 150 at ratio 2 gives 256, 151 gives 512.
  return width * dpr > 300 ? 512 : 256;
}

}  // namespace qor
