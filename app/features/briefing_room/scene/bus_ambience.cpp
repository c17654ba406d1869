#include "app/features/briefing_room/scene/bus_ambience.h"

namespace qor {

AmbiencePlayer::~AmbiencePlayer() = default;
QCoro::Task<> SilentAmbiencePlayer::start(QString, double) {
  co_return;
}
QCoro::Task<> SilentAmbiencePlayer::stop() {
  co_return;
}

namespace {
std::shared_ptr<AmbiencePlayer>& slot() {
  static std::shared_ptr<AmbiencePlayer> player = std::make_shared<SilentAmbiencePlayer>();
  return player;
}
}  // namespace

void BusAmbience::setPlayer(std::shared_ptr<AmbiencePlayer> player) {
  slot() = std::move(player);
}
AmbiencePlayer& BusAmbience::player() {
  return *slot();
}

}  // namespace qor
