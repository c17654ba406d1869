#include "app/core/widgets/adaptive/adaptive_table.h"

#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/list/table_row.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

AdaptiveColumn col(std::optional<int> width, int priority) {
  AdaptiveColumn c;
  c.label = QStringLiteral("c");
  c.width = width;
  c.priority = priority;
  return c;
}

TEST(AdaptiveTableRules, ColumnsArePickedByPriorityWhileTheyFit) {
  const QList<AdaptiveColumn> five = {col(44, 0), col(std::nullopt, 0), col(44, 1), col(52, 2), col(120, 3)};
  EXPECT_EQ(adaptiveVisibleColumns(five, 300), (QList<int>{0, 1, 2, 3})) << "260 fits, 380 does not";
  EXPECT_EQ(adaptiveMinTotalWidth(five), 380);
  const QList<AdaptiveColumn> skip = {col(100, 0), col(150, 3), col(40, 4)};
  EXPECT_EQ(adaptiveVisibleColumns(skip, 200), (QList<int>{0, 2})) << "a later, narrower column still fits";
  const QList<AdaptiveColumn> wide = {col(200, 0), col(200, 0)};
  EXPECT_EQ(adaptiveVisibleColumns(wide, 100), (QList<int>{0, 1})) << "priority 0 always shows";
}

TEST(AdaptiveTableRules, GridColumns) {
  EXPECT_EQ(responsiveGridColumnsFor(4, 0, 300, 8), 1);
  EXPECT_EQ(responsiveGridColumnsFor(4, 1000, 0, 8), 1);
  EXPECT_EQ(responsiveGridColumnsFor(4, 1000, 300, 8), 3);
  EXPECT_EQ(responsiveGridColumnsFor(2, 1000, 300, 8), 2);
}

TEST(AdaptiveTableView, TableOnWideAreasCardsOnCompactAndTheEmptyText) {
  QWidget window;
  auto* table = new AdaptiveTable({col(100, 0), col(std::nullopt, 1), col(300, 2)}, 16, &window);
  table->setRows(
      3,
      [](int r) {
        return QStringList{QString::number(r), QStringLiteral("name"), QStringLiteral("x")};
      },
      [](int r) { return std::make_unique<ui::TableRow>(QStringList{QString::number(r)}); });
  window.resize(800, 400);
  table->resize(800, 400);
  window.show();
  test::pumpEvents();
  EXPECT_FALSE(table->showsCards());
  EXPECT_EQ(table->shownColumns(), (QList<int>{0, 1, 2}));
  EXPECT_EQ(table->list()->columns().size(), 3u);
  window.resize(400, 400);
  table->resize(400, 400);
  test::pumpEvents();
  EXPECT_TRUE(table->showsCards());
  EXPECT_TRUE(table->list()->columns().empty());

  table->setRows(0, {}, {});
  table->setEmptyText(QStringLiteral("No data yet"));
  test::pumpEvents();
  EXPECT_TRUE(table->findChild<QWidget*>("adaptive-table-empty")->isVisible());
}

}  // namespace
}  // namespace qor
