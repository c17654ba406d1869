#pragma once

namespace qor::routing {

struct RouteState;

// A page widget that can take a new navigation state without being rebuilt.
// When a navigation lands on the page already at that place (same route,
// same path parameters; only the query or extra value differ, or nothing at
// all), the router keeps the widget and calls updateRoute with the new state.
// A page that does not implement this is rebuilt when the query or extra
// value changes.
class RoutedPage {
 public:
  virtual ~RoutedPage();
  virtual void updateRoute(const RouteState& state) = 0;
};

}  // namespace qor::routing
