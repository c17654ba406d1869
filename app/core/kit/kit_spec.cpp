/*
 * Converts kit designs and their sponsors to and from JSON, and gives them hashes that agree with
 * their equality. Reading fills gaps with defaults and drops unknown names, so a design comes out
 * of almost any input; a few wrongly typed values throw instead. A sponsor is changed by copying:
 * withPendingPng attaches picked bytes, withLogoUrl replaces them with an address, and imageKey
 * follows both changes.
 */
#include "app/core/kit/kit_spec.h"

#include "app/core/kit/kit_hash.h"
#include "app/core/kit/kit_json_read.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>

#include <atomic>

namespace qor {

namespace {

QJsonValue slotOrNull(const std::optional<PaletteSlot>& s) {
  return s ? QJsonValue(jsonName(*s)) : QJsonValue(QJsonValue::Null);
}

// A wrong type reads as none here, so keys that must reject it go through expectTextOrNull first.
std::optional<QString> textOrNone(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  return std::nullopt;
}

void expectTextOrNull(const QJsonObject& o, QStringView key) {
  const QJsonValue v = o.value(key);
  if (v.isUndefined() || v.isNull() || v.isString()) return;
  throw RecordFormatError(QStringLiteral("kit: \"") + key.toString() + QStringLiteral("\" must be a text"));
}

// Counting starts at 1 because equality and hashing use 0 for no pending bytes. The atomic keeps
// two threads from getting the same number.
quint64 nextPendingSerial() {
  static std::atomic<quint64> serial{0};
  return ++serial;
}

}  // namespace

QJsonObject KitParams::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("angle"), angle);
  o.insert(QStringLiteral("scale"), scale);
  o.insert(QStringLiteral("opacity"), opacity);
  return o;
}

KitParams KitParams::fromJson(const QJsonObject& o) {
  KitParams p;
  // These fallbacks repeat the field initialisers of KitParams, so a changed default must be
  // changed in both places.
  p.angle = kitjson::strictInt(o, QStringLiteral("angle"), 0);
  p.scale = kitjson::strictDouble(o, QStringLiteral("scale"), 1.0);
  p.opacity = kitjson::strictDouble(o, QStringLiteral("opacity"), 1.0);
  return p;
}

std::optional<KitPng> KitPng::fromJson(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonValue front = v.toObject().value(QStringLiteral("front_url"));
  const QJsonValue back = v.toObject().value(QStringLiteral("back_url"));
  if (!front.isString() || !back.isString() || front.toString().isEmpty() || back.toString().isEmpty())
    return std::nullopt;
  return KitPng{front.toString(), back.toString()};
}

KitSponsor::KitSponsor(QString name, QList<KitSponsorZone> zones, KitSponsorKind kind, std::optional<QString> logoUrl,
                       bool permissionConfirmed, std::optional<QString> teamSponsorId)
    : name_(name.trimmed()),
      kind_(kind),
      logoUrl_(std::move(logoUrl)),
      permissionConfirmed_(permissionConfirmed),
      teamSponsorId_(std::move(teamSponsorId)) {
  // Walking the full zone list instead of the argument removes duplicates and fixes the order, so
  // sponsors given the same zones in another order compare and hash equal.
  for (KitSponsorZone z : allKitSponsorZones())
    if (zones.contains(z)) zones_.append(z);
}

KitSponsor KitSponsor::withPendingPng(QByteArray bytes) const {
  KitSponsor s = *this;
  // Copies of the sponsor share these constant bytes. An earlier logo URL is kept, but imageKey
  // prefers the pending serial.
  s.pending_ = std::make_shared<const Pending>(Pending{std::move(bytes), nextPendingSerial()});
  return s;
}

KitSponsor KitSponsor::withLogoUrl(QString url) const {
  KitSponsor s = *this;
  s.logoUrl_ = std::move(url);
  // Dropping the bytes moves imageKey from, say, "pending:7" to the new URL; if they stayed, the
  // key would not change.
  s.pending_.reset();
  return s;
}

std::optional<QString> KitSponsor::imageKey() const {
  if (kind_ == KitSponsorKind::wordmark) return std::nullopt;
  if (pending_) return QStringLiteral("pending:") + QString::number(pending_->serial);
  return logoUrl_;
}

