// The rider sort: values per key, first directions, the order of rows with
// missing figures and ties, and the column sets.
#include "app/features/peloton/v2/peloton_sort.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

// Checks how rider rows are ordered in the list, and which texts and heights go with its column
// sets. The cases build PelotonSortFacts through this helper and set only the figures they need,
// so an unset figure stands for a missing one. They begin with key names and directions, go on to
// the number read for a key, and then sort short lists whose input order differs from the expected
// one. Results are compared by display name, so rows in one case need names that can be told
// apart.
PelotonSortFacts rider(const char* name) {
  PelotonSortFacts r;
  r.displayName = QString::fromUtf8(name);
  return r;
}

QStringList namesOf(const QList<PelotonSortFacts>& rows) {
  QStringList names;
  for (const PelotonSortFacts& r : rows) names.append(r.displayName);
  return names;
}

// Runs the real sort and reduces its result to names. The last argument tells sortPelotonRiders
// how to get the facts from a row; the rows here are facts already, so it hands them back
// unchanged.
QStringList sorted(const QList<PelotonSortFacts>& rows, SortKey key, bool descending) {
  return namesOf(sortPelotonRiders(rows, PelotonSort{key, descending}, [](const PelotonSortFacts& r) { return r; }));
}

TEST(PelotonSortKeys, NamesIndicesAndFirstDirections) {
  // Must follow the order of the SortKey enumerators, because the loop casts position i to a key:
  // names[1] is "zrs", so the key with value 1 has to be zrs.
  const QStringList names = {"name",      "zrs",       "value",   "age",     "evalStars",   "fitness",
                             "wins",      "classRank", "team",    "morale",  "fitnessPeak", "fatigue",
                             "freshness", "preSeason", "quality", "attrFlt", "attrClm",     "attrSpr",
                             "attrTT",    "attrPwr",   "attrEnd", "attrRec", "attrFtp",     "attrPac",
                             "attrTac",   "attrPos",   "attrAcc", "attrDsc", "attrTec"};
  // Has to be an ASSERT: the loop below indexes names up to kSortKeyCount, so a key added without
  // its name must stop the test before it reads past the end.
  ASSERT_EQ(names.size(), kSortKeyCount);
  // Keys outside this set are expected to start descending, so a new key that starts ascending has
  // to be entered here as well as in names.
  const QSet<QString> ascending = {"name", "team", "classRank", "fatigue", "preSeason", "quality"};
  for (int i = 0; i < kSortKeyCount; ++i) {
    const SortKey key = static_cast<SortKey>(i);
    EXPECT_EQ(sortKeyName(key), names[i]);
    EXPECT_EQ(sortKeyFromName(names[i]), key);
    EXPECT_EQ(sortKeyStartsDescending(key), !ascending.contains(names[i])) << names[i].toStdString();
  }
  // The lookup is case-sensitive: "zrs" is found above, "ZRS" is not. An unknown or empty name
  // gives nullopt instead of a default key, which leaves the choice of a fallback to the caller.
  EXPECT_EQ(sortKeyFromName("ZRS"), std::nullopt);
  EXPECT_EQ(sortKeyFromName(""), std::nullopt);

  struct Label {
    SortKey key;
    const char* label;
  };
  const Label labels[] = {{SortKey::zrs, "ZRS"},      {SortKey::attrTT, "TT"}, {SortKey::attrDsc, "DSC"},
                          {SortKey::attrFlt, "Name"}, {SortKey::age, "Name"},  {SortKey::name, "Name"}};
  for (const Label& l : labels) EXPECT_EQ(sortKeyFallbackLabel(l.key), QString::fromUtf8(l.label));
}

