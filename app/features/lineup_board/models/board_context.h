#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/zrl/zrl_league.h"

#include <QList>
#include <QString>

#include <optional>

class QJsonValue;

namespace qor {

// What a board is for; only ZRL boards run the Zwift checks.
enum class BoardKind { stage, zrl };
// "stage" is a stage board; anything else a ZRL board.
BoardKind parseBoardKind(const QJsonValue& value);

// Where the held rider comes from; pool first.
enum class HeldFrom { pool, starter, reserve };

// The line-up rules of a race format.
struct BoardRules {
  std::optional<QString> format;  // e.g. "race_of_truth"
  std::optional<qint64> minStarters;
  QList<RaceRole> wantedRoles;

  static std::optional<BoardRules> fromJson(const QJsonValue& value);
};

// Everything a ZRL round's board needs besides the picks
// ("fn_lineup_board_context"); riders carry their availability flat.
struct LineupBoardContext {
  std::optional<QString> teamId;
  qint64 starterPlaces = 6;
  qint64 reservePlaces = 2;
  std::optional<BoardRules> rule;
  bool locked = false;
  std::optional<QString> closed;
  QList<LineupRider> riders;
  std::optional<ZrlLeague> league;

  static std::optional<LineupBoardContext> fromJson(const QJsonValue& value);
};

// The board's short label of an answer: "In", ..., "Not answered".
QString boardAvailabilityLabel(std::optional<StageAvailability> answer);
// "Value 120 · ZRS 413" under a rider's name; nothing without either.
std::optional<QString> valueLine(const LineupRider& rider);

}  // namespace qor
