#include "tests/support/fake_backend/fake_radio.h"

#include "tests/support/fake_backend/fake_row_fields.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

namespace qor::test {

namespace {

const QString kTable = QStringLiteral("team_radio");
const QString kTopicPrefix = QStringLiteral("radio:");

QString stamp(const QDateTime& at) {
  return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("+00:00");
}

FakeReply denied(const QString& why) {
  return FakeReply::restError(403, QStringLiteral("42501"), why);
}

// The team the caller runs or rides for, or the empty text.
QString teamOf(const FakeBackend& backend, const QString& userId) {
  if (userId.isEmpty()) return {};
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject team = v.toObject();
    if (text(team, "owner_id") == userId && !isSet(team, "dissolved_at")) return text(team, "id");
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    const QJsonValue status = row.value(QStringLiteral("status"));
    if (text(row, "rider_id") == userId && (!isSet(row, "status") || status.toString() == u"active"))
      return text(row, "team_id");
  }
  return {};
}

std::optional<QJsonObject> radioOf(const FakeBackend& backend, const QString& teamId) {
  for (const QJsonValue& v : backend.table(kTable))
    if (text(v.toObject(), "team_id") == teamId) return v.toObject();
  return std::nullopt;
}

// Whether the bot sees a member on the radio now. The demo plays the
// members whose account no client is signed in as; a signed-in user is in
// a voice room only when his own Discord joined it ("joined", which only a
// test's row says: the local backend has no Discord of its own).
bool onRadioNow(const FakeBackend& backend, const QJsonObject& member) {
  const QString account = text(member, "user_id");
  return account.isEmpty() || member.value(QStringLiteral("joined")) == QJsonValue(true) ||
         backend.auth().demoMayPlay(account);
}

// The members the bot reports now, without account ids: as `viewer` reads
// them, with "me" on his own; without a viewer (a broadcast, which reaches
// everyone alike), with no "me" at all.
QJsonArray membersFor(const FakeBackend& backend, const QJsonValue& members,
                      const std::optional<QString>& viewer = std::nullopt) {
  QJsonArray out;
  for (const QJsonValue& v : members.toArray()) {
    QJsonObject m = v.toObject();
    if (!onRadioNow(backend, m)) continue;
    if (viewer) m.insert(QStringLiteral("me"), !viewer->isEmpty() && text(m, "user_id") == *viewer);
    m.remove(QStringLiteral("user_id"));
    m.remove(QStringLiteral("joined"));
    out.push_back(m);
  }
  return out;
}

FakeReply presence(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_team")}))
    return fakeUnknownFunction(QStringLiteral("fn_radio_presence"), args);
  if (request.userId.isEmpty()) return denied(QStringLiteral("not signed in"));
  const QString team = args.value(QStringLiteral("p_team")).toString();
  if (team.isEmpty() || teamOf(backend, request.userId) != team)
    return denied(QStringLiteral("not a member of this team"));
  const std::optional<QJsonObject> row = radioOf(backend, team);
  if (!row || row->value(QStringLiteral("linked")) != QJsonValue(true))
    return FakeReply::json(QJsonObject{{QStringLiteral("linked"), false}});
  const QDateTime now = clock().nowDateTime().toUTC();
  QJsonObject answer{{QStringLiteral("linked"), true}, {QStringLiteral("topic"), QString(kTopicPrefix + team)}};
  const QJsonValue bot = row->value(QStringLiteral("bot"));
  if (bot.isObject())
    answer.insert(QStringLiteral("bot"),
                  QJsonObject{{QStringLiteral("at"), stamp(now)},
                              {QStringLiteral("speaking"), bot.toObject().value(QStringLiteral("speaking")).toBool()},
                              {QStringLiteral("members"),
                               membersFor(backend, bot.toObject().value(QStringLiteral("members")), request.userId)}});
  const QJsonObject poll = row->value(QStringLiteral("poll")).toObject();
  const qint64 age = qint64(poll.value(QStringLiteral("age_s")).toDouble(60));
  answer.insert(QStringLiteral("poll"),
                QJsonObject{{QStringLiteral("at"), stamp(now.addSecs(-age))},
                            {QStringLiteral("members"),
                             membersFor(backend, poll.value(QStringLiteral("members")), request.userId)}});
  return FakeReply::json(answer);
}

FakeReply speakingWant(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_kind"), QStringLiteral("p_race")}))
    return fakeUnknownFunction(QStringLiteral("fn_radio_speaking_want"), args);
  if (request.userId.isEmpty()) return denied(QStringLiteral("not signed in"));
  const std::optional<QJsonObject> row = radioOf(backend, teamOf(backend, request.userId));
  const bool listening =
      row && row->value(QStringLiteral("linked")) == QJsonValue(true) && row->value(QStringLiteral("bot")).isObject();
  if (!listening) return FakeReply::json(QJsonObject{{QStringLiteral("ok"), false}});
  return FakeReply::json(
      QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("pool"), QStringLiteral("listening")}});
}