QJsonObject KitSponsor::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("name"), name_);
  QJsonArray zones;
  for (KitSponsorZone z : zones_) zones.append(jsonName(z));
  o.insert(QStringLiteral("zones"), zones);
  o.insert(QStringLiteral("kind"), jsonName(kind_));
  // A wordmark writes null even when it holds a URL, so that URL does not survive saving and
  // reading back.
  o.insert(QStringLiteral("logo_url"),
           kind_ == KitSponsorKind::logo && logoUrl_ ? QJsonValue(*logoUrl_) : QJsonValue(QJsonValue::Null));
  o.insert(QStringLiteral("permission_confirmed"), permissionConfirmed_);
  o.insert(QStringLiteral("team_sponsor_id"), teamSponsorId_ ? QJsonValue(*teamSponsorId_) : QJsonValue(QJsonValue::Null));
  return o;
}

std::optional<KitSponsor> KitSponsor::fromJson(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  const QJsonValue name = o.value(QStringLiteral("name"));
  if (!name.isString() || name.toString().trimmed().isEmpty()) return std::nullopt;
  // Unknown zones are left out one by one, so a sponsor may end up with none. An unknown kind
  // becomes a wordmark.
  QList<KitSponsorZone> zones;
  const QJsonValue list = o.value(QStringLiteral("zones"));
  if (list.isArray())
    for (const QJsonValue& e : list.toArray())
      if (auto z = kitSponsorZoneFromJson(e)) zones.append(*z);
  const KitSponsorKind kind = kitSponsorKindFromJson(o.value(QStringLiteral("kind"))).value_or(KitSponsorKind::wordmark);
  // Only a JSON true counts as permission; 1, "true" or a missing key reads as not confirmed.
  return KitSponsor(name.toString(), zones, kind, textOrNone(o.value(QStringLiteral("logo_url"))),
                    o.value(QStringLiteral("permission_confirmed")) == QJsonValue(true), textOrNone(o.value(QStringLiteral("team_sponsor_id"))));
}

bool KitSponsor::operator==(const KitSponsor& o) const {
  // The bytes themselves are not compared. Copies made from one pick carry the same serial and so
  // stay equal.
  const quint64 mine = pending_ ? pending_->serial : 0;
  const quint64 theirs = o.pending_ ? o.pending_->serial : 0;
  return name_ == o.name_ && zones_ == o.zones_ && kind_ == o.kind_ && logoUrl_ == o.logoUrl_ &&
         permissionConfirmed_ == o.permissionConfirmed_ && teamSponsorId_ == o.teamSponsorId_ && mine == theirs;
}

KitLogos KitSpec::defaultLogos() {
  return {{KitLogoSlot::chest, KitLogoKind::crest},
          {KitLogoSlot::sleeve, KitLogoKind::none},
          {KitLogoSlot::back, KitLogoKind::none}};
}

// What belongs to the other source is not written: a Zwift kit leaves out template, zones, params,
// layers and v3, and a custom kit leaves out its Zwift id. For the chosen source, absent optional
// values are written as null rather than omitted. The picture URLs in png are read by fromJson but
// not written here.
QJsonObject KitSpec::toJson() const {
  const bool custom = source == KitSource::custom;
  QJsonObject o;
  o.insert(QStringLiteral("source"), jsonName(source));
  if (!custom) o.insert(QStringLiteral("zwift_kit_id"), zwiftKitId ? QJsonValue(*zwiftKitId) : QJsonValue(QJsonValue::Null));
  if (custom) {
    o.insert(QStringLiteral("template"), jsonName(kitTemplate));
    QJsonObject z;
    for (auto it = zones.begin(); it != zones.end(); ++it) z.insert(jsonName(it.key()), jsonName(it.value()));
    o.insert(QStringLiteral("zones"), z);
    o.insert(QStringLiteral("params"), params.toJson());
  }
  QJsonObject l;
  for (auto it = logos.begin(); it != logos.end(); ++it) l.insert(jsonName(it.key()), jsonName(it.value()));
  o.insert(QStringLiteral("logos"), l);
  o.insert(QStringLiteral("bibs"), slotOrNull(bibs));
  o.insert(QStringLiteral("helmet"), slotOrNull(helmet));
  o.insert(QStringLiteral("socks"), slotOrNull(socks));
  if (custom) o.insert(QStringLiteral("layers"), layers ? QJsonValue(layers->toJson()) : QJsonValue(QJsonValue::Null));
  QJsonArray list;
  for (const KitSponsor& s : sponsors) list.append(s.toJson());
  o.insert(QStringLiteral("sponsors"), list);
  o.insert(QStringLiteral("confirmed_in_game"), confirmedInGame);
  if (custom) o.insert(QStringLiteral("v3"), v3 ? QJsonValue(*v3) : QJsonValue(QJsonValue::Null));
  return o;
}

