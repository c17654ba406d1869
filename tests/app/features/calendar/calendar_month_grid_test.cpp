/*
 * Drives the painted month grid in its two forms: the full one, where chips open events and cells
 * open days, and the compact one, where cells show dots and choose the day listed in an agenda
 * below. Input goes in as real clicks and keys on the canvas. What comes out is read from the
 * canvas items, from the agenda, and from a recorder whose handlers note each callback as text
 * such as "event:busy-1". Taking the record empties it, so each check sees what happened since the
 * one before.
 */
#include "app/features/calendar/views/month_agenda.h"
#include "app/features/calendar/views/monthly_grid.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/features/calendar/calendar_grid_support.h"

#include <QAccessible>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// March 2026: the 1st is a Sunday; today is Wed 11 Mar.
QList<CalendarEvent> monthEvents() {
  // The 14th gets five events, from 8:00 to 13:00, which is more than a cell can show. The 11th
  // pairs a race with a line-up deadline, so a hidden deadline can be told from an empty day.
  QList<CalendarEvent> events;
  for (int i = 0; i < 5; ++i)
    events << gridEvent(QStringLiteral("busy-%1").arg(i), QStringLiteral("Session %1").arg(i + 1),
                        gridAt(3, 14, 8 + i, 0), "training", gridAt(3, 14, 9 + i, 0));
  events << gridEvent("stage", "Stage 4 · Hill Climb", gridAt(3, 11, 18, 30), "race", gridAt(3, 11, 19, 45))
         << gridEvent("social", "Team social", gridAt(3, 1, 20, 0), "social")
         << gridDeadline("st-4", gridAt(3, 11, 17, 45));
  return events;
}

// Keeps the order of the canvas items. An item counts when its whole rectangle lies inside the
// cell, so a chip that spilled over the edge would be missing from the result and fail the
// comparison.
QStringList keysIn(const GridCanvas* canvas, const QString& prefix, const QRect& within) {
  QStringList keys;
  for (const GridItem& item : canvas->items())
    if (item.key.startsWith(prefix) && within.contains(item.rect)) keys << item.key;
  return keys;
}

class MonthGridTest : public CalendarGridTest {};

TEST_F(MonthGridTest, FullCellsShowThreeChipsAndTapsOpenEventsAndDays) {
  GridCalls calls;
  auto* grid = open(new MonthlyGrid(2026, 3, monthEvents(), calls.handlers(), false, "Europe/Copenhagen"),
                    QSize(1280, 900));
  GridCanvas* canvas = grid->canvas();
  EXPECT_EQ(grid->agenda(), nullptr);
  // Six weeks, the first beginning with six days of February; every cell about 1 / 0.55 as tall as wide.
  const auto first = canvas->itemRect(MonthlyGrid::cellKey(QDate(2026, 2, 23)));
  ASSERT_TRUE(first);
  // Six weeks are 42 days: Monday 23 February plus 41 is Sunday 5 April, so 6 April must have no
  // cell.
  EXPECT_TRUE(canvas->itemRect(MonthlyGrid::cellKey(QDate(2026, 4, 5))));
  EXPECT_FALSE(canvas->itemRect(MonthlyGrid::cellKey(QDate(2026, 4, 6))));
  EXPECT_NEAR(first->height(), first->width() / 0.55, 2.0);
  EXPECT_GE(canvas->height(), 6 * first->height());

  const QRect busy = *canvas->itemRect(MonthlyGrid::cellKey(QDate(2026, 3, 14)));
  EXPECT_EQ(keysIn(canvas, QStringLiteral("month-chip-"), busy),
            (QStringList{"month-chip-busy-0", "month-chip-busy-1", "month-chip-busy-2"}));
  // Line-up deadlines never show in the month.
  EXPECT_FALSE(canvas->item(QStringLiteral("month-chip-deadline-st-4")));
  EXPECT_EQ(keysIn(canvas, QStringLiteral("month-chip-"), *canvas->itemRect(MonthlyGrid::cellKey(QDate(2026, 3, 11)))),
            (QStringList{"month-chip-stage"}));
  tap(canvas, QStringLiteral("month-chip-busy-1"));
  tap(canvas, QStringLiteral("month-chip-stage"));
  // Clicks 4 pixels above the cell's bottom edge, below the chips, so the tap belongs to the day
  // and not to an event.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(busy.center().x(), busy.bottom() - 4));
  tap(canvas, MonthlyGrid::cellKey(QDate(2026, 2, 27)));
  EXPECT_EQ(calls.take(), (QStringList{"event:busy-1", "event:stage", "day:2026-03-14", "day:2026-02-27"}));
}

