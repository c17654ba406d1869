#include "app/core/routing/app_route_def.h"

#include "app/core/feature/screen_registry.h"
#include "app/core/routing/placeholder_page.h"
#include "app/core/routing/shell_route_table.h"
#include "app/core/routing/top_level_routes.h"

#include <QHash>

namespace qor {

ScreenRequest AppRouteDef::requestFor(const routing::RouteState& state) const {
  ScreenRequest request;
  request.route = path;
  request.screen = screen;
  request.gate = gate;
  request.state = state;
  for (const Argument& add : arguments) add(state, request.arguments);
  return request;
}

namespace route_args {

AppRouteDef::Argument path(const QString& name, const QString& as) {
  const QString key = as.isEmpty() ? name : as;
  return [name, key](const routing::RouteState& s, QVariantMap& out) {
    if (s.pathParameters.contains(name)) out.insert(key, s.pathParameters.value(name));
  };
}

AppRouteDef::Argument query(const QString& name, const QString& as) {
  const QString key = as.isEmpty() ? name : as;
  return [name, key](const routing::RouteState& s, QVariantMap& out) {
    if (const std::optional<QString> v = s.queryParameter(name)) out.insert(key, *v);
  };
}

AppRouteDef::Argument fixed(const QString& as, QVariant value) {
  return [as, value](const routing::RouteState&, QVariantMap& out) { out.insert(as, value); };
}

AppRouteDef::Argument computed(const QString& as, std::function<QVariant(const routing::RouteState&)> read) {
  return [as, read](const routing::RouteState& s, QVariantMap& out) {
    QVariant v = read(s);
    if (v.isValid()) out.insert(as, std::move(v));
  };
}

}  // namespace route_args

routing::Route routeFor(const AppRouteDef& def, bool fullWindow) {
  routing::Route route;
  route.path = def.path;
  route.redirect = def.redirect;
  route.kind = routing::PageKind::transition;
  const PlaceholderPage::Frame frame =
      fullWindow ? PlaceholderPage::Frame::fullWindow : PlaceholderPage::Frame::inShell;
  // A copy: the route outlives any table it was made from.
  route.builder = [def, frame](const routing::RouteState& state) -> QWidget* {
    return ScreenRegistry::instance().build(
        def.requestFor(state), [frame](const ScreenRequest& request) { return new PlaceholderPage(request, frame); });
  };
  return route;
}

namespace {

// The app's route of a pattern, across the full-window and shell tables.
const AppRouteDef* defByPattern(const QString& pattern) {
  static const QHash<QString, const AppRouteDef*> byPattern = [] {
    QHash<QString, const AppRouteDef*> map;
    for (const AppRouteDef& s : topLevelRouteDefs())
      if (!map.contains(s.path)) map.insert(s.path, &s);
    for (const AppRouteDef& s : shellRouteDefs())
      if (!map.contains(s.path)) map.insert(s.path, &s);
    return map;
  }();
  return byPattern.value(pattern);
}

}  // namespace

bool appRouteBuilt(const QString& path) {
  const AppRouteDef* def = defByPattern(path);
  if (!def || !ScreenRegistry::instance().hasScreen(def->screen)) return false;
  return def->gate.isEmpty() || ScreenRegistry::instance().hasGate(def->gate);
}

QString firstBuiltStep(const QStringList& steps, const QString& otherwise) {
  for (const QString& step : steps)
    if (appRouteBuilt(step)) return step;
  return otherwise;
}

ScreenRequest appScreenRequestFor(const routing::RouteState& state) {
  if (const AppRouteDef* def = defByPattern(state.pattern)) return def->requestFor(state);
  ScreenRequest none;
  none.route = state.pattern;
  none.state = state;
  return none;
}

}  // namespace qor
