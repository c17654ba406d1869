#include "app/core/photoreal/kit_uv_texture.h"

namespace qor {

QImage KitUvTexture::paint(const KitTextureInputs&, double) { return {}; }
QImage KitV3UvTexture::paint(const KitTextureInputs&, double) { return {}; }
double JerseyV3Layout::necklineY(KitSide) { return 0; }

}  // namespace qor
