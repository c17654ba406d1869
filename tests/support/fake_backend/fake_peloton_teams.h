#pragma once

namespace qor::test {

class FakeBackend;

// What a team's sheet in the peloton writes, as the hosted backend's row
// rules run it over "team_applications" (the reads of the sheet's tabs are
// the standings, trophies, sponsors and teams rows of other areas):
// - an insert by a caller who is not signed in, or of a row whose
//   "rider_id" is not the caller, is refused with "42501";
// - an application to a team that is not recruiting or is dissolved is
//   refused with "P0001" "This team is not recruiting" / "This team has been dissolved";
// - an application to a team that races the League ("league_status"
//   "league" or "leaving") from a rider whose "riders" row has no
//   "zwift_id" is refused with "P0001" "Link your Zwift ID before applying
//   to a team that races the League";
// - a second pending application of the rider to the same team is refused
//   with "23505" "You already have a pending application to this team";
// - a rider holds one pending application at a time: one while another is
//   pending is refused with "P0001" "You have a pending application to
//   <team> — withdraw it first.";
// - a suspended account's application (fake_suspension.h) is refused with
//   "P0001" "Your account is banned from the league, so you can't join a team.";
// - a row without "status" is stored as "pending", without "answers" with {}.
void installFakePelotonTeams(FakeBackend& backend);

}  // namespace qor::test
