/*
 * Serves a team's stage line-up from two tables: "lineup_boards" holds who may edit or submit, the
 * roster, limits and deadline, and "stage_lineups" holds the picks and their state. Writes pass
 * writeGate(), are stored through storeLineup() and answer with summaryOf(), the same summary the
 * line-up, status and home board reads use, so they agree on state and counts. A line-up goes from
 * draft to submitted and back, and a submitted one reads as locked once the deadline passes.
 * Status and home board answers build on handlers seeded earlier, so seeds have to be registered
 * before installFakeLineups() runs.
 */
#include "tests/support/fake_backend/fake_lineups.h"

#include "tests/support/fake_backend/fake_backend.h"

#include "lib/base/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <functional>
#include <optional>

namespace qor::test {

namespace {

const QString kBoards = QStringLiteral("lineup_boards");
// One row a stage and team. The order of "picks" matters: a starter's slot is its place among the
// picks that are not reserves, worked out on each read and not stored.
const QString kLineups = QStringLiteral("stage_lineups");

FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, QStringLiteral("P0001"), message);
}
FakeReply noRight() {
  return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("not allowed for this team"));
}

// Rows name the pair stage_id and team_id, procedure arguments p_stage and p_team. Code that has
// no arguments at hand builds an object with the argument names to search by.
bool sameKey(const QJsonObject& row, const QJsonObject& args) {
  return row.value("stage_id").toString() == args.value("p_stage").toString() &&
         row.value("team_id").toString() == args.value("p_team").toString();
}

// Returns a copy of the first match: changes to a line-up reach the table only through
// storeLineup(). `index` is written on a match alone.
std::optional<QJsonObject> findRow(const FakeBackend& backend, const QString& table, const QJsonObject& args,
                                   qsizetype* index = nullptr) {
  const QJsonArray rows = backend.table(table);
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (sameKey(rows[i].toObject(), args)) {
      if (index) *index = i;
      return rows[i].toObject();
    }
  return std::nullopt;
}

bool listed(const QJsonObject& board, const char* list, const QString& userId) {
  // An empty user id is refused first, so an anonymous caller cannot match an empty entry in the
  // list.
  return !userId.isEmpty() && board.value(QLatin1String(list)).toArray().contains(userId);
}

bool onRoster(const QJsonObject& board, const QString& userId) {
  for (const QJsonValue& r : board.value("riders").toArray())
    if (r.toObject().value("rider_id").toString() == userId) return true;
  return false;
}

bool pastDeadline(const QJsonObject& board) {
  const QDateTime deadline = QDateTime::fromString(board.value("deadline").toString(), Qt::ISODate);
  // The deadline itself is already too late: with 18:00:00, a write at 18:00:00 is refused. A
  // missing or unreadable deadline never passes.
  return deadline.isValid() && qor::clock().nowDateTime() >= deadline;
}

