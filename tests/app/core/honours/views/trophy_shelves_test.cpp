/*
 * Puts trophy cabinets into a test window and checks how they group, lay out, filter, mark and
 * draw their trophies. Test rows go through Trophy::fromRow into TrophyCabinetInputs, the cabinet
 * is placed and settled, and the tests then find its parts by object name and read or click them.
 * Animations are checked by advancing the fixture's clock and settling before their values are
 * read. DeviceMemory, the reduced-motion override and the active palette outlive a single cabinet,
 * so they are set or reset around the cabinets that depend on them.
 */
#include "app/core/honours/trophy_api.h"
#include "app/core/honours/trophy_cabinet.h"
#include "app/core/honours/views/trophy_detail_sheet.h"
#include "app/core/honours/views/trophy_shelves.h"
#include "app/core/honours/views/trophy_stack_sheet.h"
#include "app/core/moments/device_memory.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

namespace qor::test {
namespace {

// The row is taken by value, so the id and the default team can be added without touching the
// caller's object. A team_id already in the row wins over the default "team".
Trophy trophy(const QString& id, QJsonObject row) {
  row.insert(QStringLiteral("id"), id);
  if (!row.contains(QStringLiteral("team_id"))) row.insert(QStringLiteral("team_id"), QStringLiteral("team"));
  return Trophy::fromRow(row);
}

// Titles and award keys differ by stage, yet the wins are expected to end up in one stack. The
// date takes the stage as its last digit, so stage 3 gives 2025-03-03 and is the newest. Stages
// must stay within 1 to 9, as 10 would give 2025-03-010.
Trophy stageWin(const QString& id, int stage) {
  return trophy(id, {{"title", QStringLiteral("Stage %1 win").arg(stage)}, {"category", "league"}, {"placement", 1},
                     {"form", "medal"}, {"award_key", QStringLiteral("league:stage:%1").arg(stage)},
                     {"season", "Season 3"}, {"team_name", "Harbour Flyers"},
                     {"achieved_at", QStringLiteral("2025-03-0%1").arg(stage)}});
}

// Tests pick from this list by index: 0 is a stage win, 3 the cup, 4 the ZRL podium and 5 the
// team's own item. Reordering breaks them, and an added row changes the stack counts and the tally
// they expect.
QList<Trophy> mixed() {
  return {stageWin(QStringLiteral("s1"), 1), stageWin(QStringLiteral("s2"), 2), stageWin(QStringLiteral("s3"), 3),
          trophy(QStringLiteral("cup"), {{"title", "Autumn Series champions"}, {"category", "league"}, {"placement", 1},
                                         {"award_key", "league:division:1"}, {"season", "Season 2"}}),
          trophy(QStringLiteral("zrl"), {{"title", "Round 1 podium"}, {"category", "zrl"}, {"placement", 3},
                                         {"form", "shield"}, {"award_key", "zrl:round:1"}, {"note", "Category B"}}),
          trophy(QStringLiteral("own"), {{"title", "Club founded"}, {"category", "custom"}, {"form", "cup"}})};
}

class TrophyShelvesTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // One instance is shared by the tests of a process, so it is reset before a cabinet can read
    // what an earlier test left in it.
    DeviceMemory::instance().resetForTesting();
    // Reduced motion is pinned to off, so the shine and glint checks do not depend on the setting
    // of the machine that runs them.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    backend.addUser(QStringLiteral("fan@example.test"), QStringLiteral("secret-pass"));
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("fan@example.test"), QStringLiteral("secret-pass")));
    openWindow({900, 800});
  }
  void TearDown() override {
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    ViewWindowTest::TearDown();
  }
  // The winners are keyed by trophy id and given for the cup alone. A test may delete the returned
  // cabinet and call this again to play a second visit.
  TrophyCabinet* cabinetOf(QList<Trophy> trophies, std::optional<QString> teamId = std::nullopt) {
    TrophyCabinetInputs in;
    in.trophies = std::move(trophies);
    in.plinth = QColor(0x15, 0x65, 0xC0);
    in.teamId = std::move(teamId);
    in.winners = {{QStringLiteral("cup"), {QStringLiteral("Mara Lind"), QStringLiteral("Ben Ivanova")}}};
    auto* cabinet = place(new TrophyCabinet(std::move(in)));
    settle();
    return cabinet;
  }
};

