#pragma once

#include <qcoro/qcorotask.h>

namespace qor {

// Whether the signed-in user's team context says that they are no league
// admin (the context is loaded first when none is held yet). An unknown
// context says nothing: the backend then decides, and refuses with "42501".
// The admin pages ask this before their first request, so that no admin
// request leaves for someone who cannot make one.
QCoro::Task<bool> notLeagueAdmin();

// The backend's own refusal for a missing right ("42501"), raised here
// instead of sending a request that would meet it.
[[noreturn]] void throwNotLeagueAdmin();

}  // namespace qor
