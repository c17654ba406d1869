/*
 * Turns a team's stored look into an identity and back. fromRow() gathers the row's own columns
 * and hands them with the design to fromJson(), which reads the current layout and the older flat
 * one; toJson() writes only the current one, and toRpcJson() adds the columns kept outside the
 * design. An identity holds a shared body that is not changed once built, so copies are cheap and
 * copyWith() edits a fresh body. Equality rests on the written form, so a field left out of the
 * JSON is also left out of the comparison unless operator== names it.
 */
#include "app/core/team_identity/team_identity.h"

#include "app/core/kit/kit_hash.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/utils/graphemes.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace qor {

namespace {

constexpr double kMinPatternOpacity = 0.05;
constexpr double kMaxPatternOpacity = 0.40;

// A list under the key: none when absent or null; any other kind fails.
std::optional<QJsonArray> optList(const QJsonObject& json, QStringView key) {
  const QJsonValue v = json.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isArray()) throw RecordFormatError(key.toString() + QStringLiteral(": expected a list"));
  return v.toArray();
}

// A value that names no enumerator gives the fallback, so one unknown name does not make the whole
// identity unreadable.
template <class E>
E named(const QJsonValue& v, E fallback) {
  return enumByName<E>(v).value_or(fallback);
}

// None becomes an explicit JSON null, so the key stays in the written object.
QJsonValue textOrNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Trimmed, none when blank.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString t = text->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

// Counts graphemes, not code units, so a letter with combining marks or an emoji is not cut in
// half: "falcons" gives "FAL".
QString shortMark(const QString& word) {
  return firstGraphemes(word, 3).toUpper();
}

}  // namespace

// ---- MottoStyle ----

QJsonObject MottoStyle::toJson() const {
  return {{QStringLiteral("weight"), enumName(weight)},
          {QStringLiteral("case"), enumName(letterCase)},
          {QStringLiteral("tracking"), tracking}};
}

// Without an object the default style stands. With one, a missing or unknown weight or case keeps
// its default and a missing tracking is 0.
MottoStyle MottoStyle::fromJson(const std::optional<QJsonObject>& json) {
  MottoStyle s;
  if (!json) return s;
  s.weight = named(json->value(u"weight"), s.weight);
  if (auto key = strict::optText(*json, u"case")) s.letterCase = named(QJsonValue(*key), s.letterCase);
  s.tracking = strict::optInt(*json, u"tracking").value_or(0);
  return s;
}

size_t qHash(const MottoStyle& style, size_t seed) {
  return kithash::combine(seed, style.weight, style.letterCase, style.tracking);
}

// ---- CardSocialLink ----

QJsonObject CardSocialLink::toJson() const {
  return {{QStringLiteral("platform"), enumName(platform_)}, {QStringLiteral("handle"), handle_}};
}

// None for an unknown platform, which makes fromJson() drop the link. A missing handle does not
// drop it: the link stays with an empty one.
std::optional<CardSocialLink> CardSocialLink::tryFromJson(const QJsonObject& json) {
  const auto platform = enumByName<CardSocialPlatform>(json.value(u"platform"));
  if (!platform) return std::nullopt;
  const QJsonValue handle = json.value(u"handle");
  return CardSocialLink(*platform, handle.isString() ? handle.toString() : QString());
}

// ---- TeamIdentity ----

TeamIdentity::TeamIdentity() {
  // Every default identity shares one body.
  static const std::shared_ptr<const Data> plain = std::make_shared<const Data>();
  d_ = plain;
}

TeamIdentity TeamIdentity::fallback(QString name, std::optional<QString> tag) {
  auto d = std::make_shared<Data>();
  d->name = std::move(name);
  d->tag = std::move(tag);
  return TeamIdentity(std::move(d));
}

// The design comes from "card_design"; a row without one still gives an identity, with default
// looks. Values read from the columns here take precedence over the same keys inside the design.
TeamIdentity TeamIdentity::fromRow(const QJsonObject& row) {
  const QJsonObject json = strict::objectOrEmpty(row, u"card_design");
  TeamRowValues values;
  values.tag = strict::optText(row, u"tag");
  values.logoUrl = strict::optText(row, u"logo_url");
  values.bannerUrl = strict::optText(row, u"banner_url");
  values.foundedYear = strict::optInt(row, u"founded_year");
  return fromJson(json, strict::text(row, u"name", QString()), values);
}

