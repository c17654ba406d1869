/*
 * Builds the location of a stage page and opens it on a router. navigateToStage gets its location
 * from stageRoute, where the id is encoded so that a "/" inside it cannot split the path into
 * further segments.
 */
#include "app/core/routing/stage_navigation.h"

#include "app/core/routing/app_router.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"

#include <QPointer>
#include <QWidget>

namespace qor {

QString stageRoute(const QString& stageId, const std::optional<QString>& tab, const std::optional<QString>& team) {
  routing::QueryItems query;
  if (tab) query.append({QStringLiteral("tab"), *tab});
  if (team) query.append({QStringLiteral("team"), *team});
  const QString path = QStringLiteral("/stage/") + routing::RouteLocation::encodePathSegment(stageId);
  return routing::RouteLocation::withQuery(path, query);
}

QCoro::Task<> navigateToStage(QWidget* context, QString stageId, std::optional<QString> tab,
                              std::optional<QString> team) {
  // The context is used only before the co_await, so the widget may be destroyed while the stage
  // page is open.
  routing::Router* router = context ? routing::Router::of(context) : nullptr;
  if (!router) router = &appRouter();
  co_await router->push(stageRoute(stageId, tab, team));
}

}  // namespace qor
