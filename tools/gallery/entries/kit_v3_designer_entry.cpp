// The generated-kit controls on each of their own tabs (pattern with its
// sliders, colours with Pattern 1 selected, names) for a team with four
// colours, and the designer's small controls: snap sliders (with snaps, on a
// snap, without snaps), palette rows (with and without the none pill) and
// palette strips.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"
#include "app/features/team_look/widgets/kit_designer/kit_v3_designer.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace qor::gallery {
namespace {

// A page on the palette's background, as the designer paints it.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// The identity is read through fromJson, with the name and the tag passed beside the JSON. Its
// primary, secondary and accent are the same hex values as the three pattern colours in
// controls(), so a change here needs the same change there to keep the kit in the team's colours.
TeamIdentity team() {
  return TeamIdentity::fromJson(
      {{"colors",
        QJsonObject{{"primary", "#1B2A4A"}, {"secondary", "#E63946"}, {"accent", "#F4D35E"}, {"tertiary", "#2A9D8F"}}}},
      QStringLiteral("Quorum Dynamo"), {.tag = QStringLiteral("QD")});
}

// One builder serves the three control entries, which differ only in the tab they open. The design
// is laid over the team by withKitV3 before the controls are made, and the change callback is
// empty, so an edit made in the gallery is handed to nobody.
QWidget* controls(KitV3Tab tab) {
  using namespace ui;
  const TeamIdentity base = team();
  const KitV3 design(KitV3Pattern::camo, {QColor("#1B2A4A"), QColor("#E63946"), QColor("#F4D35E")}, QColor("#F1FAEE"),
                     {.angle = 45, .scale = 1.2, .density = 0.4});
  auto* page = new Page;
  auto* c = new KitV3Controls(withKitV3(base, design), [](const TeamIdentity&) {});
  c->openTab(tab);
  // The slot is selected whichever tab is open, so the three pages start from the same selection.
  c->selectSlot(1);
  Column{padding(16), gap(12), c, Stretch{}}.into(page);
  return page;
}

QWidget* sliders() {
  using namespace ui;
  auto* page = new Page;
  // The value is rounded before it is printed, so 44.6 reads "45°". The stated QString return type
  // matters where Qt's string builder is switched on: a deduced type would then be a builder
  // expression and not a string.
  auto degrees = [](double v) -> QString { return QString::number(std::llround(v)) + QStringLiteral("°"); };
  const QList<SnapSlider::Snap> angles{
      {0, QStringLiteral("0°")}, {45, QStringLiteral("45°")}, {90, QStringLiteral("90°")}};
  // The starting value, 45, equals the second snap exactly, which gives the look of a slider
  // resting on a snap.
  auto* onSnap = new SnapSlider(QStringLiteral("g-angle"), QStringLiteral("Angle"), 45, 0, 359, 359, degrees, angles,
                                [](double) {});
  // 212 lies well past the last snap, 90, so this slider has snaps but rests on none of them.
  auto* between = new SnapSlider(QStringLiteral("g-turn"), QStringLiteral("Turn"), 212, 0, 359, 359, degrees, angles,
                                 [](double) {});
  // This slider works on a fraction and shows a percentage: 0.4 is multiplied by 100, rounded and
  // printed as "40 %". The empty braces are its list of snaps.
  auto* plain = new SnapSlider(
      QStringLiteral("g-density"), QStringLiteral("Density"), 0.4, 0, 1, 10,
      [](double v) -> QString { return QString::number(std::llround(v * 100)) + QStringLiteral(" %"); }, {},
      [](double) {});
  Column{padding(16), gap(12), onSnap, between, plain, Stretch{}}.into(page);
  return page;
}

QWidget* paletteRows() {
  using namespace ui;
  auto* page = new Page;
  const TeamIdentity t = team();
  // Nothing is selected here, and the extra label "Auto" gives the row its none pill; the helmet
  // row leaves that argument out.
  auto* withNone = new PaletteRow(
      QStringLiteral("g-bibs"), t, std::nullopt, [](auto) {}, QStringLiteral("Auto"));
  auto* selected = new PaletteRow(QStringLiteral("g-helmet"), t, PaletteSlot::accent, [](auto) {});
  auto* strips = new QWidget;
  // Strips of two, four and three colours stand side by side, so a strip can be compared at
  // different lengths.
  Row{gap(8), new PaletteStrip({QColor("#1B2A4A"), QColor("#E63946")}),
      new PaletteStrip({QColor("#1B2A4A"), QColor("#E63946"), QColor("#F4D35E"), QColor("#F1FAEE")}),
      new PaletteStrip({QColor("#0D1117"), QColor("#C0C0C0"), QColor("#39FF14")}), Stretch{}}
      .into(strips);
  Column{padding(16), gap(12), withNone, selected, strips, Stretch{}}.into(page);
  return page;
}

// Registrations are namespace-scope constants, set up during static initialisation, when no
// QApplication need exist yet. They are therefore handed a function that builds the page, not a
// finished widget.
const GalleryRegistration pattern{QStringLiteral("kit-v3-controls-pattern"),
                                  [] { return controls(KitV3Tab::pattern); }};
const GalleryRegistration colours{QStringLiteral("kit-v3-controls-colours"),
                                  [] { return controls(KitV3Tab::colours); }};
const GalleryRegistration names{QStringLiteral("kit-v3-controls-names"), [] { return controls(KitV3Tab::names); }};
const GalleryRegistration snapSliders{QStringLiteral("designer-snap-slider"), sliders};
const GalleryRegistration rows{QStringLiteral("designer-palette-row"), paletteRows};

}  // namespace
}  // namespace qor::gallery