// Each enum field passes its own current value as the fallback, so the initial values of Data are
// the defaults for anything missing or unknown.
TeamIdentity TeamIdentity::fromJson(const QJsonObject& json, QString name, const TeamRowValues& row) {
  auto d = std::make_shared<Data>();
  d->name = std::move(name);

  const QJsonObject colors = strict::objectOrEmpty(json, u"colors");

  // The pattern is an object since version 2; before, a name beside "pattern_opacity".
  const QJsonValue patternValue = json.value(u"pattern");
  // Starts as the old form, where the value is itself the name; the object form replaces it with
  // its "kind".
  QJsonValue patternKind = patternValue;
  std::optional<double> opacity;
  if (patternValue.isObject()) {
    const QJsonObject pattern = patternValue.toObject();
    patternKind = pattern.value(u"kind");
    opacity = strict::optNumber(pattern, u"opacity");
  } else {
    opacity = strict::optNumber(json, u"pattern_opacity");
  }

  if (auto links = optList(json, u"social_links"))
    for (const QJsonValue& entry : *links)
      if (entry.isObject())
        if (auto link = CardSocialLink::tryFromJson(entry.toObject())) d->socialLinks.append(*link);
  // Also true when a list was there but none of its entries could be read, so the old handle can
  // still stand in.
  if (d->socialLinks.isEmpty()) {
    // A version-1 identity had one handle; only a web address survives.
    const QString legacy = strict::optText(json, u"social_handle").value_or(QString()).trimmed();
    if (legacy.startsWith(QStringLiteral("https://")))
      d->socialLinks.append(CardSocialLink(CardSocialPlatform::website, legacy));
  }

  // toJson() writes "badge_shape" and "icon" beside the crest, but the shape and icon build the
  // crest only when "crest" is not an object.
  const QJsonValue crest = json.value(u"crest");
  d->crest = crest.isObject() ? CrestSpec::fromJson(crest.toObject())
                              : CrestSpec::fromV1(strict::optText(json, u"badge_shape"), strict::optText(json, u"icon"));

  d->templateId = strict::optText(json, u"template");
  d->background = named(json.value(u"background"), d->background);

  // The nested colour wins over the old flat key. With neither, the default primary stays, since
  // this field is never none, unlike the other four colours.
  if (auto primary = strict::optText(colors, u"primary"))
    d->primaryHex = *primary;
  else if (auto legacy = strict::optText(json, u"primary_hex"))
    d->primaryHex = *legacy;
  d->secondaryHex = strict::optText(colors, u"secondary");
  if (!d->secondaryHex) d->secondaryHex = strict::optText(json, u"secondary_hex");
  d->accentHex = strict::optText(colors, u"accent");
  d->tertiaryHex = strict::optText(colors, u"tertiary");
  d->quaternaryHex = strict::optText(colors, u"quaternary");

  // A kit the kit model cannot read costs the team its kit, not its whole
  // look: the default kit stands in and the fault is kept for the kit code
  // to report.
  const QJsonValue kit = json.value(u"kit");
  // A missing kit, or one that is not an object, keeps the default kit without recording a fault.
  if (kit.isObject()) {
    try {
      d->kit = KitSpec::fromJson(kit);
    } catch (const std::exception& e) {
      d->kitFault = KitFault{errorText(e), qHash(kit.toObject())};
    }
  }
  d->pattern = named(patternKind, d->pattern);
  // A missing opacity gives 0.15; a stored 0.9 becomes 0.40 and a stored 0 becomes 0.05.
  d->patternOpacity = std::clamp(opacity.value_or(0.15), kMinPatternOpacity, kMaxPatternOpacity);
  d->icon = named(json.value(u"icon"), d->icon);
  d->layout = named(json.value(u"layout"), d->layout);

  d->motto = strict::optText(json, u"motto");
  if (!d->motto) d->motto = strict::optText(json, u"team_motto");
  d->mottoStyle = MottoStyle::fromJson(strict::object(json, u"motto_style"));
  d->country = strict::optText(json, u"country");
  if (auto sponsors = optList(json, u"sponsors"))
    for (const QJsonValue& s : *sponsors)
      if (s.isString()) d->sponsors.append(s.toString());
  if (auto stats = optList(json, u"visible_stats")) {
    // A list that is present replaces the default stats even when empty: [] shows none, while an
    // absent or null list keeps the defaults.
    d->visibleStats.clear();
    // An unknown stat becomes rank instead of being dropped, so the number of stats and their
    // places stay the same.
    for (const QJsonValue& s : *stats) d->visibleStats.append(named(s, CardStat::rank));
  }
  if (auto presets = optList(json, u"kit_presets"))
    for (const QJsonValue& p : *presets)
      if (auto preset = KitPreset::fromJson(p)) d->kitPresets.append(*preset);
  d->kitCard = strict::object(json, u"kit_card");

  // From here on a column value wins, and the design's own copy fills in only where the column is
  // none: no tag column and a design tag "ABC" gives "ABC".
  d->logoUrl = row.logoUrl ? row.logoUrl : strict::optText(json, u"logo_url");
  d->bannerUrl = row.bannerUrl ? row.bannerUrl : strict::optText(json, u"banner_url");
  d->foundedYear = row.foundedYear ? row.foundedYear : strict::optInt(json, u"founded_year");
  d->tag = row.tag ? row.tag : strict::optText(json, u"tag");
  return TeamIdentity(std::move(d));
}

