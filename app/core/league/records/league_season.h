#pragma once

#include "app/core/league/records/season_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// Where a season stands, as the league shows it.
enum class LeagueSeasonPhase { inPlay, preparing, completed, building };

// "in_play", "preparing", "completed", "building".
QString leagueSeasonPhaseKey(LeagueSeasonPhase phase);

// The phase text when it names one; otherwise from the status: active,
// transfer window and paused are in play, completed and archived are
// completed, anything else is building.
LeagueSeasonPhase leagueSeasonPhaseFrom(const std::optional<QString>& phase, SeasonStatus status);

// One season of the league.
struct LeagueSeason {
  QString id;
  QString name = QStringLiteral("Season");
  SeasonStatus status = SeasonStatus::unknown;
  QDateTime startDate = epochLocal();
  QDateTime endDate = epochLocal();
  LeagueSeasonPhase phase = LeagueSeasonPhase::building;
  bool onHold = false;
  std::optional<QDateTime> nextStageAt;  // local time
  bool isFinalStandings = false;
  std::optional<QString> timezone;

  // A season object: "season_id" (else "id") must be a text, otherwise there
  // is no season. Dates that are not ISO-8601 texts read as 1 January 1970,
  // 00:00 local; "next_stage_at" likewise reads as none. Throws
  // RecordFormatError for "name", "status", "phase" or "timezone" of the
  // wrong JSON type.
  static std::optional<LeagueSeason> fromJson(const QJsonObject& json);

  // The phase is in play or completed.
  bool hasResults() const;
  // A copy shown as the final standings: completed, no next stage, with the
  // given on-hold flag.
  LeagueSeason asFinalStandings(bool onHold) const;

  static QDateTime epochLocal();

  bool operator==(const LeagueSeason&) const = default;
};

// A nested season of an answer ("season", "results_season"): read by
// fromJson, then made the final standings when "is_final_standings" is true
// (on hold when "on_hold" is true).
std::optional<LeagueSeason> nestedLeagueSeason(const QJsonValue& value);

// "final standings", "paused", "pre-season", "transfer window" or nothing.
std::optional<QString> leagueSeasonPhaseLabel(const LeagueSeason& season);
// The name, or the name, " · " and the label.
QString leagueSeasonTitle(const LeagueSeason& season);

}  // namespace qor
