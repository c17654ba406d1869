/*
 * Turns each auth change from the backend into a few process-wide notifiers. The listener passes a
 * change to its tracker, sets the recovery and expiry notices, raises signInRevision for a fresh
 * sign-in, runs the feature hooks and raises authRevision last. The notifiers are function-local
 * statics, made on first use and shared by all callers.
 */
#include "app/core/backend/auth_revision.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/backend/supabase_service.h"

namespace qor {

ValueNotifier<int>& authRevision() {
  static ValueNotifier<int> revision(0);
  return revision;
}

void raiseAuthRevision() {
  authRevision().setValue(authRevision().value() + 1);
}

ValueNotifier<int>& signInRevision() {
  static ValueNotifier<int> revision(0);
  return revision;
}

ValueNotifier<bool>& recoverySessionOpen() {
  static ValueNotifier<bool> open(false);
  return open;
}

ValueNotifier<bool>& sessionExpiredNotice() {
  static ValueNotifier<bool> notice(false);
  return notice;
}

bool SignInTracker::onChange(const backend::AuthChange& change) {
  using backend::AuthEvent;
  // Kept before the switch overwrites it, since the result depends on the state this change
  // replaces.
  const std::optional<bool> previous = wasSignedIn_;
  switch (change.event) {
    case AuthEvent::SignedOut:
      wasSignedIn_ = false;
      inRecovery_ = false;
      break;
    case AuthEvent::InitialSession:
    case AuthEvent::SignedIn:
      wasSignedIn_ = change.session.has_value();
      inRecovery_ = false;
      break;
    case AuthEvent::PasswordRecovery:
      inRecovery_ = change.session.has_value();
      break;
    case AuthEvent::TokenRefreshed:
    case AuthEvent::UserUpdated:
      break;
  }
  // An unset optional does not equal false, so a sign-in that is the first change seen is not
  // fresh. SignedOut and then SignedIn with a session gives true; a second SignedIn finds the
  // previous state true and gives false.
  return change.event == AuthEvent::SignedIn && change.session && previous == false;
}

AuthRevisionListener::AuthRevisionListener(QObject* parent) : QObject(parent) {
  if (!SupabaseService::isInitialized()) return;
  listening_ = true;
  SupabaseService::authStateChanges(this, [this](const backend::AuthChange& change) { onChange(change); });
}

AuthRevisionListener::~AuthRevisionListener() = default;

void AuthRevisionListener::onChange(const backend::AuthChange& change) {
  const bool fresh = tracker_.onChange(change);
  // Before the revisions rise: what they wake finds the session's kind.
  recoverySessionOpen().setValue(tracker_.inRecovery());
  // A new start or a sign-in begins without it.
  if (change.event == backend::AuthEvent::SignedOut)
    sessionExpiredNotice().setValue(change.sessionRefused);
  else if (change.event == backend::AuthEvent::InitialSession || change.event == backend::AuthEvent::SignedIn)
    sessionExpiredNotice().setValue(false);
  if (fresh) signInRevision().setValue(signInRevision().value() + 1);
  FeatureRegistry::instance().runUserHooks(change.event);
  raiseAuthRevision();
}

}  // namespace qor