// Writes version 2 whatever layout was read. Name, tag, logo, banner and founding year are not
// part of it; they belong to the team's row.
QJsonObject TeamIdentity::toJson() const {
  const Data& d = *d_;
  QJsonObject colors{{QStringLiteral("primary"), d.primaryHex.toUpper()}};
  auto slot = [&colors](const char16_t* key, const std::optional<QString>& hex) {
    // A colour that is not set leaves its key out instead of writing null. Upper case gives
    // "#ff0000" and "#FF0000" the same stored text.
    if (hex) colors.insert(QStringView(key), hex->toUpper());
  };
  slot(u"secondary", d.secondaryHex);
  slot(u"accent", d.accentHex);
  slot(u"tertiary", d.tertiaryHex);
  slot(u"quaternary", d.quaternaryHex);

  QJsonArray links;
  for (const CardSocialLink& l : d.socialLinks) links.append(l.toJson());
  QJsonArray stats;
  for (CardStat s : d.visibleStats) stats.append(enumName(s));
  QJsonArray presets;
  for (const KitPreset& p : d.kitPresets) presets.append(p.toJson());

  QJsonObject o;
  o.insert(u"version", 2);
  o.insert(u"template", textOrNull(trimmedOrNone(d.templateId)));
  o.insert(u"colors", colors);
  o.insert(u"kit", d.kit.toJson());
  o.insert(u"crest", d.crest.toJson());
  o.insert(u"background", enumName(d.background));
  o.insert(u"pattern", QJsonObject{{QStringLiteral("kind"), enumName(d.pattern)},
                                   {QStringLiteral("opacity"), d.patternOpacity}});
  o.insert(u"icon", enumName(d.icon));
  // Derived from the crest, not stored by itself, so it cannot disagree with the crest written
  // above.
  o.insert(u"badge_shape", enumName(badgeShape()));
  o.insert(u"layout", enumName(d.layout));
  o.insert(u"motto", textOrNull(trimmedOrNone(d.motto)));
  o.insert(u"motto_style", d.mottoStyle.toJson());
  o.insert(u"country", textOrNull(d.country));
  o.insert(u"sponsors", QJsonArray::fromStringList(d.sponsors));
  o.insert(u"social_links", links);
  o.insert(u"visible_stats", stats);
  o.insert(u"kit_presets", presets);
  if (d.kitCard) o.insert(u"kit_card", *d.kitCard);
  return o;
}

QJsonObject TeamIdentity::toRpcJson() const {
  QJsonObject o = toJson();
  o.insert(u"logo_url", textOrNull(d_->logoUrl));
  o.insert(u"banner_url", textOrNull(d_->bannerUrl));
  o.insert(u"founded_year", d_->foundedYear ? QJsonValue(*d_->foundedYear) : QJsonValue(QJsonValue::Null));
  return o;
}

