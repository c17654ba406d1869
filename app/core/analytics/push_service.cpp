#include "app/core/analytics/push_service.h"

#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_toast_request.h"
#include "app/core/navigation/deep_links.h"

namespace qor {

PushService& PushService::instance() {
  static PushService service;
  return service;
}

QCoro::Task<> PushService::init() {
  initialized_ = true;
  co_return;
}

QCoro::Task<bool> PushService::requestPermissionNow() {
  co_return true;
}

QCoro::Task<> PushService::showLocalToast(PushNotificationItem item) {
  QorToastRequest toast;
  toast.key = !item.key.isEmpty() ? item.key
                                  : QStringLiteral("notice:") + item.title + u'\n' + item.body + u'\n' + item.route;
  toast.title = item.title.trimmed().isEmpty() ? QStringLiteral("New notice") : item.title;
  if (!item.body.trimmed().isEmpty()) toast.body = item.body;
  // A route from outside opens only through the allow-list; "/" when it is refused.
  toast.route = item.route.isEmpty() ? QString() : allowedRoute(item.route);
  toast.icon = QStringLiteral("notifications");
  MomentLedger::instance().showToast(std::move(toast));
  co_return;
}

}  // namespace qor
