// Bans and blocks, the privacy queue and the race call keys: what each shows,
// taking a deletion request back and switching a key off as logged actions,
// and who reaches them (support admins; league admins take requests back):
// the privacy part tells others it is not theirs, the bans and keys parts
// read and show the backend's refusal.
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/parts/moderation_views.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "tests/app/features/admin_console/parts/admin_parts_fixture.h"

namespace qor::test {
namespace {

// Both readers get input of the wrong shape. An array where an object belongs leaves the queue
// unfilled, while an object counts as filled even when its lists are poor. For consents a
// revoked_at outranks granted, and only a real boolean true reads as "gave": null and the text
// "true" both read as "refused".
TEST(PrivacyRows, QueueAndConsentVerbsRead) {
  const PrivacyQueue none = PrivacyQueue::fromJson(QJsonArray{});
  EXPECT_FALSE(none.filled);
  // Two erasure entries go in and one is expected out, so an entry of the wrong kind is skipped
  // and gives no empty row. The number 3 in place of the exports list reads as an empty list.
  const PrivacyQueue q = PrivacyQueue::fromJson(QJsonObject{{"erasures", QJsonArray{1, QJsonObject{}}}, {"exports", 3}});
  EXPECT_TRUE(q.filled);
  EXPECT_EQ(q.erasures.size(), 1);
  EXPECT_TRUE(q.exports.isEmpty());
  for (const auto& [consent, want] : {
           std::pair{QJsonObject{{"revoked_at", "2026-10-01T10:00:00Z"}, {"granted", true}}, "withdrew"},
           std::pair{QJsonObject{{"granted", true}}, "gave"},
           std::pair{QJsonObject{{"granted", QJsonValue::Null}}, "refused"},
           std::pair{QJsonObject{{"granted", "true"}}, "refused"},
       })
    EXPECT_EQ(adminConsentVerb(consent), QString::fromLatin1(want));
}

class ModerationTest : public AdminPartsTest {};

// Runs in two halves: the demo league as it stands, then tables rewritten on the backend and a
// refresh, so the same mounted part has to show the new bans and blocks.
TEST_F(ModerationTest, BansListTheBannedWithTheirReasonsAndNobodyBlocked) {
  signInAdmin();
  mount("moderation", "bans");
  // The free agent and the suspended account.
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-bans-pill"))->text(), QStringLiteral("2"));
  QStringList bans = textsOf(QStringLiteral("admin-ban-line"));
  ASSERT_EQ(bans.size(), 2);
  // Sorted by name here, so the checks hold whatever order the part lists the bans in.
  bans.sort();
  EXPECT_TRUE(bans.at(0).startsWith(QStringLiteral("Viggo Strand \u00b7 "))) << bans.at(0).toStdString();
  EXPECT_TRUE(bans.at(1).startsWith(QStringLiteral("Wren Rossi \u00b7 "))) << bans.at(1).toStdString();
  EXPECT_EQ(textOf(QStringLiteral("admin-blocks-none")), QStringLiteral("Nobody."));
  renderAll(QStringLiteral("admin_bans"));

  // Two riders block Tomas; nobody is banned any more (and one without a reason or date).
  QJsonArray blocks = backend.table(QStringLiteral("rider_blocks"));
  // Two rows with different blockers and the same blocked rider must fold into one line with the
  // count 2, not into two lines.
  blocks.append(QJsonObject{{"blocker_id", kPetra}, {"blocked_id", kTomas}});
  blocks.append(QJsonObject{{"blocker_id", kLena}, {"blocked_id", kTomas}});
  backend.setTable(QStringLiteral("rider_blocks"), blocks);
  QJsonArray riders = backend.table(QStringLiteral("riders"));
  // Each rider's ban is cleared except Lena's, whose banned_at is text that is no date. She must
  // still be listed: a filled banned_at makes the ban, and the unreadable date only turns into
  // "never" at the end of her line.
  for (qsizetype i = 0; i < riders.size(); ++i) {
    QJsonObject r = riders[i].toObject();
    r.insert("banned_at", r.value(u"id").toString() == kLena ? QJsonValue("not a date") : QJsonValue(QJsonValue::Null));
    riders[i] = r;
  }
  backend.setTable(QStringLiteral("riders"), riders);
  // The tables changed behind a part that had already loaded, so it has to be told to read again
  // before the new lines are checked.
  refresh.setValue(1);
  quiet();
  EXPECT_EQ(textsOf(QStringLiteral("admin-ban-line")), QStringList{QStringLiteral("Lena Brandt \u00b7 no reason \u00b7 never")});
  EXPECT_EQ(textsOf(QStringLiteral("admin-block-line")), QStringList{QStringLiteral("Tomas Reyes \u00b7 blocked by 2")});
}

// Three stages share one backend: a league admin takes a request back, the long lists are cut,
// then two lesser roles open the same part. Each stage builds on the tables the one before left.
TEST_F(ModerationTest, APrivacyRequestIsTakenBackByALeagueAdminOnly) {
  signInAdmin();
  mount("people", "privacy");
  const QString ines = QStringLiteral("60000000-0000-4000-8000-000000000003");
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-privacy-erasures-pill"))->color(), QorColors::warning());
  EXPECT_NE(shown(QStringLiteral("admin-erasure-") + ines), nullptr);
  EXPECT_TRUE(textOf(QStringLiteral("admin-erasure-") + ines + QStringLiteral("-detail")).startsWith(QStringLiteral("Asked ")));
  EXPECT_EQ(textsOf(QStringLiteral("admin-export-row-detail")).size(), 2);
  EXPECT_TRUE(textsOf(QStringLiteral("admin-consent-row-detail")).first().startsWith(QStringLiteral("gave (v2) \u00b7 ")));
  renderAll(QStringLiteral("admin_privacy"));

  // Forgets the requests made while mounting, so the later count covers only what the click and
  // the dialog cause.
  backend.clearRequests();
  click(QStringLiteral("admin-erasure-cancel-") + ines);
  settle();
  EXPECT_TRUE(enabled(QStringLiteral("admin-erasure-cancel-") + ines));  // no hold
  // Time here is the test clock's, so it is moved on by hand and the events are run before the
  // dialog's text is read.
  clock.advance(400ms);
  settle();
  EXPECT_TRUE(textOf(QStringLiteral("admin-reason-message")).startsWith(QStringLiteral("Ines Aalto's account stays.")));
  giveReason(QStringLiteral("rider asked in ticket #88"));
  quiet();
  EXPECT_EQ(calls("fn_admin_cancel_erasure"), 1);
  EXPECT_EQ(snackText(), QStringLiteral("Deletion request taken back"));
  EXPECT_EQ(textOf(QStringLiteral("admin-erasures-none")), QStringLiteral("No open request."));
  // The pill follows the queue: warning while a request is open, success once the last one is
  // gone.
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-privacy-erasures-pill"))->color(), QorColors::success());

  // Thirteen exports show twelve rows; twenty-five consents show twenty.
  QJsonArray exports, consents;
  // One export and five consents more than the part shows, so a missing limit would give 13 and 25
  // rows.
  for (int i = 0; i < 13; ++i) exports.append(QJsonObject{{"rider_id", kTomas}, {"status", "ready"}});
  for (int i = 0; i < 25; ++i) consents.append(QJsonObject{{"rider_id", kTomas}, {"type", "zwift_data"}, {"granted", true}});
  backend.setTable(QStringLiteral("data_exports"), exports);
  backend.setTable(QStringLiteral("consent_events"), consents);
  refresh.setValue(1);
  quiet();
  EXPECT_EQ(allShown<QWidget>(QStringLiteral("admin-export-row")).size(), 12);
  EXPECT_EQ(allShown<QWidget>(QStringLiteral("admin-consent-row")).size(), 20);

  // A support admin sees the queue without "Take back"; press staff only the notice.
  QJsonArray erasures{QJsonObject{{"rider_id", ines}, {"requested_at", "2026-12-20T10:00:00Z"}, {"due_at", "2027-01-19T03:00:00Z"}}};
  // The first stage took Ines's request back, so an open one is put in place again. Without it the
  // support admin would have no row to see, and the missing button would prove nothing.
  backend.setTable(QStringLiteral("gdpr_erasure_requests"), erasures);
  for (const char* role : {"support", "press"}) {
    signInLenaAs(role);
    backend.clearRequests();
    mount("people", "privacy");
    const bool support = std::string(role) == "support";
    EXPECT_EQ(shown(QStringLiteral("admin-only-notice")) != nullptr, !support) << role;
    // Press staff are stopped before the load: the notice stands in its place and the backend is
    // not asked at all.
    EXPECT_EQ(calls("fn_admin_privacy_queue"), support ? 1 : 0) << role;
    EXPECT_EQ(shown(QStringLiteral("admin-erasure-") + ines) != nullptr, support) << role;
    EXPECT_EQ(shown(QStringLiteral("admin-erasure-cancel-") + ines), nullptr) << role;
    // Calls the API past the screen. Support admins may read the queue but get the same 42501 as
    // press here, PostgreSQL's code for insufficient privilege, so the limit does not rest on the
    // hidden button alone.
    EXPECT_EQ(refusal(AdminConsoleApi::instance().cancelErasure(ines, QStringLiteral("check"))), QStringLiteral("42501"))
        << role;
  }
}

TEST_F(ModerationTest, ACallKeyIsSwitchedOffBySupportAdminsOnlyAndOthersMeetTheRefusal) {
  signInAdmin();
  mount("zrl", "keys");
  const QString stream = QStringLiteral("3d000000-0000-4000-8000-000000000001");
  // Kept from before the switch-off, because the later check works from this text: its first word
  // is read as a number and lowered by one, so "3 live" has to become "2 live".
  const QString pill = shown<AdminPill>(QStringLiteral("admin-keys-pill"))->text();
  EXPECT_TRUE(pill.endsWith(QStringLiteral(" live")));
  auto* card = shown<AdminCard>(QStringLiteral("admin-key-") + stream);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->title(), QStringLiteral("Stream Deck XL \u00b7 qorrc_mara2dk7\u2026"));
  EXPECT_TRUE(card->detail()->startsWith(QStringLiteral("Mara Lind \u00b7 Harbour Flyers \u00b7 streamdeck \u00b7 used ")));
  renderAll(QStringLiteral("admin_keys"));

