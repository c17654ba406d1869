/*
 * Runs the app's start-up against a local fake backend and fake stores, mostly in virtual time.
 * start() drives runStartup() to its end and returns the step names it reported, and the tests
 * then look at the root view, the process-wide services and the requests the backend received.
 * pointAt() has to come before start(), because the backend address is taken from the environment
 * through BuildSettings. The view controller tests go one level up: there the controller begins
 * start-up itself, and the tests pump events until its first frame.
 */
#include "app/main/startup.h"

#include "app/core/audio/audio_player.h"
#include "app/core/constants/build_settings.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/supabase_service.h"
#include "app/main/app_root.h"
#include "app/main/view_controller.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/ui/image/image_loader.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QBuffer>
#include <QTcpServer>
#include <QUuid>
#include <QWidget>

using namespace std::chrono_literals;

namespace qor {
namespace {

class StartupTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPrefsForTesting(&prefs);
    setSecretStoreForTesting(&secrets);
    setAudioBackendForTesting(&audio);
    ConnectionStatus::setInstanceForTesting(&status);
    DeepLinkService::instance().resetForTesting();
    // A start meets the app mode as after a fresh install.
    AppModeService::instance().mode().setValue(AppMode::manager);
    // Takes effect with the reload in pointAt(), which each test that starts the app calls after
    // this.
    qputenv("QOR_PUBLISHABLE_KEY", "sb_publishable_test");
  }
  // Undoes SetUp() in reverse: the client and the deep links are reset while the fakes are still
  // installed, then the fakes are withdrawn. The environment is cleared before the last reload, or
  // the next test would inherit this one's address and key.
  void TearDown() override {
    SupabaseService::resetForTesting();
    DeepLinkService::instance().resetForTesting();
    ConnectionStatus::setInstanceForTesting(nullptr);
    setAudioBackendForTesting(nullptr);
    setSecretStoreForTesting(nullptr);
    setPrefsForTesting(nullptr);
    qunsetenv("QOR_BACKEND_URL");
    qunsetenv("QOR_PUBLISHABLE_KEY");
    BuildSettings::reload();
  }
  void pointAt(const QUrl& url) {
    qputenv("QOR_BACKEND_URL", url.toString().toUtf8());
    BuildSettings::reload();
  }
  // Runs start-up to its end; virtual time moves only when nothing else is left to do.
  QStringList start(QStringList arguments = {}) {
    QStringList steps;
    StartupOptions options;
    options.arguments = std::move(arguments);
    // The callback writes into a local of start(), so it must not be called after start() returns.
    // test::run() comes back only when start-up has ended.
    options.onStep = [&steps](const QString& s) { steps << s; };
    test::run(runStartup(std::move(options), QPointer<AppRoot>(&root)), &clock);
    return steps;
  }

  MemoryPrefs prefs;
  MemorySecretStore secrets;
  SilentAudioBackend audio;
  ConnectionStatus status;
  // Declared last and so destroyed first, while the fakes above still exist.
  AppRoot root;
};

