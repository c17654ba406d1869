#pragma once

#include "lib/routing/router.h"
#include "lib/routing/router_config.h"
#include "lib/routing/router_view.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QLayout>

#include <functional>
#include <memory>

namespace qor::test {

// A small router for a page under test: "/" shows the page `make` builds,
// every other location a plain page ("elsewhere"), so a test sees where a
// control of the page led, and can come back from there.
class PageRouterHost {
 public:
  PageRouterHost(QLayout* into, std::function<QWidget*()> make) {
    routing::RouterConfig config;
    config.routes.push_back(routing::Route{
        QStringLiteral("/"), [this, make](const routing::RouteState&) -> QWidget* { return page_ = make(); }, {},
        routing::PageKind::instant});
    config.notFoundBuilder = [](const routing::RouteState&) -> QWidget* {
      auto* label = new QLabel(QStringLiteral("elsewhere"));
      label->setObjectName(QStringLiteral("elsewhere"));
      return label;
    };
    router = std::make_unique<routing::Router>(std::move(config));
    view_ = new routing::RouterView(router.get());
    into->addWidget(view_);
    pumpEvents();
  }
  // The page goes with its host: a test that opens another finds only the new one.
  ~PageRouterHost() {
    delete view_;
    router.reset();
    pumpEvents();
  }
  template <class W>
  W* page() const {
    return qobject_cast<W*>(page_);
  }
  QString location() const { return router->currentLocation(); }

  std::unique_ptr<routing::Router> router;

 private:
  QWidget* page_ = nullptr;
  routing::RouterView* view_ = nullptr;
};

}  // namespace qor::test
