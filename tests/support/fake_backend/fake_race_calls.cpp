/*
 * Plays the race-call service of the hosted backend against in-memory tables and adds a demo crew
 * that sends and answers calls. A request names a stage; raceFor turns it and the signed-in user
 * into a Race, and the handlers take membership, rights and line-up from that snapshot. Sent calls
 * are appended to "race_calls" and answers to "race_call_answers", and each stored one is then
 * broadcast on the team's private topic. The order of rows in "race_calls" matters: the last row
 * of a topic sets the next sequence number and decides who holds the call. The demo timers go
 * through the same two handlers as real requests, so the same checks apply to them.
 */
#include "tests/support/fake_backend/fake_race_calls.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_discord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <chrono>
#include <cstring>

#include <memory>
#include <optional>
#include <vector>

namespace qor::test {

namespace {

// Also the key under which the join authorizer and the send rule are registered, so a topic built
// without it would escape both.
const QString kTopicPrefix = QStringLiteral("race-calls:");
const QString kCalls = QStringLiteral("race_calls");
const QString kAnswers = QStringLiteral("race_call_answers");
const QString kDash = QStringLiteral(" \u2014 ");
// The calling window around the start: a race at 18:00 takes calls from 16:00 to 22:00, both ends
// included.
constexpr qint64 kOpensBeforeSecs = 2 * 3600;
constexpr qint64 kClosesAfterSecs = 4 * 3600;
// How soon the demo's riders answer a call: the line-up's first rider after
// kAnswerAfter, each next one kAnswerStep later.
constexpr std::chrono::milliseconds kAnswerAfter{3000};
constexpr std::chrono::milliseconds kAnswerStep{1500};
// How often due answers are looked for, so an answer can go out up to about half a second after
// its due time.
constexpr std::chrono::milliseconds kAnswerTick{500};

QString str(const QJsonObject& o, const char* key) {
  return o.value(QLatin1String(key)).toString();
}

// The vocabulary as the backend checks it: the word's label and the target kinds it may go to.
struct Word {
  const char* key;
  const char* label;
  const char* kinds;  // r(ider), o(role), a(ll), n(one)
};
// The kinds string is the whole permission check for a target: "easy" with "ra" may go to one
// rider or to everybody but not to a role. Only "handover" has "n", so it alone may come without a
// target.
const Word kWords[] = {
    {"follow", "FOLLOW", "ro"},  {"cover", "COVER", "ro"},           {"go", "GO", "ro"},
    {"sit_in", "SIT IN", "ro"},  {"lead_out", "LEAD OUT", "r"},      {"pull", "PULL", "r"},
    {"move_up", "MOVE UP", "r"}, {"bottle", "BOTTLE", "r"},          {"power_up", "POWER-UP", "r"},
    {"easy", "EASY", "ra"},      {"get_ready", "GET READY", "o"},    {"pace", "PACE", "o"},
    {"attack", "ATTACK", "a"},   {"regroup", "REGROUP", "a"},        {"crash", "CRASH", "a"},
    {"hold", "HOLD", "a"},       {"sprint", "SPRINT", "a"},          {"chase", "CHASE", "a"},
    {"tempo", "TEMPO", "a"},     {"protect", "PROTECT", "a"},        {"status", "STATUS", "a"},
    {"cancel", "CANCEL", "a"},   {"handover", "HAS THE CALL", "nr"},
};

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid; null means the word is unknown, and callers must check that before they read the label.
const Word* wordOf(const QString& key) {
  for (const Word& w : kWords)
    if (key == QLatin1String(w.key)) return &w;
  return nullptr;
}

// UTC with milliseconds, taken from the replaceable clock so that tests control it. demoAnswers
// parses this same format to time its answers.
QString nowText() {
  return qor::clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs);
}

// The error body of the two function endpoints; the context procedure answers with restError
// instead, as database procedures do.
FakeReply refuse(int status, const char* code, const QString& reason) {
  return FakeReply::json(QJsonObject{{"ok", false}, {"code", QString::fromLatin1(code)}, {"reason", reason}}, status);
}

// One rider of a line-up as the call context lists it.
struct Pick {
  // rk holds the rider id, the same value that requests carry as the user id, which is why the two
  // are compared directly.
  QString rk, name;
  // picksOf sets exactly one of these, counting from 1: slot for a starter, rank for a reserve.
  std::optional<int> slot, rank;
  QString role;
};

// One race of one team, as one caller meets it.
struct Race {
  QString stageId, teamId, topic;
  QDateTime startsAt;
  bool open = false, published = false;
  QList<Pick> picks;
  // Staff are the board's editors and submitters together, roster its riders. One person may be in
  // both sets, and then the staff rights win.
  QSet<QString> staff, roster;
  QString me;

