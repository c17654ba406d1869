#pragma once

#include "lib/ui/motion/cubic_bezier.h"

#include <chrono>

namespace qor {

// How a row leaves its list, the same everywhere (a widget row that folds
// away and a painted list's row alike): it waits for the end of the frame,
// then fades and collapses toward its top edge over 250 ms, slow at first
// and fast at the end, or at once with motion reduced.
inline constexpr std::chrono::milliseconds kLeaveDuration{250};
inline constexpr CubicBezier kLeaveCurve = CubicBezier::emphasizedAccelerate();

}  // namespace qor
