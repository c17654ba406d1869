/*
 * Checks layered kits made in two ways: presets built from zone slots, and random designs or
 * conversions built from a team palette. The preset tests build layers and ask templateLookOf to
 * recover the settings, with legacyLookOf as the fallback. The random tests replay seeds and check
 * slot rules on the sections. The conversion test goes as far as pixels, painting a classic and a
 * converted kit and comparing the two images.
 */
#include "app/core/kit/kit_presets.h"
#include "app/core/kit/kit_layer_painter.h"
#include "app/core/kit/kit_painter.h"
#include "app/core/kit/kit_random.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

KitZoneSlots zones(PaletteSlot body, PaletteSlot sleeves, PaletteSlot collar, PaletteSlot sides, PaletteSlot pattern) {
  return {{KitZone::body, body},
          {KitZone::sleeves, sleeves},
          {KitZone::collar, collar},
          {KitZone::sides, sides},
          {KitZone::pattern, pattern}};
}

TEST(KitPresets, EveryTemplateIsRecognisedFromItsPreset) {
  using S = PaletteSlot;
  // Five different slots, so two zones swapped on the way to layers and back would show.
  const KitZoneSlots z = zones(S::tertiary, S::accent, S::quaternary, S::secondary, S::primary);
  for (KitTemplate t : allKitTemplates())
    for (double scale : {0.5, 1.25, 2.0})
      for (double opacity : {0.2, 0.65, 1.0})
        for (int angle : {0, 35}) {
          const KitParams params{angle, scale, opacity};
          const auto look = templateLookOf(t, presetFor(t, z, params), z);
          ASSERT_TRUE(look) << jsonName(t).toStdString() << " " << scale << " " << opacity;
          EXPECT_EQ(look->zones, z) << jsonName(t).toStdString();
          // A setting the template does not use comes back as its default. Halves built with angle
          // 35, scale 2.0 and opacity 0.65 return 0, 1.0 and 0.65, while hoops with the same input
          // also keep the 2.0.
          const bool usesAngle = t == KitTemplate::sash || t == KitTemplate::chevron || t == KitTemplate::fade ||
                                 t == KitTemplate::pinstripes;
          const bool usesScale = t == KitTemplate::centreStripe || t == KitTemplate::hoops ||
                                 t == KitTemplate::chevron || t == KitTemplate::sash || t == KitTemplate::pinstripes ||
                                 t == KitTemplate::blocks;
          EXPECT_EQ(look->params.angle, usesAngle ? angle : 0) << jsonName(t).toStdString();
          EXPECT_DOUBLE_EQ(look->params.scale, usesScale ? scale : 1.0) << jsonName(t).toStdString();
          EXPECT_DOUBLE_EQ(look->params.opacity, t == KitTemplate::solid ? 1.0 : opacity) << jsonName(t).toStdString();
        }
}

TEST(KitPresets, UnrecognisedLayersFallBackToALegacyLook) {
  const KitZoneSlots z = KitLayers::defaultKitZones();
  KitLayers polka = presetFor(KitTemplate::solid, z);
  polka.front.sections[0].pattern = KitPattern::polka;
  // The default pattern slot is accent, so tertiary in the legacy look can only have come from
  // this section.
  polka.front.sections[0].patternSlot = PaletteSlot::tertiary;
  EXPECT_FALSE(templateLookOf(KitTemplate::solid, polka, z));
  const KitTemplateLook legacy = legacyLookOf(KitTemplate::solid, polka, z);
  EXPECT_EQ(legacy.zones.value(KitZone::pattern), PaletteSlot::tertiary);
  EXPECT_EQ(legacy.params, KitParams{});
  KitLayers faint = presetFor(KitTemplate::halves, z);
  // 0.1 lies below the 0.2 that the test above still expects to be recognised.
  faint.front.sections[1].opacity = 0.1;
  EXPECT_FALSE(templateLookOf(KitTemplate::halves, faint, z));
  KitLayers withBack = presetFor(KitTemplate::solid, z);
  // A separate back rules out a template look even when it equals the front.
  withBack.back = withBack.front;
  EXPECT_FALSE(templateLookOf(KitTemplate::solid, withBack, z));
  // The size is derived from the scale and not equal to it: 1.25 becomes 1.5 for a sash.
  EXPECT_EQ(presetFor(KitTemplate::sash, z, KitParams{0, 1.25, 1}).front.size, 1.5);
}