  bool isStaff() const { return staff.contains(me); }
  bool member() const { return isStaff() || roster.contains(me); }
  std::optional<Pick> pick(const QString& rk) const {
    for (const Pick& p : picks)
      if (p.rk == rk) return p;
    return std::nullopt;
  }
  // The first pick with the role counts, and reserves are searched too, since they share the list
  // with the starters.
  std::optional<Pick> roadCaptain() const {
    for (const Pick& p : picks)
      if (p.role == u"road_captain") return p;
    return std::nullopt;
  }
};

// authorize takes this apart again at the colons and expects exactly four parts, so neither id may
// contain a colon and the two functions must change together.
QString topicOf(const QString& stageId, const QString& teamId) {
  return kTopicPrefix + QStringLiteral("stage:") + stageId + QLatin1Char(':') + teamId;
}

std::optional<QJsonObject> stageRow(const FakeBackend& backend, const QString& stageId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("stages")))
    if (str(v.toObject(), "id") == stageId) return v.toObject();
  return std::nullopt;
}

// Starters and reserves are numbered separately in list order: starter, reserve, starter gives
// slot 1, rank 1, slot 2. The position in the returned list stays that of the line-up, which
// demoAnswers uses for its delays.
QList<Pick> picksOf(const QJsonArray& picks) {
  QList<Pick> out;
  int slot = 0, rank = 0;
  for (const QJsonValue& v : picks) {
    const QJsonObject p = v.toObject();
    Pick pick{str(p, "rider_id"), str(p, "name"), std::nullopt, std::nullopt, str(p, "race_role")};
    if (pick.name.isEmpty()) pick.name = QStringLiteral("Rider");
    if (p.value("reserve").toBool())
      pick.rank = ++rank;
    else
      pick.slot = ++slot;
    out.append(pick);
  }
  return out;
}

// The race of `stageId` for the team `user` belongs to; none when the user is in no team racing it.
std::optional<Race> raceFor(const FakeBackend& backend, const QString& stageId, const QString& user,
                            const QString& onlyTeam = {}) {
  // Each lineup board stands for one team at one stage. The first board that has the user as staff
  // or rider decides the team, so someone on two teams racing the same stage gets the earlier
  // board unless onlyTeam names the other.
  const std::optional<QJsonObject> stage = stageRow(backend, stageId);
  if (!stage || user.isEmpty()) return std::nullopt;
  for (const QJsonValue& b : backend.table(QStringLiteral("lineup_boards"))) {
    const QJsonObject board = b.toObject();
    if (str(board, "stage_id") != stageId) continue;
    // Answers and channel joins already know their team; without this filter a member of two teams
    // could be checked against the wrong one.
    if (!onlyTeam.isEmpty() && str(board, "team_id") != onlyTeam) continue;
    Race race;
    race.stageId = stageId;
    race.teamId = str(board, "team_id");
    race.me = user;
    for (const char* list : {"editors", "submitters"})
      for (const QJsonValue& id : board.value(QLatin1String(list)).toArray()) race.staff.insert(id.toString());
    for (const QJsonValue& r : board.value("riders").toArray()) race.roster.insert(str(r.toObject(), "rider_id"));
    // Not being on this board says nothing about the next one, so the search goes on.
    if (!race.member()) continue;
    race.topic = topicOf(stageId, race.teamId);
    race.startsAt = QDateTime::fromString(str(*stage, "race_date"), Qt::ISODateWithMs).toUTC();
    const QDateTime now = qor::clock().nowDateTime().toUTC();
    // A missing or unreadable start date keeps the race closed, as does a cancelled stage whatever
    // the time.
    race.open = race.startsAt.isValid() && now >= race.startsAt.addSecs(-kOpensBeforeSecs) &&
                now <= race.startsAt.addSecs(kClosesAfterSecs) && str(*stage, "status") != u"cancelled";
    // Without a line-up row the race is still returned, with no picks and published false, so
    // staff can open the context before a line-up exists. The picks are filled in any state of the
    // line-up, not only once it is published.
    for (const QJsonValue& l : backend.table(QStringLiteral("stage_lineups"))) {
      const QJsonObject lineup = l.toObject();
      if (str(lineup, "stage_id") != stageId || str(lineup, "team_id") != race.teamId) continue;
      race.picks = picksOf(lineup.value("picks").toArray());
      race.published = str(lineup, "state") == u"submitted" || str(lineup, "state") == u"locked";
    }
    return race;
  }
  return std::nullopt;
}

