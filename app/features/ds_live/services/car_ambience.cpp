#include "app/features/ds_live/services/car_ambience.h"

namespace qor {

CarAmbiencePlayer::~CarAmbiencePlayer() = default;
QCoro::Task<> SilentCarAmbiencePlayer::start(QString, double) {
  co_return;
}
QCoro::Task<> SilentCarAmbiencePlayer::stop(QString) {
  co_return;
}

CarAmbience& CarAmbience::instance() {
  static CarAmbience ambience;
  return ambience;
}

}  // namespace qor