TEST(KitPresets, BuiltInPresetsInTheirOrder) {
  const auto& presets = builtInKitPresets();
  ASSERT_EQ(presets.size(), 24);
  const KitZoneSlots z = KitLayers::defaultKitZones();
  // The first twelve entries must equal presetFor with default params, so a new preset cannot go
  // among them. Indexes 19 and 23 pin the later order.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(presets[i].build(z), presetFor(presets[i].kitTemplate, z));
  EXPECT_EQ(presets[19].id, QStringLiteral("checker"));
  EXPECT_EQ(presets[19].build(z).front.sections[1].patternSlot2, PaletteSlot::secondary);
  EXPECT_EQ(presets[23].label, QStringLiteral("Stripe pair"));
}

// Fills the five slots by cycling through hexes: three colours give the slots entries 0, 1, 2, 0,
// 1. The list needs at least one entry for the modulo, and each one must parse because the result
// is dereferenced.
KitTeamPalette palette(QList<const char*> hexes, bool tertiary = false) {
  KitTeamPalette p;
  const QList<PaletteSlot> order = allPaletteSlots();
  for (int i = 0; i < 5; ++i)
    p.colours.insert(order[i], *KitRgb::fromHex(QString::fromLatin1(hexes[i % hexes.size()])));
  p.tertiarySet = tertiary;
  return p;
}

TEST(KitRandom, SeededDesignsAreRepeatableUseSetSlotsAndSave) {
  const KitTeamPalette p = palette({"#102040", "#F0E020", "#E02030", "#20C0A0", "#FFFFFF"});
  // Only star is in both lists. The other name is offered as a choice but missing from the last
  // argument, so it must not turn up in a section.
  const QStringList choices = {QStringLiteral("star"), QStringLiteral("unknown-emblem")};
  for (quint32 seed = 1; seed < 60; ++seed) {
    QRandomGenerator a(seed), b(seed);
    const KitLayers la = randomKitLayers(p, KitLayers::defaultKitZones(), a, choices, {QStringLiteral("star")});
    EXPECT_EQ(la, randomKitLayers(p, KitLayers::defaultKitZones(), b, choices, {QStringLiteral("star")}));
    const QList<KitSection>& s = la.front.sections;
    for (int i = 0; i < s.size(); ++i) {
      // palette leaves tertiarySet false here, so both slots are barred although they hold
      // colours.
      EXPECT_FALSE(s[i].slot == PaletteSlot::tertiary || s[i].slot == PaletteSlot::quaternary);
      if (i > 0) {
        EXPECT_NE(s[i].slot, s[i - 1].slot);
      }
      if (s[i].pattern) {
        EXPECT_NE(s[i].patternSlot, s[i].slot);
      }
      if (s[i].symbol) {
        EXPECT_EQ(*s[i].symbol, QStringLiteral("star"));
      }
    }
  }
  // With no acceptable emblem no symbol is drawn at all.
  for (quint32 seed = 1; seed < 60; ++seed) {
    QRandomGenerator r(seed);
    for (const KitSection& s : randomKitLayers(p, KitLayers::defaultKitZones(), r, {}, {}).front.sections)
      EXPECT_FALSE(s.symbol);
  }
  // One colour everywhere: nothing stands apart and primary wins every fallback.
  QRandomGenerator r(7);
  // With five equal slots the rule that neighbours differ has to give way, and a stack of several
  // sections is primary throughout.
  const KitLayers same = randomKitLayers(palette({"#336699"}), KitLayers::defaultKitZones(), r, {}, {});
  for (const KitSection& s : same.front.sections) EXPECT_EQ(s.slot, PaletteSlot::primary);
}

