#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/rider/stage_entrant.h"
#include "lib/backend/rest_query.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// One rider's result on a stage.
struct StageResult {
  QString riderId;            // empty: no rider linked
  QString riderName = QStringLiteral("Unknown rider");
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<qint64> divisionPosition;
  std::optional<qint64> stagePoints;
  std::optional<qint64> finishTimeMs;
  // "team_counted": whether it counted for its team; a null, a missing
  // column or another type is not known (none for a result without a team).
  std::optional<bool> teamCounted;
  qint64 finishPosition = 0;  // across the whole field; 0 when missing
  std::optional<QString> id;  // the result row's id
  qint64 greenPoints = 0;     // sprint points
  qint64 redPoints = 0;       // KOM points
  qint64 bonusSeconds = 0;    // GC time bonus
  std::optional<QString> divisionId;
  // One "stage_results" row; the current column names first, the older
  // ones ("position", "points", "time_seconds", "team_id", "team_name")
  // where a backend still has them.
  static StageResult fromMap(const QJsonObject& row);
  bool operator==(const StageResult&) const = default;
};

// The leader of one jersey after the stage: "yellow", "green" or "red".
struct JerseyHolder {
  QString jersey;
  QString displayName = QStringLiteral("Rider");
  std::optional<QString> riderId;
  qint64 totalValue = 0;  // yellow: the GC time in ms; the others: points
  // "Yellow · GC", "Green · points", "Red · KOM".
  QString title() const;
  bool operator==(const JerseyHolder&) const = default;
};

// One team in the division's team table after the stage.
struct TeamStageRow {
  QString teamId;
  QString teamName = QStringLiteral("Team");
  qint64 stagePoints = 0;               // of its counted riders on this stage
  std::optional<qint64> place;          // after the stage
  std::optional<qint64> points;         // after the stage
  std::optional<qint64> placesGained;   // since the previous stage with standings
  qint64 countedRiders = 0;
  bool operator==(const TeamStageRow&) const = default;
};

// A rider of the user's team in the GC after the stage.
struct RiderGcChange {
  QString riderId;
  QString riderName;
  qint64 gcPosition = 0;
  std::optional<qint64> placesMoved;  // none: no GC place after the previous stage
  bool operator==(const RiderGcChange&) const = default;
};

// What the stage did to the user's team: its standings place and its riders' GC places.
struct GcImpact {
  QString teamName;
  std::optional<qint64> position;
  std::optional<qint64> placesMoved;
  QList<RiderGcChange> riders;  // by GC place
  bool isEmpty() const { return !position && riders.isEmpty(); }
  bool operator==(const GcImpact&) const = default;
};

struct StageResultsView {
  QList<StageResult> results;      // by division position with a division
  QList<JerseyHolder> jerseys;     // at most one a jersey: yellow, green, red
  QList<TeamStageRow> teamTable;   // by stage points, then standings place
  std::optional<GcImpact> gcImpact;  // a division view with the user's team only
  qint64 maxRaceLineup = 8;        // the season's "max_race_lineup"
  std::optional<QString> teamScoreRule;  // the stage's "team_score_rule"
  bool scoringKnown = false;       // the two above were read (a division view)
  // The starters (and reserves standing in) count rather than the best results.
  bool lineupScoring() const { return teamScoreRule == QStringLiteral("lineup"); }
  bool operator==(const StageResultsView&) const = default;
};

// One division that races a stage ("stage_divisions" with its division).
struct StageDivisionInfo {
  QString divisionId;
  QString name = QStringLiteral("Division");
  qint64 tier = 99;
  std::optional<QString> zpCategory;     // "zp_category"
  std::optional<QString> zwiftEventUrl;  // "zwift_event_url"
  std::optional<QString> zpEventId;      // "zp_event_id", any value as its text
  // None without a text "division_id"; name and tier from the embedded
  // "divisions" object, their defaults when it is missing.
  static std::optional<StageDivisionInfo> fromRow(const QJsonObject& row);
  // The division's Zwift event page: an https link with a host, else none.
  std::optional<QUrl> zwiftEventUri() const;
  // The ZwiftPower event page of the division's event id (else of
  // `fallbackEventId`), when that id is digits alone; else none.
  std::optional<QUrl> zwiftPowerUri(const std::optional<QString>& fallbackEventId = std::nullopt) const;
  bool operator==(const StageDivisionInfo&) const = default;
};

// One active team enrolment in a division that races a stage.
struct StartlistTeam {
  QString teamId;
  QString name = QStringLiteral("Team");
  QString divisionId;
  bool operator==(const StartlistTeam&) const = default;
};

// The stage page reads the home needs; the stage pages add the rest.
class StagePageService {
 public:
  // The divisions that race the stage, by tier, equal tiers by name.
  static QCoro::Task<QList<StageDivisionInfo>> divisions(QString stageId);
  // Whether at least one result row exists for the stage (one row asked for).
  static QCoro::Task<bool> hasResults(QString stageId);
  // The stage's results ("stage_results"; with a division only that
  // division's, by division position) and, with a division and the stage's
  // season, the jersey leaders and the team table after the stage. The team
  // is the reader's own (kept for the stage page's marks). Failures reach the caller.
  static QCoro::Task<StageResultsView> results(Stage stage, std::optional<QString> divisionId,
                                               std::optional<QString> teamId);
  // The result rows alone, read and ordered as results() does: every page of
  // the stage's rows (with a division only that division's), by division
  // position with a division, else by finish position, rows without a place
  // last. Failures reach the caller.
  static QCoro::Task<QList<StageResult>> resultRows(QString stageId, std::optional<QString> divisionId);
  // The route's facts, none when the route has no row (the route catalogue's
  // copy, which an admin's stored profile drops; stage_page_reads.cpp).
  static QCoro::Task<std::optional<RouteFacts>> routeFacts(qint64 routeId);
  // The active enrolments of those divisions, by name without regard to
  // case; a team in two of them is listed once for each. No read for none.
  static QCoro::Task<QList<StartlistTeam>> enrolledTeams(QStringList divisionIds);
  // The riders of those teams with their ratings: the season's active
  // roster rows with a season, else the cached rider -> team map. Riders
  // without a "riders" row are left out. No read for no teams.
  static QCoro::Task<QList<StageEntrant>> favouritesField(QStringList teamIds, std::optional<QString> seasonId);
};

// Every page of a read (pages of `pageSize` rows, ordered by `key`, columns
// that together tell rows apart, so that pages are stable), so that a long
// table is not cut at the backend's row cap.
QCoro::Task<QJsonArray> readAllRows(backend::RestQuery query, QStringList key, qint64 pageSize = 1000);

}  // namespace qor
