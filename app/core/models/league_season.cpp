/*
 * Reads a league season from JSON and words its state for display. The phase is the central value:
 * it comes from the stored text or else from the season's status, and it decides whether there are
 * results and which label the title carries. A season nested in another answer may also be marked
 * as final standings, which turns it into a completed copy.
 */
#include "app/core/models/league_season.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/json_readers.h"

using namespace Qt::StringLiterals;

namespace qor {

namespace {

// A date that the season may lack: an ISO-8601 text, anything else none.
std::optional<QDateTime> optionalDate(const QJsonObject& json, QLatin1StringView key) {
  return readDateTime(json.value(key));
}

}  // namespace

// Gives the texts that leagueSeasonPhaseFrom reads back, so the two must change together.
QString leagueSeasonPhaseKey(LeagueSeasonPhase phase) {
  switch (phase) {
    case LeagueSeasonPhase::inPlay:
      return u"in_play"_s;
    case LeagueSeasonPhase::preparing:
      return u"preparing"_s;
    case LeagueSeasonPhase::completed:
      return u"completed"_s;
    case LeagueSeasonPhase::building:
      break;
  }
  return u"building"_s;
}

// A known phase text wins over the status. A missing or unknown text falls through to the status:
// "foo" with a paused season gives inPlay, and a status not listed gives building.
LeagueSeasonPhase leagueSeasonPhaseFrom(const std::optional<QString>& phase, SeasonStatus status) {
  if (phase) {
    if (*phase == "in_play"_L1) return LeagueSeasonPhase::inPlay;
    if (*phase == "preparing"_L1) return LeagueSeasonPhase::preparing;
    if (*phase == "completed"_L1) return LeagueSeasonPhase::completed;
    if (*phase == "building"_L1) return LeagueSeasonPhase::building;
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

// Midnight in the local zone, so in a zone other than UTC this is not the instant of Unix time 0.
QDateTime LeagueSeason::epochLocal() {
  return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
}

std::optional<LeagueSeason> LeagueSeason::fromJson(const QJsonObject& json) {
  // season_id is tried first and id is the fallback; with neither there is no season.
  std::optional<QString> id = strict::idText(json, "season_id"_L1);
  if (!id) id = strict::idText(json, "id"_L1);
  if (!id) return std::nullopt;

  LeagueSeason s;
  s.id = *std::move(id);
  s.name = strict::text(json, "name"_L1, s.name);
  s.status = seasonStatusFromString(strict::optText(json, "status"_L1));
  // A missing or unreadable date leaves the field's default in place.
  if (auto d = optionalDate(json, "start_date"_L1)) s.startDate = *d;
  if (auto d = optionalDate(json, "end_date"_L1)) s.endDate = *d;
  // Needs s.status, so the status must be read before this line.
  s.phase = leagueSeasonPhaseFrom(strict::optText(json, "phase"_L1), s.status);
  s.onHold = readStrictBool(json.value("on_hold"_L1));
  s.nextStageAt = readLocalDateTime(json.value("next_stage_at"_L1));
  s.timezone = strict::optText(json, "timezone"_L1);
  return s;
}

bool LeagueSeason::hasResults() const {
  return phase == LeagueSeasonPhase::inPlay || phase == LeagueSeasonPhase::completed;
}

// Leaves this season untouched and returns a changed copy. The next stage is cleared because a
// completed season has none to wait for.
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
  // asFinalStandings overwrites onHold with its argument, so the flag is read again here to carry
  // it over.
  if (season && readStrictBool(json.value("is_final_standings"_L1)))
    season = season->asFinalStandings(readStrictBool(json.value("on_hold"_L1)));
  return season;
}

// The order of the checks sets which state wins: a completed season on hold reads "final
// standings", and a preparing one on hold reads "paused". A plain running season has no label.
std::optional<QString> leagueSeasonPhaseLabel(const LeagueSeason& season) {
  if (season.isFinalStandings) return u"final standings"_s;
  if (season.phase == LeagueSeasonPhase::completed) return u"final standings"_s;
  if (season.onHold) return u"paused"_s;
  if (season.phase == LeagueSeasonPhase::preparing || season.phase == LeagueSeasonPhase::building)
    return u"pre-season"_s;
  if (season.status == SeasonStatus::transferWindow) return u"transfer window"_s;
  if (season.status == SeasonStatus::paused) return u"paused"_s;
  return std::nullopt;
}

// A season named "Spring" that is on hold gives "Spring · paused"; without a label the name stands
// alone.
QString leagueSeasonTitle(const LeagueSeason& season) {
  const auto label = leagueSeasonPhaseLabel(season);
  if (!label) return season.name;
  return season.name + u" · "_s + *label;
}

}  // namespace qor
