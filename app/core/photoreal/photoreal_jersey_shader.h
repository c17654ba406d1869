#pragma once

#include "lib/ui/shader/fragment_shader.h"

namespace qor {

// The jersey program ("shaders/photoreal_jersey.frag"): dresses a plate set
// in a kit texture. The plates come from tools/photoreal_plates: the UV
// image says per plate pixel where it looks into one side's box of the kit
// texture (R across, G down, 0..255 for 0..1; B the side, below 128 the
// front; A how much of the pixel is cloth), the shading image holds the
// diffuse light (R) and the sheen (G), each multiplied by the set's scale,
// and the props image is straight colour laid over the dressed cloth.
//
// Float uniforms:
//   0, 1    paint size
//   2, 3    plate size (one cell of the frame grid)
//   4, 5    1 / diffuse scale, 1 / sheen scale: from stored shading to light
//   6       exposure
//   7       the jersey parameter: how much the sheen shows (a satin jersey
//           is about 0.35)
//   8       how much of the kit's colour the sheen takes (0 white)
//   9       the kit colour's gain
//   10      highlight knee: light above it rolls off towards white (1 a clip)
//   11      blend from the frame towards the next one
//   12, 13  the frame grid's columns and rows
//   14, 15  the frame and the next one
//   16      1 on a phone while animating: the frames are not blended
//   17      the fabric grain's strength
//   18, 19  not read
// Samplers: 0 UV, 1 shading, 2 kit texture (front in the left half, back in
// the right), 3 props. UV and shading are read with a bilinear filter
// weighted by the cloth's coverage, so the cloth's edge never reads the
// empty plate around it; the kit texture bilinearly; a cell never reads its
// neighbours.
FragmentColor photorealJerseyPixel(const FragmentInput& in);
void photorealJerseyRow(const FragmentRow& row);

// Makes the program loadable under PhotorealShaders::jerseyAsset().
void registerPhotorealJerseyProgram();

}  // namespace qor
