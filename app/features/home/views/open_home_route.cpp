/*
 * Decides how a home card's route opens, pushed or in place, and opens it through the router found
 * from the widget.
 */
#include "app/features/home/views/open_home_route.h"

#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QStringList>

namespace qor {

bool homeRoutePushes(const QString& route) {
  const QString path = route.section(QLatin1Char('?'), 0, 0);
  // The search starts at index 1 to skip the leading slash: "/team/7?tab=a" is cut to "/team/7",
  // has a slash at 5 and is pushed.
  if (path.indexOf(QLatin1Char('/'), 1) > 0) return true;
  static const QStringList pushed = {
      QStringLiteral("/recruitment"), QStringLiteral("/scouting"), QStringLiteral("/renewals"),
      QStringLiteral("/transfer-market"), QStringLiteral("/join"), QStringLiteral("/rules"),
      QStringLiteral("/hall-of-fame"), QStringLiteral("/season")};
  return pushed.contains(path);
}

void openHomeRoute(const QWidget* context, const QString& route) {
  routing::Router* router = routing::Router::of(context);
  if (!router) return;
  if (homeRoutePushes(route)) {
    startDetached(router->push(route));
  } else {
    router->go(route);
  }
}

}  // namespace qor
