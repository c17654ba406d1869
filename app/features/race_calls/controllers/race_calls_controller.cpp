/*
 * Keeps one race's calls current from two sources, the events the feed pushes and the results of
 * its own requests, both folded into state_ through RaceCallFeedState::apply. load() reads the
 * context and joins the feed when calls are open; feed events must pass refusalOf before they can
 * change the state, raise an alert or move the holder. Requests are coroutines, so after a wait
 * they check a QPointer and disposed_ before applying a result. dispose() is final: it raises the
 * join generation, which cuts off callbacks the feed still holds.
 */
#include "app/features/race_calls/controllers/race_calls_controller.h"

#include "app/core/moments/qor_feedback.h"
#include "app/features/race_calls/services/race_call_api.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QPointer>

#include <exception>

namespace qor {

namespace {

constexpr auto kArea = u"RaceCalls";

QString errorOf(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->toString();
  return QString::fromUtf8(e.what());
}

// The sender roles of the team's staff, as the backend writes them into a call's "by".
bool isStaffSenderRole(const QString& role) {
  // Entries are lower case because the role is trimmed and lower-cased before the lookup, so "
  // Coach " matches "coach". A road_captain is left out on purpose of the lookup: refusalOf checks
  // that role against the line-up instead.
  static const QSet<QString> roles{QStringLiteral("ds"),          QStringLiteral("directeur_sportif"),
                                   QStringLiteral("manager"),     QStringLiteral("deputy_manager"),
                                   QStringLiteral("coach"),       QStringLiteral("owner"),
                                   QStringLiteral("captain"),     QStringLiteral("vice_captain"),
                                   QStringLiteral("vice-captain")};
  return roles.contains(role.trimmed().toLower());
}

// One cue for the whole process, shared by every controller; the local static is built on first
// use, so installing it does not depend on initialization order.
std::function<void(const QString&)>& callForMeCue() {
  static std::function<void(const QString&)> cue;
  return cue;
}

}  // namespace

RaceCallsController::RaceCallsController(RaceDayKind kind, QString raceId, RaceCallApi* api,
                                         std::unique_ptr<RaceCallFeed> feed, std::function<void()> buzz,
                                         QObject* parent)
    : QObject(parent),
      kind_(kind),
      raceId_(std::move(raceId)),
      api_(api ? api : &RaceCallApi::instance()),
      feed_(feed ? std::move(feed) : std::make_unique<SupabaseRaceCallFeed>()),
      buzz_(std::move(buzz)) {}

void RaceCallsController::callForMeAlert(const QString& callId) {
  QorFeedback::instance().heavy();
  // The cue is copied before it runs, so a cue that calls setCallForMeCue does not destroy the
  // function being executed.
  if (const std::function<void(const QString&)> cue = callForMeCue()) cue(callId);
}

void RaceCallsController::setCallForMeCue(std::function<void(const QString&)> cue) {
  callForMeCue() = std::move(cue);
}

RaceCallsController::~RaceCallsController() {
  dispose();
}

void RaceCallsController::notify() {
  if (!disposed_) Q_EMIT changed();
}

QCoro::Task<> RaceCallsController::load() {
  // The controller may be destroyed while the request is under way; the QPointer turns null then,
  // and must be tested before any member is read.
  QPointer<RaceCallsController> self(this);
  try {
    std::optional<RaceCallContext> context = co_await api_->context(kind_, raceId_);
    if (!self || self->disposed_) co_return;
    self->context_ = std::move(context);
    self->notify();
    if (self->context_ && self->context_->open) self->join(*self->context_);
  } catch (const std::exception& e) {
    log(kArea, QStringLiteral("context: ") + errorOf(e));
  }
}

void RaceCallsController::join(const RaceCallContext& context, bool force) {
  // Loading again with an unchanged topic keeps the running join, unless the feed has reported
  // itself unavailable. retry() passes force to join again regardless.
  if (!force && joinedTopic_ == context.topic && status_ != RaceCallFeedStatus::unavailable) return;
  joinedTopic_ = context.topic;
  // Set before the feed joins, because isHistory measures every replayed call against this moment.
  joinedAt_ = clock().nowDateTime().toUTC();
  // Callbacks carry the number of their own join. After a second join the counter is 2, so a late
  // callback still holding 1 fails the comparison and is ignored.
  const int generation = ++joinGeneration_;
  // With a start at 14:00 the replay reaches back to 13:00; without a known start it reaches back
  // one hour from the join.
  const QDateTime since = context.startsAt.value_or(*joinedAt_).addSecs(-kReplayBeforeStartSecs);
  QPointer<RaceCallsController> self(this);
  feed_->join(
      [self, generation](const QString& event, const QJsonObject& payload, RaceCallDelivery) {
        if (self && self->joinGeneration_ == generation) self->onEvent(event, payload);
      },
      [self, generation](RaceCallFeedStatus status) {
        if (self && self->joinGeneration_ == generation) self->onStatus(status);
      },
      since, context.topic);
}

void RaceCallsController::onStatus(RaceCallFeedStatus status) {
  if (disposed_) return;
  status_ = status;
  notify();
}

// A call stamped more than 5 s before the join is the join's replay; a call
// without a time is new.
bool RaceCallsController::isHistory(const RaceCallEvent& event) const {
  // The comparison is strict: for a join at 12:00:00, a call stamped 11:59:54 is history and one
  // stamped 11:59:55 is not. Before the first join nothing counts as history.
  return event.at && joinedAt_ && *event.at < joinedAt_->addSecs(-5);
}

std::optional<QString> RaceCallsController::refusalOf(const QString& event, const QJsonObject& payload) const {
  // Without a context there is no line-up to judge by, so the event passes.
  if (!context_) return std::nullopt;
  // The line-up is the context's targets plus the road captain, who is compared separately because
  // the targets need not list them.
  const auto inLineup = [this](const QString& rk) {
    for (const RaceCallRider& r : context_->targets)
      if (r.rk == rk) return true;
    return context_->roadCaptain && context_->roadCaptain->rk == rk;
  };
  if (event == u"call" || event == u"handover") {
    const std::optional<RaceCallEvent> e = RaceCallEvent::fromPayload(payload);
    if (!e) return std::nullopt;  // the feed state ignores it anyway
    if (e->byRole && isStaffSenderRole(*e->byRole)) return std::nullopt;
    // A rider calls only as the road captain, who rides in the line-up. The
    // line-up may have been republished with another road captain since the
    // context was read, so any rider of it passes here; the backend checks the rest.
    if (e->byRole && *e->byRole == u"road_captain" && e->byRk && inLineup(*e->byRk)) return std::nullopt;
    return QStringLiteral("the sender is neither staff nor a road captain of the line-up");
  }
  if (event == u"ack") {
    const std::optional<RaceCallAck> ack = RaceCallAck::fromPayload(payload);
    if (!ack) return std::nullopt;
    // Only a claim that is present and names another rider refuses the answer; a payload without a
    // claim goes on to the next checks.
    if (const std::optional<QString> by = broadcastSenderClaim(payload); by && *by != ack->rk)
      return QStringLiteral("an answer sent for another rider");
    // An empty target list gives nothing to compare with, so the check is skipped; otherwise it
    // would refuse every answer but the road captain's.
    if (!context_->targets.isEmpty() && !inLineup(ack->rk)) return QStringLiteral("the rider is not in the line-up");
    for (const RaceCallEvent& call : state_.events()) {
      if (call.id != ack->callId) continue;
      // An answer to a call not in the state passes, since the loop finds no match. An empty
      // recipient list likewise refuses nobody.
      const QStringList reached = call.recipients(context_->targets);
      if (!reached.isEmpty() && !reached.contains(ack->rk)) return QStringLiteral("the call does not reach the rider");
    }
  }
  return std::nullopt;
}

void RaceCallsController::onEvent(const QString& event, const QJsonObject& payload) {
  if (disposed_) return;
  if (const std::optional<QString> refused = refusalOf(event, payload)) {
    const QJsonObject by = payload.value(QStringLiteral("by")).toObject();
    // An answer names its rider at the top level, while a call or handover names its sender inside
    // "by", by key or, lacking that, by name.
    const QString who = event == u"ack"
                            ? payload.value(QStringLiteral("rk")).toString()
                            : by.value(QStringLiteral("rk")).toString(by.value(QStringLiteral("name")).toString());
    dropped_.dropped(event, who, *refused);
    return;
  }
  const RaceCallFeedState next = state_.apply(event, payload);
  // An event that changes nothing ends here, so it neither alerts nor emits changed().
  if (next.sameAs(state_)) return;
  state_ = next;
  if (event == u"call") {
    const std::optional<RaceCallEvent> e = RaceCallEvent::fromPayload(payload);
    // Handovers do not alert, only calls. The id set keeps a call that comes again with changed
    // content from alerting twice.
    if (e && context_ && !alerted_.contains(e->id) && e->isForMe(context_->meRk, context_->meInLineup)) {
      // The user's own call can also be addressed to them, for instance when it goes to the whole
      // line-up; it must not alert its sender.
      const bool own = e->byRk && context_->meRk && *e->byRk == *context_->meRk;
      if (!own && !isHistory(*e)) {
        alerted_.insert(e->id);
        if (buzz_)
          buzz_();
        else
          callForMeAlert(e->id);
      }
    }
  }
  // Runs before notify() so that listeners see the new state and the new holder together.
  refreshHolder();
  notify();
}

void RaceCallsController::refreshHolder() {
  if (!context_ || state_.events().isEmpty()) return;
  // The first event is taken as the newest, and it alone decides the holder. With no events the
  // holder from the loaded context stays.
  const RaceCallEvent& newest = state_.events().first();
  std::optional<QString> label;
  if (newest.targetRk && context_->roadCaptain && *newest.targetRk == context_->roadCaptain->rk)
    label = QStringLiteral("Road captain");
  context_ = context_->copyWith(newest.holderFor(context_->meRk, label));
}

bool RaceCallsController::applyOwn(const QString& event, const QJsonObject& payload) {
  // Results of the user's own requests skip refusalOf and the alert; the caller does the
  // notifying.
  const RaceCallFeedState next = state_.apply(event, payload);
  if (next.sameAs(state_)) return false;
  state_ = next;
  return true;
}

QCoro::Task<std::optional<QString>> RaceCallsController::send(QString call, QJsonObject target) {
  const RaceCallSendOutcome outcome = co_await sendCall(std::move(call), std::move(target));
  std::optional<QString> failure = outcome.failure;
  co_return failure;
}

QCoro::Task<RaceCallSendOutcome> RaceCallsController::sendCall(QString call, QJsonObject target) {
  RaceCallSendOutcome outcome;
  if (disposed_) co_return outcome;
  if (sending_) {
    outcome.status = RaceCallSendOutcome::Status::busy;
    co_return outcome;
  }
  // Raised before the first wait, so a second tap during the request gets busy instead of a second
  // send.
  sending_ = true;
  notify();
  QPointer<RaceCallsController> self(this);
  try {
    const RaceCallResult result = co_await api_->send(kind_, raceId_, call, target);
    if (!self) co_return RaceCallSendOutcome();
    if (self->disposed_) {
      self->sending_ = false;
      co_return RaceCallSendOutcome();
    }
    if (result.ok) {
      outcome.status = RaceCallSendOutcome::Status::sent;
      self->lastDiscord_ = result.discord;
      // One result may carry a handover and a call; the handover is applied first, and
      // refreshHolder runs once after both.
      if (result.handover) self->applyOwn(QStringLiteral("handover"), *result.handover);
      if (result.call) {
        // The returned call may itself be a handover, and apply() is told which by the event name,
        // so the name is read from the call's own field.
        const bool handover = result.call->value(QStringLiteral("call")).toString() == u"handover";
        self->applyOwn(handover ? QStringLiteral("handover") : QStringLiteral("call"), *result.call);
        const QString id = result.call->value(QStringLiteral("id")).toString();
        if (!id.isEmpty()) outcome.callId = id;
      }
      self->refreshHolder();
    } else {
      outcome.status = RaceCallSendOutcome::Status::failed;
      outcome.failure = result.reason.value_or(raceCallFailureText());
    }
  } catch (const std::exception& e) {
    if (!self) co_return RaceCallSendOutcome();
    log(kArea, QStringLiteral("send: ") + errorOf(e));
    outcome.status = RaceCallSendOutcome::Status::failed;
    outcome.failure = raceCallFailureText();
  }
  if (!self) co_return RaceCallSendOutcome();
  // Cleared before notify(), so a listener that redraws on changed() already sees that sending is
  // possible again.
  self->sending_ = false;
  self->notify();
  // A controller disposed by now reports the default outcome, ignored, even when the backend took
  // the call.
  if (self->disposed_) co_return RaceCallSendOutcome();
  co_return outcome;
}

QCoro::Task<std::optional<QString>> RaceCallsController::answer(QString callId, RaceCallAnswer answer) {
  // Several answers may be under way: the feed state keeps the newest by its time.
  if (disposed_) co_return std::nullopt;
  QPointer<RaceCallsController> self(this);
  std::optional<QString> outcome;
  try {
    const RaceCallResult result = co_await api_->answer(callId, answer);
    if (!self) co_return std::nullopt;
    if (result.ok) {
      // A successful answer without an ack in its result changes no state and still counts as
      // success.
      if (result.ack && !self->disposed_) {
        self->applyOwn(QStringLiteral("ack"), *result.ack);
        self->notify();
      }
    } else {
      outcome = result.reason.value_or(raceCallFailureText());
    }
  } catch (const std::exception& e) {
    if (!self) co_return std::nullopt;
    log(kArea, QStringLiteral("answer: ") + errorOf(e));
    outcome = raceCallFailureText();
  }
  if (!self || self->disposed_) co_return std::nullopt;
  co_return outcome;
}

QCoro::Task<> RaceCallsController::retry() {
  if (disposed_) co_return;
  // No context means that load() has not delivered one, so the retry starts there; otherwise the
  // held context is enough to rejoin.
  if (!context_) {
    co_await load();
    co_return;
  }
  join(*context_, true);
}

void RaceCallsController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // No join has this new number, so whatever the feed delivers while it is leaving is dropped.
  ++joinGeneration_;
  if (feed_) {
    // A QCoro task starts running when it is called, so the leave begins here and its end is not
    // awaited.
    QCoro::Task<> left = feed_->leave();
    (void)left;
  }
  disconnect(this, &RaceCallsController::changed, nullptr, nullptr);
}

}  // namespace qor
