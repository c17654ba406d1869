/*
 * Carries the season screens' calls to the backend, as procedures for decisions and changes and as
 * table reads for lists. A failed call is generally logged here and thrown on to the caller; the
 * league clock and the hold flag instead fall back to a default or to unknown. A write has a fixed
 * order: send, invalidate the cached season once the backend has accepted, and only then read the
 * answer. From that point an unreadable answer is logged and replaced, because the change already
 * stands. Dry runs change nothing, so they skip the cache and must have a readable answer.
 */
#include "app/features/season_admin/services/season_admin_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/checked_number.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QHash>
#include <QSet>

namespace qor {

namespace {

using backend::Order;

const QString kArea = QStringLiteral("SeasonAdminService");
// Shared by seasonsWithConfig and seasonBasics, which both hand their rows to
// SeasonBasics::fromRow. A column that function comes to need has to be added here.
const QString kSeasonColumns =
    QStringLiteral("id, name, status, start_date, end_date, config, max_race_lineup, setup_at");

// Takes an exception_ptr so that a catch (...) block can pass on whatever was thrown. It only
// logs; the caller still has to rethrow.
void logFailure(const QString& operation, const std::exception_ptr& error) {
  log(kArea, operation + QStringLiteral(" failed: ") + errorText(error));
}

// For reads and dry runs, where no change was made and failing is harmless. Answers of accepted
// writes go through committedObject or readCommitted instead.
QJsonObject requireObject(const QJsonValue& answer) {
  if (!answer.isObject()) throw RecordFormatError(QStringLiteral("the answer is not an object"));
  return answer.toObject();
}

// The rows of a list answer of objects; nothing counts as no rows.
QList<QJsonObject> requireObjects(const QJsonValue& answer) {
  QList<QJsonObject> rows;
  if (answer.isNull() || answer.isUndefined()) return rows;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("the answer is not a list"));
  for (const QJsonValue& v : answer.toArray()) {
    // One bad row fails the whole list, so a caller never works on a list that is silently short.
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("a row of the answer is not an object"));
    rows.append(v.toObject());
  }
  return rows;
}

// A missing key gives an undefined value, which is no string either, so absence fails in the same
// way as a wrong type.
QString requireText(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1String(key));
  if (!v.isString()) throw RecordFormatError(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
  return v.toString();
}

// A write the backend accepted: an answer that is no object is logged and
// read as an empty one rather than failing the operation.
QJsonObject committedObject(const QString& operation, const QJsonValue& answer) {
  if (answer.isObject()) return answer.toObject();
  log(kArea, operation + QStringLiteral(" answer unreadable (read as empty): not an object"));
  return {};
}

// Reads a committed write's answer with `read`; an answer it cannot read is
// logged and `empty` is given instead.
template <class T, class Read>
T readCommitted(const QString& operation, const QJsonValue& answer, Read read, T empty) {
  if (!answer.isObject()) {
    log(kArea, operation + QStringLiteral(" answer unreadable (read as empty): not an object"));
    return empty;
  }
  // An object can still hold a field of the wrong type, such as a text where StageTickResult
  // expects the number "changed", and then `read` throws. The throw ends here, since passing it on
  // would report an accepted write as failed.
  try {
    return read(answer.toObject());
  } catch (const std::exception& e) {
    log(kArea, operation + QStringLiteral(" answer unreadable (read as empty): ") + errorText(e));
    return empty;
  }
}

// The parameters are taken by value because the coroutine can be suspended while the request runs,
// and references to a caller's temporaries might not live that long.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args = {}) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// Called after the backend has accepted a write and before its answer is read, so that trouble
// with the answer cannot leave the old season in the cache.
void seasonWritten() {
  LeagueCache::instance().invalidateSeason();
}

}  // namespace

bool archiveRestorable(const QJsonObject& row) {
  // A row without the mark (a backend that cannot give it) is restorable.
  const QJsonValue v = row.value(QStringLiteral("restorable"));
  // Only an explicit JSON false blocks a restore; null or a value of another type counts as
  // restorable.
  return !(v.isBool() && !v.toBool());
}

SeasonAdminService& SeasonAdminService::instance() {
  return Instance<SeasonAdminService>::get();
}

void SeasonAdminService::setInstanceForTesting(SeasonAdminService* service) {
  Instance<SeasonAdminService>::setForTesting(service);
}

SeasonAdminService::~SeasonAdminService() = default;

// --- procedures ------------------------------------------------------------

