#pragma once

#include <QJsonObject>
#include <QString>

namespace qor::test {

class FakeBackend;

// The deck's backend as the hosted one answers, over the call keys table of
// fake_call_keys.h and the fake's table "deck_pairings" (one row a code a
// Stream Deck shows: "code", "model", "plugin_version", "prefix" and
// "key_hash" of the key the deck made, "created_at", "expires_at",
// "paired_at", "rider_id"). A caller who is not signed in is refused with
// "42501"; named parameters that are not the procedure's answer "PGRST202".
// - "fn_deck_hub_keys" (no parameters): {"keys": [{"id", "prefix", "hash",
//   "label"}]}, the caller's own live keys (not revoked, not run out, not
//   suspended), "hash" being the key's stored SHA-256.
// - "fn_deck_pair_preview" (p_code): {"ok": true, "code": "pending", "model",
//   "plugin_version", "age_s", "expires_in_s"} for a code that waits; a
//   refusal {"ok": false, "code", "reason"}: "not_found", "expired", "used".
// - "fn_deck_pair_confirm" (p_code, p_label): the same refusals, then
//   "invalid_label" (a trimmed name empty or over 40 characters), "no_team"
//   (the caller rides for no team) and "limit" (five live keys); otherwise
//   the deck's key becomes the caller's Stream Deck call key (scope "send")
//   and the answer is {"ok": true, "code": "paired", "model", "label"}.
// - edge function "deck-api/app/select" {"rk": text or null}: signed in only
//   (401), a body without that shape 400; answers {"ok": true} and echoes
//   nothing.
// - edge function "deck-api/deck/selftest", as the deck plugin reports a key
//   press of the self-test: the deck's key in "x-qor-deck-key" (a live
//   Stream Deck call key, else 401), a body {"label": text, "at", "rid"}
//   (400 without a text label); it broadcasts "selftest" with that body on
//   the key owner's "deck-me:<id>" and answers {"ok": true}.
// - the private realtime topic "deck-me:<id>": only the user of that id may join.
void installFakeDeck(FakeBackend& backend);

// A self-test press of one of `userId`'s decks, delivered as the deck service
// delivers it: the "selftest" broadcast on "deck-me:<userId>".
void pushFakeDeckSelfTest(FakeBackend& backend, const QString& userId, const QJsonObject& payload);

}  // namespace qor::test
