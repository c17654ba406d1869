/*
 * Converts a team's card look between stored JSON, an immutable settings value and the flat design
 * that a card face draws from. Reading is lenient and fills every kind, lookups fall back to the
 * defaults chosen per kind, and writing lays the known keys over the stored object. Equality,
 * hashing and JSON go through the same resolving lookups, so an empty slot and a slot holding the
 * default count as one value. The stat tables decide which keys a kind accepts when reading,
 * validating and resolving labels.
 */
#include "app/core/team_card/kit_card/kit_card_settings.h"

#include "app/core/team_identity/team_identity.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonValue>

namespace qor {

namespace {

// Backs both presetOf and fromJson, so an empty slot and an unreadable stored name end at the same
// preset. A value outside the three cases gets band.
KitCardPreset defaultPreset(KitCardVariant variant) {
  switch (variant) {
    case KitCardVariant::team:
      return KitCardPreset::band;
    case KitCardVariant::rider:
      return KitCardPreset::trading;
    case KitCardVariant::staff:
      return KitCardPreset::sash;
  }
  return KitCardPreset::band;
}

KitCardFinish defaultFinish(KitCardVariant variant) {
  switch (variant) {
    case KitCardVariant::team:
      return KitCardFinish::foil;
    case KitCardVariant::rider:
      return KitCardFinish::holo;
    case KitCardVariant::staff:
      return KitCardFinish::matte;
  }
  return KitCardFinish::matte;
}

// These keys must also stand in the same kind's table and number at most kKitCardMaxStats, or
// validate would report the defaults themselves. The rider list already fills all four places.
QStringList defaultStats(KitCardVariant variant) {
  switch (variant) {
    case KitCardVariant::team:
      return {QStringLiteral("division"), QStringLiteral("roster"), QStringLiteral("zrl")};
    case KitCardVariant::rider:
      return {QStringLiteral("cat"), QStringLiteral("velo"), QStringLiteral("best"), QStringLiteral("wins")};
    case KitCardVariant::staff:
      return {QStringLiteral("since"), QStringLiteral("riders"), QStringLiteral("division")};
  }
  return {};
}

// The prefix brings its own underscore: "stats_" and the rider kind give "stats_rider".
QString keyOf(const char* prefix, KitCardVariant variant) {
  return QString::fromLatin1(prefix) + wireName(variant);
}

bool tableHas(KitCardVariant variant, const QString& key) {
  return kitCardStatLabel(variant, key).has_value();
}

// A value that is no array gives the defaults, but an empty array is kept as the choice to show no
// stats. An array whose entries are all rejected ends up empty too, not at the defaults.
QStringList readStats(const QJsonValue& value, KitCardVariant variant) {
  if (!value.isArray()) return defaultStats(variant);
  QStringList out;
  for (const QJsonValue& entry : value.toArray()) {
    // The limit counts accepted keys, not positions, so rejected entries use up no place: for a
    // rider, ["cat", 7, "cat", "velo", "zrs", "gc", "age"] reads as cat, velo, zrs, gc.
    if (out.size() >= kKitCardMaxStats) break;
    if (!entry.isString()) continue;
    const QString key = entry.toString();
    if (!tableHas(variant, key) || out.contains(key)) continue;
    out.append(key);
  }
  return out;
}

}  // namespace

// The lists are built once, on the first call, and live until the program ends, so callers may
// hold the reference. Several keys occur in more than one kind, which is why a key means something
// only together with its variant.
const QList<KitCardStatKey>& kitCardStatTable(KitCardVariant variant) {
  static const QList<KitCardStatKey> team{
      {QStringLiteral("division"), QStringLiteral("Division")}, {QStringLiteral("roster"), QStringLiteral("Roster")},
      {QStringLiteral("zrl"), QStringLiteral("ZRL")},           {QStringLiteral("points"), QStringLiteral("Points")},
      {QStringLiteral("region"), QStringLiteral("Region")},     {QStringLiteral("founded"), QStringLiteral("Founded")},
      {QStringLiteral("place"), QStringLiteral("Place")},       {QStringLiteral("league"), QStringLiteral("League")},
  };
  static const QList<KitCardStatKey> rider{
      {QStringLiteral("cat"), QStringLiteral("Cat")},   {QStringLiteral("velo"), QStringLiteral("vELO")},
      {QStringLiteral("best"), QStringLiteral("Best")}, {QStringLiteral("wins"), QStringLiteral("Wins")},
      {QStringLiteral("zrs"), QStringLiteral("ZRS")},   {QStringLiteral("gc"), QStringLiteral("GC")},
      {QStringLiteral("races"), QStringLiteral("Races")}, {QStringLiteral("age"), QStringLiteral("Age")},
  };
  static const QList<KitCardStatKey> staff{
      {QStringLiteral("since"), QStringLiteral("Since")},     {QStringLiteral("riders"), QStringLiteral("Riders")},
      {QStringLiteral("division"), QStringLiteral("Division")}, {QStringLiteral("zrl"), QStringLiteral("ZRL")},
      {QStringLiteral("points"), QStringLiteral("Points")},   {QStringLiteral("place"), QStringLiteral("Place")},
      {QStringLiteral("founded"), QStringLiteral("Founded")}, {QStringLiteral("league"), QStringLiteral("League")},
  };
  switch (variant) {
    case KitCardVariant::team:
      return team;
    case KitCardVariant::rider:
      return rider;
    case KitCardVariant::staff:
      return staff;
  }
  return team;
}

std::optional<QString> kitCardStatLabel(KitCardVariant variant, const QString& key) {
  // The match is exact, case included: "cat" finds the rider's "Cat" label, while "Cat" as a key
  // finds nothing.
  for (const KitCardStatKey& entry : kitCardStatTable(variant))
    if (entry.key == key) return entry.label;
  return std::nullopt;
}

// ---- KitCardBack ----

KitCardBack KitCardBack::copyWith(const Changes& c) const {
  // The constructor takes four bools in the order qr, partners, socials, motto, while Changes
  // declares them in another order. A swap here would compile without complaint.
  return KitCardBack(c.qr.value_or(qr_), c.partners.value_or(partners_), c.socials.value_or(socials_),
                     c.motto.value_or(motto_));
}

QJsonObject KitCardBack::toJson() const {
  return QJsonObject{{QStringLiteral("qr"), qr_},
                     {QStringLiteral("partners"), partners_},
                     {QStringLiteral("socials"), socials_},
                     {QStringLiteral("motto"), motto_}};
}

KitCardBack KitCardBack::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return {};
  const QJsonObject o = value.toObject();
  // A missing key yields an undefined value, which is no bool, so it reads as on just like 0 or
  // "false" in quotes. Only a real JSON false switches a part off.
  auto flag = [&o](const char16_t* key) {
    const QJsonValue v = o.value(QStringView(key));
    return v.isBool() ? v.toBool() : true;
  };
  return KitCardBack(flag(u"qr"), flag(u"partners"), flag(u"socials"), flag(u"motto"));
}