QCoro::Task<QJsonObject> SeasonAdminService::setupStatus(QString seasonId) {
  // The answer goes back as the raw object, for readers such as SeasonSetupCounts::fromAnswer.
  // requireObject stands inside the try, so an answer of the wrong shape is logged just like a
  // failed call.
  try {
    const QJsonObject callArgs{{QStringLiteral("p_season"), seasonId}};
    const QJsonValue answer = co_await call(QStringLiteral("fn_season_setup_status"), callArgs);
    co_return requireObject(answer);
  } catch (...) {
    logFailure(QStringLiteral("setupStatus"), std::current_exception());
    throw;
  }
}

// Parsing belongs to the guarded part: a RecordFormatError from SeasonReadiness::fromMap is logged
// and reaches the caller like a backend error. The caller therefore gets a complete judgement or
// an exception, never a half-read one.
QCoro::Task<SeasonReadiness> SeasonAdminService::seasonReadiness(QString seasonId) {
  try {
    const QJsonObject callArgs{{QStringLiteral("p_season"), seasonId}};
    const QJsonValue answer = co_await call(QStringLiteral("fn_season_readiness"), callArgs);
    co_return SeasonReadiness::fromMap(requireObject(answer));
  } catch (...) {
    logFailure(QStringLiteral("seasonReadiness"), std::current_exception());
    throw;
  }
}

// A read, unlike skipMovement, so an unreadable decision fails instead of passing for "none",
// which would look like a season with nothing to decide.
QCoro::Task<SeasonMovement> SeasonAdminService::seasonMovement(QString seasonId) {
  try {
    const QJsonObject callArgs{{QStringLiteral("p_season"), seasonId}};
    const QJsonValue answer = co_await call(QStringLiteral("fn_season_movement"), callArgs);
    co_return SeasonMovement::fromMap(requireObject(answer));
  } catch (...) {
    logFailure(QStringLiteral("seasonMovement"), std::current_exception());
    throw;
  }
}

// Records that a season's moves are not carried out. The reason is trimmed and checked before
// anything is sent, so a text of blanks throws SeasonArgumentError without a backend call or a log
// line. As this is a coroutine, the caller meets that error when it awaits the task.
QCoro::Task<SeasonMovement> SeasonAdminService::skipMovement(QString seasonId, QString reason) {
  const QString why = reason.trimmed();
  if (why.isEmpty()) throw SeasonArgumentError(QStringLiteral("skipping promotion / relegation needs a reason"));
  // Declared outside the try because the answer is read after it: the catch below is for a call
  // that failed, not for an accepted one with an odd answer.
  QJsonValue answer;
  try {
    const QJsonObject callArgs{{QStringLiteral("p_season"), seasonId}, {QStringLiteral("p_reason"), why}};
    answer = co_await call(QStringLiteral("fn_admin_skip_season_movement"), callArgs);
  } catch (...) {
    logFailure(QStringLiteral("skipMovement"), std::current_exception());
    throw;
  }
  seasonWritten();
  // Accepted: without a readable answer the skip is what was asked for.
  SeasonMovement skipped;
  // The counts of the fallback stay at 0, so its movesText() has no moves to name.
  skipped.state = QStringLiteral("skipped");
  skipped.reason = why;
  co_return readCommitted(QStringLiteral("skipMovement"), answer, &SeasonMovement::fromMap, skipped);
}

// Moves a season to another status. The answer is handed back as the raw object, or as an empty
// one when the accepted change came back unreadable, so callers must cope with missing keys.
QCoro::Task<QJsonObject> SeasonAdminService::transition(QString seasonId, QString newStatus,
                                                        std::optional<QString> reason, bool force) {
  // Both a missing reason and one made of blanks are refused when forcing, before anything is
  // sent.
  if (force && (!reason || reason->trimmed().isEmpty()))
    throw SeasonArgumentError(QStringLiteral("forcing a completion needs a reason"));
  QJsonObject args{{QStringLiteral("p_season"), seasonId}, {QStringLiteral("p_new_status"), newStatus}};
  // p_reason and p_force are left out of the call unless they apply, so a plain transition sends
  // just the season and the new status.
  if (reason) args.insert(QStringLiteral("p_reason"), reason->trimmed());
  if (force) args.insert(QStringLiteral("p_force"), true);
  QJsonValue answer;
  try {
    answer = co_await call(QStringLiteral("transition_season"), args);
  } catch (...) {
    logFailure(QStringLiteral("transition"), std::current_exception());
    throw;
  }
  seasonWritten();
  co_return committedObject(QStringLiteral("transition"), answer);
}

