/*
 * Wraps four procedures so that their answers stop naming a team once it is dissolved. Each
 * wrapper runs the earlier handler, parses its reply and passes the value to a rewrite function,
 * which looks the team up in "teams" at the time of the call. A test can therefore dissolve a team
 * midway and the next call shows it. The wrapped procedures must be registered before the install,
 * because the earlier handler is fetched then.
 */
#include "tests/support/fake_backend/fake_dissolved_teams.h"

#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_row_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace qor::test {

namespace {

QString s(const char* t) {
  return QString::fromLatin1(t);
}

// A value that is not a string, or an id with no row in "teams", counts as not dissolved, so the
// answer stays as it came.
bool dissolved(const FakeBackend& b, const QJsonValue& team) {
  if (!team.isString()) return false;
  for (const QJsonValue& v : b.table(s("teams"))) {
    const QJsonObject t = v.toObject();
    if (text(t, "id") == team.toString()) return isSet(t, "dissolved_at");
  }
  return false;
}

using Rewrite = std::function<QJsonValue(const FakeBackend&, const FakeRequest&, QJsonValue)>;

// Wraps the procedure's answer as it stands (seeded or computed) in `rewrite`.
void follow(FakeBackend& backend, const char* name, Rewrite rewrite) {
  const FakeRpcHandler before = backend.rpc().handler(s(name));
  // A procedure with no handler yet is skipped for good, not wrapped later.
  if (!before) return;
  FakeBackend* b = &backend;
  backend.onRpc(s(name), [b, before, rewrite](const QJsonObject& args, const FakeRequest& r) {
    FakeReply reply = before(args, r);
    if (reply.status != 200) return reply;
    // The brackets let a bare value parse too: a body of null becomes [null], and first() takes
    // the value out again.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + reply.body + "]");
    if (!doc.isArray() || doc.array().isEmpty()) return reply;
    return FakeReply::json(rewrite(*b, r, doc.array().first()));
  });
}

QJsonValue summary(const FakeBackend& b, const FakeRequest&, QJsonValue answer) {
  QJsonObject a = answer.toObject();
  const QJsonValue team = a.value(u"team").toObject().value(u"id");
  const QJsonValue rosterTeam = a.value(u"roster_row").toObject().value(u"team_id");
  // Either mention is enough, since an answer may carry the roster row without the team or the
  // reverse.
  if (!dissolved(b, team) && !dissolved(b, rosterTeam)) return answer;
  QJsonObject rider = a.value(u"rider").toObject();
  rider.insert("is_free_agent", true);
  a.insert("rider", rider);
  for (const char* key : {"roster_row", "team", "treasury", "contract", "division_id"}) a.insert(s(key), QJsonValue());
  a.insert("team_roles", QJsonArray());
  a.insert("table", QJsonArray());
  return a;
}

QJsonValue board(const FakeBackend& b, const FakeRequest&, QJsonValue answer) {
  QJsonObject a = answer.toObject();
  // Here the whole answer is replaced, so no other field of the old board gets through.
  if (!dissolved(b, a.value(u"team_id"))) return answer;
  return QJsonObject{{"team_id", QJsonValue()}, {"team_name", QJsonValue()}, {"staff", false},
                     {"caps", QJsonObject{}},   {"lineup", QJsonValue()},    {"next_stage", QJsonValue()},
                     {"mine", QJsonObject{}}};
}

QJsonValue capabilities(const FakeBackend& b, const FakeRequest&, QJsonValue answer) {
  if (!answer.isArray()) return answer;
  QJsonArray kept;
  for (const QJsonValue& v : answer.toArray())
    if (!dissolved(b, v.toObject().value(u"team_id"))) kept.append(v);
  return kept;
}

// The stage page's "am I racing": a rider of a dissolved team is on no
// team's line-up and has nothing to answer or edit there.
QJsonValue stageStatus(const FakeBackend& b, const FakeRequest&, QJsonValue answer) {
  QJsonObject a = answer.toObject();
  const QJsonObject team = a.value(u"team").toObject();
  // The team's id is read from "team_id" where that key exists, otherwise from "id".
  if (!dissolved(b, team.contains(u"team_id") ? team.value(u"team_id") : team.value(u"id"))) return answer;
  a.insert("racing", false);
  // Keys the answer did not have are not added; "racing" alone is set in either case.
  for (const char* key : {"team", "selection", "lineup", "availability", "effective"})
    if (a.contains(QLatin1StringView(key))) a.insert(s(key), QJsonValue());
  if (a.contains(u"can_answer")) a.insert("can_answer", false);
  if (a.contains(u"caps")) a.insert("caps", QJsonObject{});
  return a;
}

}  // namespace

void installFakeDissolvedTeams(FakeBackend& backend) {
  follow(backend, "fn_my_home_summary", summary);
  follow(backend, "fn_my_home_board", board);
  follow(backend, "fn_my_capabilities", capabilities);
  follow(backend, "fn_stage_my_status", stageStatus);
}

}  // namespace qor::test
