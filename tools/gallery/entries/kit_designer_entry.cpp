// The kit designer's reusable pickers: the stage around a kit, the pattern
// grid with and without a selection, the partition strip in a team with
// four colours and one with three, and the presets sheet with no own
// presets, with some, and as the away kit sees it.
#include "tools/gallery/gallery_registry.h"

#include "app/core/kit/kit_presets.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/team_look/widgets/kit_designer/designer_components.h"
#include "app/features/team_look/widgets/kit_designer/partition_strip.h"
#include "app/features/team_look/widgets/kit_designer/presets_sheet.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// Lays out the kit designer's pickers with fixed input, one page function for each of three
// pictures. Each function makes a Page, takes a team from team(), builds the widgets in the states
// to be shown and stacks them under captions. The teams differ in whether they have a fourth
// colour and in the presets added to a copy of the identity. The pickers get empty braces where a
// caller would hand in its own handlers, so a page shows states and reacts to nothing itself.
class Page : public QWidget {
 protected:
  // The painter is a temporary that ends with the statement, so painting is finished before the
  // event handler returns.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

TeamIdentity team(bool fourColours) {
  QJsonObject colors{{"primary", "#1B2A4A"}, {"secondary", "#E63946"}, {"accent", "#F4D35E"}};
  // For three colours the key is left out altogether, not set to an empty value, so the identity
  // is read as one without a tertiary colour.
  if (fourColours) colors.insert(QStringLiteral("tertiary"), QStringLiteral("#2A9D8F"));
  return TeamIdentity::fromJson(QJsonObject{{"colors", colors}}, QStringLiteral("Quorum Dynamo"),
                                {.tag = QStringLiteral("QD")});
}

QLabel* caption(const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text));
  // By default QLabel guesses whether its text is rich text; plain text makes a caption print as
  // it is written.
  label->setTextFormat(Qt::PlainText);
  QorType::captionStyle(QorColors::textMuted()).applyTo(label);
  return label;
}

QWidget* stageAndGrid() {
  using namespace ui;
  auto* page = new Page;
  const TeamIdentity identity = team(true);
  KitSpec kit;
  kit.kitTemplate = KitTemplate::chevron;
  // The chevron kit goes into a copy made for this thumbnail. The identity itself is unchanged,
  // and the grids below take just its palette colours.
  auto* kitView = new KitThumb(customKitRendition(identity.copyWith({.kit = kit})), 160);
  auto* stage = new KitStage(kitView);
  stage->setFixedHeight(260);
  // No pattern and no second colour are both passed as nullopt here; the grid below passes a value
  // for each, so the two show the opposite cases.
  auto* none = new PatternGrid(QStringLiteral("gallery-grid-a"), std::nullopt, identity.colorOf(PaletteSlot::primary),
                               identity.colorOf(PaletteSlot::accent), std::nullopt, {});
  auto* picked = new PatternGrid(QStringLiteral("gallery-grid-b"), KitPattern::scales,
                                 identity.colorOf(PaletteSlot::secondary), identity.colorOf(PaletteSlot::primary),
                                 identity.colorOf(PaletteSlot::accent), {});
  Column{padding(16),
         gap(12),
         caption("KitStage around a chevron kit"),
         stage,
         caption("PatternGrid, no pattern"),
         none,
         caption("PatternGrid, scales with a second colour"),
         picked,
         Stretch{}}
      .into(page);
  return page;
}

// The captions speak of Vee and Side stripes where the code has perChevron and sidePanels. Nothing
// here scrolls a strip, so the scrolled position in the second caption has to come from the strip
// itself.
QWidget* strips() {
  using namespace ui;
  auto* page = new Page;
  Column{padding(16),
         gap(12),
         caption("Four colours, Vee selected"),
         new PartitionStrip(team(true), KitPartition::perChevron, {}),
         caption("Three colours, Side stripes selected (scrolled to the end)"),
         new PartitionStrip(team(false), KitPartition::sidePanels, {}),
         Stretch{}}
      .into(page);
  return page;
}

QWidget* presets() {
  using namespace ui;
  auto* page = new Page;
  TeamIdentity some = team(true);
  KitLayers quarters = presetFor(KitTemplate::quarters, KitLayers::defaultKitZones());
  // copyWith() returns a new identity, so the result must be assigned or the presets are lost. The
  // second name is long and holds an ampersand, so the picture also shows how a row copes with
  // both.
  some = some.copyWith({.kitPresets = QList<KitPreset>{{QStringLiteral("Away 2027"), quarters},
                                                      {QStringLiteral("R&D camp — a very long name here"),
                                                       presetFor(KitTemplate::hoops, KitLayers::defaultKitZones())}}});
  auto* empty = new PresetsSheet(team(false), {}, {});
  auto* withSome = new PresetsSheet(some, {}, {});
  // Takes the same identity as the sheet above, so any difference between the two comes from the
  // away kit mode alone.
  auto* away = new PresetsSheet(some, {}, {}, PresetsSheetMode::awayKit);
  Column{padding(16),    gap(12), caption("No own presets"), empty, caption("Two own presets"), withSome,
         caption("Away kit: apply only"), away, Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration kitDesignerStage{QStringLiteral("kit-designer-stage-pattern-grid"), stageAndGrid};
const GalleryRegistration kitDesignerStrip{QStringLiteral("kit-designer-partition-strip"), strips};
const GalleryRegistration kitDesignerPresets{QStringLiteral("kit-designer-presets-sheet"), presets};

}  // namespace
}  // namespace qor::gallery