// Builds the list of proposed moves from three reads: the proposal with its ids, then the names of
// the teams, then those of the divisions. The names are joined in memory and the lines keep the
// proposal's order. A failure in any of the three fails the whole list.
QCoro::Task<QList<MovementLine>> SeasonAdminService::movementProposal(QString seasonId) {
  try {
    const QJsonObject callArgs{{QStringLiteral("p_season_id"), seasonId}};
    const QJsonValue answer = co_await call(QStringLiteral("fn_propose_season_movement"), callArgs);
    const QList<QJsonObject> rows = requireObjects(answer);
    // Without proposed moves there are no ids to look up, so both name reads are spared.
    if (rows.isEmpty()) co_return QList<MovementLine>{};
    QStringList teamIds;
    QStringList divisionIds;
    for (const QJsonObject& row : rows) {
      const QString team = requireText(row, "team_id");
      // Ids are gathered once each: with ten teams moving between the same two divisions, the
      // second read asks for two ids, not twenty.
      if (!teamIds.contains(team)) teamIds.append(team);
      for (const char* key : {"from_division_id", "to_division_id"}) {
        const QJsonValue v = row.value(QLatin1String(key));
        // A move may lack a division on either side; such a side adds no id here and is shown as a
        // dash further down.
        if (v.isString() && !divisionIds.contains(v.toString())) divisionIds.append(v.toString());
      }
    }
    // Maps id to name for the rows of either table. A row without a readable name still gets an
    // entry, as "?".
    const auto names = [](const QJsonArray& found) {
      QHash<QString, QString> out;
      for (const QJsonValue& v : found) {
        const QJsonObject o = v.toObject();
        const QJsonValue name = o.value(QStringLiteral("name"));
        out.insert(o.value(QStringLiteral("id")).toString(), name.isString() ? name.toString() : QStringLiteral("?"));
      }
      return out;
    };
    const backend::RestResult teams = co_await SupabaseService::client()
                                          .from(QStringLiteral("teams"))
                                          .select(QStringLiteral("id, name"))
                                          .in(QStringLiteral("id"), teamIds)
                                          .execute();
    const backend::RestResult divisions = co_await SupabaseService::client()
                                              .from(QStringLiteral("divisions"))
                                              .select(QStringLiteral("id, name"))
                                              .in(QStringLiteral("id"), divisionIds)
                                              .execute();
    const QHash<QString, QString> teamNames = names(teams.rows());
    const QHash<QString, QString> divisionNames = names(divisions.rows());
    const QString dash = QStringLiteral("\u2014");
    // The dash covers both a side without a division and an id the second read did not find. A row
    // with a null "from_division_id" and a known target named "Gold" becomes "—" and "Gold".
    const auto division = [&](const QJsonObject& row, const char* key) {
      const QJsonValue v = row.value(QLatin1String(key));
      return v.isString() ? divisionNames.value(v.toString(), dash) : dash;
    };
    QList<MovementLine> lines;
    for (const QJsonObject& row : rows) {
      MovementLine line;
      // A team id that the name read did not return gives "?", so the move stays in the list
      // instead of vanishing.
      line.teamName = teamNames.value(row.value(QStringLiteral("team_id")).toString(), QStringLiteral("?"));
      line.fromDivision = division(row, "from_division_id");
      line.toDivision = division(row, "to_division_id");
      const QJsonValue why = row.value(QStringLiteral("reason"));
      line.reason = why.isString() ? why.toString() : QString();
      // A position that is missing, no number or too big for int stays empty rather than becoming
      // 0, which would read as a real place.
      line.position = jsonInteger<int>(row.value(QStringLiteral("position")), OutOfRange::refuse);
      lines.append(line);
    }
    co_return lines;
  } catch (...) {
    logFailure(QStringLiteral("movementProposal"), std::current_exception());
    throw;
  }
}

// Fills the next season, with the previous one as an optional source. Both are passed by id, and
// the order of the two arguments matters because both are plain texts the compiler cannot tell
// apart.
QCoro::Task<QJsonObject> SeasonAdminService::setupSeason(QString nextSeasonId, QString previousSeasonId) {
  QJsonValue answer;
  try {
    // No previous season ("") is sent as null: the procedure takes an id or nothing.
    const QJsonObject callArgs{{QStringLiteral("p_next"), nextSeasonId},
                               {QStringLiteral("p_previous"),
                                previousSeasonId.isEmpty() ? QJsonValue() : QJsonValue(previousSeasonId)}};
    answer = co_await call(QStringLiteral("fn_setup_season"), callArgs);
  } catch (...) {
    logFailure(QStringLiteral("setupSeason"), std::current_exception());
    throw;
  }
  // Reached only when the call did not throw; a refused set-up leaves the cache as it was.
  seasonWritten();
  co_return committedObject(QStringLiteral("setupSeason"), answer);
}

