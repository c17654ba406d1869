/*
 * Answers the remote procedures for stage availability, rider conditions, race objectives and the
 * contract planner from the tables of a FakeBackend. A single install function registers the
 * handlers, and each one reads its p_ arguments, turns away callers without the needed role and
 * replies with JSON or a REST error. The handlers keep no state of their own: a write takes a
 * table as a JSON array, changes that local array and hands the whole array back with setTable.
 * The role helpers derive rights from the teams, team_riders and rider_roles rows at the time of
 * the call. An answer or a condition written by one procedure therefore shows up in the next
 * availability matrix.
 */
#include "tests/support/fake_backend/fake_availability.h"

#include "tests/support/fake_backend/fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor::test {

namespace {

const QString kId = QStringLiteral("id");

// Given both to a caller with no user id and to one whose role is too low, so the two cases look
// the same to the client.
FakeReply denied() {
  return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("permission denied"));
}
FakeReply invalid(const QString& message) {
  return FakeReply::restError(400, QStringLiteral("22023"), message);
}
FakeReply notFound(const QString& message) {
  return FakeReply::restError(404, QStringLiteral("P0002"), message);
}

// A missing key, a JSON null and a non-string value all come back as an empty string. Comparisons
// built on this treat them alike, so an id stored as a number would not match its text form.
QString str(const QJsonObject& o, const char* key) {
  return o.value(QLatin1String(key)).toString();
}

QString nowText() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The first active row in table order wins. With no active season the result is empty, and callers
// differ on that: teamRiders drops its season filter, while teamAvailability then matches just the
// stages whose season_id is empty too.
QString activeSeason(const FakeBackend& backend) {
  for (const QJsonValue& v : backend.table(QStringLiteral("seasons")))
    if (str(v.toObject(), "status") == u"active") return str(v.toObject(), "id");
  return {};
}

// Looks at the row's status but not at its season, unlike teamRiders, so an active row from
// another season still counts as membership here.
bool isMember(const FakeBackend& backend, const QString& teamId, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (str(r, "team_id") == teamId && str(r, "rider_id") == riderId && str(r, "status") == u"active") return true;
  }
  return false;
}

// The first row with this id decides; an unknown team has no owner and gives false.
bool isOwner(const FakeBackend& backend, const QString& teamId, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("teams")))
    if (str(v.toObject(), "id") == teamId) return str(v.toObject(), "owner_id") == riderId;
  return false;
}

// Owner, manager, DS or coach of the team.
bool isStaff(const FakeBackend& backend, const QString& teamId, const QString& riderId) {
  // Without this check a team row lacking owner_id would read as an empty owner and match a caller
  // who is not signed in.
  if (riderId.isEmpty()) return false;
  if (isOwner(backend, teamId, riderId)) return true;
  // The owner role is listed as well, so someone can hold it through a row in either table below
  // without being the team's owner_id.
  static const QStringList staff{QStringLiteral("manager"), QStringLiteral("ds"), QStringLiteral("coach"),
                                 QStringLiteral("owner")};
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (str(r, "team_id") == teamId && str(r, "rider_id") == riderId && str(r, "status") == u"active" &&
        staff.contains(str(r, "role")))
      return true;
  }
  // The second source of staff rights: a role scoped to this team counts even when the person has
  // no team_riders row. These rows are not checked for a status.
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (str(r, "rider_id") == riderId && str(r, "scope_type") == u"team" && str(r, "scope_id") == teamId &&
        staff.contains(str(r, "role")))
      return true;
  }
  return false;
}

// The row's scope_id is not compared, so an admin role in any league is enough.
bool isLeagueAdmin(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject r = v.toObject();
    if (str(r, "rider_id") == riderId && str(r, "scope_type") == u"league" && str(r, "role") == u"admin") return true;
  }
  return false;
}

// The team's active riders of the active season, once each, in table order.
QStringList teamRiders(const FakeBackend& backend, const QString& teamId) {
  const QString season = activeSeason(backend);
  QStringList out;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (str(r, "team_id") != teamId || str(r, "status") != u"active") continue;
    // A row is dropped for its season only if there is an active season and the row names one.
    // With "s2" active, a row of "s1" is skipped, while a row without season_id stays in.
    if (!season.isEmpty() && r.contains(QStringLiteral("season_id")) && str(r, "season_id") != season) continue;
    // A rider may have several rows in the team, for example one per role; the matrix must still
    // show one line for each.
    if (!out.contains(str(r, "rider_id"))) out << str(r, "rider_id");
  }
  return out;
}

