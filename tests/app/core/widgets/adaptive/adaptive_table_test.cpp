/*
 * Checks a table that shows rows as columns in a wide area and as cards in a compact one, with
 * loading and empty forms beside them. The owner supplies the row count and callbacks that build
 * the cells or card of a row; the table picks columns by priority for the width it has. Sorting is
 * split: the table reports the chosen key, and the owner reorders its data and hands over the new
 * sort state and rows. The fixture plays that owner, and the later tests build smaller tables to
 * check scrolling, painted cells and scope.
 */
#include "app/core/widgets/adaptive/adaptive_table.h"

#include "app/core/widgets/adaptive/adaptive_table_loading.h"
#include "app/core/widgets/adaptive/adaptive_table_rows.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_skeleton.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/support/harness/test_helpers.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

// No width means a flexible column that takes the space left over, and an empty sort key means
// that its header cannot sort.
AdaptiveColumn col(std::optional<int> width, int priority, QString sortKey = {}, QString label = QStringLiteral("c")) {
  AdaptiveColumn c;
  c.label = std::move(label);
  c.width = width;
  c.priority = priority;
  c.sortKey = std::move(sortKey);
  return c;
}

AdaptiveColumn points() {
  AdaptiveColumn c = col(80, 0, QStringLiteral("points"), QStringLiteral("Points"));
  c.alignment = Qt::AlignRight;
  return c;
}

TEST(AdaptiveTableRules, ColumnsArePickedByPriorityWhileTheyFit) {
  // A flexible column counts as 120 px when the fit is worked out: 44 + 120 + 44 + 52 = 260, and
  // the last column would bring it to 380.
  const QList<AdaptiveColumn> five = {col(44, 0), col(std::nullopt, 0), col(44, 1), col(52, 2), col(120, 3)};
  EXPECT_EQ(AdaptiveTable::visibleColumns(five, 300), (QList<int>{0, 1, 2, 3})) << "260 fits, 380 does not";
  EXPECT_EQ(AdaptiveTable::minTotalWidth(five), 380);
  // After 100, the 150 px column would make 250 and is passed over, but the 40 px one makes 140
  // and is taken. Picking does not stop at the first column that fails.
  const QList<AdaptiveColumn> skip = {col(100, 0), col(150, 3), col(40, 4)};
  EXPECT_EQ(AdaptiveTable::visibleColumns(skip, 200), (QList<int>{0, 2})) << "a later, narrower column still fits";
  const QList<AdaptiveColumn> wide = {col(200, 0), col(200, 0)};
  EXPECT_EQ(AdaptiveTable::visibleColumns(wide, 100), (QList<int>{0, 1})) << "priority 0 always shows";
  // Priority 1 is taken first, then the earlier of the two with priority 2, which fills the 200
  // px. The result is listed in declared order, not in the order of picking.
  const QList<AdaptiveColumn> ties = {col(100, 2), col(100, 1), col(100, 2)};
  EXPECT_EQ(AdaptiveTable::visibleColumns(ties, 200), (QList<int>{0, 1})) << "equal priorities keep declared order";
}

// Riders by points, as the standings show them.
struct Rider {
  QString name;
  int points;
};

