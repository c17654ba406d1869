// What the filter panel's sections offer: the rows of each facet with their
// counts and search rule, the rider type counts, the slider spans and what a
// slider move does to the filter, and what the filter reads of a rider.
#include "app/features/peloton/v2/rider_filter_facts.h"
#include "app/features/peloton/v2/rider_filter_sections.h"
#include "tests/app/features/peloton/filter_panel/filter_panel_riders.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::demoFilterRiders;
using test::demoFilterTeamNames;

// Gives every call a fresh list built from the same six demo riders, so a test can change its own
// list without touching another's. The tests address riders by position in it: 0 is a team rider
// from Denmark, 2 a Spaniard, 4 has no ZRL line.
QList<RiderFilterFacts> demoFacts() {
  return riderFilterFacts(demoFilterRiders());
}

// Takes the order and the search rule from the facet's own section spec, so the expected rows
// below check that spec together with riderFacetRows. Leaving out the riders means the six demo
// riders; an empty search means no text is set.
RiderFacetRows rowsOf(const RiderFilter& filter, RiderFacet facet, const QString& search = {},
                      const QList<RiderFilterFacts>& riders = demoFacts()) {
  const RiderFacetSectionSpec spec = riderFacetSectionSpec(facet);
  return riderFacetRows(filter, riders, facet, spec.order, spec.searchable, search, demoFilterTeamNames());
}

TEST(RiderFilterFactsTest, ReadsTheTeamLineOnlyForTeamRidersAndKnownRegions) {
  const QList<RiderFilterFacts> facts = demoFacts();
  ASSERT_EQ(facts.size(), 6);
  EXPECT_EQ(RiderFilter::valueOf(facts[0], RiderFacet::division), QStringLiteral("B2"));
  EXPECT_EQ(RiderFilter::valueOf(facts[0], RiderFacet::league), QStringLiteral("women"));
  // The backend wrote "Red": the filter offers the region's wire key.
  EXPECT_EQ(RiderFilter::valueOf(facts[2], RiderFacet::region), QStringLiteral("red"));
  EXPECT_EQ(RiderFilter::valueOf(facts[0], RiderFacet::nation), QStringLiteral("DK"));
  EXPECT_EQ(RiderFilter::rangeValueOf(facts[0], RiderRange::zrs), 410);
  EXPECT_EQ(RiderFilter::rangeValueOf(facts[0], RiderRange::age), 24);
  // Holds only while the demo rider at position 4 keeps no ZRL line, so reordering the demo riders
  // breaks this line and the indexed ones above it.
  EXPECT_FALSE(facts[4].zrlLine.has_value());

  // A ZRL line left on a free agent, an unknown region and a line that names
  // no division give no values (never an empty option).
  PelotonRiderView odd = demoFilterRiders()[0];
  // Works on a copy of the first demo rider, which must have a ZRL line, as the line is
  // dereferenced without a check.
  odd.zrlLine->region = QStringLiteral("APAC");
  odd.zrlLine->category.reset();
  odd.zrlLine->divisionNo.reset();
  const RiderFilterFacts oddFacts = riderFilterFacts(odd);
  EXPECT_EQ(RiderFilter::valueOf(oddFacts, RiderFacet::region), std::nullopt);
  EXPECT_EQ(RiderFilter::valueOf(oddFacts, RiderFacet::division), std::nullopt);
  PelotonRiderView free = odd;
  // The team id is the only thing that differs from the rider above and the ZRL line itself is
  // still set, so having no team is what makes the facts drop the line.
  free.entry.teamId.reset();
  EXPECT_FALSE(riderFilterFacts(free).zrlLine.has_value());
}

// Runs one table over several facets. The counts map has no key for a value without riders,
// instead of a zero: with category A picked, D is still listed but missing from the counts.
// Picking D4 leaves A1 and B2 at 2 each, because a facet's own pick does not narrow its own
// counts.
TEST(RiderFacetRowsTest, FixedOrdersCountsAndPickedValues) {
  struct Case {
    const char* what;
    RiderFilter filter;
    RiderFacet facet;
    QStringList values;
    QMap<QString, int> counts;
  };
  // Both category A riders are on teams, so with this filter the status facet counts team 2 and
  // free not at all, and the divisions drop from 2 each to 1 each.
  const RiderFilter catA = RiderFilter::empty().toggle(RiderFacet::category, QStringLiteral("A"));
  const Case cases[] = {
      {"status in its fixed order", RiderFilter::empty(), RiderFacet::status, {"free", "team"}, {{"free", 2}, {"team", 4}}},
      {"the five regions always, counted or not", RiderFilter::empty(), RiderFacet::region,
       {"red", "yellow", "green", "blue", "purple"}, {{"red", 2}, {"blue", 2}}},
      {"a facet never counts against itself", catA, RiderFacet::category, {"A", "B", "C", "D"},
       {{"A", 2}, {"B", 2}, {"C", 1}}},
      {"other facets count only what the pick leaves", catA, RiderFacet::status, {"free", "team"}, {{"team", 2}}},
      {"divisions by count", catA, RiderFacet::division, {"A1", "B2"}, {{"A1", 1}, {"B2", 1}}},
      {"a picked value no rider has stays, at the end, with no count",
       RiderFilter::empty().toggle(RiderFacet::division, QStringLiteral("D4")), RiderFacet::division,
       {"A1", "B2", "D4"}, {{"A1", 2}, {"B2", 2}}},
      {"teams by count", RiderFilter::empty().toggle(RiderFacet::status, QStringLiteral("team")), RiderFacet::team,
       {test::kHarbourTeam, test::kSummitTeam}, {{test::kHarbourTeam, 2}, {test::kSummitTeam, 2}}},
  };
  for (const Case& c : cases) {
    const RiderFacetRows rows = rowsOf(c.filter, c.facet);
    EXPECT_EQ(rows.values, c.values) << c.what;
    EXPECT_EQ(rows.counts, c.counts) << c.what;
    // No case sets a search text or lists more than eight values, so even a searchable facet such
    // as team shows no field here.
    EXPECT_FALSE(rows.searchField) << c.what;
  }
}