TEST(KitRandom, NearestSlotKeepsTheEarlierOnATie) {
  const KitTeamPalette p = palette({"#000000", "#FFFFFF", "#FF0000"});
  EXPECT_EQ(nearestSlot(p, KitRgb{0, 0, 0, 255}), PaletteSlot::primary);
  EXPECT_EQ(nearestSlot(p, KitRgb{250, 250, 250, 255}), PaletteSlot::secondary);
  // The grey is equally far from #000000 and #020202, one step per channel, so slot order decides.
  EXPECT_EQ(nearestSlot(palette({"#000000", "#020202", "#FF0000"}), KitRgb{1, 1, 1, 255}), PaletteSlot::primary);
}

QImage draw(const KitPainter& k) {
  QImage img(96, 120, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; without the fill, areas the kit leaves bare could differ
  // between two images.
  img.fill(Qt::transparent);
  QPainter p(&img);
  k.paint(p, QSizeF(96, 120));
  return img;
}

// The converted kit looks like the Zwift kit from both sides, also where the
// classic drawing mirrors the back and the Zwift kit has its own back.
TEST(KitRandom, ConvertedZwiftKitDrawsAsTheClassicOne) {
  const KitTeamPalette p = palette({"#102040", "#F0E020", "#E02030"});
  for (KitTemplate t : {KitTemplate::halves, KitTemplate::quarters, KitTemplate::sash}) {
    KitRendition zwift;
    zwift.kitTemplate = t;
    zwift.params.angle = 30;
    zwift.zones = {{KitZone::body, p.colourOf(PaletteSlot::primary)},
                   {KitZone::sleeves, p.colourOf(PaletteSlot::secondary)},
                   {KitZone::collar, p.colourOf(PaletteSlot::secondary)},
                   {KitZone::sides, p.colourOf(PaletteSlot::primary)},
                   {KitZone::pattern, p.colourOf(PaletteSlot::accent)}};
    // The override names just a collar colour, yet the conversion still has to produce a back
    // stack of its own.
    zwift.back =
        KitBackOverride{std::nullopt, KitZoneColours{{KitZone::collar, p.colourOf(PaletteSlot::accent)}}, std::nullopt};
    const auto layers = stackFromZwiftRendition(zwift, p);
    ASSERT_TRUE(layers && layers->back);
    KitRendition converted = zwift;
    // The converted layers carry their own back, so the old override goes. slotColours is set
    // because layer sections name slots, not colours.
    converted.back.reset();
    converted.layers = layers;
    converted.slotColours = p.colours;
    KitPainter classic;
    classic.rendition = zwift;
    classic.side = KitSide::back;
    KitPainter layered = classic;
    layered.rendition = converted;
    // Compare the middle of the body, where both drawings agree on the outline.
    const QImage a = draw(classic), b = draw(layered);
    int differ = 0;
    // 19 rows by 14 columns give 266 samples, of which at most 5 may differ by more than 40 in red
    // or blue. That allows for edge pixels but not for a mirrored design.
    for (int y = 45; y < 100; y += 3)
      for (int x = 28; x < 68; x += 3)
        if (std::abs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y))) > 40 ||
            std::abs(qBlue(a.pixel(x, y)) - qBlue(b.pixel(x, y))) > 40)
          ++differ;
    EXPECT_LT(differ, 6) << jsonName(t).toStdString();
  }
  KitRendition undrawn = KitRendition::undrawnKit(false);
  EXPECT_FALSE(stackFromZwiftRendition(undrawn, p));
  EXPECT_FALSE(stackFromZwiftRendition(std::nullopt, p));
}

}  // namespace
}  // namespace qor
