/*
 * Pins the pure rules that turn stored rider data into what the game computes and shows. Ratings
 * flow from JSON through RiderAttributes::fromMap into display groups and tiers, and from the nine
 * ratings into capacity scores whose highest entry names the rider's dominant specialty. The
 * remaining tests cover age, health, private status, nationality and name formatting, each with
 * plain values in and out. The tests share no state, so they can run in any order.
 */
#include "app/core/rider/rider_rules.h"
#include "app/core/utils/nationality.h"
#include "app/core/rider/rider_attributes.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/qor_rule_colors.h"

#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that is not valid JSON gives an empty object instead of an error, so a typo in a test's
// literal would look like a rider with no ratings.
QJsonObject row(const char* text) {
  return QJsonDocument::fromJson(text).object();
}

QSet<QString> keys(std::initializer_list<const char*> list) {
  QSet<QString> s;
  for (const char* k : list) s.insert(QString::fromLatin1(k));
  return s;
}

// --- Specialties -------------------------------------------------------

TEST(RiderSpecialty, StoredWords) {
  // Each specialty must survive the round trip through its stored word. The two aliases below,
  // "gc" and "allrounder", are read but not written back: stageRacer is stored as "stage_racer".
  for (RiderSpecialty s : allRiderSpecialties()) EXPECT_EQ(riderSpecialtyFromSql(specialtySqlValue(s)), s);
  EXPECT_EQ(specialtySqlValue(RiderSpecialty::stageRacer), QStringLiteral("stage_racer"));
  EXPECT_EQ(riderSpecialtyFromSql(QStringLiteral("gc")), RiderSpecialty::stageRacer);
  EXPECT_EQ(riderSpecialtyFromSql(QStringLiteral("allrounder")), RiderSpecialty::classics);
  EXPECT_FALSE(riderSpecialtyFromSql(QStringLiteral("Sprinter")));  // labels are not stored words
  EXPECT_FALSE(riderSpecialtyFromSql(QStringLiteral(" sprinter")));
  EXPECT_FALSE(riderSpecialtyFromSql(QStringLiteral("GC")));
  EXPECT_FALSE(riderSpecialtyFromSql(QString()));
  EXPECT_EQ(specialtyLabelFromSql(QStringLiteral("time_trialist")), QStringLiteral("Time-trialist"));
  EXPECT_EQ(specialtyLabelFromSql(QString()), QStringLiteral("\u2014"));
  EXPECT_EQ(specialtyLabelFromSql(QStringLiteral("rouleur")), QStringLiteral("\u2014"));
  // What screens show: a label, never the stored word.
  const std::pair<const char*, const char*> shown[] = {{"time_trialist", "Time-trialist"},
                                                       {"stage_racer", "Stage racer"},
                                                       {"gc", "Stage racer"},
                                                       {"allrounder", "Classics"},
                                                       {"all_rounder", "All rounder"},
                                                       {"rouleur", "Rouleur"},
                                                       {" climber ", "Climber"},
                                                       {"", ""}};
  // This lookup is more forgiving than riderSpecialtyFromSql: " climber " is trimmed here but
  // rejected there, and an unknown word is tidied instead of becoming a dash. Only the exact alias
  // "allrounder" maps to Classics; "all_rounder" is unknown, so its underscore merely turns into a
  // space.
  for (const auto& [word, label] : shown)
    EXPECT_EQ(specialtyText(QString::fromLatin1(word)), QString::fromLatin1(label)) << word;
  EXPECT_EQ(specialtyBaseColor(RiderSpecialty::sprinter), QColor::fromRgba(0xFFF5D20A));
}

// --- Attributes --------------------------------------------------------

TEST(RiderAttributes, OnlySprintGiven) {
  const auto a = RiderAttributes::fromMap(row(R"({"sprint": 82})"));
  // values() has a fixed order: sprint, climbing, time trial, endurance, acceleration, recovery,
  // technical descent, long TT, resistance. A missing rating falls back to 50, and its key is
  // recorded in estimated.
  EXPECT_EQ(a.values(), (QList<int>{82, 50, 50, 50, 50, 50, 50, 50, 50}));
  EXPECT_EQ(a.estimated, keys({"climbing", "time_trial", "endurance", "acceleration", "recovery", "technical_descent",
                               "long_tt_ability", "resistance"}));
}

