/*
 * Checks how a season board becomes headers, rows and cells, and how the grid widget lays them
 * out, scrolls and answers input. The model tests read a board from JSON, pass it with the fixed
 * moment kNow to SeasonGridModel::build and compare texts, tones and keys. The view tests put a
 * SeasonGrid on the same data in a window on virtual time and find its items by those keys. Both
 * halves rest on seasonRaces, so changing a race there moves expectations in either half. Palette
 * and reduced motion are global, and the view fixture puts them back after each test.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/grid_canvas.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/zrl/season/season_grid.h"
#include "app/features/zrl/season/season_grid_model.h"
#include "lib/base/notifier.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Wednesday 4 November 2026, 12:00 (the tests' zone is UTC).
const QDateTime kNow(QDate(2026, 11, 4), QTime(12, 0), Qt::UTC);

// Writes UTC to the second, for example 2026-11-05T19:00:00Z, so the 12 hour deadline below
// survives the trip through JSON exactly.
QString iso(const QDateTime& t) {
  return t.toUTC().toString(Qt::ISODate);
}

// One rider's entry in a race's member list. Fields in extra are inserted last and replace a field
// of the same name.
QJsonObject answer(const char* rider, const char* name, const char* effective, QJsonObject extra = {}) {
  QJsonObject o{{"rider_id", rider}, {"name", name}, {"effective", effective}};
  for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
  return o;
}

// Twelve weekly races, squads A A B A A …: two raced (a result; a published,
// registered line-up), the next one tomorrow with a draft and a WTRL
// deadline exactly 12 h away, one published with its deadline two days
// away, one with 11 h 59 min left.
QJsonArray seasonRaces(bool withMembers) {
  // The flag picks between two shapes of the same season: a member list per race, as staff see it,
  // or a single "my" answer for the rider.
  QJsonArray races;
  for (int i = 0; i < 12; ++i) {
    // The raced ones start on 20 and 27 October; the others run weekly from 5 November to 7
    // January 2027, all at 19:00 UTC.
    const QDateTime start = i < 2 ? QDateTime(QDate(2026, 10, 20), QTime(19, 0), Qt::UTC).addDays(7 * i)
                                  : QDateTime(QDate(2026, 11, 5), QTime(19, 0), Qt::UTC).addDays(7 * (i - 2));
    // Event ids and rounds do not run in step: e1 and e2 are both round 1, e3 is round 2 and e12
    // is round 11.
    QJsonObject race{{"event_id", QStringLiteral("e%1").arg(i + 1)},
                     {"starts_at", iso(start)},
                     {"round", i < 2 ? 1 : i},
                     {"squad", i == 2 ? "B" : "A"}};
    // Just the two races of round 1 carry a number, which gives the labels "R1·1" and "R1·2" next
    // to a plain "R2".
    if (i < 2) race.insert("race_number", i + 1);
    races.append(race);
  }
  // toObject() returns a copy, so the changed race has to be written back into the array. Fields
  // already there are replaced, the rest are kept.
  auto edit = [&](int i, QJsonObject fields) {
    QJsonObject race = races[i].toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) race.insert(it.key(), it.value());
    races[i] = race;
  };
  edit(0, {{"started", true}, {"published", true}, {"wtrl_registered", true}, {"result", QJsonObject{{"team_position", 3}}}});
  edit(1, {{"started", true}, {"published", true}, {"starters", 5}, {"wtrl_registered", true}});
  edit(2, {{"starters", 2}, {"wtrl_deadline", iso(kNow.addSecs(12 * 3600))}});
  edit(3, {{"published", true}, {"wtrl_deadline", iso(kNow.addDays(2))}});
  edit(4, {{"wtrl_deadline", iso(kNow.addSecs(12 * 3600 - 60))}});
  if (withMembers) {
    // Charlotte (r3) is left out of this race on purpose, to show a cell for a rider with no entry
    // at all.
    edit(0, {{"members", QJsonArray{answer("r1", "Ana", "yes", {{"in_lineup", true}}), answer("r2", "Ben", "no")}}});
    // The effective answer is unknown while the explicit status is yes, which exercises the
    // fallback from one to the other.
    edit(1, {{"members", QJsonArray{answer("r1", "Ana", "unknown", {{"status", "yes"}})}}});
    // The name of whoever set the answer holds markup, so labels and tool tips can be checked to
    // show it as typed. "nonsense" is an answer word the reader does not know.
    edit(2, {{"members", QJsonArray{answer("r1", "Ana", "maybe", {{"set_by_name", "A <b>B</b><img src=x>"},
                                                                  {"set_reason", "away that week"}}),
                                    answer("r2", "Ben", "injured", {{"in_lineup", true}}), answer("r3", "Charlotte", "nonsense")}}});
    edit(3, {{"members", QJsonArray{answer("r1", "Ana", "unavailable")}}});
  } else {
    // Both raced events have the rider in the line-up, but e2 alone has it marked as shown. That
    // difference decides whether the own row has a pick dot.
    edit(0, {{"my", QJsonObject{{"effective", "yes"}, {"in_lineup", true}}}});
    edit(1, {{"my", QJsonObject{{"effective", "yes"}, {"in_lineup", true}, {"lineup_shown", true}}}});
    edit(2, {{"my", QJsonObject{{"effective", "no"}, {"set_by_name", "Mia"}}}});
  }
  return races;
}

// The rider list gives one row each, in this order. Ben has no Zwift ID, and Charlotte's long name
// strains the name column.
ZrlSeasonBoard staffBoard() {
  return ZrlSeasonBoard::fromResponse(QJsonObject{
      {"team_id", "t1"},
      {"squads", QJsonArray{"A", "B"}},
      {"riders", QJsonArray{QJsonObject{{"rider_id", "r1"}, {"name", "Ana"}},
                            QJsonObject{{"rider_id", "r2"}, {"name", "Ben"}, {"has_zwift_id", false}},
                            QJsonObject{{"rider_id", "r3"}, {"name", "Charlotte-Anne Featherstonehaugh"}}}},
      {"races", seasonRaces(true)}});
}

// No riders and no squads: the model falls back to a single own row and has no squad strip,
// although the races still name squads.
ZrlSeasonBoard riderBoard() {
  return ZrlSeasonBoard::fromResponse(QJsonObject{{"team_id", "t1"}, {"races", seasonRaces(false)}});
}

// Results are keyed by event and then by rider. "me" is the id the own row is looked up with, "r1"
// belongs to a row of the staff board.
ZrlSeasonRiderResults places() {
  return ZrlSeasonRiderResults::fromJson(QJsonObject{
      {"events", QJsonObject{{"e1", QJsonObject{{"r1", QJsonObject{{"position", 4}, {"category", "B"}}},
                                                {"me", QJsonObject{{"position", 11}, {"category", "C"}}}}},
                             // A place for a race that has not started is not shown.
                             {"e3", QJsonObject{{"r1", QJsonObject{{"position", 1}}}}}}}});
}

// Cells stand in the order of the races, so a race's index is also its column. The result refers
// into the model, which must outlive it. An unknown event throws and so fails the test.
const SeasonCell& cellOf(const SeasonGridModel& m, int row, const char* event) {
  for (int i = 0; i < m.races.size(); ++i)
    if (m.races[i].eventId == QLatin1String(event)) return m.cells[row][i];
  throw std::runtime_error("no such race");
}

// Keeps the order of the chips, so comparisons check their sequence as well as their texts.
QStringList chipTexts(const SeasonHeader& h) {
  QStringList out;
  for (const SeasonChip& c : h.chips) out << c.text;
  return out;
}

TEST(SeasonGridModel, HeadersCarryResultLineUpAndWtrlChips) {
  const SeasonGridModel m = SeasonGridModel::build(staffBoard(), kNow, places(), QStringLiteral("me"));
  ASSERT_EQ(m.headers.size(), 12);
  EXPECT_EQ(m.headers[0].columnLabel, QStringLiteral("R1·1"));
  EXPECT_EQ(m.headers[0].date, QStringLiteral("Tue 20/10"));
  // A result replaces "Pub", and a registered race with a result shows no "Reg ✓".
  EXPECT_EQ(chipTexts(m.headers[0]), QStringList{"3rd"});
  EXPECT_EQ(m.headers[0].chips[0].tone, SeasonTone::primary);
  EXPECT_EQ(chipTexts(m.headers[1]), (QStringList{"Pub", "Reg ✓"}));
  EXPECT_EQ(m.headers[1].chips[1].key, QStringLiteral("season-wtrl-done-e2"));
  // Exactly 12 h left is still the warning colour; 11 h 59 min is the error colour.
  EXPECT_EQ(chipTexts(m.headers[2]), (QStringList{"Draft", "WTRL"}));
  EXPECT_EQ(m.headers[2].chips[0].tone, SeasonTone::muted);
  EXPECT_EQ(m.headers[2].chips[1].tone, SeasonTone::warning);
  EXPECT_EQ(chipTexts(m.headers[3]), (QStringList{"Pub", "WTRL"}));
  EXPECT_EQ(m.headers[3].chips[1].tone, SeasonTone::warning);
  EXPECT_EQ(chipTexts(m.headers[4]), QStringList{"WTRL"});
  EXPECT_EQ(m.headers[4].chips[0].tone, SeasonTone::error);
  EXPECT_TRUE(m.headers[5].chips.isEmpty());

  // The next race is the first one that has not started: index 2, event e3. Its label comes from
  // the round, hence "R2".
  EXPECT_EQ(m.nextIndex, 2);
  EXPECT_EQ(m.nextLabel, QStringLiteral("R2"));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m.headers[i].next, i == 2) << i;
}

TEST(SeasonGridModel, SquadsGroupConsecutiveRacesAndComeBack) {
  const SeasonGridModel m = SeasonGridModel::build(staffBoard(), kNow, places(), std::nullopt);
  // Squads A A B followed by nine As make three groups of 2, 1 and 9, not two groups by name.
  ASSERT_EQ(m.squads.size(), 3);
  EXPECT_EQ(m.squads[0].text, QStringLiteral("Squad A"));
  EXPECT_EQ(m.squads[0].count, 2);
  EXPECT_EQ(m.squads[1].key, QStringLiteral("season-squad-B"));
  EXPECT_EQ(m.squads[1].count, 1);
  // Squad A comes back, so its second group gets a numbered key; items are looked up by key and
  // each one has to be distinct.
  EXPECT_EQ(m.squads[2].key, QStringLiteral("season-squad-A-2"));
  EXPECT_EQ(m.squads[2].first, 3);
  EXPECT_EQ(m.squads[2].count, 9);
  // Without squads on the board there is no strip, even when races name one.
  const SeasonGridModel plain = SeasonGridModel::build(riderBoard(), kNow, places(), std::nullopt);
  EXPECT_FALSE(plain.hasSquads);
  EXPECT_TRUE(plain.squads.isEmpty());
  // With no strip the header row starts at the top; with one it moves down by the strip's height,
  // 24 px in the layout test.
  EXPECT_EQ(plain.headerTop(), 0);

  ZrlSeasonBoard noSquad = staffBoard();
  // Clearing the second race's squad splits the first group, so the order becomes A, none, B, A
  // and the unnamed group is at index 1.
  noSquad.races[1].squad.reset();
  EXPECT_EQ(SeasonGridModel::build(noSquad, kNow, places(), std::nullopt).squads[1].text, QStringLiteral("No squad"));
}

TEST(SeasonGridModel, RiderRowsShowAnswersPicksPlacesAndWhoSetThem) {
  // The user's id is that of a rider on the list, to show that this alone does not turn a row into
  // the own row.
  const SeasonGridModel m = SeasonGridModel::build(staffBoard(), kNow, places(), QStringLiteral("r1"));
  ASSERT_EQ(m.rows.size(), 3);
  EXPECT_FALSE(m.rows[0].own) << "a rider list has no own row, even for a rider on it";
  EXPECT_TRUE(m.rows[1].noZwiftId);
  EXPECT_EQ(m.rows[1].noZwiftKey, QStringLiteral("season-no-zwift-r2"));

  // Raced: the place, the pick dot as soon as the rider is in the line-up.
  const SeasonCell& placed = cellOf(m, 0, "e1");
  EXPECT_EQ(placed.placeLabel, QStringLiteral("4th"));
  EXPECT_TRUE(placed.picked);
  EXPECT_EQ(placed.key, QStringLiteral("cell-e1-r1"));
  EXPECT_EQ(placed.placeKey, QStringLiteral("season-place-e1-r1"));
  // The spoken text adds the category, which the cell itself leaves out: "4th" on screen, "4th in
  // B" when read aloud.
  EXPECT_EQ(placed.semanticLabel, QStringLiteral("Ana R1·1: 4th in B"));
  // A started race without a place shows the answer.
  EXPECT_FALSE(cellOf(m, 1, "e1").placeLabel);
  // Ben has no place in this race, so his "no" answer is shown although the race is over.
  EXPECT_EQ(cellOf(m, 1, "e1").look, (SeasonCellLook{"Out", SeasonTone::error}));
  // An unknown effective answer falls back to the explicit one.
  EXPECT_EQ(cellOf(m, 0, "e2").look.text, QStringLiteral("In"));
  EXPECT_EQ(cellOf(m, 0, "e2").semanticLabel, QStringLiteral("Ana R1·2: I'm in"));
  // Set by staff, with the reason; a place for a race not yet started is not shown.
  const SeasonCell& set = cellOf(m, 0, "e3");
  EXPECT_EQ(set.look, (SeasonCellLook{"?", SeasonTone::warning}));
  EXPECT_FALSE(set.placeLabel);
  EXPECT_EQ(set.setBy, QStringLiteral("set by A <b>B</b><img src=x> · away that week"));
  // The cell has room for "?", while the label spells out "Maybe" and says who set it and why.
  EXPECT_EQ(set.semanticLabel, QStringLiteral("Ana R2: Maybe, set by A <b>B</b><img src=x> · away that week"));
  EXPECT_EQ(cellOf(m, 1, "e3").look.text, QStringLiteral("Inj"));
  // A pick does not depend on the answer: an injured rider in the line-up still has the dot.
  EXPECT_TRUE(cellOf(m, 1, "e3").picked);
  // An unknown effective answer and no explicit one: "–".
  EXPECT_EQ(cellOf(m, 2, "e3").look, (SeasonCellLook{"–", SeasonTone::muted}));
  EXPECT_EQ(cellOf(m, 0, "e4").look.text, QStringLiteral("N/A"));
  // No member entry: no answer.
  EXPECT_EQ(cellOf(m, 2, "e1").look.text, QStringLiteral("–"));
  EXPECT_EQ(cellOf(m, 2, "e1").semanticLabel, QStringLiteral("Charlotte-Anne Featherstonehaugh R1·1: no answer"));
}

TEST(SeasonGridModel, TheOwnRowShowsAPickOnlyOnceTheLineUpWasShown) {
  const SeasonGridModel m = SeasonGridModel::build(riderBoard(), kNow, places(), QStringLiteral("me"));
  ASSERT_EQ(m.rows.size(), 1);
  EXPECT_TRUE(m.rows[0].own);
  EXPECT_EQ(m.rows[0].name, QStringLiteral("You"));
  // The rider is in this line-up but it was never marked as shown, so the cell must not give it
  // away. Race e2 differs in just that flag.
  EXPECT_FALSE(cellOf(m, 0, "e1").picked);
  EXPECT_EQ(cellOf(m, 0, "e1").placeLabel, QStringLiteral("11th"));
  EXPECT_EQ(cellOf(m, 0, "e1").key, QStringLiteral("cell-e1-me"));
  EXPECT_EQ(cellOf(m, 0, "e1").semanticLabel, QStringLiteral("You R1·1: 11th in C"));
  EXPECT_TRUE(cellOf(m, 0, "e2").picked);
  // No reason was given, so the text ends after the name, without the separator dot.
  EXPECT_EQ(cellOf(m, 0, "e3").semanticLabel, QStringLiteral("You R2: Out, set by Mia"));
  // Without the user's id there is no place to show.
  EXPECT_FALSE(cellOf(SeasonGridModel::build(riderBoard(), kNow, places(), std::nullopt), 0, "e1").placeLabel);
  EXPECT_TRUE(SeasonGridModel::build(ZrlSeasonBoard{}, kNow, places(), std::nullopt).isEmpty());
}

TEST(SeasonGridModel, CellLooks) {
  const std::vector<std::pair<std::optional<StageAvailability>, SeasonCellLook>> cases = {
      {StageAvailability::yes, {"In", SeasonTone::success}},
      {StageAvailability::maybe, {"?", SeasonTone::warning}},
      {StageAvailability::no, {"Out", SeasonTone::error}},
      {StageAvailability::injured, {"Inj", SeasonTone::error}},
      {StageAvailability::unavailable, {"N/A", SeasonTone::error}},
      {StageAvailability::unknown, {"–", SeasonTone::muted}},
      {std::nullopt, {"–", SeasonTone::muted}},
  };
  // No, injured and unavailable share the error tone and differ by text alone. A missing status
  // looks the same as an unknown one.
  for (const auto& [status, look] : cases) EXPECT_EQ(seasonCellLook(status), look);
}

// The grid in an offscreen window on virtual time.
class SeasonGridViewTest : public VirtualTimeTest {
 protected:
  // The base sets up the virtual clock first; it is then moved to kNow, so the clock and the time
  // handed to the grid agree.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    clock.setNow(fromDateTime(kNow));
  }
  // Reduced motion and the palette outlive a test, so they are restored here. Events are pumped
  // after the window is gone to let deferred deletions run.
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    window.reset();
    pumpEvents();
  }
  // Both callbacks write to one list, so the order of taps can be checked: a cell gives "e3/r2",
  // or "e3/own" when no rider is passed, and a header gives "open/e4".
  SeasonGrid::Inputs inputs(ZrlSeasonBoard board) {
    SeasonGrid::Inputs in;
    in.board = std::move(board);
    in.now = kNow;
    in.places = places();
    in.myRiderId = QStringLiteral("me");
    in.onCell = [this](const ZrlSeasonRace& race, const std::optional<QString>& rider) {
      taps << race.eventId + u'/' + rider.value_or(QStringLiteral("own"));
    };
    in.onOpen = [this](const ZrlSeasonRace& race) { taps << QStringLiteral("open/") + race.eventId; };
    return in;
  }
  // Each call replaces the window, which owns its grid through the layout. A grid returned by an
  // earlier call is destroyed with it, so callers must use the new pointer.
  SeasonGrid* open(ZrlSeasonBoard board, int width) {
    window = std::make_unique<QWidget>();
    window->resize(width, 420);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new SeasonGrid(inputs(std::move(board)));
    layout->addWidget(grid);
    layout->addStretch(1);
    window->show();
    // Layout requests travel as posted events and one can cause another, so several rounds are
    // pumped before sizes are read.
    for (int i = 0; i < 4; ++i) pumpEvents();
    return grid;
  }
  // Sends a real click to the middle of the item, so the canvas's own hit test decides what was
  // tapped.
  void tap(GridCanvas* canvas, const QString& key) {
    const auto rect = canvas->itemRect(key);
    ASSERT_TRUE(rect.has_value()) << key.toStdString();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, rect->center());
    pumpEvents();
  }
  // Where the next race's header stands in the scroll area's viewport.
  int nextHeaderLeft(SeasonGrid* grid) {
    // Event e3 is the next race at kNow. Zero means its header touches the left edge of the
    // viewport, a positive value that it stands further right.
    const QRect head = *grid->cellsCanvas()->itemRect(QStringLiteral("season-header-e3"));
    return grid->cellsCanvas()->mapTo(grid->scrollArea()->viewport(), head.topLeft()).x();
  }
  void grab(const QString& name) {
    grabAsShownToPng(window.get(), name, [] {
      for (int i = 0; i < 4; ++i) pumpEvents();
    });
  }

  std::unique_ptr<QWidget> window;
  QStringList taps;
};

TEST_F(SeasonGridViewTest, LayoutAndHitsAtBothWidths) {
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    SeasonGrid* grid = open(staffBoard(), width);
    GridCanvas* names = grid->namesCanvas();
    GridCanvas* cells = grid->cellsCanvas();
    // The names keep a fixed 120 px beside the scroll area; the races need 100 px each, whatever
    // the window's width.
    EXPECT_EQ(names->width(), 120);
    EXPECT_EQ(names->objectName(), QStringLiteral("season-grid-names"));
    EXPECT_EQ(grid->scrollArea()->objectName(), QStringLiteral("season-grid-scroll"));
    EXPECT_EQ(cells->width(), 12 * 100);
    // The squad strip, the header row and the cell rows line up across the names and the races.
    EXPECT_EQ(*cells->itemRect("season-squad-A"), QRect(0, 0, 200, 24));
    // Horizontal positions are index times 100: squad B starts at the third race, 200, and the
    // second A group covers nine races from 300 to 1200.
    EXPECT_EQ(*cells->itemRect("season-squad-B"), QRect(200, 0, 100, 24));
    EXPECT_EQ(*cells->itemRect("season-squad-A-2"), QRect(300, 0, 900, 24));
    EXPECT_EQ(*cells->itemRect("season-header-e3"), QRect(200, 24, 100, 76));
    // The strip (24) and the header (76) put the first row at 100. Rows are 44 high, so Ben's, the
    // second, starts at 144.
    EXPECT_EQ(*cells->itemRect("cell-e1-r2"), QRect(0, 100 + 44, 100, 44));
    EXPECT_EQ(names->itemRect("season-name-r2")->top(), cells->itemRect("cell-e1-r2")->top());
    // Equal tops inside each canvas are not enough: the two are separate widgets and must also
    // start at the same height on screen.
    EXPECT_EQ(names->mapToGlobal(QPoint()).y(), cells->mapToGlobal(QPoint()).y());
    // Badges, places, set-by icons and the WTRL chip sit inside their own cells.
    EXPECT_TRUE(names->itemRect("season-name-r2")->contains(*names->itemRect("season-no-zwift-r2")));
    EXPECT_TRUE(cells->itemRect("cell-e1-r1")->contains(*cells->itemRect("season-place-e1-r1")));
    EXPECT_TRUE(cells->itemRect("cell-e3-r1")->contains(*cells->itemRect("season-setby-e3-r1")));
    EXPECT_TRUE(cells->itemRect("season-header-e2")->contains(*cells->itemRect("season-wtrl-done-e2")));
    EXPECT_FALSE(cells->item("season-place-e3-r1")) << "no place before the race starts";
    // The 1200 px of races must scroll inside the grid, not push it past the window's right edge.
    EXPECT_LE(grid->mapTo(window.get(), QPoint(grid->width(), 0)).x(), window->width());

    // Taps: a cell gives its race and rider, a header (chips included) opens its race.
    taps.clear();
    // The list was emptied first because the loop runs twice. Four taps leave three entries:
    // tapping a name does nothing.
    tap(cells, "cell-e3-r2");
    tap(cells, "season-header-e4");
    tap(cells, "season-wtrl-done-e2");
    tap(names, "season-name-r1");
    EXPECT_EQ(taps, (QStringList{"e3/r2", "open/e4", "open/e2"}));
  }
}

TEST_F(SeasonGridViewTest, NextRaceScrollsToTheLeftEdgeClampedAndSurvivesARebuild) {
  SeasonGrid* grid = open(staffBoard(), 600);
  auto* chip = window->findChild<QPushButton*>("season-next-race");
  ASSERT_TRUE(chip && chip->isVisible());
  EXPECT_EQ(chip->text(), QStringLiteral("Next race · R2"));
  QScrollBar* bar = grid->scrollArea()->horizontalScrollBar();
  EXPECT_EQ(bar->value(), 0);
  chip->click();
  // After 100 ms the scroll is under way but not finished; 300 ms later it rests at 200, two
  // columns of 100 px before e3.
  clock.advance(std::chrono::milliseconds(100));
  EXPECT_GT(bar->value(), 0);
  EXPECT_LT(bar->value(), 200) << "eased, not a jump";
  clock.advance(std::chrono::milliseconds(300));
  EXPECT_EQ(bar->value(), 200);
  EXPECT_EQ(nextHeaderLeft(grid), 0);

  // A rebuild with new answers keeps the place.
  ZrlSeasonBoard changed = staffBoard();
  // Changing one race gives the grid new content through setInputs, which must not throw the user
  // back to the first race.
  changed.races[5].published = true;
  grid->setInputs(inputs(changed));
  pumpEvents();
  EXPECT_EQ(bar->value(), 200);

  // Wide enough for all but 40 px: the offset stops at the end.
  grid = open(staffBoard(), 1280);
  // With reduced motion the scroll happens at once, so the position can be read without advancing
  // the clock.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  grid->scrollToNext();
  EXPECT_EQ(grid->scrollArea()->horizontalScrollBar()->value(), grid->scrollArea()->horizontalScrollBar()->maximum());
  // The viewport is 1280 - 120 = 1160 px wide and the races take 1200, which leaves 40 to scroll.
  // The wanted 200 is cut to that.
  EXPECT_EQ(grid->scrollArea()->horizontalScrollBar()->maximum(), 1200 - (1280 - 120));

  // No race ahead: no chip, and nothing scrolls.
  SeasonGrid* past = open(staffBoard(), 600);
  SeasonGrid::Inputs later = inputs(staffBoard());
  // 200 days on, every race has started, the last one being on 7 January 2027.
  later.now = kNow.addDays(200);
  past->setInputs(later);
  pumpEvents();
  EXPECT_FALSE(window->findChild<QPushButton*>("season-next-race")->isVisible());
  past->scrollToNext();
  // Reduced motion is still on, so a zero here means that nothing scrolled, not that an animation
  // has yet to begin.
  EXPECT_EQ(past->scrollArea()->horizontalScrollBar()->value(), 0);
}

TEST_F(SeasonGridViewTest, AssistiveTechnologyAndTooltipsReadPlainText) {
  SeasonGrid* grid = open(staffBoard(), 1280);
  QStringList spoken;
  for (const GridItem* item : grid->cellsCanvas()->announced()) spoken << item->label;
  EXPECT_TRUE(spoken.contains("Ana R1·1: 4th in B"));
  EXPECT_TRUE(spoken.contains("Ana R2: Maybe, set by A <b>B</b><img src=x> · away that week"));
  // A header is read as label, date, chips and then whether it is next, so nothing depends on
  // seeing its colours.
  EXPECT_TRUE(spoken.contains("R2, Thu 5/11, Draft, WTRL, next race"));
  QStringList names;
  for (const GridItem* item : grid->namesCanvas()->announced()) names << item->label;
  EXPECT_EQ(names, (QStringList{"Ana", "Ben, no Zwift ID yet", "Charlotte-Anne Featherstonehaugh"}));

  // Sends the help event straight to the canvas instead of hovering, so no tool tip delay is
  // involved. The returned text is the one a reader sees, which is how swallowed markup would show
  // up.
  auto toolTipAt = [](GridCanvas* canvas, const QString& key) {
    const QPoint at = canvas->itemRect(key)->center();
    QHelpEvent help(QEvent::ToolTip, at, canvas->mapToGlobal(at));
    QApplication::sendEvent(canvas, &help);
    pumpEvents();
    return toolTipShownText(QToolTip::text());
  };
  EXPECT_EQ(toolTipAt(grid->cellsCanvas(), "season-setby-e3-r1"), QStringLiteral("set by A <b>B</b><img src=x> · away that week"));
  EXPECT_EQ(toolTipAt(grid->namesCanvas(), "season-no-zwift-r2"), QStringLiteral("No Zwift ID yet"));
  // The tool tip is shared by the whole application and would otherwise stay up during the rest of
  // the test.
  QToolTip::hideText();

  // The keyboard walks the headers and cells and keeps the focused one in view.
  grid = open(staffBoard(), 600);
  grid->cellsCanvas()->setFocus();
  // Twelve presses end on the twelfth header, so the first press lands on e1 and the squad strip
  // is not part of the walk.
  for (int i = 0; i < 12; ++i) QTest::keyClick(grid->cellsCanvas(), Qt::Key_Right);
  pumpEvents();
  EXPECT_EQ(grid->cellsCanvas()->focusedKey(), QStringLiteral("season-header-e12"));
  EXPECT_GT(grid->scrollArea()->horizontalScrollBar()->value(), 0);
  QTest::keyClick(grid->cellsCanvas(), Qt::Key_Return);
  // Return opens the race just as a click does. It is the sole entry, so moving the focus
  // triggered nothing.
  EXPECT_EQ(taps, QStringList{"open/e12"});
}

TEST_F(SeasonGridViewTest, AnEmptyBoardShowsNothing) {
  SeasonGrid* grid = open(ZrlSeasonBoard{}, 600);
  // The legend and the name column still exist on an empty board; they are hidden, and a later
  // setInputs can fill the same widget.
  EXPECT_FALSE(window->findChild<QWidget*>("season-legend")->isVisible());
  EXPECT_FALSE(grid->namesCanvas()->isVisible());
}

TEST_F(SeasonGridViewTest, RendersInBothPalettesScrolledToTheNextRace) {
  // Scrolling without animation puts the grid in its final position before each picture is taken.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 1280}) {
      SeasonGrid* grid = open(staffBoard(), width);
      grid->scrollToNext();
      pumpEvents();
      if (width == 600) {
        // Checked at the narrow width alone: at 1280 the scroll stops after 40 px and the header
        // stays 160 px from the edge.
        EXPECT_EQ(nextHeaderLeft(grid), 0);
      }
      grab(QStringLiteral("zrl_season_grid_%1_%2").arg(width).arg(tone));
      // Opening the rider's board destroys the staff window, so the staff picture has to be taken
      // before this.
      open(riderBoard(), width)->scrollToNext();
      grab(QStringLiteral("zrl_season_grid_rider_%1_%2").arg(width).arg(tone));
    }
  }
}

}  // namespace
}  // namespace qor::test