// Plays the table's owner: it holds the riders and the sort state, and gives the table callbacks
// that read them. Column numbers in the tests refer to the seven columns declared here, whether or
// not they are shown.
class AdaptiveTableScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // # and Rider and Points always; Team, Nation, Last race and Form while they fit.
    table = new AdaptiveTable(
        {col(44, 0, {}, QStringLiteral("#")), col(std::nullopt, 0, QStringLiteral("name"), QStringLiteral("Rider")),
         col(220, 1, {}, QStringLiteral("Team")), col(120, 2, {}, QStringLiteral("Nation")),
         col(200, 3, {}, QStringLiteral("Last race")), col(160, 4, {}, QStringLiteral("Form")), points()},
        16);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    riders = {{QStringLiteral("Ana Ruiz"), 310}, {QStringLiteral("Jan Dam"), 420}, {QStringLiteral("Lena Kowal"), 150}};
    // The key names a rider independently of the row number, which lets the selection follow that
    // rider when the order changes.
    table->setRowKey([this](int r) { return riders[r].name; });
    table->setSorting(sortKey, descending, [this](QString key) { onSort(key); });
    showRows();
  }
  void showRows() {
    // The callbacks read the riders by row number, so the vector must have its new order before
    // this is called.
    table->setRows(
        int(riders.size()),
        [this](int r) {
          return QStringList{
              QString::number(r + 1), riders[r].name,       QStringLiteral("Team"),           QStringLiteral("NL"),
              QStringLiteral("Col"),  QStringLiteral("up"), QString::number(riders[r].points)};
        },
        [this](int r) { return std::make_unique<AdaptiveCardRow>(riders[r].name, QString::number(riders[r].points)); });
  }
  // The owner's half of sorting: the same key turns the order round, another sorts by it descending.
  void onSort(const QString& key) {
    // The sort key starts empty, so the first click on Points sorts descending and a second one
    // ascending.
    descending = key == sortKey ? !descending : true;
    sortKey = key;
    std::stable_sort(riders.begin(), riders.end(), [&](const Rider& a, const Rider& b) {
      // Both directions are strict comparisons. Using the negation of less for descending would
      // call equal elements smaller than each other, which std::stable_sort does not allow.
      const bool less = key == QStringLiteral("points") ? a.points < b.points : a.name < b.name;
      const bool more = key == QStringLiteral("points") ? a.points > b.points : a.name > b.name;
      return descending ? more : less;
    });
    // The table does not take over the new state by itself: it has to be told the key and
    // direction for its header, and then given the rows again.
    table->setSorting(sortKey, descending, [this](QString k) { onSort(k); });
    showRows();
  }
  void at(int width) {
    window.resize(width, 600);
    window.show();
    test::pumpEvents();
  }
  // Reads the Rider column of each row in model order. The cast holds just in the table form,
  // since the card form fills the model with another row type.
  QStringList firstCells() const {
    QStringList out;
    for (int r = 0; r < table->list()->model()->count(); ++r)
      out << static_cast<const ui::TableRow*>(table->list()->model()->row(r))->cellText(1);
    return out;
  }
  // Turns a declared column number into its position among those shown, or -1 if it was dropped.
  // At 800 px Last race is missing, so Points is column 6 at position 5.
  int shownIndexOf(int column) const { return int(table->shownColumns().indexOf(column)); }

  QWidget window;
  AdaptiveTable* table = nullptr;
  std::vector<Rider> riders;
  QString sortKey;
  bool descending = false;
};

