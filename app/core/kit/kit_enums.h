#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The enumerations of a kit design. Every enum travels in JSON by its member
// name, except partitions, classic templates and patterns, whose JSON names
// are snake case. Readers never fail on an unknown name: they fall back.
namespace qor {

// A palette slot of a team identity; kits and crests name colours by slot.
enum class PaletteSlot { primary, secondary, accent, tertiary, quaternary };

enum class KitSource { zwift, custom };
enum class KitTemplate {
  solid,
  centreStripe,
  hoops,
  panels,
  chevron,
  halves,
  sash,
  fade,
  bands,
  quarters,
  pinstripes,
  blocks
};
enum class KitZone { body, sleeves, collar, sides, pattern };
enum class KitLogoSlot { chest, sleeve, back };
enum class KitLogoKind { none, crest, monogram };
enum class KitSponsorKind { logo, wordmark };
enum class KitSponsorZone { chest, back, sleeve, side, bib, belly, pockets, collar };
enum class KitPartition {
  plain,
  perPale,
  perFess,
  perBend,
  perBendSinister,
  quarterly,
  perChevron,
  perSaltire,
  chief,
  base,
  pale,
  fess,
  cross,
  saltire,
  gyronny,
  tiercedPale,
  tiercedFess,
  sidePanels
};
enum class KitPattern {
  checky,
  chequered,
  stripes,
  pinstripes,
  lozenges,
  zigzag,
  polka,
  scales,
  waves,
  hexmesh,
  crenellated,
  camo,
  carbon,
  fade
};
enum class KitSymbolPlacement { centre, chest, back, row, repeat };
enum class KitSide { front, back };
enum class KitQuality { flat, shaded };

// Every member of an enum, in declaration order.
const QList<KitTemplate>& allKitTemplates();
const QList<KitZone>& allKitZones();
const QList<KitLogoSlot>& allKitLogoSlots();
const QList<KitSponsorZone>& allKitSponsorZones();
const QList<KitPartition>& allKitPartitions();
const QList<KitPattern>& allKitPatterns();
const QList<PaletteSlot>& allPaletteSlots();

// The JSON name of each member.
QString jsonName(KitSource v);
QString jsonName(KitTemplate v);
QString jsonName(KitZone v);
QString jsonName(KitLogoSlot v);
QString jsonName(KitLogoKind v);
QString jsonName(KitSponsorKind v);
QString jsonName(KitSponsorZone v);
QString jsonName(KitPartition v);
QString jsonName(KitPattern v);
QString jsonName(KitSymbolPlacement v);
QString jsonName(PaletteSlot v);

// The text shown to users for a member.
QString label(KitTemplate v);
QString label(KitSponsorKind v);
QString label(KitSponsorZone v);
QString label(KitPartition v);
QString label(KitPattern v);
QString label(KitSymbolPlacement v);

// The member whose JSON name equals the value exactly, when it is a text.
std::optional<KitSource> kitSourceFromJson(const QJsonValue& v);
std::optional<KitTemplate> kitTemplateFromJson(const QJsonValue& v);
std::optional<KitZone> kitZoneFromJson(const QJsonValue& v);
std::optional<KitLogoKind> kitLogoKindFromJson(const QJsonValue& v);
std::optional<KitSponsorKind> kitSponsorKindFromJson(const QJsonValue& v);
std::optional<KitSponsorZone> kitSponsorZoneFromJson(const QJsonValue& v);
std::optional<KitPartition> kitPartitionFromJson(const QJsonValue& v);
std::optional<KitPattern> kitPatternFromJson(const QJsonValue& v);
std::optional<KitSymbolPlacement> kitSymbolPlacementFromJson(const QJsonValue& v);
std::optional<PaletteSlot> paletteSlotFromJson(const QJsonValue& v);

// How many sections a partition divides the body into.
int sectionCount(KitPartition p);
// Whether the stack's size sets the partition's band width.
bool usesSize(KitPartition p);
// Whether the pattern paints a second colour.
bool takesSecondColour(KitPattern p);

// The default palette slot of a zone (body and sides primary, sleeves and
// collar secondary, pattern accent).
PaletteSlot defaultZoneSlot(KitZone z);

}  // namespace qor