TEST_F(StartupTest, RunsEveryStepInOrderAgainstTheBackend) {
  test::FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  backend.setRpcResult(QStringLiteral("fn_app_flags"), QJsonObject{{"ds_live", true}});
  backend.setTable(QStringLiteral("league_settings"), QJsonArray{QJsonObject{{"id", "default"}, {"prize_pool", 9000}}});
  backend.setRpcResult(QStringLiteral("fn_league_transfer_window_open"), true);
  pointAt(backend.url());
  // Differs from the manager mode that SetUp() puts in place, so finding league after the start
  // shows that the saved mode was read.
  prefs.setString(QStringLiteral("app_mode"), QStringLiteral("league"));

  const QStringList steps = start();
  // Pins both the order and the number of steps. A step added or removed here also changes the
  // bare count of 25 in the test with no reachable backend.
  EXPECT_EQ(steps, (QStringList{"bind toolkit",
                                "app mode",
                                "font fetching off",
                                "photoreal",
                                "error hooks",
                                "backend client",
                                "connection recovery",
                                "feature flags",
                                "analytics",
                                "push",
                                "deep links",
                                "startup loads",
                                "last seen",
                                "milestones",
                                "team badges",
                                "badge refresh on sign-in",
                                "kit licences",
                                "kit catalogue after first frame",
                                "theme mode",
                                "feel settings",
                                "sound players",
                                "moment ledger",
                                "moment trigger",
                                "home layout hints",
                                "root view"}));
  EXPECT_EQ(AppModeService::instance().current(), AppMode::league);
  ASSERT_NE(root.content(), nullptr);
  // The reported step names alone would not show that the loads really asked the backend, so the
  // request log is checked too.
  EXPECT_FALSE(backend.requestsTo(QStringLiteral("/rest/v1/league_settings")).isEmpty());
  EXPECT_TRUE(SupabaseService::isInitialized());
  // The mode lives in a process-wide service and TearDown() does not touch it, so league is taken
  // back here for tests outside this fixture.
  AppModeService::instance().mode().setValue(AppMode::manager);
}

TEST_F(StartupTest, KitViewsLoadTheirLogosThroughTheAppImageLoaderOnceStarted) {
  test::FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  pointAt(backend.url());
  start();
  // A name of this run: the loader's disk cache outlives the process.
  const QString object = QStringLiteral("team-1/logo-%1.png").arg(QUuid::createUuid().toString(QUuid::Id128));
  // A real image encoded as PNG in memory, so that the loader has something to decode and the size
  // can be compared afterwards.
  QImage logo(16, 16, QImage::Format_ARGB32);
  logo.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  backend.storage().addBucket(QStringLiteral("team-assets"), true);
  backend.storage().putObject(QStringLiteral("team-assets"), object, bytes, "image/png");

  // Two views of the team, one download.
  for (int view = 0; view < 2; ++view) {
    // The first round has to download. The second asks for the same path and must be answered
    // without another request, which the count of 1 after the loop confirms.
    const std::optional<QImage> image = test::run(loadKitImage(teamAssetsPrefix() + object), &clock);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(16, 16));
  }
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/storage/v1/object/public/team-assets/") + object).size(), 1);
  // Both installs are process-wide and would outlast this test. The kit hook is cleared first, so
  // that it never leads to a loader already removed.
  setKitImageLoader({});
  ImageLoader::install(nullptr);
}

