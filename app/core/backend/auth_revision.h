#pragma once

#include "lib/backend/auth_events.h"
#include "lib/base/notifier.h"

#include <QObject>

#include <optional>

namespace qor {

// Rises by one after each auth state change has been handled; the router's
// redirect and start-up listen to it. 0 at start.
ValueNotifier<int>& authRevision();
void raiseAuthRevision();

// Rises by one when a sign-in with a session follows a known signed-out
// state: a fresh sign-in, which the welcome moment greets. A restored
// session, a second sign-in event and a recovery session (announced as
// passwordRecovery) do not raise it. 0 at start.
ValueNotifier<int>& signInRevision();

// Whether the session is a password-recovery one: true from the
// passwordRecovery change until a sign-in, a sign-out or a new initial
// session. Such a session only serves the reset page: nothing greets it.
ValueNotifier<bool>& recoverySessionOpen();

// Whether the last session ended because the backend refused it (a refresh
// it refused: it no longer knows the session), not because anyone signed
// out: true from that sign-out until the next start or sign-in (or until the
// sign-in page has said that the session expired and the user tries again).
ValueNotifier<bool>& sessionExpiredNotice();

// Follows the last known sign-in state across auth changes, three-valued:
// unknown until the first change, then yes or no. Signed out gives no; an
// initial session or a sign-in gives yes with a session and no without;
// every other event leaves it as it was.
class SignInTracker {
 public:
  // Takes the change into account; true when it is a fresh sign-in.
  bool onChange(const backend::AuthChange& change);
  std::optional<bool> wasSignedIn() const { return wasSignedIn_; }
  // The session came from a password recovery (see recoverySessionOpen).
  bool inRecovery() const { return inRecovery_; }

 private:
  std::optional<bool> wasSignedIn_;
  bool inRecovery_ = false;
};

// The one place that reacts to the backend session: follows the auth state
// changes for its whole life (the latest change is replayed when it starts)
// and, for each, sets recoverySessionOpen and sessionExpiredNotice, raises
// signInRevision on a fresh sign-in, runs the per-user hooks of the feature
// registry (a sign-out drops
// every user's state, the other events reload what they need) and then
// raises authRevision. The hooks run first because the onboarding-status
// refresh marks the status as loading before it waits, so the redirect that
// authRevision triggers keeps a user who has just signed in on the sign-in
// page until the status is known. It does nothing while the backend client
// is not set up. The root view owns one.
class AuthRevisionListener : public QObject {
  Q_OBJECT
 public:
  explicit AuthRevisionListener(QObject* parent = nullptr);
  ~AuthRevisionListener() override;

  bool isListening() const { return listening_; }
  std::optional<bool> wasSignedIn() const { return tracker_.wasSignedIn(); }

  // Handles one change as the stream delivers it (tests drive it directly).
  void onChange(const backend::AuthChange& change);

 private:
  bool listening_ = false;
  SignInTracker tracker_;
};

}  // namespace qor
