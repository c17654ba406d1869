#include "app/core/routing/route_links.h"

#include "app/core/routing/app_redirect.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace qor {

bool isRouterNavigation(const routing::RouteInformation& information) {
  using K = routing::NavigationKind;
  return information.id != 0 &&
         (information.kind == K::go || information.kind == K::push || information.kind == K::refresh);
}

RouteLinks::RouteLinks(QWidget* screen, QString routePath, QString builtFor, Hook hook, routing::Router* router)
    : QObject(screen),
      screen_(screen),
      routePath_(std::move(routePath)),
      builtFor_(std::move(builtFor)),
      hook_(std::move(hook)) {
  if (router) {
    fixedRouter_ = true;
    follow(router);
  } else if (screen) {
    screen->installEventFilter(this);
    attach();
  }
}

RouteLinks::~RouteLinks() = default;

void RouteLinks::attach() {
  if (!screen_) return;
  // The page's own revisit step first, so that it reads its new place.
  // (The revisit helper is found by name: routing does not depend on the widgets.)
  if (QObject* revisit = screen_->findChild<QObject*>(QStringLiteral("page-revisit"), Qt::FindDirectChildrenOnly))
    QMetaObject::invokeMethod(revisit, "attach", Qt::DirectConnection);
  if (fixedRouter_) return;
  follow(routing::Router::of(screen_));
}

void RouteLinks::follow(routing::Router* router) {
  follow_.follow(this, router, [this](const routing::RouteInformation& info) { handle(info); });
}

bool RouteLinks::eventFilter(QObject* watched, QEvent* event) {
  if (watched == screen_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) attach();
  return QObject::eventFilter(watched, event);
}

void RouteLinks::handle(const routing::RouteInformation& information) {
  if (!screen_ || !isRouterNavigation(information)) return;
  if (information.id == lastHandled_) return;
  lastHandled_ = information.id;
  const bool first = !std::exchange(heardAny_, true);
  if (first && follow_.justAttached() && information.state.location == builtFor_) return;

  QString path = information.state.path;
  routing::QueryItems query = information.state.query;
  if (const std::optional<QString> moved = legacyRedirect(path, information.state.queryParameters())) {
    const std::optional<routing::RouteLocation> loc = routing::RouteLocation::parse(*moved);
    if (!loc) return;
    path = loc->path();
    query = loc->query();
  }
  if (path != routePath_ || !hook_) return;
  const Hook hook = hook_;  // a copy: the hook may end the screen, and this with it
  hook(query);
}

}  // namespace qor
