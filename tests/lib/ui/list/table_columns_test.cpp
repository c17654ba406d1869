/*
 * Checks how table columns are chosen and placed for a given width, first through
 * layoutTableColumns alone and then through a painted table. The layout tests feed one shared set
 * of columns to the function and compare the surviving indices and positions. The last test
 * resizes a real table and reads the result back through its geometry and its accessible
 * interface.
 */
#include "lib/ui/list/table_columns.h"

#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/list/table_row.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <gtest/gtest.h>

namespace qor::ui {
namespace {

// Rank 60 (kept longest), Name 120 stretching, Team 100, Points 60, Gap 60 (first to go).
std::vector<TableColumn> standingsColumns() {
  // The numbers after each title are width, priority and stretch; a higher priority keeps a column
  // longer.
  return {{QStringLiteral("Rank"), 60, 9, 0},
          {QStringLiteral("Name"), 120, 8, 1},
          {QStringLiteral("Team"), 100, 2, 1},
          {QStringLiteral("Points"), 60, 5, 0, Qt::AlignRight},
          {QStringLiteral("Gap"), 60, 2, 0, Qt::AlignRight}};
}

// Slots keep the index from the full column list, so dropping Team gives 0, 1, 3 and not 0, 1, 2.
std::vector<int> shownColumns(const std::vector<ColumnSlot>& placed) {
  std::vector<int> out;
  for (const ColumnSlot& s : placed) out.push_back(s.column);
  return out;
}

TEST(TableColumns, LowerPriorityColumnsDropFirstAsTheWidthShrinks) {
  struct Case {
    int width;
    std::vector<int> shown;
  };
  // Padding 16 each side, 12 between columns: all five need 400 + 32 + 48 = 480.
  const std::vector<Case> cases{
      {1280, {0, 1, 2, 3, 4}}, {480, {0, 1, 2, 3, 4}}, {479, {0, 1, 2, 3}},  // Gap ties Team and is rightmost
      {400, {0, 1, 3}},        {300, {0, 1, 3}},       {287, {0, 1}},       {100, {0}}, {10, {0}}};
  // Without Gap the rest need 408, so 400 drops Team; Rank, Name and Points need 296, so 287 drops
  // Points. Rank alone needs 92 but stays even at 10.
  for (const Case& c : cases) {
    EXPECT_EQ(shownColumns(layoutTableColumns(standingsColumns(), c.width, 16, 12)), c.shown) << c.width;
  }
}

TEST(TableColumns, LeftOverWidthGoesToStretchingColumnsAndFillsTheRow) {
  const auto placed = layoutTableColumns(standingsColumns(), 800, 16, 12);
  ASSERT_EQ(placed.size(), 5u);
  // 800 - 480 = 320 extra, shared 1:1 by Name and Team.
  EXPECT_EQ(placed[1].width, 120 + 160);
  EXPECT_EQ(placed[2].width, 100 + 160);
  EXPECT_EQ(placed[0].x, 16);
  // 60 + 280 + 260 + 60 + 60 plus 48 of gaps is 768, so the last column ends at 16 + 768 = 784.
  EXPECT_EQ(placed[4].x + placed[4].width, 800 - 16);
  EXPECT_EQ(placed[3].alignment, Qt::AlignRight);
}

TEST(TableColumns, ThePaintedTableShowsTheColumnsThatFitAndReadsEveryCell) {
  ListModel model;
  std::vector<ListModel::RowPtr> rows;
  rows.push_back(std::make_unique<TableRow>(QStringList{
      QStringLiteral("1"), QStringLiteral("Ana"), QStringLiteral("Qor"), QStringLiteral("120"), QStringLiteral("-")}));
  model.setRows(std::move(rows));
  PaintedList table;
  table.setModel(&model);
  table.setColumns(standingsColumns());
  table.resize(350, 200);
  table.show();
  // Grabbing renders the table at once, without waiting for the event loop.
  table.viewport()->grab();
  EXPECT_EQ(shownColumns(table.visibleColumns()), (std::vector<int>{0, 1, 3}));
  // Rows start under the header band.
  EXPECT_EQ(table.rowRect(0).top(), table.listStyle().tableHeaderHeight);
  // A point in the header band belongs to no row.
  EXPECT_EQ(table.indexAt(QPoint(50, 5)), -1);

  table.resize(900, 200);
  table.viewport()->grab();
  EXPECT_EQ(table.visibleColumns().size(), 5u);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&table);
  // The single child is the row; the header is not counted.
  ASSERT_EQ(iface->childCount(), 1);
  EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("1, Ana, Qor, 120, -"));
}

}  // namespace
}  // namespace qor::ui
