/*
 * Plays the league admins' stage builder on the fake backend: drafting, publishing, moving,
 * cancelling and deleting stages, taking in results and tying riders to Zwift ids. Each procedure
 * first goes through the same gate for its parameters and the admin role, then reads rows as
 * copies, changes them and writes them back to the shared tables. Two judgements are used across
 * procedures: fakeStageReadiness says whether a stage may be published, and announceWait says why
 * riders have not been told yet. A "stage_notices" row is the record that riders were told, and
 * later steps depend on it.
 */
#include "tests/support/fake_backend/fake_race_builder.h"

#include "tests/support/fake_backend/fake_row_fields.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <cmath>
#include <string_view>

namespace qor::test {

namespace {

// The literals are read as Latin-1, so keep them to plain ASCII; a UTF-8 character would come out
// as several wrong ones.
QString s(const char* text) {
  return QString::fromLatin1(text);
}

// The time rules here go through this function, so race days, deadlines and stamps are measured by
// the same clock, in UTC.
QDateTime now() {
  return clock().nowDateTime().toUTC();
}

QString nowText() {
  return now().toString(Qt::ISODateWithMs);
}

// Text that does not parse gives an invalid time, so callers ask isSet first. Text without an
// offset is read as local time.
QDateTime timeOf(const QJsonObject& row, const char* key) {
  return QDateTime::fromString(text(row, key), Qt::ISODateWithMs);
}

QString newId() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Missing rights answer with status 403. The other codes, a row that is not found included, answer
// with 400.
FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"42501" ? 403 : 400, code, message);
}

// The role must be scoped to the league, so an admin role with a team scope does not pass. A
// request without a user is turned away before roles are compared.
bool isLeagueAdmin(const FakeBackend& b, const QString& userId) {
  if (userId.isEmpty()) return false;
  for (const QJsonValue& v : b.table(s("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == userId && text(r, "scope_type") == u"league" &&
        (text(r, "role") == u"admin" || text(r, "role") == u"executive_staff"))
      return true;
  }
  return false;
}

// The one signature and the admin gate every builder procedure has.
std::optional<FakeReply> gate(const FakeBackend& b, const char* name, const QJsonObject& args,
                              const FakeRequest& request, const QStringList& parameters) {
  // The parameters are checked before the role, so a wrongly formed call gets that answer even
  // from someone who is no admin. No value means the procedure may go on.
  if (auto wrong = fakeUnlessCalledWith(s(name), args, parameters)) return wrong;
  if (!isLeagueAdmin(b, request.userId)) return refuse(s("42501"), s("league admins only"));
  return std::nullopt;
}

// Gives a copy of the first match. Changing it does not touch the table until putRow writes it
// back.
std::optional<QJsonObject> rowWhere(const QJsonArray& rows, const char* key, const QString& value) {
  for (const QJsonValue& v : rows)
    if (text(v.toObject(), key) == value) return v.toObject();
  return std::nullopt;
}

// Replaces the row with the same "id" (the stages table is keyed by it).
void putRow(FakeBackend& b, const QString& table, const QJsonObject& row) {
  // The row keeps its place in the table when its id is found. Otherwise it is appended, which is
  // how saveStage adds a new stage.
  QJsonArray rows = b.table(table);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (text(rows[i].toObject(), "id") == text(row, "id")) {
      rows[i] = row;
      b.setTable(table, rows);
      return;
    }
  }
  rows.append(row);
  b.setTable(table, rows);
}

// The list is a copy in table order, so a caller may write to the same table while it loops over
// the result, as shiftSchedule does.
QList<QJsonObject> rowsWhere(const FakeBackend& b, const char* table, const char* key, const QString& value) {
  QList<QJsonObject> out;
  for (const QJsonValue& v : b.table(s(table)))
    if (text(v.toObject(), key) == value) out.append(v.toObject());
  return out;
}

// One settings row with the flag set is enough to hold the whole league.
bool seasonsOnHold(const FakeBackend& b) {
  for (const QJsonValue& v : b.table(s("league_settings")))
    if (v.toObject().value(u"seasons_on_hold").toBool()) return true;
  return false;
}

// An unknown season has no status, so callers that compare with "active" treat it as not open.
QString seasonStatus(const FakeBackend& b, const QString& seasonId) {
  return text(rowWhere(b.table(s("seasons")), "id", seasonId).value_or(QJsonObject()), "status");
}

// Lists the kinds of notice recorded for a stage, in the order they were added; an empty list
// means riders have heard nothing.
QStringList emitted(const FakeBackend& b, const QString& stageId) {
  QStringList out;
  for (const QJsonObject& n : rowsWhere(b, "stage_notices", "stage_id", stageId)) out << text(n, "kind");
  return out;
}

// This row is what makes a stage count as announced, and a notice of whatever kind keeps
// unpublishStage from turning the stage back into a draft.
void addNotice(FakeBackend& b, const QString& stageId, const QString& kind) {
  QJsonArray rows = b.table(s("stage_notices"));
  rows.append(QJsonObject{{"id", newId()}, {"stage_id", stageId}, {"kind", kind}, {"sent_at", nowText()}});
  b.setTable(s("stage_notices"), rows);
}