size_t qHash(const KitCardBack& back, size_t seed) {
  return qHashMulti(seed, back.qr(), back.partners(), back.socials(), back.motto());
}

// Covers the fields that the defaulted operator== compares; the labels go in one by one, in order,
// since their order is part of equality.
size_t qHash(const KitCardDesign& d, size_t seed) {
  return qHashMulti(seed, int(d.preset), int(d.finish), int(d.crop), qHashRange(d.stats.begin(), d.stats.end()),
                    d.motto, d.partners, d.socials, d.qr);
}

// ---- KitCardSettings ----

const KitCardSettings& KitCardSettings::defaults() {
  // All slots of this shared instance stay empty; the lookups fill in the defaults on each call.
  static const KitCardSettings value;
  return value;
}

std::optional<KitCardSettings> KitCardSettings::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  auto text = [&o](const QString& key) {
    const QJsonValue v = o.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
  };
  KitCardSettings s;
  for (KitCardVariant variant : allKitCardVariants()) {
    const int i = index(variant);
    // Two failures meet in the value_or below: text gives none for a value that is no string, and
    // the wire lookup gives none for a name it does not know. Either way the slot is filled, so
    // settings read from JSON have no empty slots.
    std::optional<KitCardPreset> preset;
    if (auto t = text(keyOf("preset_", variant))) preset = kitCardPresetFromWire(*t);
    s.presets_[i] = preset.value_or(defaultPreset(variant));
    std::optional<KitCardFinish> finish;
    if (auto t = text(keyOf("finish_", variant))) finish = kitCardFinishFromWire(*t);
    s.finishes_[i] = finish.value_or(defaultFinish(variant));
    s.stats_[i] = readStats(o.value(keyOf("stats_", variant)), variant);
  }
  // No else is needed, because crop_ starts out as chest.
  if (auto t = text(QStringLiteral("crop")))
    s.crop_ = kitCardCropFromWire(*t).value_or(KitCardCrop::chest);
  s.back_ = KitCardBack::fromJson(o.value(QStringLiteral("back")));
  return s;
}