QString nowText() {
  return qor::clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// With no stored line-up the state is "none" and both counts are 0, so callers can pass the result
// of findRow() straight in.
QJsonObject summaryOf(const QJsonObject& board, const std::optional<QJsonObject>& lineup) {
  const QJsonObject limits = board.value("limits").toObject();
  int starters = 0, reserves = 0;
  const QJsonObject saved = lineup.value_or(QJsonObject());
  for (const QJsonValue& p : saved.value("picks").toArray()) (p.toObject().value("reserve").toBool() ? reserves : starters)++;
  // A submitted line-up locks by itself when its deadline passes, as the
  // hosted backend's job does: every page then reads it as locked.
  QString state = saved.value("state").toString(QStringLiteral("none"));
  // The lock is worked out on each read and the stored state stays "submitted". With a deadline of
  // 18:00, a read at 19:00 says locked, with locked_at 18:00; a draft stays a draft.
  const bool lockedByDeadline = state == u"submitted" && pastDeadline(board);
  if (lockedByDeadline) state = QStringLiteral("locked");
  // Limits the board leaves out fall back to 8 starters and 2 reserves; save() enforces the same
  // defaults, so the two must change together.
  QJsonObject s{{"state", state},
                {"starters", starters},
                {"reserves", reserves},
                {"max_starters", limits.value("starters").toInt(8)},
                {"max_reserves", limits.value("reserves").toInt(2)},
                {"auto_lineup", limits.value("auto_lineup").toBool(true)}};
  // Fields the line-up lacks are left out instead of sent as null.
  for (const char* key : {"saved_at", "submitted_at", "submitted_by", "locked_at", "auto", "from_draft"})
    if (saved.contains(QLatin1String(key))) s.insert(QLatin1String(key), saved.value(QLatin1String(key)));
  if (lockedByDeadline && !saved.value("locked_at").isString()) s.insert("locked_at", board.value("deadline"));
  return s;
}

// The gate every write passes: signed in, on the list, open.
std::optional<FakeReply> writeGate(const QJsonObject& board, const std::optional<QJsonObject>& lineup,
                                   const FakeRequest& request, const char* list) {
  // The order decides which refusal a caller sees: who they are comes before the state of the
  // line-up, so an outsider gets the same refusal whether it is closed, locked or open.
  if (request.userId.isEmpty()) return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
  if (!listed(board, list, request.userId)) return noRight();
  if (board.value("closed").isString()) return refuse(QStringLiteral("The line-up is closed: ") + board.value("closed").toString());
  // This sees a stored lock alone; a submitted line-up locked by its deadline is stopped by the
  // next test.
  if (lineup && lineup->value("state").toString() == u"locked") return refuse(QStringLiteral("The line-up is locked"));
  if (pastDeadline(board)) return refuse(QStringLiteral("The line-up deadline has passed"));
  return std::nullopt;
}

void storeLineup(FakeBackend& backend, const QJsonObject& row) {
  QJsonArray rows = backend.table(kLineups);
  QJsonObject key{{"p_stage", row.value("stage_id")}, {"p_team", row.value("team_id")}};
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (sameKey(rows[i].toObject(), key)) {
      // Replaced in place, which keeps one row a stage and team; findRow() would go on returning
      // the first of two.
      rows[i] = row;
      backend.setTable(kLineups, rows);
      return;
    }
  rows.append(row);
  backend.setTable(kLineups, rows);
}

FakeReply board(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const std::optional<QJsonObject> b = findRow(backend, kBoards, args);
  if (!b) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such line-up"));
  const bool editor = listed(*b, "editors", request.userId);
  const bool submitter = listed(*b, "submitters", request.userId);
  if (!editor && !submitter && !onRoster(*b, request.userId)) return noRight();
  const std::optional<QJsonObject> lineup = findRow(backend, kLineups, args);
  QHash<QString, QJsonObject> picks;
  qint64 slot = 0;
  for (const QJsonValue& p : lineup.value_or(QJsonObject()).value("picks").toArray()) {
    QJsonObject pick = p.toObject();
    // Reserves take no number: picks A, B as reserve and C give A slot 1 and C slot 2, while B
    // gets none.
    if (!pick.value("reserve").toBool()) pick.insert("slot", ++slot);
    picks.insert(pick.value("rider_id").toString(), pick);
  }
  QJsonArray riders;
  QSet<QString> onBoard;
  for (const QJsonValue& r : b->value("riders").toArray()) {
    QJsonObject rider = r.toObject();
    const QString id = rider.value("rider_id").toString();
    onBoard.insert(id);
    rider.insert("me", id == request.userId);
    if (picks.contains(id)) {
      const QJsonObject pick = picks.value(id);
      rider.insert("pick", QJsonObject{{"slot", pick.value("slot")}, {"reserve", pick.value("reserve").toBool()}});
      // "role" is added for each picked rider, empty when the pick carries none of these fields;
      // riders not picked get neither "pick" nor "role" here.
      QJsonObject role;
      for (const char* key : {"race_role", "instructions", "override_reason"})
        if (pick.contains(QLatin1String(key))) role.insert(QLatin1String(key), pick.value(QLatin1String(key)));
      rider.insert("role", role);
    }
    if (!editor && !submitter) rider.remove("availability");  // the staff's view only
    riders.append(rider);
  }
  QJsonArray offRoster;
  // Riders picked earlier who have since left the board's roster. Their name can come only from
  // the pick, where save() copied it. The hash has no fixed order, so neither does this list.
  for (auto it = picks.constBegin(); it != picks.constEnd(); ++it)
    if (!onBoard.contains(it.key())) offRoster.append(QJsonObject{{"rider_id", it.key()}, {"name", it->value("name")}});
  QJsonObject answer{{"stage_id", b->value("stage_id")},
                     {"team_id", b->value("team_id")},
                     {"team_name", b->value("team_name")},
                     {"deadline", b->value("deadline")},
                     {"closed", b->value("closed")},
                     {"on_hold", b->value("on_hold").toBool()},
                     {"caps", QJsonObject{{"edit", editor}, {"submit", submitter}, {"roles", editor},
                                          {"view_availability", editor || submitter}}},
                     {"limits", b->value("limits")},
                     {"lineup", summaryOf(*b, lineup)},
                     {"riders", riders},
                     {"off_roster", offRoster}};
  return FakeReply::json(answer);
}

FakeReply save(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const std::optional<QJsonObject> b = findRow(backend, kBoards, args);
  if (!b) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such line-up"));
  const std::optional<QJsonObject> lineup = findRow(backend, kLineups, args);
  if (std::optional<FakeReply> refused = writeGate(*b, lineup, request, "editors")) return *refused;
  QHash<QString, QJsonObject> roster;
  for (const QJsonValue& r : b->value("riders").toArray()) roster.insert(r.toObject().value("rider_id").toString(), r.toObject());
  const QJsonObject limits = b->value("limits").toObject();
  int starters = 0, reserves = 0;
  QSet<QString> seen;
  QJsonArray picks;
  // Nothing is stored until the whole list has passed, so a refusal at the last entry leaves the
  // saved line-up as it was.
  for (const QJsonValue& e : args.value("p_riders").toArray()) {
    QJsonObject entry = e.toObject();
    const QString id = entry.value("rider_id").toString();
    if (!roster.contains(id)) return refuse(QStringLiteral("A picked rider is not on the racing roster"));
    if (seen.contains(id)) return refuse(QStringLiteral("A rider is picked twice"));
    seen.insert(id);
    (entry.value("reserve").toBool() ? reserves : starters)++;
    // A reason of blanks counts as none. Giving one takes submit rights even when the rider could
    // race, as that test comes before the availability one.
    const bool reason = !entry.value("override_reason").toString().trimmed().isEmpty();
    if (reason && !listed(*b, "submitters", request.userId))
      return FakeReply::restError(403, QStringLiteral("42501"),
                                  QStringLiteral("only staff who can submit the line-up can pick a rider who cannot race"));
    // Only these three words stop a pick; a rider who has not answered can be picked without a
    // reason.
    const QString answer = roster.value(id).value("availability").toObject().value("effective").toString();
    if ((answer == u"no" || answer == u"injured" || answer == u"unavailable") && !reason)
      return refuse(QStringLiteral("A rider who cannot race needs a reason"));
    entry.remove("slot");  // a starter's slot is its place
    // Kept with the pick so that startlist() and the off-roster list can name the rider without
    // the board's roster.
    entry.insert("name", roster.value(id).value("name"));
    picks.append(entry);
  }
  // The limit itself is allowed: with 8, eight starters pass and a ninth is refused.
  if (starters > limits.value("starters").toInt(8))
    return refuse(QStringLiteral("Too many starters: the limit is %1").arg(limits.value("starters").toInt(8)));
  if (reserves > limits.value("reserves").toInt(2))
    return refuse(QStringLiteral("Too many reserves: the limit is %1").arg(limits.value("reserves").toInt(2)));
  // Starts from the stored row, so fields not set or removed below, such as "auto", survive the
  // save.
  QJsonObject row = lineup.value_or(QJsonObject{{"stage_id", b->value("stage_id")}, {"team_id", b->value("team_id")}});
  row.insert("picks", picks);
  row.insert("state", QStringLiteral("draft"));  // a submitted line-up saved again must be submitted again
  row.insert("saved_at", nowText());
  row.remove("submitted_at");
  row.remove("submitted_by");
  storeLineup(backend, row);
  return FakeReply::json(summaryOf(*b, row));
}

FakeReply submit(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request, bool on) {
  const std::optional<QJsonObject> b = findRow(backend, kBoards, args);
  if (!b) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no such line-up"));
  std::optional<QJsonObject> lineup = findRow(backend, kLineups, args);
  // The gate covers both directions: once the deadline has passed, a line-up can be neither
  // submitted nor taken back.
  if (std::optional<FakeReply> refused = writeGate(*b, lineup, request, "submitters")) return *refused;
  if (!lineup) return refuse(QStringLiteral("Save the line-up first"));
  if (on) {
    bool starter = false;
    // Reserves alone are not enough: picks that are all reserves leave this false, as does an
    // empty list.
    for (const QJsonValue& p : lineup->value("picks").toArray()) starter = starter || !p.toObject().value("reserve").toBool();
    if (!starter) return refuse(QStringLiteral("A line-up needs at least one starter"));
    // Submitting an already submitted line-up is let through and renews the time and the user.
    lineup->insert("state", QStringLiteral("submitted"));
    lineup->insert("submitted_at", nowText());
    lineup->insert("submitted_by", request.userId);
  } else {
    if (lineup->value("state").toString() != u"submitted") return refuse(QStringLiteral("The line-up is not submitted"));
    lineup->insert("state", QStringLiteral("draft"));
    lineup->remove("submitted_at");
    lineup->remove("submitted_by");
  }
  storeLineup(backend, *lineup);
  return FakeReply::json(summaryOf(*b, lineup));
}

FakeReply startlist(FakeBackend& backend, const QJsonObject& args) {
  QHash<QString, QJsonObject> boards;
  // Keyed by team id and then stage id; the lookup below has to join them in the same order.
  for (const QJsonValue& b : backend.table(kBoards)) boards.insert(b.toObject().value("team_id").toString() + b.toObject().value("stage_id").toString(), b.toObject());
  QJsonArray rows;
  for (const QJsonValue& l : backend.table(kLineups)) {
    const QJsonObject lineup = l.toObject();
    const QString state = lineup.value("state").toString();
    if (lineup.value("stage_id").toString() != args.value("p_stage").toString()) continue;
    // The stored state is enough here: a line-up locked by its deadline is still stored as
    // submitted, and both are listed. Drafts stay out.
    if (state != u"submitted" && state != u"locked") continue;
    const QJsonObject b = boards.value(lineup.value("team_id").toString() + lineup.value("stage_id").toString());
    qint64 slot = 0;
    for (const QJsonValue& p : lineup.value("picks").toArray()) {
      const QJsonObject pick = p.toObject();
      const bool reserve = pick.value("reserve").toBool();
      // The counter moves on only for starters, as ++slot sits in the branch reserves do not take:
      // starter, reserve, starter give 1, null, 2.
      rows.append(QJsonObject{{"division_id", b.value("division_id")},
                              {"team_id", lineup.value("team_id")},
                              {"team_name", b.value("team_name")},
                              {"rider_id", pick.value("rider_id")},
                              {"rider_name", pick.value("name")},
                              {"slot", reserve ? QJsonValue() : QJsonValue(++slot)},
                              {"reserve", reserve}});
    }
  }
  return FakeReply::json(rows);
}

// The first match in table order, or an empty object, which callers tell by isEmpty() or by
// reading empty fields from it.
QJsonObject rowOf(const FakeBackend& backend, const QString& table,
                  const std::function<bool(const QJsonObject&)>& wanted) {
  for (const QJsonValue& v : backend.table(table))
    if (wanted(v.toObject())) return v.toObject();
  return {};
}

// The rider's own status for a stage as the backend derives it: the answer
// from "stage_availability", the staff's condition from
// "team_rider_conditions" (injured or unavailable outweighs the answer), the
// place and the counts from the team's stored line-up; everything else as
// the seeded answer has it. So an answer, a condition or a line-up saved
// through the other procedures is what the next read reports.
FakeReply withStoredStatus(const FakeBackend& backend, FakeReply seeded, const QJsonObject& args,
                           const FakeRequest& request) {
  if (seeded.status != 200 || request.userId.isEmpty()) return seeded;
  const QJsonValue parsed = fakeParseJson(seeded.body);
  QJsonObject status = parsed.toObject();
  const QString stage = args.value("p_stage").toString();
  // A null answer or one for another stage is passed through untouched, so stored rows are not
  // mixed into it.
  if (!parsed.isObject() || status.value("stage_id").toString() != stage) return seeded;
  const QString user = request.userId;
  QString team = status.value("team").toObject().value("team_id").toString();
  // An answer that names no team falls back to the rider's active team, as the condition and
  // line-up lookups need a team id.
  if (team.isEmpty())
    team = rowOf(backend, QStringLiteral("team_riders"),
                 [&](const QJsonObject& r) {
                   return r.value("rider_id").toString() == user && r.value("status").toString() == u"active";
                 })
               .value("team_id")
               .toString();

  const QJsonObject answer = rowOf(backend, QStringLiteral("stage_availability"), [&](const QJsonObject& r) {
    return r.value("stage_id").toString() == stage && r.value("rider_id").toString() == user;
  });
  // The table has the last word: without a stored answer, a seeded "availability" is taken out, so
  // a test has to seed the row and not just the reply.
  if (answer.isEmpty())
    status.remove("availability");
  else
    status.insert("availability", QJsonObject{{"status", answer.value("status")},
                                              {"note", answer.value("note")},
                                              {"updated_at", answer.value("updated_at")}});
  const QString word = rowOf(backend, QStringLiteral("team_rider_conditions"),
                             [&](const QJsonObject& r) {
                               return r.value("team_id").toString() == team && r.value("rider_id").toString() == user;
                             })
                           .value("availability")
                           .toString();
  if (!word.isEmpty()) status.insert("condition", word);
  const bool out = word == u"injured" || word == u"unavailable";
  // A stored answer "no" with condition "injured" gives "injured"; with a condition that does not
  // rule him out it stays "no"; with neither row it is "unknown".
  status.insert("effective", out ? word : answer.value("status").toString(QStringLiteral("unknown")));

  const QJsonObject key{{"p_stage", stage}, {"p_team", team}};
  const std::optional<QJsonObject> lineup = team.isEmpty() ? std::nullopt : findRow(backend, kLineups, key);
  if (lineup) {
    // A stored line-up without this rider still reports a selection, with a null slot and reserve
    // false. With no line-up at all, the seeded selection is left alone.
    QJsonObject selection{{"slot", QJsonValue()}, {"reserve", false}};
    qint64 slot = 0;
    for (const QJsonValue& p : lineup->value("picks").toArray()) {
      const QJsonObject pick = p.toObject();
      const bool reserve = pick.value("reserve").toBool();
      // Counted before the rider is compared, since the starters ahead of him set his slot: the
      // third starter gets 3.
      if (!reserve) ++slot;
      if (pick.value("rider_id").toString() != user) continue;
      selection = QJsonObject{{"slot", reserve ? QJsonValue() : QJsonValue(slot)}, {"reserve", reserve}};
      for (const char* field : {"race_role", "instructions"})
        if (pick.contains(QLatin1String(field)))
          selection.insert(QLatin1String(field), pick.value(QLatin1String(field)));
    }
    status.insert("selection", selection);
  }
  const std::optional<QJsonObject> board = team.isEmpty() ? std::nullopt : findRow(backend, kBoards, key);
  // Only an answer that already shows a line-up gets the fresh summary.
  if (board && status.value("lineup").isObject()) status.insert("lineup", summaryOf(*board, lineup));
  return FakeReply::json(status);
}

// The rider's status for a stage of his team's season where no answer was
// seeded: the stage's time, his team, his place on the team's board (the
// line-up, the deadline, what he may do), as the hosted backend derives it
// for every stage; nothing (null) for a stage outside his team's season.
FakeReply derivedStatus(const FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  const QString user = request.userId;
  const QString stageId = args.value("p_stage").toString();
  const QJsonObject stage =
      rowOf(backend, QStringLiteral("stages"), [&](const QJsonObject& r) { return r.value("id").toString() == stageId; });
  if (user.isEmpty() || stage.isEmpty()) return FakeReply::json(QJsonValue::Null);
  const QString teamId = rowOf(backend, QStringLiteral("team_riders"),
                               [&](const QJsonObject& r) {
                                 return r.value("rider_id").toString() == user &&
                                        r.value("status").toString() == u"active";
                               })
                             .value("team_id")
                             .toString();
  const QJsonObject team =
      rowOf(backend, QStringLiteral("teams"), [&](const QJsonObject& r) { return r.value("id").toString() == teamId; });
  if (teamId.isEmpty() || team.isEmpty() || team.value("dissolved_at").isString())
    return FakeReply::json(QJsonValue::Null);
  const QString season = stage.value("season_id").toString();
  const QJsonObject enrolment = rowOf(backend, QStringLiteral("team_division_enrollments"), [&](const QJsonObject& r) {
    return r.value("team_id").toString() == teamId && r.value("season_id").toString() == season &&
           r.value("status").toString(QStringLiteral("active")) == u"active";
  });
  // Only a table that exists can rule the team out; without one, the team is taken to be in the
  // stage's season.
  if (enrolment.isEmpty() && backend.rest().hasTable(QStringLiteral("team_division_enrollments")))
    return FakeReply::json(QJsonValue::Null);

  const QJsonObject key{{"p_stage", stageId}, {"p_team", teamId}};
  const std::optional<QJsonObject> board = findRow(backend, kBoards, key);
  const bool editor = board && listed(*board, "editors", user);
  const bool submitter = board && listed(*board, "submitters", user);
  // With no board there is no roster to check against, so an active team member counts as racing.
  const bool racing = !board || onRoster(*board, user);
  const QJsonValue closed = board ? board->value("closed") : QJsonValue();
  // Closed, past the deadline or completed: one is enough to stop answers. Without a board only
  // the stage's status counts.
  const bool stillOpen = !closed.isString() && !(board && pastDeadline(*board)) &&
                         stage.value("status").toString() != u"completed";
  // Holds no availability, effective status or selection: withStoredStatus() adds those
  // afterwards, so this result has to go through it.
  QJsonObject status{{"stage_id", stageId},
                     {"race_date", stage.value("race_date")},
                     {"deadline", board ? board->value("deadline") : QJsonValue()},
                     {"closed", closed.isString() ? closed : QJsonValue()},
                     {"racing", racing},
                     {"can_answer", racing && stillOpen},
                     {"team", QJsonObject{{"team_id", teamId},
                                          {"name", team.value("name")},
                                          {"division_id", enrolment.value("division_id").toString(
                                                              team.value("division_id").toString())}}},
                     {"caps", QJsonObject{{"edit", editor},
                                          {"submit", submitter},
                                          {"view_availability", editor || submitter},
                                          {"condition_edit", editor}}}};
  if (board) status.insert("lineup", summaryOf(*board, findRow(backend, kLineups, key)));
  return FakeReply::json(status);
}

// A procedure that already has a handler keeps it, which lets a test seed its own answer.
void onMissing(FakeBackend& backend, const QString& name, FakeRpcHandler handler) {
  if (!backend.rpc().has(name)) backend.onRpc(name, std::move(handler));
}

}  // namespace

