#pragma once

#include "app/features/scouting/models/scout_records.h"

#include <QList>
#include <QString>

namespace qor {

// The four sub-scores a candidate is ranked on.
enum class ScoutDimension { quality, affordability, availability, fit };

struct ScoutWeights {
  qint64 quality = 1;
  qint64 affordability = 1;
  qint64 availability = 1;
  qint64 fit = 1;
};

// An ordering of the recommended targets, shown as a chip.
struct ScoutPreset {
  QString key;
  QString label;
  ScoutWeights weights;
};

// "balanced", "quality", "bargains", "available", "fit", in the order shown.
const QList<ScoutPreset>& scoutPresets();
// The preset of that key; "balanced" for an unknown key.
const ScoutPreset& scoutPreset(const QString& key);

struct ScoutScore {
  ScoutCandidate candidate;
  qint64 total = 0;  // 0..100
};

// The four sub-scores of every candidate, relative to the list where a
// dimension says so (quality and affordability), combined by `weights`;
// highest total first, equal totals in the input's order.
QList<ScoutScore> rankCandidates(const QList<ScoutCandidate>& candidates, const ScoutWeights& weights,
                                 const ScoutTeamContext& team);

// How well the candidate fits the team: language and division, 50..100.
qint64 fitScore(const ScoutCandidate& candidate, const ScoutTeamContext& team);

// Halves away from zero, limited to 0..100: the scouting desk's scores.
qint64 scoutScoreOf(double value);

}  // namespace qor