// The steps run on one value, so their order matters. Choosing zrs again flips it to ascending,
// and fatigue then starts ascending and flips to descending. The last step goes from fitness
// descending to classRank ascending, which shows that a new key takes its own first direction and
// not the one in use.
TEST(PelotonSortKeys, ChoosingFlipsTheCurrentKeyAndStartsOthersInTheirDirection) {
  PelotonSort sort;  // the page starts on ZRS, descending
  EXPECT_EQ(sort, (PelotonSort{SortKey::zrs, true}));
  sort = choosePelotonSort(sort, SortKey::zrs);
  EXPECT_EQ(sort, (PelotonSort{SortKey::zrs, false}));
  sort = choosePelotonSort(sort, SortKey::fatigue);
  EXPECT_EQ(sort, (PelotonSort{SortKey::fatigue, false}));
  sort = choosePelotonSort(sort, SortKey::fatigue);
  EXPECT_EQ(sort, (PelotonSort{SortKey::fatigue, true}));
  sort = choosePelotonSort(sort, SortKey::fitness);
  EXPECT_EQ(sort, (PelotonSort{SortKey::fitness, true}));
  sort = choosePelotonSort(sort, SortKey::classRank);
  EXPECT_EQ(sort, (PelotonSort{SortKey::classRank, false}));
}

TEST(PelotonSortValues, EachKeyReadsItsFigure) {
  PelotonSortFacts full = rider("Full");
  full.zrs = 300;
  full.marketValue = 1.5e6;
  full.age = 24;
  full.stars = 4;
  full.fitness = 80;
  full.stageWins = 3;
  full.morale = 60;
  full.fitnessPeak = 90;
  full.fatigue = 30;
  full.divisionTier = 2;
  full.gcPlace = 7;
  // FLT is filled in although attrFlt is expected to have no value below: that key ignores the
  // figure even when the rider has it.
  full.attrs = {{"SPR", 81}, {"CLM", 72}, {"TT", 60}, {"END", 70}, {"ACC", 65}, {"REC", 55}, {"DSC", 50}, {"FLT", 99}};
  // A place without a tier still ranks. Tier 2, place 7 is expected as 2 * 100000 + 7 = 200007; a
  // missing tier counts as 999, so place 4 gives 999 * 100000 + 4 = 99900004, behind the real
  // tiers.
  PelotonSortFacts noTier = rider("NoTier");
  noTier.gcPlace = 4;
  // Freshness is fitness minus fatigue, 80 - 30 = 50 for the full rider. With fatigue unset there
  // is no result, rather than 70 - 0.
  PelotonSortFacts halfFresh = rider("Half");
  halfFresh.fitness = 70;
  // Figures that are not finite count as missing. NaN would break the ordering a sort relies on,
  // as it compares false with everything. For freshness the check has to cover the result too:
  // infinity minus 2 is still infinite.
  PelotonSortFacts broken = rider("Broken");
  broken.zrs = std::nan("");
  broken.fitness = INFINITY;
  broken.fatigue = 2;
  struct Case {
    SortKey key;
    const PelotonSortFacts* rider;
    std::optional<double> value;
  };
  const Case cases[] = {
      {SortKey::zrs, &full, 300},
      {SortKey::value, &full, 1.5e6},
      {SortKey::age, &full, 24},
      {SortKey::evalStars, &full, 4},
      {SortKey::fitness, &full, 80},
      {SortKey::wins, &full, 3},
      {SortKey::morale, &full, 60},
      {SortKey::fitnessPeak, &full, 90},
      {SortKey::fatigue, &full, 30},
      {SortKey::classRank, &full, 200007},
      {SortKey::classRank, &noTier, 99900004},
      {SortKey::classRank, &halfFresh, std::nullopt},
      {SortKey::freshness, &full, 50},
      {SortKey::freshness, &halfFresh, std::nullopt},
      {SortKey::attrSpr, &full, 81},
      {SortKey::attrClm, &full, 72},
      {SortKey::attrTT, &full, 60},
      {SortKey::attrEnd, &full, 70},
      {SortKey::attrAcc, &full, 65},
      {SortKey::attrRec, &full, 55},
      {SortKey::attrDsc, &full, 50},
      {SortKey::attrFlt, &full, std::nullopt},
      {SortKey::attrTec, &full, std::nullopt},
      {SortKey::attrSpr, &noTier, std::nullopt},
      {SortKey::name, &full, std::nullopt},
      {SortKey::team, &full, std::nullopt},
      {SortKey::preSeason, &full, std::nullopt},
      {SortKey::quality, &full, std::nullopt},
      {SortKey::zrs, &broken, std::nullopt},
      {SortKey::freshness, &broken, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pelotonSortValue(c.key, *c.rider), c.value)
        << sortKeyName(c.key).toStdString() << " of " << c.rider->displayName.toStdString();
  }
}

