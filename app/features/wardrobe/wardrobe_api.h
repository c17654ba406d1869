#pragma once

// The wardrobe as other features see it: the strip a career page or a
// rider sheet places for a rider, and the page it opens ("/wardrobe",
// "/rider/:id/wardrobe", WardrobeScreen::open).
#include "app/features/wardrobe/screens/wardrobe_screen.h"
#include "app/features/wardrobe/views/wardrobe_strip.h"
