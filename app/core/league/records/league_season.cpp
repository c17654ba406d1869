/*
 * Builds a season record from JSON and derives from it the phase, the results check and the
 * wording shown beside the season's name. The status is read before the phase, because a phase
 * that is missing or unknown is worked out from the status. A nested season may also be flagged as
 * final standings, which turns it into a completed copy with no next stage. Labels are picked by a
 * fixed order of checks, where the first match wins.
 */
#include "app/core/league/records/league_season.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/json_readers.h"

namespace qor {

namespace {

// A date that the season may lack: an ISO-8601 text, anything else none.
std::optional<QDateTime> optionalDate(const QJsonObject& json, QStringView key) {
  return readDateTime(json.value(key));
}

}  // namespace

QString leagueSeasonPhaseKey(LeagueSeasonPhase phase) {
  switch (phase) {
    case LeagueSeasonPhase::inPlay:
      return QStringLiteral("in_play");
    case LeagueSeasonPhase::preparing:
      return QStringLiteral("preparing");
    case LeagueSeasonPhase::completed:
      return QStringLiteral("completed");
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumeration.
    case LeagueSeasonPhase::building:
      break;
  }
  return QStringLiteral("building");
}

// A known phase text wins over the status: "preparing" with an active season gives preparing. An
// unknown text is treated like a missing one, so "draft" with a paused season falls through to the
// status and gives inPlay.
LeagueSeasonPhase leagueSeasonPhaseFrom(const std::optional<QString>& phase, SeasonStatus status) {
  if (phase) {
    if (*phase == QStringLiteral("in_play")) return LeagueSeasonPhase::inPlay;
    if (*phase == QStringLiteral("preparing")) return LeagueSeasonPhase::preparing;
    if (*phase == QStringLiteral("completed")) return LeagueSeasonPhase::completed;
    if (*phase == QStringLiteral("building")) return LeagueSeasonPhase::building;
  }
  switch (status) {
    case SeasonStatus::active:
    case SeasonStatus::transferWindow:
    case SeasonStatus::paused:
      return LeagueSeasonPhase::inPlay;
    case SeasonStatus::completed:
    case SeasonStatus::archived:
      return LeagueSeasonPhase::completed;
    default:
      return LeagueSeasonPhase::building;
  }
}

// Midnight in local time, not the UTC epoch: where local time was two hours ahead of UTC, this is
// -7200 seconds since the epoch.
QDateTime LeagueSeason::epochLocal() {
  return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
}

std::optional<LeagueSeason> LeagueSeason::fromJson(const QJsonObject& json) {
  // "season_id" comes first, so an object holding both keys takes its id from there and "id"
  // serves only as the fallback.
  std::optional<QString> id = strict::idText(json, QStringLiteral("season_id"));
  if (!id) id = strict::idText(json, QStringLiteral("id"));
  if (!id) return std::nullopt;

  LeagueSeason s;
  s.id = *std::move(id);
  s.name = strict::text(json, QStringLiteral("name"), s.name);
  s.status = seasonStatusFromString(strict::optText(json, QStringLiteral("status")));
  // A date that is missing or can't be read leaves the record's default in place instead of
  // failing the season.
  if (auto d = optionalDate(json, QStringLiteral("start_date"))) s.startDate = *d;
  if (auto d = optionalDate(json, QStringLiteral("end_date"))) s.endDate = *d;
  s.phase = leagueSeasonPhaseFrom(strict::optText(json, QStringLiteral("phase")), s.status);
  s.onHold = readStrictBool(json.value(QStringLiteral("on_hold")));
  s.nextStageAt = readLocalDateTime(json.value(QStringLiteral("next_stage_at")));
  s.timezone = strict::optText(json, QStringLiteral("timezone"));
  return s;
}

// Goes by phase alone, so a season on hold still has results while its phase is inPlay.
bool LeagueSeason::hasResults() const {
  return phase == LeagueSeasonPhase::inPlay || phase == LeagueSeasonPhase::completed;
}

// Works on a copy and leaves the status as it was, so code that needs the finished state must look
// at the phase or the flag. The next stage is cleared because final standings have none to wait
// for.
LeagueSeason LeagueSeason::asFinalStandings(bool hold) const {
  LeagueSeason copy = *this;
  copy.phase = LeagueSeasonPhase::completed;
  copy.isFinalStandings = true;
  copy.onHold = hold;
  copy.nextStageAt.reset();
  return copy;
}

std::optional<LeagueSeason> nestedLeagueSeason(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  std::optional<LeagueSeason> season = LeagueSeason::fromJson(json);
  // The hold is passed in again because asFinalStandings overwrites the one fromJson has read.
  if (season && readStrictBool(json.value(QStringLiteral("is_final_standings"))))
    season = season->asFinalStandings(readStrictBool(json.value(QStringLiteral("on_hold"))));
  return season;
}

std::optional<QString> leagueSeasonPhaseLabel(const LeagueSeason& season) {
  if (season.isFinalStandings) return QStringLiteral("final standings");
  if (season.phase == LeagueSeasonPhase::completed) return QStringLiteral("final standings");
  // Checked after the completed phase and before the others: a completed season on hold reads
  // "final standings", but a building one on hold reads "paused".
  if (season.onHold) return QStringLiteral("paused");
  if (season.phase == LeagueSeasonPhase::preparing || season.phase == LeagueSeasonPhase::building)
    return QStringLiteral("pre-season");
  if (season.status == SeasonStatus::transferWindow) return QStringLiteral("transfer window");
  if (season.status == SeasonStatus::paused) return QStringLiteral("paused");
  // No label for a season simply in play, so leagueSeasonTitle shows the bare name; a season
  // "Spring" in preparation becomes "Spring · pre-season".
  return std::nullopt;
}

QString leagueSeasonTitle(const LeagueSeason& season) {
  const auto label = leagueSeasonPhaseLabel(season);
  if (!label) return season.name;
  return season.name + QStringLiteral(" · ") + *label;
}

}  // namespace qor