// The riders of the teams that race the season: who an announcement reaches.
qint64 ridersOfSeason(const FakeBackend& b, const QString& seasonId) {
  // Teams come first, then their riders, and both are sets: a rider in two enrolled teams counts
  // once, so two teams of 5 that share one rider give 9. An enrolment or membership without a
  // status counts as active.
  QSet<QString> teams;
  for (const QJsonObject& e : rowsWhere(b, "team_division_enrollments", "season_id", seasonId))
    if (!isSet(e, "status") || text(e, "status") == u"active") teams.insert(text(e, "team_id"));
  QSet<QString> riders;
  for (const QJsonValue& v : b.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (teams.contains(text(r, "team_id")) && (!isSet(r, "status") || text(r, "status") == u"active"))
      riders.insert(text(r, "rider_id"));
  }
  return riders.size();
}

bool announced(const FakeBackend& b, const QString& stageId) {
  return emitted(b, stageId).contains(s("stage_announced"));
}

// Why nobody has been told of the stage yet; none once it is announced or
// when it can be announced now.
std::optional<QString> announceWait(const FakeBackend& b, const QJsonObject& stage) {
  // The order decides which reason is given when several apply: a cancelled draft says
  // "cancelled". The check for an earlier announcement comes before the hold and the season, so a
  // hold set afterwards does not make an announced stage wait again.
  if (isSet(stage, "cancelled_at")) return s("cancelled");
  if (!isSet(stage, "published_at")) return s("draft");
  if (announced(b, text(stage, "id"))) return std::nullopt;
  if (seasonsOnHold(b)) return s("seasons_on_hold");
  if (seasonStatus(b, text(stage, "season_id")) != u"active") return s("season_not_open");
  // A race that starts at this very moment counts as passed. A stage without a race date is not
  // held back here; readiness is what catches that.
  if (isSet(stage, "race_date") && timeOf(stage, "race_date") <= now()) return s("race_passed");
  return std::nullopt;
}

// The C locale keeps the day and month names in English whatever the machine is set to.
QString leagueText(const QJsonObject& stage, const char* key) {
  const QDateTime t = timeOf(stage, key);
  return QLocale::c().toString(t.toUTC(), s("ddd d MMM HH:mm")) + s(" UTC");
}

// The level is kept on a passed check as well, so anyone counting errors has to look at "ok"
// first. A passed check carries an empty detail.
QJsonObject check(const char* key, bool ok, const char* level, const char* detail) {
  return QJsonObject{{"key", key}, {"ok", ok}, {"level", level}, {"detail", ok ? QString() : s(detail)}};
}

// Adding a yes or no adds 1 or 0: three rows, two with a rider and one without a team, give rows
// 3, linked 2 and unassigned 1. The last two counts are fixed at 0 in this fake.
QJsonObject resultCounts(const FakeBackend& b, const QString& stageId) {
  qint64 rows = 0, linked = 0, unassigned = 0;
  for (const QJsonObject& r : rowsWhere(b, "stage_results", "stage_id", stageId)) {
    ++rows;
    linked += isSet(r, "rider_id");
    unassigned += !isSet(r, "team_id");
  }
  return QJsonObject{{"rows", double(rows)}, {"linked", double(linked)}, {"unassigned", double(unassigned)},
                     {"unverified", 0}, {"unscored", 0}};
}

// Gathers what the console shows for one stage from five tables, and works out the wait and the
// readiness afresh on each call, so neither can go stale in a stored row.
QJsonObject consoleEntry(const FakeBackend& b, const QJsonObject& stage) {
  const QString id = text(stage, "id");
  QJsonArray ingestions;
  for (const QJsonObject& i : rowsWhere(b, "stage_ingestions", "stage_id", id)) {
    // The entry names the stage already, so its id and the row's own are dropped from the copy;
    // the stored row keeps both.
    QJsonObject out = i;
    out.remove(s("stage_id"));
    out.remove(s("id"));
    ingestions.append(out);
  }
  qint64 teams = 0, racing = 0;
  for (const QJsonObject& l : rowsWhere(b, "stage_lineups", "stage_id", id)) {
    ++teams;
    // Submitted and locked line-ups both count as racing, while the team count takes in line-ups
    // of other states too.
    racing += text(l, "state") == u"submitted" || text(l, "state") == u"locked";
  }
  QJsonArray fetches;
  // Requests with a done_at are left out. One without a division stands for the whole stage.
  for (const QJsonObject& f : rowsWhere(b, "results_fetch_requests", "stage_id", id))
    if (!isSet(f, "done_at"))
      fetches.append(QJsonObject{{"request_id", f.value("id")}, {"division_id", f.value("division_id")},
                                 {"requested_at", f.value("requested_at")}, {"existing", false},
                                 {"whole_stage", !isSet(f, "division_id")}});
  QJsonArray sent;
  for (const QString& kind : emitted(b, id)) sent.append(kind);
  const std::optional<QString> wait = announceWait(b, stage);
  // The wait goes out as null when there is nothing to wait for, and so do the two league texts
  // when their date is not set.
  return QJsonObject{{"stage_id", id},
                     {"published_at", stage.value("published_at")},
                     {"emitted", sent},
                     {"announce_wait", wait ? QJsonValue(*wait) : QJsonValue()},
                     {"race_date_league", isSet(stage, "race_date") ? QJsonValue(leagueText(stage, "race_date")) : QJsonValue()},
                     {"deadline_league",
                      isSet(stage, "lineup_deadline") ? QJsonValue(leagueText(stage, "lineup_deadline")) : QJsonValue()},
                     {"readiness", fakeStageReadiness(b, stage)},
                     {"results", resultCounts(b, id)},
                     {"ingestions", ingestions},
                     {"lineups", QJsonObject{{"teams", double(teams)}, {"racing", double(racing)}}},
                     {"fetch_requests", fetches}};
}

