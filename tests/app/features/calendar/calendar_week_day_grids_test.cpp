/*
 * Drives the weekly and daily calendar grids with simulated mouse and accessibility presses and
 * checks which handlers they reach. GridCalls supplies the handlers and logs their calls as short
 * texts such as "slot:2026-03-13@14", so one string list compares both the calls and their order.
 * A test opens a grid at a fixed size, finds cards, slots and more lines on the canvas by key, and
 * takes pointer positions from slotRect or rowRect so that they follow the layout. A drag needs a
 * press, a completed hold, a move and a release in that order; without the hold no drag starts.
 */
#include "app/features/calendar/views/daily_grid.h"
#include "app/features/calendar/views/event_card.h"
#include "app/features/calendar/views/weekly_grid.h"
#include "tests/app/features/calendar/calendar_grid_support.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Day columns count from this Monday at 0, so slotRect(2, 19) is Wednesday 11 March at 19:00.
const QDate kMonday(2026, 3, 9);
const QDate kWednesday(2026, 3, 11);

// The times are chosen for the hours they fall in: 09:00 and 09:45 on Thursday share one slot,
// while Wednesday's 18:45 deadline and 19:00 race lie in neighbouring ones. Tests name these hours
// and dates directly, so moving an event here changes the calls they expect.
QList<CalendarEvent> weekEvents() {
  CalendarEvent ride = gridEvent("ride", "Endurance ride", gridAt(3, 10, 7, 30));
  ride.location = QStringLiteral("Watopia");
  CalendarEvent race = gridEvent("race", "Stage 4 · Hill Climb", gridAt(3, 11, 19, 0), "race");
  race.teamEventCount = 2;
  return {ride,
          gridEvent("first", "Openers", gridAt(3, 12, 9, 0)),
          gridEvent("second", "Recovery spin", gridAt(3, 12, 9, 45), "recovery"),
          race,
          gridDeadline("st-4", gridAt(3, 11, 18, 45)),
          // Another week: not shown.
          gridEvent("later", "Next week", gridAt(3, 16, 9, 0))};
}

class WeekGridTest : public CalendarGridTest {};

// The header of weekdays is the first row of the scrolling column: it
// scrolls out of view with the hours.
TEST_F(WeekGridTest, TheHeaderRowScrollsWithTheHours) {
  GridCalls calls;
  // The low height of 400 leaves part of the hours out of view, so there is something to scroll.
  auto* grid = open(new WeeklyGrid(kMonday, weekEvents(), calls.handlers()), QSize(1280, 400));
  auto* scroll = grid->findChild<QScrollArea*>(QStringLiteral("weekly-grid-scroll"));
  auto* header = grid->findChild<QWidget*>(QStringLiteral("weekly-grid-header"));
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(scroll->widget()->isAncestorOf(header));
  EXPECT_EQ(header->mapTo(grid, QPoint(0, 0)).y(), 0);
  // A scroll bar clamps its value to the maximum. A maximum just one pixel above the header height
  // is still enough to push the header fully out of view below.
  ASSERT_GT(scroll->verticalScrollBar()->maximum(), WeeklyGrid::kHeaderHeight);
  scroll->verticalScrollBar()->setValue(WeeklyGrid::kHeaderHeight + 10);
  QCoreApplication::processEvents();
  EXPECT_LT(header->mapTo(grid, QPoint(0, 0)).y(), -WeeklyGrid::kHeaderHeight);
}