// The team badges are read again when another account signs in (the last
// account's cache may hold a look reset since), not when the same account
// signs in again over a cache that is already filled.
TEST_F(StartupTest, AnotherAccountsSignInReadsTheTeamBadgesAgain) {
  test::FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  backend.setTable(QStringLiteral("team_badges"),
                   QJsonArray{QJsonObject{{"id", "t1"},
                                          {"name", "Harbour Flyers"},
                                          {"tag", "HBF"},
                                          {"logo_url", QJsonValue::Null},
                                          {"card_design", QJsonValue::Null}}});
  backend.addUser(QStringLiteral("one@test.dev"), QStringLiteral("secret-one"));
  backend.addUser(QStringLiteral("two@test.dev"), QStringLiteral("secret-two"));
  pointAt(backend.url());
  // The cache is a singleton. Emptied here, it has to be filled by this test's own backend and not
  // by an earlier test.
  TeamBadgeCache::instance().resetForTesting();
  start();
  // Counts all reads since the backend began, so the checks below compare differences and not
  // absolute numbers.
  const auto badgeReads = [&] { return backend.requestsTo(QStringLiteral("/rest/v1/team_badges")).size(); };
  const auto signIn = [&](const char* email, const char* password) {
    test::run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email),
                                                                  QString::fromLatin1(password)),
              &clock);
    // The sign-in call may end before the work set off by the auth change has run. Pumping lets
    // that work start before the reads are counted.
    test::pumpEvents();
  };
  const auto signOut = [&] {
    test::run(SupabaseService::client().auth().signOut(), &clock);
    test::pumpEvents();
  };
  // Makes sure the cache is filled before anyone signs in, since the rule for the same account
  // depends on a filled cache.
  test::run(TeamBadgeCache::instance().ensureLoaded(), &clock);
  ASSERT_FALSE(TeamBadgeCache::instance().isEmpty()) << "start-up read them";
  signIn("one@test.dev", "secret-one");
  // Taken after the first sign-in, so it makes no difference here whether that sign-in read the
  // badges itself.
  const qsizetype afterOne = badgeReads();
  signOut();
  signIn("one@test.dev", "secret-one");
  EXPECT_EQ(badgeReads(), afterOne) << "the same account again, over a filled cache";
  signOut();
  // Only the name changes, from Harbour Flyers to Team HBF, while id and tag stay. The name found
  // later therefore tells a fresh read from the old cache.
  backend.setTable(QStringLiteral("team_badges"),
                   QJsonArray{QJsonObject{{"id", "t1"},
                                          {"name", "Team HBF"},
                                          {"tag", "HBF"},
                                          {"logo_url", QJsonValue::Null},
                                          {"card_design", QJsonValue::Null}}});
  signIn("two@test.dev", "secret-two");
  // Exactly one more read: none would leave the old look in place, and two would mean the refresh
  // ran twice.
  EXPECT_EQ(badgeReads(), afterOne + 1);
  EXPECT_EQ(TeamBadgeCache::instance().identityOf(QStringLiteral("t1")).name(), QStringLiteral("Team HBF"));
  signOut();
  TeamBadgeCache::instance().resetForTesting();
}

TEST_F(StartupTest, WithNoBackendReachableStartUpEndsAndTheAppKeepsRunning) {
  QTcpServer closed;
  // Listening without a port number lets the system choose a free one, which goes into the address
  // before the server closes.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
  closed.close();  // nothing listens there any more: every connect is refused
  pointAt(url);
  const QStringList steps = start();
  // The same 25 steps as with a working backend: a refused connection must not cut the sequence
  // short.
  EXPECT_EQ(steps.size(), 25);
  ASSERT_NE(root.content(), nullptr);
}

TEST_F(StartupTest, ALoadThatHangsHoldsStartUpForAt800msOnly) {
  test::FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  // The request is accepted but its answer is held back, so no connection error ends the wait and
  // only a time limit can.
  backend.stallReplies(QStringLiteral("/rest/v1/league_settings"));
  pointAt(backend.url());
  const Micros before = clock.monotonic();
  start();
  ASSERT_NE(root.content(), nullptr);
  // Time spent in real network traffic does not count towards this. Two capped waits one after the
  // other would make 1600 ms and fail.
  EXPECT_LE(clock.monotonic() - before, Micros(800ms)) << "only the 800 ms cap moved virtual time";
  // Lets the held answers go while the backend still exists.
  backend.releaseStalled();
}

// The host shows its window at the next-frame callback. A hidden view cannot
// draw, so its frame is the app's root view in place: nothing is painted
// offscreen before, and the empty container alone is no frame.
class ViewControllerTest : public StartupTest {
 protected:
  // Counts the paint events of the view and its children.
  class PaintCounter : public QObject {
   public:
    // Installed on the application and not on the view, because a filter on the view would miss
    // the paint events of its children, including those created later.
    explicit PaintCounter(QWidget* view) : view_(view) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      // The widget check has to precede the static_cast, since an application filter also sees
      // events of plain objects. The QPointer turns null when the view is gone, which ends the
      // counting without touching it.
      if (event->type() == QEvent::Paint && watched->isWidgetType() && view_ &&
          (watched == view_ || view_->isAncestorOf(static_cast<QWidget*>(watched))))
        ++paints;
      // Never consumes an event, so counting does not change what is drawn.
      return false;
    }

