/*
 * Builds navigation states from parsed locations and answers query lookups, where the last of
 * repeated keys wins.
 */
#include "lib/routing/route_state.h"

namespace qor::routing {

std::optional<QString> RouteState::queryParameter(QStringView key) const {
  for (auto it = query.crbegin(); it != query.crend(); ++it)
    if (it->first == key) return it->second;
  return std::nullopt;
}

QHash<QString, QString> RouteState::queryParameters() const {
  QHash<QString, QString> map;
  // insert() replaces an earlier value, so "a=1&a=2" gives "2", as queryParameter() does.
  for (const auto& [key, value] : query) map.insert(key, value);
  return map;
}

// Leaves pattern and pathParameters empty; Router::resolve() fills them when a route matches.
RouteState RouteState::fromLocation(const RouteLocation& location, std::any extra) {
  RouteState state;
  state.location = location.toString();
  state.path = location.path();
  state.query = location.query();
  state.extra = std::move(extra);
  return state;
}

}  // namespace qor::routing
