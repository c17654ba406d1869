/*
 * Answers the app's ZRL procedures from tables kept on the fake backend: planning rounds, rider
 * availability, line-ups, results, the season view and eligibility. A handler first turns away a
 * call without a user, then finds the round or team among the boards the caller belongs to, checks
 * staff rights and input, and replies in JSON. Qt's JSON types are values, so a write edits its
 * own copy of the table and stores it with setTable() after the checks; a refusal on the way
 * leaves the table untouched. Nothing is answered until installFakeZrl() has registered the
 * handlers. Round deletion and calendar rows are plain functions over the same tables, for use
 * outside the procedures.
 */
#include "tests/support/fake_backend/fake_zrl.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_calendar.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QUuid>

#include <algorithm>

namespace qor::test {

namespace {

// One row is one team's board: "team_id", "member_ids", "staff_ids" and its "rounds". Each round
// is nested in it with its own "riders" (the roster with the answers) and "lineup", so changing
// one answer means rewriting the row.
const QString kBoards = QStringLiteral("zrl_boards");
// Results live apart from the rounds, one row for a pair of "event_id" and "team_id"; deleting a
// round therefore has to clear them separately.
const QString kResults = QStringLiteral("zrl_results");
// One row per rider, under "rider_id"; a rider without a row counts as false.
const QString kEligibility = QStringLiteral("zrl_eligibility");

using Args = QJsonObject;

// Maps the SQL error code to the HTTP status: P0002 (not found) gives 404, 42501 (no right) gives
// 403, and any other code, such as 22023 or P0001, gives 400.
FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"P0002" ? 404 : (code == u"42501" ? 403 : 400), code, message);
}

