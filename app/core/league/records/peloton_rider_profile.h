#pragma once

#include "app/core/rider/rider_rules.h"

#include <QString>

#include <optional>

namespace qor {

// A rider's profile in the peloton directory.
struct PelotonRiderProfile {
  QString id;
  QString displayName;
  std::optional<QString> avatarUrl;
  std::optional<QString> specialty;
  std::optional<QString> location;
  std::optional<QString> bio;
  std::optional<double> zrs;
  qint64 marketValue = 0;
  bool isFreeAgent = false;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> teamTag;
  std::optional<QString> roleLabel;
  std::optional<QString> divisionName;
  // The rider's latest place in each jersey classification of the results season.
  std::optional<int> yellowPosition;
  std::optional<int> greenPosition;
  std::optional<int> redPosition;
  std::optional<RiderCondition> condition;

  bool operator==(const PelotonRiderProfile&) const = default;
};

}  // namespace qor
