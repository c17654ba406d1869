/*
 * Builds the fixed kits that painter tests draw: classic templates, layered partitions, and kits
 * with symbols and sponsors. The list functions return named painters whose renditions come from
 * classicRendition or from layeredRendition, which builds on it. Two of them derive quality,
 * pattern, scale and similar settings from a running index, so a new or moved entry in
 * allKitTemplates or allKitPartitions changes the settings of the kits after it.
 */
#include "tests/app/core/kit/kit_test_kits.h"

#include "app/core/team_identity/emblems/emblem_kit_source.h"

#include <QPainter>

namespace qor::test {

namespace {
// The parsed value is dereferenced, so h has to be a colour that fromHex accepts.
KitRgb hex(const char* h) {
  return *KitRgb::fromHex(QString::fromLatin1(h));
}
}  // namespace

KitSlotColours testSlotColours() {
  return {{PaletteSlot::primary, hex("#1D3557")},
          {PaletteSlot::secondary, hex("#E63946")},
          {PaletteSlot::accent, hex("#F1FAEE")},
          {PaletteSlot::tertiary, hex("#A8DADC")},
          {PaletteSlot::quaternary, hex("#F4A261")}};
}

KitRendition classicRendition(KitTemplate t, KitParams params) {
  const KitSlotColours c = testSlotColours();
  KitRendition r;
  r.kitTemplate = t;
  r.params = params;
  // Sleeves and pattern share the secondary colour; the other three zones each have their own.
  r.zones = {{KitZone::body, c[PaletteSlot::primary]},
             {KitZone::sleeves, c[PaletteSlot::secondary]},
             {KitZone::collar, c[PaletteSlot::accent]},
             {KitZone::sides, c[PaletteSlot::tertiary]},
             {KitZone::pattern, c[PaletteSlot::secondary]}};
  return r;
}

KitRendition layeredRendition(const KitLayers& layers) {
  // Layer sections name palette slots, not colours, so slotColours has to travel with the layers.
  // The solid classic rendition fills in the remaining fields.
  KitRendition r = classicRendition(KitTemplate::solid);
  r.layers = layers;
  r.slotColours = testSlotColours();
  return r;
}

QImage testSponsorLogo() {
  QImage img(64, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(255, 255, 255));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2A, 0x9D, 0x8F));
  // A circle on the left and a bar on the right make a mirrored logo look different from a correct
  // one.
  p.drawEllipse(QRectF(4, 4, 24, 24));
  p.setBrush(QColor(0xE9, 0xC4, 0x6A));
  p.drawRect(QRectF(32, 8, 28, 16));
  return img;
}

QList<NamedKit> classicKits() {
  QList<NamedKit> out;
  int i = 0;
  for (KitTemplate t : allKitTemplates()) {
    KitParams params;
    params.angle = (t == KitTemplate::sash || t == KitTemplate::chevron) ? 30 : 0;
    // Index 3 gives scale 1.0, QD, shaded and the back; index 5 gives scale 1.2, QD, shaded and
    // the front. Back views fall on 3, 7, 11 and so on, all odd, so this loop yields no flat back.
    params.scale = 1.0 + 0.1 * (i % 3);
    params.opacity = t == KitTemplate::fade ? 1.0 : 0.9;
    KitPainter p;
    p.rendition = classicRendition(t, params);
    p.logos = {{KitLogoSlot::chest, KitLogoKind::monogram},
               {KitLogoSlot::sleeve, KitLogoKind::monogram},
               {KitLogoSlot::back, KitLogoKind::monogram}};
    p.monogram = i % 2 ? QStringLiteral("QD") : QStringLiteral("QVD");
    p.quality = i % 2 ? KitQuality::shaded : KitQuality::flat;
    p.side = i % 4 == 3 ? KitSide::back : KitSide::front;
    out.append({jsonName(t), p});
    ++i;
  }
  // The mirrored templates on the back.
  for (KitTemplate t : {KitTemplate::halves, KitTemplate::quarters, KitTemplate::sash, KitTemplate::chevron}) {
    KitPainter p;
    KitParams params;
    // All four are turned by 30 here, while the loop above leaves halves and quarters at 0. The
    // suffix on the name keeps these entries apart from the earlier ones.
    params.angle = 30;
    p.rendition = classicRendition(t, params);
    p.side = KitSide::back;
    p.logos = {{KitLogoSlot::back, KitLogoKind::monogram}};
    p.monogram = QStringLiteral("QD");
    out.append({jsonName(t) + QStringLiteral("_back"), p});
  }
  return out;
}