// One step of the demo on a team's radio: when someone signed in or out
// since the last step, the bot reports who is in the rooms now; then its
// speakers (never an account a client is signed in as) take turns, and
// every third step a rider keys a deck for a few seconds.
void demoTurn(FakeBackend& backend, const QJsonObject& row, int turn, QHash<QString, QJsonArray>& reported) {
  const QString team = text(row, "team_id");
  const QJsonObject bot = row.value(QStringLiteral("bot")).toObject();
  const QJsonArray members = membersFor(backend, bot.value(QStringLiteral("members")));
  if (!reported.contains(team) || reported.value(team) != members) {
    reported.insert(team, members);
    pushFakeRadioEvent(backend, team, QStringLiteral("presence"),
                       QJsonObject{{QStringLiteral("speaking"), bot.value(QStringLiteral("speaking")).toBool()},
                                   {QStringLiteral("members"), members},
                                   {QStringLiteral("at"), stamp(clock().nowDateTime())}});
  }
  QStringList talkers;
  for (const QJsonValue& v : members) {
    const QJsonObject m = v.toObject();
    if (!isSet(m, "k") || m.value(QStringLiteral("muted")).toBool() || m.value(QStringLiteral("deafened")).toBool())
      continue;
    talkers << text(m, "k");
  }
  if (talkers.isEmpty()) return;
  const QString k = talkers.at((turn / 2) % talkers.size());
  pushFakeRadioEvent(backend, team, QStringLiteral("speaking"),
                     QJsonObject{{QStringLiteral("k"), k}, {QStringLiteral("on"), turn % 2 == 0}});
  const QJsonValue deck = row.value(QStringLiteral("demo_deck_talk"));
  if (turn % 3 == 0 && deck.isString())
    pushFakeRadioEvent(
        backend, team, QStringLiteral("deck_talk"),
        QJsonObject{
            {QStringLiteral("name"), deck.toString()}, {QStringLiteral("on"), true}, {QStringLiteral("ttl_ms"), 4000}});
}

// Who may broadcast on a team's radio topic: a member may say that he
// himself speaks ("speaking" about a member whose account is his) or talks
// through a deck key ("deck_talk" with his own rider key); presence and
// status come from the bot alone.
std::optional<FakeRealtime::SendRefusal> radioSendRefusal(const FakeBackend& backend, const QString& topic,
                                                          const QString& event, const QJsonObject& payload,
                                                          const QString& token) {
  const QString user = backend.userOfToken(token);
  const auto refused = [&user](const char* why) {
    return std::optional<FakeRealtime::SendRefusal>(FakeRealtime::SendRefusal{user, QString::fromLatin1(why)});
  };
  if (user.isEmpty()) return refused("not signed in");
  if (event == u"deck_talk")
    return text(payload, "rk") == user ? std::optional<FakeRealtime::SendRefusal>()
                                       : refused("deck talk names another rider");
  if (event != u"speaking") return refused("only the radio bot sends this");
  const std::optional<QJsonObject> row = radioOf(backend, topic.mid(kTopicPrefix.size()));
  const QString k = text(payload, "k");
  if (row && !k.isEmpty())
    for (const char* view : {"bot", "poll"})
      for (const QJsonValue& v : row->value(QLatin1String(view)).toObject().value(QStringLiteral("members")).toArray())
        if (text(v.toObject(), "k") == k && text(v.toObject(), "user_id") == user) return std::nullopt;
  return refused("speaking names another member");
}

}  // namespace

void installFakeRadio(FakeBackend& backend) {
  // Only the procedures below read and write these rows.
  backend.rest().closeToClients(QStringLiteral("team_radio"));
  backend.installProcedure("fn_radio_presence", &presence);
  backend.installProcedure("fn_radio_speaking_want", &speakingWant);
  backend.realtime().setJoinAuthorizer(kTopicPrefix, [&backend](const QString& topic, const QString& token) {
    const QString team = teamOf(backend, backend.userOfToken(token));
    if (!team.isEmpty() && topic == kTopicPrefix + team) return std::optional<QString>();
    return std::optional<QString>(
        QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic: ") + topic);
  });
  backend.realtime().setSendRule(kTopicPrefix, [&backend](const QString& topic, const QString& event,
                                                          const QJsonObject& payload, const QString& token) {
    return radioSendRefusal(backend, topic, event, payload, token);
  });
}

void pushFakeRadioEvent(FakeBackend& backend, const QString& teamId, const QString& event, const QJsonObject& payload) {
  backend.realtime().broadcast(QStringLiteral("realtime:") + kTopicPrefix + teamId, event, payload);
}

void scheduleFakeRadioDemo(FakeBackend& backend, int everyMs) {
  auto* owner = new QObject(&backend);
  QPointer<QObject> guard(owner);
  FakeBackend* b = &backend;
  auto turn = std::make_shared<int>(0);
  // Who the bot last reported in each team's rooms.
  auto reported = std::make_shared<QHash<QString, QJsonArray>>();
  auto timer = std::make_shared<TimerHandle>();
  *timer = clock().periodic(std::chrono::milliseconds(everyMs), [b, guard, turn, reported] {
    if (!guard) return;
    for (const QJsonValue& v : b->table(kTable)) {
      const QJsonObject row = v.toObject();
      if (row.value(QStringLiteral("linked")) == QJsonValue(true) && row.value(QStringLiteral("bot")).isObject())
        demoTurn(*b, row, *turn, *reported);
    }
    ++*turn;
  });
  // The timer lives as long as the backend.
  QObject::connect(owner, &QObject::destroyed, [timer] { timer->cancel(); });
}

}  // namespace qor::test
