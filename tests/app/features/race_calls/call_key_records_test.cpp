// The call key records as the backend's answers read, the row's status
// line, the new-key sheet's choices and the date they are written with.
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/time_labels.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_calls/views/call_key_new_sheet.h"
#include "app/features/race_calls/views/call_key_row.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qor {
namespace {

// As the backend client hands an answer over: parsed from its bytes, so
// that 3 and 3.0 stay apart.
QJsonValue answer(const char* json) {
  // QJsonDocument takes only an object or an array at its root, so the fragment goes in under "v"
  // and is read back out. That lets a bare null, string or number serve as an answer. Text that
  // does not parse gives an undefined value here rather than an error.
  return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object().value(u"v");
}

// toObject() makes an empty object of anything that is not one, and an empty object has no id, so
// such a row throws instead of giving a blank key.
CallKey keyOf(const char* json) {
  return CallKey::fromJson(answer(json).toObject());
}

// A list answer of the wrong shape does not throw: each field falls back by itself, to no keys, no
// right to revoke others' keys and a limit of 5.
TEST(CallKeyList, ReadsTheListAnswer) {
  struct Case {
    const char* json;
    int keys;
    bool canRevokeAny;
    int liveMax;
  };
  // Of the four entries in the fourth row, 3 and "x" are not objects and are skipped, which leaves
  // two keys. Flags and limits are not converted: "true" and 1 are not true, and 3.5 and "3" are
  // not whole numbers, so the limit stays 5.
  const Case cases[] = {
      {"null", 0, false, 5},
      {"\"keys\"", 0, false, 5},
      {"[{\"id\":\"k1\"}]", 0, false, 5},
      {"{\"keys\":[{\"id\":\"k1\"},3,\"x\",{\"id\":\"k2\"}],\"can_revoke_any\":true,\"live_max\":3}", 2, true, 3},
      {"{\"keys\":{\"id\":\"k1\"},\"can_revoke_any\":\"true\",\"live_max\":3.5}", 0, false, 5},
      {"{\"live_max\":\"3\",\"can_revoke_any\":1}", 0, false, 5},
  };
  for (const Case& c : cases) {
    const CallKeyList list = CallKeyList::fromJson(answer(c.json));
    EXPECT_EQ(list.keys.size(), c.keys) << c.json;
    EXPECT_EQ(list.canRevokeAny, c.canRevokeAny) << c.json;
    EXPECT_EQ(list.liveMax, c.liveMax) << c.json;
  }
}

TEST(CallKeyList, OnlyAnExplicitTrueIsTheUsersOwnKey) {
  // A manager's list holds every rider's keys: a row without a clear "mine"
  // must not count towards the user's limit nor show as their own.
  const CallKeyList list = CallKeyList::fromJson(
      answer("{\"keys\":[{\"id\":\"a\",\"mine\":true},{\"id\":\"b\"},{\"id\":\"c\",\"mine\":null},"
             "{\"id\":\"d\",\"mine\":false},{\"id\":\"e\",\"mine\":\"true\"},{\"id\":\"f\",\"mine\":1}],"
             "\"can_revoke_any\":true}"));
  // The ids are gathered in list order, so this also checks that the split keeps the backend's
  // order and loses no key: one of six is the user's, five are not.
  QStringList mine, others;
  for (const CallKey& k : list.mine()) mine << k.id;
  for (const CallKey& k : list.others()) others << k.id;
  EXPECT_EQ(mine, QStringList({"a"}));
  EXPECT_EQ(others, QStringList({"b", "c", "d", "e", "f"}));
}

// An entry that is no object is skipped, but an object with a field of the wrong type is an error.
// It takes the readable key "a" before it down too, so a half-read list is never returned.
TEST(CallKeyList, AKeyThatDoesNotReadFailsTheWholeList) {
  for (const char* json : {"{\"keys\":[{\"id\":\"a\"},{\"id\":7}]}", "{\"keys\":[{\"id\":\"a\",\"label\":3}]}"})
    EXPECT_THROW(CallKeyList::fromJson(answer(json)), RecordFormatError) << json;
}

TEST(CallKey, ReadsARow) {
  const CallKey key = keyOf(
      "{\"id\":\"k1\",\"prefix\":\"qorrc_abcd2345\",\"label\":\"XL\",\"kind\":\"steamdeck\",\"scope\":\"answer\","
      "\"expires_at\":\"2026-06-01T10:00:00+02:00\",\"last_used_at\":\"2026-03-05T19:00:00Z\",\"revoked_at\":null,"
      "\"suspended_until\":\"soon\",\"mine\":true,\"rider\":null,\"created_at\":\"2026-01-01T00:00:00Z\","
      "\"pinned\":{\"id\":\"race-1\",\"kind\":\"stage\"}}");
  EXPECT_EQ(key.id, "k1");
  EXPECT_EQ(key.prefix, "qorrc_abcd2345");
  EXPECT_EQ(key.label, "XL");
  EXPECT_EQ(key.kind, CallKeyKind::steamdeck);
  EXPECT_EQ(key.scope, CallKeyScope::answer);
  // 10:00 at +02:00 is 08:00 UTC. QDateTime compares moments whatever their time zone, so the next
  // line has to check separately that the value was converted to UTC.
  EXPECT_EQ(key.expiresAt, QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC));
  EXPECT_EQ(key.expiresAt.timeSpec(), Qt::UTC);
  EXPECT_EQ(key.lastUsedAt, QDateTime(QDate(2026, 3, 5), QTime(19, 0), Qt::UTC));
  // A null date and an unreadable one ("soon") both read as not set; unlike a wrong type in id or
  // label, they do not fail the row.
  EXPECT_FALSE(key.revokedAt);
  EXPECT_FALSE(key.suspendedUntil);
  EXPECT_TRUE(key.mine);