// Shares the code 42501 with a missing right but answers 401 instead of 403, so it can't go
// through refuse(). Handlers test for it before they look at a table.
FakeReply notSignedIn() {
  return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

// A missing key, a null and a non-string value all come back as an empty string, so callers that
// must tell these apart read the QJsonValue itself.
QString str(const QJsonObject& o, const char* key) {
  return o.value(QLatin1String(key)).toString();
}

// A board without the list counts as an empty list: nobody is on it.
bool listed(const QJsonObject& board, const char* key, const QString& userId) {
  return board.value(QLatin1String(key)).toArray().contains(QJsonValue(userId));
}

bool isStaff(const QJsonObject& board, const QString& userId) {
  return listed(board, "staff_ids", userId);
}

// Staff count as members even when "member_ids" leaves them out, so a board needs to name them
// only once.
bool isMember(const QJsonObject& board, const QString& userId) {
  return listed(board, "member_ids", userId) || isStaff(board, userId);
}

// Gives an invalid QDateTime for a missing, null or unreadable time. Callers that need a real time
// test isValid().
QDateTime timeOf(const QJsonValue& value) {
  return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// Times are stored in UTC with milliseconds, whatever offset they arrived with: 20:00+02:00 is
// written as 18:00Z.
QString wire(const QDateTime& time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

// The start itself counts as started (<=). A round without a readable start has not started. The
// time comes from clock() rather than the system, so a replaced clock moves this check too.
bool hasStarted(const QJsonObject& round) {
  const QDateTime start = timeOf(round.value(u"starts_at"));
  return start.isValid() && start <= clock().nowDateTime();
}

// Locked by the stored flag or by the start, whichever comes first. This guards the line-up only;
// rider answers are stopped by hasStarted() alone, so a locked round still takes answers until it
// begins.
bool isLocked(const QJsonObject& round) {
  return round.value(u"locked").toBool(false) || hasStarted(round);
}

// The rights are all or nothing: staff get each of them, a plain member gets the same keys set to
// false.
QJsonObject capsFor(bool staff) {
  return {{QStringLiteral("manage"), staff},         {QStringLiteral("lineup_edit"), staff},
          {QStringLiteral("lineup_submit"), staff},  {QStringLiteral("view_availability"), staff},
          {QStringLiteral("zrl_lineup"), staff}};
}

// Where a round sits: the board's index in the table and the round's in the board.
struct Found {
  // Both indexes hold only for the array they were found in. findRound() sets both or neither,
  // which is why ok() needs to test just the board.
  qsizetype board = -1;
  qsizetype round = -1;
  bool ok() const { return board >= 0; }
};

// Searches only the boards the user belongs to. Another team's round is therefore
// indistinguishable from one that doesn't exist, and callers answer both alike.
Found findRound(const QJsonArray& boards, const QString& eventId, const QString& userId) {
  for (qsizetype b = 0; b < boards.size(); ++b) {
    const QJsonObject board = boards[b].toObject();
    if (!isMember(board, userId)) continue;
    const QJsonArray rounds = board.value(u"rounds").toArray();
    for (qsizetype r = 0; r < rounds.size(); ++r)
      if (str(rounds[r].toObject(), "event_id") == eventId) return {b, r};
  }
  return {};
}

// With a string, finds that team's board; with anything else, such as null, the first board in
// table order that the user belongs to. Returns -1 when the user is not a member, even if the team
// exists.
qsizetype boardOfTeam(const QJsonArray& boards, const QJsonValue& teamId, const QString& userId) {
  for (qsizetype b = 0; b < boards.size(); ++b) {
    const QJsonObject board = boards[b].toObject();
    if (!isMember(board, userId)) continue;
    if (teamId.isString() ? board.value(u"team_id") == teamId : true) return b;
  }
  return -1;
}

// The indexes aren't checked, so call it only with a Found that is ok() and came from this same
// array.
QJsonObject roundAt(const QJsonArray& boards, const Found& at) {
  return boards[at.board].toObject().value(u"rounds").toArray()[at.round].toObject();
}

// Puts a changed round back level by level: round into rounds, rounds into board, board into
// table. Each toObject() or toArray() gives a copy, so skipping a level would lose the change.
// `boards` must be the array `at` was found in, with no other write to the table in between, or
// that write is overwritten.
void storeRound(FakeBackend& backend, QJsonArray boards, const Found& at, const QJsonObject& round) {
  QJsonObject board = boards[at.board].toObject();
  QJsonArray rounds = board.value(u"rounds").toArray();
  rounds[at.round] = round;
  board.insert(QStringLiteral("rounds"), rounds);
  boards[at.board] = board;
  backend.setTable(kBoards, boards);
}

// The name the caller goes by on the team's rosters.
QString nameOf(const QJsonObject& board, const QString& userId) {
  // The first match in stored order wins. Staff who ride in none of the rounds have no name on
  // record and go by "Staff".
  for (const QJsonValue& r : board.value(u"rounds").toArray())
    for (const QJsonValue& v : r.toObject().value(u"riders").toArray())
      if (str(v.toObject(), "rider_id") == userId) return str(v.toObject(), "name");
  return QStringLiteral("Staff");
}

// A null, missing or empty answer reads as "unknown". The reverse happens in the replies, where
// "unknown" is sent as null beside an "effective" of "unknown".
QString answerOf(const QJsonObject& rider) {
  const QString a = str(rider, "availability");
  return a.isEmpty() ? QStringLiteral("unknown") : a;
}

// The index points into the round's "riders" array and stays right only while that array isn't
// reordered.
std::optional<qsizetype> riderIndex(const QJsonObject& round, const QString& riderId) {
  const QJsonArray riders = round.value(u"riders").toArray();
  for (qsizetype i = 0; i < riders.size(); ++i)
    if (str(riders[i].toObject(), "rider_id") == riderId) return i;
  return std::nullopt;
}

// The rider's place in the saved line-up: {"slot" or "reserve_rank", "is_reserve", ...}.
std::optional<QJsonObject> slotOf(const QJsonObject& round, const QString& riderId) {
  // Starters are searched before reserves, so a rider found in both would be reported as a
  // starter. A round without a saved line-up gives empty lists and so no place.
  const QJsonObject lineup = round.value(u"lineup").toObject();
  for (const QJsonValue& v : lineup.value(u"starters").toArray())
    if (str(v.toObject(), "rider_id") == riderId) {
      QJsonObject slot{{QStringLiteral("slot"), v.toObject().value(u"slot")}, {QStringLiteral("is_reserve"), false}};
      // Role and instructions are copied only when the line-up has them, so the reply leaves the
      // keys out instead of sending null.
      if (v.toObject().contains(u"race_role")) slot.insert(QStringLiteral("race_role"), v.toObject().value(u"race_role"));
      if (v.toObject().contains(u"instructions"))
        slot.insert(QStringLiteral("instructions"), v.toObject().value(u"instructions"));
      return slot;
    }
  // The stored "rank" is renamed "reserve_rank" in the reply, and a reserve's role and
  // instructions aren't passed on here.
  for (const QJsonValue& v : lineup.value(u"reserves").toArray())
    if (str(v.toObject(), "rider_id") == riderId)
      return QJsonObject{{QStringLiteral("reserve_rank"), v.toObject().value(u"rank")}, {QStringLiteral("is_reserve"), true}};
  return std::nullopt;
}

bool inLineup(const QJsonObject& round, const QString& riderId) {
  return slotOf(round, riderId).has_value();
}

// Fields the fake needs for its own checks but the board reply leaves out. "riders" in particular
// holds each rider's answer, which members who aren't staff must not receive through it.
const QStringList kInternal{QStringLiteral("riders"), QStringLiteral("locked"), QStringLiteral("closed")};

// The round as the board answers it to this caller.
QJsonObject boardRound(const QJsonObject& board, QJsonObject round, const QString& userId) {
  // `round` came in by value, so the fields added and removed below shape the reply and don't
  // touch the stored round.
  const bool staff = isStaff(board, userId);
  const QJsonArray riders = round.value(u"riders").toArray();
  const std::optional<qsizetype> me = riderIndex(round, userId);
  const bool published = round.value(u"published").toBool(false);
  // Matches what answerRound() enforces: the caller must be on the roster and the round not yet
  // started. Staff who don't ride can't answer for themselves.
  round.insert(QStringLiteral("can_answer"), me.has_value() && !hasStarted(round));
  if (me) {
    const QJsonObject mine = riders[*me].toObject();
    const QString answer = answerOf(mine);
    // "my_availability" is null until the rider answers, while "my_effective" then says "unknown".
    // An answer of "maybe" shows in both.
    round.insert(QStringLiteral("my_availability"), answer == u"unknown" ? QJsonValue() : QJsonValue(answer));
    round.insert(QStringLiteral("my_effective"), answer);
    if (mine.contains(u"set_by_name")) round.insert(QStringLiteral("my_set_by_name"), mine.value(u"set_by_name"));
    if (mine.contains(u"set_reason")) round.insert(QStringLiteral("my_set_reason"), mine.value(u"set_reason"));
    // Until the line-up is published a rider isn't told his place; staff see their own at once.
    if (published || staff)
      if (const auto slot = slotOf(round, userId)) round.insert(QStringLiteral("my_slot"), *slot);
  }
  const QJsonObject lineup = round.value(u"lineup").toObject();
  const QJsonArray starters = lineup.value(u"starters").toArray();
  // Counts the starters whose current answer is "yes". With five starters of whom three said yes,
  // one maybe and one nothing, it is 3. A starter who is no longer on the roster has no answer and
  // isn't counted.
  qint64 confirmed = 0;
  for (const QJsonValue& s : starters) {
    const auto at = riderIndex(round, str(s.toObject(), "rider_id"));
    if (at && answerOf(riders[*at].toObject()) == u"yes") ++confirmed;
  }
  // The sizes are sent to each member even before publication, when the line-up itself is
  // withheld; "confirmed" is added only once it is published.
  QJsonObject counts{{QStringLiteral("starters"), starters.size()},
                     {QStringLiteral("reserves"), lineup.value(u"reserves").toArray().size()}};
  if (published) counts.insert(QStringLiteral("confirmed"), confirmed);
  round.insert(QStringLiteral("counts"), counts);
  // Must come after the places and counts above, which read the line-up from `round`. The staff
  // part below reads it as well, but for staff it hasn't been removed.
  if (!published && !staff) round.remove(QStringLiteral("lineup"));
  if (staff) {
    // Starts each known answer at 0 so that the reply has all six keys even when nobody chose one.
    // "injured" and "unavailable" can only come from stored data, since the procedures here accept
    // just yes, maybe and no.
    QJsonObject byAnswer{{QStringLiteral("yes"), 0},     {QStringLiteral("maybe"), 0},
                         {QStringLiteral("no"), 0},      {QStringLiteral("injured"), 0},
                         {QStringLiteral("unavailable"), 0}, {QStringLiteral("unknown"), 0}};
    QJsonArray members;
    for (const QJsonValue& v : riders) {
      const QJsonObject r = v.toObject();
      const QString answer = answerOf(r);
      // For a roster of two yes and one unanswered this ends with yes 2, unknown 1 and the rest 0;
      // the sum equals the roster's size.
      byAnswer.insert(answer, byAnswer.value(answer).toInt() + 1);
      QJsonObject m{{QStringLiteral("rider_id"), r.value(u"rider_id")},
                    {QStringLiteral("name"), r.value(u"name")},
                    {QStringLiteral("effective"), answer},
                    {QStringLiteral("answer"), answer == u"unknown" ? QJsonValue() : QJsonValue(answer)},
                    {QStringLiteral("in_lineup"), inLineup(round, str(r, "rider_id"))}};
      if (r.contains(u"set_by_name")) m.insert(QStringLiteral("set_by_name"), r.value(u"set_by_name"));
      if (r.contains(u"set_reason")) m.insert(QStringLiteral("set_reason"), r.value(u"set_reason"));
      members.append(m);
    }
    round.insert(QStringLiteral("availability"),
                 QJsonObject{{QStringLiteral("counts"), byAnswer}, {QStringLiteral("members"), members}});
  }
  // Done last, because inLineup() and riderIndex() above still work on this same object and
  // riderIndex() needs "riders".
  for (const QString& key : kInternal) round.remove(key);
  return round;
}

// The part of the reply that the round board and the season board share. A field the board lacks
// is left out, since inserting an undefined value into a QJsonObject adds no key.
QJsonObject boardHead(const QJsonObject& board, const QString& userId) {
  return {{QStringLiteral("team_id"), board.value(u"team_id")},
          {QStringLiteral("team_name"), board.value(u"team_name")},
          {QStringLiteral("team_tag"), board.value(u"team_tag")},
          {QStringLiteral("timezone"), board.value(u"timezone")},
          {QStringLiteral("team_wtrl_url"), board.value(u"team_wtrl_url")},
          {QStringLiteral("caps"), capsFor(isStaff(board, userId))}};
}

// Rounds are stored in the order they were added, so anything that speaks of the next or latest
// round sorts first. The sort is stable: rounds with the same start keep their stored order.
QJsonArray byStart(QJsonArray rounds) {
  QList<QJsonValue> list(rounds.begin(), rounds.end());
  std::stable_sort(list.begin(), list.end(), [](const QJsonValue& a, const QJsonValue& b) {
    return timeOf(a.toObject().value(u"starts_at")) < timeOf(b.toObject().value(u"starts_at"));
  });
  QJsonArray out;
  for (const QJsonValue& v : list) out.append(v);
  return out;
}

FakeReply zrlBoard(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  // "p_limit" has a default: the one signature is (p_event, p_limit = 3).
  for (auto it = args.begin(); it != args.end(); ++it)
    if (it.key() != u"p_event" && it.key() != u"p_limit") return fakeUnknownFunction(QStringLiteral("fn_zrl_board"), args);
  if (request.userId.isEmpty()) return notSignedIn();
  const QJsonArray boards = backend.table(kBoards);
  const QJsonValue event = args.value(u"p_event");
  // Someone without a team, or asking for a round he can't see, gets this empty board as a normal
  // reply, not an error.
  const QJsonObject empty{{QStringLiteral("caps"), QJsonObject{}}, {QStringLiteral("rounds"), QJsonArray{}}};
  if (event.isString()) {
    // A named round is returned whatever its age; the time window and the limit below apply only
    // to the general list.
    const Found at = findRound(boards, event.toString(), request.userId);
    if (!at.ok()) return FakeReply::json(empty);
    const QJsonObject board = boards[at.board].toObject();
    QJsonObject out = boardHead(board, request.userId);
    out.insert(QStringLiteral("rounds"), QJsonArray{boardRound(board, roundAt(boards, at), request.userId)});
    return FakeReply::json(out);
  }
  const qsizetype b = boardOfTeam(boards, QJsonValue(), request.userId);
  if (b < 0) return FakeReply::json(empty);
  const QJsonObject board = boards[b].toObject();
  // A missing or null limit falls back to 3.
  const qint64 limit = args.value(u"p_limit").toInteger(3);
  // A round stays on the board for three hours after its start. At 21:00 one that began at 18:30
  // is still listed, while one that began at exactly 18:00 is gone, as the comparison below is
  // strict.
  const QDateTime since = clock().nowDateTime().addSecs(-3 * 3600);
  QJsonArray rounds;
  for (const QJsonValue& v : byStart(board.value(u"rounds").toArray())) {
    // The limit counts rounds that passed the time filter, not rounds looked at, so old ones don't
    // use up places. The rounds come sorted by start, which makes these the earliest that qualify.
    if (rounds.size() >= limit) break;
    if (timeOf(v.toObject().value(u"starts_at")) > since) rounds.append(boardRound(board, v.toObject(), request.userId));
  }
  QJsonObject out = boardHead(board, request.userId);
  out.insert(QStringLiteral("rounds"), rounds);
  return FakeReply::json(out);
}

FakeReply lineupContext(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  // The procedure takes a kind of board beside the target; this fake knows only "zrl".
  if (str(args, "p_kind") != u"zrl") return refuse(QStringLiteral("22023"), QStringLiteral("unknown board kind"));
  const QJsonArray boards = backend.table(kBoards);
  const QString eventId = str(args, "p_target");
  const Found at = findRound(boards, eventId, request.userId);
  if (!at.ok()) return refuse(QStringLiteral("P0002"), QStringLiteral("no such round"));
  const QJsonObject board = boards[at.board].toObject();
  // Tested after the lookup, so an outsider hears that there is no such round and only a plain
  // member learns that he lacks the right.
  if (!isStaff(board, request.userId))
    return refuse(QStringLiteral("42501"), QStringLiteral("only the team's staff set the line-up"));
  const QJsonObject round = roundAt(boards, at);
  // Here "caps" holds the numbers of places, unlike in the board replies, where it holds rights.
  // "locked" is worked out at the time of the call, so it turns true at the start without any
  // write. "riders" goes out as stored, answers included, which is why staff alone get this far.
  return FakeReply::json(QJsonObject{
      {QStringLiteral("target_id"), eventId},
      {QStringLiteral("team_id"), board.value(u"team_id")},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("starters"), round.value(u"starters_wanted")},
                                           {QStringLiteral("reserves"), round.value(u"reserves_max")}}},
      {QStringLiteral("locked"), isLocked(round)},
      {QStringLiteral("closed"), round.value(u"closed")},
      {QStringLiteral("zrl"), QJsonObject{{QStringLiteral("league"), round.value(u"league")}}},
      {QStringLiteral("riders"), round.value(u"riders")},
  });
}

