// The words of the strengths page: the power verdict, the category hints and
// summary, the ages with their stars and the radar's extremes.
#include "app/features/team_stats/strengths/strengths_rules.h"

#include "app/features/team_stats/models/role_coverage.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// These tests call the text rules of the strengths page directly and compare whole sentences,
// without a window or a backend. Small builders make riders and power profiles with just the
// values a case needs, and an absent value stays absent so that the rules' fallback texts can be
// reached. Most tests walk a table of inputs and expected words. The current year is handed to the
// age rules as a parameter, so the results don't change with the calendar.
CoverageRider rider(const char* name, std::optional<QString> category = std::nullopt,
                    std::optional<int> birthYear = std::nullopt) {
  CoverageRider r;
  r.riderId = QString::fromLatin1(name).toLower();
  r.name = QString::fromLatin1(name);
  r.category = std::move(category);
  r.birthYear = birthYear;
  return r;
}

// A missing value is written as JSON null under its key, not left out. The seconds are the same
// for each duration, so the cases tell durations apart by label alone.
QJsonObject duration(const char* label, std::optional<double> ours, std::optional<double> division) {
  QJsonObject d{{"label", QString::fromLatin1(label)}, {"secs", 60}};
  d.insert("ours", ours ? QJsonValue(*ours) : QJsonValue());
  d.insert("division", division ? QJsonValue(*division) : QJsonValue());
  return d;
}

PowerProfile profile(int sharing, int of, QJsonArray durations) {
  return PowerProfile{QJsonObject{{"sharing", sharing}, {"of", of}, {"durations", durations}}};
}

TEST(StrengthsRulesTest, PowerSummaryNamesTheDurationsWhereTheSquadReachesItsDivision) {
  struct Case {
    const char* what;
    std::optional<PowerProfile> profile;
    const char* summary;
  };
  // Reaching the division means at least equal to it, so 4.0 against 4.0 counts. "Everywhere"
  // needs values on both sides for each duration: 11 against 10 at 5s with nothing of ours at 1min
  // gives only "at 5s". With no division value at all there is nothing to compare, which reads
  // differently from being below.
  const Case cases[] = {
      {"no profile", std::nullopt, "Not available"},
      {"nobody shares", profile(0, 9, {duration("5s", 11, 10)}), "No rider shares power data yet"},
      {"all reach it", profile(4, 9, {duration("5s", 11, 10), duration("20min", 4.0, 4.0)}),
       "Above the division median everywhere · 4 of 9 riders share data"},
      {"a duration without values counts against everywhere",
       profile(4, 9, {duration("5s", 11, 10), duration("1min", std::nullopt, 6)}),
       "Above the division at 5s · 4 of 9 riders share data"},
      {"some", profile(2, 6, {duration("5s", 9, 10), duration("1min", 7, 6.5), duration("5min", 5, 4)}),
       "Above the division at 1min, 5min · 2 of 6 riders share data"},
      {"none", profile(2, 6, {duration("5s", 9, 10), duration("1min", 6, 6.5)}),
       "Below the division median · 2 of 6 riders share data"},
      {"no division values", profile(1, 7, {duration("5s", 11, std::nullopt)}),
       "No comparison yet · 1 of 7 riders share data"},
      {"a label holding a placeholder stays as it came", profile(1, 7, {duration("%2", 11, 10)}),
       "Above the division median everywhere · 1 of 7 riders share data"},
  };
  for (const Case& c : cases) EXPECT_EQ(powerSummary(c.profile), QString::fromUtf8(c.summary)) << c.what;
  // The verdict is the summary without the count of sharing riders. The first duration is below
  // its division, 9 against 10, so only 1min is named.
  EXPECT_EQ(powerVerdict(PowerBars::of(profile(1, 1, {duration("%2", 9, 10), duration("1min", 7, 6)}))),
            QStringLiteral("Above the division at 1min"));
}

