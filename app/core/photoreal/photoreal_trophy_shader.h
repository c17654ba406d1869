#pragma once

#include "lib/ui/shader/fragment_shader.h"

#include <QString>

namespace qor {

// The trophy program ("shaders/photoreal_trophy.frag"): draws a trophy
// sprite over the painted rectangle and tints it with a team colour where
// its mask says so.
//
// Float uniforms:
//   0, 1    the painted rectangle's width and height in pixels
//   2..4    the tint's red, green and blue, 0..1
//   5       the tint's strength (1 full)
// Samplers: 0 the sprite (straight RGBA), 1 its mask (red: 0 untouched, 1
// the team colour), both read bilinearly; a sprite without a mask gets a
// 1 x 1 black image, which leaves it untinted.
//
// Tinting keeps the sprite's light: a masked pixel takes the tint scaled by
// the pixel's brightness against the sprites' mid grey, so the plinth's
// shading and edges stay while its colour becomes the team's.
FragmentColor photorealTrophyPixel(const FragmentInput& in);
void photorealTrophyRow(const FragmentRow& row);

inline QString photorealTrophyAsset() { return QStringLiteral("shaders/photoreal_trophy.frag"); }

// Makes the program loadable under photorealTrophyAsset().
void registerPhotorealTrophyProgram();

}  // namespace qor
