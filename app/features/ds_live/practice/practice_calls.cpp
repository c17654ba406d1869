/*
 * Plays the other side of race calls in a practice session: it builds the calls, answers them for
 * the riders and delivers both through one shared feed. Whether meRk_ is set decides the viewer's
 * part: without it the viewer is the DS and may send, with it the viewer is a rider and dsSends
 * issues the scripted DS's calls. Both ways of sending go through payload, which numbers the call,
 * and then scheduleAcks, whose timers push one answer per addressed rider. PracticeCallApi and the
 * feed wrappers keep no race data of their own; the roster, the numbering and the timers belong to
 * PracticeCalls.
 */
#include "app/features/ds_live/practice/practice_calls.h"

#include "app/features/ds_live/logic/live_engine.h"

#include <QJsonArray>

namespace qor {

namespace {

// kDsKey is the viewer's key when no rider is chosen, and context(), payload() and ownAck() must
// agree on it. kScriptKey marks calls that come from the scripted DS instead.
const QString kDsKey = QStringLiteral("ds-practice");
const QString kScriptKey = QStringLiteral("ds-script");

QString firstName(const QString& name) {
  return liveFirstName(name);
}

// A rider without a role gives an empty key, which matches no role that has a non-empty one.
QString roleKeyOf(const LiveRosterRider& rider) {
  return rider.role ? raceRoleKey(*rider.role) : QString();
}

// A feed the race-call controller owns, over the practice's one feed.
class SharedPracticeFeed : public RaceCallFeed {
 public:
  // Each wrapper holds a share of the one feed, so destroying a wrapper does not destroy the feed.
  // The joined handler stays in place until leave() clears it.
  explicit SharedPracticeFeed(std::shared_ptr<PracticeCallFeed> feed) : feed_(std::move(feed)) {}
  void join(EventCallback onEvent, StatusCallback onStatus, QDateTime since, QString topic) override {
    feed_->join(std::move(onEvent), std::move(onStatus), std::move(since), std::move(topic));
  }
  QCoro::Task<> leave() override { return feed_->leave(); }

