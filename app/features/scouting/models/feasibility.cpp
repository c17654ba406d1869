/*
 * Rates how realistic it is to sign a candidate by adding up points for availability, division
 * step, budget, language and team style. Each factor leaves a labelled reason, and the score is
 * the sum of those reasons' points, so the list explains the number. Affordability is tracked
 * apart from the points because it can overrule the score in the verdict.
 */
#include "app/features/scouting/models/feasibility.h"

#include "app/features/scouting/models/scout_ranking.h"

namespace qor {

namespace {

// The first match wins and points are not added up, so the order of the checks ranks the cases: a
// rider who wants out and has one season left gets 24, not 24 + 22.
FeasibilityReason availabilityReason(const ScoutCandidate& c) {
  if (c.isFreeAgent) return {QStringLiteral("Free agent"), 35};
  if (c.transferStatus == RiderTransferStatus::wantsOut) return {QStringLiteral("Wants out"), 24};
  // A missing season count is read as 99, a long contract, so it never counts as expiring.
  if (c.contractSeasonsRemaining.value_or(99) <= 1) return {QStringLiteral("Contract expiring"), 22};
  if (c.transferStatus == RiderTransferStatus::open) return {QStringLiteral("Open to offers"), 16};
  return {QStringLiteral("Settled — needs persuasion"), 6};
}

// Tier 1 is the top division: a team in a smaller tier number than the
// rider's is a step up for the rider.
FeasibilityReason stepReason(const ScoutCandidate& c, qint64 teamTier) {
  // Must come first: the comparisons below dereference currentTier. Ambition plays no part in this
  // case.
  if (c.isFreeAgent || !c.currentTier) return {QStringLiteral("Unattached"), 15};
  // Picks the points by the rider's ambition. For a rider in tier 3 who wants to climb, a tier 2
  // team gives 25, a tier 3 team 12 and a tier 4 team 5.
  const auto pick = [&](qint64 climb, qint64 stay, qint64 any) {
    switch (c.ambition) {
      case Ambition::climb:
        return climb;
      case Ambition::stayLevel:
        return stay;
      case Ambition::any:
        break;
    }
    return any;
  };
  if (teamTier < *c.currentTier) return {QStringLiteral("Step up"), pick(25, 18, 20)};
  if (teamTier == *c.currentTier) return {QStringLiteral("Lateral move"), pick(12, 22, 15)};
  return {QStringLiteral("Step down"), pick(5, 8, 10)};
}

}  // namespace

FeasibilityScore scoreFeasibility(const ScoutCandidate& candidate, std::optional<qint64> balance,
                                  const std::optional<QString>& teamCommitment,
                                  const std::optional<QString>& teamLanguage, qint64 teamTier) {
  FeasibilityScore out;
  out.reasons.push_back(availabilityReason(candidate));
  out.reasons.push_back(stepReason(candidate, teamTier));

  const qint64 fee = candidate.fee();
  bool affordable = false;
  qint64 budgetPoints = 0;
  // With the balance hidden, only a lock makes the candidate unaffordable; the fee isn't compared
  // with anything.
  if (!balance) {
    affordable = !candidate.locked;
  } else if (candidate.locked) {
    affordable = false;
  } else if (*balance < 1) {
    // Keeps a zero or negative balance out of the division below. Only a fee under 1 is affordable
    // then, and it earns no budget points.
    affordable = fee < 1;
  } else {
    const double ratio = double(fee) / double(*balance);
    // With a balance of 1000, a fee up to 400 gives 25 points, up to 700 gives 18, up to 1000
    // gives 10, and 1001 gives 0 and is over budget.
    budgetPoints = ratio <= 0.4 ? 25 : ratio <= 0.7 ? 18 : ratio <= 1.0 ? 10 : 0;
    affordable = fee <= *balance;
  }
  // Exactly one budget reason is added on every path, even when it is worth 0, so it always stands
  // third in the list.
  if (!affordable)
    out.reasons.push_back(
        {candidate.locked ? QStringLiteral("Locked — no release clause") : QStringLiteral("Over budget"), 0});
  else if (!balance)
    out.reasons.push_back({QStringLiteral("Budget visible to owner/finance only"), 0});
  else if (budgetPoints == 25)
    out.reasons.push_back({QStringLiteral("Comfortably affordable"), 25});
  else if (budgetPoints == 18)
    out.reasons.push_back({QStringLiteral("Affordable"), 18});
  else
    out.reasons.push_back({QStringLiteral("Tight but affordable"), budgetPoints});

  // Both sides must be known to match; two missing languages earn nothing.
  if (candidate.language && teamLanguage && *candidate.language == *teamLanguage)
    out.reasons.push_back({QStringLiteral("Speaks your language"), 10});
  if (candidate.preferredCommitment && teamCommitment && *candidate.preferredCommitment == *teamCommitment)
    out.reasons.push_back({QStringLiteral("Wants your team style"), 5});

  // With a balance, 24 + 20 + 18 + 10 passes 72 on to scoutScoreOf(). Without one, 24 + 20 = 44
  // becomes 44 * 100 / 75, about 58.7.
  qint64 sum = 0;
  for (const FeasibilityReason& r : out.reasons) sum += r.points;
  // Without the balance the budget cannot count: the other factors' 75
  // points are stretched to 100.
  out.score = balance ? scoutScoreOf(double(sum)) : scoutScoreOf(double(sum) * 100.0 / 75.0);
  // An unaffordable candidate is unrealistic however many points the other factors bring, though
  // the score itself is left as computed.
  if (!affordable)
    out.verdict = FeasibilityVerdict::unrealistic;
  else
    out.verdict = out.score >= 60   ? FeasibilityVerdict::feasible
                  : out.score >= 40 ? FeasibilityVerdict::stretch
                                    : FeasibilityVerdict::unrealistic;
  return out;
}

}  // namespace qor
