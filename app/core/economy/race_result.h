#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One row of "race_results" with the rider's name and the team's
// dissolution time embedded.
struct RaceResult {
  QString id;
  QString raceId;
  std::optional<QString> riderId;
  // "[deleted]" when the row keeps no rider (the account is gone); none when
  // the rider is known but the embedded name is missing.
  std::optional<QString> displayName;
  qint64 finishPosition = 0;
  std::optional<qint64> finishTimeMs;
  qint64 prizePayout = 0;
  std::optional<QString> teamId;
  std::optional<QDateTime> teamDissolvedAt;

  static RaceResult fromMap(const QJsonObject& row);
};

// One entry of the user's club in a race.
struct ClubRaceEntry {
  QString entryId;
  std::optional<QString> riderId;
  QString riderName = QStringLiteral("[deleted]");
  qint64 paidCredits = 0;

  static ClubRaceEntry fromMap(const QJsonObject& row);
};

// A rider's entry state for one race.
struct RaceEntryStatus {
  std::optional<QString> entryId;
  bool entered = false;
  bool cancelled = false;

  static RaceEntryStatus notEntered() { return {}; }
  bool operator==(const RaceEntryStatus&) const = default;
};

}  // namespace qor
