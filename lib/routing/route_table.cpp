/*
 * Flattens the declared routes and shell branches into one list of compiled routes and indexes it
 * by segment count. match() then tries only patterns of the right length, in declared order.
 */
#include "lib/routing/route_table.h"

#include "lib/base/log.h"
#include "lib/routing/route_location.h"

namespace qor::routing {

RouteTable::RouteTable(const std::vector<RouteEntry>& entries) {
  for (const RouteEntry& entry : entries) {
    if (const Route* route = std::get_if<Route>(&entry)) {
      add(*route, -1, -1);
      continue;
    }
    const ShellRoute& shell = std::get<ShellRoute>(entry);
    const int shellIndex = int(shells_.size());
    shells_.push_back(&shell);
    for (size_t b = 0; b < shell.branches.size(); ++b)
      for (const Route& route : shell.branches[b].routes) add(route, shellIndex, int(b));
  }
  // Done before match() hands out pointers into routes_, since it may move the elements.
  routes_.shrink_to_fit();
  // `order` is the index in routes_, and walking in that order keeps each list in declared order,
  // on which first match wins depends.
  for (const CompiledRoute& c : routes_) bySegmentCount_[c.pattern.segmentCount()].push_back(c.order);
}

void RouteTable::add(const Route& route, int shellIndex, int branchIndex) {
  QString error;
  std::optional<RoutePattern> pattern = RoutePattern::compile(route.path, &error);
  if (!pattern) {
    qor::log("Router", QStringLiteral("route \"") + route.path + QStringLiteral("\" ignored: the pattern ") + error);
    return;
  }
  // An ignored route uses up no order number, so the next one added still has order equal to its
  // index.
  routes_.push_back({&route, std::move(*pattern), int(routes_.size()), shellIndex, branchIndex});
}

std::optional<RouteMatch> RouteTable::match(const RouteLocation& location) const {
  const auto candidates = bySegmentCount_.constFind(location.segments().size());
  if (candidates == bySegmentCount_.cend()) return std::nullopt;
  RouteMatch m;
  // With "/rider/new" declared before "/rider/:id", "/rider/new" finds the literal route; declared
  // the other way round, the parameter would take it.
  for (int index : *candidates) {
    const CompiledRoute& c = routes_[size_t(index)];
    if (c.pattern.match(location.segments(), &m.pathParameters)) {
      m.compiled = &c;
      return m;
    }
  }
  return std::nullopt;
}

}  // namespace qor::routing
