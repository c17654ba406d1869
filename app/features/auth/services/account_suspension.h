#pragma once

#include <qcoro/qcorotask.h>

namespace qor {

// Whether the signed-in account is suspended: its rider row carries a ban
// ("banned_at" set, as a league admin's ban writes it). No user, no row or a
// failed read answers false: the sign-in goes on as for anyone else.
QCoro::Task<bool> signedInAccountSuspended();

}  // namespace qor
