#pragma once

#include "app/core/kit/v3/kit_v3.h"

#include <QColor>

#include <array>

namespace qor {

class TeamIdentity;

// The colours a card is printed in, all taken from the team's generated
// kit, so a team looks the same wherever its card colours appear.
struct KitCardColors {
  QColor base;      // the card ground: the kit's first colour
  QColor ink;       // white or near-black, whichever reads on the base
  QColor inkMuted;  // ink at 68 %: labels and captions
  QColor accent;    // a kit colour that stands out on the base, else ink
  QColor trim;      // keylines, rims and plate borders
  QColor trimAlt;   // the second trim stripe
  std::array<QColor, 5> metal;  // the foil gradient's stops

  static KitCardColors of(const KitV3& kit);

  bool operator==(const KitCardColors&) const = default;
};

// The dark ink of light cards.
inline constexpr QRgb kKitCardDarkInk = 0xFF111418;

// Whether a colour reads as gold: in HSL a saturation above 0.35, a hue of
// 30 to 60 degrees and a lightness above 0.3.
bool kitCardGoldLike(const QColor& color);

// The generated kit a team's cards are made from: the identity's own design
// when it has one that can be read, else the team's default design.
KitV3 cardKitOf(const TeamIdentity& identity);

}  // namespace qor
