/*
 * Plays the league admins' season procedures on the fake backend's tables: set-up, divisions,
 * calendar, status changes, promotion and relegation, restarts and archives. Each procedure first
 * passes guard(), then checks its input, works on copies of the rows and writes them back with
 * putRow() or setTable(). The tables are the only state the procedures share, so one call sees
 * what an earlier one wrote: completing a season records its movement, which must be decided
 * before the season is archived or serves as the source of the next set-up. Calendar generation
 * and restarts place and insert stages through the same two functions.
 */
#include "tests/support/fake_backend/fake_season_admin.h"

#include "tests/support/fake_backend/fake_row_fields.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_league_roles.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromUtf8(text);
}

QString newId() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Time comes from clock(), the same source overdueStages() and restart() compare with, so stored
// stamps and date checks agree.
QString nowText() {
  return clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// Only "42501" becomes HTTP 403; every other code goes out as 400, also the "not found" code
// "P0002".
FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"42501" ? 403 : 400, code, message);
}

// The message names the "divisions" relation, so saveSeason() writes its own text for the line-up
// check on "seasons".
FakeReply checkFailed(const char* constraint) {
  return refuse(s("23514"), s("new row for relation \"divisions\" violates check constraint \"%1\"").arg(s(constraint)));
}

// The one signature of a procedure (`optional` parameters may be left out),
// then the league-admin check every season procedure makes.
std::optional<FakeReply> guard(const FakeBackend& b, const char* name, const QJsonObject& args,
                               const FakeRequest& request, const QStringList& required,
                               const QStringList& optional = {}) {
  // Both loops run before the role check: a call with a missing or an extra parameter is answered
  // as an unknown function whoever makes it. A parameter passed as null is present and gets
  // through.
  for (const QString& key : required)
    if (!args.contains(key)) return fakeUnknownFunction(s(name), args);
  for (auto it = args.begin(); it != args.end(); ++it)
    if (!required.contains(it.key()) && !optional.contains(it.key())) return fakeUnknownFunction(s(name), args);
  if (!fakeIsLeagueAdmin(fakeLeagueRoles(b, request.userId)))
    return refuse(s("42501"), s("Only league admins can manage seasons"));
  return std::nullopt;
}

// The rows are copies: a change to one reaches the table only through putRow() or setTable(). That
// also lets callers write to a table while they loop over rows they read from it.
QList<QJsonObject> rows(const FakeBackend& b, const char* table) {
  QList<QJsonObject> out;
  for (const QJsonValue& v : b.table(s(table))) out.append(v.toObject());
  return out;
}

QList<QJsonObject> rowsOf(const FakeBackend& b, const char* table, const char* key, const QString& value) {
  QList<QJsonObject> out;
  for (const QJsonObject& r : rows(b, table))
    if (text(r, key) == value) out.append(r);
  return out;
}

// The first match, as a copy. `key` differs from "id" for "season_movements", which holds one row
// per season and is found by "season_id".
std::optional<QJsonObject> rowById(const FakeBackend& b, const char* table, const QString& id, const char* key = "id") {
  for (const QJsonObject& r : rows(b, table))
    if (text(r, key) == id) return r;
  return std::nullopt;
}

// Replaces the row whose `key` equals the row's, or adds it.
void putRow(FakeBackend& b, const char* table, const QJsonObject& row, const char* key = "id") {
  QJsonArray all = b.table(s(table));
  for (qsizetype i = 0; i < all.size(); ++i)
    if (text(all[i].toObject(), key) == text(row, key)) {
      // The whole row is replaced, not merged, so a caller that edits must start from the row it
      // read or the other columns are lost. Only the first match is replaced.
      all[i] = row;
      b.setTable(s(table), all);
      return;
    }
  all.append(row);
  b.setTable(s(table), all);
}

void removeRows(FakeBackend& b, const char* table, const std::function<bool(const QJsonObject&)>& drop) {
  QJsonArray kept;
  for (const QJsonValue& v : b.table(s(table)))
    if (!drop(v.toObject())) kept.append(v);
  b.setTable(s(table), kept);
}

// Removes the stages `drop` picks together with their division mappings.
void removeStages(FakeBackend& b, const std::function<bool(const QJsonObject&)>& drop) {
  // The ids are collected before anything is removed: a mapping knows its stage only by id, and
  // `drop` could no longer be asked about a stage that is gone.
  QSet<QString> gone;
  for (const QJsonObject& st : rows(b, "stages"))
    if (drop(st)) gone.insert(text(st, "id"));
  removeRows(b, "stages", [&](const QJsonObject& st) { return gone.contains(text(st, "id")); });
  removeRows(b, "stage_divisions", [&](const QJsonObject& m) { return gone.contains(text(m, "stage_id")); });
}

