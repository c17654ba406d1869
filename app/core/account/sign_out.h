#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>

namespace qor {

// How long a sign-out waits for the work that needs the session (leaving a
// live briefing, ...) before it ends the session all the same.
inline constexpr std::chrono::milliseconds kBeforeSignOutLimit{5000};

// The sign-out the user asks for: first what the features need the session
// for while it still holds (the registry's before-sign-out steps, at most
// `kBeforeSignOutLimit` on the app's clock), then the session ends. Fails as
// the sign-out itself fails.
QCoro::Task<> signOutUser();

}  // namespace qor
