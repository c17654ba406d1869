/*
 * Opens a page for callers that do not wait, turning a failed push into a log line. The arguments
 * are taken by value because the coroutine can outlive its caller's variables.
 */
#include "lib/routing/route_push.h"

#include "lib/base/log.h"

#include <exception>

namespace qor {

QCoro::Task<> pushRouteLogged(QPointer<routing::Router> router, QString location, QString tag) {
  try {
    if (!router) co_return;
    QCoro::Task<QVariant> push = router->push(std::move(location));
    co_await std::move(push);
  } catch (const std::exception& e) {
    log(tag, QStringLiteral("could not open the page: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace qor
