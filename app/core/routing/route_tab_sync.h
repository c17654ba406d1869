#pragma once

#include "app/core/routing/router_follow.h"

#include "lib/routing/route_information.h"
#include "lib/routing/router.h"

#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QWidget>

#include <functional>

namespace qor {

// Moves a tab bar to the tab a location names: a navigation (go, push, or a
// refresh that moved the location) to the view's route path with a "tab"
// query calls the tab handler with the tab's name, then moves the enclosing
// tab bar to the index the tab index function gives (when it is a valid
// index). The enclosing tab bar is the one set with setTabBar, else the
// nearest QTabWidget above the view. Shows its child unchanged. The
// navigation that built the page it lies in is not handled: the screen
// opened its initial tab from its arguments.
class RouteTabSync : public QWidget {
  Q_OBJECT
 public:
  using TabIndex = std::function<int(const QString& tab)>;  // -1 for a name it does not know
  using TabHandler = std::function<void(const QString& tab)>;

  RouteTabSync(QString routePath, TabIndex tabIndex, TabHandler onTab, QWidget* child, QWidget* parent = nullptr,
               routing::Router* router = nullptr);
  ~RouteTabSync() override;

  QWidget* child() const { return child_; }
  void setTabBar(QTabBar* bar) { tabBar_ = bar; }
  routing::Router* router() const { return follow_.router(); }

  // The rule for one navigation; public for tests of the rule.
  void handle(const routing::RouteInformation& information);

 protected:
  bool event(QEvent* event) override;

 private:
  void attach();
  void follow(routing::Router* router);

  QString routePath_;
  TabIndex tabIndex_;
  TabHandler onTab_;
  QPointer<QWidget> child_;
  QPointer<QTabBar> tabBar_;
  RouterFollow follow_;
  bool fixedRouter_ = false;
  bool heardAny_ = false;
};

}  // namespace qor
