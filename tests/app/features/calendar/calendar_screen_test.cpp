/*
 * Runs the calendar screen, its sheets and the stage page's card against a fake backend holding a
 * demo league, from the click down to the stored row. A test signs in, opens the screen in a
 * window, acts through named widgets, then compares what the screen shows with what the backend's
 * tables hold. Time comes from a test clock: animations and delays pass when a test advances it,
 * so most steps that open or close a sheet are followed by 400 ms and a settle. Replies can be
 * stalled, failed or dropped on purpose to look at the states in between. The service, the
 * installed sheets, the registry and the palette are shared by the whole process and are put back
 * after each test.
 */
#include "app/core/calendar/calendar_sheets.h"
#include "lib/backend/backend_errors.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/zrl/zrl_calendar_seams.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/features/calendar/screens/calendar_screen.h"
#include "app/features/calendar/views/calendar_sheets_install.h"
#include "app/features/calendar/views/event_form_sheet.h"
#include "app/features/calendar/views/event_sheet.h"
#include "app/core/widgets/grid_canvas.h"
#include "app/features/calendar/views/weekly_grid.h"
#include "app/features/stage_page/views/team_day/stage_team_day_card.h"
#include "tests/app/features/calendar/backend_calendar_service.h"
#include "lib/routing/router.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_calendar.h"
#include "lib/ui/file_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <QJsonArray>
#include <QLabel>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Ids of rows in the demo league. Their days are looked up with demoDay and not written into the
// tests.
const QString kTraining = QStringLiteral("70000000-0000-4000-8000-000000000201");
const QString kOvernight = QStringLiteral("70000000-0000-4000-8000-000000000203");
const QString kMeeting = QStringLiteral("70000000-0000-4000-8000-000000000204");

class CalendarScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    // The service and the sheets are installed before a test builds its first screen, since the
    // screen loads as soon as it is placed.
    CalendarService::setInstanceForTesting(&service);
    installCalendarSheetsArea(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The window closes first, while the service and sheets its widgets use are still in place.
    // The lines after it undo shared state that would otherwise leak into the next test; the base
    // class goes last because it was set up first.
    closeWindow();
    installCalendarSheets({});
    CalendarService::setInstanceForTesting(nullptr);
    FeatureRegistry::instance().clear();
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Gives a screen whose first load has ended, whether well or with an error. With a date the
  // screen opens on that day; with an event id as well it also opens that event's sheet. To change
  // the user or the size within a test, call closeWindow before opening again.
  CalendarScreen* open(QSize size, std::optional<QDate> date = std::nullopt,
                       std::optional<QString> eventId = std::nullopt, const char* who = "manager@demo.qorvane.test") {
    signInAs(who);
    openWindow(size);
    auto* screen = place(new CalendarScreen(date, eventId));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(waitFor([&] { return !screen->loading(); }));
    settle();
    return screen;
  }
  // Not a plain question: each call moves the clock 400 ms on so that a closing sheet can finish.
  // Inside waitFor it does so on each try. A layer left open beneath the closed one also makes it
  // false.
  bool sheetGone() {
    clock.advance(std::chrono::milliseconds(400));
    settle();
    return topLayer() == nullptr;
  }
  // A failed ASSERT here leaves this helper but not the test that called it, so the test runs on
  // with the failure recorded.
  void waitForLayer() {
    ASSERT_TRUE(waitFor([&] { return topLayer() != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Reads the backend's table and not the screen, so it proves what was stored. The first row with
  // the title wins, which is why the tests give their events titles of their own.
  std::optional<QJsonObject> eventRow(const QString& title) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_events")))
      if (v.toObject().value("title").toString() == title) return v.toObject();
    return std::nullopt;
  }
  // The address points into the screen's list of events. After a reload the tests look the event
  // up again instead of keeping it.
  const CalendarEvent* shownEvent(CalendarScreen* screen, const QString& id) const {
    for (const CalendarEvent& e : screen->events())
      if (e.id == id) return &e;
    return nullptr;
  }
  // The stored start is turned into local time before its date is taken, because the calendar
  // sorts events into local days; near midnight the UTC date can be another one. An unknown id
  // gives a null date.
  QDate demoDay(const QString& id) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_events")))
      if (v.toObject().value("id").toString() == id)
        return QDateTime::fromString(v.toObject().value("starts_at").toString(), Qt::ISODateWithMs).toLocalTime().date();
    return {};
  }
  // Works through the picker's dialog: open it, let it finish opening, write the time into its
  // field, accept, and let it close. The field is set directly, so the picker's own typing is not
  // tested here.
  void pickTime(const QString& button, QTime time) {
    click(button);
    ASSERT_TRUE(waitFor([&] { return shown<QTimeEdit>(QStringLiteral("qor-time-picker-field")) != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    shown<QTimeEdit>(QStringLiteral("qor-time-picker-field"))->setTime(time);
    click(QStringLiteral("qor-time-picker-ok"));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }

  // Owned by the fixture, so it outlives each screen of a test. Its rangeReads counter is how
  // tests notice a reload that shows no loading state.
  BackendCalendarService service;
};

TEST_F(CalendarScreenTest, TheWeekOfTodayLoadsWithTheTeamsEventsAndAnswers) {
  CalendarScreen* screen = open({1280, 900});
  EXPECT_EQ(screen->view(), CalendarView::weekly);
  // Today is the test clock's date, not the machine's.
  EXPECT_EQ(screen->anchor(), calendarMondayOf(clock.nowDateTime().toLocalTime().date()));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("calendar-today"))->text(), screen->dateLabel());
  EXPECT_TRUE(screen->canManage());
  EXPECT_NE(shown(QStringLiteral("calendar-fab")), nullptr);
  EXPECT_NE(shown(QStringLiteral("calendar-view-season")), nullptr) << "the four views are always offered";
  EXPECT_NE(shown(QStringLiteral("calendar-sync")), nullptr);
  // The team's rows are those of the shown week.
  for (const CalendarEvent& e : screen->events()) {
    if (e.source != EventSource::teamEvent) continue;
    // The week includes its Monday and leaves out the Monday after. Cards from other sources are
    // skipped above because this check concerns the team's own rows.
    EXPECT_GE(e.startsAt.date(), screen->anchor());
    EXPECT_LT(e.startsAt.date(), screen->anchor().addDays(7));
  }
  grabAsShown(QStringLiteral("calendar-week-1280"));

  // Next, back, today: whole weeks, and "today" follows again.
  const QDate monday = screen->anchor();
  click(QStringLiteral("calendar-next"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  EXPECT_EQ(screen->anchor(), monday.addDays(7));
  // Stepping away stops the screen from following today. Without that, a later revisit would pull
  // the user back to the current week.
  EXPECT_FALSE(screen->followToday());
  click(QStringLiteral("calendar-today"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  EXPECT_EQ(screen->anchor(), monday);
  EXPECT_TRUE(screen->followToday());

  // The filter asks the service for the chosen kinds only.
  click(QStringLiteral("calendar-filter-Training"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  EXPECT_EQ(screen->filter().kinds, QSet<QString>{QStringLiteral("training")});
  for (const CalendarEvent& e : screen->events()) EXPECT_EQ(e.kind, QStringLiteral("training"));
  click(QStringLiteral("calendar-filter-All Events"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  EXPECT_TRUE(screen->filter().kinds.isEmpty());

  // Month and day views keep the anchor's month and day.
  click(QStringLiteral("calendar-view-monthly"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  EXPECT_EQ(screen->view(), CalendarView::monthly);
  for (const CalendarEvent& e : screen->events())
    if (e.source == EventSource::teamEvent) {
      EXPECT_EQ(e.startsAt.date().month(), screen->anchor().month());
    }
  grabAsShown(QStringLiteral("calendar-month-1280"));
  click(QStringLiteral("calendar-view-daily"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  // The month view was opened from this Monday and did not replace it with the 1st, so the day
  // view lands on the same Monday.
  EXPECT_EQ(screen->anchor(), monday);
  EXPECT_EQ(screen->dateLabel(), QLocale(QLocale::English, QLocale::UnitedStates)
                                     .toString(monday, QStringLiteral("MMM d, yyyy")));  // the app's one date form
}

TEST_F(CalendarScreenTest, AFailedLoadOffersRetryAndKeepsTheControls) {
  // The final 1 limits the failure to one request, so the retry below succeeds. Failing the stage
  // cards alone is enough to turn the whole load into an error.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_stage_cards"), 500, R"({"code":"XX000","message":"boom"})", 1);
  CalendarScreen* screen = open({1280, 900});
  ASSERT_TRUE(screen->error());
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith(QStringLiteral("Could not load the calendar. ")))
      << textOf(QStringLiteral("load-error-text")).toStdString();
  EXPECT_NE(shown(QStringLiteral("calendar-filter-bar")), nullptr);
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  EXPECT_FALSE(screen->error());
  EXPECT_EQ(shown(QStringLiteral("load-error-text")), nullptr);
}

TEST_F(CalendarScreenTest, TheManagerCreatesFromTheNewMenuAndTheRiderAnswers) {
  CalendarScreen* screen = open({1280, 900});
  click(QStringLiteral("calendar-fab"));
  waitForLayer();
  EXPECT_NE(shown(QStringLiteral("calendar-create-event")), nullptr);
  // The ZRL rows stand in the menu for the team's staff.
  EXPECT_NE(shown(QStringLiteral("calendar-create-zrl")), nullptr);
  EXPECT_NE(shown(QStringLiteral("calendar-create-zrl-season")), nullptr);
  click(QStringLiteral("calendar-create-event"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-form")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("event-form-heading")), QStringLiteral("New event"));
  EXPECT_EQ(textOf(QStringLiteral("event-form-team")), QStringLiteral("For Harbour Flyers"));
  expectLayerFits(QStringLiteral("calendar-event-form-1280"));

  type(QStringLiteral("event-form-title"), QStringLiteral("Hill repeats"));
  click(QStringLiteral("event-form-kind-recovery"));
  type(QStringLiteral("event-form-location"), QStringLiteral("Watopia"));
  // Taken before the save, so the wait further down cannot be satisfied by a load that had already
  // happened.
  const int readsBefore = service.rangeReads;
  click(QStringLiteral("event-form-save"));
  ASSERT_TRUE(waitFor([&] { return eventRow(QStringLiteral("Hill repeats")).has_value(); }));
  EXPECT_TRUE(sheetGone());
  ASSERT_TRUE(waitFor([&] { return service.rangeReads > readsBefore && !screen->loading(); }));
  EXPECT_EQ(eventRow(QStringLiteral("Hill repeats"))->value("kind").toString(), QStringLiteral("recovery"));
  EXPECT_EQ(eventRow(QStringLiteral("Hill repeats"))->value("location").toString(), QStringLiteral("Watopia"));
  // The rider's screen is a new one with its own list, so the event is carried over by its stored
  // id.
  const QString id = eventRow(QStringLiteral("Hill repeats"))->value("id").toString();
  closeWindow();

  // The rider answers it from its sheet; while the answer saves the buttons
  // stay enabled and a tap does nothing.
  CalendarScreen* riders = open({1280, 900}, std::nullopt, std::nullopt, "rider@demo.qorvane.test");
  EXPECT_FALSE(riders->canManage());
  EXPECT_EQ(shown(QStringLiteral("calendar-fab")), nullptr);
  const CalendarEvent* created = shownEvent(riders, id);
  ASSERT_NE(created, nullptr);
  riders->openEvent(*created);
  waitForLayer();
  EXPECT_EQ(textOf(QStringLiteral("event-sheet-counts")), QStringLiteral("Going 0 \u00b7 Maybe 0 \u00b7 Declined 0"));
  EXPECT_EQ(shown(QStringLiteral("event-sheet-edit")), nullptr);  // riders do not manage
  // Holding back one reply keeps the answer in its saving state for as long as the checks need.
  backend.stallReplies(QStringLiteral("/rest/v1/event_rsvps"), 1);
  click(QStringLiteral("event-sheet-rsvp-accepted"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(enabled(QStringLiteral("event-sheet-rsvp-maybe")));
  EXPECT_TRUE(enabled(QStringLiteral("event-sheet-rsvp-accepted")));
  // Counted once the first answer has reached the backend; the second tap must leave this number
  // as it is.
  const int sent = int(backend.requestsTo(QStringLiteral("/rest/v1/event_rsvps")).size());
  click(QStringLiteral("event-sheet-rsvp-maybe"));
  settle();
  EXPECT_EQ(int(backend.requestsTo(QStringLiteral("/rest/v1/event_rsvps")).size()), sent) << "a tap while busy sends nothing";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] {
    return textOf(QStringLiteral("event-sheet-counts")) == QStringLiteral("Going 1 \u00b7 Maybe 0 \u00b7 Declined 0");
  }));
  click(QStringLiteral("event-sheet-rsvp-maybe"));
  // Changing the answer moves it from one count to the other, so the total stays at one.
  ASSERT_TRUE(waitFor([&] {
    return textOf(QStringLiteral("event-sheet-counts")) == QStringLiteral("Going 0 \u00b7 Maybe 1 \u00b7 Declined 0");
  }));
  const QJsonArray answers = backend.table(QStringLiteral("event_rsvps"));
  int mine = 0;
  for (const QJsonValue& v : answers)
    if (v.toObject().value("event_id").toString() == id) {
      ++mine;
      EXPECT_EQ(v.toObject().value("status").toString(), QStringLiteral("maybe"));
    }
  EXPECT_EQ(mine, 1);  // upserted, not added twice
  // A refusal keeps the answer and says why.
  backend.failWith(QStringLiteral("/rest/v1/event_rsvps"), 403,
                   R"({"code":"42501","message":"permission denied for table event_rsvps"})", 1);
  click(QStringLiteral("event-sheet-rsvp-declined"));
  // The failure is limited to one request and the earlier maybe is still stored. The counts
  // checked after it must therefore be the ones from before the tap.
  ASSERT_TRUE(waitFor([&] { return !textOf(QStringLiteral("event-sheet-error")).isEmpty(); }));
  EXPECT_EQ(textOf(QStringLiteral("event-sheet-error")),
            QStringLiteral("You can only answer events of the team you ride for now."));
  EXPECT_EQ(textOf(QStringLiteral("event-sheet-counts")), QStringLiteral("Going 0 \u00b7 Maybe 1 \u00b7 Declined 0"));
  expectLayerFits(QStringLiteral("calendar-event-sheet-1280"));
  // Closing the sheet reloads silently: the same grid takes the new answers.
  QWidget* grid = riders->findChild<WeeklyGrid*>();
  const int reads = service.rangeReads;
  topLayer()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([&] { return service.rangeReads > reads; }));
  settle();
  // The same pointer means the grid was kept and given new data. A rebuilt grid would lose its
  // scroll position.
  EXPECT_EQ(riders->findChild<WeeklyGrid*>(), grid);
  EXPECT_EQ(shownEvent(riders, id)->myRsvp, QStringLiteral("maybe"));
}

// Both sides of a team event: the manager drags it into the scrolled week,
// the rider answers it, and each exports a calendar that holds it.
TEST_F(CalendarScreenTest, AnEventDraggedIntoTheWeekIsAnsweredByTheRiderAndExportedByBoth) {
  ScriptedFileDialogs dialogs;
  // The installed pointer refers to a local object, so it is cleared at the end of the test before
  // that object goes away.
  setFileDialogsForTesting(&dialogs);
  QTemporaryDir dir;
  // Saves the calendar through the sync sheet and returns the file's text. If the file cannot be
  // opened the text is empty, and the caller's search for the event fails. The sheet is closed
  // again so that the next step starts from the bare screen.
  const auto exportCalendar = [&](const QString& file) -> QString {
    click(QStringLiteral("calendar-sync"));
    EXPECT_TRUE(waitFor([&] { return shown(QStringLiteral("calendar-sync-download")) != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    // The answer must be queued before the click, since the scripted dialog replies from its queue
    // and waits for no one.
    dialogs.enqueue(dir.filePath(file));
    click(QStringLiteral("calendar-sync-download"));
    EXPECT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Calendar saved."); })) << snackText().toStdString();
    topLayer()->dismiss(QorModal::DismissBy::escape);
    EXPECT_TRUE(sheetGone());
    QFile ics(dir.filePath(file));
    return ics.open(QIODevice::ReadOnly) ? QString::fromUtf8(ics.readAll()) : QString();
  };

  CalendarScreen* screen = open({1280, 900});
  auto* grid = screen->findChild<WeeklyGrid*>();
  ASSERT_NE(grid, nullptr);
  // Scrolled to the bottom first, so the drag also checks that positions are still mapped to the
  // right hours when the top of the day is out of view.
  grid->scrollArea()->verticalScrollBar()->setValue(grid->scrollArea()->verticalScrollBar()->maximum());
  settle();
  GridCanvas* canvas = grid->canvas();
  const int day = 3;
  const QPoint from = grid->slotRect(day, 19).center();
  const QPoint to = grid->slotRect(day, 20).center();
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  // The press must be held longer than the long-press time before the pointer moves, so that the
  // gesture counts as marking hours.
  clock.advance(std::chrono::milliseconds(GridCanvas::kLongPressMs + 100));
  // Built by hand to look like a real drag: no button changed in this event, but the left one is
  // still held.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(canvas->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(canvas, &move);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-form")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // The drag ends in the 20:00 slot, and that slot counts in full, so the event runs from 19:00 to
  // 21:00.
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("event-form-start"))->text(), QStringLiteral("Start 7:00 PM"));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("event-form-end"))->text(), QStringLiteral("End 9:00 PM"));
  type(QStringLiteral("event-form-title"), QStringLiteral("Evening chain gang"));
  click(QStringLiteral("event-form-save"));
  ASSERT_TRUE(waitFor([&] { return eventRow(QStringLiteral("Evening chain gang")).has_value(); }));
  ASSERT_TRUE(sheetGone());
  const QJsonObject row = *eventRow(QStringLiteral("Evening chain gang"));
  // Column 3 counted from Monday as 0 is Thursday.
  const QDate dragged = screen->anchor().addDays(day);
  EXPECT_EQ(QDateTime::fromString(row.value("starts_at").toString(), Qt::ISODateWithMs).toLocalTime(),
            QDateTime(dragged, QTime(19, 0), Qt::LocalTime));
  EXPECT_EQ(QDateTime::fromString(row.value("ends_at").toString(), Qt::ISODateWithMs).toLocalTime(),
            QDateTime(dragged, QTime(21, 0), Qt::LocalTime));
  const QString id = row.value("id").toString();
  // The load must have ended and must contain the new event. Either condition alone could hold too
  // early, and the export would then miss it.
  ASSERT_TRUE(waitFor([&] { return !screen->loading() && shownEvent(screen, id); }));
  const QString managers = exportCalendar(QStringLiteral("manager.ics"));
  // The newline is part of the search, so the title has to end its line with nothing added after
  // it.
  EXPECT_TRUE(managers.contains(QStringLiteral("SUMMARY:Evening chain gang\n"))) << managers.toStdString();
  closeWindow();

  CalendarScreen* riders = open({1280, 900}, std::nullopt, std::nullopt, "rider@demo.qorvane.test");
  ASSERT_NE(shownEvent(riders, id), nullptr);
  riders->openEvent(*shownEvent(riders, id));
  waitForLayer();
  click(QStringLiteral("event-sheet-rsvp-accepted"));
  ASSERT_TRUE(waitFor([&] {
    return textOf(QStringLiteral("event-sheet-counts")) == QStringLiteral("Going 1 \u00b7 Maybe 0 \u00b7 Declined 0");
  }));
  topLayer()->dismiss(QorModal::DismissBy::escape);
  // Closing the sheet starts a silent reload, so the wait also covers the moment when the rider's
  // answer arrives in the screen's list.
  ASSERT_TRUE(waitFor([&] { return sheetGone() && shownEvent(riders, id) && shownEvent(riders, id)->myRsvp == QStringLiteral("accepted"); }));
  const QString riderIcs = exportCalendar(QStringLiteral("rider.ics"));
  EXPECT_TRUE(riderIcs.contains(QStringLiteral("SUMMARY:Evening chain gang\n"))) << riderIcs.toStdString();
  setFileDialogsForTesting(nullptr);
}

TEST_F(CalendarScreenTest, SlotsAndRangesOfTheGridsPrefillTheFormAndAnEndBeforeTheStartFailsTheSave) {
  CalendarScreen* screen = open({600, 900});
  const QDate day = screen->anchor().addDays(2);
  // A range of hours, as a drag over the week grid hands it.
  screen->createAt(day, 18, 20);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-form")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // The end hour passed to createAt is where the event stops: 18 and 20 give 6 PM to 8 PM. The
  // grid has to add the last slot itself before it calls this.
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("event-form-start"))->text(), QStringLiteral("Start 6:00 PM"));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("event-form-end"))->text(), QStringLiteral("End 8:00 PM"));
  topLayer()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(sheetGone());

  // A slot at 22:00, and an end at 01:00: taken on the start's day, so the
  // save fails the draft's validation and nothing is sent.
  screen->createAt(day, 22);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-form")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  type(QStringLiteral("event-form-title"), QStringLiteral("Late loop"));
  pickTime(QStringLiteral("event-form-end"), QTime(1, 0));
  // The form shows the time as picked and does not correct it; the complaint comes with the save.
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("event-form-end"))->text(), QStringLiteral("End 1:00 AM"));
  expectLayerFits(QStringLiteral("calendar-event-form-600"));
  click(QStringLiteral("event-form-save"));
  ASSERT_TRUE(waitFor([&] { return !textOf(QStringLiteral("event-form-error")).isEmpty(); }));
  EXPECT_EQ(textOf(QStringLiteral("event-form-error")), QStringLiteral("The end must be after the start"));
  EXPECT_FALSE(eventRow(QStringLiteral("Late loop")).has_value());
  // The missing row alone could also mean that the backend refused. No request at all shows that
  // the draft was stopped before sending.
  EXPECT_TRUE(rpcRequests(QStringLiteral("fn_create_team_event")).isEmpty());

  // An end after the start on its day saves and reads back.
  pickTime(QStringLiteral("event-form-end"), QTime(23, 30));
  click(QStringLiteral("event-form-save"));
  ASSERT_TRUE(waitFor([&] { return eventRow(QStringLiteral("Late loop")).has_value(); }));
  const QJsonObject row = *eventRow(QStringLiteral("Late loop"));
  const QDateTime start = QDateTime::fromString(row.value("starts_at").toString(), Qt::ISODateWithMs).toLocalTime();
  const QDateTime end = QDateTime::fromString(row.value("ends_at").toString(), Qt::ISODateWithMs).toLocalTime();
  EXPECT_EQ(start, QDateTime(day, QTime(22, 0), Qt::LocalTime));
  // The sheet stayed open after the failed save, so the title and the 22:00 start are still those
  // entered before.
  EXPECT_EQ(end, QDateTime(day, QTime(23, 30), Qt::LocalTime));
  ASSERT_TRUE(waitFor([&] { return shownEvent(screen, row.value("id").toString()) != nullptr; }));
  EXPECT_EQ(shownEvent(screen, row.value("id").toString())->endsAt, end);
}

TEST_F(CalendarScreenTest, ASaveDisablesOnlySaveAndDeleteAndALostCreateAnswerIsNotMadeTwice) {
  CalendarScreen* screen = open({1280, 900});
  screen->createAt(screen->anchor().addDays(1), 9);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-form")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  type(QStringLiteral("event-form-title"), QStringLiteral("Coffee ride"));
  // The answer is lost after the backend made the event.
  backend.dropAfterHeaders(QStringLiteral("/rest/v1/rpc/fn_create_team_event"), 1);
  // After a lost answer the service reads the team's calendar to see whether the event exists.
  // Stalling that read freezes the form in the middle of the check.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_calendar"), 1);
  click(QStringLiteral("event-form-save"));
  // One stalled reply means the create has already been sent and lost and the check is under way.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // While it is settled, Save waits; the fields stay usable and the sheet is not held.
  EXPECT_FALSE(enabled(QStringLiteral("event-form-save")));
  EXPECT_TRUE(enabled(QStringLiteral("event-form-title")));
  EXPECT_TRUE(enabled(QStringLiteral("event-form-date")));
  EXPECT_FALSE(topLayer()->isHeld());
  backend.releaseStalled();
  // The sheet closes as after a normal save, because the check found the event.
  ASSERT_TRUE(waitFor([&] { return sheetGone(); }));
  // Sending the create again without looking first would leave two rows with this title.
  int made = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_events")))
    if (v.toObject().value("title").toString() == QStringLiteral("Coffee ride")) ++made;
  EXPECT_EQ(made, 1);
}

TEST_F(CalendarScreenTest, EditingSavesAndDeletingAsksFirst) {
  // Opens on the meeting's own day, because the week of today need not contain it.
  CalendarScreen* screen = open({1280, 900}, demoDay(kMeeting));
  const CalendarEvent* meeting = shownEvent(screen, kMeeting);
  ASSERT_NE(meeting, nullptr);
  screen->openEvent(*meeting);
  waitForLayer();
  EXPECT_EQ(textOf(QStringLiteral("event-sheet-title")), QStringLiteral("Season review"));
  click(QStringLiteral("event-sheet-edit"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-form")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("event-form-heading")), QStringLiteral("Edit event"));
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("event-form-title"))->text(), QStringLiteral("Season review"));
  EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("event-form-kind-meeting"))->isChecked());
  type(QStringLiteral("event-form-title"), QStringLiteral("Season review (long)"));
  // Changes the start alone; the end has to follow by itself.
  pickTime(QStringLiteral("event-form-start"), QTime(18, 30));
  click(QStringLiteral("event-form-save"));
  ASSERT_TRUE(waitFor([&] { return eventRow(QStringLiteral("Season review (long)")).has_value(); }));
  ASSERT_TRUE(waitFor([&] { return sheetGone(); }));
  const QJsonObject row = *eventRow(QStringLiteral("Season review (long)"));
  const QDateTime start = QDateTime::fromString(row.value("starts_at").toString(), Qt::ISODateWithMs).toLocalTime();
  const QDateTime end = QDateTime::fromString(row.value("ends_at").toString(), Qt::ISODateWithMs).toLocalTime();
  EXPECT_EQ(start.time(), QTime(18, 30));
  // The demo meeting lasts 45 minutes and must still do so after its start moved.
  EXPECT_EQ(start.secsTo(end), 45 * 60);  // the length is kept

  // The title has changed but the id has not, so the event is found by its id. The wait is for the
  // reload that follows the save.
  ASSERT_TRUE(waitFor([&] { return !screen->loading() && shownEvent(screen, kMeeting); }));
  screen->openEvent(*shownEvent(screen, kMeeting));
  waitForLayer();
  click(QStringLiteral("event-sheet-edit"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-form-delete")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  click(QStringLiteral("event-form-delete"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-delete-confirm")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  EXPECT_EQ(textOf(QStringLiteral("event-delete-line")), QStringLiteral("Everyone on the team is told it is cancelled."));
  // Declining closes the question and leaves the form open beneath it, which is why Delete can be
  // clicked again straight away.
  click(QStringLiteral("event-delete-no"));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_TRUE(eventRow(QStringLiteral("Season review (long)")).has_value());
  click(QStringLiteral("event-form-delete"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-delete-yes")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  // Only a delete holds the sheet while it runs; Save and Delete wait, the fields do not.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_delete_team_event"), 1);
  click(QStringLiteral("event-delete-yes"));
  // The request has arrived but its answer is held back, so the checks below see the form while
  // the delete is running.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  // Held means the sheet cannot be dismissed yet; the save in the test above leaves it free.
  EXPECT_TRUE(topLayer()->isHeld());
  EXPECT_FALSE(enabled(QStringLiteral("event-form-save")));
  EXPECT_FALSE(enabled(QStringLiteral("event-form-delete")));
  EXPECT_TRUE(enabled(QStringLiteral("event-form-title")));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !eventRow(QStringLiteral("Season review (long)")).has_value(); }));
  ASSERT_TRUE(waitFor([&] { return sheetGone(); }));
  // The screen must reload after the delete too, or the meeting would still stand in the grid.
  ASSERT_TRUE(waitFor([&] { return !screen->loading() && !shownEvent(screen, kMeeting); }));
}

TEST_F(CalendarScreenTest, ADeepLinkOpensTheDayAndTheEventOnce) {
  // The event of the day opens after the load.
  CalendarScreen* screen = open({1280, 900}, demoDay(kOvernight), kOvernight, "rider@demo.qorvane.test");
  EXPECT_EQ(screen->view(), CalendarView::daily);
  EXPECT_EQ(screen->anchor(), demoDay(kOvernight));
  EXPECT_FALSE(screen->followToday());
  waitForLayer();
  EXPECT_EQ(textOf(QStringLiteral("event-sheet-title")), QStringLiteral("Midnight Makuri social"));
  EXPECT_EQ(textOf(QStringLiteral("event-sheet-location")), QStringLiteral("Makuri Islands"));
  EXPECT_EQ(textOf(QStringLiteral("event-sheet-counts")), QStringLiteral("Going 1 \u00b7 Maybe 1 \u00b7 Declined 0"));
  grabAsShown(QStringLiteral("calendar-day-sheet-1280"));
  topLayer()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(sheetGone());
  // Later loads do not open it again.
  click(QStringLiteral("calendar-next"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  click(QStringLiteral("calendar-prev"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  // Going one day on and back loads the linked day again. The link was used up by the first load,
  // so no sheet may appear.
  EXPECT_TRUE(sheetGone());
  closeWindow();

  // An event the day does not hold is sought a day either side.
  CalendarScreen* widened = open({1280, 900}, demoDay(kTraining).addDays(-1), kTraining, "rider@demo.qorvane.test");
  // The wider search finds the event for the sheet but does not add it to the day on show.
  EXPECT_EQ(shownEvent(widened, kTraining), nullptr);
  waitForLayer();
  EXPECT_EQ(textOf(QStringLiteral("event-sheet-title")), QStringLiteral("Threshold intervals"));
  closeWindow();

  // An event without a day opens the week and no sheet.
  CalendarScreen* week = open({1280, 900}, std::nullopt, kTraining, "rider@demo.qorvane.test");
  // The id is ignored without a date, even if the event falls in the week on show.
  EXPECT_EQ(week->view(), CalendarView::weekly);
  EXPECT_TRUE(sheetGone());
}

TEST_F(CalendarScreenTest, ARevisitFollowsTodayAndAStaleSilentAnswerIsDropped) {
  CalendarScreen* screen = open({1280, 900});
  const QDate monday = screen->anchor();
  // A full week passes, so the screen still shows what is now last week.
  clock.advance(std::chrono::hours(24 * 7));
  // The old week stays until the new week's answer is in.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_calendar"), 1);
  screen->onPageRevisited();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_EQ(screen->anchor(), monday);
  // The revisit loads silently: no loading state and no change of week while the answer is
  // outstanding. Moving the anchor early would put the new week's heading over the old week's
  // events.
  EXPECT_FALSE(screen->loading());
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return screen->anchor() == monday.addDays(7); }));

  // A silent reload that ends after the user chose another filter is dropped.
  clock.advance(std::chrono::seconds(61));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_team_calendar"), 1);
  screen->onPageRevisited();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  click(QStringLiteral("calendar-filter-Meetings"));
  // One reply was stalled, so the filter's own load gets through and ends first, while the older
  // one is still waiting.
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  backend.releaseStalled();
  settle();
  // If the late answer were taken, it would bring back the other kinds, since it was asked for
  // before the filter was chosen.
  for (const CalendarEvent& e : screen->events()) EXPECT_EQ(e.kind, QStringLiteral("meeting"));
}

TEST_F(CalendarScreenTest, TheZrlSeasonViewAndRowsComeWithTheZrlArea) {
  int roundForms = 0;
  ZrlHomePieces home;
  // The running coroutine reaches the counter through this closure, so both must stay alive until
  // it has ended. Returning an id reports a saved round; an empty result would mean that nothing
  // was saved.
  home.roundForm = [&roundForms](QWidget*, std::optional<ZrlBoard>, std::optional<ZrlRound>) -> QCoro::Task<std::optional<QString>> {
    ++roundForms;
    co_return QStringLiteral("round-1");
  };
  installZrlHomePieces(home);
  ZrlCalendarPieces zrl;
  zrl.seasonBody = [](const QString& key, QWidget* parent) -> QWidget* {
    auto* body = new QLabel(QStringLiteral("season body"), parent);
    // The screen hands in the name and the piece sets it on its widget, which is how textOf finds
    // the body below.
    body->setObjectName(key);
    return body;
  };
  zrl.seasonBoard = []() -> QCoro::Task<ZrlSeasonPasteStart> {
    throw backend::RestError(QStringLiteral("no board"), QStringLiteral("P0001"), {}, {}, 400);
    // Not reached, but needed: co_return makes the lambda a coroutine, so the error is delivered
    // when the task is awaited. Without it the lambda would be a plain function that throws at the
    // call.
    co_return ZrlSeasonPasteStart{};
  };
  zrl.schedulePasteSheet = [](QWidget*, QString, ZrlSeasonPasteStart) -> QCoro::Task<std::optional<QVariant>> {
    co_return std::nullopt;
  };
  installZrlCalendarPieces(zrl);

  CalendarScreen* screen = open({1280, 900});
  click(QStringLiteral("calendar-view-season"));
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  EXPECT_EQ(textOf(QStringLiteral("calendar-season-view")), QStringLiteral("season body"));
  // The season is one fixed span, so there is nothing to step to.
  EXPECT_EQ(shown(QStringLiteral("calendar-prev")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("calendar-next")), nullptr);
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("calendar-today"))->text(), QStringLiteral("ZRL season"));

  // A round saved in the round form reloads the page.
  click(QStringLiteral("calendar-fab"));
  waitForLayer();
  EXPECT_NE(shown(QStringLiteral("calendar-create-zrl-season")), nullptr);
  const int reads = service.rangeReads;
  click(QStringLiteral("calendar-create-zrl"));
  // The form must have run once and a new read must have followed it. The read count was taken
  // with the menu already open, so opening the menu cannot account for it.
  ASSERT_TRUE(waitFor([&] { return roundForms == 1 && service.rangeReads > reads; }));
  // A season board that cannot be read says so and opens nothing.
  ASSERT_TRUE(waitFor([&] { return !screen->loading() && sheetGone(); }));
  click(QStringLiteral("calendar-fab"));
  waitForLayer();
  click(QStringLiteral("calendar-create-zrl-season"));
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  // The expected text is made from the same error, so the check follows the shared wording and
  // does not copy it.
  EXPECT_EQ(snackText(), teamEventErrorText(std::make_exception_ptr(
                             backend::RestError(QStringLiteral("no board"), QStringLiteral("P0001"), {}, {}, 400))));
  installZrlCalendarPieces({});
  installZrlHomePieces({});
}

// The stage page's team-day card offers the form linked to its stage.
TEST_F(CalendarScreenTest, TheStagePageAddsAnEventLinkedToItsStage) {
  const QString stage5 = QStringLiteral("40000000-0000-4000-8000-000000000005");
  signInAs("manager@demo.qorvane.test");
  openWindow({900, 900});
  // A racing member sees the card even before the team has an event for the stage.
  MyStageStatus racing;
  racing.stageId = stage5;
  racing.racing = true;
  auto* card = place(new StageTeamDayCard(stage5, QStringLiteral("Stage 5"), racing));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("stage-day-add-event")) != nullptr; }));
  click(QStringLiteral("stage-day-add-event"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("event-form")) != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("event-form-link-label")), QStringLiteral("Stage 5"));
  type(QStringLiteral("event-form-title"), QStringLiteral("Alpe recon"));
  click(QStringLiteral("event-form-save"));
  ASSERT_TRUE(waitFor([&] { return eventRow(QStringLiteral("Alpe recon")).has_value(); }));
  // The label in the form is just text; the stored stage_id is what ties the event to its stage.
  EXPECT_EQ(eventRow(QStringLiteral("Alpe recon"))->value("stage_id").toString(), stage5);
  // The card reloads after the save and names the row after the new event's id, so the wait ends
  // when that very event is listed.
  ASSERT_TRUE(waitFor([&] {
    return shown(QStringLiteral("stage-day-event-") + eventRow(QStringLiteral("Alpe recon"))->value("id").toString());
  }));
  EXPECT_TRUE(card->isVisible());
}

