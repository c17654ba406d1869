// The app's deck hub as the app wires it: the signed-in user's call keys
// from the local backend, fetched again once old, and dropped with the user.
#include "app/core/update/app_restarter.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/deck/shared_deck_hub.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/lib/deck/deck_hub_test_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace qor::test {
namespace {

using deck::test::DeckPlugin;

// The demo's live keys (the seed keeps their hashes, the decks' MAC keys).
const deck::DeckHubKey kMaraDeck{QStringLiteral("qorrc_mara2dk7"),
                                 QStringLiteral("d5691e47bd3d8c12ad435d4bf2041c7eae5855c6977df2a0fe3e5155b6e2595a")};
const deck::DeckHubKey kTomasDeck{QStringLiteral("qorrc_tomq7stm"),
                                  QStringLiteral("a6e5b5963a5be3cf2d6e867cdb2741b0092aa3f7196dce45f649c3ee9c77d854")};
const QString kMaraDeckId = QStringLiteral("3d000000-0000-4000-8000-000000000001");

class AppDeckHubTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    loadDemoLeague();
    hub = makeAppDeckHub([this](deck::DeckHubKeyLoader keys) {
      return std::make_unique<deck::DeckHubServer>(std::move(keys), dir.path());
    });
    setAppDeckHubForTesting(hub.get());
  }
  void TearDown() override {
    if (handle) run(handle->stop());
    handle.reset();
    setAppDeckHubForTesting(nullptr);
    hub.reset();
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  void startHub() {
    handle = defaultDeckHub();
    ASSERT_TRUE(run(handle->start()));
  }
  int port() const { return *hub->server()->port(); }
  // Whether a fresh plugin with `key` gets through the handshake.
  bool joins(const deck::DeckHubKey& key) {
    DeckPlugin plugin;
    return plugin.join(key, port());
  }

  QTemporaryDir dir;
  std::unique_ptr<deck::SharedDeckHub> hub;
  std::unique_ptr<deck::DeckHubHandle> handle;
};

TEST_F(AppDeckHubTest, OnlyTheSignedInUsersLiveKeysOpenTheHub) {
  signInAs("manager@demo.qorvane.test");
  startHub();
  EXPECT_TRUE(joins(kMaraDeck));
  EXPECT_FALSE(joins(kTomasDeck));  // another rider's key
  // The overlay key Mara revoked ten days ago.
  EXPECT_FALSE(joins({QStringLiteral("qorrc_mara5ovl"),
                      QStringLiteral("e96181fed90bc38ffd21e073b8fe277d7cd129844e70571488ccaa94993d22f4")}));
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_deck_hub_keys")).size(), 1);
  EXPECT_NE(defaultDeckHub(), defaultDeckHub());
}

TEST_F(AppDeckHubTest, ARevokedKeyStopsOpeningTheHubOnceTheListIsOld) {
  signInAs("manager@demo.qorvane.test");
  startHub();
  DeckPlugin joined;
  ASSERT_TRUE(joined.join(kMaraDeck, port()));
  ASSERT_TRUE(run(CallKeyApi::instance().revoke(kMaraDeckId)).ok);

  clock.advance(std::chrono::seconds(11));
  EXPECT_FALSE(joins(kMaraDeck));
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_deck_hub_keys")).size(), 2);
  // The deck that was in goes too: its key left the list.
  EXPECT_TRUE(joined.waitClosed());
  EXPECT_EQ(joined.closeCode, deck::DeckHubServer::kClosePolicy);
}

TEST_F(AppDeckHubTest, AUserChangeDropsTheDecksAndKeysOfTheOneBefore) {
  signInAs("manager@demo.qorvane.test");
  startHub();
  DeckPlugin mara;
  ASSERT_TRUE(mara.join(kMaraDeck, port()));

  signInAs("rider@demo.qorvane.test");
  EXPECT_TRUE(mara.waitClosed());
  EXPECT_EQ(mara.closeCode, deck::DeckHubServer::kClosePolicy);
  // At once, within the ten seconds a list is kept: the keys are the new user's.
  EXPECT_FALSE(joins(kMaraDeck));
  EXPECT_TRUE(joins(kTomasDeck));

  run(SupabaseService::client().auth().signOut());
  EXPECT_FALSE(joins(kTomasDeck));
}

// A server whose stop leaves everything as it was, as when its discovery
// file cannot be deleted.
class StuckDeckServer : public deck::DeckHubServer {
 public:
  using DeckHubServer::DeckHubServer;
  QCoro::Task<> stop() override { co_return; }
};

TEST_F(AppDeckHubTest, ARestartStopsTheHubAndTakesItsDiscoveryFileAway) {
  signInAs("manager@demo.qorvane.test");
  startHub();
  const std::optional<QString> file = hub->server()->discoveryFile();
  ASSERT_TRUE(file && QFile::exists(*file));
  DeckPlugin mara;
  ASSERT_TRUE(mara.join(kMaraDeck, port()));
  const int listened = port();
  const QStringList unsettled = run(RestartSettlers::instance().settleAll());
  EXPECT_FALSE(unsettled.contains(QStringLiteral("the Stream Deck connection"))) << unsettled.join(", ").toStdString();
  EXPECT_FALSE(QFile::exists(*file));
  EXPECT_TRUE(mara.waitClosed());
  DeckPlugin late;
  EXPECT_FALSE(late.join(kMaraDeck, listened));
  // A restart that is put off leaves a hub that starts again for the next screen.
  std::unique_ptr<deck::DeckHubHandle> again = defaultDeckHub();
  ASSERT_TRUE(run(again->start()));
  EXPECT_TRUE(joins(kMaraDeck));
  EXPECT_TRUE(QFile::exists(*hub->server()->discoveryFile()));
  run(again->stop());
}

TEST_F(AppDeckHubTest, ARestartAsksFirstWhenTheDiscoveryFileStillLeadsHere) {
  handle.reset();
  setAppDeckHubForTesting(nullptr);
  hub = makeAppDeckHub([this](deck::DeckHubKeyLoader keys) {
    return std::make_unique<StuckDeckServer>(std::move(keys), dir.path());
  });
  setAppDeckHubForTesting(hub.get());
  signInAs("manager@demo.qorvane.test");
  startHub();
  ASSERT_TRUE(QFile::exists(*hub->server()->discoveryFile()));
  QStringList asked;
  restartPlatform().launch = [] { return true; };
  restartPlatform().quit = [] {};
  restartPlatform().askRestartAnyway = [&asked](QWidget*, QStringList unsettled) -> QCoro::Task<bool> {
    asked = unsettled;
    co_return false;
  };
  QWidget context;
  EXPECT_EQ(run(restartApp(&context)), RestartOutcome::postponed);
  EXPECT_TRUE(asked.contains(QStringLiteral("the Stream Deck connection"))) << asked.join(", ").toStdString();
  resetRestartPlatformForTesting();
}

}  // namespace
}  // namespace qor::test
