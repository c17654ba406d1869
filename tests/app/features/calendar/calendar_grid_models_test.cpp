/*
 * Checks the calendar functions that need no window: the hours a time grid shows, the end of a
 * drag, the days of a month's cells, the texts made from an event, and a card's subtitle, height
 * and key. Most tests walk a table of cases and build their events with gridEvent and gridAt, so
 * the dates fall in 2026 on a UTC machine. Where a function reports through handlers, GridCalls
 * turns the calls into text that is compared with the expected log. Expected strings are exact, so
 * a change of separator, dash or plural fails here.
 */
#include "app/features/calendar/views/event_card.h"
#include "app/features/calendar/views/grid_hours.h"
#include "app/features/calendar/views/month_grid_model.h"
#include "tests/app/features/calendar/calendar_grid_support.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// With no events the range is hours 6 to 22, the end being exclusive. A start before 6 lowers
// first, and a start at 22 or later raises end to the hour after it: 22:30 gives 23, and 23:10
// gives 24. Ends are ignored, so the event from 21:30 to 23:30 leaves end at 22.
TEST(CalendarGridHoursTest, TheRangeGrowsToTheStartHoursOnly) {
  struct Case {
    QList<int> startMinutes;  // minutes after midnight of 10 Mar
    int first;
    int end;
  };
  const QList<Case> cases{
      {{}, 6, 22},
      {{5 * 60 + 15}, 5, 22},
      {{22 * 60 + 30}, 6, 23},
      {{21 * 60 + 30}, 6, 22},  // runs past midnight, adds no row
      {{23 * 60 + 10, 7 * 60}, 6, 24},
      {{0, 12 * 60}, 0, 22},
  };
  for (const Case& c : cases) {
    QList<CalendarEvent> events;
    for (int m : c.startMinutes) {
      CalendarEvent e = gridEvent(QStringLiteral("e"), QStringLiteral("E"), gridAt(3, 10, m / 60, m % 60));
      // Two hours make the later events end well past their start row; the one at 22:30 ends at
      // 00:30 the next day, yet the expected end is only 23.
      e.endsAt = e.startsAt.addSecs(2 * 3600);
      events << e;
    }
    const GridHourRange range = gridHourRange(events);
    // value(0) yields 0 for the empty list where operator[] would assert, so the message is 0 both
    // for that case and for the one starting at midnight.
    EXPECT_EQ(range.first, c.first) << c.startMinutes.value(0);
    EXPECT_EQ(range.end, c.end) << c.startMinutes.value(0);
  }
  // rows() is end minus first: 22 - 6 = 16.
  EXPECT_EQ(gridHourRange({}).rows(), 16);
}

// A drag holds the rows where it began and where the pointer is, in either order and both
// included, while the reported end is exclusive. So 18 to 16 and 16 to 18 both ask for 16-19. A
// drag that stays on one row asks for a slot instead of a range.
TEST(CalendarGridHoursTest, EndingADragAsksForTheSelectedHours) {
  struct Case {
    int start;
    int end;
    bool mayCreate;
    QStringList calls;
  };
  const QList<Case> cases{
      {18, 16, true, {"range:2026-03-11@16-19"}},
      {16, 18, true, {"range:2026-03-11@16-19"}},
      {9, 9, true, {"slot:2026-03-11@9"}},
      // Down to the 23:00 row ends at hour 24, the midnight after the day.
      {22, 23, true, {"range:2026-03-11@22-24"}},
      {23, 23, true, {"slot:2026-03-11@23"}},
      {10, 12, false, {}},
      {10, 10, false, {}},
  };
  for (const Case& c : cases) {
    GridCalls calls;
    GridDrag drag{std::nullopt, c.start, c.end};
    // The result says that a drag was running, not that something was asked for: it is true even
    // for the cases without create handlers, whose log stays empty. The drag is reset either way.
    EXPECT_TRUE(finishGridDrag(drag, QDate(2026, 3, 11), calls.handlers(c.mayCreate)));
    EXPECT_FALSE(drag.running());
    EXPECT_EQ(calls.log, c.calls) << c.start << "-" << c.end;
  }
  // A default GridDrag is not running, so finishing it returns false and calls no handler.
  GridCalls calls;
  GridDrag none;
  EXPECT_FALSE(finishGridDrag(none, QDate(2026, 3, 11), calls.handlers()));
  EXPECT_TRUE(calls.log.isEmpty());
}

