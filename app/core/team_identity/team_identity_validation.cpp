// The checks a team identity passes before it is saved. They mirror what the
// backend accepts for the identity JSON, in the order the editor lists them.
#include "app/core/kit/kit_validation.h"
#include "app/core/kit/v3/kit_v3.h"
#include "app/core/team_identity/emblems/emblem_library.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/utils/graphemes.h"
#include "lib/base/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Anchored, so the whole text must match: "#1a2B3c" passes, while "#FFF" and "#1A2B3C " with a
// trailing space fail.
const QRegularExpression& hexRule() {
  static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
  return rule;
}
// The star lets an empty text through as well.
const QRegularExpression& templateRule() {
  static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9-]*")));
  return rule;
}
// Not anchored, unlike the other rules: one control character anywhere gives a match, and here a
// match means the text is refused. Tabs and line breaks fall in the range.
const QRegularExpression& controlRule() {
  static const QRegularExpression rule(QStringLiteral("[\\x{00}-\\x{1F}\\x{7F}]"));
  return rule;
}
// Capitals only: "GB" passes, "gb" and an empty text do not.
const QRegularExpression& countryRule() {
  static const QRegularExpression rule(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z]{2}")));
  return rule;
}

// Finds the rule anywhere in the text; whether the whole text has to fit is decided by the
// anchoring in the rule itself.
bool matches(const QRegularExpression& rule, const QString& text) {
  return rule.match(text).hasMatch();
}

// Both bounds are allowed.
bool outside(double value, double low, double high) {
  return value < low || value > high;
}

QString slotNotSet(const QString& path, PaletteSlot slot) {
  return path + QStringLiteral(": colour slot ") + enumName(slot) + QStringLiteral(" is not set");
}

// The generated design as it is stored, numbers unclamped: the reader the
// painters use clamps scale, density and seed into range, which would let an
// out-of-range design through to the server unseen.
KitV3 storedGeneratedDesign(const QJsonObject& o) {
  // Entries that are no text or no readable colour are skipped, so later colours move up and the
  // list may be shorter than the stored one.
  QList<QColor> colors;
  for (const QJsonValue& entry : o.value(QStringLiteral("colors")).toArray())
    if (entry.isString())
      if (std::optional<QColor> c = kitV3ColorFromHex(entry.toString())) colors.append(*c);
  // A number that is missing or of another JSON type leaves the option at its default.
  KitV3Options options;
  const auto number = [&o](const char* key) -> std::optional<double> {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt;
  };
  // Scale and density go in exactly as stored. The seed is rounded first, so 2.5 becomes 3, and
  // anything below -1 becomes -1, which is still out of range and so still reported.
  if (std::optional<double> scale = number("scale")) options.scale = *scale;
  if (std::optional<double> density = number("density")) options.density = *density;
  // Clamped in double just past the allowed range before the cast: 1e20 never reaches an int.
  if (std::optional<double> seed = number("seed")) options.seed = int(std::clamp(std::round(*seed), -1.0, 10000.0));
  // An unreadable pattern is replaced by the first known one, so the colours and numbers can still
  // be checked.
  const KitV3Pattern pattern =
      kitV3PatternFromJson(o.value(QStringLiteral("pattern"))).value_or(allKitV3Patterns().first());
  // Taken before the list is moved into the design on the next line; reading it afterwards would
  // find a moved-from list. Black stands in when there are fewer than two colours.
  const QColor accent = colors.size() >= 2 ? colors[1] : QColor(Qt::black);
  return KitV3(pattern, std::move(colors), accent, options);
}

}  // namespace

