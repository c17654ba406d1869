#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/models/briefing_extras.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/race_plan/race_plan_api.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The team's result of one ZRL race ("fn_zrl_result").
struct BriefingZrlResult {
  qint64 teamPosition = 0;
  std::optional<double> teamPoints;

  // None unless an object with a team position.
  static std::optional<BriefingZrlResult> fromJson(const QJsonValue& answer);
};

// One race of the team's ZRL season ("fn_zrl_season_board").
struct BriefingSeasonRace {
  QString eventId;
  QString title = QStringLiteral("ZRL round");
  std::optional<QDateTime> startsAt;
  qint64 round = 1;
  std::optional<qint64> raceNumber;
  std::optional<QString> route;
};

// The backend reads the briefing needs that no other area offers yet: the
// ZRL round's board, line-up context, line-up save, season and results, the
// team's default tactics, the riders' Zwift figures and the route tables. One
// call each, failures reach the caller, nothing cached.
class BriefingReads {
 public:
  // "fn_zrl_board" with "p_event" and "p_limit" 1.
  static QCoro::Task<BriefingZrlBoard> zrlBoard(QString eventId);
  // "fn_lineup_board_context" with "p_kind" "zrl" and "p_target".
  static QCoro::Task<std::optional<LineupBoardContext>> zrlLineupContext(QString eventId);
  // "fn_set_zrl_lineup_v2" with "p_event" and "p_riders".
  static QCoro::Task<> setZrlLineup(QString eventId, QJsonArray entries);
  // "fn_zrl_season_board" with "p_team" and "p_label"; unreadable races skipped.
  static QCoro::Task<QList<BriefingSeasonRace>> zrlSeasonRaces(QString teamId, std::optional<QString> label);
  // "fn_zrl_result" with "p_event".
  static QCoro::Task<std::optional<BriefingZrlResult>> zrlResult(QString eventId);
  // "fn_team_tactics" with "p_team": the team's default plan, none when empty.
  static QCoro::Task<std::optional<RacePlan>> defaultTactics(QString teamId);
  // "fn_rider_zwift_many" with "p_riders"; no call for no ids; an answer
  // that is not an object gives the empty map.
  static QCoro::Task<QHash<QString, std::optional<BriefingZwiftData>>> riderZwiftMany(QStringList riderIds);
  // The route of a ZRL round from its world and route names over the tables
  // "zwift_worlds" and "zwift_routes"; none when either name is missing or
  // either match is not exactly one.
  static QCoro::Task<std::optional<RouteFacts>> matchZrlRoute(std::optional<QString> world,
                                                              std::optional<QString> route);
};

// Lower-case letters and digits only: "Tempus Fugit" and "tempus-fugit" alike.
QString normaliseRouteName(const QString& text);
// The one slug whose own or whose world's normalised name is the world's; none otherwise.
std::optional<QString> matchWorldSlug(const QString& world, const QMap<QString, QString>& worlds);
// The one row whose normalised name or slug is the route's; none otherwise.
std::optional<QJsonObject> matchRouteRow(const QString& route, const QList<QJsonObject>& rows);

}  // namespace qor
