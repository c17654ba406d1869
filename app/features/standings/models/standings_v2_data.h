#pragma once

#include "app/features/home/home_api.h"
#include "app/features/standings/models/standings_history.h"

#include <QString>

#include <optional>

namespace qor {

// What the standings views need beyond the boards, built afresh from the
// screen's state on every build.
struct StandingsV2Data {
  bool isMyDivision = false;
  std::optional<QString> myTeamId;
  std::optional<DivisionRules> rules;
  std::optional<StandingsHistory> history;
  bool historyFailed = false;
  std::optional<QString> divisionName;
  bool isFinal = false;

  // 0 for final standings, none before the history, else the history's.
  std::optional<int> stagesLeft() const {
    if (isFinal) return 0;
    if (!history) return std::nullopt;
    return history->stagesLeft();
  }
};

}  // namespace qor
