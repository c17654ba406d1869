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

// Makes fontconfig refuse the system's own copies of these families, so that
// text and icons are drawn from the shipped faces even where the system has
// the same families installed. True when the filter was applied (false on
// platforms without fontconfig). registerBundledFonts calls it.
bool preferBundledFaces(const QStringList& families);

}  // namespace qor
