/*
 * Links a team identity to its generated kit design: reads the stored one, derives a default from
 * the team's colours and template, and writes a design back into a copy of the identity. kitV3Of
 * gives nothing when no design is stored or the stored one can't be read, and defaultKitV3 can
 * supply a design in that case.
 */
#include "app/core/team_identity/kit/team_kit_v3.h"

#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/team_identity/team_colours.h"
#include "lib/base/log.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

#include <exception>

namespace qor {

// Gives three to five colours. Primary and secondary must stay first, since defaultKitV3 takes the
// first two when there are no suggestions.
QList<QColor> kitV3TeamColors(const TeamIdentity& identity) {
  QList<QColor> out{identity.colorOf(PaletteSlot::primary), identity.colorOf(PaletteSlot::secondary),
                    identity.colorOf(PaletteSlot::accent)};
  for (PaletteSlot slot : {PaletteSlot::tertiary, PaletteSlot::quaternary})
    if (identity.isSlotSet(slot)) out << identity.colorOf(slot);
  return out;
}

namespace {

// Several templates share a pattern, so the mapping can't be reversed: hoops and bands both become
// hoops, and solid becomes fade.
KitV3Pattern patternForTemplate(KitTemplate t) {
  switch (t) {
    case KitTemplate::sash:
      return KitV3Pattern::sash;
    case KitTemplate::chevron:
      return KitV3Pattern::chevron;
    case KitTemplate::fade:
    case KitTemplate::solid:
      return KitV3Pattern::fade;
    case KitTemplate::hoops:
    case KitTemplate::bands:
      return KitV3Pattern::hoops;
    case KitTemplate::pinstripes:
      return KitV3Pattern::pinstripes;
    case KitTemplate::halves:
    case KitTemplate::quarters:
      return KitV3Pattern::halves;
    case KitTemplate::panels:
    case KitTemplate::blocks:
      return KitV3Pattern::chestBand;
    case KitTemplate::centreStripe:
      return KitV3Pattern::stripes;
  }
  return KitV3Pattern::fade;
}

}  // namespace

KitV3 defaultKitV3(const TeamIdentity& identity) {
  const QList<KitV3PaletteSuggestion> suggestions = suggestKitPalettes(kitV3TeamColors(identity));
  const KitV3Pattern pattern = patternForTemplate(identity.kit().kitTemplate);
  // Without a suggestion, the design uses primary and secondary as its colours and the team's
  // accent as its accent.
  if (suggestions.isEmpty()) return KitV3(pattern, kitV3TeamColors(identity).mid(0, 2), identity.accentColor());
  return KitV3(pattern, suggestions.first().colors, suggestions.first().accent);
}

std::optional<KitV3> kitV3Of(const TeamIdentity& identity) {
  const std::optional<QJsonObject>& stored = identity.kit().v3;
  if (!stored) return std::nullopt;
  try {
    return KitV3::fromJson(QJsonValue(*stored));
  } catch (const std::exception& e) {
    // A stored design with a number field of the wrong type: the controls
    // start over from the team's default design rather than fail. Said once
    // per stored design, not on every rebuild.
    static QSet<QByteArray> reported;
    // The compact JSON text is the key, so an edited design that is still unreadable is logged
    // anew, while two teams storing the same one share a single line.
    const QByteArray text = QJsonDocument(*stored).toJson(QJsonDocument::Compact);
    if (!reported.contains(text)) {
      reported.insert(text);
      log(u"KitV3Controls", QStringLiteral("unreadable generated design: ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
  }
}

// Only the v3 part of the kit is replaced; template, zones and layers carry over, and the identity
// passed in is left unchanged.
TeamIdentity withKitV3(const TeamIdentity& identity, const KitV3& design) {
  KitSpec kit = identity.kit();
  kit.v3 = design.toJson();
  return identity.copyWith({.kit = kit});
}

}  // namespace qor
