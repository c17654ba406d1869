#include "tests/support/fake_backend/fake_briefing_room.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace qor::test {

namespace {

const QString kBoards = QStringLiteral("zrl_boards");

FakeReply refuse(const QString& code, const QString& message) {
  return FakeReply::restError(code == u"P0002" ? 404 : 400, code, message);
}

bool listed(const QJsonObject& row, const char* key, const QString& userId) {
  return row.value(QLatin1String(key)).toArray().contains(QJsonValue(userId));
}

bool isMember(const QJsonObject& board, const QString& userId) {
  return listed(board, "member_ids", userId) || listed(board, "staff_ids", userId);
}

// The board (its index in the table) and round index holding the event, among
// the boards the caller belongs to.
struct Found {
  qsizetype board = -1;
  qsizetype round = -1;
};

Found findRound(const QJsonArray& boards, const QString& eventId, const QString& userId) {
  for (qsizetype b = 0; b < boards.size(); ++b) {
    const QJsonObject board = boards[b].toObject();
    if (!isMember(board, userId)) continue;
    const QJsonArray rounds = board.value(QStringLiteral("rounds")).toArray();
    for (qsizetype r = 0; r < rounds.size(); ++r)
      if (rounds[r].toObject().value(QStringLiteral("event_id")).toString() == eventId) return {b, r};
  }
  return {};
}

QJsonObject roundOf(const QJsonArray& boards, const Found& at) {
  return boards[at.board].toObject().value(QStringLiteral("rounds")).toArray()[at.round].toObject();
}

bool hasStarted(const QJsonObject& round) {
  const QDateTime start = QDateTime::fromString(round.value(QStringLiteral("starts_at")).toString(), Qt::ISODateWithMs);
  return start.isValid() && start <= clock().nowDateTime();
}

FakeReply zrlBoard(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QJsonArray boards = backend.table(kBoards);
  const Found at = findRound(boards, args.value(QStringLiteral("p_event")).toString(), request.userId);
  if (at.board < 0) return FakeReply::json(QJsonObject{{QStringLiteral("caps"), QJsonObject{}},
                                                       {QStringLiteral("rounds"), QJsonArray{}}});
  const QJsonObject board = boards[at.board].toObject();
  const bool staff = listed(board, "staff_ids", request.userId);
  QJsonObject round = roundOf(boards, at);
  round.remove(QStringLiteral("riders"));
  return FakeReply::json(QJsonObject{
      {QStringLiteral("team_id"), board.value(QStringLiteral("team_id"))},
      {QStringLiteral("team_name"), board.value(QStringLiteral("team_name"))},
      {QStringLiteral("timezone"), board.value(QStringLiteral("timezone"))},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("manage"), staff},
                                           {QStringLiteral("lineup_edit"), staff},
                                           {QStringLiteral("lineup_submit"), staff},
                                           {QStringLiteral("view_availability"), staff},
                                           {QStringLiteral("zrl_lineup"), staff}}},
      {QStringLiteral("rounds"), QJsonArray{round}},
  });
}

FakeReply lineupContext(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  if (args.value(QStringLiteral("p_kind")).toString() != u"zrl")
    return refuse(QStringLiteral("22023"), QStringLiteral("unknown board kind"));
  const QJsonArray boards = backend.table(kBoards);
  const QString eventId = args.value(QStringLiteral("p_target")).toString();
  const Found at = findRound(boards, eventId, request.userId);
  if (at.board < 0) return refuse(QStringLiteral("P0002"), QStringLiteral("no such round"));
  const QJsonObject board = boards[at.board].toObject();
  if (!listed(board, "staff_ids", request.userId))
    return refuse(QStringLiteral("42501"), QStringLiteral("only the team's staff set the line-up"));
  const QJsonObject round = roundOf(boards, at);
  return FakeReply::json(QJsonObject{
      {QStringLiteral("target_id"), eventId},
      {QStringLiteral("team_id"), board.value(QStringLiteral("team_id"))},
      {QStringLiteral("caps"), QJsonObject{{QStringLiteral("starters"), round.value(QStringLiteral("starters_wanted"))},
                                           {QStringLiteral("reserves"), round.value(QStringLiteral("reserves_max"))}}},
      {QStringLiteral("locked"), round.value(QStringLiteral("locked")).toBool(false) || hasStarted(round)},
      {QStringLiteral("closed"), round.value(QStringLiteral("closed"))},
      {QStringLiteral("riders"), round.value(QStringLiteral("riders"))},
  });
}

