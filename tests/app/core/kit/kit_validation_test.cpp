/*
 * Feeds small edited inputs to the two kit validators and compares the whole list of messages, so
 * a reworded, missing, extra or reordered message fails a case. Layer cases start from one valid
 * KitLayers, let a lambda damage it and validate the result against known symbols, a palette
 * predicate and a context of logos and path prefix. Sponsor cases build KitSponsor values through
 * a helper and validate them against the team's sponsor names. The last test reduces the sponsor
 * validator to pass or fail for a single logo address.
 */
#include "app/core/kit/kit_validation.h"
#include "app/core/kit/kit_asset_urls.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

const QStringList kSymbols = {QStringLiteral("star"), QStringLiteral("bolt")};

// The palette as the validator sees it: a callback that answers whether a slot has a colour. A
// slot refused here is expected back as "colour slot tertiary is not set", while primary and
// accent pass.
bool withoutTertiary(PaletteSlot s) {
  return s != PaletteSlot::tertiary && s != PaletteSlot::quaternary;
}

// Has to validate without any message, which the "valid defaults" row checks; otherwise each row's
// expected list would need the baseline's own faults too.
KitLayers validLayers() {
  KitLayers l;
  l.front.sections = {KitSection::plain(PaletteSlot::primary)};
  l.parts = KitParts::fromZones(KitLayers::defaultKitZones());
  return l;
}

// One table row: breakIt edits a fresh baseline in place, and expected holds the messages in the
// exact order they are reported. With an empty check the paths start with "kit.layers".
struct LayerCase {
  const char* name;
  std::function<void(KitLayers&)> breakIt;
  KitLayersCheck check;
  QStringList expected;
};

