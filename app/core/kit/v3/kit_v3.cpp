/*
 * Holds the pattern and mark tables of the v3 kit design, and converts, checks and compares the
 * design itself. Enum values index the tables directly, and byKey() goes the other way from a JSON
 * key to an enum value. fromJson() is lenient with most fields and clamps numbers, while the
 * constructor and copyWith() keep scale, density, seed and colours as given; validate() then names
 * the faults and sanitised() repairs them. Equality and hashing work on the same fields and must
 * change together.
 */
#include "app/core/kit/v3/kit_v3.h"

#include "app/core/kit/kit_rendition.h"
#include "app/core/utils/record_format_error.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cmath>

namespace qor {

namespace {

// Row order must follow the KitV3Pattern enumerators, because a row is found by casting the enum
// to an index and back. The keys are what JSON stores, so renaming one makes saved designs
// unreadable. Too few rows would still compile and leave null strings at the end.
constexpr std::array<KitV3PatternInfo, 30> kPatterns{{
    {"plain", "Plain", false, false, false, false, false},
    {"fade", "Fade", true, false, false, false, false},
    {"sash", "Diagonal sash", true, true, false, false, true},
    {"chevron", "Chevron", false, true, false, false, false},
    {"splash", "Paint splash", false, false, true, true, true},
    {"halftone", "Halftone dots", false, true, true, false, false},
    {"panels", "Geometric panels", false, false, false, true, true},
    {"stripes", "Stripes", true, false, false, false, false},
    {"camo", "Camo", false, true, true, true, true},
    {"rainbow", "Rainbow band", true, false, false, false, false},
    {"pinstripes", "Pinstripes", true, true, false, false, false},
    {"hoops", "Hoops", false, true, true, false, false},
    {"contours", "Topographic", false, true, true, true, true},
    {"brush", "Brush strokes", false, true, true, true, true},
    {"polygons", "Low-poly", false, true, true, true, true},
    {"waves", "Waves", false, true, true, false, false},
    {"plaid", "Plaid", false, true, false, false, false},
    {"houndstooth", "Houndstooth", false, true, false, false, false},
    {"speed", "Speed lines", true, false, true, true, true},
    {"scales", "Scales", false, true, true, false, false},
    {"pixel", "Digital pixels", false, true, true, true, true},
    {"marble", "Marble", false, false, true, true, true},
    {"tiedye", "Tie-dye", false, true, false, false, false},
    {"halves", "Half and half", false, false, false, false, true},
    {"side_panels", "Side panels", false, true, false, false, false},
    {"chest_band", "Chest band", false, true, false, false, false},
    {"sash_pin", "Sash + pinstripes", true, true, false, false, true},
    {"retro", "Retro bands", true, true, false, false, false},
    {"stars", "Star field", false, true, true, true, true},
    {"map", "Map lines", false, false, true, true, true},
}};

// Same order as kPatterns, used for debug names. Most entries equal the JSON key, but some differ,
// such as "sidePanels" against "side_panels".
constexpr std::array<const char*, 30> kPatternMembers{
    "plain",      "fade",        "sash",       "chevron", "splash",   "halftone", "panels",   "stripes",
    "camo",       "rainbow",     "pinstripes", "hoops",   "contours", "brush",    "polygons", "waves",
    "plaid",      "houndstooth", "speed",      "scales",  "pixel",    "marble",   "tiedye",   "halves",
    "sidePanels", "chestBand",   "sashPin",    "retro",   "stars",    "map"};

struct MarkText {
  const char* member;
  const char* key;
  const char* label;
};

constexpr std::array<MarkText, 4> kChest{{
    {"abbr", "abbr", "Abbreviation"},
    {"crest", "crest", "Crest"},
    {"name", "name", "Team name"},
    {"none", "none", "None"},
}};

constexpr std::array<MarkText, 3> kBack{{
    {"name", "name", "Team name"},
    {"abbr", "abbr", "Abbreviation"},
    {"none", "none", "None"},
}};

// Compares the text with one chosen field of each row and returns the index as the enum value. The
// match is exact and case-sensitive, and the first hit wins, so keys must be unique within a
// table. Anything but a string gives no value.
template <class E, size_t N, class Keyed>
std::optional<E> byKey(const QJsonValue& v, const std::array<Keyed, N>& table, const char* Keyed::*field) {
  if (!v.isString()) return std::nullopt;
  const QString text = v.toString();
  for (size_t i = 0; i < N; ++i)
    if (text == QLatin1String(table[i].*field)) return static_cast<E>(i);
  return std::nullopt;
}

// Angles are kept in 0 to 359 whatever the sign.
int normaliseAngle(long long degrees) {
  // The remainder of a negative number is negative in C++, hence the added turn: -30 gives -30 +
  // 360 = 330. The second modulo brings non-negative input back into range: 725 gives 5, then 365,
  // then 5.
  return int(((degrees % 360) + 360) % 360);
}

// A present number field, or none when absent or null; any other type is a
// format error of the whole kit.
std::optional<double> numberField(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isDouble()) throw RecordFormatError(QStringLiteral("kit.v3: \"%1\" must be a number").arg(QLatin1String(key)));
  const double d = v.toDouble();
  // JSON text cannot carry them, but a value built in memory can: a number
  // that is not finite reads as absent.
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

double roundTo2(double x) {
  // Non-finite values pass through unchanged so that toJson() can recognise them and write the
  // default. Otherwise 1.237 becomes 124 / 100 = 1.24.
  if (!std::isfinite(x)) return x;
  return std::round(x * 100.0) / 100.0;
}

// Reduces a colour to 8 bits per channel with alpha, so two QColors that differ just in how they
// are stored count as equal.
QRgb rgbOf(const QColor& c) {
  return c.rgba();
}

}  // namespace

const QList<KitV3Pattern>& allKitV3Patterns() {
  // The list is derived from the table, so it grows with kPatterns and keeps its order.
  static const QList<KitV3Pattern> all = [] {
    QList<KitV3Pattern> l;
    for (size_t i = 0; i < kPatterns.size(); ++i) l.append(static_cast<KitV3Pattern>(i));
    return l;
  }();
  return all;
}

const QList<KitV3ChestMark>& allKitV3ChestMarks() {
  static const QList<KitV3ChestMark> all{KitV3ChestMark::abbr, KitV3ChestMark::crest, KitV3ChestMark::name,
                                         KitV3ChestMark::none};
  return all;
}

const QList<KitV3BackMark>& allKitV3BackMarks() {
  static const QList<KitV3BackMark> all{KitV3BackMark::name, KitV3BackMark::abbr, KitV3BackMark::none};
  return all;
}

const KitV3PatternInfo& kitV3PatternInfo(KitV3Pattern p) {
  // There is no range check, so p must be a real enumerator; the key, label and debug lookups rely
  // on the same rule.
  return kPatterns[size_t(p)];
}
QString jsonKey(KitV3Pattern p) {
  return QLatin1String(kitV3PatternInfo(p).key);
}
QString label(KitV3Pattern p) {
  return QString::fromUtf8(kitV3PatternInfo(p).label);
}
QString jsonKey(KitV3ChestMark m) {
  return QLatin1String(kChest[size_t(m)].key);
}
QString label(KitV3ChestMark m) {
  return QLatin1String(kChest[size_t(m)].label);
}
QString jsonKey(KitV3BackMark m) {
  return QLatin1String(kBack[size_t(m)].key);
}
QString label(KitV3BackMark m) {
  return QLatin1String(kBack[size_t(m)].label);
}

QString debugName(KitV3Pattern p) {
  return QStringLiteral("KitV3Pattern.") + QLatin1String(kPatternMembers[size_t(p)]);
}
QString debugName(KitV3ChestMark m) {
  return QStringLiteral("KitV3ChestMark.") + QLatin1String(kChest[size_t(m)].member);
}
QString debugName(KitV3BackMark m) {
  return QStringLiteral("KitV3BackMark.") + QLatin1String(kBack[size_t(m)].member);
}

std::optional<KitV3Pattern> kitV3PatternFromJson(const QJsonValue& v) {
  return byKey<KitV3Pattern>(v, kPatterns, &KitV3PatternInfo::key);
}
std::optional<KitV3ChestMark> kitV3ChestMarkFromJson(const QJsonValue& v) {
  return byKey<KitV3ChestMark>(v, kChest, &MarkText::key);
}
std::optional<KitV3BackMark> kitV3BackMarkFromJson(const QJsonValue& v) {
  return byKey<KitV3BackMark>(v, kBack, &MarkText::key);
}

// Accepts exactly six hex digits in either case, with or without one leading '#'. Short forms such
// as "#FFF" are refused, and so is "##12345", since the second '#' is not a digit.
std::optional<QColor> kitV3ColorFromHex(const QString& text) {
  QStringView s(text);
  if (s.startsWith(u'#')) s = s.mid(1);
  if (s.size() != 6) return std::nullopt;
  uint v = 0;
  for (QChar ch : s) {
    const char16_t c = ch.unicode();
    uint digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return std::nullopt;
    // Each digit shifts the earlier ones up by four bits: "1F" goes from 1 to 1 × 16 + 15 = 31.
    v = (v << 4) | digit;
  }
  return QColor::fromRgb(QRgb(0xFF000000u | v));
}

QString kitV3ColorToHex(const QColor& c) {
  // The mask removes the alpha byte, which would otherwise add two digits, and the padding keeps
  // leading zeros: pure blue is written "#0000FF". Transparency is therefore lost on saving.
  return QStringLiteral("#%1").arg(c.rgba() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Stores the values without checking or clamping them, so a kit built directly may be out of range
// until sanitised() is called.
KitV3::KitV3(KitV3Pattern pattern, QList<QColor> colors, QColor accent, Options options)
    : pattern_(pattern), colors_(std::move(colors)), accent_(accent), o_(options) {
  // QList is a value: a later change to the caller's list copies it then and
  // never reaches the kit.
}

// Start of a chain of fallbacks that gives each role a colour for a list of any length. With two
// colours, primary(), c2() and c3() all return the second; with an empty list all four roles
// return the accent.
QColor KitV3::base() const {
  return colors_.isEmpty() ? accent_ : colors_[0];
}
QColor KitV3::primary() const {
  return colors_.size() >= 2 ? colors_[1] : base();
}
QColor KitV3::c2() const {
  return colors_.size() >= 3 ? colors_[2] : primary();
}
QColor KitV3::c3() const {
  return colors_.size() >= 4 ? colors_[3] : c2();
}

// Writes every field, defaults included. Scale and density are rounded to two decimals, so a kit
// with scale 1.237 reads back as 1.24 and no longer equals the original.
QJsonObject KitV3::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("pattern"), jsonKey(pattern_));
  QJsonArray colors;
  for (const QColor& c : colors_) colors.append(kitV3ColorToHex(c));
  o.insert(QStringLiteral("colors"), colors);
  o.insert(QStringLiteral("accent"), kitV3ColorToHex(accent_));
  o.insert(QStringLiteral("angle"), normaliseAngle(o_.angle));
  // A number that is not finite has no JSON form: it is written as its default.
  const double scale = roundTo2(o_.scale);
  const double density = roundTo2(o_.density);
  o.insert(QStringLiteral("scale"), std::isfinite(scale) ? scale : 1.0);
  o.insert(QStringLiteral("density"), std::isfinite(density) ? density : 0.5);
  o.insert(QStringLiteral("seed"), o_.seed);
  o.insert(QStringLiteral("solid_sleeves"), o_.solidSleeves);
  o.insert(QStringLiteral("chest"), jsonKey(o_.chest));
  o.insert(QStringLiteral("back"), jsonKey(o_.back));
  return o;
}

// Has two ways to fail: no value when the input is not an object, the pattern is unknown or fewer
// than two colours are readable, and a RecordFormatError when a number field has another type. The
// numbers are read after the pattern and colours, so an unknown pattern gives no value even if the
// angle is a string.
std::optional<KitV3> KitV3::fromJson(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  const auto pattern = kitV3PatternFromJson(o.value(QStringLiteral("pattern")));
  QList<QColor> colors;
  const QJsonValue list = o.value(QStringLiteral("colors"));
  if (list.isArray()) {
    const QJsonArray a = list.toArray();
    // Looks at the first four entries alone. An unreadable one is dropped and not replaced by a
    // fifth, so later colours move up one place.
    for (qsizetype i = 0; i < std::min<qsizetype>(a.size(), 4); ++i) {
      const QJsonValue entry = a.at(i);
      if (!entry.isString()) continue;
      if (auto c = kitV3ColorFromHex(entry.toString())) colors.append(*c);
    }
  }
  if (!pattern || colors.size() < 2) return std::nullopt;

  // A missing or unreadable accent falls back to the second colour, which exists because of the
  // check above.
  QColor accent = colors[1];
  const QJsonValue accentValue = o.value(QStringLiteral("accent"));
  if (accentValue.isString())
    if (auto c = kitV3ColorFromHex(accentValue.toString())) accent = *c;

  Options opt;
  // Rounded half away from zero, then taken modulo 360: fmod is exact, so a
  // huge angle never goes through an integer it does not fit.
  if (auto a = numberField(o, "angle")) {
    // For example -725.5 rounds to -726, fmod leaves -6, and adding 360 gives 354.
    double r = std::fmod(std::round(*a), 360.0);
    if (r < 0) r += 360.0;
    opt.angle = normaliseAngle(static_cast<long long>(r));
  }
  if (auto s = numberField(o, "scale")) opt.scale = std::clamp(*s, 0.5, 2.0);
  if (auto d = numberField(o, "density")) opt.density = std::clamp(*d, 0.0, 1.0);
  // Clamped in double before the cast: 1e20 never reaches an int.
  if (auto s = numberField(o, "seed")) opt.seed = static_cast<int>(std::clamp(std::round(*s), 0.0, 9999.0));
  // Requires a real JSON true; the number 1, the string "true" and a missing field all read as
  // false.
  opt.solidSleeves = o.value(QStringLiteral("solid_sleeves")) == QJsonValue(true);
  // An unknown or missing mark takes a default and does not reject the kit, unlike an unknown
  // pattern.
  opt.chest = kitV3ChestMarkFromJson(o.value(QStringLiteral("chest"))).value_or(KitV3ChestMark::abbr);
  opt.back = kitV3BackMarkFromJson(o.value(QStringLiteral("back"))).value_or(KitV3BackMark::name);
  return KitV3(*pattern, std::move(colors), accent, opt);
}

// Same outcomes as fromJson(), including the exception for a wrongly typed number.
std::optional<KitV3> KitV3::fromLook(const KitV3Look& look) {
  return fromJson(look.design);
}

// Reports what sanitised() would correct in the colour count, scale, density and seed. The angle
// is not checked, since a value outside 0 to 359 still names a direction and is normalised on
// writing.
QStringList KitV3::validate() const {
  QStringList messages;
  if (colors_.size() < 2 || colors_.size() > 4) messages << QStringLiteral("kit.v3.colors: pick 2 to 4 colours");
  // Written so that a number that is not finite fails too.
  if (!(o_.scale >= 0.5 && o_.scale <= 2.0)) messages << QStringLiteral("kit.v3.scale: must be between 0.5 and 2");
  if (!(o_.density >= 0.0 && o_.density <= 1.0)) messages << QStringLiteral("kit.v3.density: must be between 0 and 1");
  if (o_.seed < 0 || o_.seed > 9999) messages << QStringLiteral("kit.v3.seed: must be between 0 and 9999");
  return messages;
}

// Fields left unset in the changes keep their present value. Nothing is clamped, so a scale of 5
// stays 5 and validate() reports it; the angle alone is normalised, even when it was not changed.
KitV3 KitV3::copyWith(const Changes& c) const {
  Options opt = o_;
  if (c.angle) opt.angle = *c.angle;
  if (c.scale) opt.scale = *c.scale;
  if (c.density) opt.density = *c.density;
  if (c.seed) opt.seed = *c.seed;
  if (c.solidSleeves) opt.solidSleeves = *c.solidSleeves;
  if (c.chest) opt.chest = *c.chest;
  if (c.back) opt.back = *c.back;
  opt.angle = normaliseAngle(opt.angle);
  return KitV3(c.pattern.value_or(pattern_), c.colors.value_or(colors_), c.accent.value_or(accent_), opt);
}

// Returns a copy that passes validate(): two to four opaque colours and all numbers in range.
// Non-finite numbers take the same defaults that toJson() writes.
KitV3 KitV3::sanitised() const {
  auto opaque = [](QColor c) {
    // An invalid colour becomes black, and others are converted to RGB before the alpha is set to
    // full.
    c = c.isValid() ? c.toRgb() : QColor(Qt::black);
    c.setAlpha(255);
    return c;
  };
  QList<QColor> colors;
  for (qsizetype i = 0; i < std::min<qsizetype>(colors_.size(), 4); ++i) colors.append(opaque(colors_[i]));
  // Used to fill a short list: one red becomes red, red, and an empty list becomes the accent
  // twice. A separate copy is kept because appending may move the list's storage.
  const QColor base = colors.isEmpty() ? opaque(accent_) : colors[0];
  while (colors.size() < 2) colors.append(base);
  Options opt = o_;
  opt.angle = normaliseAngle(o_.angle);
  opt.scale = std::isfinite(o_.scale) ? std::clamp(o_.scale, 0.5, 2.0) : 1.0;
  opt.density = std::isfinite(o_.density) ? std::clamp(o_.density, 0.0, 1.0) : 0.5;
  opt.seed = std::clamp(o_.seed, 0, 9999);
  return KitV3(pattern_, std::move(colors), opaque(accent_), opt);
}

// Colours are compared by their 8-bit values, numbers exactly. Angles are not normalised first, so
// a kit constructed with 370 differs from one with 10 although both are written as 10. The size
// test comes first because the loop indexes both lists.
bool KitV3::operator==(const KitV3& o) const {
  if (pattern_ != o.pattern_ || colors_.size() != o.colors_.size() || rgbOf(accent_) != rgbOf(o.accent_)) return false;
  for (qsizetype i = 0; i < colors_.size(); ++i)
    if (rgbOf(colors_[i]) != rgbOf(o.colors_[i])) return false;
  return o_.angle == o.o_.angle && o_.scale == o.o_.scale && o_.density == o.o_.density && o_.seed == o.o_.seed &&
         o_.solidSleeves == o.o_.solidSleeves && o_.chest == o.o_.chest && o_.back == o.o_.back;
}

// Equal kits must hash alike, so this mixes in the fields that operator== compares and reads
// colours through the same rgba() value. A field that operator== ignores must not be added here.
size_t qHash(const KitV3& k, size_t seed) {
  QtPrivate::QHashCombine combine;
  seed = combine(seed, int(k.pattern()));
  for (const QColor& c : k.colors()) seed = combine(seed, c.rgba());
  seed = combine(seed, k.colors().size());
  seed = combine(seed, k.accent().rgba());
  seed = combine(seed, k.angle());
  // 0.0 and -0.0 compare equal, so they must hash alike.
  seed = combine(seed, k.scale() == 0.0 ? 0.0 : k.scale());
  seed = combine(seed, k.density() == 0.0 ? 0.0 : k.density());
  seed = combine(seed, k.seed());
  seed = combine(seed, k.solidSleeves());
  seed = combine(seed, int(k.chest()));
  seed = combine(seed, int(k.back()));
  return seed;
}

}  // namespace qor
