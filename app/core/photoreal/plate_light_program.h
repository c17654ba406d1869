#pragma once

#include "lib/ui/shader/fragment_shader.h"

namespace qor {

// The plate-light program ("shaders/plate_lights.frag"): relights a set of
// photographed plates, each a light pass on black, for the light of the
// moment. It is shared by the team car's cabin and the briefing bus, which
// put their inputs into the same positions; inputs a caller does not set
// read as 0 and switch their effect off.
//
// Float uniforms:
//   0, 1    plate size
//   2..8    light levels: ambient, down, LED, window, screen, and the two
//           lamp groups of the set (the car's brake and push-to-talk lamps,
//           the bus's board and galley lights)
//   9       exposure, multiplies the whole picture
//   10..16  the scales of those seven passes (ambient, down, LED, window,
//           screen, lamps 1, lamps 2)
//   17      how much of the window plate shows (1 all of it)
//   18..20  LED tint, linear light
//   21..23  trim tint: the colour of the mask's red region, linear light
//   24..26  screen tint
//   27      black lift: the darkest the picture gets (0 none)
//   28      gain, multiplies the lit picture (1 as it is)
//   29      highlight roll-off: 1 a gentle shoulder below white, 0 a plain clip
//   30, 31  focus, plate fractions: the centre of the vignette
//   32      vignette: the share of light lost one plate side away from the
//           focus, growing with the square of the distance
//   33, 34  parallax shift, plate fractions per unit of depth
//   35      depth that does not move
//   36      1 when sampler 9 holds a depth image
//   37      clock in seconds (kept for the callers that pass it)
//   38      above 0 while the scene is live: 39 and 40 then apply
//   39      slow breathing of the screens' light, a factor
//   40      flicker of the LED strips, a factor
//   41      how much of the outside view shows in the windows
//   42      the outside view's scale
//   43      1 when sampler 8 holds an outside view
//   44      not read
//   45..48  weather: overcast, rain, and two not read
// Samplers: 0 ambient, 1 down, 2 LED, 3 window plate, 4 screen, 5 and 6 the
// two lamp groups, 7 mask (red the trim, green the glass, blue a region the
// caller tints itself afterwards), 8 outside view, 9 depth; nearest pixel.
//
// The passes add up in linear light. The ambient light takes some of the
// colour the window plate gives the glass (cool by day, orange at dusk,
// blue at night), since it is the daylight that comes in through it. The
// result is opaque.

// The program for one pixel; the probe and callers that sample a handful of
// pixels use it.
FragmentColor plateLightPixel(const FragmentInput& in);
// The same for a whole row, reading the samplers' pixels directly: what a
// full render uses.
void plateLightRow(const FragmentRow& row);

// Where the program is registered.
inline QString plateLightProgramAsset() { return QStringLiteral("shaders/plate_lights.frag"); }

// Makes the program loadable under plateLightProgramAsset(); the team car and
// the bus check it once, at their first load, so their features' installs run
// this (again is harmless: the same program replaces itself).
void registerPlateLightProgram();

}  // namespace qor
