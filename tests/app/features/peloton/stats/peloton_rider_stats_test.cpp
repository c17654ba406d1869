// The rider figures of the peloton directory built from their table rows,
// the star rating and the sort comparator, as the directory's lists read them.
#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/utils/team_rating.h"
#include "lib/base/log.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor {
namespace {

using Opt = std::optional<int>;

// Text that does not parse gives an empty object without an error, so a typo in a literal shows up
// as a row without an id.
QJsonObject row(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

const QString kA = QStringLiteral("a");
const QString kB = QStringLiteral("b");

// Each case feeds rider a's rows, then adds a clean rider b behind them. A bad value has to blank
// one figure of a, without stopping the read before b's row is reached.
TEST(PelotonRiderStatsTest, RowsAreReadLenientlyOneBadValueBlanksOnlyItself) {
  struct Case {
    const char* name;
    QList<QJsonObject> attributes;
    QList<QJsonObject> riders;
    QList<QJsonObject> stats;
    // Rider a's expected figures; rider b (a clean row in every table) must
    // keep all of its own whatever a's rows hold.
    Opt age, fitness, fatigue, morale, gcPosition;
    // Holds only the ratings that could be read: a null or unusable column has no entry, rather
    // than an entry of 0.
    QMap<QString, int> attrs;
    // Whether a warning is expected. A null, a missing row or a number out of range is silent,
    // while a value of the wrong type or a row without a text id is logged.
    bool logged;
  };
  const QJsonObject bAttrs = row(R"({"rider_id":"b","fitness":60,"fatigue":20,"sprint":70})");
  const QJsonObject bRider = row(R"({"id":"b","birth_year":1990})");
  const QJsonObject bStats = row(R"({"rider_id":"b","morale":77,"gc_position":2})");
  // With 2026 as the current year, a birth year of 1990.5 is cut to 1990 and gives age 36.
  // Fractions are cut towards zero, so 80.9 becomes 80 and -3.7 becomes -3.
  const Case cases[] = {
      {"all present, fractions truncated",
       {row(R"({"rider_id":"a","fitness":80.9,"fatigue":15,"sprint":72.6,"climbing":-3.7,"time_trial":null})")},
       {row(R"({"id":"a","birth_year":1990.5})")},
       {row(R"({"rider_id":"a","morale":64,"gc_position":4})")},
       36, 80, 15, 64, 4, {{"SPR", 72}, {"CLM", -3}}, false},
      {"no rows at all", {}, {}, {}, {}, {}, {}, {}, {}, {}, false},
      {"text in a rating column is missing, the rest stays",
       {row(R"({"rider_id":"a","fitness":"80","fatigue":15,"sprint":"fast","climbing":50})")},
       {row(R"({"id":"a","birth_year":1990})")},
       {row(R"({"rider_id":"a","morale":64})")},
       36, {}, 15, 64, {}, {{"CLM", 50}}, true},
      {"wrong types in the rider and stats rows",
       {row(R"({"rider_id":"a","fitness":70,"fatigue":10})")},
       {row(R"({"id":"a","birth_year":"1990"})")},
       {row(R"({"rider_id":"a","morale":true,"gc_position":[1]})")},
       {}, 70, 10, {}, {}, {}, true},
      {"a row whose id is not a text is skipped",
       {row(R"({"rider_id":7,"fitness":70,"fatigue":10})")},
       {row(R"({"id":{"x":1},"birth_year":1990})")},
       {row(R"({"morale":50})")},
       {}, {}, {}, {}, {}, {}, true},
      {"a later row of the same rider replaces the earlier one",
       {row(R"({"rider_id":"a","fitness":10,"fatigue":1})"), row(R"({"rider_id":"a","fitness":90})")},
       {},
       {row(R"({"rider_id":"a","morale":1})"), row(R"({"rider_id":"a","morale":2})")},
       {}, 90, {}, 2, {}, {}, false},
      {"a birth year past the int range saturates and gives no age",
       {}, {row(R"({"id":"a","birth_year":1e20})")}, {}, {}, {}, {}, {}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created anew for each case, so a line logged by one case cannot satisfy the next.
    LogCapture logs;
    QList<QJsonObject> attributes = c.attributes, riders = c.riders, stats = c.stats;
    attributes.append(bAttrs);
    riders.append(bRider);
    stats.append(bStats);
    const PelotonStatsMap map = buildPelotonRiderStats(attributes, riders, 2026, {kA, kB}, stats, {});
    // Both riders are listed in the order asked for, even when a has no row in any table.
    ASSERT_EQ(map.ids(), (QStringList{kA, kB}));
    const PelotonRiderStats a = map.value(kA);
    EXPECT_EQ(a.age, c.age);
    EXPECT_EQ(a.fitness, c.fitness);
    EXPECT_EQ(a.fatigue, c.fatigue);
    EXPECT_EQ(a.morale, c.morale);
    EXPECT_EQ(a.gcPosition, c.gcPosition);
    EXPECT_EQ(a.attrs, c.attrs);
    EXPECT_EQ(logs.contains(u"[PelotonStats]"), c.logged) << logs.lines().join('\n').toStdString();
    const PelotonRiderStats b = map.value(kB);
    EXPECT_EQ(b.age, 36);
    EXPECT_EQ(b.fitness, 60);
    EXPECT_EQ(b.attr(QStringLiteral("SPR")), 70);
    EXPECT_EQ(b.morale, 77);
    EXPECT_EQ(b.gcPosition, 2);
  }
}

TEST(PelotonRiderStatsTest, AgeStarsAndDistinctRiders) {
  struct Case {
    double birthYear;
    Opt age;
  };
  // The year is 2025, so these are ages 11, 12, 80, 81 and -5. Only 12 and 80 are kept: both ends
  // of the range count, and anything outside it is shown as no age.
  for (const Case& c : {Case{2014, {}}, Case{2013, 12}, Case{1945, 80}, Case{1944, {}}, Case{2030, {}}}) {
    const PelotonStatsMap map =
        buildPelotonRiderStats({}, {QJsonObject{{"id", "a"}, {"birth_year", c.birthYear}}}, 2025, {kA}, {}, {});
    EXPECT_EQ(map.value(kA).age, c.age) << c.birthYear;
  }
  const QHash<QString, std::optional<double>> zrs{{kA, 149.9}, {kB, 450.0}, {"c", 0.0}};
  // b is asked for twice and keeps its first place, so the ids are b, a, c, d. A rider without
  // rows or ZRS still gets an entry, with nothing in it.
  const PelotonStatsMap map = buildPelotonRiderStats({}, {}, 2025, {kB, kA, kB, "c", "d"}, {}, zrs);
  EXPECT_EQ(map.ids(), (QStringList{kB, kA, "c", "d"}));
  EXPECT_EQ(map.value(kA).stars, 1);
  EXPECT_EQ(map.value(kB).stars, 5);
  // A ZRS of 0 means no rating here, not a rating of no stars.
  EXPECT_EQ(map.value("c").stars, std::nullopt);
  EXPECT_EQ(map.value("d"), PelotonRiderStats{});
  EXPECT_EQ(map.value("not listed"), PelotonRiderStats{});
}

TEST(PelotonRiderStatsTest, FreshnessAndClassLabel) {
  struct Fresh {
    Opt fitness, fatigue;
    std::optional<QString> text;
  };
  // The text follows fitness less fatigue: 80 - 15 = 65 is Good, 39 - 9 = 30 is Average and 0 - 50
  // is Very Poor. The pairs 70 and 69, 10 and 9 sit on either side of a band's edge. If one of the
  // two figures is missing there is no text.
  const Fresh fresh[] = {
      {80, 15, "Good"},    {40, 35, "Very Poor"}, {70, 0, "Excellent"}, {39, 9, "Average"},
      {69, 0, "Good"},     {49, 0, "Average"},    {29, 0, "Poor"},      {10, 0, "Poor"},
      {9, 0, "Very Poor"}, {0, 50, "Very Poor"},  {{}, 5, {}},          {80, {}, {}},
  };
  for (const Fresh& f : fresh) {
    PelotonRiderStats s;
    s.fitness = f.fitness;
    s.fatigue = f.fatigue;
    EXPECT_EQ(s.freshness(), f.text) << f.fitness.value_or(-1) << " " << f.fatigue.value_or(-1);
  }
  struct Label {
    Opt position, tier;
    std::optional<QString> text;
  };
  // The tier is only an addition to the position: a tier without a position gives no label at all.
  for (const Label& l : {Label{4, {}, "4"}, Label{3, 2, QStringLiteral("3 \u00b7 D2")}, Label{{}, 2, {}}}) {
    PelotonRiderStats s;
    s.gcPosition = l.position;
    s.gcDivisionTier = l.tier;
    EXPECT_EQ(s.classLabel(), l.text);
  }
}

// The direction has to be passed into the comparator. Negating an ascending result would turn the
// order of the numbers, but would also bring the missing values to the front.
TEST(PelotonRiderStatsTest, MissingValuesSortLastInBothDirections) {
  using V = std::optional<double>;
  for (const bool descending : {false, true}) {
    QList<V> values{5.0, std::nullopt, 2.0, std::nullopt, 3.5};
    std::stable_sort(values.begin(), values.end(),
                     [descending](V a, V b) { return compareMissingLast(a, b, descending) < 0; });
    const QList<V> expected = descending ? QList<V>{5.0, 3.5, 2.0, std::nullopt, std::nullopt}
                                         : QList<V>{2.0, 3.5, 5.0, std::nullopt, std::nullopt};
    EXPECT_EQ(values, expected) << descending;
  }
  // Two missing values must compare as equal, since std::stable_sort needs a consistent order.
  EXPECT_EQ(compareMissingLast(std::nullopt, std::nullopt, true), 0);
  EXPECT_EQ(compareMissingLast(4.0, 4.0, true), 0);
  EXPECT_GT(compareMissingLast(std::nullopt, 1.0, true), 0);
  EXPECT_LT(compareMissingLast(1.0, std::nullopt, false), 0);
}

TEST(TeamRatingTest, StarBandsIncludeTheirLowerBound) {
  struct Case {
    std::optional<double> zrs;
    int stars;
  };
  // The bands start at 150, 250, 350 and 450, and any value above 0 up to the first of them is one
  // star: 149.99 gives 1 and 150 gives 2. Missing, zero, negative and NaN all give 0.
  const Case cases[] = {{std::nullopt, 0}, {0, 0},      {-5, 0},     {0.1, 1},  {149.99, 1},
                        {150, 2},          {249.9, 2},  {250, 3},    {349.5, 3}, {350, 4},
                        {449.9, 4},        {450, 5},    {900, 5},    {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(teamStars(c.zrs), c.stars) << c.zrs.value_or(-1);
}

TEST(TeamRatingTest, AveragesAndOrdering) {
  // An empty roster averages 0 instead of dividing by zero.
  EXPECT_EQ(teamAverageZrs(1000, 0), 0.0);
  EXPECT_EQ(teamAverageZrs(1000, 4), 250.0);
  EXPECT_EQ(teamStars(teamAverageZrs(1000, 4)), 3);
  // The best first: the caller passes the second team as A.
  const auto bestFirst = [](double totalX, int nX, double totalY, int nY) {
    // compareTeamRating puts the lower rating first, so swapping the teams gives a negative result
    // when X is the better one.
    return compareTeamRating(totalY, nY, totalX, nX);
  };
  EXPECT_GT(bestFirst(440 * 3, 3, 455 * 3, 3), 0);  // four stars after five, however close
  EXPECT_LT(bestFirst(420 * 2, 2, 360 * 2, 2), 0);  // two four-star teams: the higher average first
  // Both average 400 (800 / 2 and 1200 / 3): totals and roster sizes do not count by themselves.
  EXPECT_EQ(compareTeamRating(800, 2, 1200, 3), 0);
  EXPECT_LT(compareTeamRating(500, 0, 10, 1), 0);  // an empty roster rates as 0
}

}  // namespace
}  // namespace qor