  // What is missing or unknown falls to the most modest value: kind "tablet" becomes other and
  // scope 7 becomes listen. A missing expiry becomes the epoch, so a key without one counts as
  // expired and not as endless.
  const CallKey bare = keyOf("{\"id\":\"k2\",\"prefix\":null,\"label\":null,\"kind\":\"tablet\",\"scope\":7}");
  EXPECT_EQ(bare.prefix, "qorrc_");
  EXPECT_EQ(bare.label, "Key");
  EXPECT_EQ(bare.kind, CallKeyKind::other);
  EXPECT_EQ(bare.scope, CallKeyScope::listen);
  EXPECT_EQ(bare.expiresAt, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
  EXPECT_FALSE(bare.liveAt(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)));

  // The id must be there and be a string. The other texts may be absent or null, but a value of
  // another type throws, also inside the nested "pinned" object.
  for (const char* json : {"{}", "{\"id\":1}", "{\"id\":\"k\",\"prefix\":5}", "{\"id\":\"k\",\"rider\":false}",
                           "{\"id\":\"k\",\"pinned\":{\"id\":5}}"})
    EXPECT_THROW(keyOf(json), RecordFormatError) << json;
}

TEST(CallKey, LiveUntilItRunsOutOrIsRevoked) {
  const QDateTime now(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
  struct Case {
    const char* json;
    bool live;
  };
  // The end is exclusive: at 12:00:00 a key that expires at 12:00:01 is live and one that expires
  // at 12:00:00 is not. A revocation counts even with months left, while a suspension leaves the
  // key live, so a paused key still counts as one.
  const Case cases[] = {
      {"{\"id\":\"k\",\"expires_at\":\"2026-03-05T12:00:01Z\"}", true},
      {"{\"id\":\"k\",\"expires_at\":\"2026-03-05T12:00:00Z\"}", false},
      {"{\"id\":\"k\",\"expires_at\":\"2027-01-01T00:00:00Z\",\"revoked_at\":\"2026-03-01T00:00:00Z\"}", false},
      {"{\"id\":\"k\",\"expires_at\":\"2027-01-01T00:00:00Z\",\"suspended_until\":\"2026-03-05T12:05:00Z\"}", true},
  };
  for (const Case& c : cases) EXPECT_EQ(keyOf(c.json).liveAt(now), c.live) << c.json;
}

TEST(CallKeyKinds, WireValuesLabelsAndTextForms) {
  // The paired deck kind is missing from the kinds a user can make, yet it is parsed and labelled
  // below, since the backend can still list such a key.
  EXPECT_EQ(callKeyKindsMakeable(), QList<CallKeyKind>({CallKeyKind::streamdeck, CallKeyKind::steamdeck,
                                                        CallKeyKind::overlay, CallKeyKind::other}));
  EXPECT_EQ(callKeyKindParse(answer("\"deck\"")), CallKeyKind::deck);
  EXPECT_EQ(callKeyKindParse(answer("null")), CallKeyKind::other);
  EXPECT_EQ(callKeyKindLabel(CallKeyKind::deck), "Stream Deck (paired)");
  EXPECT_EQ(callKeyKindText(CallKeyKind::steamdeck), "CallKeyKind.steamdeck");
  EXPECT_EQ(callKeyScopeText(CallKeyScope::answer), "CallKeyScope.answer");
  EXPECT_EQ(callKeyScopeSubtitle(CallKeyScope::send),
            "Send tactical calls (DS, captain, road captain) \u2014 and answer them");
}

TEST(CallKeyResult, ReadsTheWriteAnswers) {
  // On success the reason is dropped even when one is sent, and the new key is marked as the
  // user's own whatever "mine" says, here false.
  const CallKeyResult made = CallKeyResult::fromJson(
      answer("{\"ok\":true,\"code\":\"created\",\"key\":\"qorrc_abcd2345_x\",\"id\":\"k9\",\"label\":\"HUD\","
             "\"mine\":false,\"reason\":\"ignored\"}"));
  EXPECT_TRUE(made.ok);
  EXPECT_EQ(made.code, "created");
  EXPECT_FALSE(made.reason);
  EXPECT_EQ(made.key, "qorrc_abcd2345_x");
  ASSERT_TRUE(made.callKey);
  EXPECT_EQ(made.callKey->id, "k9");
  EXPECT_TRUE(made.callKey->mine);

  struct Refusal {
    const char* json;
    const char* code;
    QString reason;
  };
  const QString standard = QStringLiteral("That did not work. Check your connection and try again.");
  // Only a literal true is a success, so "true" as text is a refusal, and its id does not produce
  // a key. A missing code becomes "error" and a missing reason the standard text; those that are
  // sent are kept.
  const Refusal refusals[] = {
      {"null", "error", standard},
      {"[1]", "error", standard},
      {"{\"ok\":false,\"code\":\"limit\"}", "limit", standard},
      {"{\"ok\":\"true\",\"code\":\"forbidden\",\"reason\":\"Not yours.\",\"id\":\"k1\"}", "forbidden", "Not yours."},
  };
  for (const Refusal& r : refusals) {
    const CallKeyResult result = CallKeyResult::fromJson(answer(r.json));
    EXPECT_FALSE(result.ok) << r.json;
    EXPECT_EQ(result.code, QString::fromLatin1(r.code)) << r.json;
    EXPECT_EQ(result.reason, r.reason) << r.json;
    EXPECT_FALSE(result.callKey) << r.json;
  }
  // Absent fields have fallbacks, but a field of the wrong type throws, in refusals and successes
  // alike.
  for (const char* json : {"{\"ok\":false,\"code\":3}", "{\"ok\":false,\"reason\":[]}", "{\"ok\":true,\"key\":1}"})
    EXPECT_THROW(CallKeyResult::fromJson(answer(json)), RecordFormatError) << json;
}

TEST(CallKeyRow, StatusLines) {
  const QDateTime now(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
  struct Case {
    const char* json;
    const char* line;
  };
  // Each row adds one fact that changes the line. A revocation outranks an expiry still ahead, and
  // a pause shows only while it lasts: until 12:03 it does at 12:00, but one that ended at 11:00
  // gives way to the usual line.
  const Case cases[] = {
      {"{\"id\":\"k\",\"expires_at\":\"2026-03-01T12:00:00Z\"}", "Expired Mar 1, 2026"},
      {"{\"id\":\"k\",\"expires_at\":\"2026-09-01T12:00:00Z\",\"revoked_at\":\"2026-02-14T12:00:00Z\"}",
       "Revoked Feb 14, 2026"},
      {"{\"id\":\"k\",\"expires_at\":\"2026-09-01T12:00:00Z\",\"suspended_until\":\"2026-03-05T12:03:00Z\"}",
       "Paused after refused calls \u2014 works again in a few minutes"},
      {"{\"id\":\"k\",\"expires_at\":\"2026-09-01T12:00:00Z\",\"suspended_until\":\"2026-03-05T11:00:00Z\"}",
       "Never used \u00b7 runs out Sep 1, 2026"},
      {"{\"id\":\"k\",\"expires_at\":\"2026-09-01T12:00:00Z\",\"last_used_at\":\"2026-03-04T19:30:00Z\"}",
       "Last used Mar 4, 2026 \u00b7 runs out Sep 1, 2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(CallKeyRow::statusLine(keyOf(c.json), now), QString(c.line)) << c.json;
  // The user's own key shows its label alone; another's is preceded by the rider's name, or by
  // "Rider" when the answer has none.
  EXPECT_EQ(CallKeyRow::title(keyOf("{\"id\":\"k\",\"label\":\"XL\",\"mine\":true}")), "XL");
  EXPECT_EQ(CallKeyRow::title(keyOf("{\"id\":\"k\",\"label\":\"XL\",\"mine\":false,\"rider\":\"Tomas\"}")),
            "Tomas \u00b7 XL");
  EXPECT_EQ(CallKeyRow::title(keyOf("{\"id\":\"k\",\"label\":\"XL\",\"mine\":false}")), "Rider \u00b7 XL");
}

TEST(CallKeyNewSheetState, KindChoicesFollowTheNameAndTheScope) {
  // An empty optional means the step leaves that part alone, so each row shows what one action
  // changes.
  struct Step {
    std::optional<CallKeyKind> pick;
    std::optional<CallKeyScope> scope;
    std::optional<QString> typed;
    QString name;
    CallKeyScope expectedScope;
  };
  // The steps run on one state, so their order matters. Picking overlay lowers send to answer, but
  // it does not raise listen, which is why the sixth step stays at listen. Going back to another
  // kind does not restore send either.
  const Step steps[] = {
      {CallKeyKind::steamdeck, {}, {}, "Steam Deck", CallKeyScope::send},
      {CallKeyKind::other, {}, {}, "Other", CallKeyScope::send},
      {CallKeyKind::overlay, {}, {}, "Overlay", CallKeyScope::answer},  // an overlay does not send
      {{}, CallKeyScope::send, {}, "Overlay", CallKeyScope::send},      // unless the user asks again
      {{}, CallKeyScope::listen, {}, "Overlay", CallKeyScope::listen},
      {CallKeyKind::overlay, {}, {}, "Overlay", CallKeyScope::listen},
      {{}, {}, QStringLiteral("  My HUD "), "  My HUD ", CallKeyScope::listen},
      {CallKeyKind::streamdeck, {}, {}, "  My HUD ", CallKeyScope::listen},  // a typed name stays
  };
  CallKeyNewSheetState state;
  EXPECT_EQ(state.name, "Stream Deck");
  for (const Step& s : steps) {
    if (s.pick) state.pickKind(*s.pick);
    if (s.scope) state.scope = *s.scope;
    // A typed name is the text together with the touched flag; the last step relies on the flag to
    // keep the name when the kind changes.
    if (s.typed) {
      state.name = *s.typed;
      state.touched = true;
    }
    EXPECT_EQ(state.name, s.name);
    EXPECT_EQ(state.scope, s.expectedScope) << s.name.toStdString();
  }
  // The draft trims the name, "  My HUD " to "My HUD", while the state keeps it as typed. A name
  // of spaces only gives no draft at all.
  ASSERT_TRUE(state.draft());
  EXPECT_EQ(state.draft()->label, "My HUD");
  EXPECT_EQ(state.draft()->kind, CallKeyKind::streamdeck);
  state.name = QStringLiteral("   ");
  EXPECT_FALSE(state.draft());
}

}  // namespace
}  // namespace qor