TEST(RiderAttributes, EveryKeyPresentStillEstimatesTimeTrialAndEndurance) {
  const auto a = RiderAttributes::fromMap(row(R"({"sprint": 70, "climbing": 71, "time_trial": 72, "endurance": 73,
      "acceleration": 74, "recovery": 75, "technical_descent": 76, "long_tt_ability": 77, "resistance": 78})"));
  EXPECT_EQ(a.values(), (QList<int>{70, 71, 72, 73, 74, 75, 76, 77, 78}));
  // Time trial and endurance stay marked as estimated even when the row supplies them, while their
  // values, 72 and 73, are still taken from the row. Code that reads the flag must not conclude
  // that the key was missing.
  EXPECT_EQ(a.estimated, keys({"time_trial", "endurance"}));
  EXPECT_FALSE(a.isEstimated(QStringLiteral("long_tt_ability")));
  EXPECT_FALSE(a.isEstimated(QStringLiteral("resistance")));
}

TEST(RiderAttributes, DerivedValuesAndTruncation) {
  const auto a = RiderAttributes::fromMap(
      row(R"({"acceleration": 61, "endurance": 70, "time_trial": 64.9, "sprint": -3.7, "climbing": null})"));
  // A missing resistance is the mean of acceleration and endurance, here (61 + 70) / 2 = 65.5. A
  // missing long TT ability takes the time-trial value after truncation, so 64.9 gives 64 for
  // both.
  EXPECT_EQ(a.resistance, 66);  // 65.5 rounds away from zero
  EXPECT_EQ(a.timeTrial, 64);   // decimals truncate
  EXPECT_EQ(a.longTtAbility, 64);
  EXPECT_EQ(a.sprint, -3);  // toward zero, not down
  EXPECT_EQ(a.climbing, 50);
  EXPECT_TRUE(a.isEstimated(QStringLiteral("climbing")));  // null counts as missing
  EXPECT_FALSE(a.isEstimated(QStringLiteral("acceleration")));

  const auto b = RiderAttributes::fromMap(row(R"({"acceleration": 60, "endurance": 61})"));
  EXPECT_EQ(b.resistance, 61);  // 60.5 -> 61
  const auto c = RiderAttributes::fromMap(row(R"({"acceleration": 60, "endurance": 60})"));
  EXPECT_EQ(c.resistance, 60);

  // A rating that is not a number reads as missing.
  const auto d = RiderAttributes::fromMap(row(R"({"sprint": "90", "recovery": true})"));
  // No conversion is attempted: the string "90" falls back to 50 just as an absent key does, and
  // true is not read as 1.
  EXPECT_EQ(d.sprint, 50);
  EXPECT_TRUE(d.isEstimated(QStringLiteral("sprint")));
  EXPECT_TRUE(d.isEstimated(QStringLiteral("recovery")));
}

TEST(RiderAttributes, Groups) {
  const auto a = RiderAttributes::fromMap(row(R"({"sprint": 81, "technical_descent": 66})"));
  const auto groups = riderAttributeGroups(a);
  ASSERT_EQ(groups.size(), 3);
  QStringList titles, labels;
  for (const auto& g : groups) {
    titles << g.title;
    for (const auto& item : g.items) labels << item.label;
  }
  EXPECT_EQ(titles, (QStringList{"PRIMARY", "PHYSICAL", "SECONDARY"}));
  // The order of the labels is the display order and differs from that of values(): Long TT
  // follows Time-trial, and Acceleration moves near the end. The index checks below depend on it;
  // item 3 of the first group is Long TT, and item 1 of the last group is Downhill.
  EXPECT_EQ(labels, (QStringList{"Sprint", "Climbing", "Time-trial", "Long TT", "Endurance", "Resistance", "Recovery",
                                 "Acceleration", "Downhill"}));
  EXPECT_EQ(groups[0].items[0].value, 81);
  EXPECT_FALSE(groups[0].items[0].estimated);
  EXPECT_TRUE(groups[0].items[3].estimated);
  EXPECT_EQ(groups[2].items[1].value, 66);
  EXPECT_FALSE(groups[2].items[1].estimated);
}

TEST(RiderAttributes, Tiers) {
  // Each tier is tested at its lower bound and one below the next: elite starts at 80, strong at
  // 75, good at 70, and anything lower is base.
  const std::pair<int, AttrTier> cases[] = {{100, AttrTier::elite}, {80, AttrTier::elite}, {79, AttrTier::strong},
                                            {75, AttrTier::strong}, {74, AttrTier::good},  {70, AttrTier::good},
                                            {69, AttrTier::base},   {0, AttrTier::base}};
  for (const auto& [value, tier] : cases) EXPECT_EQ((AttrItem{QString(), value, false}.tier()), tier) << value;
}

