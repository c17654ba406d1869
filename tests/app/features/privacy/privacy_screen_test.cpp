/*
 * Runs the privacy page over a local backend with realtime and checks data exports, account
 * deletion, the consent prompt and the layout. Rows go from the backend's tables through the
 * export and consent services to the widgets, which the tests press and read by their keys. Those
 * services outlive both a page and a sign-in, so the fixture resets them around a test, and
 * switchTo() detaches the export service between riders. Timed steps wait for the test's clock: a
 * test advances it, then waits for the result to show.
 */
#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/shell/shell_services.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/utils/last_seen.h"
#include "app/core/widgets/legal_link.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/privacy/screens/privacy_screen.h"
#include "app/features/privacy/services/consent_service.h"
#include "app/features/privacy/services/data_export_service.h"
#include "app/features/privacy/services/privacy_texts.h"
#include "app/features/privacy/widgets/account_deletion_card.h"
#include "app/features/privacy/widgets/consent_sheet.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/realtime_socket.h"
#include "lib/net/curl_http_client.h"
#include "lib/base/unhandled.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/demo_page_fixture.h"

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
void installPrivacyFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// The tests pick table rows and realtime topics by these ids, so they have to match the riders of
// the demo league.
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");   // manager
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");  // rider
const QString kIne = QStringLiteral("60000000-0000-4000-8000-000000000003");    // newcomer

// The privacy page, its export, deletion and consent pieces over the demo
// league's local backend with its realtime, on virtual time.
class PrivacyScreenTest : public DemoPageTest {
 protected:
  void SetUp() override {
    // The realtime library is named before the base fixture sets up, ahead of anything that could
    // open a channel.
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    DemoPageTest::SetUp();
    loadDemoLeague();
    DataExportService::instance().resetForTesting();
    ConsentService::instance().resetForTesting();
    setUrlLauncherForTesting(&links);
    // Tests replace the link opener and the shell's hooks, which belong to the whole process. What
    // is found here goes back in TearDown.
    keptOpener = legalUrlOpener();
    keptHooks = ShellHooks::instance();
    openWindow({1000, 2600});
  }
  void TearDown() override {
    // Held replies are released while the window and the services still stand, so late answers
    // have run before the page is closed and the services are reset.
    backend.releaseStalled();
    settle();
    closeWindow();
    DataExportService::instance().resetForTesting();
    ConsentService::instance().resetForTesting();
    // One test puts its own loader here, with a reference to a local counter, so the default has
    // to return before the next test.
    loadMyConsents() = [] { return defaultLoadMyConsents(); };
    legalUrlOpener() = keptOpener;
    ShellHooks::instance() = keptHooks;
    setUrlLauncherForTesting(nullptr);
    DemoPageTest::TearDown();
  }

