// The rider filter: its values of a rider, matching, chips, counts, equality
// and the JSON form saved with a rider search.
#include "app/features/peloton/v2/rider_filter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that does not parse to a JSON object comes back as an empty object, without an error, so a
// typo in a case's JSON would read like an empty filter.
QJsonObject parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Gives one line of text without spaces. QJsonObject keeps its keys sorted, so equal objects give
// the same text and the lenient cases can compare strings.
QString compact(const QJsonObject& json) {
  return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// The rider that has a value for each facet and range; tests copy it and change one field, so a
// different result has one cause. Its numbers sit on edges: age 27 is tried both as min and as
// max, and ZRS 312.5 is a half, which shows which way rounding goes.
RiderFilterFacts teamRider() {
  RiderFilterFacts r;
  r.teamId = QStringLiteral("30000000-0000-0000-0000-000000000001");
  r.location = QStringLiteral("Denmark");
  r.category = QStringLiteral("B");
  r.age = 27;
  r.zrs = 312.5;
  r.velo = 1480;
  r.zrlLine = RiderFilterZrlLine{ZrlLeague::women, QStringLiteral("blue"), QStringLiteral("B2")};
  return r;
}

// The counterpart: no team, category, age, ZRS or vELO, and a location that yields no nation code.
// Status is the one facet that still has a value for this rider.
RiderFilterFacts freeRider() {
  RiderFilterFacts r;
  r.location = QStringLiteral("somewhere");
  // A ZRL line left over on a rider without a team must not count.
  r.zrlLine = RiderFilterZrlLine{ZrlLeague::open, QStringLiteral("red"), QStringLiteral("A1")};
  return r;
}

// valueOf answers std::nullopt where a facet has nothing to read, and matching and counting then
// leave the rider out of that facet. Status has an answer either way, "team" or "free".
TEST(RiderFilterValues, EachFacetReadsItsPartOfTheRider) {
  // The team stays on this rider, so the missing values in its rows come from the missing line
  // alone.
  RiderFilterFacts noLine = teamRider();
  noLine.zrlLine.reset();
  // Here the line exists and still holds division B2; league and region are optional inside it and
  // have to be checked one by one.
  RiderFilterFacts noLeague = teamRider();
  noLeague.zrlLine->league.reset();
  noLeague.zrlLine->region.reset();
  struct Case {
    const char* what;
    RiderFilterFacts rider;
    RiderFacet facet;
    std::optional<QString> value;
  };
  // League is turned from its enum into the lower-case word that filters use, and nation from the
  // country name in the location into a code, Denmark to DK. Category, division and team id come
  // out as stored here.
  const Case cases[] = {
      {"team status", teamRider(), RiderFacet::status, QStringLiteral("team")},
      {"free status", freeRider(), RiderFacet::status, QStringLiteral("free")},
      {"category", teamRider(), RiderFacet::category, QStringLiteral("B")},
      {"no category", freeRider(), RiderFacet::category, std::nullopt},
      {"league", teamRider(), RiderFacet::league, QStringLiteral("women")},
      {"league without team", freeRider(), RiderFacet::league, std::nullopt},
      {"league without line", noLine, RiderFacet::league, std::nullopt},
      {"line without league", noLeague, RiderFacet::league, std::nullopt},
      {"region", teamRider(), RiderFacet::region, QStringLiteral("blue")},
      {"region without team", freeRider(), RiderFacet::region, std::nullopt},
      {"line without region", noLeague, RiderFacet::region, std::nullopt},
      {"division", teamRider(), RiderFacet::division, QStringLiteral("B2")},
      {"division without team", freeRider(), RiderFacet::division, std::nullopt},
      {"division without line", noLine, RiderFacet::division, std::nullopt},
      {"nation", teamRider(), RiderFacet::nation, QStringLiteral("DK")},
      {"no nation", freeRider(), RiderFacet::nation, std::nullopt},
      {"team", teamRider(), RiderFacet::team, QStringLiteral("30000000-0000-0000-0000-000000000001")},
      {"no team", freeRider(), RiderFacet::team, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RiderFilter::valueOf(c.rider, c.facet), c.value) << c.what;
  // A location may hold more than a bare country name: the country is still found behind the
  // slash.
  EXPECT_EQ(riderNationCode("Danish / Denmark"), QStringLiteral("DK"));
  EXPECT_EQ(riderNationCode(""), std::nullopt);
}

// Values picked within one facet widen it: A or B lets the B rider in. A rider who lacks the value
// that a set facet or range asks for is left out, however wide the range is.
TEST(RiderFilterMatch, FacetsAndRangesNarrowTheRiders) {
  // Bounds of -1000 to 1000 would hold a real age, so when they refuse this rider the missing
  // value is the cause.
  RiderFilterFacts noAge = teamRider();
  noAge.age.reset();
  // ZRS is rounded before it is compared: 399.5 becomes 400, which is over a max of 399 and within
  // a max of 400. Cutting the fraction off would give 399 and let the rider into the first range.
  RiderFilterFacts roundsUp = teamRider();
  roundsUp.zrs = 399.5;
  // The optional does hold a value here, so a check for presence alone would let the NaN through
  // to the rounding.
  RiderFilterFacts notANumber = teamRider();
  notANumber.zrs = std::nan("");
  // toggle and withRange return a new filter and leave this one as it is, so the cases below can
  // build on the same empty filter.
  const RiderFilter none = RiderFilter::empty();
  struct Case {
    const char* what;
    RiderFilter filter;
    RiderFilterFacts rider;
    bool matches;
  };
  // The range 313 to 313 pins the half: 312.5 goes up to 313, where rounding to the even neighbour
  // would give 312 and miss. Bounds are not put in order, so 40 to 20 holds no age. Passing {} as
  // the bounds removes a range, and a facet toggled back to no values stops filtering.
  const Case cases[] = {
      {"empty filter", none, freeRider(), true},
      {"status free, free rider", none.toggle(RiderFacet::status, "free"), freeRider(), true},
      {"status free, team rider", none.toggle(RiderFacet::status, "free"), teamRider(), false},
      {"category A or B", none.toggle(RiderFacet::category, "A").toggle(RiderFacet::category, "B"), teamRider(), true},
      {"category is case-sensitive", none.toggle(RiderFacet::category, "b"), teamRider(), false},
      {"category without one", none.toggle(RiderFacet::category, "B"), freeRider(), false},
      {"league of a free rider", none.toggle(RiderFacet::league, "open"), freeRider(), false},
      {"region of a free rider", none.toggle(RiderFacet::region, "red"), freeRider(), false},
      {"division of a free rider", none.toggle(RiderFacet::division, "A1"), freeRider(), false},
      {"team of a free rider", none.toggle(RiderFacet::team, "x"), freeRider(), false},
      {"nation without a code", none.toggle(RiderFacet::nation, "\u2014"), freeRider(), false},
      {"nation", none.toggle(RiderFacet::nation, "DK"), teamRider(), true},
      {"facet toggled off again", none.toggle(RiderFacet::status, "free").toggle(RiderFacet::status, "free"),
       teamRider(), true},
      {"age at max", none.withRange(RiderRange::age, RiderRangeBounds{20, 27}), teamRider(), true},
      {"age at min", none.withRange(RiderRange::age, RiderRangeBounds{27, 30}), teamRider(), true},
      {"age above", none.withRange(RiderRange::age, RiderRangeBounds{20, 26}), teamRider(), false},
      {"no age", none.withRange(RiderRange::age, RiderRangeBounds{-1000, 1000}), noAge, false},
      {"no ZRS", none.withRange(RiderRange::zrs, RiderRangeBounds{-1000, 1000}), freeRider(), false},
      {"ZRS not a number", none.withRange(RiderRange::zrs, RiderRangeBounds{-1000, 1000}), notANumber, false},
      {"no vELO", none.withRange(RiderRange::velo, RiderRangeBounds{-1000, 1000}), freeRider(), false},
      {"ZRS rounds up past max", none.withRange(RiderRange::zrs, RiderRangeBounds{0, 399}), roundsUp, false},
      {"ZRS rounds to max", none.withRange(RiderRange::zrs, RiderRangeBounds{0, 400}), roundsUp, true},
      {"312.5 rounds to 313", none.withRange(RiderRange::zrs, RiderRangeBounds{313, 313}), teamRider(), true},
      {"reversed range", none.withRange(RiderRange::age, RiderRangeBounds{40, 20}), teamRider(), false},
      {"range removed", none.withRange(RiderRange::age, RiderRangeBounds{0, 1}).withRange(RiderRange::age, {}),
       teamRider(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.filter.matches(c.rider), c.matches) << c.what;
}

// Skipping a facet is what makes option counts useful: a number tells how many riders an option
// has under the other conditions, not under the choice already made in its own facet.
TEST(RiderFilterMatch, SkipIgnoresOnlyThatFacetAndCountsUseIt) {
  // teamRider is a B aged 27 and fails this filter by category alone, so skipping category lets it
  // in. The 19-year-old fails the range as well and stays out.
  const RiderFilter filter =
      RiderFilter::empty().toggle(RiderFacet::category, "A").withRange(RiderRange::age, RiderRangeBounds{25, 30});
  RiderFilterFacts young = teamRider();
  young.age = 19;
  EXPECT_FALSE(filter.matches(teamRider()));
  EXPECT_TRUE(filter.matches(teamRider(), RiderFacet::category));
  EXPECT_FALSE(filter.matches(young, RiderFacet::category));  // ranges still apply

  RiderFilterFacts a = teamRider();
  a.category = QStringLiteral("A");
  RiderFilterFacts c = teamRider();
  c.category = QStringLiteral("C");
  RiderFilterFacts noCategory = teamRider();
  noCategory.category.reset();
  // Counting category here drops `young` by age and finds nothing to count for noCategory. That
  // leaves one A, the two plain team riders as B, and one C, although the filter itself asks for
  // A.
  const QList<RiderFilterFacts> riders = {a, teamRider(), teamRider(), c, young, noCategory};
  const QMap<QString, int> expected = {{"A", 1}, {"B", 2}, {"C", 1}};
  EXPECT_EQ(filter.counts(riders, RiderFacet::category), expected);
  // With no facet skipped the category A applies too, and of the six riders just `a` is left.
  EXPECT_EQ(filter.apply(riders).size(), 1);
  EXPECT_EQ(filter.apply(riders).first().category, QStringLiteral("A"));

  // Views of another type go through their projection, order kept.
  const QList<int> ids = {0, 1, 2, 3, 4, 5};
  // No age range here, so index 4 passes. Index 0 is an A and index 5 has no category, which
  // leaves 1 to 4.
  const RiderFilter b = RiderFilter::empty().toggle(RiderFacet::category, "B").toggle(RiderFacet::category, "C");
  EXPECT_EQ(b.apply(ids, [&](int i) { return riders[i]; }), (QList<int>{1, 2, 3, 4}));  // young is a B too
}

// Equality goes by what a filter selects, not by how it was put together: the order of picks and
// facets emptied again play no part. The hash must follow the same rule, or equal filters could
// sit in a set twice.
TEST(RiderFilterEdits, ToggleKeepsPlacesAndEqualityIgnoresOrder) {
  const RiderFilter on = RiderFilter::empty().toggle(RiderFacet::status, "free");
  // Taking out the last value leaves the facet stored without values. isEmpty, activeGroups,
  // toJson, equality and the hash have to look past such an entry.
  const RiderFilter off = on.toggle(RiderFacet::status, "free");
  EXPECT_EQ(off, RiderFilter::empty());
  EXPECT_EQ(qHash(off), qHash(RiderFilter::empty()));
  EXPECT_TRUE(off.isEmpty());
  EXPECT_EQ(off.activeGroups(), 0);
  EXPECT_TRUE(off.toJson().isEmpty());
  ASSERT_EQ(off.facets().size(), 1);                              // the emptied facet keeps its place
  EXPECT_TRUE(on.of(RiderFacet::status) == QStringList{"free"});  // the source is unchanged

  const RiderFilter x = RiderFilter::empty()
                            .toggle(RiderFacet::team, "t1")
                            .toggle(RiderFacet::category, "A")
                            .toggle(RiderFacet::category, "B")
                            .withRange(RiderRange::age, RiderRangeBounds{20, 30})
                            .withRange(RiderRange::zrs, RiderRangeBounds{1, 2});
  // The same choices as x in reverse order, plus a nation switched on and off again.
  const RiderFilter y = RiderFilter::empty()
                            .withRange(RiderRange::zrs, RiderRangeBounds{1, 2})
                            .withRange(RiderRange::age, RiderRangeBounds{20, 30})
                            .toggle(RiderFacet::category, "B")
                            .toggle(RiderFacet::category, "A")
                            .toggle(RiderFacet::team, "t1")
                            .toggle(RiderFacet::nation, "DK")
                            .toggle(RiderFacet::nation, "DK");
  EXPECT_EQ(x, y);
  EXPECT_EQ(qHash(x), qHash(y));
  // Team, category, age and ZRS make four; two values in category still count as one group.
  EXPECT_EQ(x.activeGroups(), 4);
  EXPECT_FALSE(x == x.withRange(RiderRange::age, RiderRangeBounds{20, 31}));
  EXPECT_FALSE(x == x.toggle(RiderFacet::category, "C"));
  EXPECT_FALSE(x == x.withRange(RiderRange::velo, RiderRangeBounds{20, 30}));
  // x and y fall together, so three entries leave two.
  const QSet<RiderFilter> set = {x, y, RiderFilter::empty()};
  EXPECT_EQ(set.size(), 2);

  // A changed facet goes back to its own place, a new one last.
  const RiderFilter moved = x.toggle(RiderFacet::category, "C").toggle(RiderFacet::nation, "SE");
  // The size is asserted, not expected, because the next lines index into the list.
  ASSERT_EQ(moved.facets().size(), 3);
  EXPECT_EQ(moved.facets()[0].first, RiderFacet::team);
  EXPECT_EQ(moved.facets()[1].first, RiderFacet::category);
  EXPECT_EQ(moved.facets()[2].first, RiderFacet::nation);
  EXPECT_EQ(moved.of(RiderFacet::category), (QStringList{"A", "B", "C"}));
  // Editing a facet shares the ranges, editing a range shares the facets.
  EXPECT_TRUE(moved.ranges().isSharedWith(x.ranges()));
  EXPECT_TRUE(x.withRange(RiderRange::velo, RiderRangeBounds{0, 1}).facets().isSharedWith(x.facets()));
}

// A chip carries its text and the whole filter as it would be without the chip's group, so
// removing a chip means taking over `without`.
TEST(RiderFilterChips, OneChipPerGroupEachRemovingItsGroup) {
  const QHash<QString, QString> teams = {{"t1", "Ventoux Velo"}};
  const RiderFilter filter = RiderFilter::empty()
                                 .toggle(RiderFacet::category, "B")
                                 .toggle(RiderFacet::category, "A")
                                 .toggle(RiderFacet::status, "free")
                                 .toggle(RiderFacet::nation, "DK")
                                 .toggle(RiderFacet::nation, "DK")  // emptied: no chip
                                 .toggle(RiderFacet::team, "t1")
                                 .toggle(RiderFacet::team, "gone")
                                 .withRange(RiderRange::age, RiderRangeBounds{20, 30})
                                 .withRange(RiderRange::velo, RiderRangeBounds{-5, 1200});
  // The caller words the values, since team names are known outside the filter; chips adds the
  // group's name and joins the parts.
  const QList<RiderFilterChip> chips =
      filter.chips([&](RiderFacet f, const QString& v) { return riderFacetLabel(f, v, teams); });
  QStringList texts;
  for (const RiderFilterChip& chip : chips) texts.append(chip.text);
  // Facets come first, in the order they were first picked, then the ranges. Values inside a chip
  // keep their picked order too, so B stands before A here, unlike in the JSON.
  EXPECT_EQ(texts, (QStringList{"Category B, A", "Status Free agent", "Team Ventoux Velo, Team", "Age 20\u201330",
                                "vELO -5\u20131200"}));
  ASSERT_EQ(chips.size(), 5);
  EXPECT_EQ(chips[0].without, filter.withoutFacet(RiderFacet::category));
  EXPECT_TRUE(chips[0].without.of(RiderFacet::category).isEmpty());
  EXPECT_EQ(chips[0].without.activeGroups(), 4);
  EXPECT_EQ(chips[3].without.range(RiderRange::age), std::nullopt);
  EXPECT_EQ(chips[3].without.activeGroups(), 4);

  const RiderFilter unknownTeam = RiderFilter::empty().toggle(RiderFacet::team, "nobody");
  // The doubled word is the group's name followed by the label for a team whose name is not known.
  EXPECT_EQ(
      unknownTeam.chips([&](RiderFacet f, const QString& v) { return riderFacetLabel(f, v, teams); }).first().text,
      QStringLiteral("Team Team"));
}

TEST(RiderFilterChips, ValueLabels) {
  const QHash<QString, QString> teams = {{"t1", "Ventoux Velo"}};
  struct Case {
    RiderFacet facet;
    const char* value;
    const char* label;
  };
  // League and region are recognised whatever their case, and the league also with spaces around
  // it; a word they do not know is shown unchanged. Status treats what is not "free" as being on a
  // team. Category, division and nation values are their own labels.
  const Case cases[] = {
      {RiderFacet::status, "free", "Free agent"}, {RiderFacet::status, "team", "On a team"},
      {RiderFacet::status, "other", "On a team"}, {RiderFacet::league, "open", "Open"},
      {RiderFacet::league, " Women ", "Women"},   {RiderFacet::league, "mixed", "mixed"},
      {RiderFacet::region, "purple", "Purple"},   {RiderFacet::region, "YELLOW", "Yellow"},
      {RiderFacet::region, "orange", "orange"},   {RiderFacet::team, "t1", "Ventoux Velo"},
      {RiderFacet::team, "t2", "Team"},           {RiderFacet::category, "A", "A"},
      {RiderFacet::division, "B2", "B2"},         {RiderFacet::nation, "DK", "DK"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(riderFacetLabel(c.facet, QString::fromUtf8(c.value), teams), QString::fromUtf8(c.label)) << c.value;
  }
}

TEST(RiderFilterJson, WritesSortedValuesAndReadsItBack) {
  const RiderFilter filter = RiderFilter::empty()
                                 .withRange(RiderRange::age, RiderRangeBounds{20, 30})
                                 .toggle(RiderFacet::team, "t2")
                                 .toggle(RiderFacet::status, "free")
                                 .toggle(RiderFacet::category, "B")
                                 .toggle(RiderFacet::category, "A")
                                 .toggle(RiderFacet::category, "a")
                                 .toggle(RiderFacet::league, "open")
                                 .toggle(RiderFacet::league, "open")
                                 .withRange(RiderRange::zrs, RiderRangeBounds{-3, 400});
  const QJsonObject json = filter.toJson();
  // Ranges lie beside the facets under keys that start with range_, as a pair of min and max. The
  // league was toggled off again, so it gets no key.
  EXPECT_EQ(json.keys(), (QStringList{"category", "range_age", "range_zrs", "status", "team"}));
  // Sorting goes by character code, capitals before small letters, so the picked order B, A, a is
  // written as A, B, a.
  EXPECT_EQ(json.value("category").toArray(), (QJsonArray{"A", "B", "a"}));
  EXPECT_EQ(json.value("range_age").toArray(), (QJsonArray{20, 30}));
  EXPECT_EQ(json.value("range_zrs").toArray(), (QJsonArray{-3, 400}));
  EXPECT_EQ(json.value("status").toArray(), (QJsonArray{"free"}));

  // `back` holds three facets and `filter` four, as the emptied league is not written. Equality
  // passes over that, so the round trip holds.
  const RiderFilter back = RiderFilter::fromJson(json);
  EXPECT_EQ(back, filter);
  EXPECT_EQ(back.toJson(), json);
  // Read facets come in index order whatever the saved order.
  ASSERT_EQ(back.facets().size(), 3);
  EXPECT_EQ(back.facets()[0].first, RiderFacet::status);
  EXPECT_EQ(back.facets()[1].first, RiderFacet::category);
  EXPECT_EQ(back.facets()[2].first, RiderFacet::team);
  // Through text, as it is stored in a saved search.
  const QByteArray stored = QJsonDocument(json).toJson();
  EXPECT_EQ(RiderFilter::fromJson(QJsonDocument::fromJson(stored).object()), filter);
}

TEST(RiderFilterJson, ReadsAnyInputLeniently) {
  struct Case {
    const char* json;
    const char* rewritten;  // the read filter written again
    int facets;             // facets stored, even with empty sets
  };
  // An array keeps its strings, once each, and drops other entries; it stores the facet even when
  // nothing is left, while a value that is not an array stores none. A range needs exactly two
  // numbers. They are cut toward zero, so 250.9 becomes 250 and -0.5 becomes 0, and held within
  // int, so 1e20 ends at 2147483647.
  const Case cases[] = {
      {R"({})", R"({})", 0},
      {R"({"status": "free"})", R"({})", 0},
      {R"({"status": ["free", 3, null, {"a": 1}, "free"]})", R"({"status":["free"]})", 1},
      {R"({"status": []})", R"({})", 1},
      {R"({"status": [1, 2]})", R"({})", 1},
      {R"({"nation": ["SE", "DK"], "colour": ["red"], "range_height": [1, 2]})", R"({"nation":["DK","SE"]})", 1},
      {R"({"range_zrs": [250.9, 400]})", R"({"range_zrs":[250,400]})", 0},
      {R"({"range_zrs": [-250.9, -0.5]})", R"({"range_zrs":[-250,0]})", 0},
      {R"({"range_zrs": [400]})", R"({})", 0},
      {R"({"range_zrs": "250-400"})", R"({})", 0},
      {R"({"range_zrs": [250, 300, 400]})", R"({})", 0},
      {R"({"range_zrs": ["250", 400]})", R"({})", 0},
      {R"({"range_zrs": [true, 400]})", R"({})", 0},
      {R"({"range_age": [40, 20]})", R"({"range_age":[40,20]})", 0},
      {R"({"range_velo": [-1e20, 1e20]})", R"({"range_velo":[-2147483648,2147483647]})", 0},
      {R"({"team": null, "league": {"open": true}, "region": "red"})", R"({})", 0},
  };
  for (const Case& c : cases) {
    const RiderFilter filter = RiderFilter::fromJson(parse(c.json));
    EXPECT_EQ(compact(filter.toJson()), QString::fromUtf8(c.rewritten)) << c.json;
    EXPECT_EQ(filter.facets().size(), c.facets) << c.json;
  }
  // A reversed range is kept as read and counts as active, although it matches no rider.
  EXPECT_EQ(RiderFilter::fromJson(parse(R"({"range_age": [40, 20]})")).activeGroups(), 1);
}

}  // namespace
}  // namespace qor
