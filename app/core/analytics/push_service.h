#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// A notification the app would show as a system toast.
struct PushNotificationItem {
  QString title;
  QString body;
  QString route;  // where a click would lead
};

// Push notifications as the app calls them. This build asks for nothing and
// shows nothing; permission is simply granted.
class PushService {
 public:
  static PushService& instance();

  QCoro::Task<> init();
  bool isInitialized() const { return initialized_; }
  QCoro::Task<bool> requestPermissionNow();
  QCoro::Task<> showLocalToast(PushNotificationItem item);

 private:
  bool initialized_ = false;
};

}  // namespace qor
