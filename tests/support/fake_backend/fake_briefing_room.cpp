/*
 * Serves a team's tactics plan from the fake's tables. A call must first carry a signed-in user,
 * then show that the user belongs to the team in p_team, and only then is the plan looked up.
 * Membership can come from a board or from a tactics row, so a caller may be admitted although no
 * plan is stored.
 */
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

// A missing key reads as an empty array, so a row without the list simply has no such member.
bool listed(const QJsonObject& row, const char* key, const QString& userId) {
  return row.value(QLatin1String(key)).toArray().contains(QJsonValue(userId));
}

bool isMember(const QJsonObject& board, const QString& userId) {
  return listed(board, "member_ids", userId) || listed(board, "staff_ids", userId);
}

std::optional<QJsonObject> memberBoard(FakeBackend& backend, const QJsonValue& teamId, const QString& userId) {
  for (const QJsonValue& v : backend.table(kBoards)) {
    const QJsonObject board = v.toObject();
    if (board.value(QStringLiteral("team_id")) == teamId && isMember(board, userId)) return board;
  }
  return std::nullopt;
}

// Being listed in one of the two tables is enough; the tactics rows are read only when no board of
// the team names the user.
bool memberOfTeam(FakeBackend& backend, const QJsonValue& teamId, const QString& userId) {
  if (memberBoard(backend, teamId, userId)) return true;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_tactics"))) {
    const QJsonObject row = v.toObject();
    if (row.value(QStringLiteral("team_id")) == teamId && isMember(row, userId)) return true;
  }
  return false;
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
  // Reached by a member admitted through a board whose team has no tactics row: the answer is
  // null, not a refusal.
  return FakeReply::json(QJsonValue(QJsonValue::Null));
}

void install(FakeBackend& backend, const char* name, FakeReply (*handler)(FakeBackend&, const QJsonObject&,
                                                                          const FakeRequest&)) {
  const QString procedure = QLatin1String(name);
  if (backend.rpc().has(procedure)) return;
  // The lambda keeps a reference to the backend, which must therefore outlive the registered
  // procedure.
  backend.onRpc(procedure, [&backend, handler](const QJsonObject& args, const FakeRequest& r) {
    return handler(backend, args, r);
  });
}

}  // namespace

void installFakeBriefingRoom(FakeBackend& backend) {
  install(backend, "fn_team_tactics", teamTactics);
}

}  // namespace qor::test
