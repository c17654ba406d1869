/*
 * Runs the update check through the shell's hook, or directly as a hand check, against a local
 * backend that serves release manifests over HTTP. Each test publishes a manifest path, starts a
 * run, waits until it ends or stops at a sheet or gate, and then checks the window, the store or
 * the requests the backend received. Network replies arrive in real time while the app's timers
 * follow the virtual clock, so tests wait for the first and advance the second.
 */
#include "app/core/shell/shell_services.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/update/manifest_fetcher.h"
#include "app/core/update/update_install.h"
#include "app/core/update/views/update_gates.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/net/curl_http_client.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/core/update/update_fixture.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_update.h"

#include <QJsonDocument>
#include <QPushButton>

namespace qor {
namespace {

using namespace std::chrono_literals;

// The shell's update hook against the local backend's release manifests,
// over real sockets: what a user sees for each manifest it publishes.
class UpdateFlowTest : public test::UpdateTest {
 protected:
  void SetUp() override {
    test::UpdateTest::SetUp();
    // The backend has to listen before its address is used for the manifests and their routes.
    ASSERT_TRUE(backend.listen());
    test::installFakeUpdateServer(backend);
    installUpdate(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The hooks belong to the whole process, so they are emptied here and cannot leak into another
    // test.
    ShellHooks::instance().updateCheck = {};
    ShellHooks::instance().whatsNewCheck = {};
    test::UpdateTest::TearDown();
  }
  void publishAt(const QString& path) {
    // The address is fixed now and copied into the hook, so a later publishAt affects only later
    // fetches.
    const QString address = backend.url().toString() + path;
    updateEnvironment().fetch = [this, address]() -> QCoro::Task<std::optional<UpdateManifest>> {
      ++fetches;
      ManifestFetcher fetcher(address, http);
      // Awaited here and not handed on as a task, because the fetcher lives in this coroutine's
      // frame and must last until the reply is in.
      co_return co_await fetcher.fetch();
    };
  }
  // Runs the shell's hook until it ends or waits on the user.
  std::shared_ptr<bool> shellCheck() {
    auto done = std::make_shared<bool>(false);
    startDetached([](QWidget* w, std::shared_ptr<bool> d) -> QCoro::Task<> {
      co_await ShellHooks::instance().updateCheck(w);
      *d = true;
    }(&window, done));
    // Settling alone is not enough, since the reply comes over a real socket. A run can stop in
    // three ways: it ended, a sheet is open, or a gate covers the window. The result is not
    // checked here, so callers assert the state they expect.
    test::waitUntil([&] { return *done || QorModal::topmost(&window) || window.findChild<BlockingPage*>(); });
    settle();
    return done;
  }

  test::FakeBackend backend;
  // Shared, so a fetcher can keep the client for as long as its request runs.
  std::shared_ptr<net::HttpClient> http = std::make_shared<net::CurlHttpClient>();
};

TEST_F(UpdateFlowTest, TheNewerReleaseIsOfferedAndLaterPutsItOff) {
  publishAt("/updates/manifest.json");
  auto done = shellCheck();
  ASSERT_TRUE(QorModal::topmost(&window));
  EXPECT_EQ(test::findShown<QLabel>(&window, "update-sheet-title")->text(), QStringLiteral("Update available \u2014 v0.7.0"));
  test::findShown<QPushButton>(&window, "update-sheet-later")->click();
  settle();
  // The sheet closes on virtual time, and the run ends only after that.
  clock.advance(1s);
  settle();
  EXPECT_TRUE(*done);
  EXPECT_EQ(store.getString("update_snooze_version"), QStringLiteral("0.7.0"));
}

TEST_F(UpdateFlowTest, TheRequiredReleaseBlocksAndUpdateNowOpensTheInstaller) {
  publishAt("/updates/required/manifest.json");
  auto done = shellCheck();
  ASSERT_TRUE(test::findShown<ForcedUpdateGate>(&window, "update-required-gate"));
  test::findShown<QPushButton>(&window, "update-required-now")->click();
  settle();
  // The fixture's recording hook takes the apply here, so the test checks that the release from
  // the served manifest reaches it.
  ASSERT_EQ(applied, QStringList{"0.7.0"});
  EXPECT_FALSE(*done);
  EXPECT_TRUE(test::findShown<ForcedUpdateGate>(&window, "update-required-gate"));
}

TEST_F(UpdateFlowTest, TheCurrentReleaseAndAnUnreachableServerAreToldApartByHand) {
  publishAt("/updates/current/manifest.json");
  auto done = std::make_shared<bool>(false);
  // Calls the check itself, because the shell's hook has no argument to mark a check as made by
  // hand.
  startDetached([](QWidget* w, std::shared_ptr<bool> d) -> QCoro::Task<> {
    co_await runUpdateCheck(w, true);
    *d = true;
  }(&window, done));
  // Neither manifest in this test should open a sheet, so the end of the run is the one thing to
  // wait for.
  ASSERT_TRUE(test::waitUntil([&] { return *done; }));
  EXPECT_EQ(snack(), QStringLiteral("You're on the latest version (0.6.1)."));

  // The server answers with an error status instead of a manifest. That must not read as being up
  // to date, so the user gets a different sentence.
  backend.failWith(QStringLiteral("/updates/missing/"), 503);
  publishAt("/updates/missing/manifest.json");
  *done = false;
  startDetached([](QWidget* w, std::shared_ptr<bool> d) -> QCoro::Task<> {
    co_await runUpdateCheck(w, true);
    *d = true;
  }(&window, done));
  ASSERT_TRUE(test::waitUntil([&] { return *done; }));
  EXPECT_EQ(snack(), QStringLiteral("Could not check for updates. Try again later."));
}

// The app runs nothing it downloads: "Update now" hands the manifest's
// https installer address to the browser, and a manifest that lists no hash
// still offers its release.
TEST_F(UpdateFlowTest, UpdateOpensTheInstallersAddressInTheBrowserAndDownloadsNothing) {
  RecordingUrlLauncher browser;
  setUrlLauncherForTesting(&browser);
  // Replaces the recording hook with the app's own step, so the press goes all the way to the
  // launcher.
  updateEnvironment().apply = &openInstallerAddress;
  QJsonObject unhashed = test::fakeReleaseManifest(backend.url().toString(), platformName(), "0.7.0", "0.6.1");
  // toObject returns a copy, so the changed entry has to be written back into platforms, and
  // platforms into the manifest, or the hash would still be served.
  QJsonObject platforms = unhashed["platforms"].toObject();
  QJsonObject entry = platforms[platformName()].toObject();
  entry.remove("bundle_sha256");
  platforms[platformName()] = entry;
  unhashed["platforms"] = platforms;
  // The handler keeps its own copy of the manifest and builds the reply anew for each request.
  backend.onRoute("GET", QStringLiteral("/updates/unhashed/manifest.json"), [unhashed](const test::FakeRequest&) {
    return std::optional<test::FakeReply>(
        test::FakeReply::text(QJsonDocument(unhashed).toJson(QJsonDocument::Compact), 200, "application/json"));
  });
  publishAt("/updates/unhashed/manifest.json");
  auto done = shellCheck();
  ASSERT_TRUE(QorModal::topmost(&window)) << "offered without a hash";
  test::findShown<QPushButton>(&window, "update-sheet-update")->click();
  settle();
  clock.advance(1s);
  settle();
  // The backend's own address is plain http, while the manifest lists its installer under https.
  // Swapping the scheme gives the address expected in the browser, with host, port and path
  // unchanged.
  QString installer = backend.url().toString() + QStringLiteral("/updates/qor-setup.bin");
  installer.replace(QStringLiteral("http://"), QStringLiteral("https://"));
  EXPECT_EQ(browser.opened(), QList<QUrl>{QUrl(installer)});
  // The backend records what it is asked for, so an empty list shows that the app never requested
  // the installer.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/updates/qor-setup.bin")).isEmpty()) << "the app downloads nothing";
  // The launcher is a local, so the global pointer to it must not outlast the test.
  setUrlLauncherForTesting(nullptr);
}

// An https installer address is offered on any host; one off https is
// dropped, and then nothing is offered or opened.
TEST_F(UpdateFlowTest, AnInstallerOnAnyHttpsHostIsOfferedAndOneOffHttpsNever) {
  // The first address has a foreign host but uses https. The second has the manifest's own host
  // but plain http, so the scheme decides and not the host.
  const struct {
    QString bundle;
    bool offered;
  } cases[] = {{QStringLiteral("https://elsewhere.example/qor-setup.bin"), true},
               {QString(backend.url().toString() + QStringLiteral("/updates/qor-setup.bin")), false}};
  // The index gives each case its own path, elsewhere-0 and elsewhere-1, so the second cannot be
  // answered by the first one's route.
  for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
    const QString bundle = cases[i].bundle;
    const QString path = QStringLiteral("/updates/elsewhere-%1/manifest.json").arg(i);
    SCOPED_TRACE(bundle.toStdString());
    // Each case starts as a new process, while the preferences carry over.
    UpdateSession::resetForTesting();
    QJsonObject m = test::fakeReleaseManifest(backend.url().toString(), platformName(), "0.7.0", "0.6.1");
    QJsonObject platforms = m["platforms"].toObject();
    QJsonObject entry = platforms[platformName()].toObject();
    entry["bundle_url"] = bundle;
    platforms[platformName()] = entry;
    m["platforms"] = platforms;
    backend.onRoute("GET", path, [m](const test::FakeRequest&) {
      return std::optional<test::FakeReply>(
          test::FakeReply::text(QJsonDocument(m).toJson(QJsonDocument::Compact), 200, "application/json"));
    });
    publishAt(path);
    auto done = std::make_shared<bool>(false);
    startDetached([](QWidget* w, std::shared_ptr<bool> d) -> QCoro::Task<> {
      // Checked by hand because the first case snoozes 0.7.0. A hand check ignores the snooze, so
      // in the second case only the dropped address can explain why nothing is offered.
      co_await runUpdateCheck(w, true);
      *d = true;
    }(&window, done));
    // The offered case stops at its sheet and the other runs to its end, so either one ends the
    // wait.
    test::waitUntil([&] { return *done || QorModal::topmost(&window); });
    settle();
    if (cases[i].offered) {
      ASSERT_TRUE(QorModal::topmost(&window)) << "offered from another host than the manifest's";
      test::findShown<QPushButton>(&window, "update-sheet-later")->click();
      settle();
      clock.advance(1s);
      settle();
      // The run must be over before the next case resets the session.
      ASSERT_TRUE(test::waitUntil([&] { return *done; }));
      continue;
    }
    ASSERT_TRUE(*done);
    EXPECT_FALSE(QorModal::topmost(&window));
    // Without a usable installer address, a newer release is reported in the same words as the
    // current one.
    EXPECT_EQ(snack(), QStringLiteral("You're on the latest version (0.6.1)."));
  }
}

}  // namespace
}  // namespace qor