std::optional<QJsonObject> fakeLineupSummary(const FakeBackend& backend, const QString& stageId,
                                             const QString& teamId) {
  const QJsonObject key{{"p_stage", stageId}, {"p_team", teamId}};
  const std::optional<QJsonObject> board = findRow(backend, kBoards, key);
  // Without a board there is no summary even if a line-up row exists; with a board and no row the
  // state is "none".
  if (!board) return std::nullopt;
  return summaryOf(*board, findRow(backend, kLineups, key));
}

namespace {

// The home board's stage entries read the stage's stored times and its
// board's line-up, as the stage page does.
QJsonObject withStoredStage(const FakeBackend& backend, QJsonObject entry, const QString& teamId) {
  const QString stageId = entry.value("stage_id").toString();
  for (const QJsonValue& v : backend.table(QStringLiteral("stages"))) {
    const QJsonObject stage = v.toObject();
    if (stage.value("id").toString() != stageId) continue;
    entry.insert("race_date", stage.value("race_date"));
    // This is the stage row's deadline for show; the lock in the summary below goes by the board's
    // own "deadline".
    if (entry.contains("lineup_deadline")) entry.insert("lineup_deadline", stage.value("lineup_deadline"));
  }
  // An entry with a state gets all three fields from the summary, so the counts fit the state.
  if (entry.contains("state"))
    if (const std::optional<QJsonObject> lineup = fakeLineupSummary(backend, stageId, teamId))
      for (const char* key : {"state", "starters", "max_starters"})
        entry.insert(QLatin1String(key), lineup->value(QLatin1String(key)));
  return entry;
}

void followStoredHomeBoard(FakeBackend& backend) {
  const QString name = QStringLiteral("fn_my_home_board");
  FakeRpcHandler seeded = backend.rpc().handler(name);
  // With nothing seeded the procedure stays unregistered, as there is no board to refresh.
  if (!seeded) return;
  backend.onRpc(name, [&backend, seeded](const QJsonObject& a, const FakeRequest& r) {
    FakeReply reply = seeded(a, r);
    if (reply.status != 200) return reply;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    if (!doc.isObject()) return reply;
    QJsonObject board = doc.object();
    const QString team = board.value("team_id").toString();
    // Stored values are laid over the seeded entries on each call, so a line-up saved in between
    // shows up.
    for (const char* key : {"lineup", "next_stage"})
      if (board.value(QLatin1String(key)).isObject())
        board.insert(QLatin1String(key), withStoredStage(backend, board.value(QLatin1String(key)).toObject(), team));
    return FakeReply::json(board);
  });
}

}  // namespace

