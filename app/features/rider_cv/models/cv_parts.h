#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/rider/rider_cv.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/zwift/zwift_data_records.h"
#include "app/core/zwift/zwift_zrl_results.h"

#include <QList>

#include <optional>

namespace qor {

// The CV's parts that other concerns' records read, read by them.

// The trophies in the answer's order.
QList<Trophy> cvTrophies(const RiderCv& cv);
// The CV's trophies in the cabinet's order, retracted ones left out (a
// withdrawn award is no trophy): the rider's own and his teams' honours, as
// his palmarès shows them and the headline counts them.
QList<Trophy> cvShownTrophies(const RiderCv& cv);
// Of those, the ones the rider won himself: his palmarès' cabinet. The others
// are his teams' honours, pinned beside it.
QList<Trophy> cvWonTrophies(const RiderCv& cv);
// The rider's Zwift data; none without.
std::optional<RiderZwiftData> cvZwift(const RiderCv& cv);
// The ZRL races that read (an entry without "event_id" or "position" is
// dropped); none when the viewer is not shown the list.
std::optional<QList<ZrlHistoryEntry>> cvZrl(const RiderCv& cv);
// A team's look for its badge: its card design with the name, tag and logo
// beside it; a design that does not read gives the plain look under the name.
TeamIdentity cvTeamIdentity(const CvTeam& team);

}  // namespace qor