FakeReply stageConsole(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_stage_console", args, request, {s("p_season")})) return *refused;
  const QString season = args.value(u"p_season").toString();
  const std::optional<QJsonObject> row = rowWhere(b.table(s("seasons")), "id", season);
  if (!row) return refuse(s("P0002"), s("season not found"));
  // Cancelled stages and drafts are listed as well, in table order.
  QJsonArray stages;
  for (const QJsonObject& st : rowsWhere(b, "stages", "season_id", season)) stages.append(consoleEntry(b, st));
  return FakeReply::json(QJsonObject{{"on_hold", seasonsOnHold(b)}, {"timezone", row->value("timezone")}, {"stages", stages}});
}

// The names a save has to be called with. A new stage field needs its parameter here and its pair
// in the column list of saveStage.
const QStringList kSaveParameters{s("p_stage"),       s("p_season"),        s("p_stage_number"), s("p_name"),
                                  s("p_stage_type"),  s("p_race_date"),     s("p_lineup_deadline"), s("p_world"),
                                  s("p_route_name"),  s("p_distance_km"),   s("p_elevation_m"),  s("p_laps"),
                                  s("p_route_url"),   s("p_description"),   s("p_zwiftpower_event_id"), s("p_divisions")};

// Creates a stage or overwrites one, then replaces its division mappings, and answers the bare
// stage id. The checks come before the first write, so a refused save leaves both tables alone.
FakeReply saveStage(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_save_stage", args, request, kSaveParameters)) return *refused;
  const QString season = args.value(u"p_season").toString();
  if (!rowWhere(b.table(s("seasons")), "id", season)) return refuse(s("P0002"), s("season not found"));
  const QString name = args.value(u"p_name").toString().trimmed();
  if (name.isEmpty()) return refuse(s("22023"), s("stage name is required"));
  // A missing or null lap count reads as 0 and is refused as well, in the words PostgreSQL uses
  // for a broken check constraint.
  if (args.value(u"p_laps").toDouble() < 1)
    return refuse(s("23514"), s("new row for relation \"stages\" violates check constraint \"stages_laps_check\""));
  QJsonObject stage;
  const QJsonValue stageArg = args.value(u"p_stage");
  // A text id means an edit and must name a known stage; another value, such as null, means a new
  // one. An edit keeps the stage's own season, status and published stamp, because those columns
  // are not written below.
  if (stageArg.isString()) {
    const std::optional<QJsonObject> had = rowWhere(b.table(s("stages")), "id", stageArg.toString());
    if (!had) return refuse(s("P0002"), s("stage not found"));
    if (isSet(*had, "cancelled_at")) return refuse(s("P0001"), s("a cancelled stage cannot be edited"));
    stage = *had;
  } else {
    // The next number follows the highest in the season and does not fill gaps: stages 1, 2 and 5
    // give 6.
    int last = 0;
    for (const QJsonObject& st : rowsWhere(b, "stages", "season_id", season))
      last = std::max(last, st.value(u"stage_number").toInt());
    stage = QJsonObject{{"id", newId()}, {"season_id", season}, {"stage_number", last + 1}, {"status", "upcoming"},
                        {"published_at", QJsonValue()}, {"cancelled_at", QJsonValue()}, {"no_results", false}};
  }
  // A number sent by the caller replaces the one above; without it an edited stage keeps the
  // number it had.
  if (args.value(u"p_stage_number").isDouble()) stage.insert(s("stage_number"), args.value(u"p_stage_number"));
  stage.insert(s("name"), name);
  static const QList<QPair<const char*, const char*>> columns{
      {"p_stage_type", "stage_type"}, {"p_race_date", "race_date"},     {"p_lineup_deadline", "lineup_deadline"},
      {"p_world", "world"},           {"p_route_name", "route_name"},   {"p_distance_km", "distance_km"},
      {"p_elevation_m", "elevation_m"}, {"p_laps", "laps"},           {"p_route_url", "route_url"},
      {"p_description", "description"}, {"p_zwiftpower_event_id", "zwiftpower_event_id"}};
  // The listed columns are written on an edit too, so a null argument clears what was stored. The
  // caller has to send unchanged values again.
  for (const auto& [param, column] : columns) stage.insert(s(column), args.value(QLatin1StringView(param)));
  putRow(b, s("stages"), stage);
  // Mappings of other stages are carried over and this stage's are dropped, so a division left out
  // of the call is unmapped.
  QJsonArray mappings;
  for (const QJsonValue& v : b.table(s("stage_divisions")))
    if (text(v.toObject(), "stage_id") != text(stage, "id")) mappings.append(v);
  for (const QJsonValue& v : args.value(u"p_divisions").toArray()) {
    // Each mapping gets a fresh id, so ids from before a save do not survive it, and a stage_id
    // sent by the caller is overwritten.
    QJsonObject m = v.toObject();
    m.insert(s("id"), newId());
    m.insert(s("stage_id"), text(stage, "id"));
    mappings.append(m);
  }
  b.setTable(s("stage_divisions"), mappings);
  return FakeReply::json(text(stage, "id"));
}

// Reads "p_stage" for the procedures that act on one existing stage; they answer P0002 when it
// gives nothing.
std::optional<QJsonObject> stageOf(const FakeBackend& b, const QJsonObject& args) {
  return rowWhere(b.table(s("stages")), "id", args.value(u"p_stage").toString());
}

