#pragma once

#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace qor {

// How long a sign-out waits for the work that needs the session (leaving a
// live briefing, ...) before it ends the session all the same.
inline constexpr std::chrono::milliseconds kBeforeSignOutLimit{5000};

// What a sign-out control reads while a sign-out runs: "Signing out…".
QString signingOutText();

// The sign-out the user asks for: first what the features need the session
// for while it still holds (the registry's before-sign-out steps, started
// all at once and given `kBeforeSignOutLimit` together on the app's clock),
// then the session ends: the session it was asked to end only, so one that
// ended another way meanwhile (and a sign-in since) is left as it is. Fails
// as the sign-out itself fails. One runs at a time: a call while one runs
// starts nothing and ends as that one ends.
QCoro::Task<> signOutUser();

// Whether a sign-out of `signOutUser` runs now. Every sign-out control shows
// it (`signingOutText`, disabled) and takes no second click meanwhile.
ValueNotifier<bool>& signOutRunning();

}  // namespace qor