// An unknown rider gives an empty object. quote turns that into a 404, while the listing handlers
// go on and simply have no name or value to show.
QJsonObject riderRow(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("riders")))
    if (str(v.toObject(), "id") == riderId) return v.toObject();
  return {};
}

// Replaces the row that `same` picks, or appends `row`.
void upsert(FakeBackend& backend, const QString& table, const QJsonObject& row,
            const std::function<bool(const QJsonObject&)>& same) {
  QJsonArray rows = backend.table(table);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (same(rows[i].toObject())) {
      // The old row is replaced whole, not merged, so a column that the new row does not carry is
      // lost. The search stops at the first match.
      rows[i] = row;
      backend.setTable(table, rows);
      return;
    }
  }
  rows.append(row);
  backend.setTable(table, rows);
}

// Stores, changes or withdraws the caller's own answer for one stage. The rider comes from the
// request and not from the arguments, so nobody can answer for someone else.
FakeReply setStageAvailability(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return denied();
  const QString stage = str(args, "p_stage");
  // Kept as a JSON value because null has a meaning of its own: it withdraws the answer. A missing
  // p_status is undefined rather than null, reads as empty text and is refused below.
  const QJsonValue status = args.value(QStringLiteral("p_status"));
  const QString note = str(args, "p_note").trimmed();
  if (!status.isNull() && !QStringList{QStringLiteral("yes"), QStringLiteral("maybe"), QStringLiteral("no")}.contains(
                              status.toString()))
    return invalid(QStringLiteral("An answer is yes, maybe or no"));
  // Measured after trimming, in UTF-16 units, so an emoji outside the basic plane counts as two.
  if (note.size() > 280) return invalid(QStringLiteral("A note has at most 280 characters"));
  bool member = false;
  // An active place in any team is enough; the stage is not tied to a particular team. This comes
  // after the argument checks, so an outsider sending a bad status gets the 400 and not the 403.
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders")))
    if (str(v.toObject(), "rider_id") == request.userId && str(v.toObject(), "status") == u"active") member = true;
  if (!member) return denied();
  QJsonArray rows = backend.table(QStringLiteral("stage_availability"));
  // Goes backwards because removeAt shifts the later rows down; going forwards would skip the row
  // after each removal. It clears every earlier answer of this rider for the stage, duplicates
  // included.
  for (qsizetype i = rows.size() - 1; i >= 0; --i)
    if (str(rows[i].toObject(), "stage_id") == stage && str(rows[i].toObject(), "rider_id") == request.userId)
      rows.removeAt(i);
  // With a null status nothing is appended after the removal, so the stage reads as unanswered
  // again and a note sent along is dropped.
  if (!status.isNull())
    rows.append(QJsonObject{{QStringLiteral("stage_id"), stage},
                            {QStringLiteral("rider_id"), request.userId},
                            {QStringLiteral("status"), status},
                            {QStringLiteral("note"), note.isEmpty() ? QJsonValue() : QJsonValue(note)},
                            {QStringLiteral("updated_at"), nowText()}});
  backend.setTable(QStringLiteral("stage_availability"), rows);
  return FakeReply::json(QJsonValue::Null);
}

