#include "app/core/routing/app_route_def.h"

#include "app/core/feature/screen_registry.h"
#include "app/core/routing/app_redirect.h"
#include "app/core/routing/shell_route_table.h"
#include "app/core/routing/top_level_routes.h"
#include "lib/routing/route_location.h"
#include "lib/routing/route_pattern.h"

#include <QHash>
#include <QWidget>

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

static QWidget* unregisteredScreenPage(const ScreenRequest& request) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("unregistered-screen"));
  page->setProperty("route", request.route);
  page->setProperty("screen", request.screen);
  page->setProperty("gate", request.gate);
  return page;
}

routing::Route routeFor(const AppRouteDef& def) {
  routing::Route route;
  route.path = def.path;
  route.redirect = def.redirect;
  route.kind = routing::PageKind::transition;
  // A copy: the route outlives any table it was made from.
  route.builder = [def](const routing::RouteState& state) -> QWidget* {
    return ScreenRegistry::instance().build(def.requestFor(state), &unregisteredScreenPage);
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

struct CompiledDef {
  routing::RoutePattern pattern;
  const AppRouteDef* def;
};

// Every route of the app in match order: the full-window table, then the shell's.
const std::vector<CompiledDef>& compiledDefs() {
  static const std::vector<CompiledDef> defs = [] {
    std::vector<CompiledDef> out;
    for (const std::vector<AppRouteDef>* table : {&topLevelRouteDefs(), &shellRouteDefs()})
      for (const AppRouteDef& s : *table)
        if (std::optional<routing::RoutePattern> p = routing::RoutePattern::compile(s.path)) out.push_back({*p, &s});
    return out;
  }();
  return defs;
}

const AppRouteDef* defForSegments(const QStringList& segments) {
  for (const CompiledDef& c : compiledDefs())
    if (c.pattern.match(segments, nullptr)) return c.def;
  return nullptr;
}

}  // namespace

std::optional<ScreenRequest> appScreenRequestForLocation(const QString& location) {
  std::optional<routing::RouteLocation> parsed = routing::RouteLocation::parse(location);
  if (!parsed) return std::nullopt;
  const AppRouteDef* def = defForSegments(parsed->segments());
  if (!def) {
    QHash<QString, QString> query;
    for (const auto& [key, value] : parsed->query()) query.insert(key, value);
    const std::optional<QString> moved = legacyRedirect(parsed->path(), query);
    if (!moved) return std::nullopt;
    parsed = routing::RouteLocation::parse(*moved);
    if (!parsed) return std::nullopt;
    def = defForSegments(parsed->segments());
    if (!def) return std::nullopt;
  }
  ScreenRequest request;
  request.route = def->path;
  request.screen = def->screen;
  request.gate = def->gate;
  return request;
}

ScreenRequest appScreenRequestFor(const routing::RouteState& state) {
  if (const AppRouteDef* def = defByPattern(state.pattern)) return def->requestFor(state);
  ScreenRequest none;
  none.route = state.pattern;
  none.state = state;
  return none;
}

}  // namespace qor
