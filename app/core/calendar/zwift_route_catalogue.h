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

// A world or route name as typed, reduced for comparing: lower case, every
// run of characters other than a-z and 0-9 one blank, trimmed ("Turf 'n'
// Surf" and "turf-n-surf" both give "turf n surf").
QString normRouteText(const QString& text);

// The catalogue's routes of a world (compared by normRouteText), in table
// order; the whole table when no world is given.
QList<ZwiftRoute> routesOfWorld(const std::optional<QString>& world);

}  // namespace qor