// The first id is the season that receives the divisions, the second the one they are taken from.
// Swapping them compiles just as well and would write to the wrong season.
QCoro::Task<QJsonObject> SeasonAdminService::copyDivisions(QString seasonId, QString sourceSeasonId) {
  QJsonValue answer;
  try {
    const QJsonObject callArgs{{QStringLiteral("p_season"), seasonId}, {QStringLiteral("p_from"), sourceSeasonId}};
    answer = co_await call(QStringLiteral("fn_admin_copy_divisions"), callArgs);
  } catch (...) {
    logFailure(QStringLiteral("copyDivisions"), std::current_exception());
    throw;
  }
  seasonWritten();
  co_return committedObject(QStringLiteral("copyDivisions"), answer);
}

// Saves a division through one procedure whether or not it has an id yet. Nothing is returned, so
// a caller that needs the stored row has to read the divisions again.
QCoro::Task<> SeasonAdminService::saveDivision(QString seasonId, AdminDivision d) {
  // JSON has no form for NaN or infinity, so such a number is refused here before it can turn into
  // something else on the way.
  if (!d.numbersFinite()) throw SeasonArgumentError(QStringLiteral("a division's numbers must be finite"));
  // An empty optional becomes an explicit null. Every parameter is thus sent on every save, and
  // "no limit set" stays distinct from a limit of 0.
  const auto orNull = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
  const QJsonObject args{
      {QStringLiteral("p_id"), d.id ? QJsonValue(*d.id) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("p_season"), seasonId},
      {QStringLiteral("p_name"), d.name.trimmed()},
      {QStringLiteral("p_tier"), d.tier},
      {QStringLiteral("p_promotion_spots"), d.promotionSpots},
      {QStringLiteral("p_relegation_spots"), d.relegationSpots},
      {QStringLiteral("p_min_roster_size"), d.minRosterSize},
      {QStringLiteral("p_max_roster_size"), d.maxRosterSize},
      {QStringLiteral("p_min_rider_zrs"), orNull(d.minRiderZrs)},
      {QStringLiteral("p_max_rider_zrs"), orNull(d.maxRiderZrs)},
      {QStringLiteral("p_min_team_zrs_total"), orNull(d.minTeamZrsTotal)},
      {QStringLiteral("p_max_team_zrs_total"), orNull(d.maxTeamZrsTotal)},
      {QStringLiteral("p_salary_cap_credits"), d.salaryCapCredits ? QJsonValue(double(*d.salaryCapCredits)) : QJsonValue()},
      {QStringLiteral("p_prize_pool"), d.prizePool},
  };
  try {
    // The answer is dropped: success is simply that the call did not throw.
    co_await call(QStringLiteral("fn_admin_save_division"), args);
  } catch (...) {
    logFailure(QStringLiteral("saveDivision"), std::current_exception());
    throw;
  }
  seasonWritten();
}

// Deletes by the division's own id, with no season needed. A refusal by the backend is thrown on,
// and the cached season is then left alone.
QCoro::Task<> SeasonAdminService::deleteDivision(QString divisionId) {
  try {
    const QJsonObject callArgs{{QStringLiteral("p_id"), divisionId}};
    co_await call(QStringLiteral("fn_admin_delete_division"), callArgs);
  } catch (...) {
    logFailure(QStringLiteral("deleteDivision"), std::current_exception());
    throw;
  }
  seasonWritten();
}

// Lists the routes that suit a stage type within a distance range in kilometres. The limits are
// passed on unchecked, in the order given, and leave the choice of routes to the procedure.
QCoro::Task<QList<RouteOption>> SeasonAdminService::calendarRoutes(QString stageType, double minKm, double maxKm) {
  try {
    const QJsonObject callArgs{
        {QStringLiteral("p_stage_type"), stageType}, {QStringLiteral("p_min_km"), minKm}, {QStringLiteral("p_max_km"), maxKm}};
    const QJsonValue answer = co_await call(QStringLiteral("fn_admin_calendar_routes"), callArgs);
    QList<RouteOption> routes;
    // A route that RouteOption::fromMap refuses fails the whole list, and it is logged because
    // this still runs inside the try.
    for (const QJsonObject& row : requireObjects(answer)) routes.append(RouteOption::fromMap(row));
    co_return routes;
  } catch (...) {
    logFailure(QStringLiteral("calendarRoutes"), std::current_exception());
    throw;
  }
}