   private:
    QPointer<QWidget> view_;
  };

  // Searches the whole tree below the view and gives null if there is no AppRoot in it.
  static AppRoot* rootOf(const ViewController& controller) { return controller.view()->findChild<AppRoot*>(); }
};

TEST_F(ViewControllerTest, AHiddenViewsFrameIsItsRootViewInPlaceWithNothingDrawnOffscreen) {
  test::FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  pointAt(backend.url());
  auto controller = ViewController::create(QSize(800, 600), EngineProjectInfo{});
  ASSERT_NE(controller, nullptr);
  PaintCounter counter(controller->view());
  int frames = 0;
  bool rootInPlace = false;
  // The content is looked at inside the callback, because a check after the wait could not tell
  // whether the root view was there before the frame or came later.
  controller->setNextFrameCallback([&] {
    ++frames;
    rootInPlace = rootOf(*controller) && rootOf(*controller)->content();
  });
  controller->forceRedraw();  // as the host does: the empty container is no frame
  test::pumpEvents();
  EXPECT_EQ(frames, 0);

  // No further redraw is forced here: once start-up has put the root view in place, the callback
  // has to come by itself.
  test::detail::pumpUntil([&] { return frames > 0; }, &clock, 10000);
  ASSERT_EQ(frames, 1);
  EXPECT_TRUE(rootInPlace);
  EXPECT_FALSE(controller->view()->isVisible());
  EXPECT_EQ(counter.paints, 0) << "no frame is drawn before the host shows the window";

  // Once only; a callback set later is called at the next redraw.
  controller->forceRedraw();
  test::pumpEvents();
  EXPECT_EQ(frames, 1);
  int later = 0;
  // Set when the root view already stands, so one forced redraw is enough. The first callback is
  // spent and must not be called along with it.
  controller->setNextFrameCallback([&later] { ++later; });
  controller->forceRedraw();
  test::pumpEvents();
  EXPECT_EQ(later, 1);
  EXPECT_EQ(frames, 1);
}

TEST_F(ViewControllerTest, AShownViewsFrameIsItsFirstPaintOfTheRootView) {
  test::FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  pointAt(backend.url());
  auto controller = ViewController::create(QSize(800, 600), EngineProjectInfo{});
  ASSERT_NE(controller, nullptr);
  AppRoot* root = rootOf(*controller);
  ASSERT_NE(root, nullptr);
  // The callback is set only after the content exists and while the view is still hidden, so the
  // frame counted below belongs to show().
  test::detail::pumpUntil([&] { return root->content() != nullptr; }, &clock, 10000);
  ASSERT_NE(root->content(), nullptr);
  int frames = 0;
  controller->setNextFrameCallback([&frames] { ++frames; });
  controller->view()->show();
  // Waits without the virtual clock, because the paint follows from showing the window and not
  // from a timer.
  ASSERT_TRUE(test::waitUntil([&frames] { return frames > 0; }));
  EXPECT_EQ(frames, 1);
  // After its first frame the app starts loading the kit catalogue: let it end.
  test::pumpEvents();
  test::run(ZwiftKitCatalog::instance().ensureLoaded(), &clock);
}

TEST(StartupLinkTest, OnlyASingleQorArgumentIsALink) {
  // The scheme is matched in any case, but the link comes back exactly as it was passed, capitals
  // and escapes included.
  EXPECT_EQ(startupLinkOf({"QOR://open?route=%2Fmail"}), QStringLiteral("QOR://open?route=%2Fmail"));
  // The bare scheme counts as a link here, unlike in the host's isForwardableLink(), which wants
  // something after the colon.
  EXPECT_EQ(startupLinkOf({"qor:"}), QStringLiteral("qor:"));
  // A second argument rules the link out, even though the first would be one alone.
  EXPECT_EQ(startupLinkOf({"qor://open", "--x"}), std::nullopt);
  EXPECT_EQ(startupLinkOf({}), std::nullopt);
}

}  // namespace
}  // namespace qor