// Sets the nine ratings directly, bypassing fromMap and its fallbacks, so the scores depend on v
// alone.
RiderAttributes uniform(int v) {
  RiderAttributes a;
  a.sprint = a.climbing = a.timeTrial = a.endurance = a.acceleration = a.recovery = a.technicalDescent =
      a.longTtAbility = a.resistance = v;
  return a;
}

// Reduces the scored list to its specialties, so that a ranking can be compared with a plain list.
QList<RiderSpecialty> order(const QList<RiderCapacity>& caps) {
  QList<RiderSpecialty> out;
  for (const auto& c : caps) out << c.specialty;
  return out;
}

TEST(RiderCapacities, EqualRatingsTieInTheFixedOrder) {
  const QList<RiderSpecialty> fixed = {
      RiderSpecialty::sprinter, RiderSpecialty::timeTrialist, RiderSpecialty::climber,   RiderSpecialty::puncher,
      RiderSpecialty::classics, RiderSpecialty::baroudeur,    RiderSpecialty::stageRacer};
  const auto caps = riderCapacities(uniform(60));
  // Each capacity is a weighted mean whose divisor equals the sum of its weights, so nine ratings
  // of 60 must score exactly 60 everywhere. With all scores equal, only the fixed order decides,
  // which makes sprinter the dominant specialty of an even rider.
  for (const auto& c : caps) EXPECT_EQ(c.score, 60.0);
  EXPECT_EQ(order(caps), fixed);
  EXPECT_EQ(dominantCapacity(uniform(60)).specialty, RiderSpecialty::sprinter);
}

TEST(RiderCapacities, Formulas) {
  // All nine ratings differ, so reading the wrong attribute in a formula changes its result. The
  // sprinter score is (180 + 60) / 3 = 80, well ahead of the next best, baroudeur, at 235.2 / 3.8,
  // about 61.9.
  RiderAttributes a;
  a.sprint = 90;
  a.acceleration = 60;
  a.climbing = 40;
  a.endurance = 70;
  a.timeTrial = 50;
  a.longTtAbility = 55;
  a.recovery = 65;
  a.technicalDescent = 45;
  a.resistance = 62;
  EXPECT_DOUBLE_EQ(capacityFor(a, RiderSpecialty::sprinter), (2 * 90 + 60) / 3.0);
  EXPECT_DOUBLE_EQ(capacityFor(a, RiderSpecialty::timeTrialist), (2 * 50 + 1.2 * 55 + 0.8 * 70 + 0.5 * 65) / 4.5);
  EXPECT_DOUBLE_EQ(capacityFor(a, RiderSpecialty::climber), (2 * 40 + 70) / 3.0);
  EXPECT_DOUBLE_EQ(capacityFor(a, RiderSpecialty::puncher), (2 * 60 + 40 + 0.8 * 62) / 3.8);
  EXPECT_DOUBLE_EQ(capacityFor(a, RiderSpecialty::classics), (70 + 0.7 * 40 + 0.7 * 60 + 0.5 * 45 + 0.8 * 62) / 3.7);
  EXPECT_DOUBLE_EQ(capacityFor(a, RiderSpecialty::baroudeur), (1.5 * 70 + 65 + 0.7 * 40 + 0.6 * 62) / 3.8);
  EXPECT_DOUBLE_EQ(capacityFor(a, RiderSpecialty::stageRacer),
                   (70 + 40 + 0.7 * 50 + 0.5 * 55 + 0.8 * 65 + 0.5 * 62) / 4.5);
  const auto caps = riderCapacities(a);
  EXPECT_EQ(caps.first().specialty, RiderSpecialty::sprinter);
  // Checks the descending order without repeating the scores; >= leaves room for ties.
  for (qsizetype i = 1; i < caps.size(); ++i) EXPECT_GE(caps[i - 1].score, caps[i].score);
}

TEST(RiderCapacities, PartialTiesKeepTheFixedOrder) {
  // Sprint and climbing scores tie exactly: (2·70 + 70) / 3 both; the rest are lower.
  RiderAttributes a = uniform(40);
  a.sprint = a.climbing = a.acceleration = a.endurance = 70;
  const auto caps = riderCapacities(a);
  // Time-trialist stands between these two in the fixed order but scores 204 / 4.5, about 45.3, so
  // it must not slip in. The fixed order breaks ties and does not outrank a higher score.
  EXPECT_EQ(caps[0].specialty, RiderSpecialty::sprinter);
  EXPECT_EQ(caps[1].specialty, RiderSpecialty::climber);
  EXPECT_EQ(caps[0].score, caps[1].score);
}

// --- Age ---------------------------------------------------------------

