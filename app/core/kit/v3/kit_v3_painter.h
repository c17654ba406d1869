#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/v3/kit_v3.h"

#include <QBrush>
#include <QImage>
#include <QTransform>

class QPainter;

namespace qor {

// Paints a generated kit: the flat jersey (pattern clipped to the cut,
// sleeves, marks, seams, shading, collar, zip) and the unclipped, unshaded
// panels that photoreal plates read as kit textures. Every entry takes the
// design of the look through KitV3::fromLook and paints the sanitised kit;
// a design that cannot be read throws RecordFormatError (the flat-kit hook
// catches it and paints the classic rendition).
class KitV3Painter {
 public:
  KitV3Painter() = delete;

  // Fits the 240-unit design frame into the nominal 96 x 120 kit box
  // (down 10, scale 0.4).
  static void paintNominal(QPainter& p, const KitV3Look& look, KitSide side, KitV3Lod lod, const KitV3Marks& marks,
                           bool shaded);
  // The whole drawing in design-frame units.
  static void paintDesign(QPainter& p, const KitV3Look& look, KitSide side, KitV3Lod lod, const KitV3Marks& marks,
                          bool shaded);

  // Kit textures, front in the left half and back in the right: the nominal
  // layout is 2 * round(96 s) x round(120 s), the v3 layout
  // 2 * round(240 s) x round(250 s). The image belongs to the caller.
  static QImage uvTexture(const KitV3Look& look, const KitV3Marks& marks, double s);
  static QImage uvTextureV3(const KitV3Look& look, const KitV3Marks& marks, double s);
  // One side: in nominal box units, or in design-frame units.
  static void paintUvPanel(QPainter& p, const KitV3Look& look, KitSide side, const KitV3Marks& marks);
  static void paintUvPanelV3(QPainter& p, const KitV3Look& look, KitSide side, const KitV3Marks& marks);

  // Design frame to nominal box for the UV panels: the body rectangle onto
  // (21.12, 12)-(74.88, 110.88).
  static QTransform toNominal();
  static constexpr double kNominalSx = 0.42;
  static constexpr double kNominalSy = 0.48;
};

// Installs KitV3Painter as the flat kit painter's generated-look hook. A
// stored design that cannot be read is logged once per design and painted
// as its classic rendition.
void installKitV3Painter();

}  // namespace qor
