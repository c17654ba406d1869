#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/features/peloton/v2/peloton_card_blocks.h"
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "app/features/peloton/v2/rider_compare_sheet.h"
#include "tests/app/features/peloton/cards/fake_cards_host.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QTest>

#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <stdexcept>

namespace qor::test {
namespace {

const QString kBen = QStringLiteral("50000000-0000-0000-0000-000000000002");
const QString kCleo = QStringLiteral("50000000-0000-0000-0000-000000000003");
const QString kDan = QStringLiteral("50000000-0000-0000-0000-000000000004");
const QString kVolta = QStringLiteral("30000000-0000-0000-0000-000000000002");

// The scouting area's saved searches as the cards view meets them.
class FakeSavedViews : public SavedRiderViews {
 public:
  QCoro::Task<QList<SavedRiderView>> list() override {
    ++lists;
    if (failList) throw std::runtime_error("list refused");
    co_return stored;
  }
  QCoro::Task<SavedRiderView> create(QString name, QJsonObject spec) override {
    if (failCreate) throw std::runtime_error("insert refused");
    SavedRiderView view{QStringLiteral("v%1").arg(stored.size() + 1), name.trimmed(), spec};
    stored.prepend(view);
    created << view;
    co_return view;
  }
  void openSheet(QWidget*, QJsonObject currentSpec, std::function<void(QJsonObject)> apply,
                 std::function<void()> closed) override {
    sheetSpec = currentSpec;
    sheetApply = std::move(apply);
    sheetClosed = std::move(closed);
  }

  QList<SavedRiderView> stored;
  QList<SavedRiderView> created;
  bool failCreate = false;
  bool failList = false;
  int lists = 0;
  QJsonObject sheetSpec;
  std::function<void(QJsonObject)> sheetApply;
  std::function<void()> sheetClosed;
};

class PelotonSavedViewsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamBadgeCache::instance().resetForTesting();
    openWindow({1280, 800});
    host.widget = window.get();
    host.riderList = {cardRider(kBen, QStringLiteral("Ben Ode")),
                      cardRider(kCleo, QStringLiteral("Cleo Ray"), kVolta, QStringLiteral("Volta")),
                      cardRider(kDan, QStringLiteral("Dan Fox"))};
    source.stored = {
        {QStringLiteral("v1"), QStringLiteral("Free climbers"),
         QJsonObject{{QStringLiteral("filters"), QJsonObject{{QStringLiteral("status"), QJsonArray{"free"}}}}}},
        {QStringLiteral("v2"), QStringLiteral("My two"),
         QJsonObject{{QStringLiteral("query"), QStringLiteral("ra")},
                     {QStringLiteral("ids"), QJsonArray{kCleo, kDan}}}},
    };
    cards = std::make_unique<PelotonCardsView>(host);
    cards->setCurrentUserSource([] { return std::optional<QString>(QStringLiteral("someone")); });
    cards->setSavedRiderViews(&source);
    cards->setSearchSpecHooks(
        [] {
          return QJsonObject{{QStringLiteral("query"), QStringLiteral("ra")}};
        },
        [this](QJsonObject spec) { applied << spec; });
    cards->init();
    settle();
  }
  void TearDown() override {
    closeWindow();
    cards.reset();
    TeamBadgeCache::instance().resetForTesting();
    ViewWindowTest::TearDown();
  }
  void showRow() {
    if (row) {
      layout->removeWidget(row);
      delete row;
    }
    row = place(cards->v2ViewsAndChips(window.get()));
    settle();
  }
  bool selected(const QString& key) const {
    QWidget* pill = shown(key);
    return pill && pill->property("qorSelected").toBool();
  }

  FakeCardsHost host;
  FakeSavedViews source;
  QList<QJsonObject> applied;
  std::unique_ptr<PelotonCardsView> cards;
  QWidget* row = nullptr;
};