// The sheet's way on: a stage card goes to its stage, a weekday race card to
// its race and a ZRL round to its round, each closing the sheet first.
TEST_F(CalendarScreenTest, TheSheetsLinksOpenTheStageTheRaceAndTheRound) {
  signInAs("manager@demo.qorvane.test");
  openWindow({900, 900});
  // The sheet's buttons go through the application's router, so a real one is put in place; it is
  // removed at the end of the test.
  useSignedInAppRouter(QStringLiteral("/calendar"));
  struct Case {
    const char* button;
    CalendarEvent event;
    QString location;
  };
  CalendarEvent stage;
  stage.id = QStringLiteral("stage-card");
  stage.title = QStringLiteral("Stage 5");
  stage.kind = QStringLiteral("race");
  stage.source = EventSource::stage;
  stage.startsAt = clock.nowDateTime().addDays(2);
  stage.stageId = QStringLiteral("40000000-0000-4000-8000-000000000005");
  // Copied from the stage card and still marked as coming from a stage. Only the id set differs,
  // so the button offered depends on whether stageId or raceId is there.
  CalendarEvent race = stage;
  race.id = QStringLiteral("race-card");
  race.stageId.reset();
  race.raceId = QStringLiteral("race-1");
  // A round has no link field of its own: its kind is zrl and its id is the one used in the
  // address.
  CalendarEvent round;
  round.id = QStringLiteral("round-7");
  round.title = QStringLiteral("ZRL round 3");
  round.kind = QStringLiteral("zrl");
  round.startsAt = clock.nowDateTime().addDays(3);
  // One sheet after another is opened for the three events, each with the button it should offer
  // and the place that button should lead to.
  for (const Case& c : {Case{"event-sheet-go-stage", stage, QStringLiteral("/stage/") + *stage.stageId},
                        Case{"event-sheet-go-race", race, QStringLiteral("/race/race-1")},
                        Case{"event-sheet-open-round", round, QStringLiteral("/zrl/round-7")}}) {
    SCOPED_TRACE(c.button);
    // The sheet runs as a detached task until it is closed, so the test can go on and click in it.
    startDetached(runEventSheet(window.get(), c.event, {}));
    waitForLayer();
    click(QString::fromLatin1(c.button));
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == c.location; }))
        << appRouter().currentLocation().toStdString();
    EXPECT_TRUE(sheetGone());
    // Back to the calendar, so that the next case has to change the location itself to pass.
    appRouter().go(QStringLiteral("/calendar"));
    settle();
  }
  setAppRouterForTesting(nullptr);
}

// Takes pictures of the week and of an event's sheet at three widths in each palette. The palette
// is switched before a screen is built, so the widgets are created with its colours.
TEST_F(CalendarScreenTest, PicturesInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    const QString name = palette->isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1400}) {
      CalendarScreen* screen = open({width, 900});
      // Depending on the weekday the test clock stands on, the training can fall in the following
      // week. One step forward brings it into view.
      if (!shownEvent(screen, kTraining)) {
        click(QStringLiteral("calendar-next"));
        ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
      }
      grabAsShown(QStringLiteral("calendar-week-%1-%2").arg(width).arg(name));
      const CalendarEvent* training = shownEvent(screen, kTraining);
      ASSERT_NE(training, nullptr);
      screen->openEvent(*training);
      waitForLayer();
      grabAsShown(QStringLiteral("calendar-sheet-%1-%2").arg(width).arg(name));
      // Each round opens its own window, so the last one has to be closed before the next width.
      closeWindow();
    }
  }
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