// Keeps the table's order. sendCall only appends, so the last entry is the newest call; sequence
// numbers and holderOf depend on that.
QList<QJsonObject> callsOf(const FakeBackend& backend, const QString& topic) {
  QList<QJsonObject> out;
  for (const QJsonValue& v : backend.table(kCalls))
    if (str(v.toObject(), "topic") == topic) out.append(v.toObject());
  return out;
}

// Who holds the call: the newest handover's rider, else the newest sender.
std::optional<QJsonObject> holderOf(const FakeBackend& backend, const Race& race) {
  // Only the last call is looked at. If staff hand over to the road captain, the captain holds the
  // call; if staff then send "attack", that newer row makes the sender the holder again. Before
  // the first call nobody holds it.
  const QList<QJsonObject> calls = callsOf(backend, race.topic);
  if (calls.isEmpty()) return std::nullopt;
  const QJsonObject payload = calls.last().value("payload").toObject();
  const QJsonObject target = payload.value("target").toObject();
  const QJsonObject by = payload.value("by").toObject();
  QJsonObject holder;
  if (str(payload, "call") == u"handover" && str(target, "kind") == u"rider") {
    holder = QJsonObject{{"rk", str(target, "rk")}, {"name", str(target, "name")}};
    const std::optional<Pick> captain = race.roadCaptain();
    holder.insert("label", captain && captain->rk == str(target, "rk") ? QStringLiteral("Road captain")
                                                                       : QStringLiteral("Staff"));
  } else {
    // This also covers a handover without a target, where the sender takes the call himself. A
    // sender who is not on the roster has no rk in "by", so the holder's rk is then empty.
    holder = QJsonObject{{"rk", str(by, "rk")}, {"name", str(by, "name")}, {"label", str(by, "label")}};
  }
  // race.me is never empty, so a holder without an rk is not taken for the caller.
  holder.insert("me", str(holder, "rk") == race.me);
  return holder;
}

// The line-up's name wins, then the rider lists of the boards of all teams and stages are
// searched, and a user found in none of them, such as a manager who does not ride, is shown as
// "Staff".
QString nameOf(const FakeBackend& backend, const Race& race, const QString& user) {
  if (const std::optional<Pick> p = race.pick(user)) return p->name;
  for (const QJsonValue& b : backend.table(QStringLiteral("lineup_boards")))
    for (const QJsonValue& r : b.toObject().value("riders").toArray())
      if (str(r.toObject(), "rider_id") == user) return str(r.toObject(), "name");
  return QStringLiteral("Staff");
}

QJsonObject contextOf(const FakeBackend& backend, const Race& race) {
  QJsonArray targets;
  // A set, so a role ridden by several riders is listed once; the order of the resulting list is
  // not fixed.
  QSet<QString> roles;
  for (const Pick& p : race.picks) {
    QJsonObject t{{"name", p.name}, {"rk", p.rk}, {"me", p.rk == race.me}};
    if (p.slot) t.insert("slot", *p.slot);
    if (p.rank) {
      t.insert("reserve", true);
      t.insert("rank", *p.rank);
    }
    if (!p.role.isEmpty()) {
      t.insert("role", p.role);
      roles.insert(p.role);
    }
    targets.append(t);
  }
  const std::optional<Pick> captain = race.roadCaptain();
  const bool isCaptain = captain && captain->rk == race.me;
  // "sender" is true for a road captain even while somebody else holds the call, because he may
  // still take it. sendCall is stricter and also asks whether he holds or takes it.
  QJsonObject out{{"kind", "stage"},
                  {"race_id", race.stageId},
                  {"topic", race.topic},
                  {"starts_at", race.startsAt.toString(Qt::ISODateWithMs)},
                  {"open", race.open},
                  {"published", race.published},
                  {"sender", race.isStaff() || isCaptain},
                  {"me", QJsonObject{{"rk", race.me},
                                     {"name", nameOf(backend, race, race.me)},
                                     {"in_lineup", race.pick(race.me).has_value()}}},
                  {"targets", targets},
                  {"roles", QJsonArray::fromStringList(QStringList(roles.begin(), roles.end()))},
                  // Calls go to the team's Team Radio when the team is on the league's Discord.
                  {"discord", fakeTeamOnLeagueDiscord(backend, race.teamId)}};
  // Staff comes first: a road captain who is also staff is labelled "Manager", the same choice
  // sendCall makes for the sender.
  if (race.isStaff()) {
    out.insert("sender_reason", "staff");
    out.insert("sender_label", "Manager");
  } else if (isCaptain) {
    out.insert("sender_reason", "road_captain");
    out.insert("sender_label", "Road captain");
  }
  if (captain) out.insert("road_captain", QJsonObject{{"rk", captain->rk}, {"name", captain->name}, {"me", isCaptain}});
  // Without calls the key is left out rather than sent as null, as "road_captain" is when nobody
  // has that role.
  if (const std::optional<QJsonObject> holder = holderOf(backend, race)) out.insert("holder", *holder);
  return out;
}

