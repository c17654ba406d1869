#pragma once

#include "app/core/league/records/own_slate.h"
#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The signed-in user's own team's objectives of the current season, as last
// read for that team (none at start and after a sign-out). Written by the
// objectives loader of the own team and by refreshOwnSlate; the manager
// home's desk reads it.
ValueNotifier<std::optional<OwnSlate>>& ownSlateNotifier();

// Publishes `slate` as the signed-in user's own (the user is remembered).
void publishOwnSlate(OwnSlate slate);
// Drops the slate when it is not the signed-in user's (after any auth change).
void dropOwnSlateOfOtherUsers();

// Reads the own team's objectives of the league's current season and
// publishes them, unless another user signed in meanwhile. For a place that
// shows the slate without the roster having loaded it (the manager home).
// Failures are logged and leave the slate as it was; never throws.
QCoro::Task<> refreshOwnSlate(QString teamId);

}  // namespace qor
