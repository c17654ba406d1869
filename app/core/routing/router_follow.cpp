#include "app/core/routing/router_follow.h"

namespace qor {

void RouterFollow::follow(QObject* owner, routing::Router* router, Handler handler) {
  if (!router || router == router_) return;
  QObject::disconnect(connection_);
  if (!router_) {
    justAttached_ = true;
    QMetaObject::invokeMethod(
        owner, [this] { justAttached_ = false; }, Qt::QueuedConnection);
  }
  router_ = router;
  connection_ = QObject::connect(router, &routing::Router::routeInformationChanged, owner, std::move(handler));
}

}  // namespace qor
