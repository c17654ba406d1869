/*
 * Hands the rider home a factory that builds a MySquadCard under whatever parent it is called
 * with.
 */
#include "app/features/team_stats/my_squad/my_squad_install.h"

#include "app/core/rider/views/rider_home_seams.h"
#include "app/features/team_stats/my_squad/my_squad_card.h"

namespace qor {

void installMySquadCards() {
  RiderHomePieces pieces;
  pieces.mySquad = [](QWidget* parent) -> QWidget* { return new MySquadCard(parent); };
  installRiderHomePieces(std::move(pieces));
}

}  // namespace qor
