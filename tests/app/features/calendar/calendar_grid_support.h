/*
 * Builds calendar events with fixed defaults, records what a grid asks of its handlers, and drives
 * the grid with synthetic mouse events on virtual time. A test gives GridCalls::handlers to a
 * grid, shows it with open, acts on it with tap or drag, and then compares the log. The fixture
 * owns one window at a time, and the window owns the grid. Events and the fixture's clock share
 * the year 2026, so "today" falls among the sample dates.
 */
#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/features/calendar/views/calendar_grid_handlers.h"
#include "app/core/widgets/grid_canvas.h"
#include "lib/base/clock.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// A local time of the tests' machine (its zone is UTC).
inline QDateTime gridAt(int month, int day, int hour, int minute = 0) {
  // Without a time spec QDateTime takes the machine's local zone, so comparisons with UTC times
  // hold only while that zone is UTC.
  return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

inline CalendarEvent gridEvent(const QString& id, const QString& title, const QDateTime& start,
                               const QString& kind = QStringLiteral("training"),
                               std::optional<QDateTime> end = std::nullopt) {
  CalendarEvent event;
  event.id = id;
  event.title = title;
  event.kind = kind;
  event.startsAt = start;
  event.endsAt = end;
  return event;
}

inline CalendarEvent gridDeadline(const QString& stageId, const QDateTime& at) {
  // The id gets a prefix while stageId below stays bare: st-4 gives the id deadline-st-4. The
  // title is the same for any stage.
  CalendarEvent event = gridEvent(QStringLiteral("deadline-") + stageId, QStringLiteral("Stage 4 line-ups close"), at,
                                  QStringLiteral("deadline"));
  event.isDeadline = true;
  event.stageId = stageId;
  return event;
}

// What the grids asked for, one line a call: "event:<id>", "day:<date>",
// "slot:<date>@<hour>", "range:<date>@<first>-<end>".
struct GridCalls {
  QStringList log;
  // The lambdas capture this, so the GridCalls must not be moved and must still exist whenever a
  // grid calls one. With mayCreate false the slot and range handlers are left unset, which stands
  // for a user who may not create events.
  CalendarGridHandlers handlers(bool mayCreate = true) {
    CalendarGridHandlers h;
    h.onEventTap = [this](const CalendarEvent& event) { log << QStringLiteral("event:") + event.id; };
    h.onDayTap = [this](QDate day) { log << QStringLiteral("day:") + day.toString(Qt::ISODate); };
    if (mayCreate) {
      h.onSlotTap = [this](QDate day, int hour) {
        log << QStringLiteral("slot:%1@%2").arg(day.toString(Qt::ISODate)).arg(hour);
      };
      h.onRangeSelected = [this](QDate day, int first, int end) {
        log << QStringLiteral("range:%1@%2-%3").arg(day.toString(Qt::ISODate)).arg(first).arg(end);
      };
    }
    return h;
  }
  // Empties the log as it returns it, so the next check sees only later calls.
  QStringList take() { return std::exchange(log, {}); }
};

// The grids in an offscreen window on virtual time; today is Wed 11 Mar 2026.
class CalendarGridTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    clock.setNow(fromDateTime(QDateTime(QDate(2026, 3, 11), QTime(8, 0), Qt::UTC)));
  }
  void TearDown() override {
    window.reset();
    pumpEvents();
  }
  template <class W>
  W* open(W* grid, QSize size) {
    // Replacing the window deletes the previous one together with its grid, so pointers from an
    // earlier open are dangling after this line.
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the grid a child of the window, which then deletes it; callers pass a new
    // grid and never delete it.
    layout->addWidget(grid);
    window->show();
    // Several rounds, since handling one event can post another, such as a layout request after a
    // resize.
    for (int i = 0; i < 4; ++i) pumpEvents();
    return grid;
  }
  void tap(GridCanvas* canvas, const QString& key) {
    const auto rect = canvas->itemRect(key);
    // Stops only this helper when the key is not painted; the failure is recorded, but the calling
    // test runs on.
    ASSERT_TRUE(rect.has_value()) << key.toStdString();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, rect->center());
    pumpEvents();
  }
  void press(QWidget* on, QPoint at) { QTest::mousePress(on, Qt::LeftButton, {}, at); }
  // The held pointer moving (a move with the left button down).
  void moveHeld(QWidget* on, QPoint to) {
    // A move event names no button that changed, only the buttons held, so LeftButton goes in the
    // second argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(on->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(on, &move);
  }
  // Goes 100 ms beyond the long-press time, so the press counts as held whatever the rounding.
  void hold() { clock.advance(std::chrono::milliseconds(GridCanvas::kLongPressMs + 100)); }
  // Press, hold, move through `path` and lift at its last point.
  void drag(QWidget* on, QPoint from, const QList<QPoint>& path) {
    press(on, from);
    hold();
    for (const QPoint& p : path) moveHeld(on, p);
    // With an empty path the pointer is lifted where it was pressed, which makes a long press
    // without movement.
    QTest::mouseRelease(on, Qt::LeftButton, {}, path.isEmpty() ? from : path.back());
    pumpEvents();
  }

  std::unique_ptr<QWidget> window;
};

}  // namespace qor::test
