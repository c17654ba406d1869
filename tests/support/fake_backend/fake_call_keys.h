#pragma once

#include <QString>

namespace qor::test {

class FakeBackend;

// The call key procedures as the hosted backend runs them, over the fake's
// table "race_call_keys": one row a key with "id", "rider_id", "team_id",
// "prefix" (the public part), "key_hash" (the SHA-256 of the secret in
// lower-case hex; the secret itself is never stored), "label", "kind",
// "scope", "created_at", "expires_at", "last_used_at", "revoked_at",
// "suspended_until" and "pinned" ({"kind","id"} of the race the decks
// follow, or null). A caller who is not signed in is refused with "42501";
// named parameters that are not the procedure's answer "PGRST202".
// - "fn_race_call_keys" (p_team): {"keys", "can_revoke_any", "live_max": 5}:
//   the caller's keys of the team ("mine" true) and, for the team's owner or
//   a manager, every other rider's ("mine" false, "rider" their name),
//   newest first. A caller who is not on the team is refused with "42501".
// - "fn_race_call_key_create" (p_team, p_label, p_kind, p_scope): makes a key
//   that runs out after 180 days and answers it with the secret ("key") of
//   the form "qorrc_" + 8 of a-z2-7 + "_" + 43 of A-Za-z0-9_-, the only time
//   it is ever sent. Refused with {"ok": false, "code", "reason"}: not on the
//   team "not_member", a trimmed name empty or over 40 characters
//   "invalid_label", a kind the app does not make "invalid_kind", an unknown
//   scope "invalid_scope", five live keys already "limit".
// - "fn_race_call_key_pin" (p_key, p_kind "zrl" or "stage", p_race): the
//   caller's live keys (only the named one when p_key is not null) follow
//   that race; "invalid_kind" for another kind, "not_found" for a race id
//   that is no text, a stage that is not there or a named key that is not
//   the caller's live key.
// - "fn_race_call_key_revoke" (p_key): the caller's own key, or any key of a
//   team the caller owns or manages; "not_found", "already_revoked" and
//   "forbidden" otherwise.
// A procedure the backend already has (programmed or seeded) is left alone.
void installFakeCallKeys(FakeBackend& backend);

// The SHA-256 of a secret as the table keeps it (tests match a shown secret).
QString fakeCallKeyHash(const QString& secret);

}  // namespace qor::test