FakeReply context(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (request.userId.isEmpty())
    return FakeReply::restError(401, QStringLiteral("42501"), QStringLiteral("not signed in"));
  // A race kind other than "stage", an unknown stage and a stage the user's teams do not race all
  // end in the same 404, so the answer does not tell an outsider which it was.
  const std::optional<Race> race =
      str(args, "p_kind") == u"stage" ? raceFor(backend, str(args, "p_race"), request.userId) : std::nullopt;
  if (!race) return FakeReply::restError(404, QStringLiteral("P0002"), QStringLiteral("no call context for this race"));
  return FakeReply::json(contextOf(backend, *race));
}

// The addressee of a call, or the reason it has none.
std::optional<QJsonObject> targetOf(const Race& race, const QString& call, const QJsonObject& target,
                                    const QString& senderName, QString* refusal) {
  const Word* word = wordOf(call);
  // An unknown word allows nothing. The kind passed in must be a real letter, since strchr would
  // also find the terminating zero.
  const auto allows = [word](char kind) { return word && std::strchr(word->kinds, kind); };
  QJsonObject out;
  // The forms are tried in a fixed order: rider, role, all, none. A target with both "rk" and
  // "all" is therefore treated as one rider.
  if (target.contains("rk") || target.contains("slot")) {
    std::optional<Pick> rider;
    // A string "rk" beats "slot"; an "rk" of another type falls through to the slot.
    if (target.value("rk").isString()) {
      rider = race.pick(target.value("rk").toString());
    } else {
      // Only starters have a slot, so a reserve can be addressed by rk but not by number.
      // Comparing as double means slot 1.5 matches nobody instead of being rounded.
      for (const Pick& p : race.picks)
        if (p.slot && target.value("slot").isDouble() && *p.slot == target.value("slot").toDouble()) rider = p;
    }
    if (!rider) {
      *refusal = QStringLiteral("That rider is not in the line-up.");
      return std::nullopt;
    }
    if (!allows('r')) {
      *refusal = QStringLiteral("That call does not go to one rider.");
      return std::nullopt;
    }
    return QJsonObject{{"kind", "rider"}, {"rk", rider->rk}, {"name", rider->name}};
  }
  if (target.value("role").isString()) {
    if (!allows('o')) {
      *refusal = QStringLiteral("That call does not go to a role.");
      return std::nullopt;
    }
    const QString role = target.value("role").toString();
    QJsonArray riders;
    // The riders of the role are written into the call as they are now, and answerCall checks that
    // stored list, so a later change of roles does not change who may answer.
    for (const Pick& p : race.picks)
      if (p.role == role) riders.append(QJsonObject{{"name", p.name}, {"rk", p.rk}});
    if (riders.isEmpty()) {
      *refusal = QStringLiteral("Nobody in the line-up rides that role.");
      return std::nullopt;
    }
    return QJsonObject{{"kind", "role"}, {"role", role}, {"riders", riders}};
  }
  if (target.value("all").toBool()) {
    if (!allows('a')) {
      *refusal = QStringLiteral("That call does not go to everybody.");
      return std::nullopt;
    }
    return QJsonObject{{"kind", "all"}};
  }
  // The target must be entirely empty: {"all": false} is refused below. The sender's name goes
  // along because he is the one who takes the call.
  if (target.isEmpty() && allows('n')) return QJsonObject{{"kind", "none"}, {"name", senderName}};
  *refusal = QStringLiteral("That call needs someone to go to.");
  return std::nullopt;
}