TEST_F(TrophyShelvesTest, ColumnsFollowTheWidthAndEveryRowKeepsItsCells) {
  auto* cabinet = cabinetOf(mixed());
  struct Case {
    int window;
    int columns;
  };
  // One cabinet goes through all the widths, wide to narrow, so the later passes check a new
  // layout of existing shelves. The shelves are looked up again in each pass, so no pointer is
  // held across a resize.
  for (const Case c : {Case{900, 7}, Case{360, 3}, Case{240, 2}}) {
    SCOPED_TRACE(c.window);
    window->resize(c.window, 800);
    settle();
    auto* shelves = shown<TrophyShelves>(QStringLiteral("trophy-cabinet-shelves"));
    ASSERT_NE(shelves, nullptr);
    EXPECT_EQ(shelves->columns(), TrophyShelves::columnsFor(shelves->width()));
    EXPECT_EQ(cabinet->columns(), shelves->columns());
    // Fewer columns can mean more rows, so the height has to follow the width; anything below
    // heightForWidth would cut off the lower shelves.
    EXPECT_GE(shelves->height(), shelves->heightForWidth(shelves->width()));
    // Four stacks: the three stage wins share one slot.
    ASSERT_EQ(cabinet->stacks().size(), 4);
    // Rounds up: 4 stacks in 3 columns give (4 + 2) / 3 = 2 rows, the second with one slot filled.
    const int rows = (4 + shelves->columns() - 1) / shelves->columns();
    for (int r = 0; r < rows; ++r) {
      auto* shelf = shown(QStringLiteral("trophy-shelf-%1").arg(r));
      ASSERT_NE(shelf, nullptr);
      EXPECT_EQ(shelf->width(), shelves->width());  // the plank spans the row, filled or not
    }
    // Shelves are numbered from 0, so the index equal to the row count lies one past the last; a
    // shelf found there would be a surplus row.
    EXPECT_EQ(shown(QStringLiteral("trophy-shelf-%1").arg(rows)), nullptr);
  }
}

TEST_F(TrophyShelvesTest, AStackSharesASlotAndOpensItsSheetASingleTrophyItsDetail) {
  cabinetOf(mixed());
  const QString stackSlot = QStringLiteral("trophy-slot-stack-s3");  // the newest stage win stands first
  auto* slot = shown<TrophySlot>(stackSlot);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(shown(QStringLiteral("trophy-count-stack-s3"))->accessibleName(), QStringLiteral("×3"));
  // The tip puts the season on a second line, while the accessible name joins the same parts with
  // a comma.
  EXPECT_EQ(TrophySlot::tipText(slot->stack()), QStringLiteral("Stage wins ×3\nSeason 3"));
  EXPECT_EQ(slot->accessibleName(), QStringLiteral("Stage wins ×3, Season 3"));
  // A stack of one with recorded winners names them; the own item is tagged.
  EXPECT_EQ(shown(QStringLiteral("trophy-sub-cup"))->accessibleName(), QStringLiteral("Mara Lind, Ben Ivanova"));
  EXPECT_EQ(shown(QStringLiteral("trophy-sub-stack-s3")), nullptr);
  EXPECT_EQ(shown<TrophySlot>(QStringLiteral("trophy-slot-own"))->accessibleName(), QStringLiteral("Club founded, Team's own"));
  EXPECT_NE(shown<TrophySlot>(QStringLiteral("trophy-slot-own"))->findChild<QWidget*>(QStringLiteral("trophy-own-tag")), nullptr);
  EXPECT_EQ(TrophySlot::tipText(shown<TrophySlot>(QStringLiteral("trophy-slot-own"))->stack()), QStringLiteral("Club founded"));

  // The empty answer is set before the click, so it is already there if a sheet asks for the
  // riders while it opens.
  backend.setRpcResult(QStringLiteral("fn_trophy_riders"), QJsonArray());
  click(stackSlot);
  settle();
  ASSERT_NE(topLayer(), nullptr);
  auto* sheet = topLayer()->findChild<TrophyStackSheet*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->stack().size(), 3);
  for (const char* id : {"s1", "s2", "s3"}) EXPECT_NE(shown(QStringLiteral("trophy-stack-row-") + QLatin1String(id)), nullptr);
  // The middle win is clicked, so a sheet that just opened the front or the last trophy of the
  // stack would fail here.
  click(QStringLiteral("trophy-stack-row-s2"));
  settle();
  auto* detail = topLayer()->findChild<TrophyDetailSheet*>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->trophy().id, QStringLiteral("s2"));
  // Two layers are open, the detail above the stack sheet. Each pass asks for topLayer() afresh
  // and moves the clock on, so the first layer can finish closing before the second is closed.
  for (int i = 0; i < 2; ++i) {
    topLayer()->close();
    clock.advance(std::chrono::milliseconds(500));
    settle();
  }

  click(QStringLiteral("trophy-slot-cup"));
  settle();
  ASSERT_NE(topLayer(), nullptr);
  detail = topLayer()->findChild<TrophyDetailSheet*>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->trophy().id, QStringLiteral("cup"));
  // The cup's row holds no names, so these can only have come from the winners handed to the
  // cabinet.
  EXPECT_EQ(detail->trophy().names, (QStringList{QStringLiteral("Mara Lind"), QStringLiteral("Ben Ivanova")}));
}