TEST_F(MonthGridTest, CompactCellsShowDotsAndSelectTheAgendaDay) {
  GridCalls calls;
  auto* grid = open(new MonthlyGrid(2026, 3, monthEvents(), calls.handlers(), true, "Europe/Copenhagen"),
                    QSize(420, 900));
  GridCanvas* canvas = grid->canvas();
  MonthAgenda* agenda = grid->agenda();
  ASSERT_TRUE(agenda);
  // The spy starts after the grid is built, so its count covers the taps below and not the first
  // selection of today.
  QSignalSpy selections(grid, &MonthlyGrid::selectionChanged);

  // Today is selected first; its agenda gives the league times.
  EXPECT_EQ(grid->selectedDate(), QDate(2026, 3, 11));
  EXPECT_EQ(agenda->caption(), QStringLiteral("WED 11 MAR"));
  EXPECT_EQ(agenda->rowKeys(), (QStringList{"month-agenda-stage"}));
  // The race runs from 18:30 to 19:45 in local time. Copenhagen is an hour ahead of the test's
  // zone on that date, so the row reads an hour later.
  EXPECT_EQ(agenda->rowTimes(), (QStringList{QStringLiteral("19:30 – 20:45 Copenhagen")}));
  const QRect cell = *canvas->itemRect(MonthlyGrid::cellKey(QDate(2026, 3, 11)));
  EXPECT_GE(cell.height(), 44);

  // Three dots for five events; a tap selects without leaving the month.
  const QRect busy = *canvas->itemRect(MonthlyGrid::cellKey(QDate(2026, 3, 14)));
  QStringList dots;
  for (const GridItem& item : canvas->items())
    if (item.group == QLatin1String("month-dot") && busy.contains(item.rect)) dots << item.key;
  EXPECT_EQ(dots, (QStringList{"dot-busy-0", "dot-busy-1", "dot-busy-2"}));
  tap(canvas, MonthlyGrid::cellKey(QDate(2026, 3, 14)));
  EXPECT_TRUE(calls.take().isEmpty());
  EXPECT_EQ(grid->selectedDate(), QDate(2026, 3, 14));
  EXPECT_EQ(selections.count(), 1);
  EXPECT_EQ(agenda->caption(), QStringLiteral("SAT 14 MAR"));
  // The dots stop at three, but the agenda lists the whole day.
  EXPECT_EQ(agenda->rowKeys().size(), 5);
  EXPECT_EQ(agenda->rowTimes().front(), QStringLiteral("09:00 – 10:00 Copenhagen"));
  EXPECT_TRUE(agenda->emptyText().isEmpty());

  // A tap on an agenda row opens its event.
  ui::PaintedList* list = agenda->list();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(2).center());
  pumpEvents();
  EXPECT_EQ(calls.take(), (QStringList{"event:busy-2"}));

  // The cells are selectable buttons to assistive technology.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(canvas);
  ASSERT_TRUE(iface);
  // Without this flag the loop would pass silently if no cell carried the expected name.
  bool found = false;
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    if (child->text(QAccessible::Name) != QLatin1String("Sat 14 Mar, 5 events")) continue;
    found = true;
    EXPECT_TRUE(child->state().selectable);
    EXPECT_TRUE(child->state().selected);
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(canvas->item(MonthlyGrid::cellKey(QDate(2026, 3, 11)))->label.endsWith(QLatin1String(", today")));

  // An empty day replaces the list with a sentence, so the list has to be hidden as well.
  tap(canvas, MonthlyGrid::cellKey(QDate(2026, 3, 12)));
  EXPECT_EQ(agenda->emptyText(), QStringLiteral("Nothing on Thu 12 Mar"));
  EXPECT_FALSE(agenda->list()->isVisible());

  // New events for the month keep the selection; another month starts on its 1st, the current one on today.
  grid->setEvents(monthEvents().mid(0, 2));
  EXPECT_EQ(grid->selectedDate(), QDate(2026, 3, 12));
  grid->setMonth(2026, 4);
  EXPECT_EQ(grid->selectedDate(), QDate(2026, 4, 1));
  EXPECT_EQ(agenda->caption(), QStringLiteral("WED 1 APR"));
  grid->setMonth(2026, 3);
  EXPECT_EQ(grid->selectedDate(), QDate(2026, 3, 11));

  // The keyboard walks the cells and selects with Return.
  canvas->setFocus();
  // No cell has the keyboard focus yet, so the first arrow key goes to the first cell, 23
  // February, and does not move down a week. Right then reaches the 24th, and Return selects it
  // although it belongs to the month before.
  QTest::keyClick(canvas, Qt::Key_Down);
  EXPECT_EQ(canvas->focusedKey(), MonthlyGrid::cellKey(QDate(2026, 2, 23)));
  QTest::keyClick(canvas, Qt::Key_Right);
  QTest::keyClick(canvas, Qt::Key_Return);
  EXPECT_EQ(grid->selectedDate(), QDate(2026, 2, 24));
  EXPECT_EQ(agenda->emptyText(), QStringLiteral("Nothing on Tue 24 Feb"));
}

TEST_F(MonthGridTest, AnUnknownZoneGivesLocalTimesWithoutAZoneName) {
  GridCalls calls;
  auto* grid =
      open(new MonthlyGrid(2026, 3, monthEvents(), calls.handlers(), true, "Nowhere/Atlantis"), QSize(420, 900));
  grid->selectDate(QDate(2026, 3, 1));
  // The event on the 1st has no end and the zone cannot be resolved, so the row is the bare local
  // start.
  EXPECT_EQ(grid->agenda()->rowTimes(), (QStringList{"20:00"}));
}

}  // namespace
}  // namespace qor::test
