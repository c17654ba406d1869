#pragma once

#include "app/core/kit/kit_layers.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/designer_components.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class DesignerChip;

// "Background", "Symbol", "Parts", "Logos", "Sponsors", "Figure".
QString kitDesignerTabLabel(KitDesignerTab tab);
// The member's name ("parts"): the tab chips' keys end in it.
QString kitDesignerTabName(KitDesignerTab tab);
const QList<KitDesignerTab>& allKitDesignerTabs();

// A section's numeral: "I" to "IV" for 0 to 3 (out-of-range indices clamp).
QString kitSectionNumeral(int index);

// What the sliders store of the raw values they report. Values that are not
// numbers fall back to the field's default, so a stray NaN never reaches a
// painter's loop.
double designerTiling(double raw);  // rounded to 3 decimals, kept in 0.5 to 3
int designerAngle(double raw);      // whole degrees, halves away from zero, then into 0 to 359
int designerInstances(double raw);  // a whole count, kept in 1 to 8
double designerScale(double raw);   // rounded to 3 decimals, kept in 0.3 to 1.5

// A row of two or three segments, one of them selected, each at least 44
// high and without a check mark. Key of the row as given; each segment keyed
// the row's key, "-" and the segment's slug. A tap on a segment other than
// the selected one calls back with its index.
class DesignerSegments : public QWidget {
  Q_OBJECT

 public:
  DesignerSegments(const QString& key, const QStringList& labels, const QStringList& slugs, int selected,
                   std::function<void(int)> onPick, QWidget* parent = nullptr);

  int selected() const { return selected_; }
  DesignerChip* segment(int index) const { return segments_.value(index); }

 private:
  int selected_;
  QList<DesignerChip*> segments_;
};

// How the tab controls change the kit: the designer's edit operations.
struct KitDesignerEdits {
  // The selected section replaced (the designer's set section).
  std::function<void(const KitSection&)> setSection;
  // The whole layered kit replaced, no template (the designer's set layers).
  std::function<void(const KitLayers&)> setLayers;
  // A new identity straight to the page.
  std::function<void(const TeamIdentity&)> change;
};

// The controls of the designer's tabs for the current identity, each list
// top to bottom; the designer puts them under its tab chips. Every choice
// goes out through one of the edits; the controls keep nothing.
namespace kitdesignertabs {

// The selected section's colour and pattern.
QList<QWidget*> background(const TeamIdentity& identity, const KitSection& section, int sectionIndex,
                           const KitDesignerEdits& edits);
// The selected section's emblem.
QList<QWidget*> symbol(const TeamIdentity& identity, const KitSection& section, const KitDesignerEdits& edits);
// Sleeves, side panels, collar and cuffs of the whole kit.
QList<QWidget*> parts(const TeamIdentity& identity, const KitLayers& layers, const KitDesignerEdits& edits);
// The pattern block of one part (keys begin with `keyPrefix`).
QList<QWidget*> partPattern(const QString& keyPrefix, const TeamIdentity& identity, const KitPart& part,
                            const std::function<void(const KitPart&)>& onChanged);
// Crest or monogram on the chest, sleeve and back.
QList<QWidget*> logos(const TeamIdentity& identity, const KitDesignerEdits& edits);
// Bibs, helmet and socks of the full figure.
QList<QWidget*> figure(const TeamIdentity& identity, const KitDesignerEdits& edits);

// Whether the kit's logos hold a crest or monogram on the slot.
bool logoSlotTaken(const TeamIdentity& identity, KitLogoSlot slot);

}  // namespace kitdesignertabs

}  // namespace qor
