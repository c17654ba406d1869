#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "app/core/calendar/zwift_route.h"

#include <optional>

namespace qor {

// Where a stage stands on the league's calendar ("status"): "upcoming" or no
// status at all is upcoming; a value this client does not know is unknown.
enum class StageStatus { upcoming, lineupOpen, inProgress, completed, unknown };

StageStatus stageStatusFromJson(const QJsonValue& value);

// The most laps a stage runs. A lap count from the backend is held to 1 to
// this where the stage is read: views repeat the profile and list one item a
// lap.
inline constexpr qint64 kMostLaps = 99;

// One row of "stages" as the calendar hands it out. Every field reads
// leniently: a value of another type is nothing (or the default).
struct Stage {
  QString id;
  std::optional<QString> seasonId;
  qint64 stageNumber = 0;
  QString name = QStringLiteral("Stage");
  std::optional<QDateTime> raceDate;  // local time
  std::optional<double> distanceKm;
  std::optional<double> elevationM;
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<QDateTime> lineupDeadline;  // local time
  std::optional<QString> stageType;  // "stage_type", a snake_case key
  qint64 laps = 1;                   // "laps", held to 1 to kMostLaps
  std::optional<qint64> routeId;     // "route_id", the Zwift route raced
  StageStatus status = StageStatus::upcoming;  // "status"
  std::optional<QDateTime> cancelledAt;        // "cancelled_at": set once the stage is called off
  std::optional<QString> cancelReason;         // "cancel_reason"
  std::optional<QString> zpEventId;            // "zp_event_id", any value as its text
  std::optional<qint64> zwiftpowerEventId;     // "zwiftpower_event_id", a lenient integer
  // The route-table entry of world and route name, its character and its
  // route-guide page (none without an entry or without a slug).
  std::optional<ZwiftRoute> route;
  std::optional<RouteType> routeType;
  std::optional<QString> routeUrl;

  bool isCompleted() const { return status == StageStatus::completed; }
  bool isCancelled() const { return cancelledAt.has_value(); }

  // None when the row has no text "id".
  static std::optional<Stage> fromJson(const QJsonObject& row);
  // The same for a row the calendar read itself: a text column holding
  // another JSON type throws RecordFormatError (the read fails).
  static std::optional<Stage> fromRow(const QJsonObject& row);
  bool operator==(const Stage&) const = default;
};

}  // namespace qor