// The last row counts in full, so 18 to 19 reads 18:00 to 20:00 and lasts 2h. The flag selects the
// one-line form with the length in brackets. Row 23 ends at 24:00, not 00:00.
TEST(CalendarGridHoursTest, DragPreviewsNameTheSpan) {
  EXPECT_EQ(gridDragLabel(18, 19, false), QStringLiteral("18:00 — 20:00\n2h"));
  EXPECT_EQ(gridDragLabel(18, 19, true), QStringLiteral("18:00 — 20:00  (2h)"));
  EXPECT_EQ(gridDragLabel(23, 23, true), QStringLiteral("23:00 — 24:00  (1h)"));
  EXPECT_EQ(gridHourLabel(7), QStringLiteral("07:00"));
}

// The days before the 1st and after the last are filled up to whole weeks. March 2026 needs 6 + 31
// = 37 days, which rounds up to 42; January 2026 starts on a Thursday, so 3 + 31 = 34 becomes 35.
TEST(CalendarMonthModelTest, CellsAreWholeWeeksFromMonday) {
  struct Case {
    int year;
    int month;
    QDate first;
    int count;
  };
  const QList<Case> cases{
      {2021, 2, QDate(2021, 2, 1), 28},   // the 1st a Monday, 28 days: four rows, no other month
      {2026, 3, QDate(2026, 2, 23), 42},  // the 1st a Sunday: six days of February first
      {2026, 1, QDate(2025, 12, 29), 35},
  };
  for (const Case& c : cases) {
    const QList<QDate> cells = monthCells(c.year, c.month);
    // An assertion that stops the test, because front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(cells.size(), c.count) << c.month;
    EXPECT_EQ(cells.front(), c.first);
    EXPECT_EQ(cells.front().dayOfWeek(), 1);
    EXPECT_EQ(cells.back().dayOfWeek(), 7);
    for (int i = 1; i < cells.size(); ++i) EXPECT_EQ(cells[i - 1].daysTo(cells[i]), 1);
  }
}

TEST(CalendarMonthModelTest, DerivedTexts) {
  // Today is selected only when both its month and its year are shown; otherwise the 1st is. The
  // 2027 case has the same month as today and still gives the 1st.
  EXPECT_EQ(monthDefaultSelection(2026, 3, QDate(2026, 3, 11)), QDate(2026, 3, 11));
  EXPECT_EQ(monthDefaultSelection(2026, 4, QDate(2026, 3, 11)), QDate(2026, 4, 1));
  EXPECT_EQ(monthDefaultSelection(2027, 3, QDate(2026, 3, 11)), QDate(2027, 3, 1));

  struct Label {
    const char* kind;
    const char* title;
    const char* label;
  };
  // Only races are shortened, and only the first "Stage N" of the title: a second one stays as
  // written, and so do titles of other kinds or without a stage number.
  for (const Label& c : QList<Label>{{"race", "Stage 4 · Hill Climb", "S4 · Hill Climb"},
                                     {"race", "Team race Stage 2 Stage 3", "Team race S2 Stage 3"},
                                     {"race", "Weekday race · Crit", "Weekday race · Crit"},
                                     {"training", "Stage 4 recon", "Stage 4 recon"},
                                     {"zrl", "Stage 1 ZRL", "Stage 1 ZRL"}}) {
    // Titles and labels contain a middle dot, which takes more than one byte in UTF-8, hence
    // fromUtf8; the kinds are plain ASCII.
    const CalendarEvent e = gridEvent(QStringLiteral("x"), QString::fromUtf8(c.title), gridAt(3, 1, 9),
                                      QString::fromLatin1(c.kind));
    EXPECT_EQ(monthEventLabel(e), QString::fromUtf8(c.label)) << c.title;
  }
  EXPECT_EQ(monthEventTime(gridEvent("x", "X", gridAt(3, 1, 7, 5))), QStringLiteral("07:05"));
  EXPECT_EQ(monthDayLabel(QDate(2025, 3, 1)), QStringLiteral("Sat 1 Mar"));
  EXPECT_EQ(monthCellLabel(QDate(2025, 3, 1), 0, false), QStringLiteral("Sat 1 Mar, no events"));
  EXPECT_EQ(monthCellLabel(QDate(2025, 3, 1), 1, false), QStringLiteral("Sat 1 Mar, 1 event"));
  EXPECT_EQ(monthCellLabel(QDate(2025, 3, 1), 5, true), QStringLiteral("Sat 1 Mar, 5 events, today"));
}