// The round of `p_event` for its team's staff, or the refusal.
struct StaffRound {
  // The table as read, kept so that storeRound() can write back to the very array that `at` points
  // into.
  QJsonArray boards;
  Found at;
  QJsonObject board;
  QJsonObject round;
  // Test this first. When the round wasn't found, `board` and `round` are left empty and `at`
  // isn't ok().
  std::optional<FakeReply> refusal;
};

// The common gate of the staff procedures. An unknown round and another team's round both give
// P0002; a member who isn't staff gets 42501 with the text in `refusal`. It doesn't look at the
// lock, so callers that must respect it test isLocked() themselves.
StaffRound staffRound(FakeBackend& backend, const QString& eventId, const QString& userId, const char* refusal) {
  StaffRound s;
  s.boards = backend.table(kBoards);
  s.at = findRound(s.boards, eventId, userId);
  if (!s.at.ok()) {
    s.refusal = refuse(QStringLiteral("P0002"), QStringLiteral("no such round"));
    return s;
  }
  s.board = s.boards[s.at.board].toObject();
  s.round = roundAt(s.boards, s.at);
  if (!isStaff(s.board, userId)) s.refusal = refuse(QStringLiteral("42501"), QLatin1String(refusal));
  return s;
}

// Replaces the saved line-up as a whole: riders not in "p_riders" are out, and an empty list
// clears it. The "published" flag isn't touched, so saving over a published line-up shows the new
// one to the team at once.
FakeReply setZrlLineup(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  StaffRound s = staffRound(backend, str(args, "p_event"), request.userId, "only the team's staff set the line-up");
  if (s.refusal) return *s.refusal;
  QJsonObject round = s.round;
  if (isLocked(round)) return refuse(QStringLiteral("P0001"), QStringLiteral("the line-up is locked"));
  // Doubles as the roster check and the source of the names; names sent by the caller are ignored.
  QHash<QString, QString> names;
  for (const QJsonValue& v : round.value(u"riders").toArray())
    names.insert(str(v.toObject(), "rider_id"), v.toObject().value(u"name").toString(QStringLiteral("Rider")));
  QJsonArray starters;
  QJsonArray reserves;
  QSet<QString> seen;
  for (const QJsonValue& v : args.value(u"p_riders").toArray()) {
    const QJsonObject e = v.toObject();
    const QString id = str(e, "rider_id");
    // A rider who isn't on the roster and one listed twice, even once as starter and once as
    // reserve, get the same refusal.
    if (!names.contains(id) || seen.contains(id))
      return refuse(QStringLiteral("22023"), QStringLiteral("rider not on this round's roster"));
    seen.insert(id);
    const bool reserve = e.value(u"reserve").toBool(false);
    QJsonObject pick{{QStringLiteral("rider_id"), id}, {QStringLiteral("name"), names.value(id)}};
    if (e.contains(u"race_role")) pick.insert(QStringLiteral("race_role"), e.value(u"race_role"));
    if (e.contains(u"instructions")) pick.insert(QStringLiteral("instructions"), e.value(u"instructions"));
    if (reserve) {
      // A reserve's rank is his position among the reserves in the request: the first gets 1, the
      // second 2.
      pick.insert(QStringLiteral("rank"), reserves.size() + 1);
      reserves.append(pick);
    } else {
      // Uses the slot sent, or else the next position: the third starter without a slot gets 3,
      // since two are already in the list.
      pick.insert(QStringLiteral("slot"), e.value(u"slot").toInt(static_cast<int>(starters.size()) + 1));
      starters.append(pick);
    }
  }
  // Checked once the list has been split, because the two limits count separately. A round that
  // doesn't state them allows 5 starters and 2 reserves.
  if (starters.size() > round.value(u"starters_wanted").toInt(5) ||
      reserves.size() > round.value(u"reserves_max").toInt(2))
    return refuse(QStringLiteral("22023"), QStringLiteral("more riders than the round allows"));
  round.insert(QStringLiteral("lineup"),
               QJsonObject{{QStringLiteral("starters"), starters}, {QStringLiteral("reserves"), reserves}});
  storeRound(backend, s.boards, s.at, round);
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true}});
}

