/*
 * Pins down how the app mode is loaded, stored and derived from a location. The fixture tests
 * drive the single AppModeService instance against in-memory prefs, so the prefs are installed
 * before any load or set, and the mode goes back to manager on both sides of a test because the
 * instance outlives it. The plain tests call the free functions for the mode of a location, the
 * next mode and the bar routes, which take their input as arguments and need no fixture.
 */
#include "app/core/navigation/app_mode.h"

#include "lib/base/prefs.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

class AppModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setPrefsForTesting(&prefs);
    AppModeService::instance().mode().setValue(AppMode::manager);
  }
  void TearDown() override {
    AppModeService::instance().mode().setValue(AppMode::manager);
    setPrefsForTesting(nullptr);
  }
  MemoryPrefs prefs;
};

TEST_F(AppModeTest, LoadAcceptsOnlyExactMemberNames) {
  // A stored name must match in full and in case: "Admin" and "staff" both end as manager. The
  // "admin" row has to stay last, because the homeRoute check after the loop reads the mode that
  // row leaves behind.
  const std::pair<const char*, AppMode> cases[] = {
      {"league", AppMode::league}, {"Admin", AppMode::manager}, {"staff", AppMode::manager}, {"admin", AppMode::admin}};
  for (const auto& [stored, expected] : cases) {
    // Without this reset the league of the first row would still be set when the "Admin" row
    // loads.
    AppModeService::instance().mode().setValue(AppMode::manager);
    prefs.setString(QStringLiteral("app_mode"), QString::fromLatin1(stored));
    test::run(AppModeService::instance().load());
    EXPECT_EQ(AppModeService::instance().current(), expected) << stored;
  }
  EXPECT_EQ(AppModeService::instance().homeRoute(), QStringLiteral("/admin"));
}

TEST_F(AppModeTest, SettingTheCurrentModeWritesNothingAndTellsNoListener) {
  int changes = 0;
  QObject context;  // ends the connection with the test
  // The connection is made after SetUp has set the mode, so that change is not counted. As context
  // is declared after changes, it is destroyed first, and the lambda never outlives the counter it
  // refers to.
  QObject::connect(&AppModeService::instance().mode(), &Notifier::changed, &context, [&] { ++changes; });
  test::run(AppModeService::instance().set(AppMode::manager));
  EXPECT_FALSE(prefs.contains(QStringLiteral("app_mode")));
  test::run(AppModeService::instance().set(AppMode::league));
  EXPECT_EQ(prefs.getString(QStringLiteral("app_mode")), QStringLiteral("league"));
  EXPECT_EQ(changes, 1);
}

TEST(AppModeRulesTest, ModeOfALocation) {
  // A query or fragment plays no part in the match, so "/#frag" counts as "/". Segments match
  // whole: "/administrator" is not under "/admin", and one more segment after
  // "/rider/abc/contract" already gives no mode.
  const std::pair<const char*, std::optional<AppMode>> cases[] = {
      {"/admin?tab=people", AppMode::admin},
      {"/admin/users/1", AppMode::admin},
      {"/administrator", std::nullopt},
      {"/economy/create-team", AppMode::manager},
      {"/economy/contract-system", AppMode::league},
      {"/rider/abc/contract", AppMode::league},
      {"/rider/abc/contract/x", std::nullopt},
      {"/rider/abc/cv", std::nullopt},
      {"/mail", std::nullopt},
      {"/settings/race-radio", std::nullopt},
      {"/my-team/sponsors", AppMode::manager},
      {"/#frag", AppMode::manager},
      {"/standings?division=2", AppMode::league},
  };
  for (const auto& [location, expected] : cases)
    EXPECT_EQ(appModeForRoute(QString::fromLatin1(location)), expected) << location;
}

TEST(AppModeRulesTest, NextModeAndBarRoutes) {
  using M = AppMode;
  // A current mode that is not in the list leads to the first entry; a current mode at the end of
  // the list wraps round to it.
  EXPECT_EQ(nextAppMode(M::admin, {M::manager, M::league}), M::manager);
  EXPECT_EQ(nextAppMode(M::league, {M::manager, M::league, M::admin}), M::admin);
  EXPECT_EQ(nextAppMode(M::admin, {M::manager, M::league, M::admin}), M::manager);

  int calls = 0;
  auto noMyTeam = [&](const QString& r) {
    ++calls;
    return r != QStringLiteral("/my-team");
  };
  EXPECT_EQ(barRoutesForMode(M::manager, noMyTeam),
            (QList<QString>{"/", "/next-race", "/calendar", "/peloton", "/mail"}));
  EXPECT_EQ(calls, 5);
  auto noCalendar = [](const QString& r) { return r != QStringLiteral("/calendar"); };
  // A refusal does not always remove a route: /calendar keeps index 2 here, while /my-team above
  // is gone from the bar.
  EXPECT_EQ(barRoutesForMode(M::manager, noCalendar).at(2), QStringLiteral("/calendar"));
  auto noFinances = [](const QString& r) { return r != QStringLiteral("/finances"); };
  EXPECT_EQ(barRoutesForMode(M::league, noFinances).at(3), QStringLiteral("/career"));
}

}  // namespace
}  // namespace qor
