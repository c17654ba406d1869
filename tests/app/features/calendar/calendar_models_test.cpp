/*
 * Exercises the calendar's value-level logic without a window or a backend: dates, labels and
 * ranges of the views, the filter, answer counts and the contents of the event form. Most tests
 * hand in plain values and compare what comes back; the form tests instead change one
 * EventFormValues in place, so their later checks depend on the earlier calls. The current time is
 * passed in as an argument, which keeps the expected dates fixed. Expected times are built in the
 * machine's local zone, as the form's own values are.
 */
#include "app/core/routing/route_arguments.h"
#include "app/features/calendar/models/calendar_screen_model.h"
#include "app/features/calendar/models/event_answers.h"
#include "app/features/calendar/models/event_form_model.h"
#include "lib/backend/backend_errors.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

QDate d(int y, int m, int day) {
  return QDate(y, m, day);
}
// The minute defaults to 0, so at(2025, 3, 8, 18) is 18:00. Local time is named outright because
// the form works in local hours and the expected values must follow the machine's zone.
QDateTime at(int y, int m, int day, int h, int min = 0) {
  return QDateTime(QDate(y, m, day), QTime(h, min), Qt::LocalTime);
}

// The text must be exactly yyyy-MM-dd and name a real day; otherwise the result is empty, not a
// corrected date. 2024 is a leap year, so 29 February passes there and fails for 2025. The
// trailing newline has its own case because a dollar sign in a regular expression also matches
// just before a final newline.
TEST(CalendarScreenModel, DeepLinkDatesAreWholeRealDates) {
  const struct {
    const char* text;
    std::optional<QDate> date;
  } cases[] = {{"2024-02-29", d(2024, 2, 29)}, {"2025-02-29", std::nullopt}, {"2025-2-05", std::nullopt},
               {"20250205", std::nullopt},     {"2025-13-01", std::nullopt}, {"2025-03-05\n", std::nullopt},
               {"2025-03-05", d(2025, 3, 5)}};
  // The loop shares one expectation, so the streamed text is what tells which case failed.
  for (const auto& c : cases) EXPECT_EQ(parseCalendarDate(QString::fromLatin1(c.text)), c.date) << c.text;
  EXPECT_EQ(parseCalendarDate(std::nullopt), std::nullopt);
}

TEST(CalendarScreenModel, LabelsNameTheShownRange) {
  // The week from Monday 31 March ends on 6 April. The month is written once, after the last day,
  // even when the week crosses into another month.
  EXPECT_EQ(calendarDateLabel(CalendarView::weekly, d(2025, 3, 31)), QStringLiteral("31 \u2014 6 Apr"));
  EXPECT_EQ(calendarDateLabel(CalendarView::monthly, d(2025, 3, 17)), QStringLiteral("Mar 2025"));
  EXPECT_EQ(calendarDateLabel(CalendarView::daily, d(2025, 3, 5)), QStringLiteral("Mar 5, 2025"));
  EXPECT_EQ(calendarDateLabel(CalendarView::season, d(2025, 3, 5)), QStringLiteral("ZRL season"));
}

