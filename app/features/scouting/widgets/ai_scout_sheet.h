#pragma once

#include "app/core/rider/rider_specialty.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace qor {

// The AI scout: the squad's gaps with the coach's read of them in a sheet.
// "Find candidates" on a gap closes the sheet and then hands its specialty
// to `onFindCandidates`.
class AiScoutSheet {
 public:
  // Completes when the sheet has closed.
  static QCoro::Task<> show(QWidget* context, QString teamId,
                            std::function<void(RiderSpecialty)> onFindCandidates);
};

}  // namespace qor
