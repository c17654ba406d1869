#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class QJsonObject;

namespace qor {

// Where a calendar entry comes from: a league stage card (a stage, a weekday
// race or a line-up deadline) or a row of the team calendar.
enum class EventSource { stage, teamEvent };

// One card of the league's stage-card window ("fn_stage_cards").
struct StageCard {
  QString kind = QStringLiteral("stage");  // any other text: a weekday race
  QString id;
  QString name = QStringLiteral("Stage");
  QDateTime startsAt;  // UTC
  std::optional<qint64> stageNumber;
  std::optional<QDateTime> lineupDeadline;  // UTC
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<double> distanceKm;
  QString state;  // the wire text; "" for none
  std::optional<QString> cancelReason;
  bool mine = false;

  // None without a text id or a readable start; a present text or truth key
  // of another JSON type throws (the whole answer is unreadable).
  static std::optional<StageCard> tryFromMap(const QJsonObject& card);
  bool isStage() const { return kind == u"stage"; }
  bool isCancelled() const { return state == u"cancelled"; }
  // "Stage 4 · Col Loop", the name without a number, "Weekday race · …".
  QString title() const;
  // World and route joined by " · "; "" without either.
  QString where() const;
  // 45 minutes, or the distance at 40 km/h rounded up to 15 minutes.
  static qint64 estimatedMinutes(std::optional<double> distanceKm);
};

// One entry of the calendar, in local time.
struct CalendarEvent {
  QString id;
  QString title;
  QString kind;  // "race", "zrl", "deadline", "training", "recovery", ...
  QDateTime startsAt;
  std::optional<QDateTime> endsAt;
  std::optional<QString> location;
  std::optional<QString> description;
  EventSource source = EventSource::teamEvent;
  std::optional<QString> stageId;
  std::optional<QString> raceId;
  std::optional<QString> teamId;
  bool isDeadline = false;
  int teamEventCount = 0;

  static CalendarEvent fromStageCard(const StageCard& card, int teamEventCount);
  // "Line-ups close · Stage 4", 15 minutes from the card's deadline.
  static CalendarEvent deadline(const StageCard& card);
  // None for a row without a text id or a readable start; mistyped text keys throw.
  static std::optional<CalendarEvent> tryFromTeamCalendarRow(const QJsonObject& row, const std::optional<QString>& teamId);
};

// The two answers the calendar merges; an answer that is no object is empty.
QList<StageCard> stageCardsFromResponse(const QJsonValue& answer);
QList<CalendarEvent> teamCalendarFromResponse(const QJsonValue& answer);

}  // namespace qor