QList<NamedKit> partitionKits() {
  QList<NamedKit> out;
  int i = 0;
  const QList<KitPattern> patterns = allKitPatterns();
  for (KitPartition part : allKitPartitions()) {
    KitLayers l;
    l.front.partition = part;
    l.front.angle = part == KitPartition::fess ? 20 : 0;
    QList<KitSection> sections;
    // Tertiary is left out because the pattern below uses it; a pattern therefore never has the
    // same slot as its section.
    const QList<PaletteSlot> order = {PaletteSlot::primary, PaletteSlot::secondary, PaletteSlot::accent,
                                      PaletteSlot::quaternary};
    for (int s = 0; s < sectionCount(part); ++s) sections.append(KitSection::plain(order[s % order.size()]));
    // Every pattern appears once over the eighteen partitions.
    KitSection& patterned = sections[sections.size() > 1 ? 1 : 0];
    patterned.pattern = patterns[i % patterns.size()];
    patterned.patternSlot = PaletteSlot::tertiary;
    patterned.patternSlot2 = PaletteSlot::primary;
    patterned.angle = (i % 3) * 30;
    l.front.sections = sections;
    // fromZones replaces all the parts, so the cuffs and sides changes have to follow it. Index 9
    // gets both, since 9 % 3 is 0 and 9 % 4 is 1.
    l.parts = KitParts::fromZones(KitLayers::defaultKitZones());
    if (i % 3 == 0) l.parts.cuffs = PaletteSlot::accent;
    if (i % 4 == 1) l.parts.sides.slot = PaletteSlot::quaternary;
    KitPainter p;
    p.rendition = layeredRendition(l);
    p.logos = {{KitLogoSlot::chest, KitLogoKind::monogram}};
    p.monogram = QStringLiteral("QD");
    p.quality = i % 2 ? KitQuality::shaded : KitQuality::flat;
    out.append({jsonName(part), p});
    ++i;
  }
  return out;
}

QList<NamedKit> sponsorSymbolKits() {
  QList<NamedKit> out;
  const QImage logo = testSponsorLogo();
  const QString logoUrl = QStringLiteral("https://example.test/logo.png");
  const QList<KitSponsor> sponsors = {
      KitSponsor(QStringLiteral("Northwind Energy"), {KitSponsorZone::chest, KitSponsorZone::back},
                 KitSponsorKind::wordmark),
      KitSponsor(QStringLiteral("Vela"), {KitSponsorZone::sleeve, KitSponsorZone::side}, KitSponsorKind::logo, logoUrl,
                 true),
  };
  // Sections carry an emblem only as a name such as star, so the install call runs before a caller
  // gets any of these kits to paint.
  installEmblemsForKits();
  auto symbolSection = [](PaletteSlot slot, KitSymbolPlacement placement, int instances, const char* emblem) {
    KitSection s = KitSection::plain(slot);
    s.symbol = QString::fromLatin1(emblem);
    s.symbolSlot = PaletteSlot::quaternary;
    s.symbolSlot2 = PaletteSlot::primary;
    s.placement = placement;
    s.instances = instances;
    s.scale = placement == KitSymbolPlacement::repeat ? 0.8 : 1.0;
    return s;
  };
  // Three variants on two sides give six kits; the classic one at the end makes seven.
  for (KitSide side : {KitSide::front, KitSide::back}) {
    for (int variant = 0; variant < 3; ++variant) {
      KitLayers l;
      switch (variant) {
        case 0:
          l.front.partition = KitPartition::perFess;
          l.front.sections = {symbolSection(PaletteSlot::primary, KitSymbolPlacement::row, 3, "star"),
                              symbolSection(PaletteSlot::secondary, KitSymbolPlacement::centre, 1, "lightning")};
          break;
        case 1:
          l.front.partition = KitPartition::perPale;
          l.front.sections = {symbolSection(PaletteSlot::tertiary, KitSymbolPlacement::chest, 1, "diamond"),
                              symbolSection(PaletteSlot::primary, KitSymbolPlacement::back, 1, "wheel")};
          break;
        default: {
          l.front.partition = KitPartition::plain;
          l.front.sections = {symbolSection(PaletteSlot::accent, KitSymbolPlacement::repeat, 3, "sprint")};
          // Only this variant gets a back stack of its own. The other two leave l.back unset, even
          // for the back view.
          KitStack back;
          back.partition = KitPartition::chief;
          back.sections = {KitSection::plain(PaletteSlot::primary),
                           symbolSection(PaletteSlot::secondary, KitSymbolPlacement::back, 1, "arrow")};
          l.back = back;
        }
      }
      l.parts = KitParts::fromZones(KitLayers::defaultKitZones());
      KitPainter p;
      p.rendition = layeredRendition(l);
      p.side = side;
      p.quality = KitQuality::shaded;
      // Chest and back carry no team logo, while the sleeve has a monogram as well as the logo
      // sponsor's zone.
      p.logos = {{KitLogoSlot::chest, KitLogoKind::none},
                 {KitLogoSlot::sleeve, KitLogoKind::monogram},
                 {KitLogoSlot::back, KitLogoKind::none}};
      p.monogram = QStringLiteral("QD");
      p.sponsors = sponsors;
      // The image is stored under the sponsor's URL, which is also its imageKey as long as no
      // bytes are pending.
      p.sponsorImages.insert(logoUrl, logo);
      out.append({QStringLiteral("symbols_%1_%2").arg(variant).arg(side == KitSide::front ? "front" : "back"), p});
    }
  }
  // A classic kit with sponsors and no image: the logo sponsor falls back to its name.
  KitPainter classic;
  classic.rendition = classicRendition(KitTemplate::hoops);
  classic.quality = KitQuality::shaded;
  classic.logos = KitSpec::defaultLogos();
  classic.monogram = QStringLiteral("QD");
  classic.sponsors = sponsors;
  out.append({QStringLiteral("classic_sponsors"), classic});
  return out;
}

}  // namespace qor::test
