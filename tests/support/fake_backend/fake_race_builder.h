#pragma once

#include <QJsonObject>
#include <QString>

namespace qor::test {

class FakeBackend;

// The race builder's procedures as the hosted backend runs them, over the
// tables "seasons", "divisions", "stages" (with "stage_divisions" and
// "stage_results" embedded), "league_settings" ("seasons_on_hold"),
// "team_division_enrollments", "team_riders", "stage_lineups", "riders"
// ("zwift_id") and "rider_roles" (league "admin" or "executive_staff"), and
// three tables only the procedures reach: "stage_notices" (what was sent for
// a stage: {stage_id, kind}), "stage_ingestions" (one per upload or fetch)
// and "results_fetch_requests".
//
// Every procedure refuses a caller who is not a league admin with 42501
// "league admins only", and a call whose named parameters are not its one
// signature with PostgREST's 404. The writes:
// - "fn_admin_save_stage" (the sixteen p_ parameters) creates a draft (the
//   next stage number) or updates a stage, replacing its division mappings;
//   answers the stage id.
// - "fn_admin_publish_stage" publishes a draft and announces it when the
//   season is active, not on hold and the race is ahead; answers
//   {stage_id, already, announced, notified, waiting}.
// - "fn_admin_unpublish_stage": only while nothing was sent for it.
// - "fn_admin_publish_calendar" (p_season, p_dry_run): publishes nothing when
//   a stage is not ready ({ok: false, not_ready}); otherwise publishes the
//   drafts and announces the waiting stages, unless it is a trial run.
// - "fn_admin_cancel_stage", "fn_admin_delete_stage" (a draft without
//   results only), "fn_admin_shift_schedule" (p_by "<n> days": the stages
//   still ahead, not cancelled; answers how many), "fn_admin_mark_no_results".
// - "fn_admin_request_results_fetch": one waiting request per stage and
//   division ({existing: true} the second time).
// - "fn_admin_ingest_stage_results": a results file {"category", "data":
//   [{"zwid", "name", "pos"}]}: rows matched to riders by Zwift id, upserted
//   by stage and Zwift id, counted as the builder reads them.
// - "fn_admin_set_rider_zwift_id" (refused when another rider holds the id)
//   and "fn_admin_link_past_results" ({kept, linked}).
// "fn_admin_stage_console" (p_season) reads the season's stages: publication,
// what was sent, readiness checks, result counts, ingestions, line-ups and
// fetch requests.
// "stage_divisions" declares its schema, the Zwift event id the demo leaves unset included.
void installFakeRaceBuilder(FakeBackend& backend);

// The readiness object the console gives a stage row (its mappings read
// from "stage_divisions").
QJsonObject fakeStageReadiness(const FakeBackend& backend, const QJsonObject& stage);

}  // namespace qor::test