// Keeps the first ten characters, so a full timestamp gives its date part as written, without a
// time zone change. Null or unreadable text gives an invalid date, which the callers test for.
QDate dateOf(const QJsonValue& v) {
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// A stage counts as cancelled by its status or by "cancelled_at", whichever is set. A stage that
// is racing or waits for results is still unraced here, so callers that must spare it test for
// that themselves.
bool unraced(const QJsonObject& stage) {
  return text(stage, "status") != u"completed" && text(stage, "status") != u"cancelled" && !isSet(stage, "cancelled_at");
}

// The league's settings are the single row with the id "default". Without one the answer is a new
// row holding just that id, which setOnHold() can fill and store; unset flags then read as false.
QJsonObject settings(const FakeBackend& b) {
  return rowById(b, "league_settings", s("default")).value_or(QJsonObject{{"id", "default"}});
}

// The season's own zone wins, then the league's, then Europe/Copenhagen. A blank text counts as
// not set at both levels.
QString seasonZone(const FakeBackend& b, const QJsonObject& season) {
  const QString own = season.value(s("config")).toObject().value(s("timezone")).toString().trimmed();
  if (!own.isEmpty()) return own;
  const QString league = text(settings(b), "timezone").trimmed();
  return league.isEmpty() ? s("Europe/Copenhagen") : league;
}

// --- movement -------------------------------------------------------------------

// The zone's offset from UTC on the day: the league's zones keep EU summer time.
qint64 zoneOffsetSeconds(const QDate& day, const QString& zone) {
  // Asked at noon UTC, so a day has one offset and the night hour at which the clocks change plays
  // no part. An unknown zone name gets no summer time.
  const bool summer = QTimeZone(zone.toUtf8()).isValid()
                          ? QTimeZone(zone.toUtf8()).isDaylightTime(QDateTime(day, QTime(12, 0), Qt::UTC))
                          : false;
  // Three zones start from UTC, every other from one hour ahead. Europe/Copenhagen in July gives
  // 3600 + 3600 = 7200 seconds, in January 3600; Europe/London in January gives 0.
  const qint64 base = zone == u"Europe/London" || zone == u"Europe/Lisbon" || zone == u"Europe/Dublin" ? 0 : 3600;
  return base + (summer ? 3600 : 0);
}

// The name of a stage that got no route. Any type not listed, "flat" included, falls through to
// the last line.
QString typeName(const QString& type) {
  if (type == u"mountainous") return s("Mountain stage");
  if (type == u"time_trial") return s("Time trial");
  if (type == u"team_time_trial") return s("Team time trial");
  if (type == u"hilly") return s("Hilly stage");
  return s("Flat stage");
}

// A season without a movement row reads as state "none", and that default is not stored. Whether
// the season can be archived is worked out from the state on each read, so it cannot drift from
// it: only "pending" blocks. "season_id" is just the table's key and leaves the answer.
QJsonObject movementOf(const FakeBackend& b, const QString& seasonId) {
  QJsonObject m = rowById(b, "season_movements", seasonId, "season_id")
                      .value_or(QJsonObject{{"season_id", seasonId}, {"state", "none"}, {"promoted", 0},
                                            {"relegated", 0}, {"stayed", 0}, {"reason", QJsonValue()},
                                            {"decided_at", QJsonValue()}});
  const bool pending = text(m, "state") == u"pending";
  m.insert(s("can_archive"), !pending);
  m.insert(s("archive_blockers"), pending ? QJsonArray{s("promotion / relegation is not decided")} : QJsonArray{});
  m.remove(s("season_id"));
  return m;
}

FakeReply seasonMovement(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_season_movement", args, r, {s("p_season")})) return *refused;
  return FakeReply::json(movementOf(b, args.value(s("p_season")).toString()));
}

// The one place where a movement is decided; returns the refusal, or nothing once the row is
// stored. "applied" and "skipped" are final. Applying needs a pending movement, while skipping
// also works from "none" or without a row: from "none", skip succeeds and apply gets "P0001".
std::optional<FakeReply> decide(FakeBackend& b, const QString& seasonId, const QString& state, const QJsonValue& reason) {
  QJsonObject m = rowById(b, "season_movements", seasonId, "season_id").value_or(QJsonObject{{"season_id", seasonId}});
  const QString was = text(m, "state");
  if (was == u"applied" || was == u"skipped")
    return refuse(s("P0001"), s("Promotion / relegation of this season is already decided"));
  if (state == u"applied" && was != u"pending") return refuse(s("P0001"), s("No promotion / relegation is pending"));
  m.insert(s("state"), state);
  m.insert(s("reason"), reason);
  m.insert(s("decided_at"), nowText());
  putRow(b, "season_movements", m, "season_id");
  return std::nullopt;
}

FakeReply skipMovement(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_skip_season_movement", args, r, {s("p_season"), s("p_reason")})) return *refused;
  // Trimmed before the test, so blanks alone are no reason, and the trimmed text is what gets
  // stored. The test comes before decide(), so a refused call leaves the movement undecided.
  const QString reason = args.value(s("p_reason")).toString().trimmed();
  if (reason.isEmpty()) return refuse(s("22023"), s("Skipping promotion / relegation needs a reason"));
  const QString season = args.value(s("p_season")).toString();
  if (auto refused = decide(b, season, s("skipped"), reason)) return *refused;
  return FakeReply::json(movementOf(b, season));
}

FakeReply applyMovement(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_apply_season_movement", args, r, {s("p_season_id")})) return *refused;
  const QString season = args.value(s("p_season_id")).toString();
  // Only marks the movement as applied. No enrolment changes here: setupSeason() reads the state
  // and the proposals later and places the teams of the next season by them.
  if (auto refused = decide(b, season, s("applied"), QJsonValue())) return *refused;
  // The teams that change division.
  int moved = 0;
  // A proposal that keeps its team in the same division adds 0. With proposals A to B, B to A and
  // B to B the answer is 2.
  for (const QJsonObject& p : rowsOf(b, "season_movement_proposals", "season_id", season))
    moved += text(p, "from_division_id") != text(p, "to_division_id");
  return FakeReply::json(double(moved));
}

FakeReply proposeMovement(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_propose_season_movement", args, r, {s("p_season_id")})) return *refused;
  QJsonArray out;
  // The proposals are the rows already in the table; nothing is computed or stored, and the call
  // leaves the movement's state as it is.
  for (QJsonObject row : rowsOf(b, "season_movement_proposals", "season_id", args.value(s("p_season_id")).toString())) {
    row.remove(s("season_id"));
    out.append(row);
  }
  return FakeReply::json(out);
}

// --- readiness and set-up -----------------------------------------------------------

// The season's enrolments that stand: one a dissolve or a withdrawal ended counts no more.
int activeEnrolments(const FakeBackend& b, const QString& seasonId) {
  int n = 0;
  // A row without a status counts as active; one with any status other than "active" does not.
  for (const QJsonObject& e : rowsOf(b, "team_division_enrollments", "season_id", seasonId))
    n += !isSet(e, "status") || text(e, "status") == u"active";
  return n;
}

// Shared by the status read and by setupSeason()'s answer, so both count the same way.
QJsonObject setupCounts(const FakeBackend& b, const QString& seasonId) {
  return QJsonObject{{"divisions", double(rowsOf(b, "divisions", "season_id", seasonId).size())},
                     {"teams_placed", double(activeEnrolments(b, seasonId))},
                     {"slates", double(rowsOf(b, "season_slates", "season_id", seasonId).size())}};
}

FakeReply setupStatus(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_season_setup_status", args, r, {s("p_season")})) return *refused;
  return FakeReply::json(setupCounts(b, args.value(s("p_season")).toString()));
}

FakeReply readiness(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_season_readiness", args, r, {s("p_season")})) return *refused;
  const QString id = args.value(s("p_season")).toString();
  // The season must exist before anything is counted; otherwise an unknown id would come back as a
  // season with failing checks instead of "P0002".
  const std::optional<QJsonObject> season = rowById(b, "seasons", id);
  if (!season) return refuse(s("P0002"), s("Season not found"));
  const bool onHold = settings(b).value(s("seasons_on_hold")).toBool();
  const QList<QJsonObject> stages = rowsOf(b, "stages", "season_id", id);
  int drafts = 0;
  int cancelled = 0;
  // Cancelled stages are counted apart but stay in the total, so "stage_total" includes
  // "stages_cancelled".
  for (const QJsonObject& st : stages) {
    // A generated stage is a draft until it is published (the race builder sets "published_at").
    drafts += text(st, "status") == u"draft" && !isSet(st, "published_at");
    cancelled += isSet(st, "cancelled_at") || text(st, "status") == u"cancelled";
  }
  const bool named = !text(*season, "name").trimmed().isEmpty() && isSet(*season, "start_date") && isSet(*season, "end_date");
  const int divisions = int(rowsOf(b, "divisions", "season_id", id).size());
  const int teams = activeEnrolments(b, id);
  QJsonArray checks;
  // Adds one line of the checklist. `step` is the set-up step the check belongs to; 0 means none
  // and goes out as null, as for the hold.
  const auto check = [&](const char* key, bool ok, const char* level, const QString& detail, int step) {
    QJsonObject c{{"key", s(key)}, {"ok", ok}, {"level", s(level)}, {"detail", detail}};
    c.insert(s("step"), step > 0 ? QJsonValue(step) : QJsonValue());
    checks.append(c);
  };
  check("basics", named, "error", named ? s("Named and dated") : s("Give the season a name and dates"), 1);
  // Cannot fail: it is listed so that its detail shows which zone the season ends up with.
  check("timezone", true, "warning", seasonZone(b, *season), 1);
  check("divisions", divisions > 0, "error", QString::number(divisions) + s(" divisions"), 2);
  check("setup", isSet(*season, "setup_at"), "warning",
        isSet(*season, "setup_at") ? s("Set up from the previous season") : s("Not set up from the previous season"), 3);
  check("teams", teams > 0, "error", QString::number(teams) + s(" teams enrolled"), 3);
  check("stages", !stages.isEmpty(), "error", QString::number(stages.size()) + s(" stages"), 4);
  check("published", !stages.isEmpty() && drafts == 0, "error",
        drafts == 0 ? s("Every stage is published") : QString::number(drafts) + s(" stages still drafts"), 5);
  check("hold", !onHold, "warning", onHold ? s("Seasons are on hold") : s("No hold"), 0);
  // Only a failed "error" check clears `ready`. A season with every error check passed that was
  // not set up and is on hold has ready true, errors 0 and warnings 2; "can_open" is then still
  // false because of the hold.
  bool ready = true;
  int errors = 0;
  int warnings = 0;
  for (const QJsonValue& v : checks) {
    const QJsonObject c = v.toObject();
    if (c.value(s("ok")).toBool()) continue;
    if (text(c, "level") == u"error") {
      ready = false;
      ++errors;
    } else {
      ++warnings;
    }
  }
  const QString status = text(*season, "status");
  // "can_open" also needs the status "registration", the one from which transition_season checks
  // the hold before pre-season. A season already past it may be ready but is not to be opened
  // again.
  return FakeReply::json(QJsonObject{{"ready", ready},
                                     {"can_open", ready && !onHold && status == u"registration"},
                                     {"on_hold", onHold},
                                     {"status", status},
                                     {"checks", checks},
                                     {"stage_total", double(stages.size())},
                                     {"stages_cancelled", double(cancelled)},
                                     {"errors", errors},
                                     {"warnings", warnings},
                                     {"timezone", seasonZone(b, *season)}});
}

// --- seasons --------------------------------------------------------------------------

FakeReply transition(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "transition_season", args, r, {s("p_season"), s("p_new_status")},
                           {s("p_reason"), s("p_force")}))
    return *refused;
  const QString id = args.value(s("p_season")).toString();
  std::optional<QJsonObject> season = rowById(b, "seasons", id);
  if (!season) return refuse(s("P0002"), s("Season not found"));
  const QString from = text(*season, "status");
  const QString to = args.value(s("p_new_status")).toString();
  // Every permitted move as a (from, to) pair; anything else, staying in the same status included,
  // is refused. "completed" and "archived" have no way out here: archiving and restoring have
  // their own procedures. A season in its transfer window must go back to "active" before it can
  // be completed.
  static const QSet<QPair<QString, QString>> allowed{{s("registration"), s("pre_season")},
                                                     {s("pre_season"), s("registration")},
                                                     {s("pre_season"), s("active")},
                                                     {s("active"), s("completed")},
                                                     {s("active"), s("transfer_window")},
                                                     {s("active"), s("paused")},
                                                     {s("transfer_window"), s("active")},
                                                     {s("transfer_window"), s("paused")},
                                                     {s("paused"), s("active")}};
  if (!allowed.contains({from, to}))
    return refuse(s("P0001"), s("A season in %1 cannot move to %2").arg(from, to));
  // The hold stops this one move. A season already in pre-season can still become active, and
  // running seasons can pause, resume and finish.
  if (to == u"pre_season" && from == u"registration" && settings(b).value(s("seasons_on_hold")).toBool())
    return refuse(s("P0001"), s("Seasons are on hold: lift the hold before opening pre-season"));
  int open = 0;
  qsizetype proposed = 0;
  if (to == u"completed") {
    // Counts the stages that still wait for a result. One marked "no_results" is not waited for,
    // so it never stands in the way of completion.
    for (const QJsonObject& st : rowsOf(b, "stages", "season_id", id)) open += unraced(st) && !st.value(s("no_results")).toBool();
    const bool force = args.value(s("p_force")).toBool();
    // With 3 open stages and no force the answer is "P0001" naming the 3. With force the open
    // stages are accepted, but then a reason is needed, even if no stage is open.
    if (open > 0 && !force)
      return refuse(s("P0001"), s("%1 stages are not finished: force the completion with a reason").arg(open));
    if (force && args.value(s("p_reason")).toString().trimmed().isEmpty())
      return refuse(s("22023"), s("Forcing a completion needs a reason"));
    proposed = rowsOf(b, "season_movement_proposals", "season_id", id).size();
    // A movement row that exists is left alone, so a decision already taken is not reset to
    // pending. A new one is "pending" only if there are proposals; without them it is "none" and
    // blocks neither archiving nor the next set-up.
    if (!rowById(b, "season_movements", id, "season_id")) {
      const qsizetype moves = proposed;
      putRow(b, "season_movements",
             QJsonObject{{"season_id", id}, {"state", moves > 0 ? "pending" : "none"}, {"promoted", 0}, {"relegated", 0},
                         {"stayed", 0}, {"reason", QJsonValue()}, {"decided_at", QJsonValue()}},
             "season_id");
    }
  }
  // All refusals lie before the first write, so a refused transition leaves both the movement and
  // the season as they were.
  season->insert(s("status"), to);
  putRow(b, "seasons", *season);
  // The old and the new status each appear under two keys with the same value; a change must keep
  // the pairs equal.
  QJsonObject answer{{"season_id", id},   {"status", to},     {"previous_status", from},
                     {"season", season->value(s("name"))},
                     {"old_status", from}, {"new_status", to}};
  if (to == u"completed") {
    // Tells whether force was needed, not whether it was given: p_force with no open stage answers
    // forced false and 0 unfinished stages.
    const bool forced = open > 0;
    answer.insert(s("forced"), forced);
    answer.insert(s("unfinished_stages"), forced ? open : 0);
    answer.insert(s("movement_proposed"), double(proposed));
  }
  return FakeReply::json(answer);
}