TEST(RiderAge, CurveAndHeadroom) {
  // The curve peaks at 28 and falls with the square of the distance, faster after the peak than
  // before it. Ten years before gives 1 - 0.0032 * 100 = 0.68, ten years after gives 1 - 0.0048 *
  // 100 = 0.52. At 10 and 50 the formula would drop below zero, so the floor of 0.3 applies.
  EXPECT_DOUBLE_EQ(ageCurveValue(28), 1.0);
  EXPECT_NEAR(ageCurveValue(18), 0.68, 1e-12);
  EXPECT_NEAR(ageCurveValue(38), 0.52, 1e-12);
  EXPECT_DOUBLE_EQ(ageCurveValue(10), 0.3);
  EXPECT_DOUBLE_EQ(ageCurveValue(50), 0.3);
  EXPECT_NEAR(ageCurveValue(27.5), 1 - 0.0032 * 0.25, 1e-12);
  // Headroom shrinks in a straight line, (28 - age) / 10, held between 0 and 1: age 23 gives 0.5,
  // age 15 stays at 1 and age 40 stays at 0.
  EXPECT_DOUBLE_EQ(potentialHeadroom(18), 1.0);
  EXPECT_DOUBLE_EQ(potentialHeadroom(15), 1.0);
  EXPECT_DOUBLE_EQ(potentialHeadroom(23), 0.5);
  EXPECT_DOUBLE_EQ(potentialHeadroom(27), 0.1);
  EXPECT_DOUBLE_EQ(potentialHeadroom(28), 0.0);
  EXPECT_DOUBLE_EQ(potentialHeadroom(40), 0.0);
}

TEST(RiderAge, CareerPhases) {
  // Both edges of each phase are listed, so moving a boundary by one year fails a case. The phases
  // begin at 23, 27, 31 and 34, with developing below them.
  const std::pair<int, CareerPhase> cases[] = {{18, CareerPhase::developing},  {22, CareerPhase::developing},
                                               {23, CareerPhase::rising},      {26, CareerPhase::rising},
                                               {27, CareerPhase::peak},        {30, CareerPhase::peak},
                                               {31, CareerPhase::experienced}, {33, CareerPhase::experienced},
                                               {34, CareerPhase::veteran},     {45, CareerPhase::veteran}};
  for (const auto& [age, phase] : cases) EXPECT_EQ(careerPhaseFor(age), phase) << age;
}

// --- Health ------------------------------------------------------------

TEST(RiderHealth, StatusFromAvailability) {
  RiderCondition injured;
  // The stored word is matched after trimming and without regard to case, and the label is written
  // afresh instead of echoing the input.
  injured.availability = QStringLiteral("  Injured ");
  injured.notes = QStringLiteral("Collarbone");
  EXPECT_EQ(healthStatusFor(injured),
            (HealthStatus{QStringLiteral("Injured"), HealthTone::out, QStringLiteral("Collarbone")}));

  RiderCondition doubtful;
  doubtful.availability = QStringLiteral("DOUBTFUL");
  EXPECT_EQ(healthStatusFor(doubtful), (HealthStatus{QStringLiteral("Doubtful"), HealthTone::doubtful, std::nullopt}));

  RiderCondition unavailable;
  unavailable.availability = QStringLiteral("unavailable");
  unavailable.notes = QStringLiteral("Holiday");
  EXPECT_EQ(healthStatusFor(unavailable).tone, HealthTone::out);
  EXPECT_EQ(healthStatusFor(unavailable).note, QStringLiteral("Holiday"));

  RiderCondition fit;
  fit.availability = QStringLiteral("fit");
  fit.notes = QStringLiteral("ignored");
  const HealthStatus fitToRace{QStringLiteral("Fit to Race"), HealthTone::fit, std::nullopt};
  // A fit rider's notes are dropped. A default condition and no condition at all also count as
  // fit, so missing data does not sideline a rider.
  EXPECT_EQ(healthStatusFor(fit), fitToRace);
  EXPECT_EQ(healthStatusFor(RiderCondition{}), fitToRace);
  EXPECT_EQ(healthStatusFor(std::nullopt), fitToRace);
}

// --- Private status ----------------------------------------------------

