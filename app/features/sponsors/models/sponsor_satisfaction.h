#pragma once

#include "app/core/utils/season_objective.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What a sponsor's satisfaction is measured on.
enum class SponsorBasis { objectives, points };

enum class SatisfactionBand { excellent, onPace, concerning, atRisk, failing };

// "excellent", "on_pace", "concerning", "at_risk", "failing".
QString satisfactionBandKey(SatisfactionBand band);
std::optional<SatisfactionBand> satisfactionBandFromKey(const QString& key);

struct SponsorSatisfaction {
  int score = 0;  // 0 to 100
  SatisfactionBand band = SatisfactionBand::onPace;
  // When present the score was not measured, and this says why.
  std::optional<QString> note;
  SponsorBasis basis = SponsorBasis::points;

  bool operator==(const SponsorSatisfaction&) const = default;
};

struct SponsorSatisfactionInputs {
  std::optional<qint64> currentPoints;
  std::optional<double> expectedPoints;
  bool ended = false;        // the deal's status is not active
  bool seasonRaced = false;  // seasonRacing of the deal's season
  QList<SeasonObjective> objectives;
  std::optional<qint64> pointsTarget;
};

// On the team's season objectives where it has any, else on its points
// against the sponsor's target. The slate score is held to 0..100 before it
// is banded, so progress past a target (or below nothing) cannot leave the
// score's range.
SponsorSatisfaction scoreSponsorSatisfaction(const SponsorSatisfactionInputs& in);

// The band of a 0..100 score on objectives: 90, 70, 50 and 25 are the floors.
SatisfactionBand objectiveBand(int score);

}  // namespace qor