  // Signs in as the shell does: the export service follows the new rider.
  void signIn(const char* email) {
    signInAs(email);
    // attach() is started and not awaited, so a test can hold back its first read and look at the
    // channel while the service is still loading.
    startDetached(DataExportService::instance().attach());
    settle();
  }
  // Replaces the signed-in rider in the order sign out, detach, sign in. A read begun for the
  // former rider may still be under way afterwards; the test with two riders in turn depends on
  // that.
  void switchTo(const char* email) {
    run(SupabaseService::client().auth().signOut(), &clock);
    DataExportService::instance().detach();
    signIn(email);
  }
  // Asks for exactly one subscriber, so a doubled channel fails it just as a missing one does.
  bool subscribed(const QString& rider) {
    return backend.realtime().subscriberCount(QStringLiteral("realtime:data-export-") + rider) == 1;
  }
  // Waits for three separate loads: exports, consents and the deletion state. A load that ended in
  // an error counts as finished, because the wait looks for the loading signs to go and not for
  // content.
  PrivacyScreen* openPage() {
    screen = place(new PrivacyScreen);
    EXPECT_TRUE(waitFor([&] {
      return !DataExportService::instance().loading() && !shown(QStringLiteral("your-consents-loading")) &&
             !shown(QStringLiteral("account-deletion-loading"));
    }));
    settle();
    return screen;
  }
  // Deletes the page at once, so that the next openPage() builds a new one with loads of its own.
  // The services keep what they hold.
  void closePage() {
    delete screen;
    screen = nullptr;
    settle();
  }
  QPushButton* exportButton() const { return shown<QPushButton>(QStringLiteral("privacy-export-btn")); }
  // Reads the service and not the widgets, so it also works with no page open and shows jobs the
  // page has yet to draw.
  QStringList jobIds() const {
    QStringList ids;
    for (const DataExportJob& j : DataExportService::instance().jobs()) ids << j.id;
    return ids;
  }
  // Replaces the whole table in the backend. The callers follow it with refresh(), which brings
  // the service to the new rows.
  void setJobs(const QJsonArray& rows) { backend.setTable(QStringLiteral("data_export_jobs"), rows); }
  // Builds a row with times counted from the test's clock: agoSeconds goes back and expiresIn goes
  // forward, so -60 gives a link that ran out a minute ago. Without a link or an expiry the field
  // is left out.
  QJsonObject job(const char* id, const QString& rider, const char* status, qint64 agoSeconds,
                  const char* url = nullptr, std::optional<qint64> expiresIn = std::nullopt) const {
    const QDateTime now = clock.nowDateTime().toUTC();
    QJsonObject row{{"id", id}, {"rider_id", rider}, {"status", status},
                    {"requested_at", now.addSecs(-agoSeconds).toString(Qt::ISODateWithMs)}};
    if (url) row.insert("download_url", url);
    if (expiresIn) row.insert("expires_at", now.addSecs(*expiresIn).toString(Qt::ISODateWithMs));
    return row;
  }
  // The size of the file a ready job's link downloads, as the page writes sizes.
  QString servedSize(const QString& jobId) {
    // Follows the link in the job's row and measures the bytes that arrive, so the page's figure
    // is held against the real file. Any status but 200 gives a text that no size can equal.
    const QUrl link(backend.rowById(QStringLiteral("data_export_jobs"), jobId).value("download_url").toString());
    net::CurlHttpClient http;
    net::HttpResponse response = run(http.send(net::HttpRequest::plain("GET", link)));
    const QByteArray file = run(response.readAll());
    http.close(true);
    return response.status == 200 ? privacyFormatBytes(file.size()) : QStringLiteral("no file");
  }
  // The size the backend lists for a job whose file is no longer served.
  QString storedSize(const QString& jobId) const {
    const QJsonValue size = backend.rowById(QStringLiteral("data_export_jobs"), jobId).value("byte_size");
    return size.isDouble() ? privacyFormatBytes(size.toInteger()) : QStringLiteral("no size");
  }
  // Counts over the whole test and not since the last look, so later checks allow for earlier
  // calls.
  int calls(const char* procedure) const {
    return backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QString::fromLatin1(procedure)).size();
  }
  // Matches on user_id, where the export and erasure rows use rider_id. Withdrawn consents are
  // included.
  QList<QJsonObject> consentRows(const QString& user) const {
    QList<QJsonObject> out;
    for (const QJsonValue& v : backend.table(QStringLiteral("consent_log")))
      if (v.toObject().value("user_id").toString() == user) out << v.toObject();
    return out;
  }
  // A cancelled request stays in the table with a time in cancelled_at, so an open one is a row
  // with null there. Qt reads a missing field as undefined and not as null, so a row without the
  // field would not count.
  std::optional<QJsonObject> openErasure(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("gdpr_erasure_requests"))) {
      const QJsonObject r = v.toObject();
      if (r.value("rider_id").toString() == rider && r.value("cancelled_at").isNull()) return r;
    }
    return std::nullopt;
  }
  // Runs the shell's consent hook for the signed-in rider without waiting for the sheet.
  void runConsentHook() {
    const auto& check = ShellHooks::instance().consentCheck;
    // An empty hook ends this helper but not the test that called it, so the feature that supplies
    // the hook has to be installed first.
    ASSERT_TRUE(check);
    startDetached(check(window.get()));
    settle();
  }

  // Takes links in place of a browser and records them. setResult(false) makes later attempts
  // report failure.
  RecordingUrlLauncher links;
  std::function<bool(const QUrl&)> keptOpener;
  ShellHooks keptHooks;
  PrivacyScreen* screen = nullptr;
};

