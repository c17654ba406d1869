#pragma once

#include "app/core/theme/qor_palette.h"
#include "lib/base/notifier.h"

namespace qor {

// The brightness the platform asks apps to use, for the "system" theme mode.
// Qt 6.4 has no colour-scheme query, so it is read from the platform where it
// has a setting (Windows: the "apps use light theme" choice, followed at run
// time through the theme-change events) and otherwise from the window colour
// of the palette the platform gave at start-up. Dark when nothing tells.
// Tests set the value directly to play a platform switch.
ValueNotifier<QorBrightness>& qorPlatformBrightness();

}  // namespace qor
