#include "app/core/analytics/push_service.h"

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

QCoro::Task<> PushService::showLocalToast(PushNotificationItem /*item*/) {
  co_return;
}

}  // namespace qor