// Needs a round that isn't locked and a line-up with at least one starter; reserves alone aren't
// enough. Publishing a second time succeeds and changes nothing.
FakeReply publishLineup(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_publish_zrl_lineup"), args, {QStringLiteral("p_event")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  StaffRound s = staffRound(backend, str(args, "p_event"), request.userId, "only the team's staff publish");
  if (s.refusal) return *s.refusal;
  if (isLocked(s.round)) return refuse(QStringLiteral("P0001"), QStringLiteral("the line-up is locked"));
  if (s.round.value(u"lineup").toObject().value(u"starters").toArray().isEmpty())
    return refuse(QStringLiteral("P0001"), QStringLiteral("save a line-up first"));
  // From now on boardRound() sends the line-up, the caller's place and the confirmed count to
  // plain members, and the season board shows it as well.
  s.round.insert(QStringLiteral("published"), true);
  storeRound(backend, s.boards, s.at, s.round);
  return FakeReply::json(QJsonValue::Null);
}

// The refusal of a round's fields, as the procedures that write rounds check them.
std::optional<FakeReply> invalidRound(const QJsonObject& zrl, const QDateTime& start) {
  const auto bad = [](const char* message) { return refuse(QStringLiteral("22023"), QLatin1String(message)); };
  // The start is checked before the deadlines below, which are compared with it.
  if (!start.isValid()) return bad("a round needs a start");
  // Refuses a blank season but lets a missing one pass; callers that require a season test for it
  // themselves.
  if (zrl.contains(u"season") && str(zrl, "season").trimmed().isEmpty()) return bad("name the ZRL season");
  // A field left out is checked by its default, so it passes: round 1, five starters, two
  // reserves.
  const int round = zrl.value(u"round").toInt(1);
  if (round < 1 || round > 20) return bad("the round is 1 to 20");
  const int starters = zrl.value(u"starters_wanted").toInt(5);
  if (starters < 1 || starters > 8) return bad("starters are 1 to 8");
  const int reserves = zrl.value(u"reserves_max").toInt(2);
  if (reserves < 0 || reserves > 6) return bad("reserves are 0 to 6");
  for (const char* key : {"answer_by", "wtrl_deadline"}) {
    const QJsonValue v = zrl.value(QLatin1String(key));
    // Strictly before: a deadline equal to the start is refused. A null or missing deadline isn't
    // checked, as both are optional.
    if (v.isString() && !(timeOf(v) < start)) return bad("a deadline must be before the start");
  }
  const QJsonValue division = zrl.value(u"division_no");
  // Optional too: only a number is held to the range of 1 to 99.
  if (division.isDouble() && (division.toInt() < 1 || division.toInt() > 99)) return bad("the division is 1 to 99");
  return std::nullopt;
}

// A roster for a new round: the team's riders as its latest round lists them, without answers.
QJsonArray freshRoster(const QJsonObject& board) {
  QJsonArray out;
  // The latest round is the one with the last start, not the one added last. Callers take the
  // roster before they add their new round, or that round could itself be the latest.
  const QJsonArray rounds = byStart(board.value(u"rounds").toArray());
  // A team's first round has nothing to copy from and starts with an empty roster.
  if (rounds.isEmpty()) return out;
  for (const QJsonValue& v : rounds.last().toObject().value(u"riders").toArray()) {
    QJsonObject r = v.toObject();
    // Null reads as "unknown", so the riders must answer anew. The staff's name and reason belong
    // to the old answer and go with it, while the other rider fields are kept.
    r.insert(QStringLiteral("availability"), QJsonValue());
    r.remove(QStringLiteral("set_by_name"));
    r.remove(QStringLiteral("set_reason"));
    out.append(r);
  }
  return out;
}

QString newId() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Lays the given fields over the round and leaves those not named as they were, then makes a title
// if there is none. Season "Spring" and round 4 give "Spring · Round 4"; a missing round number
// reads as 1.
void fillRound(QJsonObject& round, const QJsonObject& zrl) {
  for (auto it = zrl.begin(); it != zrl.end(); ++it) round.insert(it.key(), it.value());
  if (!round.value(u"title").isString())
    round.insert(QStringLiteral("title"), QString(str(round, "season") + QStringLiteral(" · Round ") +
                                                  QString::number(round.value(u"round").toInt(1))));
}

