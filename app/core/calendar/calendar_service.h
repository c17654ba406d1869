#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_stage.h"
#include "app/core/calendar/team_calendar_page.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The kinds the calendar shows; an empty set shows everything.
struct EventFilter {
  QSet<QString> kinds;
  bool showAll() const { return kinds.isEmpty(); }
  bool accepts(const QString& kind) const { return showAll() || kinds.contains(kind); }
};

// The user's calendar: the league's stage cards, the line-up deadlines of
// the user's own open stages, and the team calendar, merged and sorted by
// start. Nothing is cached; a failure of either source fails the read.
class CalendarService {
 public:
  virtual ~CalendarService() = default;
  static CalendarService& instance();
  static void setInstanceForTesting(CalendarService* service);

  virtual QCoro::Task<QList<CalendarEvent>> eventsForRange(QDateTime from, QDateTime to,
                                                           std::optional<EventFilter> filter = std::nullopt);
  // The stage of that id, or none when there is no such row. Failures reach the caller.
  virtual QCoro::Task<std::optional<Stage>> stageById(QString stageId);
  // The season's stages by stage number; unreadable rows skipped. Failures reach the caller.
  virtual QCoro::Task<QList<Stage>> stagesForSeason(QString seasonId);
  // The team calendar of one stage ("fn_team_calendar" with "p_stage" and
  // empty "p_from" and "p_to"). Failures reach the caller.
  virtual QCoro::Task<TeamCalendarPage> teamDayForStage(QString stageId);
};

// "p_from" / "p_to": each instant in UTC as ISO-8601 with milliseconds and "Z".
QString calendarWindowParam(const QDateTime& time);

// Merges the two sources of one window (steps shared by every caller).
QList<CalendarEvent> mergeCalendarWindow(const QList<StageCard>& cards, const QList<CalendarEvent>& teamEvents,
                                         const QDateTime& from, const QDateTime& to,
                                         const std::optional<EventFilter>& filter);

}  // namespace qor
