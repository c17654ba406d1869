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

QWidget* makeRacePrefsHomeCard(QWidget* parent) {
  return pieces().racePrefs ? pieces().racePrefs(parent) : nullptr;
}

bool hasRacePrefsHomeCard() { return bool(pieces().racePrefs); }

}  // namespace qor
