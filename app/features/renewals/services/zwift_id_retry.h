#pragma once

#include "app/core/zwift/zwift_id_refusal.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// What an action does when the league refused it for a missing Zwift ID:
// the signed-in user's own refusal asks for the ID with the registered Zwift
// ID dialog and links it; true once it is linked, so the caller sends the
// same answer again. Another rider's missing ID is said in a snack bar (only
// that rider can link it); false then, when the dialog is dismissed, when
// none is registered or when linking failed (the failure is said).
QCoro::Task<bool> askZwiftIdForRetry(QWidget* context, ZwiftIdRefusal refusal, QString retryLabel);

}  // namespace qor