// Edits a full copy of the body, so this identity and others that share its body stay as they are.
// Fields without a change keep their value.
TeamIdentity TeamIdentity::copyWith(const TeamIdentityChanges& c) const {
  auto d = std::make_shared<Data>(*d_);
  c.templateId.applyTo(d->templateId);
  if (c.background) d->background = *c.background;
  if (c.primaryHex) d->primaryHex = *c.primaryHex;
  c.secondaryHex.applyTo(d->secondaryHex);
  c.accentHex.applyTo(d->accentHex);
  c.tertiaryHex.applyTo(d->tertiaryHex);
  if (c.kit) {
    d->kit = *c.kit;
    // The fault described the stored kit that could not be read; with a new kit in place it no
    // longer applies.
    d->kitFault.reset();
  }
  if (c.crest) d->crest = *c.crest;
  // Applied after the crest, so when both are given the new crest is taken and its shape then
  // replaced by this one.
  if (c.badgeShape) {
    switch (*c.badgeShape) {
      case TeamBadgeShape::circle:
        d->crest = d->crest.copyWith(CrestShape::circle);
        break;
      case TeamBadgeShape::shield:
        d->crest = d->crest.copyWith(CrestShape::shield);
        break;
      case TeamBadgeShape::hex:
        d->crest = d->crest.copyWith(CrestShape::hex);
        break;
    }
  }
  if (c.pattern) d->pattern = *c.pattern;
  if (c.patternOpacity) d->patternOpacity = *c.patternOpacity;
  if (c.icon) d->icon = *c.icon;
  if (c.layout) d->layout = *c.layout;
  c.motto.applyTo(d->motto);
  if (c.sponsors) d->sponsors = *c.sponsors;
  if (c.socialLinks) d->socialLinks = *c.socialLinks;
  if (c.visibleStats) d->visibleStats = *c.visibleStats;
  if (c.kitPresets) d->kitPresets = *c.kitPresets;
  c.kitCard.applyTo(d->kitCard);
  c.logoUrl.applyTo(d->logoUrl);
  c.foundedYear.applyTo(d->foundedYear);
  if (c.name) d->name = *c.name;
  c.tag.applyTo(d->tag);
  return TeamIdentity(std::move(d));
}

// A tag that is not blank wins, cut to three graphemes. Otherwise the name decides: one word gives
// its first three, several give the initials of up to three words, so "Red River Old Boys" gives
// "RRO". A blank name gives "?".
QString TeamIdentity::monogram() const {
  const QString tag = d_->tag.value_or(QString()).trimmed();
  if (!tag.isEmpty()) return shortMark(tag);
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList words = d_->name.trimmed().split(blanks, Qt::SkipEmptyParts);
  if (words.isEmpty()) return QStringLiteral("?");
  if (words.size() == 1) return shortMark(words.first());
  QString initials;
  for (qsizetype i = 0; i < words.size() && i < 3; ++i) initials.append(firstGraphemes(words[i], 1));
  return initials.toUpper();
}

// Identities that share a body are equal without building any JSON. Otherwise name and tag are
// compared by hand because toRpcJson() lacks them, and the kit fault because an unreadable kit is
// written as the default kit. Differences that writing removes do not count, such as the case of a
// colour or a blank motto against none.
bool TeamIdentity::operator==(const TeamIdentity& other) const {
  if (d_ == other.d_) return true;
  return d_->name == other.d_->name && d_->tag == other.d_->tag && d_->kitFault.has_value() == other.d_->kitFault.has_value() &&
         toRpcJson() == other.toRpcJson();
}

// Narrows the crest's shapes to the three badge shapes: a heater counts as a shield, and a shape
// not listed here as a circle. Reading the result back as a crest can therefore lose the exact
// shape.
TeamBadgeShape TeamIdentity::badgeShape() const {
  switch (d_->crest.shape) {
    case CrestShape::shield:
    case CrestShape::heater:
      return TeamBadgeShape::shield;
    case CrestShape::hex:
      return TeamBadgeShape::hex;
    default:
      return TeamBadgeShape::circle;
  }
}

// None means the team has not set that colour; the primary slot always has a value.
std::optional<QString> TeamIdentity::hexOf(PaletteSlot slot) const {
  switch (slot) {
    case PaletteSlot::primary:
      return d_->primaryHex;
    case PaletteSlot::secondary:
      return d_->secondaryHex;
    case PaletteSlot::accent:
      return d_->accentHex;
    case PaletteSlot::tertiary:
      return d_->tertiaryHex;
    case PaletteSlot::quaternary:
      return d_->quaternaryHex;
  }
  return std::nullopt;
}

}  // namespace qor