FakeReply saveSeason(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_save_season", args, r,
                           {s("p_id"), s("p_name"), s("p_start"), s("p_end"), s("p_config"), s("p_max_race_lineup")}))
    return *refused;
  const QString name = args.value(s("p_name")).toString().trimmed();
  if (name.isEmpty()) return refuse(s("22023"), s("The season needs a name"));
  const QDate start = dateOf(args.value(s("p_start")));
  const QDate end = dateOf(args.value(s("p_end")));
  // The order is checked only when both dates are readable, so a season may be saved with one date
  // or none. Start and end on the same day are refused.
  if (start.isValid() && end.isValid() && !(start < end)) return refuse(s("22023"), s("The season must start before it ends"));
  const QJsonValue lineup = args.value(s("p_max_race_lineup"));
  // 1 and 20 are both allowed. Null or text is no number and is refused like a value out of range,
  // so the field cannot be left empty.
  if (!lineup.isDouble() || lineup.toDouble() < 1 || lineup.toDouble() > 20)
    return refuse(s("23514"), s("new row for relation \"seasons\" violates check constraint \"seasons_max_race_lineup_check\""));
  QJsonObject season;
  // A text id edits that season; anything else, such as null, creates one.
  if (args.value(s("p_id")).isString()) {
    const auto found = rowById(b, "seasons", args.value(s("p_id")).toString());
    if (!found) return refuse(s("P0002"), s("Season not found"));
    if (text(*found, "status") == u"archived") return refuse(s("P0001"), s("An archived season cannot be edited"));
    season = *found;
  } else {
    // A new season starts in "registration", the only status setupSeason() accepts, with
    // "setup_at" null so that readiness reports it as not set up.
    season = QJsonObject{{"id", newId()}, {"status", "registration"}, {"setup_at", QJsonValue()},
                         {"archived_at", QJsonValue()}, {"archive_reason", QJsonValue()}, {"config", QJsonObject{}}};
  }
  QJsonObject config = season.value(s("config")).toObject();
  // Merged key by key: given keys win, the others survive. Replacing the whole object would lose,
  // for example, the "calendar_template" that generateCalendar() stores there and a restart needs.
  const QJsonObject given = args.value(s("p_config")).toObject();
  for (auto it = given.begin(); it != given.end(); ++it) config.insert(it.key(), it.value());
  season.insert(s("name"), name);
  // A missing or unreadable date is stored as null, which the "basics" check of the readiness
  // report then shows as an error.
  season.insert(s("start_date"), start.isValid() ? QJsonValue(start.toString(Qt::ISODate)) : QJsonValue());
  season.insert(s("end_date"), end.isValid() ? QJsonValue(end.toString(Qt::ISODate)) : QJsonValue());
  season.insert(s("config"), config);
  season.insert(s("max_race_lineup"), lineup);
  putRow(b, "seasons", season);
  return FakeReply::json(season);
}