TEST_F(AdaptiveTableScreen, ColumnsDropByPriorityAndCompactAreasShowCards) {
  struct Case {
    int width;
    AdaptiveTable::Form form;
    QList<int> columns;
  };
  // 800: 768 px after the insets; 244 for the fixed three, Team and Nation fit (584), Last race would make 784, Form
  // fits (744).
  const Case cases[] = {{400, AdaptiveTable::Form::cards, {}},
                        {800, AdaptiveTable::Form::table, {0, 1, 2, 3, 5, 6}},
                        {1280, AdaptiveTable::Form::table, {0, 1, 2, 3, 4, 5, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    at(c.width);
    EXPECT_EQ(table->form(), c.form);
    if (c.form == AdaptiveTable::Form::table) {
      EXPECT_EQ(table->shownColumns(), c.columns);
      EXPECT_EQ(table->list()->columns().size(), size_t(c.columns.size()));
      EXPECT_FALSE(table->scrollsSideways());
      EXPECT_EQ(table->list()->rowRect(0).height(), table->rowHeight());
      // Fixed columns get exactly their width; the flex one the rest.
      const auto& slots = table->list()->visibleColumns();
      // The slots run from inset to inset: the first starts 16 px in, and Points ends 16 px before
      // the right edge.
      EXPECT_EQ(slots.front().x, 16);
      EXPECT_EQ(slots.front().width, 44);
      EXPECT_EQ(slots.back().width, 80);
      EXPECT_EQ(slots.back().x + slots.back().width, table->list()->viewport()->width() - 16);
    } else {
      EXPECT_TRUE(table->list()->columns().empty());
      ASSERT_EQ(table->list()->model()->count(), 3);
      // In the card form the model's row is a slot around the card that adds the gap, and its key
      // comes from the same row-key callback as in the table.
      const auto* card = static_cast<const AdaptiveCardSlot*>(table->list()->model()->row(0));
      EXPECT_EQ(card->height(300), card->card()->height(300) + 8) << "8 px below each card";
      EXPECT_EQ(card->key(), QStringLiteral("Ana Ruiz"));
    }
  }
}

TEST_F(AdaptiveTableScreen, HeadersSortByClickAndKeyboardAndTheOwnerKeepsTheOrder) {
  at(800);
  ui::PaintedList* list = table->list();
  // No key has been chosen yet, so no header carries the sort mark.
  EXPECT_EQ(list->sortColumn(), -1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->headerCellRect(shownIndexOf(6)).center());
  EXPECT_EQ(sortKey, QStringLiteral("points"));
  // Points were 310, 420 and 150, so descending order puts Jan Dam first.
  EXPECT_EQ(firstCells(), (QStringList{"Jan Dam", "Ana Ruiz", "Lena Kowal"}));
  EXPECT_EQ(list->sortColumn(), shownIndexOf(6));
  EXPECT_TRUE(list->sortDescending());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->headerCellRect(shownIndexOf(2)).center());
  EXPECT_EQ(sortKey, QStringLiteral("points")) << "Team has no sort key";

  // The keyboard: select the first row, Up onto the header (the active column), Left to Rider, Enter.
  list->setFocus();
  list->setCurrentIndex(0);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(list->focusedHeaderColumn(), shownIndexOf(6));
  QTest::keyClick(list, Qt::Key_Left);
  EXPECT_EQ(list->focusedHeaderColumn(), shownIndexOf(1)) << "the columns without a sort key are passed over";
  QTest::keyClick(list, Qt::Key_Return);
  // A new key starts descending, hence Lena, Jan, Ana. Row 0 was Jan Dam when it was selected, and
  // the row key carries the selection to row 1.
  EXPECT_EQ(sortKey, QStringLiteral("name"));
  EXPECT_EQ(firstCells(), (QStringList{"Lena Kowal", "Jan Dam", "Ana Ruiz"}));
  EXPECT_EQ(list->currentIndex(), 1) << "the selected rider stays selected in the new order";
  EXPECT_EQ(list->focusedHeaderColumn(), shownIndexOf(1)) << "and the keyboard stays on the header";
  QTest::keyClick(list, Qt::Key_Return);  // the same column again turns the order round
  EXPECT_FALSE(descending);
  EXPECT_EQ(firstCells(), (QStringList{"Ana Ruiz", "Jan Dam", "Lena Kowal"}));

  // Without a sort callback no header sorts.
  table->setSorting(sortKey, descending, {});
  // The column still has its sort key; an empty callback is enough to switch sorting off.
  EXPECT_FALSE(list->columns()[size_t(shownIndexOf(6))].sortable);
}

TEST_F(AdaptiveTableScreen, LoadingShowsSkeletonRowsUnderTheHeaderOrSkeletonCards) {
  // The callback does nothing because just the sort mark is wanted here; the riders are not
  // reordered.
  table->setSorting(QStringLiteral("points"), true, [](QString) {});
  table->setLoading(true, 4, QStringLiteral("Loading riders"));
  at(800);
  ASSERT_EQ(table->form(), AdaptiveTable::Form::loading);
  EXPECT_FALSE(table->list()->isVisible());
  QWidget* loading = table->loadingView();
  ASSERT_TRUE(loading && loading->isVisible());
  auto* header = test::find<ui::PaintedList>(loading, QStringLiteral("adaptive-table-loading-header"));
  ASSERT_TRUE(header);
  // Six columns at 800 px, since Last race does not fit, so Points and its sort mark are at
  // position 5 here as well.
  EXPECT_EQ(header->columns().size(), 6u) << "the same column choice as the table";
  EXPECT_EQ(header->sortColumn(), 5) << "and the same sort indicator";
  EXPECT_EQ(header->height(), 44);
  const auto rows = loading->findChildren<QWidget*>(QStringLiteral("adaptive-table-placeholder-row"));
  ASSERT_EQ(rows.size(), 4);
  for (QWidget* row : rows) EXPECT_EQ(row->height(), table->rowHeight());
  auto* block = loading->findChild<QorSkeleton*>();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->accessibleName(), QStringLiteral("Loading riders"));
  // A fixed column's bar is 0.6 of its width; a flex column's share cycles with the row.
  const auto bars0 = rows[0]->findChildren<SkeletonShape*>();
  const auto bars1 = rows[1]->findChildren<SkeletonShape*>();
  ASSERT_EQ(bars0.size(), 6);
  // The bar's width is cut to whole pixels: 44 * 0.6 = 26.4 becomes 26.
  EXPECT_EQ(bars0[0]->width(), int(44 * 0.6));
  EXPECT_EQ(bars0[0]->height(), 12);
  // QRect::right() is the last pixel inside, which is why one more is taken off after the 16 px
  // inset.
  EXPECT_EQ(bars0[5]->geometry().right(), rows[0]->width() - 16 - 1) << "Points is right-aligned";
  EXPECT_NE(bars0[1]->width(), bars1[1]->width());
  EXPECT_EQ(AdaptiveTableLoading::flexBarShare(0, 1), 0.48);
  EXPECT_EQ(AdaptiveTableLoading::flexBarShare(4, 2), 0.48);

  at(400);
  // Fetched again after the resize, because the earlier pointer belongs to the view made for the
  // table form and may no longer be valid.
  loading = table->loadingView();
  ASSERT_TRUE(loading);
  EXPECT_TRUE(table->showsCards());
  EXPECT_EQ(loading->findChildren<QWidget*>(QStringLiteral("skeleton-row")).size(), 4);
  EXPECT_EQ(loading->findChild<QorSkeleton*>()->accessibleName(), QStringLiteral("Loading riders"));

  // The rows given in SetUp come back without another setRows call, so loading covers them and
  // does not discard them.
  table->setLoading(false);
  test::pumpEvents();
  EXPECT_EQ(table->form(), AdaptiveTable::Form::cards);
  EXPECT_EQ(table->loadingView(), nullptr);
}

