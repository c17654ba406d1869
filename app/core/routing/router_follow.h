#pragma once

#include "lib/routing/route_information.h"
#include "lib/routing/router.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>

namespace qor {

// Follows one router's route-information stream on behalf of an owner.
// `justAttached` is true from the first attach until the event loop turns:
// an announcement heard meanwhile may be the one of the navigation that
// built the owner's screen.
class RouterFollow {
 public:
  using Handler = std::function<void(const routing::RouteInformation&)>;

  ~RouterFollow() { QObject::disconnect(connection_); }

  // Switches to `router` (nothing when it is the one followed already).
  void follow(QObject* owner, routing::Router* router, Handler handler);

  routing::Router* router() const { return router_; }
  bool justAttached() const { return justAttached_; }

 private:
  QPointer<routing::Router> router_;
  QMetaObject::Connection connection_;
  bool justAttached_ = false;
};

}  // namespace qor