FakeReply setupSeason(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_setup_season", args, r, {s("p_next"), s("p_previous")})) return *refused;
  const QString next = args.value(s("p_next")).toString();
  // No previous season (null): the season already has its divisions and teams.
  const QString previous = args.value(s("p_previous")).toString();
  std::optional<QJsonObject> season = rowById(b, "seasons", next);
  // An empty `previous` is allowed, but an id that is given must exist, so a wrong one is not
  // taken for a first season.
  if (!season || (!previous.isEmpty() && !rowById(b, "seasons", previous)))
    return refuse(s("P0002"), s("Season not found"));
  if (text(*season, "status") != u"registration") return refuse(s("P0001"), s("Only a season in registration can be set up"));
  // Placed teams cannot change division: an undecided movement would be lost.
  if (!previous.isEmpty() && text(movementOf(b, previous), "state") == u"pending")
    return refuse(s("P0001"), s("Decide promotion / relegation of the previous season first"));
  int copied = 0;
  // Copied only into a season that has no divisions, so a second set-up or a copy made by hand
  // does not double them.
  if (!previous.isEmpty() && rowsOf(b, "divisions", "season_id", next).isEmpty())
    for (QJsonObject d : rowsOf(b, "divisions", "season_id", previous)) {
      // The copy needs its own id: with the old one putRow() would overwrite the previous season's
      // division and move it to the new season.
      d.insert(s("id"), newId());
      d.insert(s("season_id"), next);
      putRow(b, "divisions", d);
      ++copied;
    }
  // Divisions of two seasons have different ids, so the tier is what links them. A missing tier
  // counts as 1, and if two divisions share a tier the later row takes the teams.
  QHash<double, QString> byTier;
  for (const QJsonObject& d : rowsOf(b, "divisions", "season_id", next)) byTier.insert(d.value(s("tier")).toDouble(1), text(d, "id"));
  // Built over the divisions of every season, since the ids looked up below belong to the previous
  // one. It is read after the copy above, and an id it does not know counts as tier 1.
  QHash<QString, double> tierOf;
  for (const QJsonObject& d : rows(b, "divisions")) tierOf.insert(text(d, "id"), d.value(s("tier")).toDouble(1));
  // Where the previous season left each team: its enrolment, and after an
  // applied promotion / relegation the division the movement put it in.
  QList<QPair<QString, double>> teamTiers;
  QSet<QString> moved;
  // The proposals come first and mark their teams as moved, so the enrolment loop below cannot add
  // the same team again with its old tier. A skipped movement is not read, and its teams stay in
  // their tiers.
  if (!previous.isEmpty() && text(movementOf(b, previous), "state") == u"applied")
    for (const QJsonObject& p : rowsOf(b, "season_movement_proposals", "season_id", previous)) {
      // The first proposal of a team counts; a later one for the same team is passed over.
      if (moved.contains(text(p, "team_id"))) continue;
      moved.insert(text(p, "team_id"));
      teamTiers.append({text(p, "team_id"), tierOf.value(text(p, "to_division_id"), 1)});
    }
  for (const QJsonObject& e : rowsOf(b, "team_division_enrollments", "season_id", previous))
    if (!moved.contains(text(e, "team_id"))) teamTiers.append({text(e, "team_id"), tierOf.value(text(e, "division_id"), 1)});
  // Teams that already have an enrolment in the new season keep it, whatever tier they come from.
  // This also makes a repeated set-up add nobody twice.
  QSet<QString> placed;
  for (const QJsonObject& e : rowsOf(b, "team_division_enrollments", "season_id", next)) placed.insert(text(e, "team_id"));
  int newlyPlaced = 0;
  QJsonArray unplaced;
  for (const auto& [team, tier] : teamTiers) {
    // A team promoted from tier 2 to tier 1 looks up tier 1 here and gets the new season's
    // division of that tier.
    const QString division = byTier.value(tier);
    if (placed.contains(team)) continue;
    // No division of that tier in the new season: the team is reported for the admin to place, and
    // since it never enters `placed` it gets no slate either.
    if (division.isEmpty()) {
      unplaced.append(team);
      continue;
    }
    putRow(b, "team_division_enrollments",
           QJsonObject{{"id", newId()}, {"team_id", team}, {"division_id", division}, {"season_id", next},
                       {"status", "active"}});
    placed.insert(team);
    ++newlyPlaced;
  }
  // Every placed team gets one slate, also a team placed before this call. Teams that have one are
  // passed over, so a repeated set-up generates 0.
  QSet<QString> slated;
  for (const QJsonObject& sl : rowsOf(b, "season_slates", "season_id", next)) slated.insert(text(sl, "team_id"));
  int slates = 0;
  // Slate rows carry no id, so they are appended to a copy of the table and written back once
  // instead of going through putRow().
  QJsonArray allSlates = b.table(s("season_slates"));
  for (const QString& team : placed) {
    if (slated.contains(team)) continue;
    allSlates.append(QJsonObject{{"season_id", next}, {"team_id", team}});
    ++slates;
  }
  b.setTable(s("season_slates"), allSlates);
  // Stamped on every successful set-up, also one without a previous season; the "setup" check of
  // the readiness report looks at nothing else.
  season->insert(s("setup_at"), nowText());
  putRow(b, "seasons", *season);
  // Counted after the writes, so these are the season's totals, while the keys added below tell
  // what this call did. With 10 active teams already placed and 2 added, "teams_placed" is 12 and
  // "enrollments_created" is 2.
  QJsonObject answer = setupCounts(b, next);
  answer.insert(s("divisions_copied"), copied);
  answer.insert(s("enrollments_created"), newlyPlaced);
  answer.insert(s("slates_generated"), slates);
  answer.insert(s("teams_unplaced"), double(unplaced.size()));
  answer.insert(s("unplaced_team_ids"), unplaced);
  return FakeReply::json(answer);
}

// --- divisions ------------------------------------------------------------------------

FakeReply copyDivisions(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_copy_divisions", args, r, {s("p_season"), s("p_from")})) return *refused;
  const QString to = args.value(s("p_season")).toString();
  // Refused rather than merged, so tiers cannot end up twice in a season. A source season without
  // divisions is no error and answers copied 0.
  if (!rowsOf(b, "divisions", "season_id", to).isEmpty())
    return refuse(s("P0001"), s("The season already has divisions"));
  int copied = 0;
  for (QJsonObject d : rowsOf(b, "divisions", "season_id", args.value(s("p_from")).toString())) {
    // A fresh id keeps the source season's division in place, because putRow() replaces by id.
    d.insert(s("id"), newId());
    d.insert(s("season_id"), to);
    putRow(b, "divisions", d);
    ++copied;
  }
  return FakeReply::json(QJsonObject{{"copied", copied}, {"season_id", to}});
}

FakeReply saveDivision(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_save_division", args, r,
                           {s("p_id"), s("p_season"), s("p_name"), s("p_tier"), s("p_promotion_spots"),
                            s("p_relegation_spots"), s("p_min_roster_size"), s("p_max_roster_size"),
                            s("p_min_rider_zrs"), s("p_max_rider_zrs"), s("p_min_team_zrs_total"),
                            s("p_max_team_zrs_total"), s("p_salary_cap_credits"), s("p_prize_pool")}))
    return *refused;
  // Null or text reads as 0. A missing tier therefore fails its check, while missing promotion or
  // relegation spots pass theirs.
  const auto num = [&](const char* key) { return args.value(s(key)).toDouble(); };
  // True when a pair of bounds is the wrong way round. Either bound may be null, meaning open, and
  // then the pair passes. Minimum 6 with maximum 4 is refused; 6 with 6 or 6 with null is fine.
  const auto below = [&](const char* low, const char* high) {
    const QJsonValue a = args.value(s(low));
    const QJsonValue z = args.value(s(high));
    return a.isDouble() && z.isDouble() && a.toDouble() > z.toDouble();
  };
  // The input checks come before the season and division lookups, so a bad value is reported first
  // even when the id is unknown too.
  if (args.value(s("p_name")).toString().trimmed().isEmpty()) return refuse(s("22023"), s("A division needs a name"));
  if (num("p_tier") < 1) return checkFailed("divisions_tier_check");
  if (num("p_promotion_spots") < 0 || num("p_relegation_spots") < 0) return checkFailed("divisions_spots_check");
  if (below("p_min_roster_size", "p_max_roster_size")) return checkFailed("divisions_roster_size_check");
  if (below("p_min_rider_zrs", "p_max_rider_zrs")) return checkFailed("divisions_rider_zrs_check");
  if (below("p_min_team_zrs_total", "p_max_team_zrs_total")) return checkFailed("divisions_team_zrs_check");
  const QString season = args.value(s("p_season")).toString();
  if (!rowById(b, "seasons", season)) return refuse(s("P0002"), s("Season not found"));
  QJsonObject row;
  // A text id edits the row found and keeps the columns that have no parameter; anything else
  // starts a new row with a new id.
  if (args.value(s("p_id")).isString()) {
    const auto found = rowById(b, "divisions", args.value(s("p_id")).toString());
    if (!found) return refuse(s("P0002"), s("Division not found"));
    row = *found;
  } else {
    row.insert(s("id"), newId());
  }
  row.insert(s("season_id"), season);
  // Each parameter becomes the column of the same name without "p_", so "p_tier" fills "tier".
  // Nulls are written as well, which is how a bound is cleared. A new parameter needs no line
  // here, only a place in the signature above.
  for (auto it = args.begin(); it != args.end(); ++it)
    if (it.key() != u"p_id" && it.key() != u"p_season") row.insert(it.key().mid(2), it.value());
  // Must follow the loop, which has just stored the name untrimmed.
  row.insert(s("name"), args.value(s("p_name")).toString().trimmed());
  putRow(b, "divisions", row);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply deleteDivision(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_delete_division", args, r, {s("p_id")})) return *refused;
  const QString id = args.value(s("p_id")).toString();
  // Any enrolment row blocks the deletion, whatever its status, so no enrolment is left pointing
  // at a missing division. An unknown id removes nothing and still answers null.
  if (!rowsOf(b, "team_division_enrollments", "division_id", id).isEmpty())
    return refuse(s("P0001"), s("Teams are still placed in this division"));
  removeRows(b, "divisions", [&](const QJsonObject& d) { return text(d, "id") == id; });
  return FakeReply::json(QJsonValue::Null);
}

// --- calendar -------------------------------------------------------------------------

