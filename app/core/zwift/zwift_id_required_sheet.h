#pragma once

#include "app/core/zwift/zwift_id_refusal.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace qor {

// Where the league refused a write for a missing Zwift ID: asks the user to
// link one and says whether to retry the write. The rider blocks area may
// install its own sheet here; until it does, the user's own refusal opens
// the registered Zwift ID dialog and links the chosen ID, and a refusal for
// another rider (whom the user cannot link) gives false.
using ZwiftIdRequiredSheet = std::function<QCoro::Task<bool>(QWidget* view, ZwiftIdRefusal refusal, QString retryLabel)>;
ZwiftIdRequiredSheet& zwiftIdRequiredSheet();

// True only when an ID was linked and the user may retry.
QCoro::Task<bool> showZwiftIdRequiredSheet(QWidget* view, ZwiftIdRefusal refusal,
                                           QString retryLabel = QStringLiteral("Try again"));

}  // namespace qor