TEST(KitValidation, LayerFaultsAreReportedWithTheirPaths) {
  // A crest on the chest and a monogram on the back, so both places are taken. The bool turns the
  // chest rule on, and the string becomes the start of each reported path.
  const KitLayersCheck crestOnChest{KitLogoKind::crest, KitLogoKind::monogram, true, QStringLiteral("kit.layers")};
  const QList<LayerCase> cases = {
      {"valid defaults", [](KitLayers&) {}, {}, {}},
      {"bounds are inclusive",
       [](KitLayers& l) {
         // Each value sits exactly on a limit, such as 359 for the angle or 0.2 for the opacity,
         // so an exclusive comparison in the validator would add a message here.
         l.front.angle = 359;
         l.front.size = 3;
         l.front.sections[0].opacity = 0.2;
         l.front.sections[0].tiling = 0.5;
         l.front.sections[0].instances = 8;
         l.front.sections[0].scale = 1.5;
       },
       {},
       {}},
      {"stack out of range",
       [](KitLayers& l) {
         // One past the top: 360 is rejected, not wrapped round to 0.
         l.front.angle = 360;
         l.front.size = 3.01;
       },
       {},
       {"kit.layers.angle: must be between 0 and 359", "kit.layers.size: must be between 0.5 and 3"}},
      {"too many sections",
       [](KitLayers& l) {
         l.front.partition = KitPartition::quarterly;
         l.front.sections = QList<KitSection>(5, KitSection::plain(PaletteSlot::primary));
       },
       {},
       {"kit.layers: quarterly has 4 sections, 5 given"}},
      {"fewer sections is fine",
       [](KitLayers& l) {
         l.front.partition = KitPartition::quarterly;
         // Three sections where quarterly has four: the count is an upper limit, so unfilled
         // sections are no fault.
         l.front.sections = QList<KitSection>(3, KitSection::plain(PaletteSlot::primary));
       },
       {},
       {}},
      {"every section fault in order",
       [](KitLayers& l) {
         // Eleven faults in one section give eleven messages, so checking goes on after the first.
         // The unknown symbol does not silence the checks of its two colour slots either.
         KitSection& s = l.front.sections[0];
         s.slot = PaletteSlot::tertiary;
         s.patternSlot = PaletteSlot::quaternary;
         s.patternSlot2 = PaletteSlot::tertiary;
         s.tiling = 0.4;
         s.angle = -1;
         s.opacity = 0.1;
         s.symbol = QStringLiteral("moon");
         s.symbolSlot = PaletteSlot::tertiary;
         s.symbolSlot2 = PaletteSlot::quaternary;
         s.instances = 0;
         s.scale = 1.6;
       },
       {},
       {"kit.layers.sections[0].slot: colour slot tertiary is not set",
        "kit.layers.sections[0].pattern_slot: colour slot quaternary is not set",
        "kit.layers.sections[0].pattern_slot2: colour slot tertiary is not set",
        "kit.layers.sections[0].tiling: must be between 0.5 and 3",
        "kit.layers.sections[0].angle: must be between 0 and 359",
        "kit.layers.sections[0].opacity: must be between 0.2 and 1",
        "kit.layers.sections[0].symbol: unknown value moon",
        "kit.layers.sections[0].symbol_slot: colour slot tertiary is not set",
        "kit.layers.sections[0].symbol_slot2: colour slot quaternary is not set",
        "kit.layers.sections[0].instances: must be between 1 and 8",
        "kit.layers.sections[0].scale: must be between 0.3 and 1.5"}},
      {"symbols on the logo places",
       [](KitLayers& l) {
         l.front.sections[0].symbol = QStringLiteral("star");
         l.front.sections[0].placement = KitSymbolPlacement::chest;
         // The back stack's first section uses the chest placement and is not reported, since the
         // chest rule applies to the front only. The second section is one too many for plain, yet
         // its own placement is still checked.
         KitStack back;
         back.sections = {KitSection::plain(PaletteSlot::primary), KitSection::plain(PaletteSlot::primary)};
         back.sections[0].placement = KitSymbolPlacement::chest;
         back.sections[1].placement = KitSymbolPlacement::back;
         l.back = back;
       },
       crestOnChest,
       {"kit.layers.sections[0].placement: the crest sits on the chest \u2014 set the chest logo to none first",
        "kit.layers.back: plain has 1 sections, 2 given",
        "kit.layers.back.sections[1].placement: the back logo sits there \u2014 set the back logo to none first"}},
      {"no chest check for presets",
       [](KitLayers& l) {
         // The same placement that fails under crestOnChest passes here because the check's bool
         // is false. The palette is still checked, now under the preset's path.
         l.front.sections[0].placement = KitSymbolPlacement::chest;
         l.front.sections[0].slot = PaletteSlot::tertiary;
       },
       KitLayersCheck{KitLogoKind::crest, KitLogoKind::crest, false, QStringLiteral("kit_presets[2].layers")},
       {"kit_presets[2].layers.sections[0].slot: colour slot tertiary is not set"}},
      {"parts",
       [](KitLayers& l) {
         // An absent sleeve slot is reported as "required" after all other part faults, even
         // though the sleeve's tiling comes first.
         l.parts.sleeves.slot.reset();
         l.parts.sleeves.tiling = 4;
         l.parts.collar = PaletteSlot::tertiary;
         // Filled by position: slot, pattern, pattern slot, second pattern slot, tiling, angle.
         // Only the unset slots and the angle of 400 are reported; accent and a tiling of 1.0 are
         // fine.
         l.parts.sides =
             KitPart{PaletteSlot::quaternary, std::nullopt, PaletteSlot::accent, PaletteSlot::tertiary, 1.0, 400};
         l.parts.cuffs = PaletteSlot::tertiary;
       },
       {},
       {"kit.layers.parts.sleeves.tiling: must be between 0.5 and 3",
        "kit.layers.parts.collar.slot: colour slot tertiary is not set",
        "kit.layers.parts.sides.slot: colour slot quaternary is not set",
        "kit.layers.parts.sides.pattern_slot2: colour slot tertiary is not set",
        "kit.layers.parts.sides.angle: must be between 0 and 359",
        "kit.layers.parts.cuffs.slot: colour slot tertiary is not set", "kit.layers.parts.sleeves.slot: required"}},
  };
  for (const LayerCase& c : cases) {
    KitLayers l = validLayers();
    c.breakIt(l);
    EXPECT_EQ(validateKitLayers(l, kSymbols, withoutTertiary, c.check), c.expected) << c.name;
  }
}

// The defaults describe a wordmark with permission and no URL, which needs nothing more, so a case
// spells out only what it tests.
KitSponsor sponsor(const char* name, QList<KitSponsorZone> zones, KitSponsorKind kind = KitSponsorKind::wordmark,
                   std::optional<QString> url = {}, bool permission = true) {
  return KitSponsor(QString::fromUtf8(name), zones, kind, url, permission);
}

// Takes the file name's digits as a parameter because their number decides whether the address is
// accepted.
QString sponsorFile(const QString& digits) {
  return teamAssetsPrefix() + QStringLiteral("team-1/sponsor/") + digits + QStringLiteral(".png");
}

