#pragma once

#include "lib/ui/shader/fragment_shader.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace qor {

// Sets a new shader's uniforms and samplers as its real use would; the image
// is a 1x1 opaque white test texture.
using PhotorealShaderConfigure = std::function<void(FragmentShader& shader, const QImage& testTexture)>;

// Whether the program draws anything: paints a 4x4 square with it and reads
// back the alpha of the pixels at (1, 1) and (2, 2). Failures pass on.
bool photorealShaderDraws(const FragmentProgram& program, const PhotorealShaderConfigure& configure);

// Loads the program and checks that it draws; records the item as ok or as a
// fallback with its reason, and gives none when the flat drawing must be used.
std::optional<FragmentProgram> loadCheckedPhotorealShader(const QString& assetPath,
                                                          const PhotorealShaderConfigure& configure,
                                                          const QString& item);

}  // namespace qor
