#pragma once

#include "app/core/zrl/zrl_board.h"
#include "app/features/home/models/home_board_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

enum class HeroKind { none, stage, zrl };

// What the rider home's race hero shows: the next league stage, the team's
// next ZRL round, or nothing.
struct HeroChoice {
  HeroKind kind = HeroKind::none;
  std::optional<ZrlRound> round;    // set for zrl
  std::optional<BoardStage> stage;  // set for stage

  // The round is the board's next one (else one in its race-day window);
  // the stage wins only when it has a race date strictly before the round's start.
  static HeroChoice of(const std::optional<ZrlBoard>& zrl, const std::optional<HomeBoardModel>& board,
                       const QDateTime& now);
};

// "No race this week", "One race this week", "Two races this week", "10 races this week".
QString weekHeadline(const std::optional<ZrlBoard>& zrl, const std::optional<HomeBoardModel>& board,
                     const QDateTime& now);

// The first word of the trimmed name; nothing for no name or a blank one.
std::optional<QString> riderFirstName(const std::optional<QString>& displayName);

}  // namespace qor