// Builds the team's matrix: the next open stages as columns, the team's riders as rows, and in
// each cell the rider's answer combined with the condition staff recorded.
FakeReply teamAvailability(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString team = str(args, "p_team");
  if (!isMember(backend, team, request.userId) && !isStaff(backend, team, request.userId)) return denied();
  // A missing or non-integer p_stages gives 3 columns; other values are forced into 1 to 10, so 0
  // becomes 1 and 50 becomes 10.
  const int count = std::clamp(args.value(QStringLiteral("p_stages")).toInt(3), 1, 10);
  const QString season = activeSeason(backend);
  QList<QJsonObject> stages;
  for (const QJsonValue& v : backend.table(QStringLiteral("stages"))) {
    const QJsonObject s = v.toObject();
    if (str(s, "season_id") != season || str(s, "status") == u"completed" || str(s, "status") == u"cancelled") continue;
    // A stage also counts as cancelled when it carries a cancellation time as text, even if its
    // status says otherwise.
    if (s.value(QStringLiteral("cancelled_at")).isString()) continue;
    stages << s;
  }
  // Sorting must come before the cut to `count`, or the table order would decide which stages are
  // shown. The sort is stable, so equal numbers keep their table order; a stage without a number
  // counts as 0 and comes first.
  std::stable_sort(stages.begin(), stages.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return a.value(QStringLiteral("stage_number")).toDouble() < b.value(QStringLiteral("stage_number")).toDouble();
  });
  stages = stages.mid(0, count);
  QJsonArray stageRows;
  // Inserting an undefined value leaves the key out, so a column that the stage row lacks is
  // absent from the reply. The lock flag is the exception: it falls back to false.
  for (const QJsonObject& s : std::as_const(stages))
    stageRows.append(QJsonObject{{QStringLiteral("stage_id"), s.value(kId)},
                                 {QStringLiteral("stage_number"), s.value(QStringLiteral("stage_number"))},
                                 {QStringLiteral("name"), s.value(QStringLiteral("name"))},
                                 {QStringLiteral("race_date"), s.value(QStringLiteral("race_date"))},
                                 {QStringLiteral("locked"), s.value(QStringLiteral("lineup_locked")).toBool(false)},
                                 {QStringLiteral("lineup_deadline"), s.value(QStringLiteral("lineup_deadline"))}});
  // Decides two things in the reply: whether the client may edit conditions, and whether each
  // rider's market value is included.
  const bool staff = isStaff(backend, team, request.userId);
  const QJsonArray answers = backend.table(QStringLiteral("stage_availability"));
  const QJsonArray conditions = backend.table(QStringLiteral("team_rider_conditions"));
  QJsonArray riders;
  for (const QString& riderId : teamRiders(backend, team)) {
    const QJsonObject rider = riderRow(backend, riderId);
    QJsonObject condition;
    for (const QJsonValue& c : conditions)
      if (str(c.toObject(), "team_id") == team && str(c.toObject(), "rider_id") == riderId) condition = c.toObject();
    const QString word = str(condition, "availability");
    QJsonArray cells;
    for (const QJsonObject& s : std::as_const(stages)) {
      QJsonObject own;
      for (const QJsonValue& a : answers)
        if (str(a.toObject(), "stage_id") == str(s, "id") && str(a.toObject(), "rider_id") == riderId) own = a.toObject();
      const QString answer = str(own, "status");
      // Injured and unavailable override the rider's own answer on every stage, while doubtful and
      // available leave it alone. A rider who answered "yes" but is recorded as injured gets
      // status "injured" and answer "yes"; a doubtful one who answered "maybe" stays "maybe". With
      // no answer and no override the status is "unknown" and the answer null.
      const QString status = (word == u"injured" || word == u"unavailable") ? word
                             : answer.isEmpty()                             ? QStringLiteral("unknown")
                                                                            : answer;
      cells.append(QJsonObject{{QStringLiteral("stage_id"), s.value(kId)},
                               {QStringLiteral("status"), status},
                               {QStringLiteral("answer"), answer.isEmpty() ? QJsonValue() : QJsonValue(answer)},
                               {QStringLiteral("note"), own.value(QStringLiteral("note"))}});
    }
    QJsonObject row{{QStringLiteral("rider_id"), riderId},
                    {QStringLiteral("name"), rider.value(QStringLiteral("display_name"))},
                    {QStringLiteral("zrs"), rider.value(QStringLiteral("zrs"))},
                    {QStringLiteral("condition"), word.isEmpty() ? QJsonValue() : QJsonValue(word)},
                    {QStringLiteral("condition_notes"), condition.value(QStringLiteral("notes"))},
                    {QStringLiteral("cells"), cells}};
    // For plain members the key is left out altogether rather than sent as null.
    if (staff) row.insert(QStringLiteral("rider_v"), rider.value(QStringLiteral("market_value")));
    riders.append(row);
  }
  return FakeReply::json(QJsonObject{{QStringLiteral("team_id"), team},
                                     {QStringLiteral("can_edit_condition"), staff},
                                     {QStringLiteral("on_hold"), false},
                                     {QStringLiteral("stages"), stageRows},
                                     {QStringLiteral("riders"), riders}});
}