// The chips follow the categories present; a chosen filter whose category
// empties when new trophies arrive falls back to all.
TEST_F(TrophyShelvesTest, FilterChipsSelectAndAnEmptiedCategoryResetsToAll) {
  auto* cabinet = cabinetOf(mixed());
  for (const char* key : {"trophy-filter-all", "trophy-filter-league", "trophy-filter-zrl", "trophy-filter-custom"})
    EXPECT_NE(shown(QLatin1String(key)), nullptr) << key;
  EXPECT_EQ(shown<QorChoiceChip>(QStringLiteral("trophy-filter-zrl"))->text(), QStringLiteral("ZRL 1"));
  // Each category chip carries its icon: a leaderboard, a group, a star outline; "All" none.
  const struct {
    const char* key;
    std::optional<char16_t> icon;
  } icons[] = {{"trophy-filter-all", std::nullopt},
               {"trophy-filter-league", char16_t(0xf20c)},
               {"trophy-filter-zrl", char16_t(0xe7ef)},
               {"trophy-filter-custom", char16_t(0xe83a)}};
  for (const auto& c : icons)
    EXPECT_EQ(shown<QorChoiceChip>(QLatin1String(c.key))->leadingIcon(), c.icon) << c.key;
  click(QStringLiteral("trophy-filter-zrl"));
  settle();
  EXPECT_EQ(cabinet->filter(), TrophyFilter::zrl);
  // stacks() holds what the filter lets through, so the four stacks shrink to the ZRL podium.
  ASSERT_EQ(cabinet->stacks().size(), 1);
  EXPECT_EQ(cabinet->stacks().first().first().id, QStringLiteral("zrl"));
  // Tapping the selected chip keeps it selected.
  click(QStringLiteral("trophy-filter-zrl"));
  settle();
  EXPECT_EQ(cabinet->filter(), TrophyFilter::zrl);
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("trophy-filter-zrl"))->isSelected());
  // The tally covers the whole cabinet even while the ZRL filter is on. Three stage wins and the
  // cup are the 4 gold, the podium's third place is the bronze, and the own item has no placement,
  // so it counts in the 6 alone.
  EXPECT_EQ(shown(QStringLiteral("trophy-tally"))->accessibleName(), QStringLiteral("4 gold · 1 bronze · 6 trophies"));

  // The ZRL podium is withdrawn: its chip goes, and with it the filter.
  QList<Trophy> withoutZrl = mixed();
  withoutZrl.removeAt(4);
  TrophyCabinetInputs in;
  in.trophies = withoutZrl;
  // The same cabinet gets the new inputs, so it still has the ZRL filter chosen and must give it
  // up by itself.
  cabinet->setInputs(std::move(in));
  settle();
  EXPECT_EQ(cabinet->filter(), TrophyFilter::all);
  EXPECT_EQ(shown(QStringLiteral("trophy-filter-zrl")), nullptr);
  EXPECT_EQ(cabinet->stacks().size(), 3);
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("trophy-filter-all"))->isSelected());

  // League trophies only: no chips at all.
  TrophyCabinetInputs league;
  // A stage win and the cup are both league trophies, which leaves a single category and nothing
  // to choose between.
  league.trophies = {mixed()[0], mixed()[3]};
  cabinet->setInputs(std::move(league));
  settle();
  EXPECT_EQ(shown(QStringLiteral("trophy-filter-all")), nullptr);
}

