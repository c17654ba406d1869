#include "app/core/rider/views/rider_home_seams.h"

namespace qor {

namespace {

RiderHomePieces& pieces() {
  static RiderHomePieces installed;
  return installed;
}

}  // namespace

void installRiderHomePieces(RiderHomePieces installed) { pieces() = std::move(installed); }

QWidget* makeMySquadHomeCard(QWidget* parent) { return pieces().mySquad ? pieces().mySquad(parent) : nullptr; }

}  // namespace qor
