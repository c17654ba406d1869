#pragma once

#include "app/core/calendar/zwift_route.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The Zwift routes the stage editors offer, in catalogue order: the worlds
// as Zwift names them, each world's routes by name.
const QList<ZwiftRoute>& zwiftRouteCatalogue();

// The first catalogue route whose world and name equal the given ones,
// trimmed and case-insensitively; none when either is none or nothing matches.
std::optional<ZwiftRoute> findRoute(const std::optional<QString>& world, const std::optional<QString>& name);

}  // namespace qor
