// The admin log: the plain-words lines and details, paging by the server's
// own time text, the debounced search that drops pages asked before it, the
// first page's failure with Retry, and the league-admin gate.
#include "app/features/admin_console/console/admin_home_view.h"
#include "app/features/admin_console/parts/audit_view.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "tests/app/features/admin_console/parts/admin_parts_fixture.h"

namespace qor::test {
namespace {

// Taking a QJsonObject by value lets the tests write a row as a braced list of pairs.
AuditEntry entry(QJsonObject row) {
  return AuditEntry::fromJson(row);
}

// Known actions have fixed wording. Others are built from the key: after "assist." the rest
// follows "assisted: ", elsewhere the dot becomes a middle dot, and underscores become spaces. An
// empty key gives an empty label.
TEST(AuditLines, ActionLabelsTitlesAndDetails) {
  for (const auto& [key, want] : {
           std::pair{"role.grant", "gave a role"},
           std::pair{"race_call_key.admin_revoke", "switched a call key off"},
           std::pair{"league_request_rejected", "turned down a League request"},
           std::pair{"assist.set_up_team_kit", "assisted: set up team kit"},
           std::pair{"season.end_now", "season \u00b7 end now"},
           std::pair{"", ""},
       })
    EXPECT_EQ(auditActionLabel(QString::fromLatin1(key)), QString::fromUtf8(want)) << key;

  // With no actor name the server is named as the one who acted, and an "at" that is not text
  // shows as a dash. The title works from the action itself, not from its label: cron.run_now
  // keeps its dot and loses its underscore.
  const AuditEntry server = entry({{"action", "cron.run_now"}, {"source", "cron"}, {"at", 5}});
  EXPECT_EQ(auditTitle(server), QStringLiteral("The server cron.run now"));
  EXPECT_EQ(auditDetailsText(server),
            QStringLiteral("When: \u2014\nWho: the server\nAction: cron.run_now (cron)"));

  const AuditEntry full = entry({{"action", "role.grant"},
                                 {"source", "console"},
                                 {"actor_name", "Petra Holm"},
                                 {"rider_name", "Tomas Reyes"},
                                 {"team_name", "Harbour Flyers"},
                                 {"reason", "asked in #support"},
                                 {"at", "2026-10-17T14:05:09.123456+00:00"},
                                 {"details", QJsonObject{{"role", "press"}, {"reason", "asked in #support"}, {"n", 2}}}});
  // The time text is kept exactly as received, microseconds included, because paging sends it back
  // as the cursor. The readable form below stops at the minute.
  EXPECT_EQ(full.atText, QStringLiteral("2026-10-17T14:05:09.123456+00:00"));
  // The reason inside details is not printed a second time, as it already has its own line. The
  // remaining details come in key order, n before role, although role was given first.
  EXPECT_EQ(auditDetailsText(full), QStringLiteral("When: Oct 17, 2026 14:05") +
                                        QStringLiteral("\nWho: Petra Holm\nRider: Tomas Reyes\nTeam: Harbour Flyers\n"
                                                       "Reason: asked in #support\nAction: role.grant (console)\n"
                                                       "n: 2\nrole: press"));
  // Not objects are skipped; no list gives no entries.
  EXPECT_EQ(AuditEntry::listFromJson(QJsonArray{1, QJsonObject{{"action", "x"}}, "y"}).size(), 1);
  EXPECT_TRUE(AuditEntry::listFromJson(QJsonObject{{"action", "x"}}).isEmpty());
}

class AuditViewTest : public AdminPartsTest {
 protected:
  // Sixty logged actions a minute apart, newest first, each "at" with the
  // database's microseconds.
  void seedLog(int n) {
    QJsonArray rows;
    const QDateTime now = clock.nowDateTime().toUTC();
    for (int i = 0; i < n; ++i) {
      QJsonObject row;
      // The index is padded to twelve digits, so row 7 ends in 000000000007 and each id is
      // distinct and well formed.
      row.insert("id", QStringLiteral("7f900000-0000-4000-8000-%1").arg(i, 12, 10, QChar(u'0')));
      // Even rows have no actor and every third row is role.grant, the rest app_flag.set. Row 0 is
      // both, which is why the newest line reads as the server giving a role.
      row.insert("actor_id", i % 2 ? QJsonValue(kPetra) : QJsonValue(QJsonValue::Null));
      row.insert("action", QString::fromLatin1(i % 3 ? "app_flag.set" : "role.grant"));
      row.insert("source", "console");
      row.insert("reason", QStringLiteral("note %1").arg(i));
      // Row 0 is one minute old and row 59 an hour. QDateTime holds milliseconds, so the last
      // three digits of the microseconds are added as text. A cursor that was parsed and formatted
      // again would lose the 417.
      row.insert("at", QString(now.addSecs(-60 * (i + 1)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
                                   QStringLiteral("417+00:00")));
      row.insert("details", QJsonObject());
      rows.append(row);
    }
    backend.setTable(QStringLiteral("admin_audit_log"), rows);
  }
  AdminAuditView* view() const { return window->findChild<AdminAuditView*>(); }
};

TEST_F(AuditViewTest, PagesBackByTheServersOwnTimeText) {
  signInAdmin();
  seedLog(60);
  backend.clearRequests();
  mount("system", "audit");
  ASSERT_NE(view(), nullptr);
  // The page size is 50, so sixty rows make one full page and a second one of ten.
  ASSERT_EQ(view()->entries().size(), 50);
  // The first page sends its cursor and query as explicit nulls; the arguments are not left out.
  EXPECT_EQ(lastArgs("fn_admin_audit_feed"),
            (QJsonObject{{"p_limit", 50}, {"p_before", QJsonValue::Null}, {"p_query", QJsonValue::Null}}));
  EXPECT_EQ(allShown<QWidget>(QStringLiteral("admin-audit-entry")).size(), 50);
  // The cursor for the next page is the time text of the oldest entry loaded so far.
  const QString cursor = view()->entries().last().atText;
  EXPECT_TRUE(cursor.endsWith(QStringLiteral("417+00:00")));
  // Every palette pass raises refresh and loads the view again. The log does not change meanwhile,
  // so the cursor taken above still matches the last entry when the next page is asked for.
  renderAll(QStringLiteral("admin_audit"));
  click(QStringLiteral("admin-audit-more"));
  quiet();
  EXPECT_EQ(lastArgs("fn_admin_audit_feed").value(u"p_before").toString(), cursor);  // echoed unchanged
  EXPECT_EQ(view()->entries().size(), 60);  // no entry twice, none lost
  EXPECT_EQ(shown(QStringLiteral("admin-audit-more")), nullptr);  // ten: no older page
  EXPECT_EQ(textsOf(QStringLiteral("admin-audit-text")).first(),
            QStringLiteral("The server \u00b7 gave a role"));

  // Tapping an entry opens its details.
  shown<AdminAuditRow>(QStringLiteral("admin-audit-entry"))->press();
  clock.advance(400ms);
  settle();
  EXPECT_TRUE(textOf(QStringLiteral("admin-audit-detail-text")).startsWith(QStringLiteral("When: ")));
  // The detail title shows the raw action, while the list line for the same entry shows its label,
  // "gave a role".
  EXPECT_EQ(textOf(QStringLiteral("admin-audit-detail-title")), QStringLiteral("The server role.grant"));
}

TEST_F(AuditViewTest, ASearchWaitsForTheLastKeyAndDropsPagesAskedBeforeIt) {
  signInAdmin();
  seedLog(60);
  mount("system", "audit");
  // Requests are cleared after mounting, so the counts below start with the refresh and leave out
  // the first load.
  backend.clearRequests();
  // A refresh whose page hangs, then a search: the hung page never shows.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_audit_feed"), 1);
  refresh.setValue(1);
  settle();
  EXPECT_TRUE(view()->isLoading());
  // Each text replaces the one before and starts the wait again. The clock is moved by hand here
  // because quiet() advances it by 400ms, which would end the wait early.
  for (const char* text : {"n", "no", "note 1"}) {
    type(QStringLiteral("admin-audit-search"), QString::fromLatin1(text));
    clock.advance(200ms);
    settle();
  }
  // The loop already moved 200ms past the last text, so this reaches 399ms. The next millisecond
  // completes the 400ms and sends the search.
  clock.advance(199ms);
  settle();
  EXPECT_EQ(calls("fn_admin_audit_feed"), 1);  // only the hung one so far
  clock.advance(1ms);
  quiet();
  ASSERT_EQ(calls("fn_admin_audit_feed"), 2);
  EXPECT_EQ(lastArgs("fn_admin_audit_feed").value(u"p_query").toString(), QStringLiteral("note 1"));
  // The hung reply arrives after the search has been answered, which is the order that would
  // overwrite the results if old pages were not dropped.
  backend.releaseStalled();
  quiet();
  // "note 1", "note 10" … "note 19": eleven, and nothing of the older page.
  EXPECT_EQ(view()->entries().size(), 11);
  // Reading reason without a check relies on seedLog giving each row one.
  for (const AuditEntry& e : view()->entries()) EXPECT_TRUE(e.reason->startsWith(QStringLiteral("note 1")));
  EXPECT_EQ(shown(QStringLiteral("admin-audit-more")), nullptr);

  // Blanks only: no query at all.
  type(QStringLiteral("admin-audit-search"), QStringLiteral("   "));
  clock.advance(400ms);
  quiet();
  // A query of blanks is sent as null, not as spaces, and brings back the full first page of 50.
  EXPECT_EQ(lastArgs("fn_admin_audit_feed").value(u"p_query"), QJsonValue(QJsonValue::Null));
  EXPECT_EQ(view()->entries().size(), 50);
  type(QStringLiteral("admin-audit-search"), QStringLiteral("zzz"));
  clock.advance(400ms);
  quiet();
  EXPECT_EQ(textOf(QStringLiteral("admin-audit-none")), QStringLiteral("Nothing found."));
}

TEST_F(AuditViewTest, AFailedFirstPageOffersRetryAndTheBackendKeepsTheLogToLeagueAdmins) {
  signInAdmin();
  // The failure is set before mounting so that it meets the first page, and it is cleared before
  // Retry, which then gets a normal answer.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_admin_audit_feed"), 500,
                   R"({"code":"XX000","message":"boom","details":null,"hint":null})");
  mount("system", "audit");
  ASSERT_NE(shown(QStringLiteral("admin-panel-retry")), nullptr);
  backend.clearFaults();
  click(QStringLiteral("admin-panel-retry"));
  quiet();
  EXPECT_EQ(shown(QStringLiteral("admin-panel-retry")), nullptr);
  // All 48 entries fit into one page of 50.
  EXPECT_EQ(allShown<QWidget>(QStringLiteral("admin-audit-entry")).size(), 48);  // the demo league's log

  for (const char* role : {"press", "support"}) {
    signInLenaAs(role);
    backend.clearRequests();
    mount("system", "audit");
    // The view itself does not hold these roles back: no notice is shown and the call goes out.
    // What keeps the log from them is the backend's refusal.
    EXPECT_EQ(shown(QStringLiteral("admin-only-notice")), nullptr) << role;
    EXPECT_EQ(calls("fn_admin_audit_feed"), 1) << role;  // asked, and refused
    EXPECT_TRUE(allShown<QWidget>(QStringLiteral("admin-audit-entry")).isEmpty()) << role;
    // refusal() takes a task without a result, so the small coroutine awaits the feed and drops
    // what it returns. 42501 is PostgreSQL's code for insufficient privilege.
    EXPECT_EQ(refusal([]() -> QCoro::Task<> { co_await AdminConsoleApi::instance().auditFeed(6); }()),
              QStringLiteral("42501"))
        << role;
  }
}

}  // namespace
}  // namespace qor::test