// Trophies not seen on this device before carry "NEW" and glint once; the
// first visit marks nothing, the next visit nothing again.
TEST_F(TrophyShelvesTest, FreshTrophiesAreNewOnceAndGlint) {
  // The first visit sees the cup and the own item; the ZRL podium is held back to arrive later.
  QList<Trophy> first{mixed()[3], mixed()[5]};
  auto* cabinet = cabinetOf(first, QStringLiteral("team"));
  settle();
  EXPECT_TRUE(cabinet->fresh().isEmpty());
  delete cabinet;
  // The ids seen on the first visit have to outlive this reset. If they were lost, the next
  // cabinet would count as a first visit and mark nothing, and the wait for a fresh trophy below
  // would fail.
  DeviceMemory::instance().resetForTesting();  // the app starts again

  QList<Trophy> more = first;
  more << mixed()[4];
  cabinet = cabinetOf(more, QStringLiteral("team"));
  // The fresh set may be filled after the cabinet has settled, so the test waits for it before
  // comparing.
  EXPECT_TRUE(waitFor([&] { return !cabinet->fresh().isEmpty(); }));
  EXPECT_EQ(cabinet->fresh(), QSet<QString>{QStringLiteral("zrl")});
  EXPECT_NE(shown(QStringLiteral("trophy-new-zrl")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("trophy-new-cup")), nullptr);
  // The fresh slot shines with the cabinet's own glint object, so reading the glint below also
  // tells what the slot is given.
  EXPECT_EQ(shown<TrophySlot>(QStringLiteral("trophy-slot-zrl"))->shine(), cabinet->glint());
  clock.advance(std::chrono::milliseconds(800));
  settle();
  ASSERT_TRUE(cabinet->glint()->value().has_value());
  EXPECT_GT(*cabinet->glint()->value(), 0.0);
  // This makes 1800 ms in total. At 800 ms the glint was still under way with a value above 0; now
  // the value is empty, which stands for not running.
  clock.advance(std::chrono::milliseconds(1000));
  settle();
  EXPECT_FALSE(cabinet->glint()->value().has_value());
  delete cabinet;

  // Another run of the app: nothing is new any more.
  DeviceMemory::instance().resetForTesting();
  // The second visit recorded the podium as seen, so the same three trophies now bring no mark.
  cabinet = cabinetOf(more, QStringLiteral("team"));
  settle();
  EXPECT_TRUE(cabinet->fresh().isEmpty());
  EXPECT_EQ(shown(QStringLiteral("trophy-new-zrl")), nullptr);
}

// The shelf shine passes the columns left to right; under reduced motion it
// never runs.
TEST_F(TrophyShelvesTest, TheShelfShineRunsOnceAndNotUnderReducedMotion) {
  auto* cabinet = cabinetOf(mixed());
  clock.advance(std::chrono::milliseconds(400));
  settle();
  ASSERT_TRUE(cabinet->shineFor(0)->value().has_value());
  // A long wait, so the first column's sweep is well past its end and its value must be empty
  // again.
  clock.advance(std::chrono::seconds(30));
  settle();
  EXPECT_FALSE(cabinet->shineFor(0)->value().has_value());
  delete cabinet;

  // The override is set before the second cabinet is built, so it applies from the cabinet's first
  // moment. The check then falls at the same 400 ms at which the first cabinet had a value.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  cabinet = cabinetOf(mixed());
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_FALSE(cabinet->shineFor(0)->value().has_value());
}

