#pragma once

#include "app/features/scouting/models/scout_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

struct FeasibilityReason {
  QString label;
  qint64 points = 0;

  friend bool operator==(const FeasibilityReason&, const FeasibilityReason&) = default;
};

enum class FeasibilityVerdict { feasible, stretch, unrealistic };

// How realistic signing one candidate is for the scouting team.
struct FeasibilityScore {
  qint64 score = 0;  // 0..100
  FeasibilityVerdict verdict = FeasibilityVerdict::unrealistic;
  QList<FeasibilityReason> reasons;  // availability, step, budget, then language and style when they match
};

// `balance` is none when the user may not see the club's money; then the
// budget cannot count and the other points are rescaled to 100. `teamTier`
// is the scouting team's division tier (7 when it is unknown).
FeasibilityScore scoreFeasibility(const ScoutCandidate& candidate, std::optional<qint64> balance,
                                  const std::optional<QString>& teamCommitment,
                                  const std::optional<QString>& teamLanguage, qint64 teamTier);

// The tier the scores assume for a team whose division is not known.
inline constexpr qint64 kUnknownTeamTier = 7;

}  // namespace qor
