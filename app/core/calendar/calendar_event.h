#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace qor {

// Where a card stands; any text not listed (and none) is upcoming.
enum class StageCardState { upcoming, lineupOpen, live, resultsPending, results, noResults, cancelled };
StageCardState stageCardStateFrom(const std::optional<QString>& text);

// One division of a stage card; the calendar checks it and keeps nothing of it.
struct StageCardDivision {
  std::optional<QString> divisionId;
  QString name = QStringLiteral("Division");
  std::optional<qint64> tier;
  std::optional<QString> zpCategory;
  std::optional<QString> zwiftEventUrl;
  // Throws RecordFormatError for a key of the wrong JSON type.
  static StageCardDivision fromMap(const QJsonObject& map);
};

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
  StageCardState state = StageCardState::upcoming;
  std::optional<QString> cancelReason;
  bool mine = false;

  // Nothing for a value that is no object, or without a text id or a
  // readable start; throws RecordFormatError when a present key has the
  // wrong JSON type (the whole answer fails).
  static std::optional<StageCard> tryFromMap(const QJsonValue& value);
  static std::optional<StageCard> tryFromJson(const QJsonValue& value) { return tryFromMap(value); }
  bool isStage() const { return kind == QLatin1String("stage"); }
  bool cancelled() const { return state == StageCardState::cancelled; }
  // "Stage 4 · Col Loop", the name alone without a number, "Weekday race · <name>".
  QString title() const;
  // World and route name joined by " · " (empty when neither).
  QString where() const;
  QDateTime startsAtLocal() const { return startsAt.toLocalTime(); }
  // The local start plus the estimated race length.
  QDateTime endsAtLocal() const;
};

// The answer of "fn_stage_cards"; anything but an object is the empty page.
struct StageCardsPage {
  QString timezone = QStringLiteral("Europe/Copenhagen");
  bool onHold = false;
  QList<StageCard> cards;
  // Throws RecordFormatError when a present key has the wrong JSON type.
  static StageCardsPage fromResponse(const QJsonValue& answer);
};

// 45 min, or the distance at 40 km/h rounded up to a quarter hour, at least 45 min.
qint64 estimatedRaceSeconds(std::optional<double> distanceKm);
std::chrono::seconds estimatedRaceDuration(std::optional<double> distanceKm);

// Where a calendar entry comes from: a league stage card (a stage, a weekday
// race or a line-up deadline) or a row of the team calendar.
enum class EventSource { stage, teamEvent };

// How many members answered a team event.
struct RsvpCounts {
  qint64 accepted = 0;
  qint64 maybe = 0;
  qint64 declined = 0;
  // Each count a number truncated to an integer, anything else 0; no object: all 0.
  static RsvpCounts fromJson(const QJsonValue& value);
  // "Going 2 · Maybe 1 · Declined 0".
  QString line() const;
  // "2 going".
  QString shortLine() const;
};

// The league stage a team event points at.
struct LinkedStage {
  std::optional<qint64> stageNumber;  // only a JSON number, truncated
  QString name = QStringLiteral("Stage");
  static std::optional<LinkedStage> fromJson(const QJsonValue& value);
  // "Stage 4", or the name without a number.
  QString chip() const;
};

// The weekday race a team event points at.
struct LinkedRace {
  QString name = QStringLiteral("Race");
  static std::optional<LinkedRace> fromJson(const QJsonValue& value);
  // "Weekday · <name>".
  QString chip() const;
};

// One entry of the calendar: a stage or weekday race, a line-up deadline,
// or a team calendar event (ZRL rounds included).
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
  // Team calendar rows only.
  std::optional<QString> teamId;
  std::optional<QString> myRsvp;  // "accepted", "maybe", "declined"
  RsvpCounts rsvps;
  bool canManage = false;
  std::optional<QString> startsAtLeague;  // the start as league time text
  std::optional<QString> timezone;
  std::optional<LinkedStage> stage;
  std::optional<LinkedRace> race;

  bool isZrl() const { return kind == QLatin1String("zrl"); }
  // The linked stage's chip, else the linked race's, else none.
  std::optional<QString> linkChip() const;
  QString typeLabel() const;
  // A Material icon code point for the kind.
  char16_t typeIcon() const;
  // The kind's opaque colour as 0xRRGGBB; none for a line-up deadline, which
  // takes the palette's warning colour (views: calendarEventColor).
  std::optional<quint32> kindRgb() const;
  // "19:30 Copenhagen": startsAtLeague and the league zone's label; none without it.
  std::optional<QString> leagueTimeLine() const;

  static CalendarEvent fromStageCard(const StageCard& card, int teamEventCount);
  // The line-up deadline of one of the user's own stages (15 minutes long).
  static CalendarEvent deadline(const StageCard& card);
  // A row of the team calendar with its page's flags; nothing without a
  // text id or a readable start. Throws RecordFormatError when a present key
  // has the wrong JSON type.
  static std::optional<CalendarEvent> tryFromTeamCalendarRow(const QJsonValue& row, bool canManage = false,
                                                             std::optional<QString> teamId = std::nullopt,
                                                             std::optional<QString> timezone = std::nullopt);
};

// The cards of a "fn_stage_cards" answer and the events of a
// "fn_team_calendar" answer (with that page's flags); anything but an
// object reads as none. Both throw as the readers above do.
QList<StageCard> stageCardsFromResponse(const QJsonValue& answer);
QList<CalendarEvent> teamCalendarEventsFromResponse(const QJsonValue& answer);

// The words for an event kind: "Race", "ZRL", "Training", "Recovery",
// "Meeting", "Briefing", "Social", "Line-ups close" for a deadline, else "Other".
QString kindLabel(const QString& kind);

// "Fri 27 Dec": short weekday, day of the month and short month, as the time is given.
QString dayLabel(const QDateTime& time);

}  // namespace qor