TEST_F(AdaptiveTableScreen, RowsAndCardsAreTappable) {
  // Both forms report the row number: row 1 is clicked as a table row, then row 2 as a card.
  std::vector<int> taps;
  table->setTapCallback([&](int r) { taps.push_back(r); });
  at(800);
  ui::PaintedList* list = table->list();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
  at(400);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(2).center());
  EXPECT_EQ(taps, (std::vector<int>{1, 2}));
}

TEST(AdaptiveTableView, KeepingAllColumnsScrollsSidewaysOnlyWhenShort) {
  // Columns of 900 px in all, 16 px insets.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  // The flexible column counts as 120 px, so the total is 300 + 300 + 120 + 180 = 900.
  auto* table = new AdaptiveTable({col(300, 0), col(300, 1), col(std::nullopt, 2), col(180, 3)}, 16);
  layout->addWidget(table);
  table->setKeepAllColumns(true);
  table->setRows(2, [](int) { return QStringList{"a", "b", "c", "d"}; }, {});
  window.resize(732, 400);  // 700 after the insets
  window.show();
  test::pumpEvents();
  EXPECT_EQ(table->shownColumns(), (QList<int>{0, 1, 2, 3}));
  EXPECT_TRUE(table->scrollsSideways());
  // The content keeps its insets when it scrolls: 900 px of columns and 16 px on either side.
  EXPECT_EQ(table->list()->contentWidth(), 900 + 32);
  window.resize(1032, 400);  // 1000 after the insets
  test::pumpEvents();
  EXPECT_FALSE(table->scrollsSideways());

  table->setKeepAllColumns(false);
  window.resize(732, 400);
  test::pumpEvents();
  // Within 700 px the first two columns take 600; the flexible one would make 720 and the last
  // 780, so both drop.
  EXPECT_EQ(table->shownColumns(), (QList<int>{0, 1})) << "without the flag the columns that do not fit drop";
  EXPECT_FALSE(table->scrollsSideways());
}

