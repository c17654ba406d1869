#pragma once

#include "app/features/scouting/models/transfer_enums.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// A rider's transfer preferences: one row of "rider_transfer_preferences".
struct RiderTransferPrefs {
  RiderTransferStatus status = RiderTransferStatus::settled;
  Ambition ambition = Ambition::any;
  std::optional<QString> preferredCommitment;  // none: any team style
  int minSeasons = 1;

  struct Changes {
    std::optional<RiderTransferStatus> status;
    std::optional<Ambition> ambition;
    std::optional<QString> preferredCommitment;
    std::optional<int> minSeasons;
    bool clearPreferredCommitment = false;
  };
  RiderTransferPrefs copyWith(const Changes& changes) const;

  // Throws (qor::Error) on a present "status", "ambition" or
  // "preferred_commitment" that is no text, or a "min_seasons" that is no number.
  static RiderTransferPrefs fromRow(const QJsonObject& row);
  // "rider_id", "status", "ambition", "preferred_commitment" (null when none), "min_seasons".
  QJsonObject toUpsert(const QString& riderId) const;

  friend bool operator==(const RiderTransferPrefs&, const RiderTransferPrefs&) = default;
};

}  // namespace qor
