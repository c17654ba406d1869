#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/kit_spec.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What a kit texture is made from: the same for both layouts.
struct KitTextureInputs {
  std::optional<KitCrest> crest;  // none when the crest is an uploaded logo
  std::optional<QString> fontFamily;
  KitLogos logos;
  QString monogram;
  KitRendition rendition;
  QList<KitSponsor> sponsors;
};

// The kit texture that photoreal plates read: front in the left half, back
// in the right. The nominal layout keeps the flat kit painter's 96 x 120 box
// per side; generated kits are painted straight into it, classic kits flat
// and then bled out at their edges. The image belongs to the caller.
class KitUvTexture {
 public:
  KitUvTexture() = delete;
  static QImage paint(const KitTextureInputs& in, double s);
};

// The v3 layout: a 240 x 250 UV space per side with places of its own for
// torso, sleeves and collar. Classic kits are painted flat and warped into
// it region by region through textured triangle meshes.
class KitV3UvTexture {
 public:
  KitV3UvTexture() = delete;
  static QImage paint(const KitTextureInputs& in, double s);
};

struct JerseyV3Layout {
  JerseyV3Layout() = delete;
  // The neckline height of the v3 UV space for the side.
  static double necklineY(KitSide side);
};

}  // namespace qor