TEST_F(WeekGridTest, TapsOnCardsMoreLinesAndSlotsReachTheirHandlers) {
  GridCalls calls;
  auto* grid = open(new WeeklyGrid(kMonday, weekEvents(), calls.handlers()), QSize(1280, 900));
  GridCanvas* canvas = grid->canvas();
  EXPECT_FALSE(canvas->item(QStringLiteral("event-card-later")));

  tap(canvas, QStringLiteral("event-card-ride"));
  tap(canvas, QStringLiteral("deadline-marker-st-4"));
  // Two events in Thursday's 09:00 slot: the first one's card and "+1 more", which opens the day.
  EXPECT_TRUE(canvas->item(QStringLiteral("event-card-first")));
  EXPECT_FALSE(canvas->item(QStringLiteral("event-card-second")));
  tap(canvas, QStringLiteral("event-card-first"));
  tap(canvas, WeeklyGrid::moreKey(QDate(2026, 3, 12), 9));
  // An empty slot asks for an event at its hour; a short press on a card's slot outside the card too.
  tap(canvas, WeeklyGrid::slotKey(QDate(2026, 3, 13), 14));
  // The point lies three pixels above the bottom of the slot, below the race card but still inside
  // hour 19, so the slot handler answers and not the card's.
  const QRect raceSlot = grid->slotRect(2, 19);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(raceSlot.center().x(), raceSlot.bottom() - 3));
  // take() also has to empty the log: the accessibility press further down expects its own call
  // alone.
  EXPECT_EQ(calls.take(), (QStringList{"event:ride", "event:deadline-st-4", "event:first", "day:2026-03-12",
                                       "slot:2026-03-13@14", "slot:2026-03-11@19"}));

  const GridItem* more = canvas->item(WeeklyGrid::moreKey(QDate(2026, 3, 12), 9));
  ASSERT_TRUE(more);
  // The label counts the whole slot, 2 events, while the visible line counts just the hidden one
  // as "+1 more".
  EXPECT_EQ(more->label, QStringLiteral("Show all 2 events of this day"));
  EXPECT_EQ(canvas->item(QStringLiteral("deadline-marker-st-4"))->label, QStringLiteral("Stage 4 line-ups close"));
  // Assistive technology reads the announced items as buttons that press like a tap.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(canvas);
  ASSERT_TRUE(iface);
  ASSERT_EQ(iface->childCount(), int(canvas->announced().size()));
  QAccessibleInterface* moreButton = nullptr;
  for (int i = 0; i < iface->childCount(); ++i)
    if (iface->child(i)->text(QAccessible::Name) == more->label) moreButton = iface->child(i);
  ASSERT_TRUE(moreButton);
  EXPECT_EQ(moreButton->role(), QAccessible::Button);
  moreButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(calls.take(), (QStringList{"day:2026-03-12"}));
}

TEST_F(WeekGridTest, RowsRunFromTheEarliestToTheLatestStartHour) {
  GridCalls calls;
  auto* grid = open(new WeeklyGrid(kMonday, {}, calls.handlers()), QSize(900, 700));
  // The end hour is exclusive: 6 to 22 gives 22 - 6 = 16 rows, the last of them starting at 21:00.
  EXPECT_EQ(grid->shownHours(), (GridHourRange{6, 22}));
  EXPECT_EQ(grid->canvas()->height(), 16 * WeeklyGrid::kRowHeight);
  grid->setEvents({gridEvent("early", "Early", gridAt(3, 10, 5, 15)), gridEvent("late", "Late", gridAt(3, 13, 22, 30)),
                   gridEvent("night", "Night", gridAt(3, 14, 21, 30))});
  pumpEvents();
  // The 05:15 start pulls the first row to 5 and the 22:30 start needs row 22, so the exclusive
  // end becomes 23 and there are 18 rows. The 21:30 event fits the default range and changes
  // nothing.
  EXPECT_EQ(grid->shownHours(), (GridHourRange{5, 23}));
  EXPECT_EQ(grid->canvas()->height(), 18 * WeeklyGrid::kRowHeight);
  // Hour 5 is now the first row, so its card sits two pixels below the top of the canvas. The
  // header is not part of the canvas height.
  EXPECT_EQ(grid->canvas()->itemRect(QStringLiteral("event-card-early"))->top(), 2);

  // A reload keeps the reader's place.
  grid->scrollArea()->verticalScrollBar()->setValue(200);
  // Dropping the night event leaves the range at 5 to 23. The content keeps its height, so
  // position 200 stays reachable and a changed value could not be blamed on clamping.
  grid->setEvents({gridEvent("early", "Early", gridAt(3, 10, 5, 15)), gridEvent("late", "Late", gridAt(3, 13, 22, 30))});
  pumpEvents();
  EXPECT_EQ(grid->scrollArea()->verticalScrollBar()->value(), 200);
  EXPECT_FALSE(grid->canvas()->item(QStringLiteral("event-card-night")));
}

