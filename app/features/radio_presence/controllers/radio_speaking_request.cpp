/*
 * Repeats a request for one race and publishes the pool state that comes back, notifying when it
 * changes. start() sends the first beat itself and leaves the rest to the timer. stop() clears the
 * race, which is how a beat still waiting learns that its answer no longer applies.
 */
#include "app/features/radio_presence/controllers/radio_speaking_request.h"

#include "app/features/radio_presence/services/radio_presence_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QPointer>

namespace qor {

RadioSpeakingRequest::RadioSpeakingRequest(RadioPresenceApi* api, QObject* parent)
    : Notifier(parent), api_(api ? api : &RadioPresenceApi::instance()) {}

RadioSpeakingRequest::~RadioSpeakingRequest() {
  dispose();
}

void RadioSpeakingRequest::start(RaceDayKind kind, QString raceId) {
  if (heartbeat_.isActive() && kind_ == kind && raceId_ == raceId) return;
  // Also sets the pool back to off, so the former race's state is not shown for the new one.
  stop();
  kind_ = kind;
  raceId_ = std::move(raceId);
  startDetached(beat());
  QPointer<RadioSpeakingRequest> self(this);
  heartbeat_ = clock().periodic(kHeartbeat, [self] {
    if (self) startDetached(self->beat());
  });
}

QCoro::Task<> RadioSpeakingRequest::beat() {
  if (!kind_ || !raceId_) co_return;
  const RaceDayKind kind = *kind_;
  const QString race = *raceId_;
  QPointer<RadioSpeakingRequest> self(this);
  RadioPresenceApi* api = api_;
  Settled<RadioPoolState> answer = co_await settle(api->wantSpeaking(kind, race));
  // Stays off when the call fails, so a failed beat takes back an earlier "listening" until a
  // later one succeeds.
  RadioPoolState pool = RadioPoolState::off;
  if (answer.failure)
    log(u"RadioPresence", QStringLiteral("speaking want: ") + errorText(answer.failure));
  else
    pool = *answer.value;
  // An answer for a race this request has left is dropped.
  if (!self || self->kind_ != kind || self->raceId_ != race) co_return;
  if (pool == self->pool_) co_return;
  self->pool_ = pool;
  self->notify();
}

void RadioSpeakingRequest::stop() {
  heartbeat_.cancel();
  kind_.reset();
  raceId_.reset();
  if (pool_ == RadioPoolState::off) return;
  pool_ = RadioPoolState::off;
  notify();
}

void RadioSpeakingRequest::dispose() {
  // Leaves race and pool as they are and notifies nobody, unlike stop(), as it also runs from the
  // destructor.
  heartbeat_.cancel();
}

}  // namespace qor