KitCardSettings KitCardSettings::ofIdentity(const TeamIdentity& identity) {
  if (!identity.kitCard()) return defaults();
  return fromJson(QJsonValue(*identity.kitCard())).value_or(defaults());
}

// Writes the resolved values, not the raw slots, so untouched settings still produce every key and
// a saved card keeps its look if the defaults change later.
QJsonObject KitCardSettings::toJson() const {
  QJsonObject o;
  for (KitCardVariant v : allKitCardVariants()) o.insert(keyOf("preset_", v), wireName(presetOf(v)));
  o.insert(QStringLiteral("crop"), wireName(crop_));
  for (KitCardVariant v : allKitCardVariants()) o.insert(keyOf("finish_", v), wireName(finishOf(v)));
  for (KitCardVariant v : allKitCardVariants()) o.insert(keyOf("stats_", v), QJsonArray::fromStringList(statsOf(v)));
  o.insert(QStringLiteral("back"), back_.toJson());
  return o;
}

// Only the stat lists can break a rule, as the other fields are enums and bools. Lists from
// fromJson pass, because readStats has filtered them; withStats and toggleStat take keys
// unchecked. Repeated keys are not reported.
QStringList KitCardSettings::validate() const {
  QStringList out;
  for (KitCardVariant v : allKitCardVariants()) {
    const QString path = QStringLiteral("kit_card.") + keyOf("stats_", v);
    const QStringList keys = statsOf(v);
    if (keys.size() > kKitCardMaxStats) out.append(path + QStringLiteral(": max ") + QString::number(kKitCardMaxStats));
    for (const QString& key : keys)
      if (!tableHas(v, key)) out.append(path + QStringLiteral(": unknown value ") + key);
  }
  return out;
}

KitCardPreset KitCardSettings::presetOf(KitCardVariant v) const {
  // The enumerator's number is the array index, so the kinds must be numbered 0 to 2; a fourth
  // kind needs longer arrays.
  return presets_[index(v)].value_or(defaultPreset(v));
}

KitCardFinish KitCardSettings::finishOf(KitCardVariant v) const {
  return finishes_[index(v)].value_or(defaultFinish(v));
}

QStringList KitCardSettings::statsOf(KitCardVariant v) const {
  // Only an unset slot gives the defaults; a list that was set to empty is returned empty.
  return stats_[index(v)].value_or(defaultStats(v));
}

KitCardDesign KitCardSettings::designFor(KitCardVariant v) const {
  KitCardDesign d;
  d.preset = presetOf(v);
  d.finish = finishOf(v);
  d.crop = crop_;
  // The face finds its facts by label, so keys are translated here. A key without a label is
  // dropped, which lets a list that fails validate still be drawn.
  for (const QString& key : statsOf(v))
    if (auto l = kitCardStatLabel(v, key)) d.stats.append(*l);
  d.motto = back_.motto();
  d.partners = back_.partners();
  d.socials = back_.socials();
  d.qr = back_.qr();
  return d;
}