TEST_F(PrivacyScreenTest, ARequestedExportTurnsReadyOverRealtimeAndItsLinkOpens) {
  signIn("rider@demo.qorvane.test");
  // The channel has to stand before the export is requested, or the changes of its row would find
  // no listener.
  ASSERT_TRUE(waitFor([&] { return subscribed(kTomas); }));
  openPage();
  // The ready job of three days ago and the expired one, newest first, each
  // with the size of the file the backend made for it.
  const QList<DataExportJob> seeded = DataExportService::instance().jobs();
  // The jobs are read by index below, so another count has to stop the test here.
  ASSERT_EQ(seeded.size(), 2);
  // The ready job is measured by downloading it. The expired one has no file left to fetch, so its
  // size comes from the row.
  EXPECT_EQ(textsOf("privacy-history-title"),
            (QStringList{"Ready · " + servedSize(seeded[0].id), "Expired · " + storedSize(seeded[1].id)}));
  EXPECT_EQ(textsOf("privacy-history-when"),
            (QStringList{"Requested " + timeAgoText(seeded[0].requestedAt, clock.nowDateTime()),
                         "Requested about a month ago"}));
  EXPECT_EQ(exportButton()->text(), "Request data export");
  ASSERT_TRUE(shown("privacy-download-row"));
  EXPECT_EQ(textOf("privacy-download-expiry").left(11), "Expires in ");

  click("privacy-export-btn");
  ASSERT_TRUE(waitFor([&] { return !screen->requesting(); }));
  settle();
  EXPECT_EQ(snackText(), "Export requested — we'll notify you when it's ready.");
  EXPECT_EQ(calls("request_data_export"), 1);
  EXPECT_EQ(exportButton()->text(), "Preparing your export…");
  EXPECT_FALSE(exportButton()->isEnabled());
  EXPECT_EQ(textOf("privacy-export-hint"), "This can take a minute");
  // The card follows the latest job, so a queued export takes the download row away although an
  // older one is still ready.
  EXPECT_FALSE(shown("privacy-download-row"));
  EXPECT_EQ(textsOf("privacy-history-title").value(0), "Queued");

  // The backend prepares it; each step arrives as a row change.
  clock.advance(5s);
  // Nothing here calls refresh(), so the change to Ready has to come in over the channel.
  ASSERT_TRUE(waitFor([&] { return textsOf("privacy-history-title").value(0).startsWith("Ready · "); }));
  EXPECT_EQ(textsOf("privacy-history-title").value(0),
            "Ready · " + servedSize(DataExportService::instance().jobs().first().id));
  settle();
  EXPECT_EQ(exportButton()->text(), "Request data export");
  EXPECT_FALSE(exportButton()->isEnabled());  // one export a day
  // Some seconds of the 24 hours have gone by, and the rest is cut to whole hours, which gives 23h
  // and not 24h.
  EXPECT_EQ(textOf("privacy-export-hint"), "Next export available in 23h");
  EXPECT_TRUE(textOf("privacy-download-expiry").startsWith("Expires in "));
  // The new export and the one from three days ago both have a link that still works, so both can
  // be fetched from the history.
  EXPECT_EQ(allShown("privacy-history-download").size(), 2);

  shown<TapTarget>("privacy-download-row")->press();
  settle();
  ASSERT_EQ(links.opened().size(), 1);
  EXPECT_TRUE(links.opened().at(0).path().endsWith(DataExportService::instance().jobs().first().id + ".zip"));
  // From here on the launcher reports failure, so pressing the older export must put its full
  // address on show for copying.
  links.setResult(false);
  allShown<TapTarget>("privacy-history-download").at(1)->press();
  settle();
  EXPECT_EQ(textOf("snack-bar-text"), "Could not open a browser. Copy the address of your download: " +
                                          links.opened().last().toString(QUrl::FullyEncoded));
}

// The demo's export links lie on the local backend, which serves the file
// there as a download; a link with a wrong token or of an expired job gives
// no file.
TEST_F(PrivacyScreenTest, TheExportLinkDownloadsTheFileFromTheLocalBackend) {
  signIn("rider@demo.qorvane.test");
  openPage();
  ASSERT_TRUE(shown("privacy-download-row"));
  shown<TapTarget>("privacy-download-row")->press();
  settle();
  ASSERT_EQ(links.opened().size(), 1);
  const QUrl link = links.opened().at(0);
  // Host and port are both compared, so that the download further down is known to come from this
  // test's own backend.
  EXPECT_EQ(link.host(), backend.url().host());
  EXPECT_EQ(link.port(), backend.url().port());

  net::CurlHttpClient http;
  // Reads the body to its end and returns it with the response, so that status, headers and bytes
  // can be checked together.
  const auto get = [&](const QUrl& address) {
    net::HttpResponse response = run(http.send(net::HttpRequest::plain("GET", address)));
    const QByteArray body = run(response.readAll());
    return std::make_pair(response, body);
  };
  const auto [file, zip] = get(link);
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.headers.valueOr("content-type"), "application/zip");
  EXPECT_TRUE(file.headers.valueOr("content-disposition").startsWith("attachment; filename="))
      << file.headers.valueOr("content-disposition").toStdString();
  EXPECT_TRUE(zip.startsWith("PK\x03\x04")) << "a zip archive";
  EXPECT_TRUE(zip.contains(kTomas.toUtf8())) << "of the rider's own rows";
  // The page lists the export with the size of the file it downloads, and a
  // second download is the same file.
  EXPECT_EQ(textsOf("privacy-history-title").value(0), "Ready · " + privacyFormatBytes(zip.size()));
  EXPECT_EQ(get(link).second, zip);

  QUrl forged = link;
  // setQuery() replaces the query and leaves the path alone. The file named is still a real one,
  // so the refusal is down to the token.
  forged.setQuery(QStringLiteral("token=0"));
  EXPECT_EQ(get(forged).first.status, 400);
  clock.advance(std::chrono::hours(24 * 5));  // past its seven days
  EXPECT_EQ(get(link).first.status, 400);
  http.close(true);
}