QString textOf(const QString& call, const QJsonObject& target, const QJsonObject& by) {
  // The word is read without a null check, so callers must have looked it up first, as sendCall
  // does.
  const Word* word = wordOf(call);
  const QString label = QString::fromUtf8(word->label);
  if (call == u"handover") {
    const QString who = str(target, "kind") == u"rider" ? str(target, "name") : str(by, "name");
    return QStringLiteral("\U0001F4FB ") + who + QStringLiteral(" has the call");
  }
  if (call == u"cancel") return QStringLiteral("CANCEL") + kDash + QStringLiteral("last call");
  const QString kind = str(target, "kind");
  if (kind == u"rider") return str(target, "name").toUpper() + kDash + label;
  // Underscores become spaces: role "road_captain" with the word "pace" reads "ROAD CAPTAIN —
  // PACE".
  if (kind == u"role") {
    QString role = str(target, "role").toUpper();
    role.replace(QLatin1Char('_'), QLatin1Char(' '));
    return role + kDash + label;
  }
  return QStringLiteral("ALL") + kDash + label;
}

// Checks run from the general to the specific: signed in, member of the race, race open, known
// word, right to send, valid target. Nothing is written until all have passed, so a refused call
// leaves no row and uses up no sequence number.
FakeReply sendCall(FakeBackend& backend, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(401, "unauthorized", QStringLiteral("Sign in to send calls."));
  const QJsonObject body = request.json().toObject();
  const QString call = str(body, "call");
  const std::optional<Race> race =
      str(body, "kind") == u"stage" ? raceFor(backend, str(body, "race_id"), request.userId) : std::nullopt;
  if (!race) return refuse(404, "no_race", QStringLiteral("This race has no calls for you."));
  if (!race->open) return refuse(409, "closed", QStringLiteral("Calls are not open for this race."));
  if (!wordOf(call)) return refuse(400, "bad_call", QStringLiteral("That is not a race call."));
  const std::optional<Pick> captain = race->roadCaptain();
  const bool isCaptain = captain && captain->rk == race->me;
  const std::optional<QJsonObject> holder = holderOf(backend, *race);
  const bool holds = holder && holder->value("me").toBool();
  const QJsonObject target = body.value("target").toObject();
  const bool takes = call == u"handover" && target.isEmpty();
  // Staff may send at any time, whoever holds the call. The road captain needs to hold it: with no
  // calls yet he holds nothing, so his first call must be the handover to himself, after which
  // holderOf names him and the other words pass.
  if (!race->isStaff() && !(isCaptain && (holds || takes)))
    return refuse(403, "not_allowed",
                  QStringLiteral("Only the staff or the road captain holding the call can send calls."));

  const QString senderName = nameOf(backend, *race, race->me);
  QString refusal;
  const std::optional<QJsonObject> to = targetOf(*race, call, target, senderName, &refusal);
  if (!to) return refuse(400, "bad_target", refusal);
  QJsonObject by{{"name", senderName},
                 {"role", race->isStaff() ? QStringLiteral("manager") : QStringLiteral("road_captain")},
                 {"label", race->isStaff() ? QStringLiteral("Manager") : QStringLiteral("Road captain")}};
  // Only a roster rider gets an rk. answerCall and demoAnswers use it to keep the sender from
  // answering, and a sender without one cannot be among the riders of the roster.
  if (race->roster.contains(race->me)) by.insert("rk", race->me);

  const QList<QJsonObject> held = callsOf(backend, race->topic);
  // Numbers run per topic, so each team at each stage counts from 1.
  const qint64 seq = held.isEmpty() ? 1 : held.last().value("seq").toInteger() + 1;
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // The same object is stored, broadcast and returned, so every receiver sees the same id, number
  // and time.
  const QJsonObject payload{{"v", 1},
                            {"id", id},
                            {"seq", seq},
                            {"race", QJsonObject{{"kind", "stage"}, {"id", race->stageId}}},
                            {"call", call},
                            {"label", QString::fromUtf8(wordOf(call)->label)},
                            {"text", textOf(call, *to, by)},
                            {"target", *to},
                            {"by", by},
                            {"at", nowText()}};
  QJsonArray rows = backend.table(kCalls);
  rows.append(QJsonObject{{"id", id},
                          {"seq", seq},
                          {"topic", race->topic},
                          {"stage_id", race->stageId},
                          {"team_id", race->teamId},
                          {"payload", payload}});
  // Stored before the broadcast, so a receiver that answers at once finds the call in the table.
  backend.setTable(kCalls, rows);
  // The event name is also the key of the payload in the reply: {"ok", "handover"} for a handover,
  // {"ok", "call"} for the other words, "cancel" included.
  const QString event = call == u"handover" ? QStringLiteral("handover") : QStringLiteral("call");
  backend.realtime().broadcastPrivate(QStringLiteral("realtime:") + race->topic, event, payload);
  return FakeReply::json(QJsonObject{{"ok", true}, {event, payload}});
}