// Records how a rider is doing for one team. The word is what teamAvailability later lays over the
// rider's answers.
FakeReply setCondition(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString team = str(args, "p_team");
  const QString rider = str(args, "p_rider");
  const QString word = str(args, "p_availability");
  const QString notes = str(args, "p_notes").trimmed();
  if (!isStaff(backend, team, request.userId)) return denied();
  static const QStringList words{QStringLiteral("available"), QStringLiteral("doubtful"),
                                 QStringLiteral("unavailable"), QStringLiteral("injured")};
  if (!words.contains(word)) return invalid(QStringLiteral("Unknown condition"));
  if (notes.size() > 1000) return invalid(QStringLiteral("Notes have at most 1000 characters"));
  // Goes through teamRiders, so the rider must be active in the team and, where the row names a
  // season, in the current one. A former rider gets the 404.
  if (!teamRiders(backend, team).contains(rider)) return notFound(QStringLiteral("Rider not in this team"));
  // Keyed by team and rider together: a new condition replaces the previous one of this team and
  // leaves one recorded by another team untouched.
  upsert(backend, QStringLiteral("team_rider_conditions"),
         QJsonObject{{QStringLiteral("team_id"), team},
                     {QStringLiteral("rider_id"), rider},
                     {QStringLiteral("availability"), word},
                     {QStringLiteral("notes"), notes.isEmpty() ? QJsonValue() : QJsonValue(notes)},
                     {QStringLiteral("recorded_by"), request.userId},
                     {QStringLiteral("recorded_at"), nowText()}},
         [&](const QJsonObject& r) { return str(r, "team_id") == team && str(r, "rider_id") == rider; });
  return FakeReply::json(QJsonValue::Null);
}

// Returns the refusal to send, or nothing when the texts pass. Lengths are taken after trimming,
// so an objective of blanks counts as empty; the target may be empty.
std::optional<FakeReply> checkObjective(const QJsonObject& args) {
  const QString objective = str(args, "p_objective").trimmed();
  if (objective.isEmpty() || objective.size() > 80) return invalid(QStringLiteral("An objective has 1 to 80 characters"));
  if (str(args, "p_target").trimmed().size() > 80) return invalid(QStringLiteral("A target has at most 80 characters"));
  return std::nullopt;
}

// Does no checks itself: callers must have settled the rights and run checkObjective first. There
// is one objective per team and race, so a second call replaces the first, along with who set it
// and when. An empty target is stored as null.
void storeObjective(FakeBackend& backend, const QJsonObject& args, const QString& by) {
  const QString team = str(args, "p_team");
  const QString race = str(args, "p_race");
  const QString target = str(args, "p_target").trimmed();
  upsert(backend, QStringLiteral("team_race_objectives"),
         QJsonObject{{QStringLiteral("team_id"), team},
                     {QStringLiteral("race_id"), race},
                     {QStringLiteral("objective"), str(args, "p_objective").trimmed()},
                     {QStringLiteral("target"), target.isEmpty() ? QJsonValue() : QJsonValue(target)},
                     {QStringLiteral("set_by"), by},
                     {QStringLiteral("set_at"), nowText()}},
         [&](const QJsonObject& r) { return str(r, "team_id") == team && str(r, "race_id") == race; });
}

// Rights are checked before the texts, so a caller who is not staff learns nothing about what was
// wrong with the arguments.
FakeReply setObjective(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!isStaff(backend, str(args, "p_team"), request.userId)) return denied();
  if (auto refusal = checkObjective(args)) return *refusal;
  storeObjective(backend, args, request.userId);
  return FakeReply::json(QJsonValue::Null);
}

