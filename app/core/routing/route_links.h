#pragma once

#include "app/core/routing/router_follow.h"

#include "lib/routing/route_information.h"
#include "lib/routing/router.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace qor {

// Lets a screen that stays alive in its shell branch (mail, peloton) hear of
// every new navigation to its own path, so a link to "/mail?thread=7" reaches
// the mail screen that is already built.
//
// It follows the router that shows the screen (found once the screen is in
// a router's view; or the router it is given) and calls the hook with the
// query of each navigation — go, push, or a refresh that moved the location
// — whose location, after the legacy paths are rewritten, has the screen's
// path. Pops and branch switches (which bring a screen back as it was) are
// not new links; each navigation is handled once. Neither is the navigation
// that built the screen: the screen read that one from its own arguments.
class RouteLinks : public QObject {
  Q_OBJECT
 public:
  using Hook = std::function<void(const routing::QueryItems& query)>;

  // Lives as long as `screen` (its parent). `builtFor` is the location the
  // screen was built for (its route state's location).
  RouteLinks(QWidget* screen, QString routePath, QString builtFor, Hook hook, routing::Router* router = nullptr);
  ~RouteLinks() override;

  const QString& routePath() const { return routePath_; }
  routing::Router* router() const { return follow_.router(); }

  // Looks for the screen's router again (the screen's dependency step; also run
  // when the screen is shown or moves to another parent).
  void attach();

  // The rule for one navigation; public for tests of the rule.
  void handle(const routing::RouteInformation& information);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(routing::Router* router);

  QPointer<QWidget> screen_;
  QString routePath_;
  QString builtFor_;
  Hook hook_;
  RouterFollow follow_;
  bool fixedRouter_ = false;
  bool heardAny_ = false;
  quint64 lastHandled_ = 0;
};

// Whether a navigation of this kind is one a link or a button made (not a
// pop or a branch coming back as it was left).
bool isRouterNavigation(const routing::RouteInformation& information);

}  // namespace qor
