#pragma once

#include "lib/backend/auth_events.h"
#include "lib/base/notifier.h"

#include <QObject>

namespace qor {

// Rises by one after each auth state change has been handled; the router's
// redirect and start-up listen to it. 0 at start.
ValueNotifier<int>& authRevision();
void raiseAuthRevision();

// What an auth change means for the per-user state: sign-out drops every
// user's cache and context; sign-in and a user update reload the user's own
// status, onboarding state and milestones.
void refreshPerUserState(backend::AuthEvent event);

// A stand-in for the sign-in subsystem's auth-state listener: follows the
// backend's auth state changes for its whole life and raises authRevision
// after each (the latest change is replayed when it starts). It does nothing
// while the backend client is not set up. The root view owns one.
class AuthRevisionListener : public QObject {
  Q_OBJECT
 public:
  explicit AuthRevisionListener(QObject* parent = nullptr);
  ~AuthRevisionListener() override;

  bool isListening() const { return listening_; }

 private:
  bool listening_ = false;
};

}  // namespace qor