QJsonArray routeOptions(const FakeBackend& b, const QString& type, double minKm, double maxKm) {
  QJsonArray out;
  for (const QJsonObject& route : rows(b, "calendar_routes")) {
    // Only routes that list the stage type are offered; a route may list several.
    if (!route.value(s("stage_types")).toArray().contains(type)) continue;
    const double lapKm = route.value(s("lap_km")).toDouble(1);
    const bool lap = route.value(s("lap")).toBool();
    // A lap route is ridden as often as it takes to reach the minimum: 25 km on a 10 km lap gives
    // ceil(2.5) = 3 laps. The lower bound of 1 covers a minimum of 0, and a route that is no lap
    // is ridden once.
    const int laps = lap && lapKm > 0 ? std::max(1, int(std::ceil(minKm / lapKm))) : 1;
    // Rounded to a tenth of a kilometre before the range test, so the range is judged by the
    // distance that is shown: 27.34 km becomes 27.3.
    const double total = std::round(laps * lapKm * 10) / 10;
    // Routes outside the range stay in the list, marked by "in_range". A 20 km lap for 25 to 30 km
    // takes 2 laps, makes 40 km and is marked false.
    out.append(QJsonObject{{"route_id", route.value(s("route_id"))},
                           {"world", route.value(s("world"))},
                           {"name", route.value(s("name"))},
                           {"laps", laps},
                           {"total_km", total},
                           {"in_range", total >= minKm && total <= maxKm},
                           {"lap", lap},
                           {"event_only", route.value(s("event_only")).toBool()},
                           {"elevation_m", route.value(s("elevation_m"))},
                           {"route_class", route.value(s("route_class"))},
                           {"supports_tt", route.value(s("supports_tt")).toBool()}});
  }
  return out;
}

FakeReply calendarRoutes(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_calendar_routes", args, r, {s("p_stage_type"), s("p_min_km"), s("p_max_km")}))
    return *refused;
  return FakeReply::json(routeOptions(b, args.value(s("p_stage_type")).toString(), args.value(s("p_min_km")).toDouble(),
                                      args.value(s("p_max_km")).toDouble()));
}

// The stages a template places from `first` on, numbered after `after`.
QJsonArray placeStages(const FakeBackend& b, const QJsonObject& season, const QJsonObject& t, const QDate& first,
                       int after) {
  QStringList types;
  QList<QJsonObject> planned;
  const QJsonValue plan = t.value(s("plan"));
  // An explicit plan fixes the order and the types, with "flat" for an entry that names none.
  // Without one the mix gives a number per type.
  if (plan.isArray()) {
    for (const QJsonValue& e : plan.toArray()) {
      planned.append(e.toObject());
      types.append(e.toObject().value(s("type")).toString(s("flat")));
    }
  } else {
    // The types come in the fixed order of this list, not shuffled: 2 flat and 1 hilly give flat,
    // flat, hilly. Each number is held between 0 and 40.
    const QJsonObject mix = t.value(s("mix")).toObject();
    for (const char* key : {"flat", "hilly", "mountainous", "time_trial", "team_time_trial"})
      for (int i = 0; i < std::clamp(mix.value(s(key)).toInt(), 0, 40); ++i) types.append(s(key));
  }
  // Weekdays are numbered as QDate::dayOfWeek() does it, 1 for Monday to 7 for Sunday, so they
  // compare directly in the loop below.
  QSet<int> days;
  for (const QJsonValue& d : t.value(s("weekdays")).toArray()) days.insert(d.toInt());
  QSet<QDate> skip;
  for (const QJsonValue& d : t.value(s("skip_dates")).toArray()) skip.insert(dateOf(d));
  const QJsonArray distance = t.value(s("distance_km")).toArray();
  // The range counts only as a pair; any other size falls back to 25 to 45 km.
  const double minKm = distance.size() == 2 ? distance[0].toDouble() : 25;
  const double maxKm = distance.size() == 2 ? distance[1].toDouble() : 45;
  const QTime at = QTime::fromString(t.value(s("local_time")).toString(), s("H:mm"));
  const int deadline = t.value(s("deadline_hours")).toInt(24);
  const QString zone = seasonZone(b, season);
  QJsonArray out;
  QDate day = first;
  // Walks day by day, and `n` moves on only when a stage is placed. Starting on a Monday with
  // weekdays 2 and 4, the first stage falls on Tuesday and the second on Thursday. The 800-day
  // limit ends the walk, so fewer stages than planned may come back.
  for (int n = 0; n < types.size() && days.size() > 0 && day.isValid() && day < first.addDays(800); day = day.addDays(1)) {
    if (!days.contains(day.dayOfWeek()) || skip.contains(day)) continue;
    const QString type = types[n];
    const QJsonArray options = routeOptions(b, type, minKm, maxKm);
    // Takes the options in turn, so stages vary without chance and a preview equals the later run.
    // With 3 options the stage at n = 4 gets index 1. No option leaves an empty route.
    QJsonObject route = options.isEmpty() ? QJsonObject{} : options[n % options.size()].toObject();
    // A planned route replaces the one taken in turn if it suits the stage type. It is looked up
    // with the range 0 to 1e9, so it is ridden for one lap and counts as in range whatever the
    // template's distances say.
    if (n < planned.size() && planned[n].value(s("route_id")).isDouble())
      for (const QJsonValue& o : routeOptions(b, type, 0, 1e9))
        if (o.toObject().value(s("route_id")) == planned[n].value(s("route_id"))) route = o.toObject();
    // Holds the league's wall time; UTC serves only as a label that adds no shift of its own. The
    // next line takes off the zone's offset to get the real start: 20:00 in Copenhagen is 18:00
    // UTC in July and 19:00 UTC in January.
    QDateTime wall(day, at.isValid() ? at : QTime(20, 0), Qt::UTC);
    const QDateTime start = wall.addSecs(-zoneOffsetSeconds(day, zone));
    // Numbers follow the last stage kept: after = 4 and n = 0 give stage 5. The deadline is the
    // wall time less the hours, so 24 hours before 20:00 is 20:00 the day before. Without a route
    // the stage takes its type's name, 1 lap and 0 km, and counts as in range.
    out.append(QJsonObject{{"stage_number", after + n + 1},
                           {"name", route.value(s("name")).toString(typeName(type))},
                           {"stage_type", type},
                           {"route_id", route.value(s("route_id"))},
                           {"world", route.value(s("world"))},
                           {"laps", route.value(s("laps")).toInt(1)},
                           {"distance_km", route.value(s("total_km")).toDouble()},
                           {"elevation_m", route.value(s("elevation_m")).toInt()},
                           {"race_local", wall.toString(s("yyyy-MM-dd HH:mm"))},
                           {"deadline_local", wall.addSecs(-3600LL * deadline).toString(s("yyyy-MM-dd HH:mm"))},
                           {"local_date", day.toString(Qt::ISODate)},
                           {"race_date", start.toString(Qt::ISODate)},
                           {"in_range", route.value(s("in_range")).toBool(true)},
                           {"source", plan.isArray() ? "plan" : "auto"},
                           {"route_class", route.value(s("route_class"))},
                           {"lap_route", route.value(s("lap")).toBool()}});
    ++n;
  }
  return out;
}

// A generated stage races in every division of its season: one league race
// (a division mapping) per division, categories lettered by tier, so that it
// can be published once its event ids are in (or without them, as warnings).
void insertStages(FakeBackend& b, const QString& seasonId, const QJsonArray& placed) {
  QList<QJsonObject> divisions = rowsOf(b, "divisions", "season_id", seasonId);
  // Sorted by tier because the category letter below comes from the position in this list: the
  // lowest tier number gets A, the next B.
  std::stable_sort(divisions.begin(), divisions.end(), [](const QJsonObject& x, const QJsonObject& y) {
    return x.value(s("tier")).toDouble() < y.value(s("tier")).toDouble();
  });
  // Read once, extended in memory and written back after the loop. A caller that replaces stages
  // must therefore run removeStages() first, since that rewrites the same table.
  QJsonArray mappings = b.table(s("stage_divisions"));
  for (const QJsonValue& v : placed) {
    const QJsonObject p = v.toObject();
    const QString stageId = newId();
    // The letter stops at Z: position 0 gives A, and position 25 and all later ones give Z. The
    // event columns start as null.
    for (qsizetype i = 0; i < divisions.size(); ++i)
      mappings.append(QJsonObject{{"id", newId()}, {"stage_id", stageId}, {"division_id", divisions[i].value(s("id"))},
                                  {"zp_category", QString(QChar(u'A' + int(std::min<qsizetype>(i, 25))))},
                                  {"zwift_event_id", QJsonValue()}, {"zwift_event_url", QJsonValue()}});
    // Stored as "draft" without "published_at", which is what the readiness report counts as not
    // yet published.
    putRow(b, "stages",
           QJsonObject{{"id", stageId}, {"season_id", seasonId}, {"stage_number", p.value(s("stage_number"))},
                       {"name", p.value(s("name"))}, {"route_name", p.value(s("name"))},
                       {"route_id", p.value(s("route_id"))}, {"stage_type", p.value(s("stage_type"))},
                       {"race_date", p.value(s("race_date"))}, {"lineup_deadline", QJsonValue()},
                       {"status", "draft"}, {"world", p.value(s("world"))}, {"distance_km", p.value(s("distance_km"))},
                       {"elevation_m", p.value(s("elevation_m"))}, {"laps", p.value(s("laps"))},
                       {"cancelled_at", QJsonValue()}, {"no_results", false}});
  }
  b.setTable(s("stage_divisions"), mappings);
}