KitCardSettings KitCardSettings::withPreset(KitCardVariant v, KitCardPreset preset) const {
  KitCardSettings s = *this;
  s.presets_[index(v)] = preset;
  return s;
}

KitCardSettings KitCardSettings::withFinish(KitCardVariant v, KitCardFinish finish) const {
  KitCardSettings s = *this;
  s.finishes_[index(v)] = finish;
  return s;
}

KitCardSettings KitCardSettings::withCrop(KitCardCrop crop) const {
  KitCardSettings s = *this;
  s.crop_ = crop;
  return s;
}

KitCardSettings KitCardSettings::withBack(const KitCardBack& back) const {
  KitCardSettings s = *this;
  s.back_ = back;
  return s;
}

KitCardSettings KitCardSettings::toggleStat(KitCardVariant v, const QString& key) const {
  // Starts from the resolved list, so the first toggle on an untouched kind edits the defaults and
  // stores the result. For a rider, switching "cat" off leaves velo, best, wins; switching it on
  // again puts it last.
  QStringList keys = statsOf(v);
  if (const qsizetype at = keys.indexOf(key); at >= 0)
    keys.removeAt(at);
  else if (keys.size() < kKitCardMaxStats)
    keys.append(key);
  return withStats(v, std::move(keys));
}

KitCardSettings KitCardSettings::withStats(KitCardVariant v, QStringList keys) const {
  KitCardSettings s = *this;
  s.stats_[index(v)] = std::move(keys);
  return s;
}

bool KitCardSettings::isDefault() const {
  return *this == defaults();
}

// Compares resolved values: a memberwise comparison would tell an unset slot from one that holds
// the default explicitly, and isDefault would then fail after picking the default by hand. The
// order of the stats counts.
bool KitCardSettings::operator==(const KitCardSettings& o) const {
  for (KitCardVariant v : allKitCardVariants())
    if (presetOf(v) != o.presetOf(v) || finishOf(v) != o.finishOf(v) || statsOf(v) != o.statsOf(v)) return false;
  return crop_ == o.crop_ && back_ == o.back_;
}

size_t qHash(const KitCardSettings& s, size_t seed) {
  // Reads the same resolved lookups as operator==, since equal settings must hash alike. The stat
  // lists are joined without marking where a kind ends, so two different settings may collide;
  // equality then tells them apart.
  const auto& all = allKitCardVariants();
  size_t presets = 0, finishes = 0;
  QStringList stats;
  for (KitCardVariant v : all) {
    // The running hash serves as the next seed, so the same presets spread differently over the
    // kinds count as different input.
    presets = qHashMulti(presets, int(s.presetOf(v)));
    finishes = qHashMulti(finishes, int(s.finishOf(v)));
    stats += s.statsOf(v);
  }
  return qHashMulti(seed, presets, int(s.crop()), finishes, qHashRange(stats.begin(), stats.end()), s.back());
}

QJsonObject mergedKitCardJson(const std::optional<QJsonObject>& stored, const KitCardSettings& settings) {
  QJsonObject out = stored.value_or(QJsonObject());
  const QJsonObject own = settings.toJson();
  for (auto it = own.begin(); it != own.end(); ++it) {
    // The back is merged one level down too: a switch a later build adds
    // stays as stored.
    if (it.key() == u"back" && out.value(it.key()).isObject()) {
      // toObject returns a copy, so the changed object has to be inserted again below. A stored
      // {"qr": false, "x": 1} with all switches on keeps x and gets qr true. A stored back that is
      // no object is simply replaced.
      QJsonObject back = out.value(it.key()).toObject();
      const QJsonObject mine = it.value().toObject();
      for (auto b = mine.begin(); b != mine.end(); ++b) back.insert(b.key(), b.value());
      out.insert(it.key(), back);
      continue;
    }
    out.insert(it.key(), it.value());
  }
  return out;
}

// Sends the whole merged object, not just the keys that changed.
QJsonObject kitCardPatch(const TeamIdentity& identity, const KitCardSettings& settings) {
  return QJsonObject{{QStringLiteral("kit_card"), mergedKitCardJson(identity.kitCard(), settings)}};
}

}  // namespace qor