// Runs through all the sections instead of stopping at the first problem, so the caller gets the
// whole list at once. Messages come out in the order of the checks, and nothing in the identity is
// changed.
QStringList TeamIdentity::validate(const std::function<bool(const QString&)>& knownZwiftKitIds) const {
  const Data& d = *d_;
  QStringList out;
  // Passed on to the kit layer checks, so that they judge palette slots by the same rule as the
  // zones and the crest here. It captures this and is meant for use within this call.
  const SlotIsSet isSet = [this](PaletteSlot s) { return isSlotSet(s); };
  const QStringList emblemIds = EmblemLibrary::serverIds();

  // Palette.
  if (!matches(hexRule(), d.primaryHex)) out.append(QStringLiteral("colors.primary: must be #RRGGBB"));
  // Holds pointers into the shared body, which stays alive and unchanged during the call, so no
  // colour text is copied.
  const std::pair<const char*, const std::optional<QString>*> others[] = {{"secondary", &d.secondaryHex},
                                                                         {"accent", &d.accentHex},
                                                                         {"tertiary", &d.tertiaryHex},
                                                                         {"quaternary", &d.quaternaryHex}};
  // A colour that is not set passes, but one set to an empty or malformed text fails. A malformed
  // tertiary is reported only here, because isSlotSet counts any text as set.
  for (const auto& [name, hex] : others)
    if (*hex && !matches(hexRule(), **hex))
      out.append(QStringLiteral("colors.") + QLatin1String(name) + QStringLiteral(": must be #RRGGBB"));
  // Checked even when the pattern is none. The default of 0.15 lies inside the range.
  if (outside(d.patternOpacity, 0.05, 0.40)) out.append(QStringLiteral("pattern.opacity: must be between 0.05 and 0.40"));
  if (d.templateId && !d.templateId->isEmpty() &&
      (d.templateId->size() > 40 || !matches(templateRule(), *d.templateId)))
    out.append(QStringLiteral("template: lowercase letters, digits and dashes, max 40 characters"));

  // Kit.
  const KitSpec& kit = d.kit;
  if (kit.source == KitSource::zwift) {
    // Trimmed first, so an id of blanks counts as missing and the catalogue is asked about the
    // trimmed id.
    const QString id = kit.zwiftKitId.value_or(QString()).trimmed();
    if (id.isEmpty())
      out.append(QStringLiteral("kit.zwift_kit_id: required for a Zwift kit"));
    else if (knownZwiftKitIds && !knownZwiftKitIds(id))
      out.append(QStringLiteral("kit.zwift_kit_id: unknown Zwift kit"));
  }
  // Zones and parameters matter only for a custom kit; for another source their values are not
  // looked at and cannot block saving.
  if (kit.source == KitSource::custom) {
    // Only zones on tertiary or quaternary can fail, since isSlotSet is true for the other slots.
    for (KitZone z : allKitZones()) {
      const PaletteSlot slot = zoneSlot(kit.zones, z);
      if (!isSlotSet(slot)) out.append(slotNotSet(QStringLiteral("kit.zones.") + jsonName(z), slot));
    }
    if (outside(kit.params.angle, 0, 359)) out.append(QStringLiteral("kit.params.angle: must be between 0 and 359"));
    if (outside(kit.params.scale, 0.5, 2)) out.append(QStringLiteral("kit.params.scale: must be between 0.5 and 2"));
    if (outside(kit.params.opacity, 0.2, 1))
      out.append(QStringLiteral("kit.params.opacity: must be between 0.2 and 1"));
  }
  // Bibs, helmet and socks stand outside the custom block, so their slots are checked for every
  // kit source. No slot chosen is allowed.
  if (kit.bibs && !isSlotSet(*kit.bibs)) out.append(slotNotSet(QStringLiteral("kit.bibs"), *kit.bibs));
  if (kit.helmet && !isSlotSet(*kit.helmet)) out.append(slotNotSet(QStringLiteral("kit.helmet"), *kit.helmet));
  if (kit.socks && !isSlotSet(*kit.socks)) out.append(slotNotSet(QStringLiteral("kit.socks"), *kit.socks));
  if (kit.source == KitSource::custom && kit.layers) {
    // The layers are judged together with the logos on chest and back; a place without an entry
    // counts as having none.
    KitLayersCheck check;
    check.chestLogo = kit.logos.value(KitLogoSlot::chest, KitLogoKind::none);
    check.backLogo = kit.logos.value(KitLogoSlot::back, KitLogoKind::none);
    out.append(validateKitLayers(*kit.layers, emblemIds, isSet, check));
  }

  // Saved kit designs.
  if (d.kitPresets.size() > 5) out.append(QStringLiteral("kit_presets: max 5"));
  // The index in the path counts from zero: a fault in the third design is reported under
  // "kit_presets[2]".
  for (qsizetype i = 0; i < d.kitPresets.size(); ++i) {
    const KitPreset& preset = d.kitPresets[i];
    const QString path = QStringLiteral("kit_presets[%1]").arg(i);
    const QString name = preset.name.trimmed();
    // 1 to 30 UTF-16 code units after trimming.
    if (name.isEmpty() || name.size() > 30 || matches(controlRule(), name))
      out.append(path + QStringLiteral(".name: 1-30 characters"));
    // A saved design is checked apart from the current kit: the chest check is off and the kit's
    // logos are not handed over. The path makes the messages name this preset.
    KitLayersCheck check;
    check.checkChest = false;
    check.path = path + QStringLiteral(".layers");
    out.append(validateKitLayers(preset.layers, emblemIds, isSet, check));
  }

  // Crest.
  const CrestSpec& crest = d.crest;
  auto known = [&emblemIds](const QString& emblem) { return emblemIds.contains(emblem); };
  if (!isSlotSet(crest.field)) out.append(slotNotSet(QStringLiteral("crest.field"), crest.field));
  if (!isSlotSet(crest.fieldSecond)) out.append(slotNotSet(QStringLiteral("crest.field_second"), crest.fieldSecond));
  // Shape and split are compared with the server's lists, the arrangement further down with the
  // members of the enum.
  if (!serverCrestShapes().contains(crest.shape))
    out.append(QStringLiteral("crest.shape: unknown value ") + enumName(crest.shape));
  if (!serverCrestSplits().contains(crest.fieldSplit))
    out.append(QStringLiteral("crest.field_split: unknown value ") + enumName(crest.fieldSplit));
  // "monogram" and "none" are accepted by name, since they need not be ids in the emblem library.
  if (crest.emblem != QStringLiteral("monogram") && crest.emblem != QStringLiteral("none") && !known(crest.emblem))
    out.append(QStringLiteral("crest.emblem: unknown value ") + crest.emblem);
  if (!isSlotSet(crest.emblemColor)) out.append(slotNotSet(QStringLiteral("crest.emblem_color"), crest.emblemColor));
  if (!enumMembers<CrestArrangement>().contains(crest.arrangement))
    out.append(QStringLiteral("crest.arrangement: unknown value ") + enumName(crest.arrangement));
  // Without a second emblem its id and colour are ignored. With one, "none" gets no exception here
  // as it does for the first emblem.
  if (crest.hasSecondEmblem()) {
    if (crest.emblem2 != QStringLiteral("monogram") && !known(crest.emblem2))
      out.append(QStringLiteral("crest.emblem2: unknown value ") + crest.emblem2);
    if (!isSlotSet(crest.emblem2Color))
      out.append(slotNotSet(QStringLiteral("crest.emblem2_color"), crest.emblem2Color));
  }
  if (crest.border && !isSlotSet(*crest.border)) out.append(slotNotSet(QStringLiteral("crest.border"), *crest.border));
  if (outside(crest.borderWidth, 0, 4)) out.append(QStringLiteral("crest.border_width: must be between 0 and 4"));

  // Motto and country.
  const QString motto = d.motto.value_or(QString()).trimmed();
  // The motto is trimmed before this, so a line break at its end passes while one between two
  // words is refused.
  if (matches(controlRule(), motto)) out.append(QStringLiteral("motto: a single line, no control characters"));
  // Counts UTF-16 code units, not graphemes as for sponsors: an emoji outside the basic plane
  // takes at least two of the 60.
  if (motto.size() > 60) out.append(QStringLiteral("motto: max 60 characters"));
  if (outside(d.mottoStyle.tracking, 0, 3)) out.append(QStringLiteral("motto_style.tracking: must be between 0 and 3"));
  if (d.country && !matches(countryRule(), *d.country))
    out.append(QStringLiteral("country: must be a two-letter country code"));
  // The banner background is the only one that depends on another field; an empty address counts
  // as no banner.
  if (d.background == CardBackground::banner && (!d.bannerUrl || d.bannerUrl->isEmpty()))
    out.append(QStringLiteral("background: banner needs a banner image"));

  // Sponsors.
  if (d.sponsors.size() > 3) out.append(QStringLiteral("sponsors: max 3"));
  // One message covers all the names, however many are too long. Length is counted in graphemes
  // after trimming.
  if (std::any_of(d.sponsors.begin(), d.sponsors.end(), [](const QString& s) { return graphemeCount(s.trimmed()) > 40; }))
    out.append(QStringLiteral("sponsors: each max 40 characters"));
  // Blank names are dropped and the rest trimmed, so the kit's sponsors are checked against real
  // names only.
  QStringList teamSponsors;
  for (const QString& s : d.sponsors)
    if (!s.trimmed().isEmpty()) teamSponsors.append(s.trimmed());
  out.append(validateKitSponsors(kit.sponsors, teamSponsors));

  // The generated design, by the pattern engine's own rules.
  if (kit.source == KitSource::custom && kit.v3) out.append(storedGeneratedDesign(*kit.v3).validate());

  // Social links.
  if (d.socialLinks.size() > 6) out.append(QStringLiteral("social_links: max 6"));
  // Stops at the first bad handle, so the message appears once even if several links fail.
  for (const CardSocialLink& link : d.socialLinks) {
    const QString handle = link.handle().trimmed();
    if (handle.isEmpty() || graphemeCount(handle) > 40 || matches(controlRule(), handle)) {
      out.append(QStringLiteral("social_links: handles are 1-40 characters"));
      break;
    }
  }
  if (std::any_of(d.socialLinks.begin(), d.socialLinks.end(), [](const CardSocialLink& l) {
        return l.platform() == CardSocialPlatform::website && !l.handle().trimmed().startsWith(QStringLiteral("https://"));
      }))
    out.append(QStringLiteral("social_links: the website must be an https:// address"));

  // Founding year, against the local calendar.
  const int year = toDateTime(clock().now()).toLocalTime().date().year();
  // No founding year is allowed. Both ends pass: 1990 itself, and the current year by the app's
  // clock in local time.
  if (d.foundedYear && (*d.foundedYear < 1990 || *d.foundedYear > year))
    out.append(QStringLiteral("founded_year: must be between 1990 and ") + QString::number(year));
  return out;
}

}  // namespace qor