// Missing figures are kept out of the direction flip, and so is the tie-break. Ann and bea share
// 70 and stay in that order both ways, while Cyd with 90 moves from first to third. Names compare
// without case, otherwise "Zed" would come before "abe".
TEST(PelotonSortOrder, MissingLastInBothDirectionsTiesByNameAscending) {
  PelotonSortFacts bea = rider("bea");
  bea.fitness = 70;
  PelotonSortFacts ann = rider("Ann");
  ann.fitness = 70;
  PelotonSortFacts cyd = rider("Cyd");
  cyd.fitness = 90;
  PelotonSortFacts zed = rider("Zed");  // no figures
  PelotonSortFacts abe = rider("abe");  // no figures
  const QList<PelotonSortFacts> rows = {zed, bea, cyd, abe, ann};
  EXPECT_EQ(sorted(rows, SortKey::fitness, true), (QStringList{"Cyd", "Ann", "bea", "abe", "Zed"}));
  EXPECT_EQ(sorted(rows, SortKey::fitness, false), (QStringList{"Ann", "bea", "Cyd", "abe", "Zed"}));
  // No numeric value at all: the name decides.
  EXPECT_EQ(sorted(rows, SortKey::preSeason, false), (QStringList{"abe", "Ann", "bea", "Cyd", "Zed"}));
  // Descending changes nothing here: with no values the rows are all ties, and ties go by
  // ascending name.
  EXPECT_EQ(sorted(rows, SortKey::preSeason, true), (QStringList{"abe", "Ann", "bea", "Cyd", "Zed"}));
  // With the name as the key itself the direction does apply, so the order is fully reversed.
  EXPECT_EQ(sorted(rows, SortKey::name, true), (QStringList{"Zed", "Cyd", "bea", "Ann", "abe"}));
  // Riders whose names are equal keep their given order.
  PelotonSortFacts ann2 = rider("ANN");
  ann2.fitness = 70;
  ann2.age = 1;  // marks the second copy
  const QList<PelotonSortFacts> twins = {ann2, ann, cyd};
  const QList<PelotonSortFacts> out =
      sortPelotonRiders(twins, PelotonSort{SortKey::fitness, true}, [](const PelotonSortFacts& r) { return r; });
  EXPECT_EQ(namesOf(out), (QStringList{"Cyd", "ANN", "Ann"}));
  // The same two equal names in the opposite input order. The first list alone would also pass
  // with a case-sensitive tie-break, since "ANN" sorts before "Ann" by code unit; only the pair
  // shows that the sort is stable.
  const QList<PelotonSortFacts> flipped = {ann, ann2, cyd};
  EXPECT_EQ(sorted(flipped, SortKey::fitness, true), (QStringList{"Cyd", "Ann", "ANN"}));
}

TEST(PelotonSortOrder, TextKeysAndTheClassification) {
  const char* labels[] = {"Time-trialist", "Stage racer", "Sprinter", "Puncher", "Classics", "Climber", "Baroudeur"};
  QList<PelotonSortFacts> rows;
  rows.append(rider("None"));
  for (const char* label : labels) {
    PelotonSortFacts r = rider(label);
    r.specialtyLabel = QString::fromUtf8(label);
    rows.append(r);
  }
  EXPECT_EQ(sorted(rows, SortKey::quality, false), (QStringList{"Baroudeur", "Classics", "Climber", "Puncher",
                                                                "Sprinter", "Stage racer", "Time-trialist", "None"}));
  // Text keys differ from numeric ones: a missing label sorts as a late text, so it is reversed
  // with the rest and comes first when descending.
  EXPECT_EQ(sorted(rows, SortKey::quality, true).first(), QStringLiteral("None"));

  PelotonSortFacts alpha = rider("x1");
  alpha.teamName = QStringLiteral("alpine");
  PelotonSortFacts beta = rider("x2");
  beta.teamName = QStringLiteral("Zürich");  // ü sorts after z by code unit
  PelotonSortFacts free = rider("x3");
  PelotonSortFacts zz = rider("x0");
  zz.teamName = QStringLiteral("ZZZ");  // equal to a missing team; the name decides
  EXPECT_EQ(sorted({beta, free, zz, alpha}, SortKey::team, false), (QStringList{"x1", "x0", "x3", "x2"}));

  auto placed = [](const char* name, std::optional<int> tier, std::optional<int> place) {
    PelotonSortFacts r = rider(name);
    r.divisionTier = tier;
    r.gcPlace = place;
    return r;
  };
  // Tier weighs more than place, so d1p9 (100009) comes before d2p1 (200001). A missing place
  // leaves no value even when the tier is known, which keeps noPlace last in both directions,
  // whereas noTier has a large value and moves to the front when descending.
  const QList<PelotonSortFacts> standings = {placed("noPlace", 1, std::nullopt), placed("d2p1", 2, 1),
                                             placed("noTier", std::nullopt, 1), placed("d1p9", 1, 9),
                                             placed("d1p2", 1, 2)};
  EXPECT_EQ(sorted(standings, SortKey::classRank, false), (QStringList{"d1p2", "d1p9", "d2p1", "noTier", "noPlace"}));
  EXPECT_EQ(sorted(standings, SortKey::classRank, true), (QStringList{"noTier", "d2p1", "d1p9", "d1p2", "noPlace"}));
}

