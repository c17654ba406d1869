#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor::test {

class FakeBackend;

// The stage line-up procedures as the hosted backend runs them, over two
// tables of the fake:
// - "lineup_boards": one row a stage and team: "stage_id", "team_id",
//   "team_name", "division_id", "deadline" (or null), "closed", "on_hold",
//   "limits" ({"starters", "reserves", "auto_lineup"}), "editors" and
//   "submitters" (user ids), "riders" (the team's racing roster: "rider_id",
//   "name", "zrs", "rider_v", "specialty", "availability").
// - "stage_lineups": the saved line-up of a stage and team: "stage_id",
//   "team_id", "state", "picks" (the saved entries), "saved_at",
//   "submitted_at", "submitted_by", "locked_at".
// Procedures:
// - "fn_team_stage_lineup" (p_stage, p_team): the board with the caller's
//   caps and the saved picks; a caller outside the team gets "42501", an
//   unknown board "P0002".
// - "fn_team_save_lineup" (p_stage, p_team, p_riders, p_override): editors
//   only; refused after the deadline, when locked or closed, with more picks
//   than the limits, with a rider off the roster, and with an override reason
//   from a caller who may not submit; a picked rider who cannot race needs a
//   reason. A submitted line-up that is saved again is a draft.
// - "fn_team_submit_lineup", "fn_team_unsubmit_lineup": submitters only,
//   before the deadline; submitting needs a saved line-up with a starter.
// - "fn_stage_startlist" (p_stage): the submitted and locked line-ups of
//   every team, rider and slot only: roles and instructions stay in the team.
// - "fn_stage_my_status" (p_stage): the caller's status for a stage of his
//   team's season (the team he rides for, enrolled in the stage's season):
//   the seeded answer where there is one, else derived from the stage, the
//   team and its board (racing when on the board, his caps, the deadline and
//   closed text, the line-up summary); the answer, condition, selection and
//   summary always as stored now. Null for a stage outside that season.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeLineups(FakeBackend& backend);

// The stored line-up of a stage and team as every page summarises it
// ("state", "starters", "reserves", "max_starters", "max_reserves",
// "auto_lineup", and the times it has): what the board counts, with a
// submitted line-up read as locked once its deadline has passed. Nothing for
// a stage and team without a board.
std::optional<QJsonObject> fakeLineupSummary(const FakeBackend& backend, const QString& stageId,
                                             const QString& teamId);

}  // namespace qor::test