FakeReply generateCalendar(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_generate_calendar", args, r,
                           {s("p_season"), s("p_template"), s("p_dry_run"), s("p_replace_unraced")}))
    return *refused;
  const QString id = args.value(s("p_season")).toString();
  std::optional<QJsonObject> season = rowById(b, "seasons", id);
  if (!season) return refuse(s("P0002"), s("Season not found"));
  const QJsonObject t = args.value(s("p_template")).toObject();
  const QDate first = dateOf(t.value(s("first_race")));
  if (!first.isValid()) return refuse(s("22023"), s("The template needs a first race"));
  // What the generator itself checks before it places anything.
  if (text(*season, "status") == u"completed" || text(*season, "status") == u"archived")
    return refuse(s("P0001"), s("A finished season gets no new calendar"));
  if (t.value(s("weekdays")).toArray().isEmpty()) return refuse(s("22023"), s("Pick at least one race day"));
  // Whole numbers only: 0, 8, 2.5 or the text "3" are all refused. Without this placeStages()
  // would look for days that never come.
  for (const QJsonValue& d : t.value(s("weekdays")).toArray())
    if (!d.isDouble() || d.toDouble() < 1 || d.toDouble() > 7 || d.toDouble() != std::floor(d.toDouble()))
      return refuse(s("22023"), s("Weekdays run from 1 (Monday) to 7 (Sunday)"));
  if (!QTime::fromString(t.value(s("local_time")).toString(), s("H:mm")).isValid())
    return refuse(s("22023"), s("The start time must be HH:MM"));
  // A plan is measured by its length, otherwise by the template's "stages". A missing number reads
  // as 0 and is refused.
  const int wanted = t.value(s("plan")).isArray() ? int(t.value(s("plan")).toArray().size()) : t.value(s("stages")).toInt();
  if (wanted < 1 || wanted > 40) return refuse(s("22023"), s("A calendar has 1-40 stages"));
  // Read without a default, so a template that leaves the deadline out is refused here, although
  // placeStages() would take 24 hours.
  const int deadlineHours = t.value(s("deadline_hours")).toInt();
  if (deadlineHours < 1 || deadlineHours > 336) return refuse(s("22023"), s("The line-up deadline must be 1-336 hours"));
  const bool dryRun = args.value(s("p_dry_run")).toBool();
  const bool replace = args.value(s("p_replace_unraced")).toBool();
  QJsonArray blockers;
  QJsonArray warnings;
  int kept = 0;
  int replaced = 0;
  int lastKept = 0;
  for (const QJsonObject& st : rowsOf(b, "stages", "season_id", id)) {
    const bool locked = text(st, "status") == u"racing" || text(st, "status") == u"results_pending" ||
                        text(st, "status") == u"lineup_locked";
    // A stage stays if it is raced or cancelled, if nothing is to be replaced, or if its line-ups
    // are locked. Only the last kind, met while replacing, is also a blocker; raced and cancelled
    // stages are kept without complaint.
    if (!unraced(st) || (replace && locked) || !replace) {
      ++kept;
      // The highest number kept, not the count, since gaps are possible: keeping stages 1, 2 and 5
      // makes the first new one number 6.
      lastKept = std::max(lastKept, st.value(s("stage_number")).toInt());
      if (replace && locked && unraced(st))
        blockers.append(QJsonObject{{"stage_number", st.value(s("stage_number"))}, {"name", st.value(s("name"))},
                                    {"detail", s("its line-ups are locked")}});
    } else {
      ++replaced;
    }
  }
  if (!replace && kept > 0)
    warnings.append(s("The season already has %1 stages: the new ones follow them").arg(kept));
  // Placed before anything is written, so a dry run and a real run with the same arguments list
  // the same stages.
  const QJsonArray placed = placeStages(b, *season, t, first, lastKept);
  for (const QJsonValue& p : placed)
    if (!p.toObject().value(s("in_range")).toBool())
      warnings.append(s("Stage %1 is outside the distance range").arg(p.toObject().value(s("stage_number")).toInt()));
  if (placed.isEmpty()) warnings.append(s("No stage could be placed"));
  // A dry run returns the blockers in its answer, while a real run is refused because of them
  // before its first write.
  if (!dryRun) {
    if (!blockers.isEmpty()) return refuse(s("P0001"), s("Some stages cannot be replaced"));
    // Drops the same stages the loop above counted as replaced. It must come before
    // insertStages(): the new drafts are unraced too and would be removed with the old ones.
    if (replace)
      removeStages(b, [&](const QJsonObject& st) {
        return text(st, "season_id") == id && unraced(st) && text(st, "status") != u"racing" &&
               text(st, "status") != u"results_pending" && text(st, "status") != u"lineup_locked";
      });
    insertStages(b, id, placed);
    // Keeps the template in the season, where a restart in "regenerate" mode reads it. A dry run
    // does not store it.
    QJsonObject config = season->value(s("config")).toObject();
    config.insert(s("calendar_template"), t);
    season->insert(s("config"), config);
    putRow(b, "seasons", *season);
  }
  // "replaced" is the number of stages that went, or in a dry run would go; "kept" counts the ones
  // that stay.
  return FakeReply::json(QJsonObject{{"dry_run", dryRun},
                                     {"stages", placed},
                                     {"warnings", warnings},
                                     {"replaced", replace ? replaced : 0},
                                     {"replace_blockers", blockers},
                                     {"timezone", seasonZone(b, *season)},
                                     {"kept", kept},
                                     {"on_hold", settings(b).value(s("seasons_on_hold")).toBool()},
                                     {"template", t}});
}

// --- holds, ticks, restarts -------------------------------------------------------------

int overdueStages(const FakeBackend& b) {
  int overdue = 0;
  const QDateTime now = clock().nowDateTime();
  for (const QJsonObject& season : rows(b, "seasons")) {
    // Only seasons in pre-season or active count: in the other statuses a start that has passed is
    // not overdue.
    if (text(season, "status") != u"pre_season" && text(season, "status") != u"active") continue;
    for (const QJsonObject& st : rowsOf(b, "stages", "season_id", text(season, "id"))) {
      // A stage without a readable start is never overdue, and one starting exactly now is not
      // yet.
      const QDateTime at = QDateTime::fromString(text(st, "race_date"), Qt::ISODate);
      overdue += unraced(st) && at.isValid() && at < now;
    }
  }
  return overdue;
}

FakeReply setOnHold(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_set_seasons_on_hold", args, r, {s("p_on"), s("p_reason"), s("p_dry_run")}))
    return *refused;
  // Asked for in a dry run as well, so the preview refuses what the real call would refuse.
  if (args.value(s("p_reason")).toString().trimmed().isEmpty()) return refuse(s("22023"), s("A reason is required"));
  QJsonObject row = settings(b);
  const bool was = row.value(s("seasons_on_hold")).toBool();
  const bool on = args.value(s("p_on")).toBool();
  const bool dryRun = args.value(s("p_dry_run")).toBool();
  if (!dryRun) {
    row.insert(s("seasons_on_hold"), on);
    row.insert(s("updated_at"), nowText());
    // Creates the "default" row when the league has no settings yet, because settings() then hands
    // out a row with that id.
    putRow(b, "league_settings", row);
  }
  // A dry run reports the current flag as "seasons_on_hold" and changed false. A real call that
  // sets a hold already in place also answers changed false, since `was` equals `on`.
  return FakeReply::json(QJsonObject{{"seasons_on_hold", dryRun ? was : on},
                                     {"was_on_hold", was},
                                     {"changed", !dryRun && was != on},
                                     {"dry_run", dryRun},
                                     {"overdue_stages", overdueStages(b)}});
}

FakeReply stageTick(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  // The procedure takes no parameters at all, so any argument is answered as an unknown function.
  if (auto refused = guard(b, "fn_admin_run_stage_tick", args, r, {})) return *refused;
  // The demo league's stages already carry the statuses of their dates.
  return FakeReply::json(QJsonObject{{"changed", 0}, {"errors", QJsonArray{}}});
}

