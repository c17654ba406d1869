#pragma once

#include "lib/routing/route_state.h"
#include "lib/routing/route_table.h"

#include <QString>

namespace qor::routing {

// Where a location leads once the redirects have run.
struct RouteResolution {
  enum class Outcome {
    matched,     // a route matched the final location
    notFound,    // the final location is readable but no route matches it
    unreadable,  // the final location could not be parsed
    stopped,     // a redirect failed or there were too many in a row: the navigation does not happen
  };

  Outcome outcome = Outcome::notFound;
  // The final location's state (for `stopped`: the state where it stopped).
  RouteState state;
  const CompiledRoute* compiled = nullptr;  // set when matched
  int redirects = 0;
  QString stopReason;

  bool matched() const { return outcome == Outcome::matched; }
  int shellIndex() const { return compiled ? compiled->shellIndex : -1; }
  int branchIndex() const { return compiled ? compiled->branchIndex : -1; }
};

}  // namespace qor::routing
