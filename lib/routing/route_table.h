#pragma once

#include "lib/routing/route_pattern.h"
#include "lib/routing/shell_route.h"

#include <QHash>

#include <optional>
#include <vector>

namespace qor::routing {

class RouteLocation;

// A route of the table with its compiled pattern and where it sits.
struct CompiledRoute {
  const Route* route = nullptr;
  RoutePattern pattern;
  int order = 0;         // position in the walk of the whole table
  int shellIndex = -1;   // which shell route (in table order) holds it; -1 outside any shell
  int branchIndex = -1;  // the branch inside that shell
};

struct RouteMatch {
  const CompiledRoute* compiled = nullptr;
  QHash<QString, QString> pathParameters;
};

// The route table, compiled once. Matching walks the routes in declared
// order, descending into each shell's branches in order; the first match
// wins. Routes with an invalid pattern are logged and never match.
class RouteTable {
 public:
  // Keeps pointers into `entries`, which must outlive the table unchanged.
  explicit RouteTable(const std::vector<RouteEntry>& entries);

  std::optional<RouteMatch> match(const RouteLocation& location) const;

  const std::vector<const ShellRoute*>& shells() const { return shells_; }
  const std::vector<CompiledRoute>& routes() const { return routes_; }

 private:
  void add(const Route& route, int shellIndex, int branchIndex);

  std::vector<CompiledRoute> routes_;
  std::vector<const ShellRoute*> shells_;
  // Routes by segment count, each list in declared order (a pattern only
  // matches locations with as many segments as it has).
  QHash<qsizetype, std::vector<int>> bySegmentCount_;
};

}  // namespace qor::routing
