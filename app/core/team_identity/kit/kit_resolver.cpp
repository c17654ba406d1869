/*
 * Works out what a team's kit looks like from its identity and hands the painters finished values:
 * zone colours, layers, crest, sponsor colours and figure colours. The spec is read through
 * kitSpecOf, which also keeps the one piece of shared state here, a map of faults already logged.
 * resolveKitRendition is the main route: it picks the custom kit, a drawn catalogue kit or the
 * theme's placeholder. The other functions add what a rendition doesn't carry.
 */
#include "app/core/team_identity/kit/kit_resolver.h"

#include "app/core/kit/kit_figure_painter.h"
#include "app/core/kit/kit_presets.h"
#include "app/core/kit/kit_shapes.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QHash>
#include <QJsonValue>

namespace qor {

namespace {

// The malformed kit last reported for each team. Every swatch reads its
// team's kit several times a paint: a line per read would bury the log.
QHash<QString, size_t>& reportedKits() {
  static QHash<QString, size_t> reported;
  return reported;
}

}  // namespace

KitSpec kitSpecOf(const TeamIdentity& identity) {
  const auto& fault = identity.kitFault();
  // A team holds one entry, its latest fault key, so faults A, B, then A again log three lines,
  // while A read many times logs one.
  if (!fault) {
    // Mended: a later fault of this team is news again.
    if (!reportedKits().isEmpty()) reportedKits().remove(identity.name());
    return identity.kit();
  }
  auto it = reportedKits().find(identity.name());
  if (it == reportedKits().end() || *it != fault->key) {
    reportedKits().insert(identity.name(), fault->key);
    log("TeamIdentity", QStringLiteral("kit of ") + identity.name() + QStringLiteral(" unreadable: ") + fault->error);
  }
  return identity.kit();
}

void resetKitReportsForTesting() {
  reportedKits().clear();
}

KitTeamPalette kitPaletteOf(const TeamIdentity& id) {
  KitTeamPalette p;
  for (PaletteSlot s : allPaletteSlots()) p.colours.insert(s, toKitRgb(id.colorOf(s)));
  p.tertiarySet = id.isSlotSet(PaletteSlot::tertiary);
  p.quaternarySet = id.isSlotSet(PaletteSlot::quaternary);
  return p;
}

KitRendition customKitRendition(const TeamIdentity& identity) {
  const KitSpec kit = kitSpecOf(identity);
  const KitTeamPalette palette = kitPaletteOf(identity);
  KitRendition r;
  // Clears the zones first, because a recognised or legacy look below calls this a second time and
  // must fully replace the kit's own zones.
  auto fill = [&](const KitZoneSlots& zones) {
    r.zones.clear();
    for (KitZone z : allKitZones()) r.zones.insert(z, palette.colourOf(zoneSlot(zones, z)));
  };
  r.kitTemplate = kit.kitTemplate;
  r.params = kit.params;
  fill(kit.zones);
  // Layers equal to the preset of this template, zones and params add nothing, so the classic
  // rendition filled in above stands and no layers are stored.
  if (kit.layers && presetFor(kit.kitTemplate, kit.zones, kit.params) != *kit.layers) {
    // Layers that are exactly the template's own paint as the template with
    // the kit's params; others as the template they are recognised as, or
    // layer by layer.
    if (auto look = templateLookOf(kit.kitTemplate, *kit.layers, kit.zones)) {
      r.params = look->params;
      fill(look->zones);
    } else {
      // No template matches: the layers themselves go into the rendition with the slot colours,
      // and the legacy look supplies the params and zones beside them.
      const KitTemplateLook legacy = legacyLookOf(kit.kitTemplate, *kit.layers, kit.zones);
      r.params = legacy.params;
      fill(legacy.zones);
      r.layers = kit.layers;
      r.slotColours = palette.colours;
    }
  }
  // Set whichever branch ran above, so a generated design travels together with the classic or
  // layered look.
  if (kit.v3) r.v3 = KitV3Look{*kit.v3, identity.name(), identity.monogram()};
  return r;
}

const KitRendition& undrawnKitForTheme() {
  return KitRendition::undrawnKit(QorColors::isDark());
}

// An id the catalogue doesn't know gives no zwiftKit, while a known kit without a rendition is
// still returned; both come back as the placeholder with undrawn set.
ResolvedKit resolveKitRendition(const TeamIdentity& identity, const ZwiftKitCatalog& catalog) {
  const KitSpec kit = kitSpecOf(identity);
  if (kit.source == KitSource::custom) return {std::nullopt, customKitRendition(identity), false};
  auto zwift = catalog.byId(kit.zwiftKitId);
  if (zwift && zwift->rendition) return {zwift, *zwift->rendition, false};
  return {zwift, undrawnKitForTheme(), true};
}

bool crestIsLogo(const TeamIdentity& identity) {
  return identity.crest().mode == CrestMode::logo;
}

std::optional<KitCrest> kitCrestOf(const TeamIdentity& identity) {
  if (crestIsLogo(identity)) return std::nullopt;
  KitCrest crest{identity.crest().toJson()};
  // Indexed by the slot's enum value, so each slot value must stay within the crest's colours
  // array.
  for (PaletteSlot s : allPaletteSlots()) crest.colours[size_t(s)] = identity.colorOf(s);
  crest.tertiarySet = identity.isSlotSet(PaletteSlot::tertiary);
  crest.quaternarySet = identity.isSlotSet(PaletteSlot::quaternary);
  return crest;
}

QList<QColor> kitSponsorPaletteOf(const TeamIdentity& identity, const KitRendition& rendition) {
  QList<QColor> out;
  if (kitSpecOf(identity).source == KitSource::custom) {
    return identity.sponsorPalette();
  }
  // For a Zwift kit, each distinct zone colour is kept in zone order: zones of red, white, red
  // offer red, white.
  for (KitZone z : allKitZones()) {
    const QColor c = toQColor(rendition.colourOf(z));
    if (!out.contains(c)) out.append(c);
  }
  return out;
}

KitFigureColors resolveKitFigureColors(const TeamIdentity& identity, const KitRendition& rendition) {
  const KitSpec kit = kitSpecOf(identity);
  const KitTeamPalette palette = kitPaletteOf(identity);
  const PaletteSlot darkest = identity.darkestSlot();
  // Helmet, bibs and socks come from the team's palette even over a Zwift kit; the sides alone
  // follow the rendition being shown.
  return {toQColor(palette.colourOf(kit.helmet.value_or(PaletteSlot::primary))),
          toQColor(palette.colourOf(kit.bibs.value_or(darkest))),
          kit.socks ? toQColor(palette.colourOf(*kit.socks)) : QColor(Qt::white),
          toQColor(rendition.colourOf(KitZone::sides))};
}

}  // namespace qor