// A month step lands on the 1st of the target month, so 31 January plus one gives 1 February and
// no short month has to be clamped. December and January also carry the year. The season view has
// nothing to step through and returns its anchor unchanged.
TEST(CalendarScreenModel, StepsMoveByCalendarDaysAndMonths) {
  const struct {
    CalendarView view;
    QDate anchor;
    int delta;
    QDate expected;
  } cases[] = {
      {CalendarView::monthly, d(2025, 1, 31), +1, d(2025, 2, 1)},
      {CalendarView::monthly, d(2025, 12, 9), +1, d(2026, 1, 1)},
      {CalendarView::monthly, d(2025, 1, 9), -1, d(2024, 12, 1)},
      // The week after the clocks go back in Europe still starts on a Monday.
      {CalendarView::weekly, d(2025, 10, 20), +1, d(2025, 10, 27)},
      {CalendarView::daily, d(2025, 10, 26), +1, d(2025, 10, 27)},
      {CalendarView::season, d(2025, 10, 26), +1, d(2025, 10, 26)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(calendarNavigated(c.view, c.anchor, c.delta), c.expected) << c.anchor.toString().toStdString();
  // 26 October 2025 lasts 25 hours in Europe. Adding 24 hours to its midnight would give 23:00 on
  // the same day, so a day's start has to come from the date and not from a sum of seconds.
  EXPECT_EQ(calendarDayStart(d(2025, 10, 27)).time(), QTime(0, 0));
}

TEST(CalendarScreenModel, ViewSwitchesAndRanges) {
  // A Saturday the 1st: the week view starts on the Monday before, the day view keeps it.
  EXPECT_EQ(calendarAnchorForView(CalendarView::weekly, d(2025, 3, 1)), d(2025, 2, 24));
  EXPECT_EQ(calendarAnchorForView(CalendarView::daily, d(2025, 3, 1)), d(2025, 3, 1));
  // The second date of a range is the day after the last one shown: December 2025 gives 1 December
  // and 1 January 2026. Code that compares against it must use "before", not "up to and
  // including".
  EXPECT_EQ(calendarRangeFor(CalendarView::monthly, d(2025, 12, 17)), std::make_pair(d(2025, 12, 1), d(2026, 1, 1)));
  EXPECT_EQ(calendarRangeFor(CalendarView::weekly, d(2025, 3, 31)), std::make_pair(d(2025, 3, 31), d(2025, 4, 7)));
  EXPECT_EQ(calendarRangeFor(CalendarView::daily, d(2025, 3, 31)), std::make_pair(d(2025, 3, 31), d(2025, 4, 1)));
  // 3 April 2025 is a Thursday, so the week view goes back to Monday 31 March. The month view
  // keeps the day itself and does not move to the 1st.
  EXPECT_EQ(calendarTodayAnchor(CalendarView::weekly, d(2025, 4, 3)), d(2025, 3, 31));
  EXPECT_EQ(calendarTodayAnchor(CalendarView::monthly, d(2025, 4, 3)), d(2025, 4, 3));
}

TEST(CalendarScreenModel, FilterChipsCombineAndReturnToAll) {
  // Looks a chip up by its label and returns the kinds it stands for. An unknown label is recorded
  // as a failure, and the empty set lets the rest of the test run on.
  const auto chip = [](const char* label) {
    for (const CalendarFilterChip& c : calendarFilterChips())
      if (c.label == QLatin1String(label)) return c.kinds;
    ADD_FAILURE() << label;
    return QSet<QString>();
  };
  EventFilter f;
  EXPECT_TRUE(calendarFilterChipSelected(f, chip("All Events")));
  // Each tap toggles the chip's kinds in the filter: nothing, then race, then race and zrl, then
  // zrl alone, then nothing again. An empty set means no filtering, which is why the "All Events"
  // chip lights up once the last kind is gone.
  f = calendarFilterTapped(f, chip("Races"));
  f = calendarFilterTapped(f, chip("ZRL"));
  EXPECT_EQ(f.kinds, (QSet<QString>{QStringLiteral("race"), QStringLiteral("zrl")}));
  EXPECT_FALSE(calendarFilterChipSelected(f, chip("All Events")));
  f = calendarFilterTapped(f, chip("Races"));
  EXPECT_EQ(f.kinds, QSet<QString>{QStringLiteral("zrl")});
  f = calendarFilterTapped(f, chip("ZRL"));
  EXPECT_TRUE(f.kinds.isEmpty());
  EXPECT_TRUE(calendarFilterChipSelected(f, chip("All Events")));
  // "Social / other" is on only with both of its kinds.
  EXPECT_FALSE(calendarFilterChipSelected(EventFilter{{QStringLiteral("social")}}, chip("Social / other")));
  EXPECT_TRUE(calendarFilterChipSelected(EventFilter{{QStringLiteral("social"), QStringLiteral("other")}},
                                         chip("Social / other")));
  // Tapping "All Events" drops the kinds chosen so far instead of adding to them.
  EXPECT_TRUE(calendarFilterTapped(EventFilter{{QStringLiteral("race")}}, chip("All Events")).kinds.isEmpty());
}

// One answer leaves its old count and joins the new one: 3, 1, 0 with maybe changed to accepted
// becomes 4, 0, 0. If the old count is already 0 it stays there. With no earlier answer, or one
// that is not a known status, nothing is taken away and the new count still grows.
TEST(EventAnswers, MovedCountsNeverGoBelowZero) {
  const struct {
    RsvpCounts counts;
    std::optional<QString> before;
    const char* after;
    RsvpCounts expected;
  } cases[] = {
      {{3, 1, 0}, QStringLiteral("maybe"), "accepted", {4, 0, 0}},
      {{0, 0, 0}, QStringLiteral("declined"), "maybe", {0, 1, 0}},
      {{2, 0, 1}, std::nullopt, "declined", {2, 0, 2}},
      {{2, 0, 1}, QStringLiteral("unknown"), "accepted", {3, 0, 1}},
  };
  for (const auto& c : cases) {
    const RsvpCounts out = movedRsvpCounts(c.counts, c.before, QString::fromLatin1(c.after));
    EXPECT_EQ(out.accepted, c.expected.accepted) << c.after;
    EXPECT_EQ(out.maybe, c.expected.maybe) << c.after;
    EXPECT_EQ(out.declined, c.expected.declined) << c.after;
  }
}

TEST(EventAnswers, WhoMayAnswerAndWhatAFailureSays) {
  CalendarEvent stage;
  stage.source = EventSource::stage;
  CalendarEvent own;
  own.teamId = QStringLiteral("t1");
  CalendarEvent teamless;
  TeamContext mine;
  mine.teamId = QStringLiteral("t1");
  // While another team is viewed, teamId holds that team and keptOwnTeamId the rider's own. The
  // check has to look at the kept one, or riders could not answer their own team's events while
  // looking at another.
  TeamContext viewing = mine;
  viewing.viewAsTeamId = QStringLiteral("t2");
  viewing.teamId = QStringLiteral("t2");
  viewing.keptOwnTeamId = QStringLiteral("t1");
  EXPECT_FALSE(canAnswerEvent(stage, std::nullopt));
  EXPECT_FALSE(canAnswerEvent(stage, mine));
  // Without a team context a team event may still be answered; a context that names a different
  // team refuses it.
  EXPECT_TRUE(canAnswerEvent(own, std::nullopt));
  EXPECT_TRUE(canAnswerEvent(own, mine));
  EXPECT_TRUE(canAnswerEvent(own, viewing));  // the own team also while viewing another
  EXPECT_FALSE(canAnswerEvent(teamless, mine));
  TeamContext other;
  other.teamId = QStringLiteral("t9");
  EXPECT_FALSE(canAnswerEvent(own, other));

  // The permission error, code 42501, gets its own sentence because trying again would not help. A
  // plain runtime_error falls through to the text about the connection.
  const auto refused = std::make_exception_ptr(
      backend::RestError(QStringLiteral("denied"), QStringLiteral("42501"), {}, {}, 403));
  EXPECT_EQ(rsvpFailureText(refused), QStringLiteral("You can only answer events of the team you ride for now."));
  EXPECT_EQ(rsvpFailureText(std::make_exception_ptr(std::runtime_error("x"))),
            QStringLiteral("Couldn't save your answer. Check your connection and try again."));
  CalendarEvent timed;
  timed.startsAt = at(2025, 3, 5, 18, 5);
  EXPECT_EQ(eventSheetTimeText(timed), QStringLiteral("18:05"));
  timed.endsAt = at(2025, 3, 5, 20, 0);
  EXPECT_EQ(eventSheetTimeText(timed), QStringLiteral("18:05 \u2014 20:00"));
}

TEST(EventFormModel, NewEventsStartFromThePrefill) {
  const QDateTime now = at(2025, 3, 5, 14, 37);
  // An end hour equal to the start gives one hour, so 18 and 18 becomes 18:00 to 19:00. End hour
  // 24 has no QTime of its own and becomes 00:00 on the next day. With no prefill, 14:37 is cut
  // down to 14:00 and the event lasts until 15:00.
  const struct {
    std::optional<QDate> day;
    std::optional<int> hour;
    std::optional<int> endHour;
    QDateTime start;
    QDateTime end;
  } cases[] = {
      {d(2025, 3, 8), 18, 20, at(2025, 3, 8, 18), at(2025, 3, 8, 20)},
      {d(2025, 3, 8), 18, 18, at(2025, 3, 8, 18), at(2025, 3, 8, 19)},
      {d(2025, 3, 8), 22, 24, at(2025, 3, 8, 22), at(2025, 3, 9, 0)},
      {std::nullopt, std::nullopt, std::nullopt, at(2025, 3, 5, 14), at(2025, 3, 5, 15)},
  };
  for (const auto& c : cases) {
    const EventFormValues v = initialEventFormValues(std::nullopt, c.day, c.hour, c.endHour, std::nullopt,
                                                     std::nullopt, now);
    EXPECT_EQ(v.start, c.start) << c.start.toString().toStdString();
    EXPECT_EQ(v.end, c.end) << c.start.toString().toStdString();
    EXPECT_EQ(v.kind, QStringLiteral("training"));
  }
  // A stage id handed over without a label still needs something to show, hence the general "This
  // stage".
  const EventFormValues linked =
      initialEventFormValues(std::nullopt, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("s5"), std::nullopt, now);
  EXPECT_EQ(linked.stageId, QStringLiteral("s5"));
  EXPECT_EQ(linked.linkLabel, QStringLiteral("This stage"));
  CalendarEvent deadline;
  deadline.kind = QStringLiteral("deadline");
  deadline.startsAt = now;
  EXPECT_EQ(initialEventFormValues(deadline, {}, {}, {}, {}, {}, now).kind, QStringLiteral("other"));
}

TEST(EventFormModel, TimesKeepTheLengthAndAnEndIsTakenOnTheStartsDay) {
  EventFormValues v;
  v.start = at(2025, 3, 8, 18);
  v.end = at(2025, 3, 8, 20);
  // False sets the start and moves the end by the same amount: 18:00 to 19:30 takes the end from
  // 20:00 to 21:30.
  eventFormSetTime(v, QTime(19, 30), false);
  EXPECT_EQ(v.start, at(2025, 3, 8, 19, 30));
  EXPECT_EQ(v.end, at(2025, 3, 8, 21, 30));
  // The end is taken on the start's date, checked by no one here: at or
  // before the start it stays so.
  eventFormSetTime(v, QTime(1, 0), true);
  EXPECT_EQ(v.end, at(2025, 3, 8, 1, 0));
  eventFormSetTime(v, QTime(19, 30), true);
  EXPECT_EQ(v.end, at(2025, 3, 8, 19, 30));
  eventFormSetTime(v, QTime(23, 0), true);
  EXPECT_EQ(v.end, at(2025, 3, 8, 23, 0));
  eventFormMoveToDate(v, d(2025, 3, 12));
  EXPECT_EQ(v.start, at(2025, 3, 12, 19, 30));
  EXPECT_EQ(v.end, at(2025, 3, 12, 23, 0));
  EXPECT_EQ(eventFormTimeText(QTime(18, 5)), QStringLiteral("6:05 PM"));
}

TEST(EventFormModel, PickedLinksFillABlankEventOnly) {
  StageCard stage;
  stage.id = QStringLiteral("s5");
  stage.name = QStringLiteral("Alpe du Zwift");
  stage.stageNumber = 5;
  // QDateTime compares moments, so this UTC start equals the local one expected below.
  stage.startsAt = at(2025, 3, 12, 19).toUTC();
  stage.world = QStringLiteral("Watopia");
  stage.routeName = QStringLiteral("Road to Sky");
  EventFormValues v;
  // A race is linked beforehand to show that picking a stage clears it: an event carries one link
  // at a time.
  v.raceId = QStringLiteral("r1");
  // A title of two spaces counts as blank, so the stage supplies kind, times, title and place as
  // well as the link.
  EventFormFill fill = eventFormApplyLink(v, stage, QStringLiteral("  "), QString());
  EXPECT_EQ(v.stageId, QStringLiteral("s5"));
  EXPECT_EQ(v.raceId, std::nullopt);
  EXPECT_EQ(v.linkLabel, QStringLiteral("Stage 5"));
  EXPECT_EQ(v.kind, QStringLiteral("race"));
  EXPECT_EQ(v.start, at(2025, 3, 12, 19));
  EXPECT_EQ(v.end, v.start.addSecs(estimatedRaceSeconds(std::nullopt)));
  EXPECT_EQ(fill.title, stage.title());
  EXPECT_EQ(fill.location, QStringLiteral("Zwift \u00b7 Watopia \u00b7 Road to Sky"));

  StageCard race;
  race.kind = QStringLiteral("weekday");
  race.id = QStringLiteral("r2");
  race.name = QStringLiteral("Tuesday Crit");
  race.startsAt = at(2025, 3, 11, 19).toUTC();
  EventFormValues typed;
  typed.kind = QStringLiteral("meeting");
  typed.start = at(2025, 3, 1, 10);
  fill = eventFormApplyLink(typed, race, QStringLiteral("Our plan"), QString());
  EXPECT_EQ(typed.raceId, QStringLiteral("r2"));
  EXPECT_EQ(typed.stageId, std::nullopt);
  EXPECT_EQ(typed.linkLabel, QStringLiteral("Weekday \u00b7 Tuesday Crit"));
  EXPECT_EQ(typed.kind, QStringLiteral("meeting"));  // a typed title keeps the rest
  EXPECT_EQ(typed.start, at(2025, 3, 1, 10));
  EXPECT_FALSE(fill.title.has_value());
}

}  // namespace
}  // namespace qor
