#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// A notification the app shows as a toast.
struct PushNotificationItem {
  QString title;
  QString body;
  QString route;  // where a click would lead
  QString key;    // shows once: the notice's id ("notice:<id>"); empty: made from the texts
};

// Push notifications as the app calls them. This build asks the system for
// nothing (permission is simply granted); a local toast is the kit's toast
// in the window (MomentLedger::showToast), filed in "While you were away"
// when no window shows one.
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
