// The scouting desk's pure rules: reading candidate rows, ranking by preset,
// the squad's terrain needs and the feasibility of a signing.
#include "app/features/scouting/models/feasibility.h"
#include "app/features/scouting/models/scout_ranking.h"
#include "app/features/scouting/models/squad_needs.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that fails to parse comes back as an empty object rather than an error, so a typo in a
// literal shows up as missing fields.
QJsonObject row(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The extra text is spliced in after rider_id, so it must be empty or start with a comma. With the
// default the row holds just the id.
ScoutCandidate candidate(const char* extra = "") {
  const QByteArray json = QByteArray(R"({"rider_id":"r1")") + QByteArray(extra) + QByteArray("}");
  return ScoutCandidate::fromRow(row(json.constData()));
}

TEST(ScoutingDeskRecords, ReadsACandidateRow) {
  struct Case {
    const char* name;
    const char* extra;
    std::function<void(const ScoutCandidate&)> check;
  };
  const Case cases[] = {
      {"null est_fee locks, fee is market value", R"(,"est_fee":null,"market_value":900)",
       [](const ScoutCandidate& c) {
         // The lock comes from est_fee being present and null. The next case leaves the key out
         // and expects no lock, though both fall back to the market value of 900.
         EXPECT_TRUE(c.locked);
         EXPECT_EQ(c.fee(), 900);
       }},
      {"absent est_fee does not lock", R"(,"market_value":900)",
       [](const ScoutCandidate& c) {
         EXPECT_FALSE(c.locked);
         EXPECT_EQ(c.fee(), 900);
       }},
      {"fractional fee truncates", R"(,"est_fee":1234.9)", [](const ScoutCandidate& c) { EXPECT_EQ(c.fee(), 1234); }},
      {"nulls read as defaults", R"(,"display_name":null,"zrs":null,"market_value":null,"transfer_status":null,"ambition":null)",
       [](const ScoutCandidate& c) {
         EXPECT_EQ(c.displayName, QStringLiteral("Unknown"));
         EXPECT_EQ(c.zrs, 0);
         EXPECT_EQ(c.marketValue, 0);
         EXPECT_EQ(c.transferStatus, RiderTransferStatus::settled);
         EXPECT_EQ(c.ambition, Ambition::any);
       }},
      {"unknown words read as settled and any", R"(,"transfer_status":"gone","ambition":"CLIMB")",
       [](const ScoutCandidate& c) {
         // The upper-case "CLIMB" is not taken for climb, so the words are matched
         // case-sensitively, and an unmatched word gives the default instead of failing the read.
         EXPECT_EQ(c.transferStatus, RiderTransferStatus::settled);
         EXPECT_EQ(c.ambition, Ambition::any);
       }},
      {"words and numbers", R"(,"transfer_status":"wants_out","ambition":"stay_level","current_tier":2.7,"contract_seasons_remaining":1,"is_free_agent":false,"pool":"expiring","current_club_id":null)",
       [](const ScoutCandidate& c) {
         EXPECT_EQ(c.transferStatus, RiderTransferStatus::wantsOut);
         EXPECT_EQ(c.ambition, Ambition::stayLevel);
         // A fractional tier is cut, not rounded: 2.7 reads as 2.
         EXPECT_EQ(c.currentTier, 2);
         EXPECT_EQ(c.contractSeasonsRemaining, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(candidate(c.extra));
  }
}

TEST(ScoutingDeskRecords, AMistypedFieldFailsTheRead) {
  // The first row lacks rider_id and the others hold one value of the wrong type. Unlike an
  // unknown word or a null, these must fail: "400" is not converted to a number, nor 1 to a
  // boolean.
  for (const char* bad : {R"({"display_name":"x"})", R"({"rider_id":7})", R"({"rider_id":"r","zrs":"400"})",
                          R"({"rider_id":"r","is_free_agent":1})", R"({"rider_id":"r","pool":3})",
                          R"({"rider_id":"r","current_club_id":true})", R"({"rider_id":"r","transfer_status":1})",
                          R"({"rider_id":"r","est_fee":"100"})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ScoutCandidate::fromRow(row(bad)), std::exception);
  }
}

TEST(ScoutingDeskRecords, TeamContextShowsTheBalanceOnlyWhenItIsANumber) {
  // The tier is read from inside the nested divisions object, and 2.0 must arrive as the integer
  // 2.
  const ScoutTeamContext known = ScoutTeamContext::fromRow(
      row(R"({"divisions":{"tier":2.0},"club_balance":5000,"language":"en","commitment":"casual"})"));
  EXPECT_EQ(known.tier, 2);
  EXPECT_TRUE(known.balanceVisible);
  EXPECT_EQ(known.clubBalance, 5000);
  const ScoutTeamContext hidden = ScoutTeamContext::fromRow(row(R"({"divisions":null,"club_balance":null})"));
  EXPECT_FALSE(hidden.tier);
  // A hidden balance also reads as 0, so balanceVisible is what tells it from a club that really
  // has no money.
  EXPECT_FALSE(hidden.balanceVisible);
  EXPECT_EQ(hidden.clubBalance, 0);
}

// The fee goes into marketValue, which fee() returns when no estimate is set.
ScoutCandidate priced(const char* id, double zrs, qint64 fee, bool locked = false) {
  ScoutCandidate c;
  c.riderId = QString::fromLatin1(id);
  c.zrs = zrs;
  c.marketValue = fee;
  c.locked = locked;
  return c;
}

// The sub-scores through weights that single each one out.
qint64 only(const QList<ScoutCandidate>& list, const char* id, ScoutWeights weights, const ScoutTeamContext& team = {}) {
  // The total is a weighted mean, so a single weight of 1 makes it equal to that one sub-score.
  for (const ScoutScore& s : rankCandidates(list, weights, team))
    if (s.candidate.riderId == QString::fromLatin1(id)) return s.total;
  // Sub-scores start at 0, so -1 marks an id missing from the ranking and fails the expectation.
  return -1;
}
// The weights stand in the order quality, affordability, availability, fit.
const ScoutWeights kQuality{1, 0, 0, 0}, kAfford{0, 1, 0, 0}, kAvail{0, 0, 1, 0}, kFit{0, 0, 0, 1};

TEST(ScoutingDeskRanking, ScalesQualityAndAffordabilityOverTheList) {
  EXPECT_TRUE(rankCandidates({}, {}, {}).isEmpty());
  // One candidate gives no range to scale over, so the score is the midpoint 50 instead of a
  // division by zero. Two equal candidates below behave the same way.
  EXPECT_EQ(only({priced("a", 300, 100)}, "a", kQuality), 50);
  EXPECT_EQ(only({priced("a", 300, 100)}, "a", kAfford), 50);
  const QList<ScoutCandidate> same{priced("a", 300, 100), priced("b", 300, 100)};
  EXPECT_EQ(only(same, "b", kQuality), 50);
  EXPECT_EQ(only(same, "b", kAfford), 50);
  // A locked candidate scores 0 and does not stretch the fee scale.
  const QList<ScoutCandidate> withLocked{priced("a", 300, 100), priced("b", 400, 200), priced("c", 350, 1000000, true)};
  // The unlocked fees run from 100 to 200, so "a" is cheapest with 100 and "b" dearest with 0. If
  // the locked fee of 1,000,000 counted, "b" would come out near 100.
  EXPECT_EQ(only(withLocked, "a", kAfford), 100);
  EXPECT_EQ(only(withLocked, "b", kAfford), 0);
  EXPECT_EQ(only(withLocked, "c", kAfford), 0);
  EXPECT_EQ(only(withLocked, "b", kQuality), 100);
  // A lock does not affect quality: 350 lies halfway between 300 and 400, which gives 50.
  EXPECT_EQ(only(withLocked, "c", kQuality), 50);
  // With no unlocked fee to scale by, locked candidates still get 0, not the midpoint.
  EXPECT_EQ(only({priced("a", 1, 10, true), priced("b", 2, 20, true)}, "a", kAfford), 0);
}

TEST(ScoutingDeskRanking, AvailabilityFitAndTheWeightedTotal) {
  struct Case {
    bool free;
    RiderTransferStatus status;
    qint64 expected;
  };
  // Free agency is decided first and gives 100 whatever the status; the status counts just for
  // riders under contract.
  for (const Case& c : {Case{true, RiderTransferStatus::settled, 100}, Case{true, RiderTransferStatus::open, 100},
                        Case{false, RiderTransferStatus::wantsOut, 85}, Case{false, RiderTransferStatus::open, 60},
                        Case{false, RiderTransferStatus::settled, 20}}) {
    ScoutCandidate x = priced("x", 1, 1);
    x.isFreeAgent = c.free;
    x.transferStatus = c.status;
    EXPECT_EQ(only({x}, "x", kAvail), c.expected);
  }
  struct FitCase {
    std::optional<QString> teamLanguage, language;
    std::optional<qint64> teamTier, tier;
    qint64 fit;
  };
  // The expected values follow a base of 50, plus 30 for a shared language, 20 for the same tier
  // and 10 for a tier one apart, so the first case is 50 + 30 + 20 = 100. "en" against "EN" earns
  // nothing, as the comparison is case-sensitive.
  const FitCase fits[] = {
      {QStringLiteral("en"), QStringLiteral("en"), 2, 2, 100}, {QStringLiteral("en"), QStringLiteral("EN"), {}, {}, 50},
      {{}, {}, 2, 3, 60},   {{}, {}, 1, 3, 50},
      {{}, {}, std::nullopt, 3, 50},
  };
  for (const FitCase& f : fits) {
    ScoutCandidate x = priced("x", 1, 1);
    x.language = f.language;
    x.currentTier = f.tier;
    ScoutTeamContext team;
    team.language = f.teamLanguage;
    team.tier = f.teamTier;
    EXPECT_EQ(fitScore(x, team), f.fit);
    // The same value must come out through the ranking, which shows that the team context is
    // passed on to the fit score.
    EXPECT_EQ(only({x}, "x", kFit, team), f.fit);
  }
  // Sub-scores 40 (quality), 90 (afford), 60 (avail), 80 (fit) with weights 1, 0, 3, 1 give 60.
  ScoutCandidate low = priced("low", 100, 1000), high = priced("high", 200, 0), mid = priced("mid", 140, 100);
  mid.transferStatus = RiderTransferStatus::open;
  mid.language = QStringLiteral("en");
  ScoutTeamContext team;
  team.language = QStringLiteral("en");
  const QList<ScoutCandidate> three{low, high, mid};
  // Quality is (140 - 100) / (200 - 100) = 40, and affordability is (1000 - 100) / 1000 = 90.
  // These are asserted first because the totals below rest on them.
  ASSERT_EQ(only(three, "mid", kQuality, team), 40);
  ASSERT_EQ(only(three, "mid", kAfford, team), 90);
  // (1 * 40 + 3 * 60 + 1 * 80) / 5 = 60; the 90 drops out through its zero weight.
  EXPECT_EQ(only(three, "mid", {1, 0, 3, 1}, team), 60);
  // Weights that sum to zero are treated as equal ones, and the half is rounded up.
  EXPECT_EQ(only(three, "mid", {0, 0, 0, 0}, team), 68);  // (40 + 90 + 60 + 80) / 4 = 67.5
  const QList<ScoutScore> ranked = rankCandidates(three, {1, 0, 0, 0}, team);
  EXPECT_EQ(ranked.front().candidate.riderId, QStringLiteral("high"));
  EXPECT_EQ(ranked.back().candidate.riderId, QStringLiteral("low"));
}

// Ids come from the size before the append, so they run r0, r1 and so on. An empty optional stands
// for a rider without a specialty.
QList<ScoutRosterEntry> roster(std::initializer_list<std::optional<QString>> specialties) {
  QList<ScoutRosterEntry> out;
  for (const auto& s : specialties) out.push_back({QStringLiteral("r") + QString::number(out.size()), s});
  return out;
}

TEST(ScoutingDeskNeeds, CountsTerrainsAndOrdersByGap) {
  const auto s = [](const char* w) { return std::optional<QString>(QString::fromLatin1(w)); };
  struct Case {
    QList<ScoutRosterEntry> roster;
    QList<SquadNeed> expected;
  };
  // The gap is the distance to the best-covered terrain as a share of it: with counts 2, 0 and 1
  // it is 0 for flat, (2 - 0) / 2 = 1 for hilly and (2 - 1) / 2 = 0.5 for mountainous. Equal gaps
  // keep the order flat, hilly, mountainous. When no rider counts towards a terrain, the gaps are
  // 0 instead of a division by zero.
  const Case cases[] = {
      {roster({s("sprinter"), s("sprinter"), s("climber")}),
       {{"hilly", 0, 1}, {"mountainous", 1, 0.5}, {"flat", 2, 0}}},
      {roster({s("sprinter"), s("puncher"), s("climber")}), {{"flat", 1, 0}, {"hilly", 1, 0}, {"mountainous", 1, 0}}},
      {roster({s("gc"), std::nullopt}), {{"flat", 0, 0}, {"hilly", 0, 0}, {"mountainous", 0, 0}}},
      {{}, {{"flat", 0, 0}, {"hilly", 0, 0}, {"mountainous", 0, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(analyzeSquadNeeds(c.roster), c.expected);
  // The order matters as well as the content, since the screen asks the market for the specialties
  // in this order.
  EXPECT_EQ(terrainSpecialties(QStringLiteral("hilly")),
            QStringList({QStringLiteral("puncher"), QStringLiteral("classics"), QStringLiteral("baroudeur")}));
}

struct FeasibilityCase {
  const char* name;
  std::function<void(ScoutCandidate&)> setUp;
  // Empty means the balance is hidden, while zero is a real balance: a zero fee against it lands
  // in the tight band with 0 points.
  std::optional<qint64> balance;
  qint64 teamTier;
  // The reasons are compared in order: availability, club step, budget, then language and
  // commitment where they match.
  QList<FeasibilityReason> reasons;
  // With a visible balance this is the sum of the points. With a hidden one the budget's 25 points
  // leave the maximum, so 60 points become 60 / 75 = 80.
  qint64 score;
  FeasibilityVerdict verdict;
};

TEST(ScoutingDeskFeasibility, ScoresEachFactor) {
  const auto freeAgent = [](ScoutCandidate& c) {
    c.isFreeAgent = true;
    c.marketValue = 300;
    c.language = QStringLiteral("en");
  };
  const FeasibilityCase cases[] = {
      {"free agent, balance known", freeAgent, 1000, 1,
       {{"Free agent", 35}, {"Unattached", 15}, {"Comfortably affordable", 25}, {"Speaks your language", 10}}, 85,
       FeasibilityVerdict::feasible},
      {"free agent, balance hidden", freeAgent, std::nullopt, 1,
       {{"Free agent", 35}, {"Unattached", 15}, {"Budget visible to owner/finance only", 0}, {"Speaks your language", 10}},
       80, FeasibilityVerdict::feasible},
      {"settled climber stepping down",
       [](ScoutCandidate& c) {
         // Tier numbers fall as the level rises, so going from tier 2 to a team in tier 3 is a
         // step down.
         c.currentTier = 2;
         c.contractSeasonsRemaining = 3;
         c.ambition = Ambition::climb;
         c.marketValue = 950;
       },
       1000, 3, {{"Settled — needs persuasion", 6}, {"Step down", 5}, {"Tight but affordable", 10}}, 21,
       FeasibilityVerdict::unrealistic},
      {"locked, balance hidden",
       [](ScoutCandidate& c) {
         c.isFreeAgent = true;
         // The lock takes the place of the budget reason. The score is 50 / 75, rounded to 67, yet
         // the verdict is unrealistic whatever the score.
         c.locked = true;
       },
       std::nullopt, 1, {{"Free agent", 35}, {"Unattached", 15}, {"Locked — no release clause", 0}}, 67,
       FeasibilityVerdict::unrealistic},
      {"over budget despite a high score",
       [](ScoutCandidate& c) {
         c.isFreeAgent = true;
         // A fee of 1200 exceeds the balance of 1000. The score still reaches 65, which is
         // feasible in the last case, so being over budget must override the verdict.
         c.marketValue = 1200;
         c.language = QStringLiteral("en");
         c.preferredCommitment = QStringLiteral("hardcore");
       },
       1000, 1, {{"Free agent", 35}, {"Unattached", 15}, {"Over budget", 0}, {"Speaks your language", 10}, {"Wants your team style", 5}},
       65, FeasibilityVerdict::unrealistic},
      {"no money, no fee", [](ScoutCandidate& c) { c.isFreeAgent = true; }, 0, 1,
       {{"Free agent", 35}, {"Unattached", 15}, {"Tight but affordable", 0}}, 50, FeasibilityVerdict::stretch},
      {"expiring outranks open, wanted step up",
       [](ScoutCandidate& c) {
         c.transferStatus = RiderTransferStatus::open;
         // One remaining season counts as expiring and replaces the reason for the open status;
         // the two do not add up.
         c.contractSeasonsRemaining = 1;
         c.currentTier = 3;
         c.ambition = Ambition::stayLevel;
         c.marketValue = 400;
       },
       1000, 2, {{"Contract expiring", 22}, {"Step up", 18}, {"Comfortably affordable", 25}}, 65,
       FeasibilityVerdict::feasible},
  };
  for (const FeasibilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScoutCandidate x;
    x.riderId = QStringLiteral("x");
    c.setUp(x);
    // Commitment and language are the same for all cases, so those two reasons appear just where
    // the candidate sets a matching value.
    const FeasibilityScore got = scoreFeasibility(x, c.balance, QStringLiteral("hardcore"), QStringLiteral("en"), c.teamTier);
    EXPECT_EQ(got.reasons, c.reasons);
    EXPECT_EQ(got.score, c.score);
    EXPECT_EQ(got.verdict, c.verdict);
  }
}

TEST(ScoutingDeskFeasibility, BudgetBandsEndAtTheirRatio) {
  struct Case {
    qint64 fee;
    qint64 points;
  };
  // The upper end belongs to its band: 400 of 1000 still earns 25 and 401 drops to 18, 700 is the
  // last fee at 18, and a fee equal to the whole balance still counts as affordable.
  for (const Case& c : {Case{400, 25}, Case{401, 18}, Case{700, 18}, Case{701, 10}, Case{1000, 10}}) {
    ScoutCandidate x;
    x.marketValue = c.fee;
    const FeasibilityScore got = scoreFeasibility(x, 1000, std::nullopt, std::nullopt, 7);
    // Index 2 is the budget reason, after availability and club step. Both are listed even for
    // this bare candidate, so adding or reordering reasons breaks this lookup.
    EXPECT_EQ(got.reasons[2].points, c.points) << c.fee;
  }
}

TEST(ScoutingDeskRanking, PresetsInTheirOrder) {
  QStringList keys;
  for (const ScoutPreset& p : scoutPresets()) keys << p.key;
  EXPECT_EQ(keys, QStringList({"balanced", "quality", "bargains", "available", "fit"}));
  EXPECT_EQ(scoutPreset(QStringLiteral("bargains")).weights.affordability, 3);
  // An unknown key falls back to the balanced preset instead of failing.
  EXPECT_EQ(scoutPreset(QStringLiteral("nope")).key, QStringLiteral("balanced"));
}

}  // namespace
}  // namespace qor