FakeReply answerCall(FakeBackend& backend, const FakeRequest& request) {
  if (request.userId.isEmpty()) return refuse(401, "unauthorized", QStringLiteral("Sign in to answer calls."));
  const QJsonObject body = request.json().toObject();
  const QString callId = str(body, "call_id");
  const QString answer = str(body, "answer");
  if (answer != u"roger" && answer != u"negative")
    return refuse(400, "bad_answer", QStringLiteral("Answer ROGER or NEGATIVE."));
  std::optional<QJsonObject> row;
  for (const QJsonValue& v : backend.table(kCalls))
    if (str(v.toObject(), "id") == callId) row = v.toObject();
  // The team comes from the call's row, not from the caller, so a member of another team at the
  // same stage gets the 404 as if the call did not exist.
  const std::optional<Race> race =
      row ? raceFor(backend, str(*row, "stage_id"), request.userId, str(*row, "team_id")) : std::nullopt;
  if (!row || !race) return refuse(404, "no_call", QStringLiteral("That call is not there."));
  const QJsonObject payload = row->value("payload").toObject();
  const QJsonObject target = payload.value("target").toObject();
  const QString call = str(payload, "call");
  bool addressee = false;
  // Handovers and cancels ask for no answer, so the addressee stays false and they end in the 403.
  if (call != u"handover" && call != u"cancel") {
    const QString kind = str(target, "kind");
    if (kind == u"rider") addressee = str(target, "rk") == race->me;
    if (kind == u"role")
      for (const QJsonValue& r : target.value("riders").toArray()) addressee |= str(r.toObject(), "rk") == race->me;
    // A call to everybody stores no list of riders, so the line-up at the time of the answer
    // decides, reserves included.
    if (kind == u"all") addressee = race->pick(race->me).has_value();
  }
  // Nobody answers his own call.
  if (str(payload.value("by").toObject(), "rk") == race->me) addressee = false;
  if (!addressee) return refuse(403, "not_addressee", QStringLiteral("This call is not for you."));
  QJsonArray answers = backend.table(kAnswers);
  // One answer per rider and call: a second is refused even when it differs, so ROGER cannot be
  // turned into NEGATIVE.
  for (const QJsonValue& v : answers)
    if (str(v.toObject(), "call_id") == callId && str(v.toObject(), "rider_id") == race->me)
      return refuse(409, "already_answered", QStringLiteral("You already answered this call."));
  const QString at = nowText();
  answers.append(QJsonObject{{"call_id", callId}, {"rider_id", race->me}, {"answer", answer}, {"at", at}});
  backend.setTable(kAnswers, answers);
  // "id" is the id of the call answered, which lets a receiver match the ack to it; the ack has
  // none of its own.
  const QJsonObject ack{{"v", 1},           {"id", callId},
                        {"rk", race->me},   {"name", nameOf(backend, *race, race->me)},
                        {"answer", answer}, {"at", at}};
  backend.realtime().broadcastPrivate(QStringLiteral("realtime:") + race->topic, QStringLiteral("ack"), ack);
  return FakeReply::json(QJsonObject{{"ok", true}, {"ack", ack}});
}

// Only members of the topic's team may join its private channel.
std::optional<QString> authorize(const FakeBackend& backend, const QString& topic, const QString& token) {
  // An empty result admits the user, a text is the reason for refusing. The topic must come
  // without the "realtime:" prefix, which would make five parts and fail the check. A token that
  // yields no user is refused too, because raceFor finds no race for an empty user.
  const QStringList parts = topic.split(QLatin1Char(':'));
  const QString user = backend.userOfToken(token);
  const std::optional<Race> race =
      parts.size() == 4 && parts[1] == u"stage" ? raceFor(backend, parts[2], user, parts[3]) : std::nullopt;
  if (race) return std::nullopt;
  return QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic: ") + topic;
}