// The zone's city follows the times when the zone is known. An unknown zone falls back to times
// without a city, here 18:30 to 19:45 for the 75 minutes. Without an end only the start is
// written. London keeps UTC in January, so its hours do not move.
TEST(CalendarMonthModelTest, LeagueTimesOnTheLeagueClock) {
  struct Case {
    const char* zone;
    std::optional<QDateTime> end;
    const char* text;
  };
  // 18:30 UTC on a winter day is 19:30 in Copenhagen; the machine's own clock is UTC.
  const QDateTime start(QDate(2026, 1, 15), QTime(18, 30), Qt::UTC);
  const QList<Case> cases{
      {"Europe/Copenhagen", start.addSecs(75 * 60), "19:30 – 20:45 Copenhagen"},
      {"Europe/Copenhagen", std::nullopt, "19:30 Copenhagen"},
      {"Europe/London", start.addSecs(3600), "18:30 – 19:30 London"},
      {"Mars/Olympus_Mons", start.addSecs(75 * 60), "18:30 – 19:45"},
      {"Mars/Olympus_Mons", std::nullopt, "18:30"},
  };
  for (const Case& c : cases) {
    const CalendarEvent e = gridEvent(QStringLiteral("x"), QStringLiteral("X"), start, QStringLiteral("race"), c.end);
    EXPECT_EQ(monthLeagueTimes(e, QString::fromLatin1(c.zone)), QString::fromUtf8(c.text)) << c.zone;
  }
}

// Grouping by day must not sort: b and a start together at 9:00 and d at 8:00, yet d stays last
// because it came last in the input.
TEST(CalendarMonthModelTest, EventsByDayKeepTheirOrder) {
  const QList<CalendarEvent> events{gridEvent("b", "B", gridAt(3, 4, 9)), gridEvent("a", "A", gridAt(3, 4, 9)),
                                    gridEvent("c", "C", gridAt(3, 5, 7)), gridEvent("d", "D", gridAt(3, 4, 8))};
  const auto byDate = monthEventsByDate(events);
  QStringList ids;
  for (const CalendarEvent& e : byDate.value(QDate(2026, 3, 4))) ids << e.id;
  EXPECT_EQ(ids, (QStringList{"b", "a", "d"}));
  EXPECT_TRUE(byDate.value(QDate(2026, 3, 6)).isEmpty());
}

// Stage, team events and going are joined with a middle dot, and a count of zero is left out. The
// location appears only when none of them exists, so Watopia is dropped in the first case. An
// empty location counts as none and gives no subtitle.
TEST(EventCardTest, SubtitleJoinsWhatExistsElseTheLocation) {
  struct Case {
    bool stage;
    int teamEvents;
    qint64 going;
    std::optional<QString> location;
    std::optional<QString> subtitle;
  };
  const QList<Case> cases{
      {true, 1, 2, QStringLiteral("Watopia"), QStringLiteral("Stage 4 · 1 team event · 2 going")},
      {false, 3, 0, std::nullopt, QStringLiteral("3 team events")},
      {false, 0, 1, std::nullopt, QStringLiteral("1 going")},
      {false, 0, 0, QStringLiteral("Makuri Islands"), QStringLiteral("Makuri Islands")},
      {false, 0, 0, QString(), std::nullopt},
      {false, 0, 0, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    CalendarEvent e = gridEvent(QStringLiteral("x"), QStringLiteral("X"), gridAt(3, 1, 9));
    if (c.stage) e.stage = LinkedStage{4, QStringLiteral("Hill Climb")};
    e.teamEventCount = c.teamEvents;
    e.rsvps.accepted = c.going;
    e.location = c.location;
    EXPECT_EQ(EventCard::subtitle(e), c.subtitle) << c.teamEvents << " " << c.going;
  }
  // A card without a subtitle is one line shorter.
  CalendarEvent plain = gridEvent(QStringLiteral("x"), QStringLiteral("X"), gridAt(3, 1, 9));
  // A copy that differs only in its location, so the difference in height can come from nothing
  // but the subtitle.
  CalendarEvent placed = plain;
  placed.location = QStringLiteral("Watopia");
  EXPECT_LT(EventCard::height(plain), EventCard::height(placed));
  // Deadlines and ordinary events have separate key prefixes. The deadline's key ends in the bare
  // stage id st-4, although the event's own id is deadline-st-4.
  EXPECT_EQ(EventCard::key(gridDeadline(QStringLiteral("st-4"), gridAt(3, 1, 9))),
            QStringLiteral("deadline-marker-st-4"));
  EXPECT_EQ(EventCard::key(plain), QStringLiteral("event-card-x"));
}

}  // namespace
}  // namespace qor::test