// Publishing and announcing are separate: the stage can become public while the announcement waits
// for a hold to end or the season to open, and the answer names that reason.
FakeReply publishStage(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_publish_stage", args, request, {s("p_stage")})) return *refused;
  std::optional<QJsonObject> stage = stageOf(b, args);
  if (!stage) return refuse(s("P0002"), s("stage not found"));
  if (isSet(*stage, "cancelled_at")) return refuse(s("P0001"), s("a cancelled stage cannot be published"));
  const QString id = text(*stage, "id");
  // Publishing twice is harmless: the second call keeps the first stamp, adds no notice and tells
  // nobody again.
  if (isSet(*stage, "published_at"))
    return FakeReply::json(QJsonObject{{"stage_id", id}, {"already", true}, {"announced", announced(b, id)},
                                       {"notified", 0}, {"waiting", QJsonValue()}});
  // Errors alone stop a publish. A stage without a route or a deadline has warnings and goes
  // through.
  if (fakeStageReadiness(b, *stage).value(u"errors").toInt() > 0)
    return refuse(s("P0001"), s("the stage is not ready: fix its errors first"));
  // The stamp has to be set before announceWait is asked, which would otherwise answer "draft".
  stage->insert(s("published_at"), nowText());
  putRow(b, s("stages"), *stage);
  const std::optional<QString> wait = announceWait(b, *stage);
  qint64 told = 0;
  if (!wait) {
    // One notice is written for the stage, not one per rider; the number of riders is worked out
    // for the answer only.
    addNotice(b, id, s("stage_announced"));
    told = ridersOfSeason(b, text(*stage, "season_id"));
  }
  return FakeReply::json(QJsonObject{{"stage_id", id}, {"already", false}, {"announced", !wait},
                                     {"notified", double(told)}, {"waiting", wait ? QJsonValue(*wait) : QJsonValue()}});
}

FakeReply unpublishStage(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_unpublish_stage", args, request, {s("p_stage")})) return *refused;
  std::optional<QJsonObject> stage = stageOf(b, args);
  if (!stage) return refuse(s("P0002"), s("stage not found"));
  // A cancellation notice counts here as well as an announcement. A stage that was published but
  // is still waiting can go back.
  if (!emitted(b, text(*stage, "id")).isEmpty())
    return refuse(s("P0001"), s("riders were already told of this stage: it cannot go back to a draft"));
  stage->insert(s("published_at"), QJsonValue());
  putRow(b, s("stages"), *stage);
  return FakeReply::json(QJsonValue());
}

// Works in two passes over the season: the first counts and looks for stages that are not ready,
// the second publishes and announces. Nothing is written between them, so a dry run and a blocked
// run leave the tables as they were.
FakeReply publishCalendar(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_publish_calendar", args, request, {s("p_season"), s("p_dry_run")})) return *refused;
  const QString season = args.value(u"p_season").toString();
  if (!rowWhere(b.table(s("seasons")), "id", season)) return refuse(s("P0002"), s("season not found"));
  const bool dry = args.value(u"p_dry_run").toBool();
  QList<QJsonObject> stages = rowsWhere(b, "stages", "season_id", season);
  QJsonArray notReady;
  qint64 drafts = 0, toAnnounce = 0;
  for (const QJsonObject& st : stages) {
    if (isSet(st, "cancelled_at")) continue;
    const QJsonObject readiness = fakeStageReadiness(b, st);
    if (readiness.value(u"errors").toInt() > 0) {
      // Collects the details of failed error checks, so the admin sees what to mend; warnings are
      // left out.
      QJsonArray errors;
      for (const QJsonValue& c : readiness.value(u"checks").toArray())
        if (!c.toObject().value(u"ok").toBool() && text(c.toObject(), "level") == u"error")
          errors.append(c.toObject().value(u"detail"));
      notReady.append(QJsonObject{{"stage_id", st.value("id")}, {"stage_number", st.value("stage_number")}, {"errors", errors}});
    }
    // Drafts count whatever their date, while the second count takes races still ahead that were
    // not announced, published ones included. It is a forecast and ignores a hold.
    drafts += !isSet(st, "published_at");
    const bool ahead = isSet(st, "race_date") && timeOf(st, "race_date") > now();
    toAnnounce += ahead && !announced(b, text(st, "id"));
  }
  // This wait concerns the whole season, so it is worked out once; each stage adds just its own
  // date and earlier notice.
  std::optional<QString> waiting;
  if (seasonsOnHold(b)) waiting = s("seasons_on_hold");
  else if (seasonStatus(b, season) != u"active") waiting = s("season_not_open");
  QJsonObject answer{{"dry_run", dry}, {"drafts", double(drafts)}, {"to_announce", double(toAnnounce)},
                     {"not_ready", notReady}, {"waiting", waiting ? QJsonValue(*waiting) : QJsonValue()},
                     {"published", 0}, {"announced", 0}, {"notified", 0}};
  // One stage that is not ready blocks the whole calendar. The answer then says "ok" false and
  // keeps its zero counts.
  if (!notReady.isEmpty()) {
    answer.insert(s("ok"), false);
    return FakeReply::json(answer);
  }
  answer.insert(s("ok"), true);
  if (dry) return FakeReply::json(answer);
  qint64 published = 0, told = 0, announcedNow = 0;
  for (QJsonObject st : stages) {
    if (isSet(st, "cancelled_at")) continue;
    // A stage published earlier keeps its stamp but can still be announced below, which is how one
    // that had to wait gets its notice.
    if (!isSet(st, "published_at")) {
      st.insert(s("published_at"), nowText());
      putRow(b, s("stages"), st);
      ++published;
    }
    // A race already past is published without an announcement.
    const bool ahead = isSet(st, "race_date") && timeOf(st, "race_date") > now();
    if (!waiting && ahead && !announced(b, text(st, "id"))) {
      addNotice(b, text(st, "id"), s("stage_announced"));
      ++announcedNow;
      // Riders are counted once for each stage announced: two stages in a season of 40 riders give
      // 80.
      told += ridersOfSeason(b, season);
    }
  }
  // These replace the zeros put in when the answer was built.
  answer.insert(s("published"), double(published));
  answer.insert(s("announced"), double(announcedNow));
  answer.insert(s("notified"), double(told));
  return FakeReply::json(answer);
}

