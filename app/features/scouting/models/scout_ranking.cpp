/*
 * Scores transfer candidates from 0 to 100 on four dimensions and orders them by the weighted
 * mean. rankCandidates goes over the list once for the range of zrs, once for the range of fees,
 * and once more to score each rider against both, so a total compares riders of the same list
 * only. Availability and fit depend on the one rider and the team. The presets are nothing but
 * named weights for that mean.
 */
#include "app/features/scouting/models/scout_ranking.h"

#include "app/core/utils/rounding.h"

#include <algorithm>

namespace qor {

const QList<ScoutPreset>& scoutPresets() {
  // Built once and left unchanged, so references into it stay valid; the scouting screen keeps a
  // pointer to an entry and compares addresses to mark the selected chip.
  static const QList<ScoutPreset> presets{
      {QStringLiteral("balanced"), QStringLiteral("Balanced"), {1, 1, 1, 1}},
      {QStringLiteral("quality"), QStringLiteral("Top quality"), {3, 0, 1, 1}},
      {QStringLiteral("bargains"), QStringLiteral("Bargains"), {1, 3, 1, 0}},
      {QStringLiteral("available"), QStringLiteral("Available now"), {1, 0, 3, 1}},
      {QStringLiteral("fit"), QStringLiteral("Squad fit"), {1, 0, 1, 3}},
  };
  return presets;
}

const ScoutPreset& scoutPreset(const QString& key) {
  for (const ScoutPreset& p : scoutPresets())
    if (p.key == key) return p;
  // The fallback is whichever preset stands first, so "balanced" has to stay at the front.
  return scoutPresets().front();
}

qint64 scoutScoreOf(double value) {
  return std::clamp<qint64>(roundHalfAwayFromZeroToInt(value), 0, 100);
}

namespace {

// Where `value` lies between `low` and `high`, as 0..100; 50 on a flat scale.
qint64 scaled(double value, double low, double high) {
  // Guards the division below and also catches a NaN bound. On a scale of 300 to 500, a value of
  // 450 gives 75.
  if (!(high > low)) return 50;
  return scoutScoreOf((value - low) / (high - low) * 100.0);
}

qint64 availabilityOf(const ScoutCandidate& c) {
  if (c.isFreeAgent) return 100;
  switch (c.transferStatus) {
    case RiderTransferStatus::wantsOut:
      return 85;
    case RiderTransferStatus::open:
      return 60;
    case RiderTransferStatus::settled:
      break;
  }
  return 20;
}

}  // namespace

qint64 fitScore(const ScoutCandidate& candidate, const ScoutTeamContext& team) {
  // A language unknown on either side counts like a different one: 50, not 80.
  qint64 fit = team.language && candidate.language && *team.language == *candidate.language ? 80 : 50;
  if (team.tier && candidate.currentTier) {
    // Tiers are small; the difference of outside numbers is taken in double.
    const double apart = std::abs(double(*team.tier) - double(*candidate.currentTier));
    if (apart == 0)
      fit += 20;
    else if (apart == 1)
      fit += 10;
  }
  return std::clamp<qint64>(fit, 0, 100);
}

QList<ScoutScore> rankCandidates(const QList<ScoutCandidate>& candidates, const ScoutWeights& weights,
                                 const ScoutTeamContext& team) {
  QList<ScoutScore> out;
  if (candidates.isEmpty()) return out;

  double zLow = candidates.front().zrs, zHigh = zLow;
  for (const ScoutCandidate& c : candidates) {
    zLow = std::min(zLow, c.zrs);
    zHigh = std::max(zHigh, c.zrs);
  }
  // Locked riders cannot be bought, so they do not stretch the fee scale,
  // unless nobody can be bought.
  const bool allLocked = std::all_of(candidates.begin(), candidates.end(), [](const auto& c) { return c.locked; });
  bool anyFee = false;
  double fLow = 0, fHigh = 0;
  for (const ScoutCandidate& c : candidates) {
    if (c.locked && !allLocked) continue;
    const double fee = double(c.fee());
    // The first fee counted sets both ends; starting from the initial 0 would pin the low end
    // there.
    fLow = anyFee ? std::min(fLow, fee) : fee;
    fHigh = anyFee ? std::max(fHigh, fee) : fee;
    anyFee = true;
  }

  const double q = double(weights.quality), a = double(weights.affordability), v = double(weights.availability),
               f = double(weights.fit);
  const double sum = q + a + v + f;
  for (const ScoutCandidate& c : candidates) {
    const double quality = double(scaled(c.zrs, zLow, zHigh));
    // Turned round so that cheap scores high: with fees from 100 to 300, a fee of 150 scales to 25
    // and scores 75.
    const double afford = c.locked ? 0.0 : double(100 - scaled(double(c.fee()), fLow, fHigh));
    const double avail = double(availabilityOf(c));
    const double fit = double(fitScore(c, team));
    // Weights 1, 3, 1, 0 on sub-scores 80, 50, 60, 90 give (80 + 150 + 60) / 5 = 58; weights that
    // add up to zero fall back to the plain mean.
    const double total = sum != 0 ? (q * quality + a * afford + v * avail + f * fit) / sum
                                  : (quality + afford + avail + fit) / 4.0;
    out.push_back(ScoutScore{c, scoutScoreOf(total)});
  }
  std::stable_sort(out.begin(), out.end(), [](const ScoutScore& x, const ScoutScore& y) { return x.total > y.total; });
  return out;
}

}  // namespace qor
