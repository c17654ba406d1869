#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Whether the signed-in user has linked Discord: the Discord service's own
// link status, or none when it could not be read (logged). Nothing is kept:
// each view that watches it asks afresh.
QCoro::Task<std::optional<bool>> mailDiscordLinkedProvider();

}  // namespace qor
