#pragma once

#include "app/core/rider/intervals_records.h"

#include <QString>

#include <optional>

namespace qor {

// Why a rider's form section has nothing to show, and on the rider's own
// section the step that would fill it.
struct FormEmptyReason {
  QString message;
  bool showAction = false;
  QString actionLabel;

  bool operator==(const FormEmptyReason&) const = default;
};

// `status`: the signed-in rider's link (none when not linked); `statusKnown`
// false when it could not be read.
FormEmptyReason formEmptyReason(bool isSelf, bool hasRaced, const std::optional<IntervalsStatus>& status,
                                bool statusKnown);

}  // namespace qor