// The saved views come as pills after the two fixed ones; a shortlist pill
// hands its spec to the screen's search and shows only its riders.
TEST_F(PelotonSavedViewsTest, SavedPillsApplyTheirFilterOrShortlist) {
  EXPECT_EQ(source.lists, 1);
  showRow();
  EXPECT_TRUE(selected(QStringLiteral("peloton-saved-all")));
  ASSERT_NE(shown(QStringLiteral("peloton-saved-v1")), nullptr);
  ASSERT_NE(shown(QStringLiteral("peloton-saved-v2")), nullptr);
  EXPECT_NE(shown(QStringLiteral("peloton-save-view")), nullptr);

  click(QStringLiteral("peloton-saved-v2"));
  showRow();
  EXPECT_TRUE(selected(QStringLiteral("peloton-saved-v2")));
  EXPECT_FALSE(selected(QStringLiteral("peloton-saved-all")));
  ASSERT_EQ(applied.size(), 1);
  EXPECT_EQ(applied[0].value(QStringLiteral("query")).toString(), QStringLiteral("ra"));
  QStringList ids;
  for (const PelotonRiderView& v : cards->v2Views(host.riderList)) ids << v.entry.id;
  EXPECT_EQ(ids, (QStringList{kCleo, kDan}));

  click(QStringLiteral("peloton-saved-v1"));
  showRow();
  EXPECT_EQ(cards->shortlistIds(), std::nullopt);
  EXPECT_TRUE(selected(QStringLiteral("peloton-saved-free")));  // the same filter as "Free agents"
  ASSERT_NE(shown(QStringLiteral("peloton-chip-0")), nullptr);
  click(QStringLiteral("peloton-chip-0"));  // removing the chip drops its facet
  EXPECT_TRUE(cards->filterValue().isEmpty());

  // A failed reload keeps the views already shown.
  source.failList = true;
  run(cards->loadSavedViews());
  EXPECT_EQ(cards->savedViews().size(), 2);
}

// "Save this view" opens the saved searches with the current search and
// filter; a search picked there applies without marking a pill, and the
// list is read again when the sheet closes.
TEST_F(PelotonSavedViewsTest, SaveThisViewHandsOverTheCurrentSpec) {
  cards->toggleFreeAgents();
  showRow();
  click(QStringLiteral("peloton-save-view"));
  EXPECT_EQ(source.sheetSpec.value(QStringLiteral("query")).toString(), QStringLiteral("ra"));
  EXPECT_EQ(source.sheetSpec.value(QStringLiteral("filters")).toObject().value(QStringLiteral("status")).toArray(),
            QJsonArray{"free"});
  EXPECT_FALSE(source.sheetSpec.contains(QStringLiteral("ids")));
  ASSERT_TRUE(source.sheetApply);
  source.sheetApply(QJsonObject{{QStringLiteral("ids"), QJsonArray{kBen}}});
  EXPECT_EQ(cards->shortlistIds(), (QSet<QString>{kBen}));
  EXPECT_EQ(cards->activeSavedViewId(), std::nullopt);
  EXPECT_TRUE(cards->filterValue().isEmpty());
  const int before = source.lists;
  source.sheetClosed();
  settle();
  EXPECT_EQ(source.lists, before + 1);
}

// "Save as shortlist" stores the compared riders under their last names and
// reloads the pills; a refused insert says so and reloads nothing.
TEST_F(PelotonSavedViewsTest, ACompareIsSavedAsAShortlist) {
  cards->toggleCompare(kBen);
  cards->toggleCompare(kCleo);
  for (const bool fails : {false, true}) {
    source.failCreate = fails;
    const int lists = source.lists;
    cards->openCompare();
    settle();
    click(QStringLiteral("compare-save-shortlist"));
    settle();
    if (fails) {
      EXPECT_EQ(snackText(), QStringLiteral("Could not save the shortlist."));
      EXPECT_EQ(source.lists, lists);
    } else {
      EXPECT_EQ(snackText(), QStringLiteral("Saved as a shortlist in your saved views."));
      ASSERT_EQ(source.created.size(), 1);
      EXPECT_EQ(source.created[0].name, QStringLiteral("Shortlist · Ode, Ray"));
      EXPECT_EQ(source.created[0].ids(), (QStringList{kBen, kCleo}));
      EXPECT_EQ(source.lists, lists + 1);
      EXPECT_EQ(cards->savedViews().first().id, source.created[0].id);
    }
    topLayer()->close();
    settle();
  }
}

// The "Filters" button shows the number of active groups and opens the
// sheet through the hook with the view's own filter.
TEST_F(PelotonSavedViewsTest, TheFiltersButtonOpensTheSheetThroughItsHook) {
  RiderFilterNotifier* given = nullptr;
  cards->setFilterSheetOpener([&given](QWidget*, RiderFilterRequest request) { given = request.filter; });
  cards->toggleFreeAgents();
  place(cards->v2Switches(false, window.get()));
  click(QStringLiteral("peloton-rider-filters-btn"));
  EXPECT_EQ(given, &cards->filter());
  EXPECT_EQ(shown(QStringLiteral("peloton-rider-filters-btn"))->accessibleName(), QStringLiteral("Filters"));
  // Expanded windows have the rail instead.
  QWidget* expanded = place(cards->v2Switches(true, window.get()));
  EXPECT_EQ(expanded->findChild<QWidget*>(QStringLiteral("peloton-rider-filters-btn")), nullptr);
}