KitSpec KitSpec::fromJson(const QJsonValue& v) {
  KitSpec k;
  if (!v.isObject()) return k;
  const QJsonObject o = v.toObject();
  // The source is settled first because it decides which keys are read further down: the Zwift id
  // only for a kit that is not custom, layers and v3 only for a custom one.
  k.source = kitSourceFromJson(o.value(QStringLiteral("source"))).value_or(KitSource::custom);
  const bool custom = k.source == KitSource::custom;

  const QJsonValue zones = o.value(QStringLiteral("zones"));
  // The zones must be complete before the layers are read, since KitLayers::fromJson is given
  // them. A missing or unknown slot name takes the zone's default.
  for (KitZone z : allKitZones()) {
    const auto slot = zones.isObject() ? paletteSlotFromJson(zones.toObject().value(jsonName(z))) : std::nullopt;
    k.zones.insert(z, slot.value_or(defaultZoneSlot(z)));
  }
  if (!custom) {
    expectTextOrNull(o, QStringLiteral("zwift_kit_id"));
    if (auto id = textOrNone(o.value(QStringLiteral("zwift_kit_id")))) k.zwiftKitId = id->trimmed();
  }
  // Checked whatever the source, so a Zwift kit with a number as its template throws too.
  expectTextOrNull(o, QStringLiteral("template"));
  k.kitTemplate = kitTemplateFromJson(o.value(QStringLiteral("template"))).value_or(KitTemplate::solid);
  const QJsonValue params = o.value(QStringLiteral("params"));
  if (params.isObject()) k.params = KitParams::fromJson(params.toObject());

  const QJsonValue logos = o.value(QStringLiteral("logos"));
  const KitLogos defaults = defaultLogos();
  for (KitLogoSlot s : allKitLogoSlots()) {
    const auto kind = logos.isObject() ? kitLogoKindFromJson(logos.toObject().value(jsonName(s))) : std::nullopt;
    k.logos.insert(s, kind.value_or(defaults.value(s)));
  }
  k.bibs = paletteSlotFromJson(o.value(QStringLiteral("bibs")));
  k.helmet = paletteSlotFromJson(o.value(QStringLiteral("helmet")));
  k.socks = paletteSlotFromJson(o.value(QStringLiteral("socks")));
  if (custom) k.layers = KitLayers::fromJson(o.value(QStringLiteral("layers")), k.zones);

  const QJsonValue sponsors = o.value(QStringLiteral("sponsors"));
  if (sponsors.isArray()) {
    const QJsonArray list = sponsors.toArray();
    // The limit counts entries read, not sponsors accepted: one invalid entry followed by three
    // valid ones yields two sponsors.
    for (qsizetype i = 0; i < list.size() && i < 3; ++i)
      if (auto s = KitSponsor::fromJson(list.at(i))) k.sponsors.append(*s);
  }
  k.confirmedInGame = o.value(QStringLiteral("confirmed_in_game")) == QJsonValue(true);
  k.png = KitPng::fromJson(o.value(QStringLiteral("png")));
  if (custom && o.value(QStringLiteral("v3")).isObject()) k.v3 = o.value(QStringLiteral("v3")).toObject();
  return k;
}

size_t qHash(const KitParams& p, size_t seed) {
  return kithash::combine(seed, p.angle, p.scale, p.opacity);
}

size_t qHash(const KitSponsor& s, size_t seed) {
  size_t h = kithash::combine(seed, s.name_, s.kind_, s.logoUrl_, s.permissionConfirmed_, s.teamSponsorId_,
                              s.pending_ ? s.pending_->serial : 0);
  // The constructor fixed the zone order, so equal sponsors feed their zones in the same sequence.
  for (KitSponsorZone z : s.zones_) h = kithash::combine(h, z);
  return h;
}

size_t qHash(const KitSpec& k, size_t seed) {
  // The v3 object is not hashed; designs that differ only there share a hash and are told apart by
  // operator==.
  size_t h = kithash::combine(seed, k.source, k.zwiftKitId, k.kitTemplate, k.params, k.bibs, k.helmet, k.socks,
                              k.layers, k.confirmedInGame);
  for (KitZone z : allKitZones()) h = kithash::combine(h, zoneSlot(k.zones, z));
  for (KitLogoSlot s : allKitLogoSlots()) h = kithash::combine(h, k.logos.value(s, KitLogoKind::none));
  for (const KitSponsor& s : k.sponsors) h = kithash::combine(h, s);
  if (k.png) h = kithash::combine(h, k.png->frontUrl, k.png->backUrl);
  return h;
}

}  // namespace qor
