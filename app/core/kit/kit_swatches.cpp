/*
 * Builds the fixed table of named colour groups once and hands out a reference to it. Each entry
 * goes through swatch(), which turns a plain 0xRRGGBB number into an opaque colour.
 */
#include "app/core/kit/kit_swatches.h"

namespace qor {

namespace {

// The alpha byte is forced to FF because color() reads the value with its alpha: 0x151515 becomes
// 0xFF151515, and without the OR it would be fully transparent.
KitSwatchColor swatch(const char* name, QRgb rgb) {
  return {QString::fromUtf8(name), 0xFF000000u | rgb};
}

}  // namespace

const QList<KitSwatchGroup>& kitSwatchGroups() {
  // Initialised on the first call and kept until the program ends, so references to the table stay
  // valid between calls.
  static const QList<KitSwatchGroup> groups{
      {QStringLiteral("Classic"),
       {swatch("White", 0xFFFFFF), swatch("Off-white", 0xF3EBDD), swatch("Black", 0x151515),
        swatch("Charcoal", 0x2B2E33), swatch("Race red", 0xC8102E), swatch("Tour yellow", 0xFFD100),
        swatch("Royal blue", 0x1F4FB8), swatch("Sky blue", 0x4FA3E0), swatch("Kelly green", 0x1E9E4A),
        swatch("Orange", 0xFF7A1A), swatch("Magenta", 0xD6247A), swatch("Teal", 0x0E7C86)}},
      {QStringLiteral("Fluo"),
       {swatch("Fluo yellow", 0xE6FF00), swatch("Fluo green", 0x39F25A), swatch("Fluo pink", 0xFF2E93),
        swatch("Fluo orange", 0xFF5F1F), swatch("Fluo cyan", 0x00E5FF), swatch("Fluo lime", 0xB6FF3B)}},
      {QStringLiteral("Metallic look"),
       {swatch("Gold", 0xC9A227), swatch("Silver", 0xB8BEC6), swatch("Bronze", 0xB0763A), swatch("Rose gold", 0xC98F7A),
        swatch("Gunmetal", 0x50565F)}},
      {QStringLiteral("Pastel"),
       {swatch("Mint", 0xA8E6CF), swatch("Lilac", 0xC8B6E2), swatch("Peach", 0xFFC3A0), swatch("Baby blue", 0xAED6F1),
        swatch("Butter", 0xFFF1A8), swatch("Blush", 0xF7C6D0)}},
      {QStringLiteral("Deep"),
       {swatch("Navy", 0x0B1F3A), swatch("Burgundy", 0x6E1E2B), swatch("Forest", 0x16352A),
        swatch("Aubergine", 0x3B1F4A), swatch("Petrol", 0x0F4C5C), swatch("Olive", 0x4B5320),
        swatch("Chocolate", 0x4A2C1D)}},
  };
  return groups;
}

}  // namespace qor
