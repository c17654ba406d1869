#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_stage.h"
#include "app/core/calendar/team_calendar_page.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

// The kinds the calendar shows; an empty set shows everything.
struct EventFilter {
  QSet<QString> kinds;
  bool showAll() const { return kinds.isEmpty(); }
  bool accepts(const QString& kind) const { return showAll() || kinds.contains(kind); }
  EventFilter copyWith(QSet<QString> newKinds) const { return EventFilter{std::move(newKinds)}; }
};

// The answer for one calendar window.
struct CalendarRange {
  QList<CalendarEvent> events;  // merged, filtered, sorted by start (stable)
  bool canManage = false;
  std::optional<QString> teamName;
  QString timezone = QStringLiteral("Europe/Copenhagen");
};

// The kinds a team event may be created with, in the form's order.
QStringList teamEventKinds();

// A team event as the event form holds it before saving.
struct TeamEventDraft {
  QString title;
  QString kind = QStringLiteral("training");
  QDateTime startsAt;
  std::optional<QDateTime> endsAt;
  QString location;
  QString description;
  std::optional<QString> stageId;
  std::optional<QString> raceId;

  // The message of the first rule that fails, or none.
  std::optional<QString> validate() const;
  // The eight procedure parameters ("p_title" ... "p_race"); instants in UTC with "Z".
  QJsonObject toParams() const;
  static std::optional<QString> blank(const QString& text);
};

// The user line for a failed team-event or ZRL call.
QString teamEventErrorText(const std::exception_ptr& error);

// The reader of the league's stage-card window ("fn_stage_cards"). Holds no state.
class StageCardsService {
 public:
  virtual ~StageCardsService() = default;
  static StageCardsService& instance();
  static void setInstanceForTesting(StageCardsService* service);

  // Exactly "p_from" and "p_to": each instant in UTC as ISO-8601 with milliseconds and "Z".
  static QJsonObject windowParams(const QDateTime& from, const QDateTime& to);
  // The window's cards. An answer that is neither an object nor null fails;
  // so does a present key of the wrong JSON type.
  virtual QCoro::Task<StageCardsPage> fetch(QDateTime from, QDateTime to);
};

// The user's calendar: the league's stage cards, the line-up deadlines of
// the user's own open stages, and the team calendar, merged and sorted by
// start. Nothing is cached; a failure of either source fails the read.
class CalendarService {
 public:
  virtual ~CalendarService() = default;
  static CalendarService& instance();
  static void setInstanceForTesting(CalendarService* service);

  // The merged window with the team calendar's flags. Fails when either
  // source fails or answers something that is neither an object nor null.
  virtual QCoro::Task<CalendarRange> calendarRange(QDateTime from, QDateTime to,
                                                   std::optional<EventFilter> filter = std::nullopt);
  virtual QCoro::Task<QList<CalendarEvent>> eventsForRange(QDateTime from, QDateTime to,
                                                           std::optional<EventFilter> filter = std::nullopt);
  virtual QCoro::Task<TeamCalendarPage> teamCalendar(QDateTime from, QDateTime to);
  // Upserts the signed-in user's answer ("accepted", "maybe", "declined") into
  // "event_rsvps" with "responded_at" in UTC with "Z"; fails when signed out.
  virtual QCoro::Task<> rsvp(QString eventId, QString answer);
  // The new event's id.
  virtual QCoro::Task<QString> createEvent(TeamEventDraft draft);
  virtual QCoro::Task<> updateEvent(QString eventId, TeamEventDraft draft);
  // Team events and ZRL rounds alike.
  virtual QCoro::Task<> deleteEvent(QString eventId);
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