// A read started for one rider that answers after another signed in is
// dropped; the next rider's list and channel are their own.
TEST_F(PrivacyScreenTest, TwoRidersInTurnSeeOnlyTheirOwnExports) {
  // Holds the manager's first read of the exports, to be answered once the other rider has signed
  // in.
  backend.stallReplies(QStringLiteral("/rest/v1/data_export_jobs"), 1);
  signIn("manager@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // Subscribed before the first read answered.
  EXPECT_TRUE(waitFor([&] { return subscribed(kMara); }));
  switchTo("rider@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return !DataExportService::instance().loading() && subscribed(kTomas); }));
  backend.releaseStalled();  // Mara's answer comes late
  settle();
  // Gives the late answer a second of virtual time to reach the list, so the check below does not
  // pass merely by looking too early.
  clock.advance(1s);
  settle();
  EXPECT_EQ(jobIds(), (QStringList{"8e000000-0000-4000-8000-000000000003", "8e000000-0000-4000-8000-000000000004"}));
  // The backend hears of the closed channel in its own time, so this is waited for and not read
  // once.
  EXPECT_TRUE(waitFor([&] { return !subscribed(kMara); }));
  openPage();
  EXPECT_EQ(allShown("privacy-history-row").size(), 2);

  // A change of Mara's rows reaches nobody signed in now.
  switchTo("manager@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return !DataExportService::instance().loading() && subscribed(kMara); }));
  EXPECT_EQ(jobIds(), (QStringList{"8e000000-0000-4000-8000-000000000001", "8e000000-0000-4000-8000-000000000002"}));
  EXPECT_TRUE(waitFor([&] { return !subscribed(kTomas); }));
  // Her seeded export, still being prepared, turns ready over the channel.
  clock.advance(5s);
  // As there is no refresh() here either, the new status shows that her own channel is live after
  // two changes of rider.
  ASSERT_TRUE(waitFor([&] { return DataExportService::instance().latestJob()->status == DataExportStatus::ready; }));
  settle();
  EXPECT_TRUE(shown("privacy-download-row"));
  // Attaching again for the same rider opens no second channel.
  run(DataExportService::instance().attach(), &clock);
  // The check wants exactly one subscriber, so a second channel would fail it.
  EXPECT_TRUE(subscribed(kMara));
}

TEST_F(PrivacyScreenTest, TheExportCardFollowsTheLatestJob) {
  // One job as the service would find it, followed by what the card must then show.
  struct Case {
    const char* status;
    // Seconds since the request, which decide how much of the 24-hour wait is left.
    qint64 ago;
    const char* url;
    // Seconds from now; a negative value lies in the past, and nullopt leaves the expiry out.
    std::optional<qint64> expiresIn;
    const char* label;
    bool enabled;
    const char* hint;  // "": none
    bool download;
  };
  // The wait is 24 hours from the request. A failure 90 minutes ago leaves 22 h 30 min, shown as
  // 22h; a ready job from 23 h 30 min ago leaves 30m. After 25 hours a failed job no longer holds
  // the button or shows a hint. The last three cases are past the wait and differ only in a link
  // that cannot be offered.
  const Case cases[] = {
      {nullptr, 0, nullptr, std::nullopt, "Request data export", true, "", false},
      {"pending", 60, nullptr, std::nullopt, "Preparing your export…", false, "This can take a minute", false},
      {"failed", 90 * 60, nullptr, std::nullopt, "Try again in 22h", false,
       "Last attempt failed. Contact support if this keeps happening.", false},
      {"failed", 25 * 3600, nullptr, std::nullopt, "Request data export", true, "", false},
      {"ready", 23 * 3600 + 30 * 60, "https://files.example/a.zip", std::nullopt, "Request data export", false,
       "Next export available in 30m", true},
      {"ready", 2 * 86400, "https://files.example/a.zip", -60, "Request data export", true, "", false},
      {"ready", 2 * 86400, "http://files.example/a.zip", 3600, "Request data export", true, "", false},
      {"ready", 2 * 86400, "file:///home/me/a.zip", 3600, "Request data export", true, "", false},
  };
  signIn("rider@demo.qorvane.test");
  for (const Case& c : cases) {
    setJobs(c.status ? QJsonArray{job("j1", kTomas, c.status, c.ago, c.url, c.expiresIn)} : QJsonArray{});
    // Refreshed before the page opens, so that the page starts from this case's row and not from
    // the one before.
    run(DataExportService::instance().refresh(), &clock);
    openPage();
    const std::string what = std::string(c.status ? c.status : "none") + " " + std::to_string(c.ago);
    EXPECT_EQ(exportButton()->text(), QString::fromUtf8(c.label)) << what;
    EXPECT_EQ(exportButton()->isEnabled(), c.enabled) << what;
    EXPECT_EQ(textOf("privacy-export-hint"), QString::fromUtf8(c.hint)) << what;
    // The card and the history have to agree: a link that has expired or is not https is offered
    // in neither place.
    EXPECT_EQ(shown("privacy-download-row") != nullptr, c.download) << what;
    EXPECT_EQ(shown("privacy-history-download") != nullptr, c.download) << what;
    // The empty notice depends on there being no job at all, not on there being no download.
    EXPECT_EQ(shown("privacy-history-empty") != nullptr, c.status == nullptr) << what;
    closePage();
  }
  // Twenty-five jobs on the server show as the newest twenty.
  QJsonArray many;
  // Job j0 is two days old and j24 is twenty-six, so the numbering runs from newest to oldest.
  for (int i = 0; i < 25; ++i) many.append(job(qPrintable(QStringLiteral("j%1").arg(i)), kTomas, "expired", 86400 * (i + 2)));
  // The other rider's job is a minute old, newer than the rest, so it would stand first if the
  // list took in rows of other riders.
  many.append(job("theirs", kMara, "ready", 60, "https://files.example/b.zip"));
  setJobs(many);
  run(DataExportService::instance().refresh(), &clock);
  EXPECT_EQ(jobIds().size(), 20);
  EXPECT_EQ(jobIds().first(), "j0");
  EXPECT_FALSE(jobIds().contains("theirs"));
}

TEST_F(PrivacyScreenTest, ARequestThatWentSaysSoEvenWhenTheReloadFailsAndARefusalIsNamed) {
  signIn("rider@demo.qorvane.test");
  setJobs({});
  run(DataExportService::instance().refresh(), &clock);
  openPage();
  // No count is given, so the fault lasts until clearFaults(). It covers reading the jobs and not
  // the procedure that requests one, so the request goes through and the reload after it fails.
  backend.failWith(QStringLiteral("/rest/v1/data_export_jobs"), 500, R"({"message":"boom"})");
  click("privacy-export-btn");
  ASSERT_TRUE(waitFor([&] { return !screen->requesting(); }));
  settle();
  EXPECT_EQ(snackText(), "Export requested — we'll notify you when it's ready.");
  EXPECT_FALSE(snackIsFailure());
  backend.clearFaults();
  // The backend refuses a second one within the day.
  EXPECT_THROW(run(DataExportService::instance().requestExport(), &clock), DataExportRateLimited);
  // Emptied again because the job just requested would keep the button disabled for a day, and the
  // press below would do nothing.
  setJobs({});
  run(DataExportService::instance().refresh(), &clock);
  settle();
  // Makes the procedure refuse while the page's own list allows a request. The page must turn the
  // short error text into its own sentence about the limit.
  backend.onRpc(QStringLiteral("request_data_export"), [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("rate limited"));
  });
  click("privacy-export-btn");
  ASSERT_TRUE(waitFor([&] { return !screen->requesting(); }));
  settle();
  EXPECT_EQ(snackText(), "You can only request one export per 24 hours.");
  EXPECT_FALSE(snackIsFailure());  // the plain bar
}

TEST_F(PrivacyScreenTest, ARiderRequestsDeletionAfterTypingDeleteAndKeepsTheAccount) {
  signIn("rider@demo.qorvane.test");
  openPage();
  ASSERT_TRUE(shown("delete-account-btn"));
  // Dismissing the dialog either way asks nothing.
  for (bool byCancel : {true, false}) {
    click("delete-account-btn");
    ASSERT_TRUE(waitFor([&] { return shown("delete-account-field") != nullptr; }));
    if (byCancel)
      click("delete-account-dialog-cancel");
    else
      topLayer()->dismiss(QorModal::DismissBy::escape);
    // The dialog leaves over a stretch of virtual time, so the clock has to move before the wait
    // for the layer to go.
    clock.advance(400ms);
    ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  }
  EXPECT_EQ(calls("fn_request_erasure"), 0);

  click("delete-account-btn");
  ASSERT_TRUE(waitFor([&] { return shown("delete-account-field") != nullptr; }));
  // The field follows the rule of isDeletionConfirmation(): a near miss or an empty text keeps the
  // confirm button disabled.
  for (const char* no : {"delete", "Delete", "DELETE!", ""}) {
    type("delete-account-field", QString::fromLatin1(no));
    EXPECT_FALSE(enabled("delete-account-confirm")) << no;
  }
  // A blank in front and a line break behind are forgiven, so this text enables the button.
  type("delete-account-field", " DELETE\n");
  expectLayerFits(QStringLiteral("privacy_delete_dialog"));
  click("delete-account-confirm");
  ASSERT_TRUE(waitFor([&] { return shown("account-deletion-requested") != nullptr; }));
  settle();
  ASSERT_TRUE(openErasure(kTomas));
  // The page names a local calendar day. The 30 days are added to the moment first, and the sum is
  // then turned into local time, since near midnight the day depends on the zone.
  const QDate erasure = clock.nowDateTime().addSecs(30LL * 86400).toLocalTime().date();
  EXPECT_EQ(textOf("account-deletion-date"), "Your account and personal data will be permanently erased on " +
                                                 ymd(erasure) + ". Changed your mind? You can keep your account until then.");

  // Opening the page again reads the pending request from the backend.
  closePage();
  openPage();
  ASSERT_TRUE(shown("account-deletion-requested"));
  // One failure only: the first press leaves the request open and shows the error, and a second
  // press on the same button then succeeds.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_cancel_my_erasure"), 500, R"({"message":"boom"})", 1);
  click("account-deletion-cancel");
  ASSERT_TRUE(waitFor([&] { return shown("account-deletion-cancel-error") != nullptr; }));
  EXPECT_EQ(textOf("account-deletion-cancel-error"),
            "Could not cancel here. Contact Qorvane Dizuro support and they will cancel it for you.");
  click("account-deletion-cancel");
  ASSERT_TRUE(waitFor([&] { return shown("account-deletion-idle") != nullptr; }));
  // Checked in the backend as well, so that the idle state is not just the page's own belief.
  EXPECT_FALSE(openErasure(kTomas));
}

TEST_F(PrivacyScreenTest, ATakenRequestWhoseReadFailsCountsFromNowAndAnOwnerIsToldWhy) {
  signIn("newcomer@demo.qorvane.test");
  openPage();
  // The newcomer's open request is the one the admin console lists.
  ASSERT_TRUE(shown("account-deletion-requested"));
  // The open request has to be cancelled first, because the button that asks for deletion is not
  // on show while one is pending.
  click("account-deletion-cancel");
  ASSERT_TRUE(waitFor([&] { return shown("account-deletion-idle") != nullptr; }));

  // Reading the state fails from here until clearFaults(), but the request itself gets through.
  // The page then has to treat it as taken and count the 30 days from the present, without an
  // error and without offering the button again.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_rider_private_status"), 500, R"({"message":"boom"})");
  click("delete-account-btn");
  ASSERT_TRUE(waitFor([&] { return shown("delete-account-field") != nullptr; }));
  type("delete-account-field", "DELETE");
  click("delete-account-confirm");
  ASSERT_TRUE(waitFor([&] { return shown("account-deletion-requested") != nullptr; }));
  EXPECT_FALSE(shown("account-deletion-error"));
  EXPECT_FALSE(shown("delete-account-btn"));
  EXPECT_TRUE(textOf("account-deletion-date").contains(ymd(clock.nowDateTime().addDays(30).toLocalTime().date())));
  EXPECT_TRUE(openErasure(kIne));
  backend.clearFaults();
  closePage();

  // The manager owns a team, so the backend turns her request down with a text of its own.
  switchTo("manager@demo.qorvane.test");
  openPage();
  click("delete-account-btn");
  ASSERT_TRUE(waitFor([&] { return shown("delete-account-field") != nullptr; }));
  type("delete-account-field", "DELETE");
  click("delete-account-confirm");
  ASSERT_TRUE(waitFor([&] { return shown("account-deletion-error") != nullptr; }));
  // Only the opening is compared, because the rest of the sentence depends on the team in the demo
  // data.
  EXPECT_TRUE(textOf("account-deletion-error").startsWith("You own "));
  // After a refusal the page stays as it was: the button is still there, and the backend has no
  // open request.
  EXPECT_TRUE(shown("delete-account-btn"));
  EXPECT_FALSE(openErasure(kMara));
}

TEST_F(PrivacyScreenTest, TheShellsConsentPromptAsksOnceAndRecordsForTheRiderItAsked) {
  FeatureRegistry::instance().clear();
  // Installed here because runConsentHook() asks the shell's hooks for the check instead of
  // calling it directly.
  installPrivacyFeature(FeatureRegistry::instance());
  // Tomas accepted the versions in force: nothing shows.
  signIn("rider@demo.qorvane.test");
  runConsentHook();
  EXPECT_EQ(calls("fn_consent_required"), 1);
  EXPECT_FALSE(shown("consent-sheet"));
  runConsentHook();
  EXPECT_EQ(calls("fn_consent_required"), 2);  // a "no" is asked again

  switchTo("manager@demo.qorvane.test");
  runConsentHook();
  ASSERT_TRUE(waitFor([&] { return shown("consent-sheet") != nullptr; }));
  EXPECT_EQ(textOf("consent-updated"), "We updated our privacy policy on 16 October 2026. What changed:");
  expectLayerFits(QStringLiteral("privacy_consent_sheet"));
  // The first attempt to record fails. The sheet has to stay open with both buttons enabled, so
  // that the same press can be tried again.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_record_consent"), 500, R"({"message":"boom"})", 1);
  click("consent-accept");
  ASSERT_TRUE(waitFor([&] { return shown("consent-error") != nullptr; }));
  EXPECT_EQ(textOf("consent-error"), "Could not save that. Please try again.");
  EXPECT_TRUE(enabled("consent-accept") && enabled("consent-not-now"));
  click("consent-accept");
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  QStringList recorded;
  // Type and version are joined into one text, so the check below cannot pass on the right version
  // under the wrong type.
  for (const QJsonObject& r : consentRows(kMara)) recorded << r.value("consent_type").toString() + " " + r.value("version").toString();
  EXPECT_TRUE(recorded.contains("terms 2026-05-04") && recorded.contains("privacy 2026-10-16")) << recorded.join(", ").toStdString();
  // Taken at this point because earlier riders and prompts have added to the count; what matters
  // is that it does not grow afterwards.
  const int asked = calls("fn_consent_required");
  runConsentHook();
  EXPECT_EQ(calls("fn_consent_required"), asked);  // prompted once in this run
  FeatureRegistry::instance().clear();
}

TEST_F(PrivacyScreenTest, TheConsentSheetClosesWhenAnotherRiderSignsInAndRecordsNothingForThem) {
  signIn("manager@demo.qorvane.test");
  // Calls the check directly, so no feature has to be installed for the hook.
  startDetached(runConsentCheck(window.get()));
  ASSERT_TRUE(waitFor([&] { return shown("consent-sheet") != nullptr; }));
  const qsizetype tomasBefore = consentRows(kTomas).size();
  // Signs in over the running session with no sign-out between, so the open sheet has to notice
  // the change of rider by itself.
  run(SupabaseService::client().auth().signInWithPassword("rider@demo.qorvane.test", "demo-league"), &clock);
  clock.advance(400ms);
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  EXPECT_EQ(calls("fn_record_consent"), 0);
  EXPECT_EQ(consentRows(kTomas).size(), tomasBefore);
  // Accepting on behalf of a rider who is no longer signed in records nothing.
  EXPECT_ANY_THROW(run(ConsentService::instance().recordFor(kMara), &clock));
  // Still zero after the exception: the rider is compared before a request goes out, not left for
  // the backend to refuse.
  EXPECT_EQ(calls("fn_record_consent"), 0);
  // "Not now" closes and records nothing.
  switchTo("manager@demo.qorvane.test");
  // The prompt comes once per run, and this rider has already seen it, so the service has to
  // forget that before the sheet can show again.
  ConsentService::instance().resetForTesting();
  startDetached(runConsentCheck(window.get()));
  ASSERT_TRUE(waitFor([&] { return shown("consent-sheet") != nullptr; }));
  click("consent-not-now");
  clock.advance(400ms);
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
  EXPECT_EQ(calls("fn_record_consent"), 0);
}

// A message shown while the consent sheet is open (a legal link no browser
// opened) stands above the sheet: "Not now" and "I accept" stay clear and the
// message stays within reach, at every width and in both palettes.
TEST_F(PrivacyScreenTest, AMessageOverTheConsentSheetLeavesItsButtonsClear) {
  signIn("manager@demo.qorvane.test");
  // Reports that no browser opened, which makes a press on a legal link raise the message this
  // test is about.
  legalUrlOpener() = [](const QUrl&) { return false; };
  // The message and the buttons sit in different parents, so their rectangles can be compared only
  // after both are mapped to the screen.
  const auto globalRect = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
  for (const QSize size : {QSize(600, 700), QSize(900, 800), QSize(1400, 900)}) {
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      const std::string at = std::to_string(size.width()) + (palette->isDark() ? " dark" : " light");
      QorColors::activate(*palette);
      window->resize(size);
      settle();
      // Three widths in two palettes make six rounds with the same rider. Without the reset the
      // sheet would show in the first round alone.
      ConsentService::instance().resetForTesting();
      startDetached(runConsentCheck(window.get()));
      ASSERT_TRUE(waitFor([&] { return shown("consent-sheet") != nullptr; })) << at;
      // Lets the sheet finish coming in, so that positions are measured at rest.
      clock.advance(400ms);
      settle();
      click("legal-privacy-link");
      settle();
      ASSERT_TRUE(textOf("snack-bar").startsWith("Could not open the page. It is at https://")) << at;
      QWidget* bar = shown("snack-bar");
      ASSERT_NE(bar, nullptr);
      for (const char* key : {"consent-not-now", "consent-accept"}) {
        QWidget* button = shown(key);
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(globalRect(bar).intersects(globalRect(button))) << key << " at " << at;
      }
      // geometry() counts from the widget's parent, so the bar is taken here as a direct child of
      // the window.
      EXPECT_TRUE(window->rect().contains(bar->geometry())) << at;
      // On top of the sheet's scrim: a press on the message reaches it.
      QWidget* under = window->childAt(bar->geometry().center());
      // childAt() gives the innermost widget, which may be a label inside the message, so a
      // descendant of the bar counts as well as the bar itself.
      EXPECT_TRUE(under == bar || bar->isAncestorOf(under)) << at;
      grabAsShown(QStringLiteral("privacy_consent_sheet_message_%1_%2")
                      .arg(size.width())
                      .arg(palette->isDark() ? "dark" : "light"));
      // The message was raised for the sheet: closing the sheet takes it away.
      const QPointer<QWidget> tracked(bar);
      click("consent-not-now");
      clock.advance(400ms);
      ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; })) << at;
      settle();
      // The plain pointer may dangle by now, while the QPointer turns null once the message has
      // been deleted.
      EXPECT_TRUE(waitFor([&] { return tracked.isNull(); })) << at;
      // Clears the way for the next round even if the check above has failed.
      hideSnackBar(window.get());
      settle();
    }
  }
}