// The league wall time of a stored start ("yyyy-MM-dd HH:mm"), "" when unreadable.
QString wallText(const QJsonValue& raceDate, const QString& zone) {
  // The reverse of the step in placeStages(): the offset is added to UTC, so a start of 18:00 UTC
  // in July reads "20:00" in Copenhagen.
  const QDateTime at = QDateTime::fromString(raceDate.toString(), Qt::ISODate);
  if (!at.isValid()) return {};
  const QDateTime utc = at.toUTC();
  QDateTime wall = utc.addSecs(zoneOffsetSeconds(utc.date(), zone));
  wall.setTimeSpec(Qt::UTC);
  return wall.toString(s("yyyy-MM-dd HH:mm"));
}

// The same league wall time `days` calendar days later, as a stored start.
QString shiftedStart(const QJsonValue& raceDate, qint64 days, const QString& zone) {
  // Goes through the wall time because the two days may have different offsets. A Copenhagen start
  // of 18:00 UTC in summer is 20:00 there; moved into winter it is stored as 19:00 UTC and still
  // starts at 20:00. Adding whole days to the UTC time would give 19:00. An unreadable start comes
  // back as it was.
  const QDateTime at = QDateTime::fromString(raceDate.toString(), Qt::ISODate);
  if (!at.isValid()) return raceDate.toString();
  const QDateTime utc = at.toUTC();
  const QDateTime wall = utc.addSecs(zoneOffsetSeconds(utc.date(), zone));
  const QDate day = wall.date().addDays(days);
  const QDateTime moved(day, wall.time(), Qt::UTC);
  return moved.addSecs(-zoneOffsetSeconds(day, zone)).toString(Qt::ISODate);
}

FakeReply restart(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_admin_restart_season", args, r, {s("p_season"), s("p_mode"), s("p_dry_run")},
                           {s("p_first_race")}))
    return *refused;
  const QString id = args.value(s("p_season")).toString();
  std::optional<QJsonObject> season = rowById(b, "seasons", id);
  if (!season) return refuse(s("P0002"), s("Season not found"));
  if (text(*season, "status") == u"archived") return refuse(s("P0001"), s("An archived season cannot be restarted"));
  const QString mode = args.value(s("p_mode")).toString();
  if (mode != u"shift" && mode != u"regenerate" && mode != u"clear") return refuse(s("22023"), s("Unknown restart mode"));
  const QDate first = dateOf(args.value(s("p_first_race")));
  // Clearing places nothing and so needs no date; the other two modes do.
  if (mode != u"clear" && !first.isValid()) return refuse(s("22023"), s("Pick the first race date"));
  const QString zone = seasonZone(b, *season);
  const QDateTime nowUtc = clock().nowDateTime().toUTC();
  // Today as the league sees it: 23:30 UTC in July is already the next day in Copenhagen, so the
  // earliest date allowed moves on with it.
  const QDate leagueToday = nowUtc.addSecs(zoneOffsetSeconds(nowUtc.date(), zone)).date();
  // Today itself is refused. The test also applies to "clear" when a date is sent along.
  if (first.isValid() && first <= leagueToday) return refuse(s("22023"), s("The first race must be after today"));
  const QJsonValue stored = season->value(s("config")).toObject().value(s("calendar_template"));
  if (mode == u"regenerate" && !stored.isObject()) return refuse(s("P0001"), s("The season has no calendar template"));
  const bool dryRun = args.value(s("p_dry_run")).toBool();
  QList<QJsonObject> stages = rowsOf(b, "stages", "season_id", id);
  // The order matters for "shift", which measures from the first stage it keeps.
  std::sort(stages.begin(), stages.end(), [](const QJsonObject& x, const QJsonObject& y) {
    return x.value(s("stage_number")).toInt() < y.value(s("stage_number")).toInt();
  });
  // Line-ups are matched by their stage, not by season, so the ids are taken now, before
  // removeStages() could drop the stages.
  QSet<QString> stageIds;
  for (const QJsonObject& st : stages) stageIds.insert(text(st, "id"));
  const auto inSeason = [&](const QJsonObject& row) { return text(row, "season_id") == id; };
  const auto ofStages = [&](const QJsonObject& row) { return stageIds.contains(text(row, "stage_id")); };
  // Everything is counted before anything is removed, so a dry run gives the same numbers as the
  // real restart.
  QJsonObject counts;
  const QList<QJsonObject> results = rows(b, "stage_results");
  counts.insert(s("stage_results"), int(std::count_if(results.begin(), results.end(), inSeason)));
  const QList<QJsonObject> standings = rows(b, "team_standings");
  counts.insert(s("team_standings"), int(std::count_if(standings.begin(), standings.end(), inSeason)));
  const QList<QJsonObject> jerseys = rows(b, "jersey_standings");
  counts.insert(s("jersey_standings"), int(std::count_if(jerseys.begin(), jerseys.end(), inSeason)));
  const QList<QJsonObject> lineups = rows(b, "stage_lineups");
  counts.insert(s("stage_lineups"), int(std::count_if(lineups.begin(), lineups.end(), ofStages)));
  // These three are reported as 0, and the restart touches no rows for them.
  counts.insert(s("race_results"), 0);
  counts.insert(s("league_races"), 0);
  counts.insert(s("race_briefings"), 0);
  // A set, so a team with two enrolments in the season counts once.
  QSet<QString> teams;
  for (const QJsonObject& e : rowsOf(b, "team_division_enrollments", "season_id", id)) teams.insert(text(e, "team_id"));
  counts.insert(s("teams_points_reset"), int(teams.size()));
  QJsonArray listed;
  QList<QJsonObject> moved;
  if (mode == u"shift") {
    QList<QJsonObject> kept;
    // Cancelled stages are left out of the shift: they keep their row, date and status and are not
    // listed.
    for (const QJsonObject& st : stages)
      if (text(st, "status") != u"cancelled" && !isSet(st, "cancelled_at")) kept.append(st);
    const QString base = kept.isEmpty() ? QString() : wallText(kept.first().value(s("race_date")), zone);
    // One distance for all stages, from the first kept stage's league date to the new first date.
    // If that stage was on the 3rd and the new date is the 17th, every stage moves 14 days, so
    // gaps and start times stay. With no stage kept it is 0.
    const qint64 days = base.isEmpty() ? 0 : QDate::fromString(base.left(10), Qt::ISODate).daysTo(first);
    int reset = 0;
    for (QJsonObject st : kept) {
      // Taken before the date is overwritten below, as the answer shows both times.
      const QString before = wallText(st.value(s("race_date")), zone);
      // A stage without a date has nothing to shift: it is put back unchanged and is not in the
      // list.
      if (!isSet(st, "race_date")) {
        moved.append(st);
        continue;
      }
      st.insert(s("race_date"), shiftedStart(st.value(s("race_date")), days, zone));
      // Any other status belongs to a race that was under way or done, and its results are about
      // to go, so the stage opens again as "upcoming". A draft stays a draft and still has to be
      // published.
      if (text(st, "status") != u"upcoming" && text(st, "status") != u"draft") {
        ++reset;
        st.insert(s("status"), s("upcoming"));
      }
      listed.append(QJsonObject{{"stage_number", st.value(s("stage_number"))},
                                {"name", st.value(s("name"))},
                                {"race_local_before", before.isEmpty() ? QJsonValue() : QJsonValue(before)},
                                {"race_local_after", wallText(st.value(s("race_date")), zone)}});
      moved.append(st);
    }
    // In this mode only the kept stages count; the other modes count all of them, because all are
    // removed.
    counts.insert(s("stages"), int(kept.size()));
    counts.insert(s("stages_reset"), reset);
  } else {
    counts.insert(s("stages"), int(stages.size()));
    if (mode == u"regenerate") {
      // Numbered from 1, since no old stage survives. This placement serves the answer only; the
      // write below places again from the same inputs and so inserts the stages listed here.
      const QJsonArray placed = placeStages(b, *season, stored.toObject(), first, 0);
      counts.insert(s("stages_generated"), int(placed.size()));
      for (const QJsonValue& p : placed)
        listed.append(QJsonObject{{"stage_number", p.toObject().value(s("stage_number"))},
                                  {"name", p.toObject().value(s("name"))},
                                  {"race_local", p.toObject().value(s("race_local"))}});
    }
  }
  const QString status = text(*season, "status");
  // A running season is paused once its results are gone, and transition_season lets it go from
  // there back to "active". Other statuses stay, so a completed season remains completed.
  const QString after = status == u"active" || status == u"transfer_window" ? s("paused") : status;
  if (!dryRun) {
    // Results, standings and line-ups go in every mode, "shift" included; only the stages are
    // treated differently below.
    removeRows(b, "stage_results", inSeason);
    removeRows(b, "team_standings", inSeason);
    removeRows(b, "jersey_standings", inSeason);
    removeRows(b, "stage_lineups", ofStages);
    if (mode == u"shift") {
      for (const QJsonObject& st : moved) putRow(b, "stages", st);
    } else {
      // Before insertStages(), or the new stages, which belong to the same season, would be
      // removed along with the old.
      removeStages(b, inSeason);
      if (mode == u"regenerate") insertStages(b, id, placeStages(b, *season, stored.toObject(), first, 0));
    }
    season->insert(s("status"), after);
    putRow(b, "seasons", *season);
  }
  // "stages_affected" counts every stage the season had. With 8 stages of which 1 is cancelled, a
  // shift answers 8 here and 7 under counts.
  QJsonObject answer{{"season", season->value(s("name"))},
                     {"status_after", after},
                     {"mode", mode},
                     {"counts", counts},
                     {"stages", listed},
                     {"timezone", zone},
                     {"on_hold", settings(b).value(s("seasons_on_hold")).toBool()},
                     {"stages_affected", double(stages.size())},
                     {"dry_run", dryRun}};
  if (first.isValid()) answer.insert(s("first_race"), first.toString(Qt::ISODate));
  return FakeReply::json(answer);
}