// Runs in two modes. With `dryRun` the result is a preview and the function returns from inside
// the try, so an unreadable preview is logged and thrown. Without it the calendar is really
// written, and an unreadable answer yields an otherwise default result. `replaceUnraced` is passed
// on in both modes, so a preview can be asked for with the same settings as the real run.
QCoro::Task<CalendarPreview> SeasonAdminService::generateCalendar(QString seasonId, CalendarTemplate calendar,
                                                                  bool dryRun, bool replaceUnraced) {
  const QJsonObject args{{QStringLiteral("p_season"), seasonId},
                         {QStringLiteral("p_template"), calendar.toJson()},
                         {QStringLiteral("p_dry_run"), dryRun},
                         {QStringLiteral("p_replace_unraced"), replaceUnraced}};
  QJsonValue answer;
  try {
    answer = co_await call(QStringLiteral("fn_admin_generate_calendar"), args);
    // A preview changes nothing: its answer must be read, or the call fails.
    if (dryRun) co_return CalendarPreview::fromMap(requireObject(answer));
  } catch (...) {
    logFailure(QStringLiteral("generateCalendar"), std::current_exception());
    throw;
  }
  seasonWritten();
  CalendarPreview created;
  // Set by hand so that the fallback tells the caller that a real run took place, not a preview.
  created.dryRun = false;
  co_return readCommitted(QStringLiteral("generateCalendar"), answer, &CalendarPreview::fromMap, created);
}

// Gives back the season as the backend answered it, read by the same SeasonBasics::fromRow as the
// table reads, so a caller can carry on with it without loading the season again.
QCoro::Task<SeasonBasics> SeasonAdminService::saveSeason(SeasonBasics basics) {
  QJsonValue answer;
  try {
    answer = co_await call(QStringLiteral("fn_admin_save_season"), basics.toParams());
  } catch (...) {
    logFailure(QStringLiteral("saveSeason"), std::current_exception());
    throw;
  }
  seasonWritten();
  // Saved: without a readable row the season is what was sent.
  co_return readCommitted(QStringLiteral("saveSeason"), answer, &SeasonBasics::fromRow, basics);
}