// Cancelling keeps the stage's row, with its results and published stamp, and puts a stamp and a
// reason on it; a second call is refused.
FakeReply cancelStage(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_cancel_stage", args, request, {s("p_stage"), s("p_reason")})) return *refused;
  std::optional<QJsonObject> stage = stageOf(b, args);
  if (!stage) return refuse(s("P0002"), s("stage not found"));
  if (isSet(*stage, "cancelled_at")) return refuse(s("P0001"), s("the stage is already cancelled"));
  stage->insert(s("cancelled_at"), nowText());
  const QString reason = args.value(u"p_reason").toString();
  // An empty reason is stored as null, the same as no reason.
  stage->insert(s("cancel_reason"), reason.isEmpty() ? QJsonValue() : QJsonValue(reason));
  putRow(b, s("stages"), *stage);
  // A draft is cancelled without a notice. A published stage gets one even if its announcement was
  // still waiting.
  if (isSet(*stage, "published_at")) addNotice(b, text(*stage, "id"), s("stage_cancelled"));
  return FakeReply::json(QJsonValue());
}

FakeReply deleteStage(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_delete_stage", args, request, {s("p_stage")})) return *refused;
  const std::optional<QJsonObject> stage = stageOf(b, args);
  if (!stage) return refuse(s("P0002"), s("stage not found"));
  const QString id = text(*stage, "id");
  // Cancelled drafts can be deleted. Stored results block the delete even for a draft, since their
  // rows would be left pointing at no stage.
  if (isSet(*stage, "published_at") || !rowsWhere(b, "stage_results", "stage_id", id).isEmpty())
    return refuse(s("P0001"), s("only a draft stage without results can be deleted"));
  // The stage and its mappings go together, or mappings would stay behind for a stage that is
  // gone.
  for (const char* table : {"stages", "stage_divisions"}) {
    QJsonArray kept;
    // A stage is matched by its own id and a mapping by stage_id. The string view makes this a
    // comparison of text and not of pointers.
    for (const QJsonValue& v : b.table(s(table)))
      if (text(v.toObject(), table == std::string_view("stages") ? "id" : "stage_id") != id) kept.append(v);
    b.setTable(s(table), kept);
  }
  return FakeReply::json(QJsonValue());
}

// Moves the races still ahead by whole days and answers how many moved. An unknown season has no
// stages and answers 0.
FakeReply shiftSchedule(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_shift_schedule", args, request, {s("p_season"), s("p_by")})) return *refused;
  // The whole text must match: "7 days" and "-1 day" do, "1 week" and "7 days 2 hours" do not.
  // Four digits at most keep the number well inside an int.
  static const QRegularExpression interval(QRegularExpression::anchoredPattern(s("(-?[0-9]{1,4}) days?")));
  const QRegularExpressionMatch m = interval.match(args.value(u"p_by").toString());
  if (!m.hasMatch()) return refuse(s("22007"), s("invalid input syntax for type interval"));
  const int days = m.captured(1).toInt();
  qint64 moved = 0;
  for (QJsonObject st : rowsWhere(b, "stages", "season_id", args.value(u"p_season").toString())) {
    // Cancelled, completed, undated and already started races stay where they are.
    if (isSet(st, "cancelled_at") || text(st, "status") == u"completed" || !isSet(st, "race_date") ||
        timeOf(st, "race_date") <= now())
      continue;
    st.insert(s("race_date"), timeOf(st, "race_date").addDays(days).toUTC().toString(Qt::ISODateWithMs));
    // The deadline moves by the same number of days, so its distance to the race stays: two days
    // before the start is still two days before.
    if (isSet(st, "lineup_deadline"))
      st.insert(s("lineup_deadline"), timeOf(st, "lineup_deadline").addDays(days).toUTC().toString(Qt::ISODateWithMs));
    putRow(b, s("stages"), st);
    ++moved;
  }
  return FakeReply::json(double(moved));
}

FakeReply markNoResults(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_mark_no_results", args, request, {s("p_stage"), s("p_no_results")})) return *refused;
  std::optional<QJsonObject> stage = stageOf(b, args);
  if (!stage) return refuse(s("P0002"), s("stage not found"));
  // A value that is not a boolean reads as false and so takes the mark away.
  stage->insert(s("no_results"), args.value(u"p_no_results").toBool());
  putRow(b, s("stages"), *stage);
  return FakeReply::json(QJsonValue());
}