TEST(RiderFacetRowsTest, HighestCountFirst) {
  QList<RiderFilterFacts> riders = demoFacts();
  // Each entry in the list counts as a rider, repeated or not: the six demo riders hold two Danes,
  // and the second copy of rider 0 makes three.
  const RiderFilterFacts extra = riders[2];  // a second Spaniard and a third Dane
  riders << extra << riders[0];
  const RiderFacetRows rows = rowsOf(RiderFilter::empty(), RiderFacet::nation, {}, riders);
  EXPECT_EQ(rows.values, (QStringList{"DK", "ES", "BE", "DE"}));
  EXPECT_EQ(rows.counts.value("DK"), 3);
}

// Twelve countries: eight rows and the search field; a search narrows by the
// label in any case; the field stays while a text is set, however few values
// it leaves, so the text can always be seen and cleared.
TEST(RiderFacetRowsTest, SearchableFacetsShowEightRowsAndKeepTheirFieldWhileSearched) {
  const QStringList countries = {"Denmark", "France", "Germany", "Spain",  "Italy",     "Norway",
                                 "Sweden",  "Belgium", "Austria", "Poland", "Australia", "Japan"};
  QList<RiderFilterFacts> riders;
  for (const QString& country : countries) {
    // Only the location is set, which is enough for the nation facet: it turns the country name
    // into a two-letter code, so France is offered as FR.
    RiderFilterFacts r;
    r.location = country;
    riders << r;
  }
  struct Case {
    const char* what;
    RiderFilter filter;
    QString search;
    qsizetype rows;
    bool field;
    bool nothing;
  };
  // Japan is the last of the twelve and each country has one rider, so JP falls outside the first
  // eight and shows only because it is picked: 8 + 1 = 9 rows.
  const RiderFilter pickedJapan = RiderFilter::empty().toggle(RiderFacet::nation, QStringLiteral("JP"));
  const Case cases[] = {
      {"no text", RiderFilter::empty(), "", 8, true, false},
      {"f r in lower case", RiderFilter::empty(), "fr", 1, true, false},
      {"F R in capitals, padded", RiderFilter::empty(), "  FR ", 1, true, false},
      {"a text that matches nothing", RiderFilter::empty(), "zz", 0, true, true},
      {"a picked value past the first eight stays listed", pickedJapan, "", 9, true, false},
  };
  // The padded search must give the same single row as the plain one, so the spaces around the
  // text are trimmed before matching. With "zz" nothing matches: no rows, nothingToPick set, yet
  // the field remains.
  for (const Case& c : cases) {
    const RiderFacetRows rows = rowsOf(c.filter, RiderFacet::nation, c.search, riders);
    EXPECT_EQ(rows.values.size(), c.rows) << c.what;
    EXPECT_EQ(rows.searchField, c.field) << c.what;
    EXPECT_EQ(rows.nothingToPick, c.nothing) << c.what;
  }
  EXPECT_EQ(rowsOf(RiderFilter::empty(), RiderFacet::nation, "fr", riders).values, QStringList{"FR"});
  EXPECT_TRUE(rowsOf(pickedJapan, RiderFacet::nation, "", riders).values.contains("JP"));

  // Eight or fewer values on offer and no text: no field.
  EXPECT_FALSE(rowsOf(RiderFilter::empty(), RiderFacet::nation, {}, riders.mid(0, 8)).searchField);
  // A team search matches the team's name, not its id.
  const RiderFacetRows teams = rowsOf(RiderFilter::empty(), RiderFacet::team, "summit");
  EXPECT_EQ(teams.values, QStringList{test::kSummitTeam});
  // The demo riders have just two teams, too few for a field by themselves; the search text alone
  // brings it up.
  EXPECT_TRUE(teams.searchField);
}

