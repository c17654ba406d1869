/*
 * Plain value record for a directory rider, in which team, division and score may be absent.
 */
#pragma once

#include <QString>

#include <optional>

namespace qor {

// One rider row of the peloton directory.
struct PelotonRiderEntry {
  QString id;
  QString displayName;
  std::optional<QString> avatarUrl;
  std::optional<QString> specialty;
  std::optional<QString> location;
  // None differs from a score of 0, and entries differing only in that compare unequal.
  std::optional<double> zrs;
  qint64 marketValue = 0;
  bool isFreeAgent = false;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> teamTag;
  std::optional<QString> divisionName;

  bool operator==(const PelotonRiderEntry&) const = default;
};

}  // namespace qor
