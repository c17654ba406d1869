#pragma once

#include <QPointer>
#include <QWidget>

namespace qor::routing {

class NavigatorView;
class Router;

// The widget that shows a router's pages: the window's page stack, and
// through it the shell with its branches. Attaching it starts the router
// (the initial location, unless a navigation came first) and builds the page
// on top. One view per router: attaching another lets this one go (its page
// widgets are deleted at once).
//
// Back input that reaches it unhandled — Escape, Alt+Left, the Back key, the
// mouse's back button — goes to Router::handleBack(); key repeats are ignored.
class RouterView : public QWidget {
  Q_OBJECT
 public:
  explicit RouterView(Router* router, QWidget* parent = nullptr);
  ~RouterView() override;

  Router* router() const { return router_; }
  NavigatorView* navigatorView() const { return navigator_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  friend class Router;
  void detachFromRouter();

  QPointer<Router> router_;
  NavigatorView* navigator_ = nullptr;
};

}  // namespace qor::routing
