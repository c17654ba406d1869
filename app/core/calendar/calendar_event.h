#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One card of the league's stage-card window ("fn_stage_cards"): a league
// stage (kind "stage") or a weekday race (any other kind).
struct StageCard {
  QString kind = QStringLiteral("stage");
  QString id;
  QString name = QStringLiteral("Stage");
  QDateTime startsAt;  // UTC
  std::optional<qint64> stageNumber;
  std::optional<QDateTime> lineupDeadline;  // UTC
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<double> distanceKm;
  QString state;  // "upcoming", "lineup_open", "cancelled", ...
  std::optional<QString> cancelReason;
  bool mine = false;

  // Nothing without a text id or a readable start.
  static std::optional<StageCard> tryFromJson(const QJsonValue& value);
  bool isStage() const { return kind == QLatin1String("stage"); }
  bool cancelled() const { return state == QLatin1String("cancelled"); }
  // "Stage 4 · Col Loop", the name alone without a number, "Weekday race · <name>".
  QString title() const;
  // World and route name joined by " · " (empty when neither).
  QString where() const;
};

// 45 min, or the distance at 40 km/h rounded up to a quarter hour, at least 45 min.
qint64 estimatedRaceSeconds(std::optional<double> distanceKm);

// One entry of the calendar: a stage or weekday race, a line-up deadline,
// or a team calendar event (ZRL rounds included).
// Where a calendar entry comes from: a league stage card (a stage, a weekday
// race or a line-up deadline) or a row of the team calendar.
enum class EventSource { stage, teamEvent };

struct CalendarEvent {
  QString id;
  QString title;
  QString kind;        // "race", "zrl", "deadline", "training", "recovery", ...
  QDateTime startsAt;  // local time
  std::optional<QDateTime> endsAt;
  std::optional<QString> location;
  std::optional<QString> description;
  std::optional<QString> stageId;
  std::optional<QString> raceId;
  bool isDeadline = false;
  int teamEventCount = 0;
  EventSource source = EventSource::teamEvent;

  static CalendarEvent fromStageCard(const StageCard& card, int teamEventCount);
  // The line-up deadline of one of the user's own stages (15 minutes long).
  static CalendarEvent deadline(const StageCard& card);
  // A row of the team calendar; nothing without a text id or a readable start.
  static std::optional<CalendarEvent> tryFromTeamCalendarRow(const QJsonValue& row);
};

// The cards of a "fn_stage_cards" answer and the events of a
// "fn_team_calendar" answer; anything but an object reads as none.
QList<StageCard> stageCardsFromResponse(const QJsonValue& answer);
QList<CalendarEvent> teamCalendarEventsFromResponse(const QJsonValue& answer);

// The words for an event kind: "Race", "ZRL", "Training", "Recovery",
// "Meeting", "Briefing", "Social", "Line-ups close" for a deadline, else "Other".
QString kindLabel(const QString& kind);

// "Fri 27 Dec": short weekday, day of the month and short month, as the time is given.
QString dayLabel(const QDateTime& time);

}  // namespace qor