void installFakeLineups(FakeBackend& backend) {
  followStoredHomeBoard(backend);
  onMissing(backend, QStringLiteral("fn_team_stage_lineup"),
            [&backend](const QJsonObject& a, const FakeRequest& r) { return board(backend, a, r); });
  onMissing(backend, QStringLiteral("fn_team_save_lineup"),
            [&backend](const QJsonObject& a, const FakeRequest& r) { return save(backend, a, r); });
  onMissing(backend, QStringLiteral("fn_team_submit_lineup"),
            [&backend](const QJsonObject& a, const FakeRequest& r) { return submit(backend, a, r, true); });
  onMissing(backend, QStringLiteral("fn_team_unsubmit_lineup"),
            [&backend](const QJsonObject& a, const FakeRequest& r) { return submit(backend, a, r, false); });
  onMissing(backend, QStringLiteral("fn_stage_startlist"),
            [&backend](const QJsonObject& a, const FakeRequest&) { return startlist(backend, a); });
  // A seeded answer of the stage stands; every other stage of the team's
  // season is derived from its rows.
  const QString myStatus = QStringLiteral("fn_stage_my_status");
  // Copied out before onRpc() takes the name, as the new handler calls it. The lambdas hold the
  // backend by reference, so it must outlive them.
  const FakeRpcHandler seeded = backend.rpc().handler(myStatus);
  backend.onRpc(myStatus, [&backend, seeded](const QJsonObject& a, const FakeRequest& r) {
    FakeReply reply = seeded ? seeded(a, r) : FakeReply::json(QJsonValue::Null);
    // A seeded refusal is kept; a successful reply without a stage_id, null among them, counts as
    // not seeded.
    if (reply.status == 200 && !fakeParseJson(reply.body).toObject().contains(QStringLiteral("stage_id")))
      reply = derivedStatus(backend, a, r);
    // Seeded and derived answers both pass here, so availability, conditions and line-ups saved
    // since are shown.
    return withStoredStatus(backend, reply, a, r);
  });
}

}  // namespace qor::test
