// The kit's images end to end against the fake backend's team-assets bucket:
// through the app image loader that start-up installs, and through the app's
// one HTTP stack where a kit picture is exported.
#include "app/core/kit/kit_image_loader.h"
#include "app/core/constants/build_settings.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/team_identity/kit/kit_exporter.h"
#include "app/core/kit/kit_install.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/backend/connection_reporting_client.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/qor_image_fetch.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/ui/image/image_loader.h"
#include "tests/app/core/kit/kit_test_kits.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qor {
namespace {

QByteArray png(const QImage& image) { return test::pngBytes(image); }

// The app's stack with a note of every path sent through it.
class NotingClient final : public net::HttpClient {
 public:
  // The path list is shared with the fixture, which still reads it after this client has been
  // moved into the service.
  NotingClient(std::unique_ptr<net::HttpClient> inner, std::shared_ptr<QStringList> paths)
      : inner_(std::move(inner)), paths_(std::move(paths)) {}
  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override {
    // Noted before the request is moved on, and without the query, so the tests can count exact
    // paths.
    paths_->append(request.url.path());
    return inner_->send(std::move(request));
  }
  void close(bool force, std::function<void()> onClosed) override { inner_->close(force, std::move(onClosed)); }

 private:
  std::unique_ptr<net::HttpClient> inner_;
  std::shared_ptr<QStringList> paths_;
};

// Puts the app's global services on top of a local fake backend and takes them down again. The
// globals point at members of this fixture, so TearDown has to release them before the members are
// destroyed.
class KitImageLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionStatus::setInstanceForTesting(&status);
    setPrefsForTesting(&prefs);
    // If the server can't start, SetUp ends here and the test body is skipped, but TearDown still
    // runs.
    ASSERT_TRUE(backend.listen());
    qputenv("QOR_BACKEND_URL", backend.url().toString().toUtf8());
    // The settings are read again after the variable changes; TearDown does the same once it is
    // unset.
    BuildSettings::reload();
    backend.storage().addBucket(QStringLiteral("team-assets"), true);
    backend.storage().putObject(QStringLiteral("team-assets"), QStringLiteral("team-1/logo.png"),
                                png(test::testSponsorLogo()), "image/png");
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;
    // Wraps the app's real stack, so a fetch that goes round it reaches the server without
    // appearing in sent.
    options.http = std::make_unique<NotingClient>(createAppHttpStack(), sent);
    // The options are moved away here, so everything has to be set on them before.
    test::run(SupabaseService::initializeWith(std::move(options)));
    QorImageLoaderOptions images;
    // A temporary folder for each test, so a logo cached on disk by one can't answer the request
    // of another.
    images.diskCacheFolder = cache.filePath(QStringLiteral("images"));
    // This installs only the app's loader. Kit images go through it once a test has run the kit's
    // own start-up step.
    installQorImageLoader(images);
  }
  void TearDown() override {
    // The kit's loader is cleared first, as it would otherwise stay set for the next test.
    setKitImageLoader({});
    registry.clear();
    ImageLoader::install(nullptr);
    SupabaseService::resetForTesting();
    // Lets pending events run while the preferences and the connection status are still in place.
    test::pumpEvents();
    qunsetenv("QOR_BACKEND_URL");
    BuildSettings::reload();
    setPrefsForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
  }

  QString logoUrl() const { return teamAssetsPrefix() + QStringLiteral("team-1/logo.png"); }
  // Counts what the server received, whichever client sent it, whereas sent holds only what passed
  // through the app's stack.
  int logoRequests() const {
    return int(backend.requestsTo(QStringLiteral("/storage/v1/object/public/team-assets/team-1/logo.png")).size());
  }

  ConnectionStatus status;
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  test::FakeBackend backend;
  QTemporaryDir cache;
  std::shared_ptr<QStringList> sent = std::make_shared<QStringList>();
  FeatureRegistry registry;
};

TEST_F(KitImageLoadingTest, AfterTheKitsInstallEveryViewSharesOneDownloadOfALogo) {
  installKit(registry);
  // installKit registers with the registry; the loader is in use only after this step has run.
  test::run(registry.runStartup(StartupStep::fontFetchingOff));

  const std::optional<QImage> first = test::run(loadKitImage(logoUrl()));
  ASSERT_TRUE(first);
  // The matching size shows that the picture was really decoded, not just downloaded.
  EXPECT_EQ(first->size(), test::testSponsorLogo().size());
  EXPECT_TRUE(test::run(loadKitImage(logoUrl())));
  EXPECT_EQ(logoRequests(), 1) << "the second view's logo comes from the loader's cache";
  EXPECT_TRUE(sent->contains(QStringLiteral("/storage/v1/object/public/team-assets/team-1/logo.png")))
      << "through the app's stack";

  // Still only the team-assets bucket, and a missing logo is none.
  EXPECT_FALSE(test::run(loadKitImage(backend.url().toString() + QStringLiteral("/storage/v1/object/public/x/a.png"))));
  // An object that is not in the bucket gives an empty result and no exception.
  EXPECT_FALSE(test::run(loadKitImage(teamAssetsPrefix() + QStringLiteral("team-1/gone.png"))));
}

TEST_F(KitImageLoadingTest, ExportAndTheUncachedLoadFetchThroughTheAppsOneStack) {
  // Before start-up installs the loader: fetched and decoded directly, on the app's stack.
  EXPECT_TRUE(test::run(loadKitImage(logoUrl())));
  EXPECT_EQ(sent->count(QStringLiteral("/storage/v1/object/public/team-assets/team-1/logo.png")), 1);

  // The crest is the logo and the chest shows the crest, so drawing this kit can't do without
  // fetching the logo.
  const QJsonObject identity{
      {"colors", QJsonObject{{"primary", "#1D3557"}, {"secondary", "#E63946"}, {"accent", "#F1FAEE"}}},
      {"crest", QJsonObject{{"mode", "logo"}}},
      {"kit", QJsonObject{{"source", "custom"}, {"template", "halves"}, {"logos", QJsonObject{{"chest", "crest"}}}}}};
  const KitPictures pictures = test::run(KitPictureRenderer::instance().render(
      TeamIdentity::fromJson(identity, QStringLiteral("Harbour Wheelers"), {.tag = QStringLiteral("HW"), .logoUrl = logoUrl()}),
      std::nullopt));
  EXPECT_FALSE(pictures.front.isEmpty());
  // The count rises from 1 to 2 because nothing cached the first load.
  EXPECT_EQ(sent->count(QStringLiteral("/storage/v1/object/public/team-assets/team-1/logo.png")), 2)
      << "the exporter's fetch went through the app's stack, not one of its own";
  // The server saw as many requests as the noting client, so no other client fetched the logo.
  EXPECT_EQ(logoRequests(), 2);
}

}  // namespace
}  // namespace qor
