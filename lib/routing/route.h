#pragma once

#include "lib/routing/route_state.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qor::routing {

// Where to go instead of the state's location; nothing to stay. A redirect
// that returns the location it was given also stays.
using Redirect = std::function<std::optional<QString>(const RouteState&)>;

// Makes the page widget for a navigation state. The router takes ownership
// of the widget (it becomes a child of the view that shows it).
using PageBuilder = std::function<QWidget*(const RouteState&)>;

// How a page enters and leaves: with the router's page transition, or at once.
enum class PageKind {
  transition,
  instant,
};

// One location pattern and the page it shows.
struct Route {
  // Full-path pattern with ":name" parameters ("/rider/:id/cv"); see RoutePattern.
  QString path;
  PageBuilder builder;
  // Runs after the router's global redirect for a location that matched this route.
  Redirect redirect;
  PageKind kind = PageKind::transition;
};

}  // namespace qor::routing
