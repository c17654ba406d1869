#pragma once

#include <optional>

namespace qor {

// The platform's request to reduce motion (Windows: client-area animations
// switched off), as far as the platform tells: nothing when it offers no such
// setting. Qt has no query for it, so views ask here.
std::optional<bool> platformReduceMotion();

// Replaces the platform's answer in tests; nullopt restores the platform.
void setPlatformReduceMotionForTesting(std::optional<std::optional<bool>> answer);

}  // namespace qor
