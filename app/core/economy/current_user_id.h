#pragma once

#include "lib/base/notifier.h"

#include <QString>

#include <optional>

namespace qor {

// The signed-in user's id, which is also that user's rider id in the league
// tables; none when signed out. It follows the auth state: an event that
// brings another user (or none) changes the value and notifies, one that
// keeps the user (a token refresh) changes nothing.
class CurrentUserId : public Notifier {
 public:
  static CurrentUserId& instance();

  // The id; the first read takes it from the session and starts following
  // the auth state.
  std::optional<QString> value();

  // Forgets the id and the subscription (tests: the backend client is new).
  void resetForTesting();

 private:
  void follow();
  void take(const std::optional<QString>& id);

  bool started_ = false;
  std::optional<QString> id_;
  QObject* subscription_ = nullptr;
};

// The provider screens read the signed-in user's id from.
inline std::optional<QString> currentUserIdProvider() {
  return CurrentUserId::instance().value();
}

}  // namespace qor
