/*
 * Turns a crest spec into JSON and back, and builds one from the older badge and icon texts.
 * Reading starts from a default spec and replaces a field only where the JSON holds a usable
 * value, so the member initialisers in the header double as the fallbacks. Writing leaves out what
 * reading would restore anyway, which means the two functions must change together. Emblem ids
 * pass through as plain text and are not checked against the emblem library here.
 */
#include "app/core/team_identity/crest/crest_spec.h"

#include "app/core/kit/kit_hash.h"
#include "app/core/utils/strict_fields.h"

namespace qor {

namespace {

// A missing key gives an undefined JSON value, which ends in the fallback just as an unknown name
// does: a shape of "star" reads as circle.
template <class E>
E named(const QJsonObject& json, QStringView key, E fallback) {
  return enumByName<E>(json.value(key)).value_or(fallback);
}

// Only the type is checked, so an empty or unknown text is kept as it stands.
QString textOr(const QJsonObject& json, QStringView key, const QString& fallback) {
  const QJsonValue v = json.value(key);
  return v.isString() ? v.toString() : fallback;
}

}  // namespace

CrestSpec CrestSpec::copyWith(CrestShape newShape) const {
  CrestSpec c = *this;
  c.shape = newShape;
  return c;
}

// A spec with an undrawn second emblem does not survive the round trip unchanged: "star" with a
// single arrangement reads back as "none", and so compares unequal to the spec that was written.
QJsonObject CrestSpec::toJson() const {
  QJsonObject o;
  o.insert(u"mode", enumName(mode));
  o.insert(u"shape", enumName(shape));
  o.insert(u"field", enumName(field));
  o.insert(u"field_split", enumName(fieldSplit));
  o.insert(u"field_second", enumName(fieldSecond));
  o.insert(u"emblem", emblem);
  o.insert(u"emblem_color", enumName(emblemColor));
  o.insert(u"monogram_style", enumName(monogramStyle));
  // The null has to be written out, because a missing key would read back as the default accent
  // border.
  o.insert(u"border", border ? QJsonValue(enumName(*border)) : QJsonValue(QJsonValue::Null));
  o.insert(u"border_width", borderWidth);
  // A second emblem that the arrangement would not draw is not stored: it
  // reads back as none, single.
  if (hasSecondEmblem()) {
    o.insert(u"emblem2", emblem2);
    o.insert(u"emblem2_color", enumName(emblem2Color));
    o.insert(u"arrangement", enumName(arrangement));
  }
  // Both flags are stored only when true; a missing key reads back as false.
  if (ringText) o.insert(u"ring_text", true);
  if (ribbon) o.insert(u"ribbon", true);
  return o;
}

CrestSpec CrestSpec::fromJson(const QJsonObject& json) {
  CrestSpec c;
  c.mode = named(json, u"mode", c.mode);
  c.shape = named(json, u"shape", c.shape);
  c.field = named(json, u"field", c.field);
  c.fieldSplit = named(json, u"field_split", c.fieldSplit);
  c.fieldSecond = named(json, u"field_second", c.fieldSecond);
  c.emblem = textOr(json, u"emblem", c.emblem);
  c.emblemColor = named(json, u"emblem_color", c.emblemColor);
  c.monogramStyle = named(json, u"monogram_style", c.monogramStyle);
  c.emblem2 = textOr(json, u"emblem2", c.emblem2);
  c.emblem2Color = named(json, u"emblem2_color", c.emblem2Color);
  c.arrangement = named(json, u"arrangement", c.arrangement);
  // Present but null (or no slot) is a crest without a border; absent is the default.
  if (json.contains(u"border")) c.border = enumByName<PaletteSlot>(json.value(u"border"));
  // The width is not limited to 0 to 4 at this point: a stored 9 stays 9 in the spec and is cut to
  // 4 only when a CrestRendition is made.
  c.borderWidth = strict::optInt(json, u"border_width").value_or(1);
  // Only a JSON true switches the flag on; the number 1 or the text "true" reads as false.
  c.ringText = json.value(u"ring_text") == QJsonValue(true);
  c.ribbon = json.value(u"ribbon") == QJsonValue(true);
  return c;
}

// An absent or unknown badge shape gives a circle. The texts "shield" and "mountain" give a shield
// with the emblem "mountains", while every other field, including the logo mode, keeps its
// default.
CrestSpec CrestSpec::fromV1(const std::optional<QString>& badgeShape, const std::optional<QString>& icon) {
  CrestSpec c;
  if (badgeShape) c.shape = enumByName<CrestShape>(QJsonValue(*badgeShape)).value_or(CrestShape::circle);
  // The card icons of the first version are emblem ids of the same names,
  // except the mountain, whose emblem is "mountains".
  if (!icon || *icon == QStringLiteral("none"))
    c.emblem = QStringLiteral("monogram");
  else if (*icon == QStringLiteral("mountain"))
    c.emblem = QStringLiteral("mountains");
  else
    c.emblem = *icon;
  return c;
}

// Covers the same fields as the defaulted equality. A field added to the struct joins that
// equality by itself but has to be added here by hand.
size_t qHash(const CrestSpec& c, size_t seed) {
  return kithash::combine(seed, c.mode, c.shape, c.field, c.fieldSplit, c.fieldSecond, c.emblem, c.emblemColor,
                          c.monogramStyle, c.emblem2, c.emblem2Color, c.arrangement, c.border, c.borderWidth,
                          c.ringText, c.ribbon);
}

// Taken from the enum type, unlike EmblemLibrary::serverIds, which is a list written out by hand.
QList<CrestShape> serverCrestShapes() {
  return enumMembers<CrestShape>();
}

QList<CrestSplit> serverCrestSplits() {
  return enumMembers<CrestSplit>();
}

}  // namespace qor
