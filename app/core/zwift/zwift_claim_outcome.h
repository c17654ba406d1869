#pragma once

#include "app/core/zwift/zwift_id_status.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// The backend's answer to a Zwift ID claim or report.
struct ZwiftClaimOutcome {
  QString result;   // "claimed", "cleared", "disputed", "reported", ...
  QString message;  // the text shown to the rider
  std::optional<ZwiftIdStatus> status;

  // From an answer (anything that is no object reads as an empty one) and
  // the Zwift ID that was asked for (none: a removal): "result" else
  // "cleared"/"claimed"; "message" else "Zwift ID removed."/"Zwift ID linked.".
  static ZwiftClaimOutcome fromJson(const QJsonValue& answer, std::optional<qint64> askedZwiftId);

  // The claim opened a check instead of linking the ID.
  bool opensCheck() const;

  bool operator==(const ZwiftClaimOutcome&) const = default;
};

}  // namespace qor