FakeReply requestFetch(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_request_results_fetch", args, request, {s("p_stage"), s("p_division")})) return *refused;
  const std::optional<QJsonObject> stage = stageOf(b, args);
  if (!stage) return refuse(s("P0002"), s("stage not found"));
  if (isSet(*stage, "cancelled_at")) return refuse(s("P0001"), s("the stage is cancelled"));
  // A null division asks for the whole stage and equals just another null, so such a request and
  // one for a single division can be open side by side.
  const QJsonValue division = args.value(u"p_division");
  // An open request for the same target is answered again with "existing" true, so asking
  // repeatedly does not pile up rows. One with a done_at no longer counts.
  for (const QJsonObject& f : rowsWhere(b, "results_fetch_requests", "stage_id", text(*stage, "id")))
    if (!isSet(f, "done_at") && f.value(u"division_id") == division)
      return FakeReply::json(QJsonObject{{"request_id", f.value("id")}, {"division_id", division},
                                         {"requested_at", f.value("requested_at")}, {"existing", true},
                                         {"whole_stage", division.isNull()}});
  const QJsonObject row{{"id", newId()}, {"stage_id", text(*stage, "id")}, {"division_id", division},
                        {"requested_at", nowText()}, {"done_at", QJsonValue()}};
  QJsonArray rows = b.table(s("results_fetch_requests"));
  rows.append(row);
  b.setTable(s("results_fetch_requests"), rows);
  return FakeReply::json(QJsonObject{{"request_id", row.value("id")}, {"division_id", division},
                                     {"requested_at", row.value("requested_at")}, {"existing", false},
                                     {"whole_stage", division.isNull()}});
}

// Takes whole numbers from 1 to 9e15 and nothing else, so "123" as text and 12.5 both give no id.
// The upper bound lies just below 2^53, past which a double can no longer hold each whole number.
std::optional<qint64> zwiftIdOf(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d) || d < 1 || d > 9e15 || d != std::trunc(d)) return std::nullopt;
  return qint64(d);
}

// A rider without a usable id gives no value and cannot match a number.
std::optional<QJsonObject> riderWithZwiftId(const FakeBackend& b, qint64 zwiftId) {
  for (const QJsonValue& v : b.table(s("riders")))
    if (zwiftIdOf(v.toObject().value(u"zwift_id")) == zwiftId) return v.toObject();
  return std::nullopt;
}