// The drag reads the pointer on the scrolled content: pressing and moving
// over the hours a user sees creates the event at those hours.
TEST_F(WeekGridTest, ADragOverHoursOfAScrolledGridCreatesThoseHours) {
  struct Case {
    const char* name;
    int day;
    int fromHour;
    std::optional<int> toHour;  // none: far below the last row
    int toDay;
    QStringList calls;
  };
  // The hour under the pointer is included, so the reported end is one past it: 12 to 14 gives
  // 12-15. An upward drag is put in order first, 18 to 16 giving 16-19. A drag that ends in its
  // starting hour reports a slot, not a range.
  const QList<Case> cases{
      {"down", 2, 12, 14, 2, {"range:2026-03-11@12-15"}},
      {"up", 2, 18, 16, 2, {"range:2026-03-11@16-19"}},
      {"sideways stays in its day", 1, 10, 11, 5, {"range:2026-03-10@10-12"}},
      {"back to the start is a tap", 3, 15, 15, 3, {"slot:2026-03-12@15"}},
      {"past the last row", 4, 20, std::nullopt, 4, {"range:2026-03-13@20-22"}},
  };
  for (int width : {600, 1280})
  for (const Case& c : cases) {
    GridCalls calls;
    auto* grid = open(new WeeklyGrid(kMonday, {}, calls.handlers()), QSize(width, 600));
    grid->scrollArea()->verticalScrollBar()->setValue(300);
    pumpEvents();
    // If the content were too short, the value would be clamped and the case would no longer test
    // this scroll offset.
    ASSERT_EQ(grid->scrollArea()->verticalScrollBar()->value(), 300) << c.name;
    GridCanvas* canvas = grid->canvas();
    const QPoint from = grid->slotRect(c.day, c.fromHour).center();
    // The pointer may leave the canvas while held. 400 pixels below the end must still count as
    // the last row, hour 21, which makes the range 20-22.
    const QPoint to = c.toHour ? grid->slotRect(c.toDay, *c.toHour).center() : QPoint(from.x(), canvas->height() + 400);
    press(canvas, from);
    hold();
    ASSERT_TRUE(grid->drag().running()) << c.name;
    moveHeld(canvas, to);
    // While held, the selection shows from the smaller to the larger hour in the day pressed.
    EXPECT_EQ(grid->drag().day, c.day) << c.name;
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    pumpEvents();
    EXPECT_FALSE(grid->drag().running()) << c.name;
    EXPECT_EQ(calls.log, c.calls) << c.name << " at " << width;
  }
}

TEST_F(WeekGridTest, TheLastRowEndsAtMidnightAndAboveTheFirstClamps) {
  GridCalls calls;
  // A start at 23:10 needs row 23, which moves the exclusive end from the default 22 to 24.
  auto* grid = open(new WeeklyGrid(kMonday, {gridEvent("late", "Late", gridAt(3, 9, 23, 10))}, calls.handlers()),
                    QSize(1280, 700));
  ASSERT_EQ(grid->shownHours(), (GridHourRange{6, 24}));
  GridCanvas* canvas = grid->canvas();
  // The press is 20 pixels below the middle of row 22 and must still count as hour 22. The end is
  // written as 24, not as hour 0 of the next day.
  drag(canvas, grid->slotRect(3, 22).center() + QPoint(0, 20), {grid->slotRect(3, 23).center()});
  // A pointer far above the canvas clamps to the first shown hour, so a drag from 7 gives 6-8.
  drag(canvas, grid->slotRect(3, 7).center(), {QPoint(grid->slotRect(3, 7).center().x(), -500)});
  EXPECT_EQ(calls.take(), (QStringList{"range:2026-03-12@22-24", "range:2026-03-12@6-8"}));
}

TEST_F(WeekGridTest, WithoutCreateHandlersADragShowsButCreatesNothing) {
  GridCalls calls;
  // With false the handlers for creating are left out: a tap on an empty slot and a finished drag
  // must both leave the log empty.
  auto* grid = open(new WeeklyGrid(kMonday, weekEvents(), calls.handlers(false)), QSize(900, 700));
  GridCanvas* canvas = grid->canvas();
  tap(canvas, WeeklyGrid::slotKey(QDate(2026, 3, 13), 14));
  EXPECT_TRUE(calls.take().isEmpty());

  // The hours under the drag show its preview in place of their events.
  const QPoint from = grid->slotRect(2, 18).center();
  press(canvas, from);
  hold();
  moveHeld(canvas, grid->slotRect(2, 20).center());
  EXPECT_TRUE(grid->drag().covers(19));
  EXPECT_FALSE(canvas->item(QStringLiteral("event-card-race")));
  EXPECT_FALSE(canvas->item(QStringLiteral("deadline-marker-st-4")));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, grid->slotRect(2, 20).center());
  pumpEvents();
  EXPECT_FALSE(grid->drag().running());
  EXPECT_TRUE(canvas->item(QStringLiteral("event-card-race")));
  EXPECT_TRUE(calls.take().isEmpty());

  // A press that moves away before the hold is complete is neither a tap nor a drag.
  press(canvas, from);
  // The 30 pixel move comes before the hold time is over and cancels the press, so waiting
  // afterwards must not start a drag.
  moveHeld(canvas, from + QPoint(0, 30));
  hold();
  EXPECT_FALSE(grid->drag().running());
}