TEST_F(TrophyShelvesTest, AnEmptyCabinetShowsItsGhostsAndLines) {
  // The button starts without a parent and goes in through emptyAction; finding it by name later
  // shows that the cabinet has put it on screen.
  QPushButton* add = new QPushButton(QStringLiteral("Add trophy"));
  add->setObjectName(QStringLiteral("trophies-add"));
  TrophyCabinetInputs in;
  in.emptyText = QStringLiteral("No trophies yet.");
  in.emptyAction = add;
  place(new TrophyCabinet(std::move(in)));
  settle();
  EXPECT_NE(shown(QStringLiteral("trophies-empty")), nullptr);
  EXPECT_NE(shown(QStringLiteral("trophies-empty-ghosts")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("trophies-empty-title")), QStringLiteral("Win your first trophy"));
  EXPECT_EQ(textOf(QStringLiteral("trophy-cabinet-empty")), QStringLiteral("No trophies yet."));
  // Neither this line nor the title is among the inputs, so the cabinet supplies both; only the
  // text and the button come from the caller.
  EXPECT_EQ(textOf(QStringLiteral("trophy-cabinet-auto-line")), QStringLiteral("Awards the team wins are added here automatically."));
  EXPECT_NE(shown(QStringLiteral("trophies-add")), nullptr);
  EXPECT_EQ(TrophyGhostShelf::ghosts().size(), 3);
}

// The shelves and the empty case as the app draws them, to look at.
TEST_F(TrophyShelvesTest, RendersTheShelves) {
  QList<Trophy> trophies = mixed();
  // These rows add jerseys and the second and fourth places, which mixed() lacks, so the pictures
  // show more forms and ranks side by side.
  trophies << trophy(QStringLiteral("y"), {{"title", "Yellow jersey"}, {"category", "league"}, {"placement", 1}, {"form", "jersey"},
                                           {"jersey", "yellow"}, {"award_key", "league:jersey:yellow"}, {"season", "Season 3"}})
           << trophy(QStringLiteral("k"), {{"title", "Mountains jersey"}, {"category", "league"}, {"placement", 2}, {"form", "jersey"},
                                           {"jersey", "red"}, {"award_key", "league:jersey:red"}, {"season", "Season 2"}})
           << trophy(QStringLiteral("p"), {{"title", "Spring Cup fourth place"}, {"category", "league"}, {"placement", 4},
                                           {"form", "cup"}, {"award_key", "league:other:4"}});
  QWidget* page = new QWidget;
  TrophyCabinetInputs in;
  in.trophies = trophies;
  in.plinth = QColor(0x15, 0x65, 0xC0);
  in.winners = {{QStringLiteral("cup"), {QStringLiteral("Mara Lind")}}};
  TrophyCabinetInputs empty;
  empty.emptyText = QStringLiteral("No trophies yet. The team owner adds them in My Team \u2192 Edit.");
  ui::Column{ui::padding(16), ui::gap(24), new TrophyCabinet(std::move(in)), new TrophyCabinet(std::move(empty)), ui::Stretch{}}.into(page);
  place(page);
  for (const bool light : {false, true}) {
    // The palette is switched before the notice goes out, so whoever answers the notice reads the
    // new colours.
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    for (const int width : {600, 1280}) {
      window->resize(width, 1000);
      settle();
      grabAsShown(QStringLiteral("trophy_shelves_%1_%2").arg(width).arg(light ? "light" : "dark"));
      // The slot's right edge is mapped into window coordinates, so a slot that runs past the
      // window is caught however deeply it is nested.
      for (auto* slot : page->findChildren<TrophySlot*>())
        EXPECT_LE(slot->mapTo(window.get(), QPoint(slot->width(), 0)).x(), width) << slot->objectName().toStdString();
    }
  }
  // The active palette is global, and the loop ends on light; dark is put back so that later tests
  // do not inherit it.
  QorColors::activate(QorPalette::dark());
  qorThemeChanges().notify();
}

}  // namespace
}  // namespace qor::test