// Sets or lifts the hold for the seasons as a whole, which is why no season id is taken. The
// trimmed reason is required in both directions and for a dry run too. The text of the argument
// error is worded for the dialog that shows it.
QCoro::Task<SeasonHoldResult> SeasonAdminService::setSeasonsOnHold(bool on, QString reason, bool dryRun) {
  const QString why = reason.trimmed();
  if (why.isEmpty()) throw SeasonArgumentError(QStringLiteral("A reason is required"));
  // Its failures reach the hold dialog unlogged: the dialog shows them.
  const QJsonObject callArgs{
      {QStringLiteral("p_on"), on}, {QStringLiteral("p_reason"), why}, {QStringLiteral("p_dry_run"), dryRun}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_admin_set_seasons_on_hold"), callArgs);
  // A dry run leaves before the cache is touched, and its overdue count must be readable: a
  // made-up 0 would tell the admin that no stage is overdue.
  if (dryRun) co_return SeasonHoldResult::fromMap(requireObject(answer));
  seasonWritten();
  co_return readCommitted(QStringLiteral("setSeasonsOnHold"), answer, &SeasonHoldResult::fromMap, SeasonHoldResult{});
}

// A run that failed for single stages still returns normally, with those failures in the result's
// error list. Callers therefore have to look at hasErrors() as well as catch exceptions.
QCoro::Task<StageTickResult> SeasonAdminService::runStageTick() {
  QJsonValue answer;
  try {
    answer = co_await call(QStringLiteral("fn_admin_run_stage_tick"));
  } catch (...) {
    logFailure(QStringLiteral("runStageTick"), std::current_exception());
    throw;
  }
  // A run moves stage statuses (line-ups open, stages go live or close), which
  // the league season and the homes show too, not only the standings.
  seasonWritten();
  co_return readCommitted(QStringLiteral("runStageTick"), answer, &StageTickResult::fromJson, StageTickResult{});
}

// Returns nothing on success. Whether an archive may be offered for restoring is judged beforehand
// from its row by archiveRestorable; this call does not repeat that test.
QCoro::Task<> SeasonAdminService::restoreArchive(QString archiveId) {
  try {
    const QJsonObject callArgs{{QStringLiteral("p_archive"), archiveId}};
    co_await call(QStringLiteral("fn_restore_season_archive"), callArgs);
  } catch (...) {
    logFailure(QStringLiteral("restoreArchive"), std::current_exception());
    throw;
  }
  seasonWritten();
}

// Archives a season and returns the text the procedure answers with. An empty result means the
// archive was made but its answer could not be read, so callers must not take it for a failure.
QCoro::Task<QString> SeasonAdminService::archive(QString seasonId, std::optional<QString> reason) {
  QJsonObject args{{QStringLiteral("p_season"), seasonId}};
  // Sent exactly as given, blanks included, unlike the reason in transition, which is trimmed.
  if (reason) args.insert(QStringLiteral("p_reason"), *reason);
  QJsonValue answer;
  try {
    answer = co_await call(QStringLiteral("archive_season"), args);
  } catch (...) {
    logFailure(QStringLiteral("archive"), std::current_exception());
    throw;
  }
  seasonWritten();
  // This answer is a plain text and not an object, so readCommitted does not fit and the same rule
  // is spelled out here: log, then give an empty value.
  if (answer.isString()) co_return answer.toString();
  log(kArea, QStringLiteral("archive answer unreadable (read as empty): not a text"));
  co_return QString();
}

// Restarts a season in the given mode, or shows with `dryRun` what that would do. The mode is
// passed on as it is. A dry run must answer with an object; a real run that does not is logged and
// gives an empty one.
QCoro::Task<QJsonObject> SeasonAdminService::restartSeason(QString seasonId, QString mode,
                                                           std::optional<QDate> firstRace, bool dryRun) {
  QJsonObject args{{QStringLiteral("p_season"), seasonId}, {QStringLiteral("p_mode"), mode}, {QStringLiteral("p_dry_run"), dryRun}};
  // Without a first race date the parameter is left out altogether, not sent as null.
  if (firstRace) args.insert(QStringLiteral("p_first_race"), leagueDateParam(*firstRace));
  QJsonValue answer;
  try {
    answer = co_await call(QStringLiteral("fn_admin_restart_season"), args);
    // Returns before the invalidation below, since a dry run has changed nothing the cache holds.
    if (dryRun) co_return requireObject(answer);
  } catch (...) {
    logFailure(QStringLiteral("restartSeason"), std::current_exception());
    throw;
  }
  // A restart affects the standings as well as the season, so both parts of the cache are
  // invalidated, where the other writes settle for the season through seasonWritten().
  LeagueCache::instance().invalidateSeason();
  LeagueCache::instance().invalidateStandings();
  co_return committedObject(QStringLiteral("restartSeason"), answer);
}

// --- table reads -------------------------------------------------------------

QCoro::Task<LeagueClock> SeasonAdminService::leagueClock() {
  // Reads the league's time settings from the single "default" row and does not pass on ordinary
  // errors, so screens can always work with some clock.
  try {
    const backend::RestResult result = co_await SupabaseService::client()
                                           .from(QStringLiteral("league_settings"))
                                           .select(QStringLiteral("timezone, default_weekday, default_local_time"))
                                           .eq(QStringLiteral("id"), QStringLiteral("default"))
                                           .maybeSingle();
    // A missing row is handed over as no row, which is a different case from a failed read: that
    // one ends in LeagueClock::unread() below.
    co_return LeagueClock::fromRow(result.data.isObject() ? std::optional<QJsonObject>(result.row()) : std::nullopt);
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("leagueClock failed (defaults used): ") + errorText(e));
  }
  co_return LeagueClock::unread();
}

// Has three outcomes: true, false and unknown. Unknown covers a failed read, a missing row and a
// value that is no boolean, and callers should not treat it as "not on hold".
QCoro::Task<std::optional<bool>> SeasonAdminService::seasonsOnHold() {
  try {
    const backend::RestResult result = co_await SupabaseService::client()
                                           .from(QStringLiteral("league_settings"))
                                           .select(QStringLiteral("seasons_on_hold"))
                                           .eq(QStringLiteral("id"), QStringLiteral("default"))
                                           .maybeSingle();
    const QJsonValue v = result.row().value(QStringLiteral("seasons_on_hold"));
    co_return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("seasonsOnHold failed: ") + errorText(e));
  }
  co_return std::nullopt;
}

// Lists a season's divisions from the lowest tier number up. The selected columns mirror the
// fields that saveDivision sends, so a division can be loaded, edited and saved; a new field has
// to be added in both places.
QCoro::Task<QList<AdminDivision>> SeasonAdminService::divisions(QString seasonId) {
  try {
    const backend::RestResult result =
        co_await SupabaseService::client()
            .from(QStringLiteral("divisions"))
            .select(QStringLiteral("id, name, tier, promotion_spots, relegation_spots, min_roster_size, "
                                   "max_roster_size, min_rider_zrs, max_rider_zrs, min_team_zrs_total, "
                                   "max_team_zrs_total, salary_cap_credits, prize_pool"))
            .eq(QStringLiteral("season_id"), seasonId)
            .order(QStringLiteral("tier"), Order::Asc)
            .execute();
    QList<AdminDivision> out;
    for (const QJsonObject& row : requireObjects(result.data)) out.append(AdminDivision::fromRow(row));
    co_return out;
  } catch (...) {
    logFailure(QStringLiteral("divisions"), std::current_exception());
    throw;
  }
}