TEST(StrengthsRulesTest, CategoryHintsFollowTheLadder) {
  struct Case {
    const char* rider;
    const char* squad;
    const char* hint;
  };
  // The ladder runs D, C, B, A, A+ upwards. One step below the squad may ride up; two or more
  // steps share one text, so D in A reads like D in B. A+ still fits an A squad. C+ and E have no
  // place on the ladder, and an unknown category on either side makes the hint unknown.
  const Case cases[] = {
      {"C", "C", "fits"},
      {"D", "C", "is D and can ride up"},
      {"D", "B", "is D, two categories below"},
      {"D", "A", "is D, two categories below"},
      {"B", "C", "is B: above the category limit"},
      {"A+", "A", "fits"},
      {"A+", "B", "is A+: above the category limit"},
      {"C+", "C", "unknown"},
      {"E", "C", "unknown"},
      {"C", "E", "unknown"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(categoryHint(QString::fromLatin1(c.rider), QString::fromLatin1(c.squad)), QString::fromLatin1(c.hint))
        << c.rider << " in " << c.squad;
}

TEST(StrengthsRulesTest, CategorySummaryCountsTheFittingAndNamesTheFirstOther) {
  // Cara fits, while Dan and Ben both differ. The summary names only Dan because he comes first in
  // the list; the order of the riders therefore matters here.
  const QList<CoverageRider> mixed{rider("Cara", "C"), rider("Dan", "D"), rider("Ben", "B"), rider("Nia")};
  EXPECT_EQ(categorySummary(mixed, QStringLiteral("C")), QStringLiteral("1 rider is C · Dan is D and can ride up"));
  QStringList rows;
  for (const CoverageRider& r : mixed) rows << categoryRowText(r, QStringLiteral("C"));
  EXPECT_EQ(rows, (QStringList{"C · fits", "D · is D and can ride up", "B · is B: above the category limit", "unknown"}));

  EXPECT_EQ(categorySummary(mixed, std::nullopt), QStringLiteral("The squad has no category yet"));
  EXPECT_EQ(categoryRowText(mixed[1], std::nullopt), QStringLiteral("D")) << "the whole team shows bare categories";
  EXPECT_EQ(categorySummary({rider("Nia")}, QStringLiteral("C")), QStringLiteral("No rider category known yet"));
  // An empty list reads the same as riders who all lack a category.
  EXPECT_EQ(categorySummary({}, QStringLiteral("C")), QStringLiteral("No rider category known yet"));
  EXPECT_EQ(categorySummary({rider("Ana", "A+"), rider("Al", "A")}, QStringLiteral("A")), QStringLiteral("2 riders are A"));
  EXPECT_EQ(categorySummary({rider("Cy", "C+"), rider("Ed", "E")}, QStringLiteral("C")),
            QStringLiteral("1 rider is C · Ed unknown"))
      << "C+ counts as C in the summary";
  EXPECT_EQ(categoryRowText(rider("Cy", "C+"), QStringLiteral("C")), QStringLiteral("C+ · unknown"));
}

TEST(StrengthsRulesTest, AgesSortYoungestFirstAndCountHighPotential) {
  TeamStatsOverview o;
  // The riders are given out of order so that the sorting shows. In 2026 they are 30, 19, 22 and
  // 21 years old, and the one without a birth year drops out of the list.
  o.riders = {rider("Thirty", "B", 1996), rider("Nineteen", "B", 2007), rider("TwentyTwo", "B", 2004), rider("NoYear"),
              rider("TwentyOne", "B", 2005)};
  const QList<RiderAge> ages = riderAges(o.riders, 2026);
  QStringList order;
  QList<int> starsShown;
  for (const RiderAge& a : ages) {
    order << a.rider.name;
    starsShown << potentialStars(a.age);
  }
  EXPECT_EQ(order, (QStringList{"Nineteen", "TwentyOne", "TwentyTwo", "Thirty"}));
  EXPECT_EQ(starsShown, (QList<int>{5, 4, 3, 1}));
  // The average is (30 + 19 + 22 + 21) / 4 = 23.0. Three of them are under 25, but only 19 and 21
  // count as high potential, with five and four stars; 22 has three.
  EXPECT_EQ(ageSummary(o, 2026), QStringLiteral("Average 23.0 · 2 riders under 25 with high potential"));
  o.riders = {rider("Nineteen", "B", 2007), rider("Thirty", "B", 1996)};
  EXPECT_EQ(ageSummary(o, 2026), QStringLiteral("Average 24.5 · 1 rider under 25 with high potential"));
  o.riders = {rider("NoYear")};
  EXPECT_EQ(ageSummary(o, 2026), QStringLiteral("No birth years known yet"));
}

TEST(StrengthsRulesTest, RadarSummaryNamesTheFirstLowestAndHighestAxis) {
  EXPECT_EQ(radarSummary(std::nullopt), QStringLiteral("Appears with rated riders"));
  // Two axes tie at each end, 40 and 81, and the one that comes first on the radar is named.
  // Attributes left at their defaults must not become an extreme.
  RiderAttributes a;
  a.sprint = 40;
  a.resistance = 40;
  a.climbing = 81;
  a.longTtAbility = 81;
  EXPECT_EQ(radarSummary(a), QStringLiteral("Weakest: sprint 40 · strongest: climbing 81"));
  RiderAttributes b;
  b.technicalDescent = 12;
  b.recovery = 99;
  EXPECT_EQ(radarSummary(b), QStringLiteral("Weakest: descending 12 · strongest: recovery 99"));
}

}  // namespace
}  // namespace qor::test
