#pragma once

#include "lib/routing/router.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// Pushes `location` on `router` for a tap that cannot wait for the page: a
// router that is gone does nothing, and a push that fails is logged under
// `tag` ("could not open the page: ...") instead of reaching the tap.
QCoro::Task<> pushRouteLogged(QPointer<routing::Router> router, QString location, QString tag);

}  // namespace qor
