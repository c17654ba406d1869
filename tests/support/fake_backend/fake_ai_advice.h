#pragma once

namespace qor::test {

class FakeBackend;

// AI advice as the hosted backend serves it, over the league's tables:
// - "fn_recommend_lineup_context" (p_team, p_stage): {"stage": {id, name,
//   stage_type}, "stage_types": [the stage's type], "roster": one object a
//   current rider of the team ("team_riders" active) with "display_name",
//   "specialty" (null when unclassified), "form" (fitness − fatigue of
//   "rider_attributes", 0 without), "rider_v" (the rider's ZRS, rounded) and
//   "availability" (the staff's condition "injured"/"unavailable" first, else
//   the rider's answer for the stage: "maybe" reads "doubtful", "no"
//   "unavailable", anything else "available")}.
// - "fn_team_weakest_position" (p_team, p_stage): one row a stage type of
//   the stage's season, in stage order: "stage_type", "covered_count" (the
//   current riders whose specialty suits it) and "best_form" (their best
//   form, null when none).
//   Both refuse with "42501" a caller who is not signed in or not the team's
//   owner or one of its managers, DS or coaches ("rider_roles"), and with
//   "P0002" a stage that does not exist.
// - the edge function "ai-coach" ({"feature", "prompt"}): the canned answer
//   of "ai_coach_answers" for the feature ({text, input_tokens,
//   output_tokens, cost_micro_usd}), with the league's budget in
//   "ai_coach_settings" (one row: configured, spent_micro_usd,
//   cap_micro_usd; each answer adds its cost). Refused: signed out 401
//   {"error":"unauthorized","message":...}; no model configured 503
//   {"error":"ai_not_configured"}; budget spent 429 {"error":
//   "quota_exceeded", spent and cap}; a body without a text feature or a
//   non-empty prompt, or a feature without an answer, 400 {"error":
//   "bad_request"}.
// A procedure or function the backend already has is left alone.
void installFakeAiAdvice(FakeBackend& backend);

}  // namespace qor::test
