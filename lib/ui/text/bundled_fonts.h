#pragma once

#include <QStringList>

namespace qor {

// The resource folder the build compiles the shipped typefaces into.
inline constexpr char kBundledFontsFolder[] = ":/qor/fonts";

// Registers every font file (.otf, .ttf) of the shipped resources with
// QFontDatabase, once per process, so that text, icons and emoji look the
// same whatever the system has installed. Call it before the first frame.
// Returns the families that the shipped fonts provide (empty when the
// program carries no font resources).
QStringList registerBundledFonts();

}  // namespace qor
