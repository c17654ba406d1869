// Which stack asks for the release manifest: the update server's silence is
// not the league backend's, so it never raises the app-wide connection banner.
#include "app/core/backend/connection_status.h"
#include "app/core/constants/build_settings.h"
#include "app/core/update/manifest_fetcher.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_update.h"

#include <QTcpServer>

namespace qor {
namespace {

class ManifestTransportTest : public test::FakeBackendServiceTest {
 protected:
  void TearDown() override {
    qunsetenv("QOR_UPDATE_MANIFEST_URL");
    BuildSettings::reload();
    test::FakeBackendServiceTest::TearDown();
  }
  std::optional<UpdateManifest> fetchFrom(const QString& address) {
    qputenv("QOR_UPDATE_MANIFEST_URL", address.toUtf8());
    BuildSettings::reload();
    ManifestFetcher fetcher;
    return test::run(fetcher.fetch(), &clock, 20000);
  }
  // A loopback port that nothing listens on.
  static quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
  }
};

TEST_F(ManifestTransportTest, AnUnreachableUpdateServerIsNotAnUnreachableBackend) {
  // Long past the grace of the last answer the backend gave.
  clock.advance(std::chrono::seconds(30));
  const QString address = QStringLiteral("http://127.0.0.1:%1/desktop/manifest.json").arg(closedPort());
  EXPECT_FALSE(fetchFrom(address).has_value());
  EXPECT_FALSE(status.isOffline()) << "the league backend still answers";
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/desktop/")).isEmpty());
}

TEST_F(ManifestTransportTest, AManifestOnTheBackendComesOverTheBackendsOwnStack) {
  test::installFakeUpdateServer(backend);
  const std::optional<UpdateManifest> manifest = fetchFrom(backend.url().toString() + "/updates/manifest.json");
  ASSERT_TRUE(manifest.has_value());
  EXPECT_EQ(manifest->version, QStringLiteral("0.7.0"));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/updates/manifest.json")).size(), 1);
  EXPECT_FALSE(status.isOffline());
}

}  // namespace
}  // namespace qor