// Columns that fill the width exactly: with rows taller than the table the
// vertical bar takes its width from them, so the last column drops instead
// of the table scrolling sideways by the bar's width.
TEST(AdaptiveTableView, ColumnsAreChosenForTheWidthTheVerticalBarLeaves) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* table = new AdaptiveTable({col(300, 0), col(300, 1), col(100, 2)}, 16);
  layout->addWidget(table);
  const auto cells = [](int) { return QStringList{"a", "b", "c"}; };
  // The three columns need 300 + 300 + 100 = 700 px, exactly what is left while no vertical bar
  // shows.
  window.resize(732, 400);  // 700 after the insets
  window.show();
  struct Case {
    int rows;
    QList<int> columns;
  };
  // Two rows fit in 400 px, so all columns stay. Forty do not, the bar takes some of the 700 px,
  // and the column with the lowest priority has to go.
  for (const Case& c : {Case{2, {0, 1, 2}}, Case{40, {0, 1}}}) {
    SCOPED_TRACE(c.rows);
    table->setRows(c.rows, cells, {});
    test::pumpEvents();
    EXPECT_EQ(table->shownColumns(), c.columns);
    EXPECT_FALSE(table->scrollsSideways());
    EXPECT_EQ(table->list()->verticalScrollBar()->maximum() > 0, c.rows > 2);
  }
}

TEST(AdaptiveTableView, APaintedCellTakesThePlaceOfItsTextInItsRow) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  AdaptiveColumn form = col(60, 0);
  std::vector<int> painted;
  form.paintCell = [&](QPainter& p, const QRect& cell, int row) {
    painted.push_back(row);
    // Row 1 is red and any other row blue, so the colour found in a row shows which row number the
    // painter was given.
    p.fillRect(cell, row == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255));
  };
  auto* table = new AdaptiveTable({col(100, 0), form}, 16);
  layout->addWidget(table);
  table->setRows(2, [](int) { return QStringList{"a", "b"}; }, {});
  window.resize(800, 400);
  window.show();
  test::pumpEvents();
  const QImage frame = table->list()->viewport()->grab().toImage();
  const auto& slots = table->list()->visibleColumns();
  ASSERT_EQ(slots.size(), 3u) << "an empty filler after the fixed columns";
  EXPECT_EQ(slots[0].width, 100) << "fixed columns keep their widths";
  EXPECT_EQ(slots[1].width, 60);
  // Sampled in the middle of the painted column, where the fill covers the whole cell.
  const int x = slots[1].x + slots[1].width / 2;
  EXPECT_EQ(frame.pixelColor(x, table->list()->rowRect(0).center().y()), QColor(0, 0, 255));
  EXPECT_EQ(frame.pixelColor(x, table->list()->rowRect(1).center().y()), QColor(255, 0, 0));
  EXPECT_NE(frame.pixelColor(slots[1].x + slots[1].width + 4, table->list()->rowRect(1).center().y()),
            QColor(255, 0, 0))
      << "the painter is held to its cell";
  EXPECT_NE(std::find(painted.begin(), painted.end(), 1), painted.end());
}

