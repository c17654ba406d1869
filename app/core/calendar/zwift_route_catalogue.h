#pragma once

#include "app/core/calendar/zwift_route.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The built-in table of Zwift routes (121 entries, fixed order), built once
// on first use: the worlds as Zwift names them, each world's routes.
const QList<ZwiftRoute>& zwiftRouteCatalogue();
const QList<ZwiftRoute>& kZwiftRoutes();

// The first catalogue route whose world and name equal the given ones,
// trimmed and case-insensitively; none when either is none or nothing matches.
std::optional<ZwiftRoute> findRoute(const std::optional<QString>& world, const std::optional<QString>& name);

}  // namespace qor
