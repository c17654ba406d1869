#pragma once

#include "lib/backend/auth_events.h"
#include "lib/base/notifier.h"

#include <QObject>

namespace qor {

// Rises by one after each auth state change has been handled; the router's
// redirect and start-up listen to it. 0 at start.
ValueNotifier<int>& authRevision();
void raiseAuthRevision();

// A stand-in for the sign-in subsystem's auth-state listener: follows the
// backend's auth state changes for its whole life, runs the per-user hooks
// of the feature registry (sign-out drops every user's cache and context;
// sign-in and a user update reload the user's own state) and raises
// authRevision after each (the latest change is replayed when it starts). It
// does nothing while the backend client is not set up. The root view owns one.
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