  backend.clearRequests();
  click(QStringLiteral("admin-key-revoke-") + stream);
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("admin-reason-message")),
            QStringLiteral("\"Stream Deck XL\" (qorrc_mara2dk7\u2026) of Mara Lind stops working now. They can make a new one."));
  giveReason(QStringLiteral("device lost"));
  quiet();
  EXPECT_EQ(calls("fn_admin_revoke_call_key"), 1);
  EXPECT_EQ(snackText(), QStringLiteral("Key switched off"));
  // The card leaves the list once its key is off, which the role checks below rely on.
  EXPECT_EQ(shown(QStringLiteral("admin-key-") + stream), nullptr);
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-keys-pill"))->text(),
            QString::number(pill.section(u' ', 0, 0).toInt() - 1) + QStringLiteral(" live"));

  // The key stays off for both rounds. Support admins load the lists and press staff meet the
  // error panel, but each part sends its request for both roles, unlike the privacy part.
  for (const char* role : {"support", "press"}) {
    signInLenaAs(role);
    backend.clearRequests();
    mount("zrl", "keys");
    const bool support = std::string(role) == "support";
    EXPECT_EQ(shown(QStringLiteral("admin-only-notice")), nullptr) << role;
    EXPECT_EQ(calls("fn_admin_call_keys"), 1) << role;
    EXPECT_EQ(shown(QStringLiteral("admin-panel-error")) != nullptr, !support) << role;
    EXPECT_EQ(shown(QStringLiteral("admin-key-") + stream), nullptr) << role;  // switched off above
    mount("moderation", "bans");
    EXPECT_EQ(shown(QStringLiteral("admin-only-notice")), nullptr) << role;
    // Still counted from the clear at the top of the round; the two parts call different
    // procedures, so neither count disturbs the other.
    EXPECT_EQ(calls("fn_admin_moderation_overview"), 1) << role;
    EXPECT_EQ(shown(QStringLiteral("admin-panel-error")) != nullptr, !support) << role;
    EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-bans-pill")) != nullptr, support) << role;
    // The role is checked before the key: press staff get 42501 even for a key that is already
    // off, while a support admin gets as far as the lookup and receives P0002, PostgreSQL's code
    // for no data found.
    const QString want = support ? QStringLiteral("P0002") : QStringLiteral("42501");  // the key is already off
    EXPECT_EQ(refusal(AdminConsoleApi::instance().revokeCallKey(stream, QStringLiteral("check"))), want) << role;
  }
}

}  // namespace
}  // namespace qor::test
