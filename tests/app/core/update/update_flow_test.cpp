#include "app/core/shell/shell_services.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/update/manifest_fetcher.h"
#include "app/core/update/update_install.h"
#include "app/core/update/views/update_gates.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/net/curl_http_client.h"
#include "tests/app/core/update/update_fixture.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_update.h"

#include <QCryptographicHash>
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
    ASSERT_TRUE(backend.listen());
    test::installFakeUpdateServer(backend);
    installUpdate(FeatureRegistry::instance());
  }
  void TearDown() override {
    ShellHooks::instance().updateCheck = {};
    ShellHooks::instance().whatsNewCheck = {};
    test::UpdateTest::TearDown();
  }
  void publishAt(const QString& path) {
    const QString address = backend.url().toString() + path;
    updateEnvironment().fetch = [this, address]() -> QCoro::Task<std::optional<UpdateManifest>> {
      ++fetches;
      ManifestFetcher fetcher(address, http);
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
    test::waitUntil([&] { return *done || QorModal::topmost(&window) || window.findChild<BlockingPage*>(); });
    settle();
    return done;
  }

  test::FakeBackend backend;
  std::shared_ptr<net::HttpClient> http = std::make_shared<net::CurlHttpClient>();
};

TEST_F(UpdateFlowTest, TheNewerReleaseIsOfferedAndLaterPutsItOff) {
  publishAt("/updates/manifest.json");
  auto done = shellCheck();
  ASSERT_TRUE(QorModal::topmost(&window));
  EXPECT_EQ(test::findShown<QLabel>(&window, "update-sheet-title")->text(), QStringLiteral("Update available \u2014 v0.7.0"));
  test::findShown<QPushButton>(&window, "update-sheet-later")->click();
  settle();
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
  ASSERT_EQ(applied, QStringList{"0.7.0"});
  EXPECT_FALSE(*done);
  EXPECT_TRUE(test::findShown<ForcedUpdateGate>(&window, "update-required-gate"));
}

TEST_F(UpdateFlowTest, TheCurrentReleaseAndAnUnreachableServerAreToldApartByHand) {
  publishAt("/updates/current/manifest.json");
  auto done = std::make_shared<bool>(false);
  startDetached([](QWidget* w, std::shared_ptr<bool> d) -> QCoro::Task<> {
    co_await runUpdateCheck(w, true);
    *d = true;
  }(&window, done));
  ASSERT_TRUE(test::waitUntil([&] { return *done; }));
  EXPECT_EQ(snack(), QStringLiteral("You're on the latest version (0.6.1)."));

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

TEST_F(UpdateFlowTest, ATamperedInstallerFailsItsHash) {
  const QByteArray good = QCryptographicHash::hash(test::fakeInstallerBytes(), QCryptographicHash::Sha256).toHex();
  const QJsonObject tampered =
      test::fakeReleaseManifest(backend.url().toString(), platformName(), "0.7.0", "0.6.1", true);
  const QString listed = tampered["platforms"][platformName()]["bundle_sha256"].toString();
  EXPECT_FALSE(installerMatches(good, listed));
  const QJsonObject honest = test::fakeReleaseManifest(backend.url().toString(), platformName(), "0.7.0", "0.6.1");
  EXPECT_TRUE(installerMatches(good, honest["platforms"][platformName()]["bundle_sha256"].toString()));
  EXPECT_FALSE(installerMatches(good, QString()));
}

}  // namespace
}  // namespace qor
