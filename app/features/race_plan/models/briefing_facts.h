#pragma once

#include "app/core/lineups/race_role.h"
#include "app/core/lineups/stage_lineup_api.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace qor {

// One division that races the stage, with its event links.
struct FactsDivision {
  QString divisionId;
  QString name = QStringLiteral("Division");
  std::optional<QString> zpCategory;
  std::optional<QString> zpEventId;
  std::optional<QString> zwiftEventUrl;

  // The Zwift event page: only an https link with a host.
  std::optional<QUrl> zwiftEventUri() const;
  // The results site's event page, only for an id of digits alone.
  std::optional<QUrl> zwiftPowerUri() const;
};

struct JerseyLeader {
  QString jersey;  // "yellow", "green", "red", ...
  std::optional<QString> riderId;
  QString riderName = QStringLiteral("Rider");
  std::optional<QString> teamName;

  QString title() const;
};

struct DivisionJerseys {
  QString divisionId;
  QString divisionName = QStringLiteral("Division");
  std::optional<qint64> afterStageNumber;
  QList<JerseyLeader> leaders;
};

struct RouteHistoryWinner {
  QString divisionName = QStringLiteral("Division");
  std::optional<QString> riderId;
  QString riderName = QStringLiteral("Rider");
  std::optional<QString> teamName;
  std::optional<qint64> finishTimeMs;
};

// An earlier stage raced on the same route.
struct RouteHistoryStage {
  QString stageId;
  qint64 stageNumber = 0;
  QString seasonName = QStringLiteral("Season");
  std::optional<QDateTime> raceDate;
  QList<RouteHistoryWinner> winners;
};

struct TeamStanding {
  qint64 position = 0;
  qint64 teams = 0;
  qint64 points = 0;
  std::optional<qint64> gapToLeader;
  std::optional<qint64> gapToAbove;
  std::optional<qint64> afterStageNumber;
};

// A rider of the team's line-up for the stage.
struct FactRider {
  QString riderId;
  QString name = QStringLiteral("Rider");
  std::optional<qint64> slot;
  bool reserve = false;
  bool me = false;
  std::optional<RaceRole> raceRole;
  std::optional<StageAvailability> availability;
};

struct TeamFacts {
  QString teamId;
  QString teamName = QStringLiteral("Your team");
  std::optional<QString> divisionName;
  std::optional<TeamStanding> standing;
  std::optional<QString> objective;
  std::optional<QString> target;
  LineupSummary lineup;
  QList<FactRider> riders;
};

// What the backend gathers about one stage for a briefing ("fn_stage_briefing_facts").
struct BriefingFacts {
  std::optional<QString> leagueTime;
  QString timezone = QStringLiteral("Europe/Copenhagen");
  std::optional<double> distanceKm;
  std::optional<qint64> elevationM;
  QList<FactsDivision> divisions;
  QList<DivisionJerseys> jerseys;
  QList<RouteHistoryStage> history;
  bool onHold = false;
  std::optional<TeamFacts> team;

  // None unless an object whose "stage" is an object with a non-blank "stage_id".
  static std::optional<BriefingFacts> fromJson(const QJsonValue& value);
};

}  // namespace qor
