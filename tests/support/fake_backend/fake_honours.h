#pragma once

#include <QJsonArray>
#include <QString>

namespace qor::test {

class FakeBackend;

// A rider's trophies as "fn_rider_trophies" answers them (below); the rider
// CV's "trophies" are the same rows.
QJsonArray fakeRiderTrophies(const FakeBackend& backend, const QString& riderId);

// The honours as the hosted backend serves them:
// - "fn_rider_trophies" (p_rider): the rider's own awards (fake-only table
//   "rider_trophy_awards", full trophy rows with "rider_id", role winner) and
//   the team trophies linked to the rider (fake-only "rider_trophy_links":
//   rider_id, trophy_id, role), each with the winning team's "team_name",
//   "team_tag" and "card_design", newest achieved first;
// - "fn_trophy_riders" (p_trophy): the riders recorded on one trophy;
// - "fn_team_trophy_winners" (p_team): the engraved names of the team's
//   trophies: "team_trophy_winners" rows, else the riders who won it;
// - "fn_standings_latest" for a finished season (p_season of a completed or
//   archived season): its final tables from "team_standings" and
//   "jersey_standings" (the latest stage of each division, names from
//   "teams" and "riders"); every other call goes to the seeded answers.
// All of them refuse anonymous callers as the hosted ones do. A procedure
// the backend already has (programmed or seeded) is left alone; the seeded
// latest standings stay the answer for every other season.
void installFakeHonours(FakeBackend& backend);

}  // namespace qor::test