 private:
  std::shared_ptr<PracticeCallFeed> feed_;
};

}  // namespace

// The race arguments are ignored because the owner knows just one race, that of its roster.
QCoro::Task<std::optional<RaceCallContext>> PracticeCallApi::context(RaceDayKind, QString) {
  std::optional<RaceCallContext> context = owner_.context();
  co_return context;
}

QCoro::Task<RaceCallResult> PracticeCallApi::send(RaceDayKind, QString, QString call, QJsonObject target) {
  RaceCallResult result;
  result.ok = true;
  // The viewer's own call travels back in the result and is not pushed on the feed, unlike a call
  // from dsSends. The answers carry the same id, which ties them to it.
  const QJsonObject sent = owner_.payload(call, target, true);
  owner_.scheduleAcks(sent.value(QStringLiteral("id")).toString(), target);
  result.call = sent;
  result.discord = QStringLiteral("practice");
  co_return result;
}

QCoro::Task<RaceCallResult> PracticeCallApi::answer(QString callId, RaceCallAnswer answer) {
  RaceCallResult result;
  result.ok = true;
  // The viewer's own answer is likewise returned directly; only the other riders' answers arrive
  // over the feed.
  result.ack = owner_.ownAck(callId, answer);
  co_return result;
}

void PracticeCallFeed::join(EventCallback onEvent, StatusCallback onStatus, QDateTime, QString) {
  // The handler is stored before the status is reported, so an event pushed during the status
  // callback already reaches it. A second join replaces the first handler, and the start time is
  // ignored: earlier events are not replayed.
  onEvent_ = std::move(onEvent);
  if (onStatus) onStatus(RaceCallFeedStatus::live);
}

QCoro::Task<> PracticeCallFeed::leave() {
  onEvent_ = nullptr;
  co_return;
}

void PracticeCallFeed::push(const QString& event, const QJsonObject& payload) {
  // Events pushed before a join or after a leave are dropped, not queued.
  if (!onEvent_) return;
  // A copy: the handler may leave the feed while it runs.
  EventCallback handler = onEvent_;
  handler(event, QJsonObject(payload), RaceCallDelivery{});
}

PracticeCalls::PracticeCalls(std::function<QDateTime()> now, LiveRoster roster, std::optional<QString> meRk)
    : now_(std::move(now)), roster_(std::move(roster)), meRk_(std::move(meRk)) {}

// The flag falls before the timers are cleared, so a callback that still runs sees it and returns
// before touching this object.
PracticeCalls::~PracticeCalls() {
  *alive_ = false;
  dispose();
}

QString PracticeCalls::dsName() {
  return QStringLiteral("Lars Brenner");
}

std::unique_ptr<RaceCallFeed> PracticeCalls::feed() {
  return std::make_unique<SharedPracticeFeed>(feed_);
}

// Calls and answers take their time from the injected now_, so they share one clock, written in
// UTC.
QString PracticeCalls::at() const {
  return now_().toUTC().toString(Qt::ISODateWithMs);
}

QList<RaceCallRider> PracticeCalls::targets() const {
  QList<RaceCallRider> out;
  for (const LiveRosterRider& r : roster_.riders) {
    RaceCallRider rider;
    rider.name = r.name;
    rider.rk = r.rk;
    if (r.slot) rider.slot = *r.slot;
    rider.role = r.role;
    rider.me = meRk_ && r.rk == *meRk_;
    out.append(rider);
  }
  return out;
}

RaceCallContext PracticeCalls::context() const {
  const bool ds = !meRk_;
  // A chosen key that is not in the roster leaves this empty: the viewer is then called "You" and
  // is not in the line-up, but still may not send, since that depends on meRk_ alone.
  const std::optional<LiveRosterRider> me = meRk_ ? roster_.byRk(*meRk_) : std::nullopt;
  RaceCallContext c;
  c.kind = roster_.kind;
  c.raceId = roster_.raceId;
  c.topic = QStringLiteral("practice:") + roster_.raceId;
  c.startsAt = roster_.startsAt;
  c.open = true;
  c.published = true;
  c.discord = false;
  c.sender = ds;
  if (ds) {
    c.senderReason = QStringLiteral("role");
    c.senderLabel = QStringLiteral("DS");
  }
  c.meRk = meRk_.value_or(kDsKey);
  c.meName = me ? me->name : QStringLiteral("You");
  c.meInLineup = me.has_value();
  c.targets = targets();
  // Each role is listed once, in the order it first appears in the roster.
  for (const LiveRosterRider& r : roster_.riders)
    if (r.role && !c.roles.contains(*r.role)) c.roles.append(*r.role);
  c.holder = RaceCallHolder{ds ? QStringLiteral("You") : dsName(), QStringLiteral("DS"), ds};
  // The first road captain in roster order is taken. The copy drops the "me" mark even when the
  // viewer is that rider.
  for (const RaceCallRider& r : c.targets) {
    if (r.role == RaceRole::roadCaptain) {
      RaceCallRider captain = r;
      captain.me = false;
      c.roadCaptain = captain;
      break;
    }
  }
  return c;
}

QJsonObject PracticeCalls::payload(const QString& call, const QJsonObject& target, bool fromViewer) {
  // The number is raised once per payload and feeds both fields: the third call has seq 3 and id
  // "practice-3".
  const qint64 n = ++seq_;
  RaceCallTargetKind kind = RaceCallTargetKind::all;
  // A rider key wins over a role, and a target with neither means everyone. answerers() decides in
  // the same order; if the two drift apart, riders answer calls that were not addressed to them.
  if (target.contains(QStringLiteral("rk")))
    kind = RaceCallTargetKind::rider;
  else if (target.contains(QStringLiteral("role")))
    kind = RaceCallTargetKind::role;

  QJsonObject targetJson;
  std::optional<QString> riderName;
  std::optional<QString> roleKey;
  QStringList names;
  if (kind == RaceCallTargetKind::rider) {
    const QString rk = target.value(QStringLiteral("rk")).toString();
    // An unknown key still makes a rider target, with the key but without name and slot.
    const std::optional<LiveRosterRider> rider = roster_.byRk(rk);
    targetJson.insert(QStringLiteral("kind"), QStringLiteral("rider"));
    if (rider && rider->slot) targetJson.insert(QStringLiteral("slot"), *rider->slot);
    if (rider) {
      riderName = firstName(rider->name);
      targetJson.insert(QStringLiteral("name"), *riderName);
    }
    targetJson.insert(QStringLiteral("rk"), rk);
  } else if (kind == RaceCallTargetKind::role) {
    roleKey = target.value(QStringLiteral("role")).toString();
    QJsonArray riders;
    // The role is resolved to its riders here, so the call lists whom it addressed. A role nobody
    // holds gives an empty list.
    for (const LiveRosterRider& r : roster_.riders) {
      if (roleKeyOf(r) != *roleKey) continue;
      names.append(firstName(r.name));
      riders.append(QJsonObject{{QStringLiteral("name"), firstName(r.name)}, {QStringLiteral("rk"), r.rk}});
    }
    targetJson.insert(QStringLiteral("kind"), QStringLiteral("role"));
    targetJson.insert(QStringLiteral("role"), *roleKey);
    targetJson.insert(QStringLiteral("riders"), riders);
  } else {
    targetJson.insert(QStringLiteral("kind"), QStringLiteral("all"));
  }

  const std::optional<RaceCallWord> word = raceCallWord(call);
  QJsonObject p;
  p.insert(QStringLiteral("v"), 1);
  p.insert(QStringLiteral("id"), QString(QStringLiteral("practice-") + QString::number(n)));
  p.insert(QStringLiteral("seq"), n);
  p.insert(QStringLiteral("race"),
           QJsonObject{{QStringLiteral("kind"), roster_.kind}, {QStringLiteral("id"), roster_.raceId}});
  p.insert(QStringLiteral("call"), call);
  // A call without a known word is labelled with its own key in capitals.
  p.insert(QStringLiteral("label"), word ? word->label : call.toUpper());
  p.insert(QStringLiteral("text"), raceCallText(call, riderName, roleKey, kind, names));
  p.insert(QStringLiteral("target"), targetJson);
  p.insert(QStringLiteral("by"), QJsonObject{{QStringLiteral("name"), fromViewer ? QStringLiteral("You") : dsName()},
                                             {QStringLiteral("role"), QStringLiteral("ds")},
                                             {QStringLiteral("rk"), fromViewer ? kDsKey : kScriptKey}});
  p.insert(QStringLiteral("at"), at());
  return p;
}

QList<LiveRosterRider> PracticeCalls::answerers(const QJsonObject& target) const {
  QList<LiveRosterRider> out;
  const bool byRider = target.contains(QStringLiteral("rk"));
  const bool byRole = !byRider && target.contains(QStringLiteral("role"));
  for (const LiveRosterRider& r : roster_.riders) {
    // The viewer's rider is skipped, as that answer comes from the viewer through ownAck().
    if (meRk_ && r.rk == *meRk_) continue;
    if (byRider && r.rk != target.value(QStringLiteral("rk")).toString()) continue;
    if (byRole && roleKeyOf(r) != target.value(QStringLiteral("role")).toString()) continue;
    out.append(r);
  }
  return out;
}

void PracticeCalls::scheduleAcks(const QString& callId, const QJsonObject& target) {
  const QList<LiveRosterRider> riders = answerers(target);
  for (int i = 0; i < riders.size(); ++i) {
    // Copied because the timer fires after this function and its list are gone.
    const LiveRosterRider rider = riders.at(i);
    const int id = ++nextTimerId_;
    std::weak_ptr<bool> alive = alive_;
    // The entry is listed before its timer is made, and the callback finds it by id, since
    // positions shift as other timers finish.
    timers_.push_back({id, {}});
    // Answers are staggered: the first rider replies after kAckDelay, the third after kAckDelay
    // plus two kAckStep.
    timers_.back().timer = clock().singleShot(kAckDelay + kAckStep * i, [this, alive, id, callId, rider] {
      if (alive.expired() || !*alive.lock()) return;
      // A fired timer is done: it leaves the list before the answer goes out.
      timers_.remove_if([id](const PendingAck& pending) { return pending.id == id; });
      feed_->push(QStringLiteral("ack"), QJsonObject{{QStringLiteral("v"), 1},
                                                     {QStringLiteral("id"), callId},
                                                     {QStringLiteral("rk"), rider.rk},
                                                     {QStringLiteral("name"), firstName(rider.name)},
                                                     {QStringLiteral("answer"), QStringLiteral("roger")},
                                                     {QStringLiteral("at"), at()}});
    });
  }
}

QJsonObject PracticeCalls::ownAck(const QString& callId, RaceCallAnswer answer) const {
  const std::optional<LiveRosterRider> me = meRk_ ? roster_.byRk(*meRk_) : std::nullopt;
  // The key falls back exactly as meRk does in context(), so the answer is recognised as the
  // viewer's own.
  return QJsonObject{{QStringLiteral("v"), 1},
                     {QStringLiteral("id"), callId},
                     {QStringLiteral("rk"), meRk_.value_or(kDsKey)},
                     {QStringLiteral("name"), me ? firstName(me->name) : QStringLiteral("You")},
                     {QStringLiteral("answer"), raceCallAnswerKey(answer)},
                     {QStringLiteral("at"), at()}};
}

void PracticeCalls::dsSends(const QString& call, const std::optional<QString>& rk) {
  // payload() and answerers() look only for "rk" and "role"; the absence of both, not the "all"
  // entry, addresses everyone.
  const QJsonObject target = rk ? QJsonObject{{QStringLiteral("rk"), *rk}} : QJsonObject{{QStringLiteral("all"), true}};
  const QJsonObject sent = payload(call, target, false);
  // The call is pushed before its answers are scheduled, so a listener knows the id by the time
  // the first answer arrives.
  feed_->push(QStringLiteral("call"), sent);
  scheduleAcks(sent.value(QStringLiteral("id")).toString(), target);
}

void PracticeCalls::dispose() {
  // Removes the answers still pending. It can run more than once, as the destructor calls it
  // again, and it leaves alive_ untouched, so later calls can still schedule answers.
  timers_.clear();
}

}  // namespace qor