// The handlers are called directly, so the user id is set here instead of coming from a token.
// Neither handler reads the path; it only mirrors the real request.
FakeRequest asUser(const QString& user, const QString& path, const QJsonObject& body) {
  FakeRequest r;
  r.method = "POST";
  r.path = path;
  r.userId = user;
  r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
  return r;
}

// One call of the demo's staff in a race that the rider `viewer` follows: a
// staff member nobody is signed in as calls the viewer, the whole team, the
// viewer's role.
void demoTurn(FakeBackend& backend, const QString& stageId, const QString& viewer, int turn) {
  const std::optional<Race> race = raceFor(backend, stageId, viewer);
  // A viewer who is staff sends the calls himself, so the demo stays silent for him.
  if (!race || !race->open || race->isStaff()) return;
  QStringList staff(race->staff.constBegin(), race->staff.constEnd());
  // A set has no fixed order; sorting makes the demo pick the same caller each turn as long as the
  // same people are free.
  staff.sort();
  QString caller;
  for (const QString& s : std::as_const(staff))
    if (backend.auth().demoMayActAs(s)) {
      caller = s;
      break;
    }
  if (caller.isEmpty()) return;
  const std::optional<Pick> me = race->pick(viewer);
  // A viewer in the line-up with a role gets five turns: move_up, attack, regroup, bottle, follow,
  // and turn 5 starts again with move_up. One who is not in the line-up gets only attack and
  // regroup in turn. The list is rebuilt each time, so a changed line-up shows from the next turn.
  QList<std::pair<const char*, QJsonObject>> script{{"attack", {{"all", true}}}, {"regroup", {{"all", true}}}};
  if (me) {
    script.prepend({"move_up", {{"rk", viewer}}});
    script.append({"bottle", {{"rk", viewer}}});
    if (!me->role.isEmpty()) script.append({"follow", {{"role", me->role}}});
  }
  const auto& [call, target] = script.at(turn % script.size());
  sendCall(backend, asUser(caller, QStringLiteral("/functions/v1/race-call"),
                           {{"kind", "stage"}, {"race_id", stageId}, {"call", call}, {"target", target}}));
}

// The demo's riders nobody is signed in as answer the calls that reach them
// while it plays them, each a few seconds after the call went out: the first of the line-up after
// kAnswerAfter, each next one kAnswerStep later.
void demoAnswers(FakeBackend& backend, const QString& stageId, const QString& viewer) {
  const std::optional<Race> race = raceFor(backend, stageId, viewer);
  if (!race || !race->open) return;
  // Read afresh on each tick, so when two viewers follow the same race, the second timer skips
  // what the first has already answered.
  QSet<QString> answered;
  for (const QJsonValue& v : backend.table(kAnswers))
    answered.insert(str(v.toObject(), "call_id") + QLatin1Char('|') + str(v.toObject(), "rider_id"));
  const QDateTime now = qor::clock().nowDateTime().toUTC();
  // This walks a copy of the rows, so the answers stored inside the loop do not disturb it.
  for (const QJsonObject& row : callsOf(backend, race->topic)) {
    const QJsonObject payload = row.value("payload").toObject();
    const QJsonObject target = payload.value("target").toObject();
    const QString call = str(payload, "call");
    if (call == u"handover" || call == u"cancel") continue;
    const QDateTime at = QDateTime::fromString(str(payload, "at"), Qt::ISODateWithMs);
    if (!at.isValid()) continue;
    QStringList reached;
    if (str(target, "kind") == u"rider") reached.append(str(target, "rk"));
    if (str(target, "kind") == u"role")
      for (const QJsonValue& r : target.value("riders").toArray()) reached.append(str(r.toObject(), "rk"));
    if (str(target, "kind") == u"all")
      for (const Pick& p : race->picks) reached.append(p.rk);
    const QString sender = str(payload.value("by").toObject(), "rk");
    for (const QString& rk : reached) {
      if (rk == sender || answered.contains(row.value("id").toString() + QLatin1Char('|') + rk)) continue;
      // Whoever is signed in answers for himself; once he signed out, the
      // demo answers only the calls made since, never those he left unanswered.
      const std::optional<QDateTime> playing = backend.auth().demoPlaysSince(rk);
      // No value means the demo does not play this rider now; a value that is not a valid time
      // means it plays him with no earliest call.
      if (!playing || (playing->isValid() && at < *playing)) continue;
      // The delay grows with the place in the line-up: the first rider has index 0 and answers
      // after 3000 ms, the third after 3000 + 2 * 1500 = 6000 ms. A rider no longer in the line-up
      // gets the index after the last one.
      qsizetype index = 0;
      while (index < race->picks.size() && race->picks.at(index).rk != rk) ++index;
      if (now < at.addMSecs((kAnswerAfter + kAnswerStep * index).count())) continue;
      // A fixed pattern instead of chance, so runs can be repeated: for call 1 the riders at index
      // 2 and 6 say negative, for call 3 those at index 0 and 4.
      const bool negative = (row.value("seq").toInteger() + index) % 4 == 3;
      answerCall(backend, asUser(rk, QStringLiteral("/functions/v1/race-call/answer"),
                                 {{"call_id", row.value("id")}, {"answer", negative ? "negative" : "roger"}}));
    }
  }
}

}  // namespace