TEST(PelotonSortOrder, FollowingOnlyKeepsTheFollowedAndNamesTheEmptyList) {
  PelotonSortFacts ann = rider("Ann");
  ann.zrs = 100;
  PelotonSortFacts bo = rider("Bo");
  bo.zrs = 300;
  PelotonSortFacts cy = rider("Cy");
  cy.zrs = 200;
  const QList<PelotonSortFacts> rows = {ann, bo, cy};
  // Ids differ from the display names in case, so the followed set can only match through idOf.
  const auto idOf = [](const PelotonSortFacts& r) { return r.displayName.toLower(); };
  const auto factsOf = [](const PelotonSortFacts& r) { return r; };
  const PelotonSort byZrs{SortKey::zrs, true};
  // With the following switch off the followed set is ignored and the three riders are kept.
  EXPECT_EQ(namesOf(pelotonSortedRiders(rows, false, {"ann"}, byZrs, idOf, factsOf)), (QStringList{"Bo", "Cy", "Ann"}));
  EXPECT_EQ(namesOf(pelotonSortedRiders(rows, true, {"ann", "cy"}, byZrs, idOf, factsOf)), (QStringList{"Cy", "Ann"}));
  // Following nobody gives an empty list, not an unfiltered one.
  EXPECT_TRUE(pelotonSortedRiders(rows, true, {}, byZrs, idOf, factsOf).isEmpty());

  // The first flag is the following switch, the second whether anyone is followed. Only the start
  // of this longer text is compared, so its ending may change freely.
  EXPECT_TRUE(
      pelotonEmptyRidersText(true, false).startsWith("You don't follow anyone yet. Open a rider and tap Follow"));
  EXPECT_EQ(pelotonEmptyRidersText(true, true), QStringLiteral("None of the riders you follow match these filters."));
  EXPECT_EQ(pelotonEmptyRidersText(false, false), QStringLiteral("No riders match your filters."));
}

TEST(PelotonRidersViews, LabelsKeysAndRowHeights) {
  const std::tuple<PelotonRidersView, const char*, const char*, int> views[] = {
      {PelotonRidersView::general, "general", "General", 38},
      {PelotonRidersView::attributes, "attributes", "Attributes", 36},
      {PelotonRidersView::season, "season", "Season", 38},
      {PelotonRidersView::fitness, "fitness", "Fitness", 40},
  };
  for (const auto& [view, name, label, height] : views) {
    EXPECT_EQ(ridersViewName(view), QString::fromUtf8(name));
    EXPECT_EQ(ridersViewLabel(view), QString::fromUtf8(label));
    EXPECT_EQ(ridersViewRowHeight(view), height);
  }
  // The array is indexed by the enum value, so its entries must stay in enumerator order.
  EXPECT_EQ(kPelotonRidersViews[static_cast<int>(PelotonRidersView::season)], PelotonRidersView::season);
}

}  // namespace
}  // namespace qor