// The league admin's way to set a team's objective, without being on its staff. It shares the
// checks and the storage with setObjective, but demands a reason and leaves a log entry.
FakeReply adminSetObjective(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!isLeagueAdmin(backend, request.userId)) return denied();
  if (auto refusal = checkObjective(args)) return *refusal;
  const QString reason = str(args, "p_reason").trimmed();
  // Must come before storeObjective, so that a refused reason leaves both the objective and the
  // log unchanged.
  if (reason.isEmpty() || reason.size() > 200) return invalid(QStringLiteral("A reason has 1 to 200 characters"));
  storeObjective(backend, args, request.userId);
  // The log grows where the objective is replaced: setting the same race twice leaves one
  // objective and two entries.
  QJsonArray log = backend.table(QStringLiteral("admin_action_log"));
  log.append(QJsonObject{{QStringLiteral("actor_id"), request.userId},
                         {QStringLiteral("action"), QStringLiteral("set_race_objective")},
                         {QStringLiteral("team_id"), str(args, "p_team")},
                         {QStringLiteral("race_id"), str(args, "p_race")},
                         {QStringLiteral("reason"), reason},
                         {QStringLiteral("at"), nowText()}});
  backend.setTable(QStringLiteral("admin_action_log"), log);
  return FakeReply::json(QJsonValue::Null);
}

// Narrower than isStaff: a DS or coach can open the roster but does not get the salaries in it.
bool canSeeSalaries(const FakeBackend& backend, const QString& team, const QString& riderId) {
  if (isOwner(backend, team, riderId)) return true;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject r = v.toObject();
    if (str(r, "team_id") == team && str(r, "rider_id") == riderId && str(r, "role") == u"manager") return true;
  }
  return false;
}

// The rider's first active contract with any club. An empty object means there is none, which
// quote reads as a free agent.
QJsonObject activeContract(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("contracts")))
    if (str(v.toObject(), "rider_id") == riderId && str(v.toObject(), "status") == u"active") return v.toObject();
  return {};
}

// Lists the riders by their active contracts with the club, not by team_riders, so a rider racing
// for the team without a contract does not appear.
FakeReply currentRoster(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString team = str(args, "p_team");
  if (!isStaff(backend, team, request.userId)) return denied();
  const bool salaries = canSeeSalaries(backend, team, request.userId);
  QJsonArray out;
  for (const QJsonValue& v : backend.table(QStringLiteral("contracts"))) {
    const QJsonObject c = v.toObject();
    if (str(c, "club_id") != team || str(c, "status") != u"active") continue;
    const QJsonObject rider = riderRow(backend, str(c, "rider_id"));
    QJsonObject row{{QStringLiteral("rider_id"), str(c, "rider_id")},
                    {QStringLiteral("display_name"), rider.value(QStringLiteral("display_name"))},
                    {QStringLiteral("specialty"), rider.value(QStringLiteral("specialty"))},
                    {QStringLiteral("seasons_left"), c.value(QStringLiteral("seasons_remaining"))}};
    // Here the value is the contract's yearly salary, whereas the other handlers put the rider's
    // market value under the same key. Without the right to see it the key is absent.
    if (salaries) row.insert(QStringLiteral("rider_v"), c.value(QStringLiteral("annual_salary_credits")));
    out.append(row);
  }
  return FakeReply::json(out);
}

FakeReply signableRiders(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString team = str(args, "p_team");
  if (!isStaff(backend, team, request.userId)) return denied();
  const QString query = str(args, "p_query").trimmed();
  // A missing limit means 25; others are forced into 1 to 100.
  const int limit = std::clamp(args.value(QStringLiteral("p_limit")).toInt(25), 1, 100);
  QJsonArray out;
  for (const QJsonValue& v : backend.table(QStringLiteral("riders"))) {
    const QJsonObject r = v.toObject();
    const QString id = str(r, "id");
    // Matches the start of the name, ignoring case. An empty query is a prefix of every name, so
    // it lists everyone not excluded below.
    if (!str(r, "display_name").startsWith(query, Qt::CaseInsensitive)) continue;
    // Leaves out riders this club already has, by contract or by an active place in the team.
    // Riders under contract elsewhere stay in, since quote can price a transfer for them.
    if (str(activeContract(backend, id), "club_id") == team || teamRiders(backend, team).contains(id)) continue;
    out.append(QJsonObject{{QStringLiteral("rider_id"), id},
                           {QStringLiteral("display_name"), r.value(QStringLiteral("display_name"))},
                           {QStringLiteral("specialty"), r.value(QStringLiteral("specialty"))},
                           {QStringLiteral("rider_v"), r.value(QStringLiteral("market_value"))}});
    // Counts the rows added, not the riders looked at, so skipped riders do not use up the limit.
    if (out.size() >= limit) break;
  }
  return FakeReply::json(out);
}