TEST(RiderPrivateStatus, PicksTheThreeFieldsNullsIncluded) {
  // The outer array exists just to make the literal a valid document; at(0) hands over the inner
  // array, which holds one row.
  const QJsonValue value =
      QJsonDocument::fromJson(
          R"([[{"last_seen_at":"2024-01-01T00:00:00Z","ban_reason":null,"email":"x@y","id":"r1"}]])")
          .array()
          .at(0);
  const QJsonObject out = riderPrivateStatusRow(value);
  // Email and id must not pass through. A field that is present but null is kept as null, while
  // the absent gdpr_deletion_requested_at is left out, so callers can tell the two apart.
  // QJsonObject returns its keys sorted, hence this order.
  EXPECT_EQ(out.keys(), (QStringList{"ban_reason", "last_seen_at"}));
  EXPECT_TRUE(out.value(u"ban_reason").isNull());
  EXPECT_EQ(out.value(u"last_seen_at").toString(), QStringLiteral("2024-01-01T00:00:00Z"));

  // An empty array, a bare number, an array holding a number and null all give an empty object. A
  // row that arrives without a surrounding array, as below, is accepted too.
  EXPECT_TRUE(riderPrivateStatusRow(QJsonArray()).isEmpty());
  EXPECT_TRUE(riderPrivateStatusRow(QJsonValue(5)).isEmpty());
  EXPECT_TRUE(riderPrivateStatusRow(QJsonArray{QJsonValue(5)}).isEmpty());
  EXPECT_TRUE(riderPrivateStatusRow(QJsonValue()).isEmpty());
  const QJsonObject full = riderPrivateStatusRow(QJsonObject{{"gdpr_deletion_requested_at", "2024-05-01"}});
  EXPECT_EQ(full.keys(), (QStringList{"gdpr_deletion_requested_at"}));
}

// --- Nationality -------------------------------------------------------

TEST(Nationality, Codes) {
  // Candidates are tried in turn: the last part, the whole text, then the first part. For "DK,
  // Atlantis" the first two are unknown and the upper-case "DK" then matches. Letter case matters
  // for two-letter codes but not for country names, and a dash stands for no match.
  const std::pair<const char*, const char*> cases[] = {
      {"Danish / Denmark", "DK"},  // the last part first
      {"DK", "DK"},
      {"dk", "\u2014"},            // a lone lower-case code is not trusted
      {"Sweden, dk", "DK"},        // as the first of two parts it is
      {"dk, Sweden", "SE"},        // the last part, Sweden, is tried first
      {"dk, Atlantis", "\u2014"},  // a lower-case code counts only as the first candidate
      {"DK, Atlantis", "DK"},
      {"  Denmark  ", "DK"},
      {"DENMARK", "DK"},
      {"United   Kingdom", "GB"},  // runs of blanks collapse
      {"U.K.", "GB"},
      {"(Norway)", "NO"},
      {"Grønland", "GL"},
      {"Færøerne", "FO"},
      {"België", "BE"},
      {"Türkiye", "TR"},
      {"Copenhagen - Denmark", "DK"},
      {"Denmark \u2013 Copenhagen", "DK"},  // en dash; last part unknown, whole text unknown, then "Denmark"
      {"Paris | France", "FR"},
      {"Rome \u00B7 Italy", "IT"},
      {"US", "US"},
      {"ZZ", "\u2014"},  // two letters but not a known code
      {"Atlantis", "\u2014"},
      {"", "\u2014"},
      {"   ", "\u2014"},
      {" / , ", "\u2014"},
      {"Mars, zz", "\u2014"},
      {"great britain", "GB"},
      {"rsa", "ZA"},
  };
  // The texts are decoded as UTF-8 because several contain letters and dashes outside Latin-1's
  // single-byte form.
  for (const auto& [text, code] : cases)
    EXPECT_EQ(nationalityCode(QString::fromUtf8(text)), QString::fromUtf8(code)) << text;
  EXPECT_EQ(nationalityCode(QString()), QStringLiteral("\u2014"));
}

// --- Names -------------------------------------------------------------

TEST(RiderNames, ShortForm) {
  // The first word becomes an initial and the rest keep their own case, so "de vries" is not
  // capitalised. Runs of blanks and tabs collapse to one space.
  EXPECT_EQ(formatRiderName(QStringLiteral("  anna   de \t vries  ")), QStringLiteral("A. de vries"));
  EXPECT_EQ(formatRiderName(QStringLiteral("Eddy Merckx")), QStringLiteral("E. Merckx"));
  // A single word has no surname to pair with an initial, so it is shown in full.
  EXPECT_EQ(formatRiderName(QStringLiteral("  Pogi  ")), QStringLiteral("Pogi"));
  EXPECT_EQ(formatRiderName(QStringLiteral("   ")), QString());
  EXPECT_EQ(formatRiderName(QString()), QString());
  EXPECT_EQ(formatRiderName(QStringLiteral("\u00e9lise Bouchard")), QStringLiteral("\u00c9. Bouchard"));
}

}  // namespace
}  // namespace qor
