/*
 * Paints the month, week and day grids at several widths in the dark and the light palette, saves
 * a picture of each, and checks that no item passes the right edge. Each grid replaces the one
 * before it in the fixture's window, so a grid is checked and grabbed before the next is opened.
 * The week grid is also pictured in the middle of a drag, and the recorded calls show at the end
 * that these drags were completed. The active palette is shared state, which the fixture puts back
 * to dark after a test.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/calendar/views/daily_grid.h"
#include "app/features/calendar/views/monthly_grid.h"
#include "app/features/calendar/views/weekly_grid.h"
#include "lib/base/notifier.h"
#include "tests/app/features/calendar/calendar_grid_support.h"
#include "tests/app/features/view_window_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Events of Monday 9 to Sunday 15 March, picked for awkward layouts: a title too long for its
// column, a deadline 15 minutes before a stage, three starts between 9:00 and 9:50 on Friday, and
// a 5:15 start, earlier than the 6:00 at which an empty grid begins.
QList<CalendarEvent> sampleWeek() {
  QList<CalendarEvent> events;
  CalendarEvent stage = gridEvent("stage", "Stage 4 · Hill Climb", gridAt(3, 11, 19, 0), "race", gridAt(3, 11, 20, 30));
  stage.teamEventCount = 2;
  stage.rsvps.accepted = 5;
  CalendarEvent ride = gridEvent("ride", "Endurance ride with a very long title that cannot fit", gridAt(3, 10, 7, 30));
  ride.location = QStringLiteral("Watopia");
  CalendarEvent zrl = gridEvent("zrl", "ZRL round 3", gridAt(3, 12, 18, 0), "zrl", gridAt(3, 12, 19, 0));
  zrl.stage = LinkedStage{3, QStringLiteral("Flat")};
  events << ride << stage << gridDeadline("st-4", gridAt(3, 11, 18, 45)) << zrl
         << gridEvent("openers", "Openers", gridAt(3, 13, 9, 0))
         << gridEvent("spin", "Recovery spin", gridAt(3, 13, 9, 45), "recovery")
         << gridEvent("talk", "Team talk", gridAt(3, 13, 9, 50), "meeting")
         << gridEvent("social", "Team social", gridAt(3, 14, 20, 0), "social")
         << gridEvent("early", "Early spin", gridAt(3, 15, 5, 15), "recovery");
  return events;
}

QList<CalendarEvent> sampleMonth() {
  QList<CalendarEvent> events = sampleWeek();
  // Five one-hour sessions from 8:00 to 13:00 on 21 March make one crowded day; even numbers are
  // races, odd ones training.
  for (int i = 0; i < 5; ++i)
    events << gridEvent(QStringLiteral("busy-%1").arg(i), QStringLiteral("Session %1").arg(i + 1),
                        gridAt(3, 21, 8 + i, 0), i % 2 ? "training" : "race", gridAt(3, 21, 9 + i, 0));
  // The month pictures go without deadlines; only this list loses them, since sampleWeek builds a
  // new one on each call.
  events.removeIf([](const CalendarEvent& e) { return e.isDeadline; });
  return events;
}

class CalendarGridsRenderTest : public CalendarGridTest {
 protected:
  void TearDown() override {
    // Activate comes before notify, so that listeners read the new palette when told of the
    // change. Both run before the base class destroys the window, and a later test starts from
    // dark again.
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    CalendarGridTest::TearDown();
  }
  void grab(const QString& name) {
    grabAsShownToPng(window.get(), name, [] {
      for (int i = 0; i < 4; ++i) pumpEvents();
    });
  }
  // No painted item runs past the canvas's right edge.
  void expectFits(GridCanvas* canvas, const QString& name) {
    // First the canvas must end inside the window, then each item inside the canvas; together they
    // keep items from being cut off at the right. The left edge and the height are not checked.
    EXPECT_LE(canvas->mapTo(window.get(), QPoint(canvas->width(), 0)).x(), window->width()) << name.toStdString();
    for (const GridItem& item : canvas->items())
      EXPECT_LE(item.rect.right(), canvas->width()) << name.toStdString() << " " << item.key.toStdString();
  }
};

TEST_F(CalendarGridsRenderTest, TheGridsAtEveryWidthInBothPalettes) {
  // One recorder serves all the grids below, so the count at the end covers the whole run.
  GridCalls calls;
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    // Compares addresses, not colours, so it relies on dark() returning the same object on each
    // call.
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1280, 1400}) {
      const QString w = QString::number(width);
      auto* month = open(new MonthlyGrid(2026, 3, sampleMonth(), calls.handlers(), false, "Europe/Copenhagen"),
                         QSize(width, 800));
      expectFits(month->canvas(), "month " + w);
      grab(QStringLiteral("calendar_month_%1_%2").arg(w, tone));

      auto* week = open(new WeeklyGrid(QDate(2026, 3, 9), sampleWeek(), calls.handlers()), QSize(width, 700));
      week->scrollArea()->verticalScrollBar()->setValue(120);
      expectFits(week->canvas(), "week " + w);
      grab(QStringLiteral("calendar_week_%1_%2").arg(w, tone));
      // The running drag's preview.
      press(week->canvas(), week->slotRect(4, 16).center());
      // The press must be held before the pointer moves, as a drag over the slots starts with a
      // long press.
      hold();
      moveHeld(week->canvas(), week->slotRect(4, 18).center());
      // Grabbed while the button is still down, because lifting it ends the drag and its preview.
      grab(QStringLiteral("calendar_week_drag_%1_%2").arg(w, tone));
      // Column 4 counted from Monday 9 March is Friday 13, and rows 16 to 18 include the last one,
      // so the log gets range:2026-03-13@16-19. This happens once per palette and width, 2 × 4 = 8
      // times.
      QTest::mouseRelease(week->canvas(), Qt::LeftButton, {}, week->slotRect(4, 18).center());

      // Friday 13 is the day whose events start at 9:00, 9:45 and 9:50, the tightest spot of the
      // sample for a single column.
      auto* day = open(new DailyGrid(QDate(2026, 3, 13), sampleWeek(), calls.handlers()), QSize(width, 700));
      day->scrollArea()->verticalScrollBar()->setValue(120);
      expectFits(day->canvas(), "day " + w);
      grab(QStringLiteral("calendar_day_%1_%2").arg(w, tone));
    }
    for (int width : {420, 600}) {
      auto* compact = open(new MonthlyGrid(2026, 3, sampleMonth(), calls.handlers(), true, "Europe/Copenhagen"),
                           QSize(width, 900));
      // Selects a day with three events instead of leaving the selection to its default.
      compact->selectDate(QDate(2026, 3, 13));
      expectFits(compact->canvas(), "compact");
      grab(QStringLiteral("calendar_month_compact_%1_%2").arg(width).arg(tone));
    }
  }
  // Every drag of the pictures asked for its hours: two palettes, four widths.
  EXPECT_EQ(calls.take().count(QStringLiteral("range:2026-03-13@16-19")), 8);
}

}  // namespace
}  // namespace qor::test