// Lists the seasons by start date, latest first, in the form the builder edits. One row that
// SeasonBasics::fromRow refuses fails the whole list.
QCoro::Task<QList<SeasonBasics>> SeasonAdminService::seasonsWithConfig() {
  try {
    const backend::RestResult result = co_await SupabaseService::client()
                                           .from(QStringLiteral("seasons"))
                                           .select(kSeasonColumns)
                                           .order(QStringLiteral("start_date"), Order::Desc)
                                           .execute();
    QList<SeasonBasics> out;
    for (const QJsonObject& row : requireObjects(result.data)) out.append(SeasonBasics::fromRow(row));
    co_return out;
  } catch (...) {
    logFailure(QStringLiteral("seasonsWithConfig"), std::current_exception());
    throw;
  }
}

// Loads one season that is expected to exist: it uses single() where getArchive uses
// maybeSingle(), so a missing season ends as an exception and not as an empty result.
QCoro::Task<SeasonBasics> SeasonAdminService::seasonBasics(QString seasonId) {
  try {
    const backend::RestResult result = co_await SupabaseService::client()
                                           .from(QStringLiteral("seasons"))
                                           .select(kSeasonColumns)
                                           .eq(QStringLiteral("id"), seasonId)
                                           .single();
    co_return SeasonBasics::fromRow(requireObject(result.data));
  } catch (...) {
    logFailure(QStringLiteral("seasonBasics"), std::current_exception());
    throw;
  }
}

namespace {

// Holds the query that both attempts of archives() share, with the columns as the only difference,
// so order and row checks cannot drift apart. It does not log; archives() decides which failure
// counts.
QCoro::Task<QList<QJsonObject>> readArchives(QString columns) {
  const backend::RestResult result = co_await SupabaseService::client()
                                         .from(QStringLiteral("season_archives"))
                                         .select(std::move(columns))
                                         .order(QStringLiteral("archived_at"), Order::Desc)
                                         .execute();
  co_return requireObjects(result.data);
}

// Whether a failed read says that the "restorable" column is not there (an
// older backend): only then is the read made again without it.
bool namesMissingRestorable(const std::exception_ptr& error) {
  // An exception of another type than RestError, a format error for instance, gives the false
  // passed as the last argument.
  return withException<backend::RestError>(
      error,
      [](const backend::RestError& e) {
        // The message must name the column and also show that it is missing. 42703 is PostgreSQL's
        // code for an undefined column and PGRST204 is PostgREST's for a column not in its schema
        // cache; the two phrases catch answers without such a code. Without the first test, any
        // other missing column would trigger the second read as well.
        return e.message().contains(QStringLiteral("restorable")) &&
               (e.code() == u"42703" || e.code() == u"PGRST204" || e.message().contains(QStringLiteral("does not exist")) ||
                e.message().contains(QStringLiteral("Could not find")));
      },
      false);
}

}  // namespace

// Lists the archives, latest first, in up to two attempts: with the "restorable" column, and
// without it if the backend does not know that column. In the second case archiveRestorable treats
// the rows as restorable.
QCoro::Task<QList<QJsonObject>> SeasonAdminService::archives() {
  std::exception_ptr first;
  try {
    co_return co_await readArchives(QStringLiteral("id, season_id, season_name, archived_at, reason, restorable"));
  } catch (...) {
    // The error is kept and handled after the block because co_await is not allowed inside a catch
    // handler, and the second attempt needs it.
    first = std::current_exception();
  }
  // Any other failure is final. It is logged and thrown as it first occurred, without a second
  // request.
  if (!namesMissingRestorable(first)) {
    logFailure(QStringLiteral("archives"), first);
    std::rethrow_exception(first);
  }
  try {
    // Without the column the rows come without the mark.
    co_return co_await readArchives(QStringLiteral("id, season_id, season_name, archived_at, reason"));
  } catch (...) {
    logFailure(QStringLiteral("archives"), std::current_exception());
    throw;
  }
}

// Returns raw rows for the management list, archived seasons included, since nothing filters on
// "archived_at". "stages(count)" asks for the number of stages nested in each season's row, which
// spares a read per season.
QCoro::Task<QList<QJsonObject>> SeasonAdminService::allSeasons() {
  try {
    const backend::RestResult result =
        co_await SupabaseService::client()
            .from(QStringLiteral("seasons"))
            .select(QStringLiteral(
                "id, name, status, start_date, end_date, archived_at, archive_reason, setup_at, config, stages(count)"))
            .order(QStringLiteral("start_date"), Order::Desc)
            .execute();
    co_return requireObjects(result.data);
  } catch (...) {
    logFailure(QStringLiteral("allSeasons"), std::current_exception());
    throw;
  }
}