// --- archives -------------------------------------------------------------------------------

FakeReply archiveSeason(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "archive_season", args, r, {s("p_season")}, {s("p_reason")})) return *refused;
  const QString id = args.value(s("p_season")).toString();
  std::optional<QJsonObject> season = rowById(b, "seasons", id);
  if (!season) return refuse(s("P0002"), s("Season not found"));
  if (text(*season, "status") != u"completed") return refuse(s("P0001"), s("Only a completed season can be archived"));
  // Undecided is the only state that blocks: "none", "applied" and "skipped" all pass, the same
  // rule movementOf() reports as "can_archive".
  if (text(movementOf(b, id), "state") == u"pending")
    return refuse(s("P0001"), s("Decide promotion / relegation before archiving this season"));
  const QString archiveId = newId();
  const QJsonValue reason = args.value(s("p_reason"));
  // The snapshot holds only the status. The season's stages, divisions and results stay in their
  // tables, so restoring has nothing to copy back.
  putRow(b, "season_archives",
         QJsonObject{{"id", archiveId}, {"season_id", id}, {"season_name", season->value(s("name"))},
                     {"archived_at", nowText()}, {"reason", reason.isString() ? reason : QJsonValue()},
                     {"restorable", true}, {"snapshot", QJsonObject{{"status", "completed"}}}});
  season->insert(s("status"), s("archived"));
  season->insert(s("archived_at"), nowText());
  season->insert(s("archive_reason"), reason.isString() ? reason : QJsonValue());
  putRow(b, "seasons", *season);
  // The id of the archive row, not of the season; it is what the restore procedure takes as
  // "p_archive".
  return FakeReply::json(archiveId);
}

FakeReply restoreArchive(FakeBackend& b, const QJsonObject& args, const FakeRequest& r) {
  if (auto refused = guard(b, "fn_restore_season_archive", args, r, {s("p_archive")})) return *refused;
  const std::optional<QJsonObject> archive = rowById(b, "season_archives", args.value(s("p_archive")).toString());
  if (!archive) return refuse(s("P0002"), s("Archive not found"));
  if (!archive->value(s("restorable")).toBool()) return refuse(s("P0001"), s("This archive can no longer be restored"));
  // The season may have been removed since; then the restore is refused and the archive row stays.
  std::optional<QJsonObject> season = rowById(b, "seasons", text(*archive, "season_id"));
  if (!season) return refuse(s("P0002"), s("The archived season is gone"));
  // Always back to "completed", the only status a season can be archived from, with both archive
  // columns cleared.
  season->insert(s("status"), s("completed"));
  season->insert(s("archived_at"), QJsonValue());
  season->insert(s("archive_reason"), QJsonValue());
  putRow(b, "seasons", *season);
  // The archive row goes with the restore, so it cannot be restored twice, and archiving the
  // season again makes a new row with a new id.
  removeRows(b, "season_archives", [&](const QJsonObject& a) { return text(a, "id") == text(*archive, "id"); });
  return FakeReply::json(QJsonValue::Null);
}

// Reads that only league admins may make.
std::optional<FakeReply> adminRead(const FakeBackend& b, const FakeRequest& request, bool onlyConfig) {
  // With `onlyConfig` the read concerns admins only when its select names "config", so other
  // readers still get the plain season columns. No value returned means no refusal.
  if (onlyConfig && !request.queryValue(u"select").contains(s("config"))) return std::nullopt;
  if (fakeIsLeagueAdmin(fakeLeagueRoles(b, request.userId))) return std::nullopt;
  // The last part of the path is the table's name: "/rest/v1/season_archives" gives
  // "season_archives".
  const QString table = request.path.section(QLatin1Char('/'), -1);
  return refuse(s("42501"), s("permission denied for table ") + table);
}

}  // namespace

void installFakeSeasonAdmin(FakeBackend& backend) {
  FakeRest& rest = backend.rest();
  // Created empty only when missing, so rows seeded before the installation survive. Clients
  // cannot read these four directly and get their content through the procedures.
  for (const char* table : {"season_movements", "season_movement_proposals", "season_slates", "calendar_routes"}) {
    if (!rest.hasTable(s(table))) rest.setTable(s(table), {});
    rest.closeToClients(s(table));
  }
  // Not closed like the four above: admins read it directly, and the route hook below turns others
  // away.
  if (!rest.hasTable(s("season_archives"))) rest.setTable(s("season_archives"), {});
  if (!rest.hasTable(s("qualification_point_events"))) rest.setTable(s("qualification_point_events"), {});
  rest.joinEmbed(s("qualification_point_events"), s("teams"), s("team_id"), s("id"), false);
  // The hooks keep this pointer and read the tables at the time of each request, so they see later
  // changes; they must not outlive the backend.
  FakeBackend* b = &backend;
  // Stages embedded in a season are answered as a count, a list with one object, whatever columns
  // were asked for. A season with 12 stages gives a count of 12, one without any gives 0.
  rest.onEmbed(s("seasons"), s("stages"), [b](const QJsonObject& row, const FakeSelectItem&) -> QJsonValue {
    return QJsonArray{QJsonObject{{"count", double(rowsOf(*b, "stages", "season_id", text(row, "id")).size())}}};
  });
  backend.onRoute("GET", s("/rest/v1/season_archives"),
                  [b](const FakeRequest& request) { return adminRead(*b, request, false); });
  backend.onRoute("GET", s("/rest/v1/seasons"), [b](const FakeRequest& request) { return adminRead(*b, request, true); });
  // Each name here is repeated in the guard() call of its procedure, which puts it into the
  // unknown-function answer; rename both together.
  backend.installProcedure("fn_season_setup_status", &setupStatus);
  backend.installProcedure("fn_season_readiness", &readiness);
  backend.installProcedure("fn_season_movement", &seasonMovement);
  backend.installProcedure("fn_admin_skip_season_movement", &skipMovement);
  backend.installProcedure("fn_apply_season_movement", &applyMovement);
  backend.installProcedure("transition_season", &transition);
  backend.installProcedure("fn_propose_season_movement", &proposeMovement);
  backend.installProcedure("fn_setup_season", &setupSeason);
  backend.installProcedure("fn_admin_copy_divisions", &copyDivisions);
  backend.installProcedure("fn_admin_save_division", &saveDivision);
  backend.installProcedure("fn_admin_delete_division", &deleteDivision);
  backend.installProcedure("fn_admin_calendar_routes", &calendarRoutes);
  backend.installProcedure("fn_admin_generate_calendar", &generateCalendar);
  backend.installProcedure("fn_admin_save_season", &saveSeason);
  backend.installProcedure("fn_admin_set_seasons_on_hold", &setOnHold);
  backend.installProcedure("fn_admin_run_stage_tick", &stageTick);
  backend.installProcedure("fn_restore_season_archive", &restoreArchive);
  backend.installProcedure("archive_season", &archiveSeason);
  backend.installProcedure("fn_admin_restart_season", &restart);
}

}  // namespace qor::test