// Both input orders run with the same start time. A grid that sorted ties by id or title would
// pass one order and fail the other.
TEST_F(WeekGridTest, EventsWithEqualStartsKeepTheirOrder) {
  for (const QStringList& order : {QStringList{"a", "b"}, QStringList{"b", "a"}}) {
    GridCalls calls;
    QList<CalendarEvent> events;
    for (const QString& id : order) events << gridEvent(id, id.toUpper(), gridAt(3, 10, 9, 0));
    auto* week = open(new WeeklyGrid(kMonday, events, calls.handlers()), QSize(900, 700));
    // One slot of the week shows a single card, so the event that comes first in the list gets it
    // and the other is folded into the more line.
    EXPECT_TRUE(week->canvas()->item(QStringLiteral("event-card-") + order[0]));
    EXPECT_FALSE(week->canvas()->item(QStringLiteral("event-card-") + order[1]));
    auto* day = open(new DailyGrid(QDate(2026, 3, 10), events, calls.handlers()), QSize(900, 700));
    // The day grid shows both cards, so the order is read from their vertical positions instead.
    const auto first = day->canvas()->itemRect(QStringLiteral("event-card-") + order[0]);
    const auto second = day->canvas()->itemRect(QStringLiteral("event-card-") + order[1]);
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->top(), second->top()) << order.join(",").toStdString();
  }
}

class DayGridTest : public CalendarGridTest {};

TEST_F(DayGridTest, AnHourListsEveryEventAndGrowsToThem) {
  GridCalls calls;
  // Together with the two events from the week, hour 9 of this Thursday now holds four.
  QList<CalendarEvent> events = weekEvents();
  events << gridEvent("third", "Team talk", gridAt(3, 12, 9, 50), "meeting")
         << gridEvent("fourth", "Video review", gridAt(3, 12, 9, 55), "meeting");
  auto* grid = open(new DailyGrid(QDate(2026, 3, 12), events, calls.handlers()), QSize(600, 800));
  GridCanvas* canvas = grid->canvas();
  // Only the day's events count: nothing of Wednesday shows, the range is the default.
  EXPECT_FALSE(canvas->item(QStringLiteral("event-card-race")));
  EXPECT_EQ(grid->shownHours(), (GridHourRange{6, 22}));
  EXPECT_EQ(grid->rowRect(8).height(), DailyGrid::kMinRowHeight);
  EXPECT_GT(grid->rowRect(9).height(), DailyGrid::kMinRowHeight);
  for (const char* id : {"first", "second", "third", "fourth"}) {
    const auto rect = canvas->itemRect(QStringLiteral("event-card-") + id);
    ASSERT_TRUE(rect) << id;
    // A card that stuck out of its row would overlap the next hour and take the taps meant for it.
    EXPECT_TRUE(grid->rowRect(9).contains(*rect)) << id;
    tap(canvas, QStringLiteral("event-card-") + id);
  }
  tap(canvas, DailyGrid::hourKey(13));
  EXPECT_EQ(calls.take(),
            (QStringList{"event:first", "event:second", "event:third", "event:fourth", "slot:2026-03-12@13"}));
}

TEST_F(DayGridTest, ADragOfAScrolledDayFindsTheRowsUnderThePointer) {
  struct Case {
    int fromHour;
    std::optional<int> toHour;  // none: above the first row
    QStringList calls;
  };
  // Ends are exclusive here too: 13 up to 9 gives 9-14. Leaving the top from hour 8 clamps to the
  // first hour and gives 6-9, and staying in hour 11 is a tap.
  const QList<Case> cases{
      {10, 13, {"range:2026-03-12@10-14"}},
      {13, 9, {"range:2026-03-12@9-14"}},
      {8, std::nullopt, {"range:2026-03-12@6-9"}},
      {11, 11, {"slot:2026-03-12@11"}},
  };
  for (int width : {600, 1280})
  for (const Case& c : cases) {
    GridCalls calls;
    // Three events share hour 9, so the rows need not be equally high, and an hour cannot be
    // worked out by dividing the pointer position by one row height.
    QList<CalendarEvent> events{gridEvent("a", "A", gridAt(3, 12, 9, 0)), gridEvent("b", "B", gridAt(3, 12, 9, 10)),
                                gridEvent("c", "C", gridAt(3, 12, 9, 20))};
    auto* grid = open(new DailyGrid(QDate(2026, 3, 12), events, calls.handlers()), QSize(width, 500));
    grid->scrollArea()->verticalScrollBar()->setValue(250);
    pumpEvents();
    GridCanvas* canvas = grid->canvas();
    const QPoint from = grid->rowRect(c.fromHour).center();
    press(canvas, from);
    hold();
    ASSERT_TRUE(grid->drag().running());
    // The rows move as the preview takes the place of their events: aim at where they are now.
    const QPoint to = c.toHour ? grid->rowRect(*c.toHour).center() : QPoint(from.x(), -300);
    moveHeld(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    pumpEvents();
    EXPECT_EQ(calls.log, c.calls) << c.fromHour << " at " << width;
  }
}

}  // namespace
}  // namespace qor::test
