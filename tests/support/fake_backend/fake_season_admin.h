#pragma once

namespace qor::test {

class FakeBackend;

// Season management as the hosted backend runs it, over the tables
// "seasons" (with "config", "max_race_lineup", "setup_at", "archived_at",
// "archive_reason"), "divisions", "team_division_enrollments", "stages",
// "league_settings", "season_archives" and two tables only the procedures
// read: "season_movements" (one row a completed season: "season_id",
// "state" none/pending/applied/skipped, "promoted", "relegated", "stayed",
// "reason", "decided_at") and "season_movement_proposals" ("season_id",
// "team_id", "from_division_id", "to_division_id", "reason", "position").
// Every procedure answers only its one signature (else "PGRST202") and only
// to a league admin (else "42501" with the server's message). Reads of
// "season_archives", and reads of "seasons" that name "config", are refused
// for anyone else. Refused as the database would: a division with tier
// below 1, negative spots, or a minimum above its maximum ("23514"); a
// blank skip reason ("22023"); a second decision of a movement, archiving a
// season whose movement is pending or that is not completed, restoring an
// archive that is not restorable, a transition the season's status does not
// allow or opening pre-season while the seasons are on hold ("P0001").
// Dry runs change nothing.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeSeasonAdmin(FakeBackend& backend);

}  // namespace qor::test
