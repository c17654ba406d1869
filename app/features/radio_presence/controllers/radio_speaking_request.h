#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/radio_presence/models/radio_presence.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace qor {

class RadioPresenceApi;

// Asks the backend to follow who speaks on the team radio for one race: at
// once and then every 30 s while it runs; without it the backend reports
// nobody speaking. Exposes the backend's pool of speaking listeners.
class RadioSpeakingRequest : public Notifier {
  Q_OBJECT
 public:
  static constexpr std::chrono::seconds kHeartbeat{30};

  // `api` (not owned): the shared one when none.
  explicit RadioSpeakingRequest(RadioPresenceApi* api = nullptr, QObject* parent = nullptr);
  ~RadioSpeakingRequest() override;

  RadioPoolState pool() const { return pool_; }
  bool running() const { return heartbeat_.isActive(); }

  // Running already for the same race: nothing; else starts over for this race.
  void start(RaceDayKind kind, QString raceId);
  void stop();
  void dispose();

 private:
  QCoro::Task<> beat();

  RadioPresenceApi* api_;
  TimerHandle heartbeat_;
  RadioPoolState pool_ = RadioPoolState::off;
  std::optional<RaceDayKind> kind_;
  std::optional<QString> raceId_;
};

}  // namespace qor
