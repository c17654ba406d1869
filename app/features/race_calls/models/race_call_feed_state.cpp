#include "app/features/race_calls/models/race_call_feed_state.h"

#include <algorithm>

namespace qor {

namespace {

const std::shared_ptr<const QList<RaceCallEvent>>& noEvents() {
  static const auto empty = std::make_shared<const QList<RaceCallEvent>>();
  return empty;
}

const std::shared_ptr<const QHash<QString, RaceCallFeedState::Answers>>& noAcks() {
  static const auto empty = std::make_shared<const QHash<QString, RaceCallFeedState::Answers>>();
  return empty;
}

qint64 sortTime(const RaceCallAck& a) {
  return a.at ? a.at->toMSecsSinceEpoch() : 0;
}

}  // namespace

RaceCallFeedState::RaceCallFeedState() : events_(noEvents()), acks_(noAcks()) {}

RaceCallFeedState RaceCallFeedState::apply(const QString& event, const QJsonObject& payload) const {
  if (event == u"call" || event == u"handover") {
    const std::optional<RaceCallEvent> e = RaceCallEvent::fromPayload(payload);
    if (!e) return *this;
    for (const RaceCallEvent& held : *events_)
      if (held.seq == e->seq || held.id == e->id) return *this;
    auto events = std::make_shared<QList<RaceCallEvent>>(*events_);
    events->append(*e);
    std::stable_sort(events->begin(), events->end(),
                     [](const RaceCallEvent& a, const RaceCallEvent& b) { return a.seq > b.seq; });
    RaceCallFeedState next = *this;
    next.events_ = std::move(events);
    return next;
  }
  if (event == u"ack") {
    const std::optional<RaceCallAck> a = RaceCallAck::fromPayload(payload);
    if (!a) return *this;
    const auto call = acks_->constFind(a->callId);
    if (call != acks_->constEnd()) {
      const auto held = call->constFind(a->rk);
      if (held != call->constEnd() && held->at && a->at && *a->at < *held->at) return *this;
    }
    auto acks = std::make_shared<QHash<QString, Answers>>(*acks_);
    Answers answers = acks->value(a->callId);
    answers.insert(a->rk, *a);
    acks->insert(a->callId, answers);
    RaceCallFeedState next = *this;
    next.acks_ = std::move(acks);
    return next;
  }
  return *this;
}

QList<RaceCallAck> RaceCallFeedState::answersFor(const QString& callId) const {
  QList<RaceCallAck> out = acks_->value(callId).values();
  std::stable_sort(out.begin(), out.end(), [](const RaceCallAck& a, const RaceCallAck& b) {
    const qint64 ta = sortTime(a), tb = sortTime(b);
    return ta != tb ? ta < tb : a.rk < b.rk;
  });
  return out;
}

std::optional<RaceCallAnswer> RaceCallFeedState::myAnswer(const QString& callId,
                                                          const std::optional<QString>& meRk) const {
  if (!meRk) return std::nullopt;
  const Answers answers = acks_->value(callId);
  const auto it = answers.constFind(*meRk);
  if (it == answers.constEnd()) return std::nullopt;
  return it->answer;
}

std::optional<RaceCallEvent> RaceCallFeedState::lastCall() const {
  for (const RaceCallEvent& e : *events_)
    if (!e.handover()) return e;
  return std::nullopt;
}

QString raceCallAnswersLine(const RaceCallEvent& event, const RaceCallFeedState& state,
                            const QList<RaceCallRider>& riders) {
  QStringList parts;
  QStringList answered;
  for (const RaceCallAck& a : state.answersFor(event.id)) {
    parts.append(raceCallAnswerLabel(a.answer) + QLatin1Char(' ') + a.name);
    answered.append(a.rk);
  }
  QStringList waiting;
  for (const QString& rk : event.recipients(riders)) {
    if (answered.contains(rk)) continue;
    std::optional<QString> name;
    for (const RaceCallRider& r : riders)
      if (!name && r.rk == rk) name = r.name;
    for (const auto& pair : event.riders)
      if (!name && pair.second == rk) name = pair.first;
    if (!name && event.targetRk == rk) name = event.targetName;
    waiting.append(name.value_or(QStringLiteral("Rider")));
  }
  if (!waiting.isEmpty()) parts.append(QStringLiteral("waiting: ") + waiting.join(QStringLiteral(", ")));
  return parts.join(QStringLiteral(" \u00B7 "));
}

}  // namespace qor