FakeReply setZrlLineup(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  QJsonArray boards = backend.table(kBoards);
  const Found at = findRound(boards, args.value(QStringLiteral("p_event")).toString(), request.userId);
  if (at.board < 0) return refuse(QStringLiteral("P0002"), QStringLiteral("no such round"));
  QJsonObject board = boards[at.board].toObject();
  if (!listed(board, "staff_ids", request.userId))
    return refuse(QStringLiteral("42501"), QStringLiteral("only the team's staff set the line-up"));
  QJsonArray rounds = board.value(QStringLiteral("rounds")).toArray();
  QJsonObject round = rounds[at.round].toObject();
  if (round.value(QStringLiteral("locked")).toBool(false) || hasStarted(round))
    return refuse(QStringLiteral("P0001"), QStringLiteral("the line-up is locked"));
  QHash<QString, QString> names;
  for (const QJsonValue& v : round.value(QStringLiteral("riders")).toArray())
    names.insert(v.toObject().value(QStringLiteral("rider_id")).toString(),
                 v.toObject().value(QStringLiteral("name")).toString(QStringLiteral("Rider")));
  QJsonArray starters;
  QJsonArray reserves;
  QSet<QString> seen;
  for (const QJsonValue& v : args.value(QStringLiteral("p_riders")).toArray()) {
    const QJsonObject e = v.toObject();
    const QString id = e.value(QStringLiteral("rider_id")).toString();
    if (!names.contains(id) || seen.contains(id))
      return refuse(QStringLiteral("22023"), QStringLiteral("rider not on this round's roster"));
    seen.insert(id);
    const bool reserve = e.value(QStringLiteral("reserve")).toBool(false);
    QJsonObject pick{{QStringLiteral("rider_id"), id}, {QStringLiteral("name"), names.value(id)}};
    if (e.contains(QStringLiteral("race_role"))) pick.insert(QStringLiteral("race_role"), e.value(QStringLiteral("race_role")));
    if (e.contains(QStringLiteral("instructions")))
      pick.insert(QStringLiteral("instructions"), e.value(QStringLiteral("instructions")));
    if (reserve) {
      pick.insert(QStringLiteral("rank"), reserves.size() + 1);
      reserves.append(pick);
    } else {
      pick.insert(QStringLiteral("slot"), e.value(QStringLiteral("slot")).toInt(static_cast<int>(starters.size()) + 1));
      starters.append(pick);
    }
  }
  if (starters.size() > round.value(QStringLiteral("starters_wanted")).toInt(5) ||
      reserves.size() > round.value(QStringLiteral("reserves_max")).toInt(2))
    return refuse(QStringLiteral("22023"), QStringLiteral("more riders than the round allows"));
  round.insert(QStringLiteral("lineup"), QJsonObject{{QStringLiteral("starters"), starters},
                                                     {QStringLiteral("reserves"), reserves}});
  rounds[at.round] = round;
  board.insert(QStringLiteral("rounds"), rounds);
  boards[at.board] = board;
  backend.setTable(kBoards, boards);
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true}});
}

