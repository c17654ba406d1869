#pragma once

#include "app/features/scouting/models/transfer_enums.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One transfer candidate: one row of "fn_scout_candidates". fromRow throws
// (qor::Error) on a missing or non-text "rider_id" and on any mistyped key.
struct ScoutCandidate {
  QString riderId;
  QString displayName;                 // "Unknown" when null
  std::optional<QString> specialty;    // stored word
  double zrs = 0;
  qint64 marketValue = 0;
  std::optional<qint64> estFee;
  bool locked = false;                 // "est_fee" present and null
  std::optional<QString> location;
  std::optional<QString> language;
  bool isFreeAgent = false;
  std::optional<qint64> currentTier;
  RiderTransferStatus transferStatus = RiderTransferStatus::settled;
  Ambition ambition = Ambition::any;
  std::optional<QString> preferredCommitment;
  std::optional<qint64> contractSeasonsRemaining;

  // What every price of a candidate uses: estFee when set, else marketValue.
  qint64 fee() const { return estFee.value_or(marketValue); }

  static ScoutCandidate fromRow(const QJsonObject& row);
};

// The scouting team's facts the scores need.
struct ScoutTeamContext {
  std::optional<qint64> tier;
  qint64 clubBalance = 0;
  bool balanceVisible = false;
  std::optional<QString> language;
  std::optional<QString> commitment;

  // From the assembled team row ("divisions"{"tier"}, "club_balance",
  // "language", "commitment"); throws on mistyped keys.
  static ScoutTeamContext fromRow(const QJsonObject& row);
};

// One rider of the scouting team's active roster.
struct ScoutRosterEntry {
  QString id;
  std::optional<QString> specialty;  // stored word
};

}  // namespace qor
