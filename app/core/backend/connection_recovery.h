#pragma once

#include <QList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// Ties the connection status to the services that must catch up when the
// backend answers again, and runs the first network loads of start-up
// without letting a slow network hold the first frame.

// Installs the probe and the recovery pass; the resume listener only once.
void installConnectionRecovery();
// The probe run while offline: refresh an expired session, then the
// registry's probe steps (the flags).
QCoro::Task<> connectionProbe();
// Refreshes the session when it has expired; failures are logged and swallowed.
QCoro::Task<> refreshExpiredSession();
// Starts the recovery pass without waiting for it.
void onServerReachableAgain();
// The recovery pass: the session, then the registry's recovery steps in
// their order (team context, league settings, user status, flags, then
// what features add).
QCoro::Task<> runRecoveryPass();

using StartupLoad = std::function<QCoro::Task<>()>;
// Starts every load at once and returns when all finished or 800 ms passed.
QCoro::Task<> runStartupLoads(QList<StartupLoad> loads);

}  // namespace qor