// Prices signing a rider, trying the cases in order: already ours, free agent, under contract
// elsewhere without a release clause, and under contract with one. It writes nothing.
FakeReply quote(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString team = str(args, "p_team");
  if (!isStaff(backend, team, request.userId)) return denied();
  const QString riderId = str(args, "p_rider");
  // A missing or fractional number of seasons becomes 0 and is refused by the range check.
  const int seasons = args.value(QStringLiteral("p_seasons")).toInt();
  if (seasons < 1 || seasons > 4) return invalid(QStringLiteral("A contract runs 1 to 4 seasons"));
  const QJsonObject rider = riderRow(backend, riderId);
  if (rider.isEmpty()) return notFound(QStringLiteral("No such rider"));
  const QJsonObject contract = activeContract(backend, riderId);
  QJsonObject answer{{QStringLiteral("seasons"), seasons}, {QStringLiteral("window_open"), true}};
  const qint64 value = qint64(rider.value(QStringLiteral("market_value")).toDouble());
  if (str(contract, "club_id") == team) {
    // No fee is added here or for a locked rider, so a client has to look at the kind before it
    // reads a fee.
    answer.insert(QStringLiteral("kind"), QStringLiteral("own_rider"));
  } else if (contract.isEmpty()) {
    answer.insert(QStringLiteral("kind"), QStringLiteral("free_agent"));
    // The division comes first and drops the remainder: a value of 1003 over 3 seasons gives 250 *
    // 3 = 750, not 752.
    answer.insert(QStringLiteral("fee"), value / 4 * seasons);
  } else if (!contract.value(QStringLiteral("release_clause_credits")).isDouble()) {
    // Reached when the clause is missing, null or not a number. A clause of 0 is a number and
    // takes the transfer branch.
    answer.insert(QStringLiteral("kind"), QStringLiteral("locked"));
  } else {
    const qint64 clause = qint64(contract.value(QStringLiteral("release_clause_credits")).toDouble());
    // A tenth of the value, rounded down and independent of the seasons. A value of 1005 with a
    // clause of 500 gives 100 + 500 = 600.
    const qint64 transfer = value / 10;
    answer.insert(QStringLiteral("kind"), QStringLiteral("transfer"));
    answer.insert(QStringLiteral("transfer_fee"), transfer);
    answer.insert(QStringLiteral("release_clause"), clause);
    answer.insert(QStringLiteral("fee"), transfer + clause);
  }
  return FakeReply::json(answer);
}

}  // namespace

// Procedures that are already registered keep their handler, with one exception, so this has to
// run after the code whose handlers should take precedence.
void installFakeAvailability(FakeBackend& backend) {
  // The handlers share one signature so that they fit in a plain table of function pointers; a new
  // procedure needs just its function and a line here.
  const std::pair<const char*, FakeReply (*)(FakeBackend&, const QJsonObject&, const FakeRequest&)> procedures[] = {
      {"fn_set_stage_availability", setStageAvailability},
      {"fn_team_availability", teamAvailability},
      {"fn_team_set_condition", setCondition},
      {"fn_set_race_objective", setObjective},
      {"fn_admin_set_race_objective", adminSetObjective},
      {"fn_planner_current_roster", currentRoster},
      {"fn_planner_signable_riders", signableRiders},
      {"fn_planner_quote", quote},
  };
  for (const auto& [name, handler] : procedures) {
    const QString procedure = QString::fromLatin1(name);
    // The answer write replaces the demo's fixed acknowledgement (it answers
    // the same null, and keeps the answer the matrix then reads).
    if (backend.rpc().has(procedure) && procedure != u"fn_set_stage_availability") continue;
    // A plain copy of the pointer, because a lambda cannot portably capture a structured binding
    // before C++20.
    auto* run = handler;
    // The handler holds the backend by reference, so the backend must outlive every call to it and
    // must not be moved after installation.
    backend.onRpc(procedure, [&backend, run](const QJsonObject& args, const FakeRequest& request) {
      return run(backend, args, request);
    });
  }
}

}  // namespace qor::test
