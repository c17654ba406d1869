#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_service.h"
#include "app/features/calendar/models/calendar_screen_model.h"
#include "lib/base/clock.h"
#include "lib/base/load_ticket.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace qor {

class FilterBar;
class MonthlyGrid;
class PageRevisit;
class QorTextLine;
class ViewToggle;
class WeeklyGrid;
class DailyGrid;

// The calendar page ("/calendar"): one day, week or month of the league's
// stages and races, the team's events and ZRL rounds and the line-up
// deadlines, with the view toggle, stepping back and on, the kind filter, the
// sync sheet and, for the team's staff, the New menu. A deep link ("date",
// "event") opens the day view on that day and the event's sheet.
//
// Loads: a visible load shows the spinner in the body and overtakes every
// older load; a silent one (a revisit, after a sheet) keeps what is shown and
// lands only while the view, filter and anchor are still the ones it read.
class CalendarScreen : public QWidget {
  Q_OBJECT
 public:
  CalendarScreen(std::optional<QDate> date, std::optional<QString> eventId, QWidget* parent = nullptr);
  ~CalendarScreen() override;

  // The kept page is given other route values: a changed deep link with a
  // date moves there and loads; one without a date changes nothing.
  void setDeepLink(std::optional<QDate> date, std::optional<QString> eventId);

  CalendarView view() const { return view_; }
  QDate anchor() const { return anchor_; }
  const EventFilter& filter() const { return filter_; }
  const QList<CalendarEvent>& events() const { return events_; }
  bool loading() const { return loading_; }
  bool canManage() const { return canManage_; }
  bool followToday() const { return followToday_; }
  std::exception_ptr error() const { return error_; }
  QString dateLabel() const { return calendarDateLabel(view_, anchor_); }
  // True on a compact window held upright: the phone layout.
  bool portraitPhone() const;

  // Runs the page-revisit rule (PageRevisit calls it when the page shows again).
  void onPageRevisited();

  // What the screen's controls do (public for the grids' handlers and tests).
  void navigate(int delta);
  void goToday();
  void changeView(CalendarView view);
  void changeFilter(EventFilter filter);
  void openDay(QDate day);
  void openEvent(const CalendarEvent& event);
  void createAt(QDate day, int hour, std::optional<int> endHour = std::nullopt);
  void openCreateMenu();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct LoadNote {
    LoadTicket ticket;
    bool silent = false;
    CalendarView view;
    EventFilter filter;
    QDate anchor;
    std::optional<QDate> moveTo;
  };

  void loadEvents(bool silent = false, std::optional<QDate> moveTo = std::nullopt);
  static QCoro::Task<> runLoad(QPointer<CalendarScreen> self, LoadNote note, QDateTime from, QDateTime to);
  bool applyDeepLink(std::optional<QDate> date, std::optional<QString> eventId);
  void openPendingEvent();
  static QCoro::Task<> seekPendingEvent(QPointer<CalendarScreen> self, QString eventId, QDateTime from,
                                        QDateTime to);
  static QCoro::Task<> runCreateMenu(QPointer<CalendarScreen> self);
  static QCoro::Task<> runEventForm(QPointer<CalendarScreen> self, QDate day, int hour, std::optional<int> endHour,
                                    bool prefilled);
  static QCoro::Task<> runZrlRound(QPointer<CalendarScreen> self);
  static QCoro::Task<> runZrlSeason(QPointer<CalendarScreen> self);

  void buildControls();
  void refreshControls();
  void showBody();
  void placeFab();
  QWidget* buildGrid();

  // The deep link the page was built with or last given.
  std::optional<QDate> linkDate_;
  std::optional<QString> linkEventId_;

  CalendarView view_ = CalendarView::weekly;
  EventFilter filter_;
  QDate anchor_;
  QList<CalendarEvent> events_;
  bool loading_ = true;
  std::exception_ptr error_;
  bool followToday_ = true;
  int loadGeneration_ = 0;
  bool canManage_ = false;
  std::optional<QString> teamName_;
  QString timezone_ = QStringLiteral("Europe/Copenhagen");
  std::optional<QString> pendingEventId_;

  LoadTickets tickets_;
  LoadTicket visibleTicket_;
  PageRevisit* revisit_ = nullptr;
  TimerHandle openSoon_;

  QVBoxLayout* column_ = nullptr;
  QWidget* controls_ = nullptr;
  ViewToggle* toggle_ = nullptr;
  QAbstractButton* prev_ = nullptr;
  QAbstractButton* next_ = nullptr;
  QAbstractButton* today_ = nullptr;
  QAbstractButton* sync_ = nullptr;
  FilterBar* filterBar_ = nullptr;
  QWidget* banner_ = nullptr;
  QWidget* body_ = nullptr;
  QAbstractButton* fab_ = nullptr;
  bool phoneLayout_ = false;

  // What the body shows, so that a reload of the same place hands the grid
  // new events rather than building it anew (it keeps its scroll place).
  enum class BodyShows { none, spinner, error, grid };
  BodyShows bodyShows_ = BodyShows::none;
  QPointer<QWidget> bodyChild_;
  QPointer<MonthlyGrid> monthly_;
  QPointer<WeeklyGrid> weekly_;
  QPointer<DailyGrid> daily_;
  CalendarView gridView_ = CalendarView::weekly;
  QDate gridAnchor_;
  bool gridManage_ = false;
  bool gridCompact_ = false;
};

}  // namespace qor
