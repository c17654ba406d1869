#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

class SupabaseLeagueEntryService;

// The owner removes a rider from a team outside the League: a confirmation,
// then the call. True only when the backend removed the rider; a dismissed
// dialog, a context that went away meanwhile or a failure (explained in a
// snack bar) give false.
QCoro::Task<bool> confirmRemoveMemberWith(QWidget* context, QString riderId, QString riderName, QString teamId,
                                          SupabaseLeagueEntryService service);

}  // namespace qor
