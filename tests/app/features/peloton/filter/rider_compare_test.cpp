// The rider comparison: its rows, the best of each row and the summary lines.
#include "app/features/peloton/v2/rider_compare.h"

#include "app/core/utils/formatters.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Checks the comparison from the table down to its summary: which texts and values the rows get,
// which column wins a row, which sentences follow from that, and how many pages the riders take.
// Facts go through compareRows and bestOf for the table, and through compareInShort for the
// sentences. The helper gives riders a team by default, so the line about free riders appears only
// where a case clears hasTeam.
RiderCompareFacts rider(const char* name) {
  RiderCompareFacts r;
  r.displayName = QString::fromUtf8(name);
  r.hasTeam = true;
  return r;
}

// Returns a reference into rows, so the list must outlive it and must not be empty. ASSERT macros
// need a void function; a missing label is therefore recorded as a failure and the first row is
// returned to let the test go on.
const CompareRow& rowNamed(const QList<CompareRow>& rows, const char* label) {
  for (const CompareRow& row : rows) {
    if (row.label == QString::fromUtf8(label)) return row;
  }
  ADD_FAILURE() << "no row " << label;
  return rows.first();
}

TEST(RiderCompareRows, RowsInOrderWithTheirValuesAndTexts) {
  RiderCompareFacts a = rider("Ana");
  a.category = QStringLiteral("A");
  a.velo = 1510;
  a.zrs = 312.5;
  a.age = 19;
  a.marketValue = 0;  // not priced
  a.stageWins = 2;
  a.attrs = {{"SPR", 120}, {"CLM", 70}};
  RiderCompareFacts b = rider("Bo");
  b.category = QStringLiteral("C");
  b.zrs = 280.4;
  b.age = 23;
  b.marketValue = 250000;
  b.attrs = {{"SPR", -4}};
  RiderCompareFacts c = rider("Cy");
  c.category = QStringLiteral("E");
  const QList<CompareRow> rows = compareRows({a, b, c});

  QStringList labels;
  for (const CompareRow& row : rows) labels.append(row.label);
  EXPECT_EQ(labels, (QStringList{"Category", "vELO", "ZRS", "Age", "Value", "Wins (season)", "SPR", "CLM", "TT", "END",
                                 "ACC", "REC", "DSC"}));
  struct Case {
    const char* row;
    QStringList texts;
    std::optional<qsizetype> best;
    bool higherIsBetter;
    bool bar;
  };
  // Best is a column index. vELO, Value and Wins have one known figure each and so no best; Ana's
  // market value of 0 counts as unknown. Category "E" shows as a dash. ZRS is rounded for display,
  // 312.5 to 313 and 280.4 to 280.
  const Case cases[] = {
      {"Category", {"A", "C", "\u2014"}, 0, true, false},
      {"vELO", {"1510", "\u2014", "\u2014"}, std::nullopt, true, false},
      {"ZRS", {"313", "280", "\u2014"}, 0, true, false},
      {"Age", {"19", "23", "\u2014"}, 0, false, false},
      {"Value", {"\u2014", formatCreditsCompact(250000), "\u2014"}, std::nullopt, false, false},
      {"Wins (season)", {"2", "\u2014", "\u2014"}, std::nullopt, true, false},
      {"SPR", {"120", "-4", "\u2014"}, 0, true, true},
      {"DSC", {"\u2014", "\u2014", "\u2014"}, std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    const CompareRow& row = rowNamed(rows, c.row);
    EXPECT_EQ((QStringList{row.textAt(0), row.textAt(1), row.textAt(2)}), c.texts) << c.row;
    EXPECT_EQ(bestOf(row), c.best) << c.row;
    EXPECT_EQ(row.higherIsBetter, c.higherIsBetter) << c.row;
    EXPECT_EQ(row.bar, c.bar) << c.row;
  }
  // The bar is the figure out of 100, limited to 0 to 1, while the row's text keeps the raw 120
  // and -4.
  EXPECT_EQ(compareBarFraction(120), 1.0);
  EXPECT_EQ(compareBarFraction(-4), 0.0);
  EXPECT_EQ(compareBarFraction(70), 0.7);
}

// A tie matters only at the winning end: 5, 9, 9 has no best, but 5, 5, 9 gives index 2. With
// lower values winning, the gap in 23, 19, none, 30 is skipped and not read as 0.
TEST(RiderCompareRows, BestNeedsTwoValuesAndOneWinner) {
  struct Case {
    const char* what;
    QList<std::optional<double>> values;
    bool higherIsBetter;
    std::optional<qsizetype> best;
  };
  const Case cases[] = {
      {"one value", {5, std::nullopt}, true, std::nullopt}, {"shared top", {5, 9, 9}, true, std::nullopt},
      {"shared bottom is fine", {5, 5, 9}, true, 2},        {"lowest wins", {23, 19, std::nullopt, 30}, false, 1},
      {"shared lowest", {19, 19}, false, std::nullopt},     {"none", {}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    CompareRow row;
    row.values = c.values;
    row.higherIsBetter = c.higherIsBetter;
    EXPECT_EQ(bestOf(row), c.best) << c.what;
  }
}

TEST(RiderCompareInShort, LinesOnlyWhereOneRiderStandsOut) {
  RiderCompareFacts a = rider("Ana");
  a.attrs = {{"CLM", 80}, {"SPR", 60}, {"TT", 70}};
  a.age = 19;
  a.stageWins = 0;
  a.marketValue = 0;
  a.hasTeam = false;
  RiderCompareFacts b = rider("Bo");
  b.attrs = {{"CLM", 75}, {"SPR", 60}};
  b.age = 23;
  b.stageWins = 0;
  b.marketValue = 250000;
  RiderCompareFacts c = rider("Cy");
  c.attrs = {{"TT", 71}};
  c.stageWins = 0;
  c.marketValue = 90000;
  c.hasTeam = false;
  // SPR is tied at 60 and wins are tied at 0, so neither gets a line. Ana's value of 0 is left
  // out, which makes Cy's 90000 the lowest.
  EXPECT_EQ(
      compareInShort({a, b, c}),
      (QStringList{"Best climber: Ana (CLM 80)", "Best time-trialist: Cy (TT 71)", "Youngest: Ana (19)",
                   "Lowest value: Cy (" + formatCreditsCompact(90000) + ", estimated)", "Free to sign now: Ana, Cy"}));
  b.stageWins = 3;
  EXPECT_TRUE(compareInShort({a, b}).contains("Most wins: Bo (3)"));
  // Namesakes: the line shows the top rider's own figure.
  RiderCompareFacts sam1 = rider("Sam");
  sam1.attrs = {{"CLM", 60}};
  RiderCompareFacts sam2 = rider("Sam");
  sam2.attrs = {{"CLM", 80}};
  // Looking the figure up again by name would find the first Sam and show 60.
  EXPECT_EQ(compareInShort({sam1, sam2, b}).first(), QStringLiteral("Best climber: Sam (CLM 80)"));
  // One rider alone stands out against nobody.
  EXPECT_EQ(compareInShort({b}), QStringList());
  // Being free to sign is no comparison, so this line remains for a single rider.
  EXPECT_EQ(compareInShort({a}), (QStringList{"Free to sign now: Ana"}));
}

// Widths from 720 up are not narrow. Page counts round up, so 3 riders need 2 pages, and no riders
// means 0 pages, not one empty page.
TEST(RiderComparePages, NarrowSheetsPageByTwo) {
  EXPECT_TRUE(compareIsNarrow(500));
  EXPECT_FALSE(compareIsNarrow(720));
  EXPECT_EQ(comparePageCount(3, true), 2);
  EXPECT_EQ(comparePageCount(4, true), 2);
  EXPECT_EQ(comparePageCount(3, false), 1);
  EXPECT_EQ(comparePageCount(0, true), 0);
}

}  // namespace
}  // namespace qor
