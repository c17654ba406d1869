#pragma once

#include "lib/routing/router.h"
#include "lib/routing/router_config.h"
#include "lib/routing/router_view.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace qor::test {

// A window with a small router: "/" shows the card that `make` builds (once,
// as the home keeps its page), every other location a plain page. Tests see
// where the card led by the router's location and whether it pushed.
class HomeCardHost {
 public:
  explicit HomeCardHost(std::function<QWidget*()> make, int width = 1024, int height = 900) {
    routing::RouterConfig config;
    config.routes.push_back(routing::Route{
        QStringLiteral("/"), [this, make](const routing::RouteState&) -> QWidget* {
          auto* page = new QWidget;
          page->setObjectName(QStringLiteral("card-host-page"));
          auto* layout = new QVBoxLayout(page);
          card_ = make();
          layout->addWidget(card_);
          layout->addStretch();
          return page;
        },
        {}, routing::PageKind::instant});
    config.notFoundBuilder = [](const routing::RouteState&) -> QWidget* { return new QLabel(QStringLiteral("elsewhere")); };
    router = std::make_unique<routing::Router>(std::move(config));
    window = std::make_unique<QWidget>();
    window->resize(width, height);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new routing::RouterView(router.get(), window.get()));
    window->show();
    QApplication::setActiveWindow(window.get());
    pumpEvents();
  }
  ~HomeCardHost() {
    window.reset();
    router.reset();
  }
  template <class W>
  W* card() const {
    return qobject_cast<W*>(card_);
  }
  template <class W = QWidget>
  W* find(const QString& name = {}) const {
    return window->findChild<W*>(name);
  }
  // The first such widget that is on screen.
  template <class W = QWidget>
  W* shown(const QString& name = {}) const {
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  QString location() const { return router->currentLocation(); }

  std::unique_ptr<routing::Router> router;
  std::unique_ptr<QWidget> window;

 private:
  QWidget* card_ = nullptr;
};

}  // namespace qor::test