FakeReply zrlResult(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QJsonArray boards = backend.table(kBoards);
  const QString eventId = args.value(QStringLiteral("p_event")).toString();
  const Found at = findRound(boards, eventId, request.userId);
  if (at.board < 0) return FakeReply::json(QJsonValue(QJsonValue::Null));
  const QJsonValue teamId = boards[at.board].toObject().value(QStringLiteral("team_id"));
  for (const QJsonValue& v : backend.table(QStringLiteral("zrl_results"))) {
    const QJsonObject row = v.toObject();
    if (row.value(QStringLiteral("event_id")).toString() == eventId && row.value(QStringLiteral("team_id")) == teamId)
      return FakeReply::json(QJsonObject{{QStringLiteral("team_position"), row.value(QStringLiteral("team_position"))},
                                         {QStringLiteral("team_points"), row.value(QStringLiteral("team_points"))}});
  }
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

std::optional<QJsonObject> memberBoard(FakeBackend& backend, const QJsonValue& teamId, const QString& userId) {
  for (const QJsonValue& v : backend.table(kBoards)) {
    const QJsonObject board = v.toObject();
    if (board.value(QStringLiteral("team_id")) == teamId && isMember(board, userId)) return board;
  }
  return std::nullopt;
}

bool memberOfTeam(FakeBackend& backend, const QJsonValue& teamId, const QString& userId) {
  if (memberBoard(backend, teamId, userId)) return true;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_tactics"))) {
    const QJsonObject row = v.toObject();
    if (row.value(QStringLiteral("team_id")) == teamId && isMember(row, userId)) return true;
  }
  return false;
}

FakeReply seasonBoard(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QJsonValue teamId = args.value(QStringLiteral("p_team"));
  const std::optional<QJsonObject> board = memberBoard(backend, teamId, request.userId);
  if (!board) return refuse(QStringLiteral("42501"), QStringLiteral("not a member of this team"));
  const QJsonValue label = args.value(QStringLiteral("p_label"));
  QJsonArray races;
  for (const QJsonValue& v : board->value(QStringLiteral("rounds")).toArray()) {
    const QJsonObject r = v.toObject();
    if (label.isString() && r.value(QStringLiteral("season")).toString(QStringLiteral("ZRL")) != label.toString())
      continue;
    races.append(QJsonObject{{QStringLiteral("event_id"), r.value(QStringLiteral("event_id"))},
                             {QStringLiteral("title"), r.value(QStringLiteral("title"))},
                             {QStringLiteral("starts_at"), r.value(QStringLiteral("starts_at"))},
                             {QStringLiteral("round"), r.value(QStringLiteral("round"))},
                             {QStringLiteral("race_number"), r.value(QStringLiteral("race_number"))},
                             {QStringLiteral("route"), r.value(QStringLiteral("route"))}});
  }
  return FakeReply::json(QJsonObject{{QStringLiteral("team_id"), teamId}, {QStringLiteral("label"), label},
                                     {QStringLiteral("races"), races}});
}

FakeReply teamTactics(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(QStringLiteral("42501"), QStringLiteral("not signed in"));
  const QJsonValue teamId = args.value(QStringLiteral("p_team"));
  if (!memberOfTeam(backend, teamId, request.userId))
    return refuse(QStringLiteral("42501"), QStringLiteral("not a member of this team"));
  for (const QJsonValue& v : backend.table(QStringLiteral("team_tactics"))) {
    const QJsonObject row = v.toObject();
    if (row.value(QStringLiteral("team_id")) == teamId) return FakeReply::json(row.value(QStringLiteral("plan")));
  }
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

void install(FakeBackend& backend, const char* name, FakeReply (*handler)(FakeBackend&, const QJsonObject&,
                                                                          const FakeRequest&)) {
  const QString procedure = QLatin1String(name);
  if (backend.rpc().has(procedure)) return;
  backend.onRpc(procedure, [&backend, handler](const QJsonObject& args, const FakeRequest& r) {
    return handler(backend, args, r);
  });
}

}  // namespace

void installFakeBriefingRoom(FakeBackend& backend) {
  install(backend, "fn_zrl_board", zrlBoard);
  install(backend, "fn_lineup_board_context", lineupContext);
  install(backend, "fn_set_zrl_lineup_v2", setZrlLineup);
  install(backend, "fn_zrl_result", zrlResult);
  install(backend, "fn_zrl_season_board", seasonBoard);
  install(backend, "fn_team_tactics", teamTactics);
}

}  // namespace qor::test