// Gives the first active membership that belongs to the season or names no season, and null when
// there is none, which is stored as it is.
QJsonValue teamOf(const FakeBackend& b, const QString& riderId, const QString& seasonId) {
  for (const QJsonValue& v : b.table(s("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (text(r, "rider_id") == riderId && (!isSet(r, "status") || text(r, "status") == u"active") &&
        (!isSet(r, "season_id") || text(r, "season_id") == seasonId))
      return r.value(u"team_id");
  }
  return QJsonValue();
}

// Matches each line of an uploaded file to a rider and to a stored row, then writes the results
// and a log entry. Five lines, with one repeated id, one erased rider, two riders with teams and
// one stranger, give skipped 2, erased 1, linked 2, unassigned 1 and inserted 3. The same file
// sent again gives updated 3 and inserted 0.
FakeReply ingestResults(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused =
          gate(b, "fn_admin_ingest_stage_results", args, request, {s("p_stage"), s("p_division"), s("p_payload")}))
    return *refused;
  const std::optional<QJsonObject> stage = stageOf(b, args);
  if (!stage) return refuse(s("P0002"), s("stage not found"));
  if (isSet(*stage, "cancelled_at")) return refuse(s("P0001"), s("the stage is cancelled: no results can be added"));
  const QJsonObject payload = args.value(u"p_payload").toObject();
  const QJsonValue data = payload.value(u"data");
  // A file without the list is answered with "ok" false instead of a refusal, and leaves no entry
  // in the log.
  if (!data.isArray())
    return FakeReply::json(QJsonObject{{"ok", false}, {"error", "the file holds no results list (\"data\")"}});
  const QString stageId = text(*stage, "id");
  const QString season = text(*stage, "season_id");
  const QJsonValue division = args.value(u"p_division");
  const QJsonValue category = payload.value(u"category");
  // The changes are made on this copy and stored once after both loops, so later lines see rows
  // added by earlier ones.
  QJsonArray results = b.table(s("stage_results"));
  qint64 rows = 0, inserted = 0, updated = 0, linked = 0, unassigned = 0, skipped = 0, erased = 0;
  QSet<qint64> seen;
  for (const QJsonValue& v : data.toArray()) {
    const QJsonObject line = v.toObject();
    ++rows;
    const std::optional<qint64> zwid = zwiftIdOf(line.value(u"zwid"));
    // The first line with an id counts; a later one with the same id, or a line without a usable
    // id, is skipped.
    if (!zwid || seen.contains(*zwid)) {
      ++skipped;
      continue;
    }
    seen.insert(*zwid);
    const std::optional<QJsonObject> rider = riderWithZwiftId(b, *zwid);
    // An erased rider's result is not written. The line counts under both "skipped" and "erased".
    if (rider && isSet(*rider, "erased_at")) {
      ++skipped;
      ++erased;
      continue;
    }
    const QJsonValue riderId = rider ? rider->value(u"id") : QJsonValue();
    const QJsonValue team = rider ? teamOf(b, text(*rider, "id"), season) : QJsonValue();
    linked += rider.has_value();
    unassigned += team.isNull();
    qsizetype at = -1;
    for (qsizetype i = 0; i < results.size(); ++i) {
      const QJsonObject r = results[i].toObject();
      if (text(r, "stage_id") != stageId) continue;
      // A stored row matches by rider or by Zwift id, so a row is found again even if the rider's
      // Zwift id has changed since, or if the row had no rider yet.
      if ((rider && text(r, "rider_id") == text(*rider, "id")) || zwiftIdOf(r.value(u"zwift_id")) == zwid) at = i;
    }
    QJsonObject row = at >= 0 ? results[at].toObject() : QJsonObject{{"id", newId()}, {"stage_id", stageId}, {"season_id", season}};
    // An upload for the whole stage leaves the division a row already has.
    row.insert(s("division_id"), division.isNull() ? row.value(u"division_id") : division);
    row.insert(s("rider_id"), riderId);
    row.insert(s("team_id"), team);
    row.insert(s("zwift_id"), double(*zwid));
    row.insert(s("rider_name"), line.value(u"name"));
    row.insert(s("position"), line.value(u"pos"));
    row.insert(s("finish_position"), line.value(u"pos"));
    // This replaces the stored raw data, so the category is what remains of the file beyond the
    // columns above.
    row.insert(s("raw_data"), QJsonObject{{"category", category}});
    if (at >= 0) {
      results[at] = row;
      ++updated;
    } else {
      results.append(row);
      ++inserted;
    }
  }
  // Earlier rows of the stage whose Zwift id now names a rider.
  qint64 relinked = 0;
  for (qsizetype i = 0; i < results.size(); ++i) {
    QJsonObject r = results[i].toObject();
    if (text(r, "stage_id") != stageId || isSet(r, "rider_id")) continue;
    const std::optional<qint64> zwid = zwiftIdOf(r.value(u"zwift_id"));
    // Ids from this upload were dealt with above. Passing over them also keeps an erased rider in
    // the file from being linked here.
    if (!zwid || seen.contains(*zwid)) continue;
    if (const auto rider = riderWithZwiftId(b, *zwid)) {
      r.insert(s("rider_id"), rider->value(u"id"));
      results[i] = r;
      ++relinked;
    }
  }
  b.setTable(s("stage_results"), results);
  // Says when points can be expected. The checks run from the widest obstacle to the narrowest and
  // the first one wins; with none of them the next scoring run takes the stage.
  QString scoring = s("next_tick");
  if (seasonsOnHold(b)) scoring = s("on_hold");
  else if (seasonStatus(b, season) != u"active") scoring = s("season_not_in_play");
  else if (!isSet(*stage, "race_date") || timeOf(*stage, "race_date") > now()) scoring = s("after_race_day");
  QJsonArray ingestions = b.table(s("stage_ingestions"));
  // New entries go in front, so the console, which keeps table order, lists the latest upload
  // first.
  ingestions.prepend(QJsonObject{{"id", newId()}, {"stage_id", stageId}, {"division_id", division},
                                 {"category", category}, {"source", "upload"}, {"rows", double(rows)},
                                 {"inserted", double(inserted)}, {"updated", double(updated)},
                                 {"linked", double(linked)}, {"unassigned", double(unassigned)},
                                 {"unverified", 0}, {"skipped", double(skipped)}, {"erased", double(erased)},
                                 {"error", QJsonValue()}, {"fetched_at", nowText()}});
  b.setTable(s("stage_ingestions"), ingestions);
  return FakeReply::json(QJsonObject{{"ok", true}, {"error", QJsonValue()}, {"category", category},
                                     {"rows", double(rows)}, {"inserted", double(inserted)},
                                     {"updated", double(updated)}, {"linked", double(linked)},
                                     {"unassigned", double(unassigned)}, {"relinked", double(relinked)},
                                     {"skipped", double(skipped)}, {"erased", double(erased)},
                                     {"unverified", 0}, {"scoring", scoring}});
}

// Changes the rider's row and nothing else; results stored under the new id stay unlinked until
// linkPastResults is called or another upload of that stage picks them up.
FakeReply setRiderZwiftId(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_set_rider_zwift_id", args, request, {s("p_rider"), s("p_zwift_id")})) return *refused;
  const QString riderId = args.value(u"p_rider").toString();
  const std::optional<qint64> zwid = zwiftIdOf(args.value(u"p_zwift_id"));
  if (!zwid) return refuse(s("22023"), s("a Zwift id is a positive whole number"));
  std::optional<QJsonObject> rider = rowWhere(b.table(s("riders")), "id", riderId);
  if (!rider) return refuse(s("P0002"), s("rider not found"));
  const std::optional<QJsonObject> holder = riderWithZwiftId(b, *zwid);
  // Ids are unique among riders. Setting the id a rider already has is accepted.
  if (holder && text(*holder, "id") != riderId) return refuse(s("23505"), s("that Zwift id belongs to another rider"));
  rider->insert(s("zwift_id"), double(*zwid));
  putRow(b, s("riders"), *rider);
  return FakeReply::json(QJsonValue());
}