// Edits the round when "p_event" is a string and otherwise adds a new one to the caller's board.
// Either way the reply is the round's event id.
FakeReply saveRound(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_save_zrl_round"), args,
                                      {QStringLiteral("p_event"), QStringLiteral("p_starts_at"), QStringLiteral("p_zrl"),
                                       QStringLiteral("p_ends_at"), QStringLiteral("p_title"),
                                       QStringLiteral("p_location"), QStringLiteral("p_description")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  const QJsonObject zrl = args.value(u"p_zrl").toObject();
  const QDateTime start = timeOf(args.value(u"p_starts_at"));
  // Needed beside invalidRound(), which accepts fields without a season.
  if (!zrl.contains(u"season")) return refuse(QStringLiteral("22023"), QStringLiteral("name the ZRL season"));
  if (auto bad = invalidRound(zrl, start)) return *bad;
  QJsonArray boards = backend.table(kBoards);
  // Shared by edit and create, so both paths treat the fields alike. On an edit the roster,
  // answers and line-up stay unless "p_zrl" names them.
  const auto withEventFields = [&](QJsonObject& round) {
    round.insert(QStringLiteral("starts_at"), wire(start));
    fillRound(round, zrl);
    for (const char* key : {"ends_at", "title", "location", "description"}) {
      const QJsonValue v = args.value(QStringLiteral("p_") + QLatin1String(key));
      // Null clears the field instead of being stored, so an edit that sends no location removes
      // the old one.
      if (v.isNull()) round.remove(QLatin1String(key));
      else round.insert(QLatin1String(key), v);
    }
    // A second pass with no fields, only for the title: the loop above has just removed it if
    // "p_title" was null, and this builds it from the season and round number now stored.
    fillRound(round, {});
  };
  const QJsonValue event = args.value(u"p_event");
  if (event.isString()) {
    StaffRound s = staffRound(backend, event.toString(), request.userId, "only the team's staff edit rounds");
    if (s.refusal) return *s.refusal;
    withEventFields(s.round);
    storeRound(backend, s.boards, s.at, s.round);
    return FakeReply::json(event);
  }
  // No team is passed for a new round, so it goes to the first board the caller belongs to; he
  // must be staff on that one.
  const qsizetype b = boardOfTeam(boards, QJsonValue(), request.userId);
  if (b < 0 || !isStaff(boards[b].toObject(), request.userId))
    return refuse(QStringLiteral("42501"), QStringLiteral("only the team's staff add rounds"));
  QJsonObject board = boards[b].toObject();
  // The roster is copied from the latest existing round. The new round isn't in the board yet, so
  // it can't be taken for that one.
  QJsonObject round{{QStringLiteral("event_id"), newId()}, {QStringLiteral("published"), false},
                    {QStringLiteral("riders"), freshRoster(board)}};
  withEventFields(round);
  QJsonArray rounds = board.value(u"rounds").toArray();
  rounds.append(round);
  board.insert(QStringLiteral("rounds"), rounds);
  boards[b] = board;
  backend.setTable(kBoards, boards);
  return FakeReply::json(round.value(u"event_id"));
}

// Adds all the races or none: the first one that fails invalidRound() returns before setTable(),
// and the rounds gathered so far are dropped with the local copy.
FakeReply bulkCreate(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_save_zrl_rounds_bulk"), args,
                                      {QStringLiteral("p_team"), QStringLiteral("p_shared"), QStringLiteral("p_races")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  QJsonArray boards = backend.table(kBoards);
  const qsizetype b = boardOfTeam(boards, args.value(u"p_team"), request.userId);
  // The test for a string matters: without a team id boardOfTeam() would fall back to the caller's
  // first board and the rounds might land there.
  if (b < 0 || !args.value(u"p_team").isString() || !isStaff(boards[b].toObject(), request.userId))
    return refuse(QStringLiteral("42501"), QStringLiteral("only the team's staff add rounds"));
  const QJsonObject shared = args.value(u"p_shared").toObject();
  if (str(shared, "season").trimmed().isEmpty()) return refuse(QStringLiteral("22023"), QStringLiteral("name the ZRL season"));
  const QJsonArray races = args.value(u"p_races").toArray();
  if (races.isEmpty() || races.size() > 30)
    return refuse(QStringLiteral("22023"), QStringLiteral("paste 1 to 30 races"));
  QJsonObject board = boards[b].toObject();
  // Taken once, before the loop, so each new round gets the same roster from the latest round
  // already stored, not from one made in this call.
  const QJsonArray roster = freshRoster(board);
  QJsonArray rounds = board.value(u"rounds").toArray();
  for (const QJsonValue& v : races) {
    QJsonObject fields = shared;
    const QJsonObject race = v.toObject();
    // A race's own field beats the shared one: with a shared "round" of 2 and a race saying 3,
    // that race is saved as round 3. Checks run on the merged fields, so a bad shared value is
    // caught too.
    for (auto it = race.begin(); it != race.end(); ++it) fields.insert(it.key(), it.value());
    const QDateTime start = timeOf(race.value(u"starts_at"));
    if (auto bad = invalidRound(fields, start)) return *bad;
    QJsonObject round{{QStringLiteral("event_id"), newId()}, {QStringLiteral("published"), false},
                      {QStringLiteral("riders"), roster}};
    fillRound(round, fields);
    // Set after fillRound(), because the merged fields carry the start as the caller wrote it and
    // would otherwise replace the UTC form.
    round.insert(QStringLiteral("starts_at"), wire(start));
    rounds.append(round);
  }
  board.insert(QStringLiteral("rounds"), rounds);
  boards[b] = board;
  backend.setTable(kBoards, boards);
  return FakeReply::json(QJsonObject{{QStringLiteral("count"), races.size()}});
}

// Copies a round to a new start with its settings, but as a fresh plan: unpublished, without
// line-up, lock or registration, and with no answers. The source may have started already, as
// neither the start nor the lock is checked.
FakeReply duplicateRound(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_duplicate_zrl_round"), args,
                                      {QStringLiteral("p_event"), QStringLiteral("p_new_start")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  StaffRound s = staffRound(backend, str(args, "p_event"), request.userId, "only the team's staff add rounds");
  if (s.refusal) return *s.refusal;
  const QDateTime start = timeOf(args.value(u"p_new_start"));
  if (!start.isValid()) return refuse(QStringLiteral("22023"), QStringLiteral("a round needs a start"));
  QJsonObject copy = s.round;
  // The distance in seconds from the old start to the new one, negative when the copy is earlier.
  // One week later is 604800.
  const qint64 shift = timeOf(s.round.value(u"starts_at")).secsTo(start);
  copy.insert(QStringLiteral("event_id"), newId());
  copy.insert(QStringLiteral("starts_at"), wire(start));
  // Moves the dependent times by the same distance, so they keep their gap to the start: an answer
  // deadline one day before the old start is one day before the new one.
  for (const char* key : {"answer_by", "wtrl_deadline", "ends_at"})
    if (copy.value(QLatin1String(key)).isString())
      copy.insert(QLatin1String(key), wire(timeOf(copy.value(QLatin1String(key))).addSecs(shift)));
  for (const char* key : {"lineup", "wtrl_registered", "wtrl_registered_by_name", "wtrl_registered_at", "locked"})
    copy.remove(QLatin1String(key));
  copy.insert(QStringLiteral("published"), false);
  // The roster follows the team's latest round, which need not be the round being copied. This
  // also drops the answers that came along with the copy.
  copy.insert(QStringLiteral("riders"), freshRoster(s.board));
  QJsonObject board = s.board;
  QJsonArray rounds = board.value(u"rounds").toArray();
  rounds.append(copy);
  board.insert(QStringLiteral("rounds"), rounds);
  // Appends to the board instead of using storeRound(), which overwrites the round at `at` and
  // would replace the source.
  s.boards[s.at.board] = board;
  backend.setTable(kBoards, s.boards);
  return FakeReply::json(copy.value(u"event_id"));
}

// Records or takes back the registration. It isn't tied to the lock or the start, so staff can
// still mark a round that has begun.
FakeReply markRegistered(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_mark_zrl_registered"), args,
                                      {QStringLiteral("p_event"), QStringLiteral("p_done")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  StaffRound s = staffRound(backend, str(args, "p_event"), request.userId, "only line-up staff mark WTRL");
  if (s.refusal) return *s.refusal;
  const bool done = args.value(u"p_done").toBool(false);
  s.round.insert(QStringLiteral("wtrl_registered"), done);
  if (done) {
    // Marking again stamps the current caller and time over the earlier ones.
    s.round.insert(QStringLiteral("wtrl_registered_by_name"), nameOf(s.board, request.userId));
    s.round.insert(QStringLiteral("wtrl_registered_at"), wire(clock().nowDateTime()));
  } else {
    // Name and time go with the mark; otherwise the season board would still name a person for a
    // round that isn't registered.
    s.round.remove(QStringLiteral("wtrl_registered_by_name"));
    s.round.remove(QStringLiteral("wtrl_registered_at"));
  }
  storeRound(backend, s.boards, s.at, s.round);
  return FakeReply::json(QJsonValue::Null);
}

// Null is a valid answer from a rider: it takes his answer back and he reads as "unknown" again.
bool riderAnswer(const QJsonValue& status) {
  return status.isNull() || status == QJsonValue(QStringLiteral("yes")) || status == QJsonValue(QStringLiteral("maybe")) ||
         status == QJsonValue(QStringLiteral("no"));
}

// Stores the caller's own answer in `boards`; a refusal when it may not.
std::optional<FakeReply> answerRound(QJsonArray& boards, const QString& eventId, const QJsonValue& status,
                                     const QString& userId) {
  // Works on the caller's array and changes it only after all checks pass. Storing it is left to
  // the caller, which lets setMany() apply a whole list and write once.
  if (!riderAnswer(status)) return refuse(QStringLiteral("22023"), QStringLiteral("the answer is yes, maybe or no"));
  const Found at = findRound(boards, eventId, userId);
  if (!at.ok()) return refuse(QStringLiteral("P0002"), QStringLiteral("no such round"));
  QJsonObject round = roundAt(boards, at);
  const std::optional<qsizetype> me = riderIndex(round, userId);
  // Membership isn't enough: staff or team members who aren't on this round's roster get 42501.
  if (!me) return refuse(QStringLiteral("42501"), QStringLiteral("only the round's riders answer"));
  if (hasStarted(round)) return refuse(QStringLiteral("P0001"), QStringLiteral("the round has started"));
  QJsonArray riders = round.value(u"riders").toArray();
  QJsonObject rider = riders[*me].toObject();
  rider.insert(QStringLiteral("availability"), status);
  // The rider's own answer replaces one that staff set for him, so the note of who set it and why
  // must go too.
  rider.remove(QStringLiteral("set_by_name"));
  rider.remove(QStringLiteral("set_reason"));
  riders[*me] = rider;
  round.insert(QStringLiteral("riders"), riders);
  QJsonObject board = boards[at.board].toObject();
  QJsonArray rounds = board.value(u"rounds").toArray();
  // The round goes back through each level of the array, as in storeRound(), but without writing
  // to the backend.
  rounds[at.round] = round;
  board.insert(QStringLiteral("rounds"), rounds);
  boards[at.board] = board;
  return std::nullopt;
}

FakeReply setAvailability(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_zrl_availability"), args,
                                      {QStringLiteral("p_event"), QStringLiteral("p_status")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  QJsonArray boards = backend.table(kBoards);
  const QJsonValue status = args.value(u"p_status");
  if (auto refused = answerRound(boards, str(args, "p_event"), status, request.userId)) return *refused;
  backend.setTable(kBoards, boards);
  // Echoes the answer in both forms: after "yes" both fields say "yes"; after null "status" is
  // null and "effective" is "unknown".
  return FakeReply::json(QJsonObject{{QStringLiteral("status"), status},
                                     {QStringLiteral("effective"), status.isNull() ? QStringLiteral("unknown")
                                                                                   : status.toString()}});
}

FakeReply setMany(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_zrl_availability_many"), args, {QStringLiteral("p_answers")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  if (!args.value(u"p_answers").isArray())
    return refuse(QStringLiteral("22023"), QStringLiteral("p_answers must be a list"));
  QJsonArray boards = backend.table(kBoards);
  for (const QJsonValue& v : args.value(u"p_answers").toArray()) {
    const QJsonObject a = v.toObject();
    // The first refusal ends the call before setTable(), so none of the answers is kept, not even
    // the earlier valid ones. If a round is listed twice, the later answer stands, because each
    // step works on the result of the one before.
    if (auto refused = answerRound(boards, str(a, "event_id"), a.value(u"status"), request.userId)) return *refused;
  }
  backend.setTable(kBoards, boards);
  return FakeReply::json(QJsonValue::Null);
}

// Sets an answer on a rider's behalf and records who did it and why. Unlike the rider's own answer
// it isn't stopped by the start of the round.
FakeReply staffSet(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_staff_set_zrl_availability"), args,
                                      {QStringLiteral("p_event"), QStringLiteral("p_rider"), QStringLiteral("p_status"),
                                       QStringLiteral("p_reason")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  StaffRound s = staffRound(backend, str(args, "p_event"), request.userId, "only staff set answers");
  if (s.refusal) return *s.refusal;
  const QJsonValue status = args.value(u"p_status");
  // Staff must give a real answer: null, which a rider may use to take his back, is refused here.
  if (status.isNull() || !riderAnswer(status))
    return refuse(QStringLiteral("22023"), QStringLiteral("the answer is yes, maybe or no"));
  const QString reason = str(args, "p_reason").trimmed();
  // Counted as the characters a rider sees, as the app counts them.
  qsizetype length = 0;
  // Counts graphemes, not UTF-16 units: a letter with a combining accent, or an emoji made of
  // several code points, counts as one. size() would give more and refuse a long reason too early.
  // Spaces at the ends were trimmed, so "ok " counts 2 and is refused.
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, reason);
  while (graphemes.toNextBoundary() > 0) ++length;
  if (length < 3 || length > 140) return refuse(QStringLiteral("22023"), QStringLiteral("the reason is 3 to 140 characters"));
  const std::optional<qsizetype> at = riderIndex(s.round, str(args, "p_rider"));
  if (!at) return refuse(QStringLiteral("22023"), QStringLiteral("rider not on this round's roster"));
  QJsonArray riders = s.round.value(u"riders").toArray();
  QJsonObject rider = riders[*at].toObject();
  rider.insert(QStringLiteral("availability"), status);
  // These two fields mark the answer as set by staff. They appear in the board and season replies
  // until the rider answers himself.
  rider.insert(QStringLiteral("set_by_name"), nameOf(s.board, request.userId));
  rider.insert(QStringLiteral("set_reason"), reason);
  riders[*at] = rider;
  s.round.insert(QStringLiteral("riders"), riders);
  storeRound(backend, s.boards, s.at, s.round);
  return FakeReply::json(QJsonValue::Null);
}

// Both keys must match.
std::optional<QJsonObject> resultRow(FakeBackend& backend, const QString& eventId, const QJsonValue& teamId) {
  for (const QJsonValue& v : backend.table(kResults)) {
    const QJsonObject row = v.toObject();
    if (str(row, "event_id") == eventId && row.value(u"team_id") == teamId) return row;
  }
  return std::nullopt;
}

// Shapes a stored row for the reply: the keys the caller already knows are taken out, and a row
// without a source is reported as "manual". No row becomes null.
QJsonValue resultJson(const std::optional<QJsonObject>& row) {
  if (!row) return QJsonValue::Null;
  QJsonObject out = *row;
  out.remove(QStringLiteral("event_id"));
  out.remove(QStringLiteral("team_id"));
  if (!out.contains(u"source")) out.insert(QStringLiteral("source"), QStringLiteral("manual"));
  return out;
}

FakeReply zrlResult(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  const QJsonArray boards = backend.table(kBoards);
  const QString eventId = str(args, "p_event");
  const Found at = findRound(boards, eventId, request.userId);
  // A round the caller can't see gives null, the same reply as a round that has no result yet.
  if (!at.ok()) return FakeReply::json(QJsonValue::Null);
  return FakeReply::json(resultJson(resultRow(backend, eventId, boards[at.board].toObject().value(u"team_id"))));
}

// Notes the team's result, replacing any earlier one. Neither a started nor a published round is
// required.
FakeReply saveResult(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_save_zrl_result"), args,
                                      {QStringLiteral("p_event"), QStringLiteral("p_position"), QStringLiteral("p_points"),
                                       QStringLiteral("p_url")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  StaffRound s = staffRound(backend, str(args, "p_event"), request.userId, "only staff note results");
  if (s.refusal) return *s.refusal;
  const QJsonValue position = args.value(u"p_position");
  // The position is required and must be a number from 1 to 60, both ends included.
  if (!position.isDouble() || position.toDouble() < 1 || position.toDouble() > 60)
    return refuse(QStringLiteral("22023"), QStringLiteral("the position is 1 to 60"));
  const QJsonValue points = args.value(u"p_points");
  // Null is allowed, for a result whose points aren't known; a number must lie from 0 to 9999,
  // both ends included.
  if (!points.isNull() && (!points.isDouble() || points.toDouble() < 0 || points.toDouble() > 9999))
    return refuse(QStringLiteral("22023"), QStringLiteral("points are 0 to 9999"));
  // The team comes from the board the round was found on, not from the caller, so staff can only
  // write their own team's result.
  const QJsonValue teamId = s.board.value(u"team_id");
  QJsonObject row{{QStringLiteral("event_id"), str(args, "p_event")},
                  {QStringLiteral("team_id"), teamId},
                  {QStringLiteral("team_position"), position.toInt()},
                  {QStringLiteral("team_points"), points},
                  {QStringLiteral("wtrl_result_url"), args.value(u"p_url")},
                  {QStringLiteral("source"), QStringLiteral("manual")},
                  {QStringLiteral("entered_by_name"), nameOf(s.board, request.userId)},
                  {QStringLiteral("entered_at"), wire(clock().nowDateTime())}};
  QJsonArray rows;
  for (const QJsonValue& v : backend.table(kResults)) {
    const QJsonObject r = v.toObject();
    // Leaves out the old row for this round and team, so appending the new one keeps a single row
    // for the pair however often it is saved.
    if (!(str(r, "event_id") == str(args, "p_event") && r.value(u"team_id") == teamId)) rows.append(r);
  }
  rows.append(row);
  backend.setTable(kResults, rows);
  return FakeReply::json(resultJson(row));
}

// Shows a team's races, limited to one season when "p_label" is a string. Any member may ask; what
// he sees of the line-ups depends on publication and on whether he is staff.
FakeReply seasonBoard(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return notSignedIn();
  const QJsonArray boards = backend.table(kBoards);
  const QJsonValue teamId = args.value(u"p_team");
  const qsizetype b = boardOfTeam(boards, teamId, request.userId);
  QJsonObject board;
  if (b >= 0) {
    // The fallback below applies only when no team was named. Naming a team the caller doesn't
    // belong to is refused, not answered with his own.
    board = boards[b].toObject();
  } else if (const std::optional<QJsonObject> own = teamId.isString() ? std::nullopt : fakeTeamOf(backend, request.userId)) {
    // The own team has planned no ZRL round yet: an empty season.
    board = {{QStringLiteral("team_id"), own->value(u"id")},
             {QStringLiteral("team_name"), own->value(u"name")},
             {QStringLiteral("timezone"), QStringLiteral("Europe/London")},
             {QStringLiteral("staff_ids"), QJsonArray{own->value(u"owner_id")}}};
  } else {
    return refuse(QStringLiteral("42501"), QStringLiteral("not a member of this team"));
  }
  const bool staff = isStaff(board, request.userId);
  const QJsonValue label = args.value(u"p_label");
  QStringList seasons;
  QStringList squads;
  QJsonArray riders;
  QSet<QString> seenRiders;
  QJsonArray races;
  // In order of start, so the seasons, squads and riders collected here, each listed once at first
  // sight, come out in that order as well.
  for (const QJsonValue& v : byStart(board.value(u"rounds").toArray())) {
    const QJsonObject r = v.toObject();
    // Rounds without a season are grouped under "ZRL", and the label filter below compares with
    // that same name.
    const QString season = r.value(u"season").toString(QStringLiteral("ZRL"));
    if (!seasons.contains(season)) seasons << season;
    if (r.value(u"squad").isString() && !squads.contains(str(r, "squad"))) squads << str(r, "squad");
    for (const QJsonValue& rv : r.value(u"riders").toArray()) {
      const QJsonObject rider = rv.toObject();
      // The first round a rider appears in supplies his name and Zwift ID flag for the list; later
      // rounds don't update them.
      if (seenRiders.contains(str(rider, "rider_id"))) continue;
      seenRiders.insert(str(rider, "rider_id"));
      riders.append(QJsonObject{{QStringLiteral("rider_id"), rider.value(u"rider_id")},
                                {QStringLiteral("name"), rider.value(u"name")},
                                {QStringLiteral("has_zwift_id"), rider.value(u"has_zwift_id").toBool(true)}});
    }
    // Stands after the collecting above, so choosing one season still returns the full lists of
    // seasons, squads and riders and the choice can be changed. Only the races are filtered.
    if (label.isString() && season != label.toString()) continue;
    const bool published = r.value(u"published").toBool(false);
    QJsonArray members;
    // Stays empty when the caller isn't on this race's roster; then "my" is left out and
    // "can_answer" is false.
    std::optional<QJsonObject> mine;
    for (const QJsonValue& rv : r.value(u"riders").toArray()) {
      const QJsonObject rider = rv.toObject();
      const QString id = str(rider, "rider_id");
      const QString answer = answerOf(rider);
      const std::optional<QJsonObject> slot = slotOf(r, id);
      // While a line-up is unpublished, a plain member gets false for "in_lineup" and "is_reserve"
      // whatever was saved. "lineup_shown" tells him that these are hidden, not that the rider was
      // left out.
      QJsonObject m{{QStringLiteral("rider_id"), id},
                    {QStringLiteral("name"), rider.value(u"name")},
                    {QStringLiteral("has_zwift_id"), rider.value(u"has_zwift_id").toBool(true)},
                    {QStringLiteral("status"), answer == u"unknown" ? QJsonValue() : QJsonValue(answer)},
                    {QStringLiteral("effective"), answer},
                    {QStringLiteral("in_lineup"), (published || staff) && slot.has_value()},
                    {QStringLiteral("is_reserve"), (published || staff) && slot && slot->value(u"is_reserve").toBool()},
                    {QStringLiteral("lineup_shown"), published || staff}};
      if (rider.contains(u"set_by_name")) m.insert(QStringLiteral("set_by_name"), rider.value(u"set_by_name"));
      if (rider.contains(u"set_reason")) m.insert(QStringLiteral("set_reason"), rider.value(u"set_reason"));
      if (id == request.userId) mine = m;
      members.append(m);
    }
    // Optional fields that the round lacks, such as the route or squad, are left out of the race.
    // "starters" is the number of places filled in the saved line-up, while "starters_wanted" is
    // the number planned. "result" is null until one is noted for this team.
    QJsonObject race{{QStringLiteral("event_id"), r.value(u"event_id")},
                     {QStringLiteral("title"), r.value(u"title")},
                     {QStringLiteral("starts_at"), r.value(u"starts_at")},
                     {QStringLiteral("season"), season},
                     {QStringLiteral("round"), r.value(u"round")},
                     {QStringLiteral("race_number"), r.value(u"race_number")},
                     {QStringLiteral("route"), r.value(u"route")},
                     {QStringLiteral("world"), r.value(u"world")},
                     {QStringLiteral("format"), r.value(u"format")},
                     {QStringLiteral("category"), r.value(u"category")},
                     {QStringLiteral("division"), r.value(u"division")},
                     {QStringLiteral("league"), r.value(u"league")},
                     {QStringLiteral("region"), r.value(u"region")},
                     {QStringLiteral("division_no"), r.value(u"division_no")},
                     {QStringLiteral("squad"), r.value(u"squad")},
                     {QStringLiteral("wtrl_url"), r.value(u"wtrl_url")},
                     {QStringLiteral("wtrl_deadline"), r.value(u"wtrl_deadline")},
                     {QStringLiteral("wtrl_registered"), r.value(u"wtrl_registered").toBool(false)},
                     {QStringLiteral("wtrl_registered_by_name"), r.value(u"wtrl_registered_by_name")},
                     {QStringLiteral("answer_by"), r.value(u"answer_by")},
                     {QStringLiteral("starters_wanted"), r.value(u"starters_wanted")},
                     {QStringLiteral("reserves_max"), r.value(u"reserves_max")},
                     {QStringLiteral("published"), published},
                     {QStringLiteral("starters"), r.value(u"lineup").toObject().value(u"starters").toArray().size()},
                     {QStringLiteral("started"), hasStarted(r)},
                     {QStringLiteral("can_answer"), mine.has_value() && !hasStarted(r)},
                     {QStringLiteral("members"), members},
                     {QStringLiteral("result"), resultJson(resultRow(backend, str(r, "event_id"), board.value(u"team_id")))}};
    if (mine) race.insert(QStringLiteral("my"), *mine);
    races.append(race);
  }
  // The rights in the head come from the same board object, so for a team without a stored board
  // they follow its owner.
  QJsonObject out = boardHead(board, request.userId);
  out.insert(QStringLiteral("label"), label);
  out.insert(QStringLiteral("seasons"), QJsonArray::fromStringList(seasons));
  out.insert(QStringLiteral("squads"), QJsonArray::fromStringList(squads));
  // The rider list is the staff's view of the team's answers; a rider sees
  // only his own row.
  out.insert(QStringLiteral("riders"), staff ? riders : QJsonArray{});
  out.insert(QStringLiteral("races"), races);
  return FakeReply::json(out);
}

// A rider without a row reads as false, so the reply has the same form before and after the first
// save.
QJsonObject eligibilityOf(FakeBackend& backend, const QString& userId) {
  for (const QJsonValue& v : backend.table(kEligibility))
    if (str(v.toObject(), "rider_id") == userId)
      return {{QStringLiteral("women_categories"), v.toObject().value(u"women_categories").toBool(false)}};
  return {{QStringLiteral("women_categories"), false}};
}

FakeReply myEligibility(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_my_zrl_eligibility"), args, {})) return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  return FakeReply::json(eligibilityOf(backend, request.userId));
}

FakeReply setMyEligibility(FakeBackend& backend, const Args& args, const FakeRequest& request) {
  if (auto bad = fakeUnlessCalledWith(QStringLiteral("fn_set_my_zrl_eligibility"), args,
                                      {QStringLiteral("p_women_categories")}))
    return *bad;
  if (request.userId.isEmpty()) return notSignedIn();
  // Null and missing are refused: the setting has no third state, and false must be sent to switch
  // it off.
  if (!args.value(u"p_women_categories").isBool())
    return refuse(QStringLiteral("22023"), QStringLiteral("p_women_categories is true or false"));
  QJsonArray rows;
  // Drops the caller's old row and keeps all others, so he has exactly one row after the append.
  for (const QJsonValue& v : backend.table(kEligibility))
    if (str(v.toObject(), "rider_id") != request.userId) rows.append(v);
  rows.append(QJsonObject{{QStringLiteral("rider_id"), request.userId},
                          {QStringLiteral("women_categories"), args.value(u"p_women_categories")}});
  backend.setTable(kEligibility, rows);
  // Read back from the table, so the reply shows what was stored.
  return FakeReply::json(eligibilityOf(backend, request.userId));
}

}  // namespace

// Removes the round together with its results and returns true. Returns false and changes nothing
// when the round can't be found among the user's boards or he isn't staff there; the two cases
// aren't told apart.
bool deleteFakeZrlRound(FakeBackend& backend, const QString& eventId, const QString& userId) {
  QJsonArray boards = backend.table(kBoards);
  const Found at = findRound(boards, eventId, userId);
  if (!at.ok() || !isStaff(boards[at.board].toObject(), userId)) return false;
  QJsonObject board = boards[at.board].toObject();
  QJsonArray rounds = board.value(u"rounds").toArray();
  // `at` is still good here because `boards` hasn't changed since the lookup. Removing a round
  // shifts the later ones down, so `at` must not be used afterwards.
  rounds.removeAt(at.round);
  board.insert(QStringLiteral("rounds"), rounds);
  boards[at.board] = board;
  backend.setTable(kBoards, boards);
  QJsonArray results;
  // Results aren't nested in the board, so they would outlive the round. Rows go by event id
  // alone, whichever team they name.
  for (const QJsonValue& v : backend.table(kResults))
    if (str(v.toObject(), "event_id") != eventId) results.append(v);
  backend.setTable(kResults, results);
  return true;
}

// Presents a team's rounds as calendar events of kind "zrl", with the event id as the row's id. No
// user is passed, so membership isn't checked here, and past and unpublished rounds are included.
// Rows come in stored order, not by start.
QJsonArray fakeZrlCalendarRows(const FakeBackend& backend, const QString& teamId) {
  QJsonArray rows;
  for (const QJsonValue& b : backend.table(kBoards)) {
    const QJsonObject board = b.toObject();
    if (str(board, "team_id") != teamId) continue;
    for (const QJsonValue& r : board.value(u"rounds").toArray()) {
      const QJsonObject round = r.toObject();
      QJsonObject row{{QStringLiteral("id"), round.value(u"event_id")},
                      {QStringLiteral("team_id"), teamId},
                      {QStringLiteral("kind"), QStringLiteral("zrl")},
                      {QStringLiteral("title"), round.value(u"title")},
                      {QStringLiteral("starts_at"), round.value(u"starts_at")}};
      // A round without one of these yields a row without that key, as an undefined value isn't
      // inserted.
      for (const char* key : {"ends_at", "location", "description"})
        row.insert(QLatin1String(key), round.value(QLatin1String(key)));
      rows.append(row);
    }
  }
  return rows;
}

// Ties each procedure name to its handler. The handlers are plain functions that hold no state of
// their own: whatever they remember is in the backend's tables, so separate backends don't affect
// each other. A new procedure needs a line here to be answered.
void installFakeZrl(FakeBackend& backend) {
  backend.installProcedure("fn_zrl_board", &zrlBoard);
  backend.installProcedure("fn_lineup_board_context", &lineupContext);
  backend.installProcedure("fn_set_zrl_lineup_v2", &setZrlLineup);
  backend.installProcedure("fn_publish_zrl_lineup", &publishLineup);
  backend.installProcedure("fn_save_zrl_round", &saveRound);
  backend.installProcedure("fn_save_zrl_rounds_bulk", &bulkCreate);
  backend.installProcedure("fn_duplicate_zrl_round", &duplicateRound);
  backend.installProcedure("fn_mark_zrl_registered", &markRegistered);
  backend.installProcedure("fn_set_zrl_availability", &setAvailability);
  backend.installProcedure("fn_set_zrl_availability_many", &setMany);
  backend.installProcedure("fn_staff_set_zrl_availability", &staffSet);
  backend.installProcedure("fn_zrl_result", &zrlResult);
  backend.installProcedure("fn_save_zrl_result", &saveResult);
  backend.installProcedure("fn_zrl_season_board", &seasonBoard);
  backend.installProcedure("fn_my_zrl_eligibility", &myEligibility);
  backend.installProcedure("fn_set_my_zrl_eligibility", &setMyEligibility);
}

}  // namespace qor::test
