#pragma once

#include "lib/backend/auth_session.h"

#include <QString>

#include <optional>

namespace qor::backend {

// The auth-state events, as the auth-state stream announces them.
enum class AuthEvent { InitialSession, SignedIn, SignedOut, TokenRefreshed, UserUpdated, PasswordRecovery };

// "initialSession", "signedIn", ... (for log lines).
QString authEventName(AuthEvent event);

// One auth-state change: the event and the session after it.
struct AuthChange {
  AuthEvent event = AuthEvent::InitialSession;
  std::optional<Session> session;
  // A signedOut that the backend caused by refusing to refresh the session
  // (it no longer knows it), not one the user or the app asked for.
  bool sessionRefused = false;
};

}  // namespace qor::backend