TEST(RiderTypeCountsTest, CountsEveryStoredTypeAmongTheMatchingRiders) {
  const QList<PelotonRiderView> views = demoFilterRiders();
  // The facts come from these same views, as the views supply the rider types and the facts are
  // what the filter is checked against. Both lists must describe the same riders.
  const QList<RiderFilterFacts> facts = riderFilterFacts(views);
  EXPECT_EQ(riderTypeCounts(RiderFilter::empty(), views, facts),
            (QHash<QString, int>{{"climber", 2}, {"sprinter", 1}, {"classics", 1}, {"puncher", 1}}));
  const RiderFilter free = RiderFilter::empty().toggle(RiderFacet::status, QStringLiteral("free"));
  // Two demo riders are free agents but only one type is counted, so a rider without a stored type
  // adds nothing, and types that drop to zero leave the hash.
  EXPECT_EQ(riderTypeCounts(free, views, facts), (QHash<QString, int>{{"puncher", 1}}));
}

TEST(RiderRangeSpanTest, SpansOfThePresentValuesOnly) {
  const QList<RiderFilterFacts> facts = demoFacts();
  struct Case {
    const char* what;
    QList<RiderFilterFacts> riders;
    RiderRange range;
    std::optional<std::pair<int, int>> span;
  };
  // A change made through the loop detaches this copy, so the shared facts keep their ages and
  // vELO values for the other cases.
  QList<RiderFilterFacts> sameAge = facts;
  for (RiderFilterFacts& r : sameAge) r.age = 30;
  QList<RiderFilterFacts> noVelo = facts;
  for (RiderFilterFacts& r : noVelo) r.velo.reset();
  const Case cases[] = {
      {"ages, the rider without one left out", facts, RiderRange::age, std::pair{22, 35}},
      {"ZRS rounded", facts, RiderRange::zrs, std::pair{220, 410}},
      {"vELO", facts, RiderRange::velo, std::pair{1310, 1620}},
      {"everyone the same age: no slider", sameAge, RiderRange::age, std::nullopt},
      {"nobody with a vELO: no slider", noVelo, RiderRange::velo, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<RiderRangeSpan> span = riderRangeSpan(c.riders, c.range);
    // Stops the test on a mismatch, so the block below can read both spans after checking just
    // one.
    ASSERT_EQ(span.has_value(), c.span.has_value()) << c.what;
    if (span) {
      EXPECT_EQ(span->lo, c.span->first) << c.what;
      EXPECT_EQ(span->hi, c.span->second) << c.what;
    }
  }
}

// The thumbs are rounded before they are compared with the span: 100.2 and 599.6 become 100 and
// 600, the whole span, and the range goes. With 120 and 600 only one end is narrowed, so both
// bounds are stored, the untouched 600 included.
TEST(RiderRangeMovedTest, RoundsTheThumbsAndDropsAFullSpan) {
  const RiderRangeSpan span{100, 600};
  // Starts with a range already set, so the cases that expect none prove a removal and not just
  // that nothing was added.
  const RiderFilter withZrs = RiderFilter::empty().withRange(RiderRange::zrs, RiderRangeBounds{200, 300});
  struct Case {
    const char* what;
    RiderFilter from;
    double start;
    double end;
    std::optional<RiderRangeBounds> range;
  };
  const Case cases[] = {
      {"a narrowed stretch, rounded half away from zero", RiderFilter::empty(), 150.5, 399.4,
       RiderRangeBounds{151, 399}},
      {"back to the full span removes the range", withZrs, 100.2, 599.6, std::nullopt},
      {"past the ends counts as the full span", withZrs, 90, 610, std::nullopt},
      {"only the lower thumb moved", RiderFilter::empty(), 120, 600, RiderRangeBounds{120, 600}},
  };
  for (const Case& c : cases) {
    const RiderFilter moved = riderRangeMoved(c.from, RiderRange::zrs, span, c.start, c.end);
    EXPECT_EQ(moved.range(RiderRange::zrs), c.range) << c.what;
  }
  // The removed range leaves a filter equal to one that never had it.
  EXPECT_EQ(riderRangeMoved(withZrs, RiderRange::zrs, span, 100, 600), RiderFilter::empty());
  // Equal filters must also hash equally, or a hash container would treat them as different keys.
  // A dropped range may therefore leave no trace in the hash.
  EXPECT_EQ(qHash(riderRangeMoved(withZrs, RiderRange::zrs, span, 100, 600)), qHash(RiderFilter::empty()));
}

// A group is open when it was toggled open or has a selection. Asking with a selection does not
// store anything: the first toggle still goes from closed to open, and the second back to closed.
TEST(RiderFilterPanelStateTest, AGroupWithASelectionStaysOpen) {
  RiderFilterPanelState state;
  EXPECT_FALSE(state.isOpen("status", false));
  EXPECT_TRUE(state.isOpen("status", true));
  state.toggleOpen("status");
  EXPECT_TRUE(state.isOpen("status", false));
  state.toggleOpen("status");
  EXPECT_FALSE(state.isOpen("status", false));
  EXPECT_TRUE(state.isOpen("status", true)) << "folding its head leaves a group with a selection open";
}

}  // namespace
}  // namespace qor
