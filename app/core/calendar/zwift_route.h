#pragma once

#include <QString>

#include <optional>

namespace qor {

// One Zwift route as the route pickers offer it: what a stage's distance and
// route link are worked out from.
struct ZwiftRoute {
  QString world;
  QString name;
  double lapKm = 0;
  double elevationPerLapM = 0;
  double leadInKm = 0;
  // The route's name on the route-guide site; none when it has no page there.
  std::optional<QString> slug;

  // The route's page on the route-guide site, none without a slug.
  std::optional<QString> zwiftInsiderUrl() const;

  bool operator==(const ZwiftRoute&) const = default;
};

}  // namespace qor