TEST(KitValidation, SponsorFaultsAreReportedInOrder) {
  // The padded " Acme " must still match a sponsor called "Acme", so surrounding spaces in the
  // team's list don't count.
  const QStringList team = {QStringLiteral(" Acme "), QStringLiteral("Brand"), QStringLiteral("")};
  using Z = KitSponsorZone;
  // Unlike the other logo messages, this one carries no sponsor index.
  const QString urlFault = QStringLiteral("sponsor_url: must be a file uploaded to this team's folder");
  struct Case {
    const char* name;
    QList<KitSponsor> sponsors;
    QStringList expected;
  };
  // Four sponsors yield only the "max 3" message, although they repeat a name and have no zones:
  // the count ends the check. Otherwise faults come sponsor by sponsor. "Other" is unknown, has
  // four zones and takes the chest that the first sponsor already holds, and all three are
  // reported before the second "Acme".
  const QList<Case> cases = {
      {"valid",
       {sponsor("Acme", {Z::chest}), sponsor("Brand", {Z::back}, KitSponsorKind::logo, sponsorFile("1234567890"))},
       {}},
      {"four sponsors",
       {sponsor("Acme", {}), sponsor("Acme", {}), sponsor("Acme", {}), sponsor("Acme", {})},
       {"kit.sponsors: max 3"}},
      {"names, zones and duplicates",
       {sponsor("Acme", {Z::chest}), sponsor("Other", {Z::chest, Z::back, Z::side, Z::bib}), sponsor("Acme", {})},
       {"kit.sponsors: Other is not one of the team's sponsors", "kit.sponsors[1].zones: pick 1 to 3 zones",
        "kit.sponsors: zone chest used twice", "kit.sponsors: Acme is listed twice",
        "kit.sponsors[2].zones: pick 1 to 3 zones"}},
      {"logo faults",
       {sponsor("Acme", {Z::chest}, KitSponsorKind::logo, {}, false),
        sponsor("Brand", {Z::back}, KitSponsorKind::logo, sponsorFile("123456789"))},
       {"kit.sponsors[0].logo_url: required for a logo",
        "kit.sponsors[0]: confirm you have this sponsor's permission to show their logo", urlFault}},
      {"wordmark without permission or URL", {sponsor("Acme", {Z::chest}, KitSponsorKind::wordmark, {}, false)}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(validateKitSponsors(c.sponsors, team), c.expected) << c.name;

  // A pending image stands in for the missing URL, so no "required" message appears. The limit is
  // inclusive: 512 * 1024 = 524288 bytes pass and one more fails.
  const KitSponsor pending = sponsor("Acme", {Z::chest}, KitSponsorKind::logo).withPendingPng(QByteArray(524288, 'x'));
  EXPECT_TRUE(validateKitSponsors({pending}, team).isEmpty());
  const KitSponsor big = sponsor("Acme", {Z::chest}, KitSponsorKind::logo).withPendingPng(QByteArray(524289, 'x'));
  EXPECT_EQ(validateKitSponsors({big}, team), QStringList{QStringLiteral("kit.sponsors[0].logo_url: max 512 KB")});
}

TEST(KitValidation, OnlyOurBucketsSponsorFilesPass) {
  const QStringList team = {QStringLiteral("Acme")};
  // Name, zone and permission are valid here, so the address alone decides the result.
  auto check = [&](const QString& url) {
    return validateKitSponsors({sponsor("Acme", {KitSponsorZone::chest}, KitSponsorKind::logo, url)}, team).isEmpty();
  };
  // The digits may number 10 to 16: both ends pass, while 17 and 9 fail.
  EXPECT_TRUE(check(sponsorFile(QStringLiteral("1234567890"))));
  EXPECT_TRUE(check(sponsorFile(QStringLiteral("1234567890123456"))));
  EXPECT_FALSE(check(sponsorFile(QStringLiteral("12345678901234567"))));
  EXPECT_FALSE(check(sponsorFile(QStringLiteral("123456789"))));
  EXPECT_FALSE(
      check(sponsorFile(QStringLiteral("1234567890")).replace(QStringLiteral(".png"), QStringLiteral(".PNG"))));
  // The storage path alone is not enough: another host, scheme or a nested folder fails.
  EXPECT_FALSE(
      check(QStringLiteral("https://evil.test/storage/v1/object/public/team-assets/t/sponsor/1234567890.png")));
  // Works only while the prefix contains "https:"; without it the replace would change nothing and
  // the address would still pass.
  EXPECT_FALSE(check(
      QString(sponsorFile(QStringLiteral("1234567890"))).replace(QStringLiteral("https:"), QStringLiteral("ftp:"))));
  EXPECT_FALSE(check(teamAssetsPrefix() + QStringLiteral("a/b/sponsor/1234567890.png")));
  // A folder name that leaves the bucket, or names no team folder, once the path is resolved.
  for (const char* folder : {"..", "%2e%2e", "%2E%2e", ".", "%2e", "t%2f..%2f..%2favatars"})
    EXPECT_FALSE(check(teamAssetsPrefix() + QString::fromLatin1(folder) + QStringLiteral("/sponsor/1234567890.png")))
        << folder;
}

}  // namespace
}  // namespace qor
