#pragma once

#include <QFont>

#include <optional>

namespace qor {

// The Material icon font at a pixel size, when that font is installed (the
// outlined variant on request); nothing otherwise, so that views leave the
// icon out rather than draw a missing-glyph box.
std::optional<QFont> materialIconFont(int pixelSize, bool outlined = false);

}  // namespace qor