TEST(AdaptiveTableView, EachFormKeepsItsOwnScrollPosition) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* table = new AdaptiveTable({col(100, 0), col(std::nullopt, 0)}, 16);
  table->setStorageId(QStringLiteral("riders"));
  layout->addWidget(table);
  table->setRows(
      200,
      [](int r) {
        return QStringList{QString::number(r), QStringLiteral("name")};
      },
      [](int r) { return std::make_unique<AdaptiveCardRow>(QString::number(r)); });
  // One list serves both forms, so this one bar shows two separate positions, and the table must
  // store one and restore the other when the form changes.
  QScrollBar* bar = table->list()->verticalScrollBar();
  window.resize(800, 400);
  window.show();
  test::pumpEvents();
  // The values 1500 and 700 differ so that a position carried over from the wrong form would be
  // noticed.
  bar->setValue(1500);
  window.resize(400, 400);
  test::pumpEvents();
  ASSERT_EQ(table->form(), AdaptiveTable::Form::cards);
  EXPECT_EQ(bar->value(), 0) << "the cards start at their own top";
  bar->setValue(700);
  window.resize(800, 400);
  test::pumpEvents();
  EXPECT_EQ(bar->value(), 1500);
  window.resize(400, 400);
  test::pumpEvents();
  EXPECT_EQ(bar->value(), 700);
}

// Rows given again in the same form (a reload, a sort, an answer that lands
// late) keep the place the user scrolled to; fewer rows hold it at their end.
TEST(AdaptiveTableView, NewRowsInTheSameFormKeepThePlace) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* table = new AdaptiveTable({col(100, 0), col(std::nullopt, 0)}, 16);
  layout->addWidget(table);
  // Passes no card callback, as the window stays at 800 px and the table form is the one in use.
  const auto rows = [table](int count) {
    table->setRows(count, [](int r) { return QStringList{QString::number(r), QStringLiteral("name")}; }, {});
  };
  rows(200);
  window.resize(800, 400);
  window.show();
  test::pumpEvents();
  QScrollBar* bar = table->list()->verticalScrollBar();
  bar->setValue(1500);
  rows(200);
  test::pumpEvents();
  EXPECT_EQ(bar->value(), 1500) << "the same rows again";
  table->setSorting(QStringLiteral("name"), true, [](QString) {});
  test::pumpEvents();
  EXPECT_EQ(bar->value(), 1500) << "a new order";
  // Loading goes on and off with no events in between, and then fewer rows arrive. 180 rows still
  // reach past 1500, so the position must hold.
  table->setLoading(true, 6, QStringLiteral("Loading"));
  table->setLoading(false, 6, QStringLiteral("Loading"));
  rows(180);
  test::pumpEvents();
  EXPECT_EQ(bar->value(), 1500) << "a reload";
  // Twenty rows end before 1500, so the position is limited to the new maximum instead of going
  // back to the top.
  rows(20);
  test::pumpEvents();
  EXPECT_EQ(bar->value(), bar->maximum()) << "fewer rows than the place";
}

TEST(AdaptiveTableView, EmptyTextShrinkWrapAndTheNearestScope) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* table = new AdaptiveTable({col(100, 0), col(std::nullopt, 1)}, 16);
  auto* scope = WindowClassScope::measure(table);
  layout->addWidget(scope);
  window.resize(1280, 600);
  window.show();
  test::pumpEvents();
  EXPECT_EQ(table->form(), AdaptiveTable::Form::table) << "no rows, no empty text: only the header";
  EXPECT_TRUE(table->list()->isVisible());
  // The empty form needs both no rows and a text. The text alone brings it up at once, without
  // events having to run.
  table->setEmptyText(QStringLiteral("No data yet"));
  EXPECT_EQ(table->form(), AdaptiveTable::Form::empty);
  EXPECT_TRUE(test::find(table, QStringLiteral("adaptive-table-empty"))->isVisible());

  table->setRows(3, [](int) { return QStringList{"a", "b"}; }, {});
  table->setShrinkWrap(true);
  test::pumpEvents();
  // Shrink-wrapped, the list is as high as its content: the 44 px header and three rows, instead
  // of the height the window offers.
  EXPECT_EQ(table->list()->height(), 44 + 3 * table->rowHeight());

  // The scope, not the window, decides: a 500 px area of a 1280 px window is compact.
  layout->setContentsMargins(0, 0, 780, 0);
  test::pumpEvents();
  EXPECT_EQ(scope->width(), 500);
  EXPECT_EQ(table->form(), AdaptiveTable::Form::cards);
}

}  // namespace
}  // namespace qor
