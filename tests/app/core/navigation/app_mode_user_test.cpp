// The mode is each user's own: through the real sign-in and sign-out of the
// auth client against the fake backend, with the auth listener running the
// registry's per-user hooks as the app does.
#include "app/core/feature/feature_registry.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/navigation/navigation_install.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/supabase_service.h"

#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

class AppModeUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionStatus::setInstanceForTesting(&status);
    setPrefsForTesting(&prefs);
    AppModeService::instance().mode().setValue(AppMode::manager);
    AppModeService::instance().resetUserForTesting();
    ASSERT_TRUE(backend.listen());
    for (const char* id : {"rider-a", "rider-b"})
      backend.auth().addUser(QString::fromLatin1(id) + QStringLiteral("@example.com"), QStringLiteral("pw"), {},
                             QString::fromLatin1(id));
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;
    test::run(SupabaseService::initializeWith(std::move(options)));
    FeatureRegistry::instance().clear();
    installNavigation(FeatureRegistry::instance());
    listener = std::make_unique<AuthRevisionListener>();
  }
  void TearDown() override {
    listener.reset();
    FeatureRegistry::instance().clear();
    SupabaseService::resetForTesting();
    AppModeService::instance().mode().setValue(AppMode::manager);
    AppModeService::instance().resetUserForTesting();
    setPrefsForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
  }

  void signIn(const char* id) {
    test::run(SupabaseService::client().auth().signInWithPassword(
        QString::fromLatin1(id) + QStringLiteral("@example.com"), QStringLiteral("pw")));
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

TEST_F(AppModeUserTest, EachUserGetsTheirOwnMode) {
  signIn("rider-a");
  ASSERT_EQ(AppModeService::instance().user(), QStringLiteral("rider-a"));
  EXPECT_EQ(mode(), AppMode::manager);
  test::run(AppModeService::instance().set(AppMode::league));

  signOut();
  EXPECT_EQ(mode(), AppMode::manager) << "the mode of the user who left does not stay";
  EXPECT_FALSE(prefs.contains(QStringLiteral("app_mode"))) << "nor does the next start begin in it";

  signIn("rider-b");
  EXPECT_EQ(mode(), AppMode::manager) << "B's own mode, not A's";
  EXPECT_EQ(AppModeService::instance().homeRoute(), QStringLiteral("/"));

  // A sign-in over B's session, with no sign-out between: A's own mode again.
  signIn("rider-a");
  EXPECT_EQ(mode(), AppMode::league);
  EXPECT_EQ(prefs.getString(QStringLiteral("app_mode")), QStringLiteral("league")) << "A's mode for the next start";

  signIn("rider-b");
  EXPECT_EQ(mode(), AppMode::manager);
}

}  // namespace
}  // namespace qor