// Loads one archive with all its columns, where archives() leaves out the bulk. An unknown id
// gives an empty optional; a failed read throws.
QCoro::Task<std::optional<QJsonObject>> SeasonAdminService::getArchive(QString archiveId) {
  try {
    const backend::RestResult result = co_await SupabaseService::client()
                                           .from(QStringLiteral("season_archives"))
                                           .select(QStringLiteral("*"))
                                           .eq(QStringLiteral("id"), archiveId)
                                           .maybeSingle();
    // Has to come before requireObject, which would turn "no such archive" into a format error.
    if (result.data.isNull()) co_return std::nullopt;
    co_return requireObject(result.data);
  } catch (...) {
    logFailure(QStringLiteral("getArchive"), std::current_exception());
    throw;
  }
}

// Finds what still stands open in a season. The query fetches the season's stages in full and
// UnfinishedStage::fromRows does the filtering, so "cancelled_at" and "no_results" are selected
// for that test even though the result does not carry them.
QCoro::Task<QList<UnfinishedStage>> SeasonAdminService::unfinishedStages(QString seasonId) {
  try {
    const backend::RestResult result =
        co_await SupabaseService::client()
            .from(QStringLiteral("stages"))
            .select(QStringLiteral("stage_number, name, status, cancelled_at, no_results"))
            .eq(QStringLiteral("season_id"), seasonId)
            .order(QStringLiteral("stage_number"), Order::Asc)
            .execute();
    // Called for its checks alone, and its result is dropped. fromRows reads an entry that is no
    // object as an empty row, which would otherwise show up as an open stage 0.
    requireObjects(result.data);
    co_return UnfinishedStage::fromRows(result.rows());
  } catch (...) {
    logFailure(QStringLiteral("unfinishedStages"), std::current_exception());
    throw;
  }
}

// Lists the step-ups spent in a season, oldest first, as division and team names. The event rows
// carry the division's id in "event_ref" and the team's name nested under "teams", so only the
// divisions need a second read. Each event gives one entry, even if the same team and division
// occur twice.
QCoro::Task<QList<SeasonStepUp>> SeasonAdminService::stepUps(QString seasonId) {
  try {
    const backend::RestResult events = co_await SupabaseService::client()
                                           .from(QStringLiteral("qualification_point_events"))
                                           .select(QStringLiteral("event_ref, created_at, teams(name)"))
                                           .eq(QStringLiteral("source"), QStringLiteral("step_up_spent"))
                                           .eq(QStringLiteral("season_id"), seasonId)
                                           .order(QStringLiteral("created_at"), Order::Asc)
                                           .execute();
    const QList<QJsonObject> rows = requireObjects(events.data);
    if (rows.isEmpty()) co_return QList<SeasonStepUp>{};
    QStringList ids;
    for (const QJsonObject& row : rows) {
      // An event without a text reference fails the whole list. This also means that the later
      // toString() on the same key cannot come out empty through a wrong type.
      const QString ref = requireText(row, "event_ref");
      if (!ids.contains(ref)) ids.append(ref);
    }
    const backend::RestResult divisions = co_await SupabaseService::client()
                                              .from(QStringLiteral("divisions"))
                                              .select(QStringLiteral("id, name"))
                                              .in(QStringLiteral("id"), ids)
                                              .execute();
    QHash<QString, QString> names;
    // Stricter than the name lookup in movementProposal: a division row without a text id or name
    // fails here instead of showing "?".
    for (const QJsonObject& d : requireObjects(divisions.data)) names.insert(requireText(d, "id"), requireText(d, "name"));
    QList<SeasonStepUp> out;
    for (const QJsonObject& row : rows) {
      const QJsonValue team = row.value(QStringLiteral("teams"));
      // A null or missing nested team gives a null name, which becomes "?" below. The same mark
      // stands for a division id that the second read did not return.
      const QJsonValue teamName = team.isObject() ? team.toObject().value(QStringLiteral("name")) : QJsonValue();
      out.append(SeasonStepUp{names.value(row.value(QStringLiteral("event_ref")).toString(), QStringLiteral("?")),
                              teamName.isString() ? teamName.toString() : QStringLiteral("?")});
    }
    co_return out;
  } catch (...) {
    logFailure(QStringLiteral("stepUps"), std::current_exception());
    throw;
  }
}

}  // namespace qor
