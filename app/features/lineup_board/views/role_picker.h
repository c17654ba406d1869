#pragma once

#include "app/core/lineups/race_role.h"

#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// A small menu of the eight race roles and "No role" at `at` (global), the
// current one checked; `chosen` is called with the choice (none clears). It
// opens without waiting (no nested event loop). Its key is "role-menu", each
// entry "role-menu-<key>" ("role-menu-none").
void showRolePicker(QWidget* context, QPoint at, std::optional<RaceRole> current,
                    std::function<void(std::optional<RaceRole>)> chosen);

}  // namespace qor