// The handlers capture the backend by reference and are registered on that same backend, so it
// must outlive any use of them.
void installFakeRaceCalls(FakeBackend& backend) {
  // A context procedure registered earlier is kept, so a test that wants its own must register it
  // before this call.
  if (!backend.rpc().has(QStringLiteral("fn_race_call_context")))
    backend.onRpc(QStringLiteral("fn_race_call_context"),
                  [&backend](const QJsonObject& a, const FakeRequest& r) { return context(backend, a, r); });
  backend.onFunction(QStringLiteral("race-call"), [&backend](const FakeRequest& r) {
    if (r.path.endsWith(u"/race-call/answer")) return answerCall(backend, r);
    // Only the two exact endings are served; a trailing slash or another subpath gets the 404.
    if (!r.path.endsWith(u"/race-call")) return FakeReply::json(QJsonObject{{"code", "NOT_FOUND"}}, 404);
    return sendCall(backend, r);
  });
  backend.realtime().setJoinAuthorizer(kTopicPrefix, [&backend](const QString& topic, const QString& token) {
    return authorize(backend, topic, token);
  });
  // Calls, hand-overs and answers reach a race's channel only through the
  // two functions above, which check the sender's staff role or that the
  // answer is the caller's own: a member's own broadcast on it goes nowhere.
  backend.realtime().setSendRule(
      kTopicPrefix, [&backend](const QString&, const QString&, const QJsonObject&, const QString& token) {
        return std::optional<FakeRealtime::SendRefusal>(FakeRealtime::SendRefusal{
            backend.userOfToken(token),
            QStringLiteral("race calls and answers go out through the race-call function only")});
      });
}

void scheduleFakeRaceCallDemo(FakeBackend& backend, int everyMs) {
  // A child of the backend, so it goes away with it, which ends the connection and turns the
  // timers' guards null.
  auto* owner = new QObject(&backend);
  // Shared pointers, because the connected function goes on using both containers after this one
  // has returned.
  auto following = std::make_shared<QSet<QString>>();
  auto timers = std::make_shared<std::vector<TimerHandle>>();
  FakeBackend* b = &backend;
  QObject::connect(&backend, &FakeBackend::requestReceived, owner, [b, owner, following, timers, everyMs] {
    const FakeRequest request = b->lastRequest();
    // Loading the call context is the sign that a user follows a race. Whether he may is not
    // checked here: for a stage without a race for him, both demo steps find no race and do
    // nothing.
    if (request.path != u"/rest/v1/rpc/fn_race_call_context" || request.userId.isEmpty()) return;
    const QString stageId = str(request.json().toObject(), "p_race");
    const QString key = request.userId + QLatin1Char('|') + stageId;
    // The context may be loaded again and again; without this each load would add another pair of
    // timers and the demo would send its calls several times over.
    if (following->contains(key)) return;
    following->insert(key);
    // The timers hold the backend as a plain pointer, so they must test this guard before they use
    // it.
    QPointer<QObject> guard(owner);
    // Each user and stage pair counts its own turns, so every viewer starts at the beginning of
    // the script.
    auto turn = std::make_shared<int>(0);
    timers->push_back(
        clock().periodic(std::chrono::milliseconds(everyMs), [b, guard, stageId, user = request.userId, turn] {
          if (guard) demoTurn(*b, stageId, user, (*turn)++);
        }));
    timers->push_back(clock().periodic(kAnswerTick, [b, guard, stageId, user = request.userId] {
      if (guard) demoAnswers(*b, stageId, user);
    }));
  });
}

}  // namespace qor::test