// Gives a rider the stored results that carry the Zwift id, across stages and seasons. Of four
// such rows, one already theirs, one held by another rider and two free, the answer is kept 1 and
// linked 2.
FakeReply linkPastResults(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  if (auto refused = gate(b, "fn_admin_link_past_results", args, request, {s("p_rider"), s("p_zwift_id")})) return *refused;
  const QString riderId = args.value(u"p_rider").toString();
  const std::optional<qint64> zwid = zwiftIdOf(args.value(u"p_zwift_id"));
  if (!zwid) return refuse(s("22023"), s("a Zwift id is a positive whole number"));
  QJsonArray results = b.table(s("stage_results"));
  qint64 kept = 0, linked = 0;
  for (qsizetype i = 0; i < results.size(); ++i) {
    QJsonObject r = results[i].toObject();
    if (zwiftIdOf(r.value(u"zwift_id")) != zwid) continue;
    if (text(r, "rider_id") == riderId) {
      ++kept;
      continue;
    }
    // A row that belongs to someone else is left as it is and appears in neither count.
    if (isSet(r, "rider_id")) continue;
    r.insert(s("rider_id"), riderId);
    // The team is looked up for the season of each row, so an old result does not get the team of
    // a later season.
    r.insert(s("team_id"), teamOf(b, riderId, text(r, "season_id")));
    results[i] = r;
    ++linked;
  }
  b.setTable(s("stage_results"), results);
  return FakeReply::json(QJsonObject{{"kept", double(kept)}, {"linked", double(linked)}});
}

}  // namespace

// Judges a stage from its row and its division mappings without changing either. A stage with a
// date and one bare mapping has 0 errors and 4 warnings, for deadline, route and the two events,
// and is therefore ready.
QJsonObject fakeStageReadiness(const FakeBackend& backend, const QJsonObject& stage) {
  QList<QJsonObject> mappings = rowsWhere(backend, "stage_divisions", "stage_id", text(stage, "id"));
  // Starting from "has mappings" matters: a stage with none would otherwise pass both event
  // checks, as no mapping could fail them.
  bool zpEvents = !mappings.isEmpty();
  bool zwiftEvents = !mappings.isEmpty();
  for (const QJsonObject& m : mappings) {
    zpEvents = zpEvents && isSet(m, "zp_event_id");
    zwiftEvents = zwiftEvents && (isSet(m, "zwift_event_id") || isSet(m, "zwift_event_url"));
  }
  // An event id on the stage itself stands in for ids missing from its mappings; the Zwift event
  // link has no such fallback.
  zpEvents = zpEvents || isSet(stage, "zwiftpower_event_id");
  const bool cancelled = isSet(stage, "cancelled_at");
  QJsonArray checks{check("date", isSet(stage, "race_date"), "error", "No race date"),
                    check("divisions", !mappings.isEmpty(), "error", "No division is mapped"),
                    check("deadline", isSet(stage, "lineup_deadline"), "warning", "No line-up deadline: the default applies"),
                    check("route", isSet(stage, "route_name") || isSet(stage, "route_id"), "warning", "No route"),
                    check("zp_event", zpEvents, "warning", "No ZwiftPower event id"),
                    check("zwift_event", zwiftEvents, "warning", "No Zwift event link")};
  // This check is in the list just for a cancelled stage, and being an error it makes
  // publishCalendar's rule against unready stages hold for one as well.
  if (cancelled) checks.append(check("cancelled", false, "error", "The stage is cancelled"));
  qint64 errors = 0, warnings = 0;
  for (const QJsonValue& c : checks) {
    if (c.toObject().value(u"ok").toBool()) continue;
    (text(c.toObject(), "level") == u"error" ? errors : warnings) += 1;
  }
  // A stage without a date does not count as raced.
  const bool raced = isSet(stage, "race_date") && timeOf(stage, "race_date") <= now();
  return QJsonObject{{"ready", errors == 0 && !cancelled}, {"cancelled", cancelled}, {"errors", double(errors)},
                     {"warnings", double(warnings)}, {"checks", checks}, {"raced", raced}};
}

// Prepares the tables that the procedures and direct reads share, then registers each procedure
// under its public name.
void installFakeRaceBuilder(FakeBackend& backend) {
  FakeRest& rest = backend.rest();
  rest.joinEmbed(s("stages"), s("stage_divisions"), s("id"), s("stage_id"), true);
  rest.joinEmbed(s("stages"), s("stage_results"), s("id"), s("stage_id"), true);
  // The Zwift event of a division's race, which the demo's rows leave unset.
  rest.declareColumns(s("stage_divisions"), {s("id"), s("stage_id"), s("division_id"), s("zp_category"),
                                             s("zp_event_id"), s("zwift_event_id"), s("zwift_event_url")});
  // What these tables hold reaches an admin through the console answer, which shows the notices,
  // the uploads and the open requests.
  for (const char* table : {"stage_notices", "stage_ingestions", "results_fetch_requests"}) rest.closeToClients(s(table));
  // The name given here and the name a handler passes to gate are two separate texts, so renaming
  // a procedure means changing both.
  backend.installProcedure("fn_admin_stage_console", stageConsole);
  backend.installProcedure("fn_admin_save_stage", saveStage);
  backend.installProcedure("fn_admin_publish_stage", publishStage);
  backend.installProcedure("fn_admin_unpublish_stage", unpublishStage);
  backend.installProcedure("fn_admin_publish_calendar", publishCalendar);
  backend.installProcedure("fn_admin_cancel_stage", cancelStage);
  backend.installProcedure("fn_admin_delete_stage", deleteStage);
  backend.installProcedure("fn_admin_shift_schedule", shiftSchedule);
  backend.installProcedure("fn_admin_mark_no_results", markNoResults);
  backend.installProcedure("fn_admin_request_results_fetch", requestFetch);
  backend.installProcedure("fn_admin_ingest_stage_results", ingestResults);
  backend.installProcedure("fn_admin_set_rider_zwift_id", setRiderZwiftId);
  backend.installProcedure("fn_admin_link_past_results", linkPastResults);
}

}  // namespace qor::test
