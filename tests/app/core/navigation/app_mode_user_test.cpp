// One mode for the device: through the real sign-in and sign-out of the auth
// client against the fake backend, with the auth listener running the
// registry's per-user hooks as the app does, the mode chosen stays put.
#include "app/core/feature/feature_registry.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/supabase_service.h"

#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

// Points the process-wide services at members of the fixture. Those members are destroyed after
// TearDown, so TearDown has to detach the services from them first.
class AppModeUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionStatus::setInstanceForTesting(&status);
    setPrefsForTesting(&prefs);
    AppModeService::instance().mode().setValue(AppMode::manager);
    ASSERT_TRUE(backend.listen());
    for (const char* id : {"rider-a", "rider-b"})
      backend.auth().addUser(QString::fromLatin1(id) + QStringLiteral("@example.com"), QStringLiteral("pw"), {},
                             QString::fromLatin1(id));
    SupabaseService::Options options;
    // The URL can be read here because listen() has already succeeded; ASSERT_TRUE leaves SetUp
    // otherwise.
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;
    test::run(SupabaseService::initializeWith(std::move(options)));
    // Hooks left in the registry by an earlier test in the same process would otherwise run on
    // these sign-ins.
    FeatureRegistry::instance().clear();
    // Created last, when the client is initialised and the registry is empty.
    listener = std::make_unique<AuthRevisionListener>();
  }
  void TearDown() override {
    // Undoes SetUp from the far end: the listener goes before the client is reset, and the prefs
    // and status pointers are cleared last.
    listener.reset();
    FeatureRegistry::instance().clear();
    SupabaseService::resetForTesting();
    AppModeService::instance().mode().setValue(AppMode::manager);
    setPrefsForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
  }

  void signIn(const char* id) {
    test::run(SupabaseService::client().auth().signInWithPassword(
        QString::fromLatin1(id) + QStringLiteral("@example.com"), QStringLiteral("pw")));
    // Events still queued after the call are delivered here, so a check that follows sees the
    // effect of the listener too.
    test::pumpEvents();
  }
  void signOut() {
    test::run(SupabaseService::client().auth().signOut());
    test::pumpEvents();
  }
  AppMode mode() const { return AppModeService::instance().current(); }

  ConnectionStatus status;
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  test::FakeBackend backend;
  std::unique_ptr<AuthRevisionListener> listener;
};

TEST_F(AppModeUserTest, TheModeChosenStaysAcrossSignOutAndTheNextSignIn) {
  signIn("rider-a");
  EXPECT_EQ(mode(), AppMode::manager);
  test::run(AppModeService::instance().set(AppMode::league));
  EXPECT_EQ(prefs.getString(QStringLiteral("app_mode")), QStringLiteral("league"));

  signOut();
  EXPECT_EQ(mode(), AppMode::league) << "a sign-out changes no mode";
  EXPECT_EQ(prefs.getString(QStringLiteral("app_mode")), QStringLiteral("league")) << "the next start opens in it";

  // This user has never chosen a mode, so league can come only from the choice made under rider-a.
  signIn("rider-b");
  EXPECT_EQ(mode(), AppMode::league);
  EXPECT_EQ(AppModeService::instance().homeRoute(), QStringLiteral("/league"));

  // Stored only when it changes; a fresh start reads it back.
  test::run(AppModeService::instance().set(AppMode::manager));
  EXPECT_EQ(prefs.getString(QStringLiteral("app_mode")), QStringLiteral("manager"));
  // Writing to the notifier directly changes the mode in memory but not the prefs. The load that
  // follows must therefore replace admin with the stored manager, which shows that it really reads
  // the prefs.
  AppModeService::instance().mode().setValue(AppMode::admin);
  test::run(AppModeService::instance().load());
  EXPECT_EQ(mode(), AppMode::manager);
}

}  // namespace
}  // namespace qor