TEST_F(PrivacyScreenTest, TheConsentsCardAndTheLegalLinks) {
  signIn("manager@demo.qorvane.test");
  openPage();
  // The date between the two parts comes from the demo data, so only the start and the end of the
  // line are compared.
  EXPECT_EQ(textOf("consent-state-terms").left(7), "Agreed ");
  EXPECT_TRUE(textOf("consent-state-terms").endsWith("(version 2026-05-04)"));
  // The privacy version she agreed to is older than the one in force, which is why the consent
  // prompt opens for her in the tests above.
  EXPECT_TRUE(textOf("consent-state-privacy").endsWith("(version 2026-01-12)"));
  // What her switches and the staff's pages show she shares: her power
  // numbers (withdrawn once, agreed again) and her training numbers.
  EXPECT_EQ(textOf("consent-state-zwift_power").left(7), "Agreed ");
  EXPECT_EQ(textOf("consent-state-intervals_share").left(7), "Agreed ");
  EXPECT_EQ(textOf("consent-state-public_listing"), "Not agreed");  // she has not chosen
  EXPECT_EQ(allShown("consent-state-intervals_share").size(), 1);
  closePage();
  // Tomas lets his name stand on the team's public page: agreed, as his switch says.
  switchTo("rider@demo.qorvane.test");
  openPage();
  EXPECT_EQ(textOf("consent-state-public_listing").left(7), "Agreed ");
  EXPECT_EQ(textOf("consent-state-intervals_share").left(7), "Agreed ");
  closePage();

  // A failed load offers "Try again", which loads again.
  int loads = 0;
  // co_return makes this lambda a coroutine, so the first call's exception is kept in the task and
  // comes out where the page awaits it, like a failed request. The second call answers with an
  // empty list.
  loadMyConsents() = [&loads]() -> QCoro::Task<QList<ConsentRecord>> {
    if (++loads == 1) throw std::runtime_error("offline");
    co_return QList<ConsentRecord>{};
  };
  openPage();
  EXPECT_EQ(textOf("your-consents-error"), "Could not load your consent records.");
  click("your-consents-retry");
  // An empty list is a good answer and not an error: the page says that nothing is recorded, and
  // the terms read as not agreed.
  ASSERT_TRUE(waitFor([&] { return shown("consents-not-recorded") != nullptr; }));
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(textOf("consent-state-terms"), "Not agreed");

  QList<QUrl> asked;
  // Records the address and reports success, so these two presses raise no message.
  legalUrlOpener() = [&asked](const QUrl& url) {
    asked << url;
    return true;
  };
  click("legal-privacy-link");
  click("legal-terms-link");
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked[0].toString().endsWith("/legal/privacy.html"));
  EXPECT_TRUE(asked[1].toString().endsWith("/legal/terms.html"));
  EXPECT_EQ(asked[0].scheme(), asked[1].scheme());
  // Refuses from here on. The address recorded by the first press serves as the expected text of
  // the message.
  legalUrlOpener() = [](const QUrl&) { return false; };
  click("legal-privacy-link");
  settle();
  EXPECT_EQ(textOf("snack-bar"), "Could not open the page. It is at " + asked[0].toString());
  EXPECT_EQ(shown("snack-bar-action"), nullptr) << "the line gives the address; no Copy";
  EXPECT_TRUE(textOf("privacy-discord-presence").contains("\"on radio\""));
}

TEST_F(PrivacyScreenTest, ThePageRendersAtThreeWidthsInBothPalettes) {
  signIn("rider@demo.qorvane.test");
  // Each of the six rounds opens a page of its own and closes it again, so no layout is carried
  // over from another width or palette.
  for (int width : {600, 900, 1400}) {
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      QorColors::activate(*palette);
      // Palette and width are set before the page opens, so it is laid out for them from the
      // start.
      window->resize(width, 2600);
      openPage();
      for (QLabel* label : screen->findChildren<QLabel*>())
        if (label->isVisible()) {
          // Maps the label's right edge into the page: a label at x 20 that is 560 wide ends at
          // 580, inside a width of 600. A larger result would mean text running out of the page.
          // Hidden labels are left out, as they take no room on show.
          EXPECT_LE(label->mapTo(screen, QPoint(label->width(), 0)).x(), width) << width;
        }
      grabAsShown(QStringLiteral("privacy_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
      closePage();
    }
  }
}

}  // namespace
}  // namespace qor::test