// Below 720 px the table pages two riders at a time; the rider on the
// second page keeps the colour of its place in the list.
TEST_F(PelotonSavedViewsTest, ANarrowCompareSheetPagesByTwo) {
  QWidget area;
  area.resize(500, 900);
  QList<PelotonRiderView> riders;
  for (const PelotonRiderEntry& e : host.riderList) riders << cards->viewOf(e);
  auto* view = new CompareRidersView(riders, {}, &area);
  view->resize(500, 900);
  area.show();
  settle();
  // What the view shows now (a replaced page goes on the next turn).
  auto showing = [&](const QString& name) -> QWidget* {
    for (QWidget* w : view->findChildren<QWidget*>(name))
      if (w->isVisibleTo(view)) return w;
    return nullptr;
  };
  EXPECT_TRUE(view->isNarrow());
  EXPECT_NE(showing(QStringLiteral("compare-pages")), nullptr);
  auto headOf = [&](const QString& id) {
    return qobject_cast<CompareRiderHead*>(showing(QStringLiteral("compare-head-") + id));
  };
  EXPECT_NE(headOf(kBen), nullptr);
  EXPECT_EQ(headOf(kDan), nullptr);
  view->setPage(1);
  settle();
  ASSERT_NE(headOf(kDan), nullptr);
  EXPECT_EQ(headOf(kDan)->color(), compareColors()[2]);
  EXPECT_EQ(showing(QStringLiteral("compare-add-slot")), nullptr);
  view->removeRider(kBen);
  settle();
  EXPECT_EQ(view->page(), 0);
  EXPECT_EQ(showing(QStringLiteral("compare-pages")), nullptr);  // one page left
  view->removeRider(kCleo);
  view->removeRider(kDan);
  settle();
  EXPECT_NE(showing(QStringLiteral("compare-empty")), nullptr);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The table's compare column: first, 44 px, always shown; CAT and vELO only
// in the general view, right after "NAT"; a click in the column's cell
// toggles compare and does not open the row.
TEST_F(PelotonSavedViewsTest, TheTableGetsItsCompareColumnAndTheCategoryColumnsAfterNat) {
  QList<AdaptiveColumn> given{{QStringLiteral("NAME")}, {QStringLiteral("NAT"), 48}, {QStringLiteral("ZRS"), 60}};
  QList<PelotonRiderView> rows;
  for (const PelotonRiderEntry& e : host.riderList) rows << cards->viewOf(e);
  auto labels = [](const QList<AdaptiveColumn>& columns) {
    QStringList out;
    for (const AdaptiveColumn& c : columns) out << c.label;
    return out;
  };
  EXPECT_EQ(labels(cards->v2Columns(true, given, rows)), (QStringList{QString(), "NAME", "NAT", "CAT", "vELO", "ZRS"}));
  EXPECT_EQ(labels(cards->v2Columns(false, given, rows)), (QStringList{QString(), "NAME", "NAT", "ZRS"}));
  EXPECT_EQ(labels(cards->v2Columns(true, {{QStringLiteral("NAME")}}, rows)),
            (QStringList{QString(), "CAT", "vELO", "NAME"}));

  auto* table = new AdaptiveTable(cards->v2Columns(true, given, rows));
  int opened = -1;
  table->setTapCallback([&opened](int row) { opened = row; });
  table->setRows(int(rows.size()), [](int) { return QStringList{"", "", "", "", "", ""}; }, {});
  place(table);
  cards->v2WireCompareColumn(table, [rows](int row) { return rows.value(row).entry.id; });
  settle();
  ui::PaintedList* list = table->list();
  ASSERT_FALSE(list->visibleColumns().empty());
  const ui::ColumnSlot compare = list->visibleColumns().front();
  const QRect row1 = list->rowRect(1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    QPoint(row1.left() + compare.x + compare.width / 2, row1.center().y()));
  settle();
  EXPECT_EQ(cards->compareIds(), QStringList{rows[1].entry.id});
  EXPECT_EQ(opened, -1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    QPoint(row1.left() + compare.x + compare.width + 80, row1.center().y()));
  settle();
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace qor::test
