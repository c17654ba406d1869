#pragma once

#include "app/core/feature/screen_request.h"
#include "lib/routing/route.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <initializer_list>

namespace qor {

// One route of the app as data: its pattern, the screen (and gate) it shows,
// how it reads the screen's arguments from the navigation, and its own
// redirect. The app's route tables are lists of these; routeFor() turns one
// into a router route whose page comes from the screen registry.
struct AppRouteDef {
  // Adds one argument (or none) read from the navigation state.
  using Argument = std::function<void(const routing::RouteState&, QVariantMap&)>;

  QString path;
  QString screen;
  QString gate;
  std::vector<Argument> arguments;
  routing::Redirect redirect;

  // The request the route hands the screen registry for `state`.
  ScreenRequest requestFor(const routing::RouteState& state) const;
};

// Argument readers for the tables.
namespace route_args {
// The path parameter `name`, as `as` (default: the same name).
AppRouteDef::Argument path(const QString& name, const QString& as = QString());
// The query parameter `name` when present (also when empty), as `as`.
AppRouteDef::Argument query(const QString& name, const QString& as = QString());
// A fixed value.
AppRouteDef::Argument fixed(const QString& as, QVariant value);
// Any value computed from the state; nothing is added for an invalid QVariant.
AppRouteDef::Argument computed(const QString& as, std::function<QVariant(const routing::RouteState&)> read);
}  // namespace route_args

// The router route of `def`: the page is ScreenRegistry::build of its
// request; plain page kind (the theme's transition). Every route of the app
// has its screen; where none is registered (a test that installs only some
// features) the page is an empty widget "unregistered-screen" whose
// properties "route", "screen" and "gate" name what the route asked for.
routing::Route routeFor(const AppRouteDef& def);

// The request for a state the app router produced (by the state's pattern,
// across the full-window and shell tables); a request without a screen when
// no route of the app has that pattern. Screens that take new arguments in
// place (RoutedPage) use it to read their arguments again.
ScreenRequest appScreenRequestFor(const routing::RouteState& state);

// The request of the app route that takes `location` (a retired path read as
// the place it leads to), with its screen and gate; nothing when no route of
// the app takes it.
std::optional<ScreenRequest> appScreenRequestForLocation(const QString& location);

}  // namespace qor
