#include "app/core/routing/route_tab_sync.h"

#include "app/core/routing/route_links.h"
#include "lib/routing/router.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace qor {

RouteTabSync::RouteTabSync(QString routePath, TabIndex tabIndex, TabHandler onTab, QWidget* child, QWidget* parent,
                           routing::Router* router)
    : QWidget(parent),
      routePath_(std::move(routePath)),
      tabIndex_(std::move(tabIndex)),
      onTab_(std::move(onTab)),
      child_(child) {
  setObjectName(QStringLiteral("route-tab-sync"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
  if (router) {
    fixedRouter_ = true;
    follow(router);
  } else {
    attach();
  }
}

RouteTabSync::~RouteTabSync() = default;

bool RouteTabSync::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) attach();
  return handled;
}

void RouteTabSync::attach() {
  if (!fixedRouter_) follow(routing::Router::of(this));
}

void RouteTabSync::follow(routing::Router* router) {
  follow_.follow(this, router, [this](const routing::RouteInformation& info) { handle(info); });
}

void RouteTabSync::handle(const routing::RouteInformation& information) {
  if (!isRouterNavigation(information)) return;
  if (!std::exchange(heardAny_, true) && follow_.justAttached() && follow_.router()) {
    const std::optional<routing::RouteState> own = follow_.router()->stateOf(this);
    if (own && own->location == information.state.location) return;
  }
  if (information.state.path != routePath_) return;
  const std::optional<QString> tab = information.state.queryParameter(u"tab");
  if (!tab) return;
  QPointer<RouteTabSync> self(this);
  if (onTab_) {
    const TabHandler onTab = onTab_;  // a copy: the handler may end this view
    onTab(*tab);
  }
  if (!self || !tabIndex_) return;

  QTabBar* bar = tabBar_;
  QTabWidget* tabs = nullptr;
  if (!bar) {
    for (QWidget* w = parentWidget(); w && !tabs; w = w->parentWidget()) tabs = qobject_cast<QTabWidget*>(w);
  }
  const int count = bar ? bar->count() : tabs ? tabs->count() : 0;
  if (count == 0) return;
  const int index = tabIndex_(*tab);
  if (index < 0 || index >= count) return;
  if (bar) {
    bar->setCurrentIndex(index);
  } else {
    tabs->setCurrentIndex(index);
  }
}

}  // namespace qor
