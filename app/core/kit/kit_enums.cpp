/*
 * Translates kit enums to and from their JSON names, and to user labels, through constant tables
 * in which a member's number is its row. The public functions are thin overloads that hand the
 * right table to nameIn, labelIn, fromIn or membersOf. Enum and tables must therefore change
 * together and keep the same order: swapped rows still compile, but give members each other's
 * names. Two further tables, also indexed by member number, hold the section counts and the
 * second-colour flags.
 */
#include "app/core/kit/kit_enums.h"

namespace qor {

namespace {

// The texts of one enum member. The label stays empty in tables whose enum has no label()
// overload.
struct Row {
  const char16_t* json;
  const char16_t* label;
};

// Uses the member's number as the row without a bounds check, so v must be a declared member that
// has a row. N is deduced from the table and plays no part in the lookup.
template <class E, std::size_t N>
QString nameIn(const Row (&rows)[N], E v) {
  return QString::fromUtf16(rows[static_cast<int>(v)].json);
}

template <class E, std::size_t N>
QString labelIn(const Row (&rows)[N], E v) {
  return QString::fromUtf16(rows[static_cast<int>(v)].label);
}

// Scans the rows for an exact, case-sensitive match and turns the row number back into the member:
// "collar" matches row 2 of kZones and becomes KitZone::collar, while "Collar" gives none. A
// missing key, a null, a number and an unknown name all give none, so the caller cannot tell them
// apart and chooses the fallback itself.
template <class E, std::size_t N>
std::optional<E> fromIn(const Row (&rows)[N], const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  const QString s = v.toString();
  for (std::size_t i = 0; i < N; ++i)
    if (s == QStringView(rows[i].json)) return static_cast<E>(i);
  return std::nullopt;
}

// Only the table's length matters, hence the unnamed parameter. A member without a row would be
// left out of the list.
template <class E, std::size_t N>
QList<E> membersOf(const Row (&)[N]) {
  QList<E> out;
  for (std::size_t i = 0; i < N; ++i) out.append(static_cast<E>(i));
  return out;
}

const Row kSources[] = {{u"zwift", u""}, {u"custom", u""}};
// The first column is the data format: changing a text there makes JSON that holds the old name
// read as none. The second column is for display and is not used in reading.
const Row kTemplates[] = {{u"solid", u"Solid"},
                          {u"centre_stripe", u"Centre stripe"},
                          {u"hoops", u"Hoops"},
                          {u"panels", u"Panels"},
                          {u"chevron", u"Chevron"},
                          {u"halves", u"Halves"},
                          {u"sash", u"Sash"},
                          {u"fade", u"Fade"},
                          {u"bands", u"Bands"},
                          {u"quarters", u"Quarters"},
                          {u"pinstripes", u"Pinstripes"},
                          {u"blocks", u"Blocks"}};
const Row kZones[] = {{u"body", u""}, {u"sleeves", u""}, {u"collar", u""}, {u"sides", u""}, {u"pattern", u""}};
const Row kLogoSlots[] = {{u"chest", u""}, {u"sleeve", u""}, {u"back", u""}};
const Row kLogoKinds[] = {{u"none", u""}, {u"crest", u""}, {u"monogram", u""}};
const Row kSponsorKinds[] = {{u"logo", u"Logo"}, {u"wordmark", u"Name"}};
const Row kSponsorZones[] = {{u"chest", u"Chest"},          {u"back", u"Back"},    {u"sleeve", u"Sleeve"},
                             {u"side", u"Sides"},           {u"bib", u"Shorts"},   {u"belly", u"Belly"},
                             {u"pockets", u"Back pockets"}, {u"collar", u"Collar"}};
// The rows follow the enum's order, not the alphabet; a new partition needs its row here and its
// number in kPartitionSections at the same position.
const Row kPartitions[] = {{u"plain", u"Plain"},
                           {u"per_pale", u"Halves"},
                           {u"per_fess", u"Top / bottom"},
                           {u"per_bend", u"Diagonal"},
                           {u"per_bend_sinister", u"Diagonal, other way"},
                           {u"quarterly", u"Quarters"},
                           {u"per_chevron", u"Vee"},
                           {u"per_saltire", u"Diagonal quarters"},
                           {u"chief", u"Yoke"},
                           {u"base", u"Hem band"},
                           {u"pale", u"Centre stripe"},
                           {u"fess", u"Chest band"},
                           {u"cross", u"Cross"},
                           {u"saltire", u"Diagonal cross"},
                           {u"gyronny", u"Sunburst"},
                           {u"tierced_pale", u"Thirds"},
                           {u"tierced_fess", u"Three bands"},
                           {u"side_panels", u"Side stripes"}};
// Runs parallel to kPartitions: tierced_pale is member 15 and entry 15 is 3, quarterly is member 5
// and entry 5 is 4. The array's length is not tied to the enum, so a partition added without a
// number here would make sectionCount read past the end.
const int kPartitionSections[] = {1, 2, 2, 2, 2, 4, 2, 4, 2, 2, 2, 2, 2, 2, 2, 3, 3, 2};
const Row kPatterns[] = {{u"checky", u"Checks"},
                         {u"chequered", u"Offset checks"},
                         {u"stripes", u"Stripes"},
                         {u"pinstripes", u"Pinstripes"},
                         {u"lozenges", u"Diamonds"},
                         {u"zigzag", u"Chevrons"},
                         {u"polka", u"Dots"},
                         {u"scales", u"Scales"},
                         {u"waves", u"Waves"},
                         {u"hexmesh", u"Hex mesh"},
                         {u"crenellated", u"Battlements"},
                         {u"camo", u"Camo"},
                         {u"carbon", u"Carbon"},
                         {u"fade", u"Fade"}};
// Runs parallel to kPatterns: entry 3, pinstripes, is false and entry 4, lozenges, is true.
const bool kPatternSecond[] = {true, true,  true,  false, true, false, false,
                               true, false, false, true,  true, true,  false};
const Row kPlacements[] = {
    {u"centre", u"Centre"}, {u"chest", u"Chest"}, {u"back", u"Back"}, {u"row", u"Row"}, {u"repeat", u"Repeat"}};
const Row kSlots[] = {
    {u"primary", u""}, {u"secondary", u""}, {u"accent", u""}, {u"tertiary", u""}, {u"quaternary", u""}};

}  // namespace

// The list is built on the first call and shared from then on, so callers receive a reference to
// the same list and repeated calls cost no allocation. The other lists work the same way.
const QList<KitTemplate>& allKitTemplates() {
  static const QList<KitTemplate> all = membersOf<KitTemplate>(kTemplates);
  return all;
}
const QList<KitZone>& allKitZones() {
  static const QList<KitZone> all = membersOf<KitZone>(kZones);
  return all;
}
const QList<KitLogoSlot>& allKitLogoSlots() {
  static const QList<KitLogoSlot> all = membersOf<KitLogoSlot>(kLogoSlots);
  return all;
}
const QList<KitSponsorZone>& allKitSponsorZones() {
  static const QList<KitSponsorZone> all = membersOf<KitSponsorZone>(kSponsorZones);
  return all;
}
const QList<KitPartition>& allKitPartitions() {
  static const QList<KitPartition> all = membersOf<KitPartition>(kPartitions);
  return all;
}
const QList<KitPattern>& allKitPatterns() {
  static const QList<KitPattern> all = membersOf<KitPattern>(kPatterns);
  return all;
}
const QList<PaletteSlot>& allPaletteSlots() {
  static const QList<PaletteSlot> all = membersOf<PaletteSlot>(kSlots);
  return all;
}

// The argument's type picks the table, which matters where names repeat: "pinstripes" and "fade"
// are both templates and patterns.
QString jsonName(KitSource v) {
  return nameIn(kSources, v);
}
QString jsonName(KitTemplate v) {
  return nameIn(kTemplates, v);
}
QString jsonName(KitZone v) {
  return nameIn(kZones, v);
}
QString jsonName(KitLogoSlot v) {
  return nameIn(kLogoSlots, v);
}
QString jsonName(KitLogoKind v) {
  return nameIn(kLogoKinds, v);
}
QString jsonName(KitSponsorKind v) {
  return nameIn(kSponsorKinds, v);
}
QString jsonName(KitSponsorZone v) {
  return nameIn(kSponsorZones, v);
}
QString jsonName(KitPartition v) {
  return nameIn(kPartitions, v);
}
QString jsonName(KitPattern v) {
  return nameIn(kPatterns, v);
}
QString jsonName(KitSymbolPlacement v) {
  return nameIn(kPlacements, v);
}
QString jsonName(PaletteSlot v) {
  return nameIn(kSlots, v);
}

// Enums with an empty label column have no overload here, so asking for their label fails to
// compile instead of showing a blank text.
QString label(KitTemplate v) {
  return labelIn(kTemplates, v);
}
QString label(KitSponsorKind v) {
  return labelIn(kSponsorKinds, v);
}
QString label(KitSponsorZone v) {
  return labelIn(kSponsorZones, v);
}
QString label(KitPartition v) {
  return labelIn(kPartitions, v);
}
QString label(KitPattern v) {
  return labelIn(kPatterns, v);
}
QString label(KitSymbolPlacement v) {
  return labelIn(kPlacements, v);
}

// The enum must be named explicitly, as it cannot be deduced from the table or the JSON value.
// Nothing ties the two together, so a wrong table would still compile.
std::optional<KitSource> kitSourceFromJson(const QJsonValue& v) {
  return fromIn<KitSource>(kSources, v);
}
std::optional<KitTemplate> kitTemplateFromJson(const QJsonValue& v) {
  return fromIn<KitTemplate>(kTemplates, v);
}
std::optional<KitZone> kitZoneFromJson(const QJsonValue& v) {
  return fromIn<KitZone>(kZones, v);
}
std::optional<KitLogoKind> kitLogoKindFromJson(const QJsonValue& v) {
  return fromIn<KitLogoKind>(kLogoKinds, v);
}
std::optional<KitSponsorKind> kitSponsorKindFromJson(const QJsonValue& v) {
  return fromIn<KitSponsorKind>(kSponsorKinds, v);
}
std::optional<KitSponsorZone> kitSponsorZoneFromJson(const QJsonValue& v) {
  return fromIn<KitSponsorZone>(kSponsorZones, v);
}
std::optional<KitPartition> kitPartitionFromJson(const QJsonValue& v) {
  return fromIn<KitPartition>(kPartitions, v);
}
std::optional<KitPattern> kitPatternFromJson(const QJsonValue& v) {
  return fromIn<KitPattern>(kPatterns, v);
}
std::optional<KitSymbolPlacement> kitSymbolPlacementFromJson(const QJsonValue& v) {
  return fromIn<KitSymbolPlacement>(kPlacements, v);
}
std::optional<PaletteSlot> paletteSlotFromJson(const QJsonValue& v) {
  return fromIn<PaletteSlot>(kSlots, v);
}

int sectionCount(KitPartition p) {
  return kPartitionSections[static_cast<int>(p)];
}

// The default makes a newly added partition answer false until it is listed, without a compiler
// warning.
bool usesSize(KitPartition p) {
  switch (p) {
    case KitPartition::chief:
    case KitPartition::base:
    case KitPartition::pale:
    case KitPartition::fess:
    case KitPartition::cross:
    case KitPartition::saltire:
    case KitPartition::sidePanels:
      return true;
    default:
      return false;
  }
}

bool takesSecondColour(KitPattern p) {
  return kPatternSecond[static_cast<int>(p)];
}

PaletteSlot defaultZoneSlot(KitZone z) {
  switch (z) {
    case KitZone::body:
    case KitZone::sides:
      return PaletteSlot::primary;
    case KitZone::sleeves:
    case KitZone::collar:
      return PaletteSlot::secondary;
    case KitZone::pattern:
      return PaletteSlot::accent;
  }
  // Reached only by a number that is no declared zone. Leaving the default out of the switch lets
  // the compiler warn about a zone that has no case.
  return PaletteSlot::primary;
}

}  // namespace qor
