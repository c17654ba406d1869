/*
 * Checks what the app remembers on the device between runs: id lists and numbers that show what
 * changed since the last run, and claims that let a logo moment play once. The memory compares
 * with the first read of a key in the current run while it already stores the new value, so
 * repeated calls in a run agree. The tests use newRun to start the next run on the same store, and
 * read the stored text directly to check its form.
 */
#include "app/core/moments/device_memory.h"
#include "app/core/constants/build_settings.h"
#include "app/core/moments/logo_moment_gate.h"
#include "app/core/shell/shell_footer_names.h"
#include "tests/app/core/moments/moments_fixture.h"

namespace qor {
namespace {

class DeviceMemoryTest : public test::MomentsTest {
 protected:
  DeviceMemory& memory() { return DeviceMemory::instance(); }
};

TEST_F(DeviceMemoryTest, NewSinceComparesWithThisRunsFirstLook) {
  struct Step {
    bool newRun;
    QStringList ids;
    QSet<QString> want;
  };
  const Step steps[] = {
      {false, {"a", "b"}, {}},              // first use on the device: nothing is new
      {false, {"a", "b", "c"}, {}},         // same run: still compared with the empty first read
      {true, {"a", "b", "c", "d"}, {"d"}},  // the next run compares with the union stored before
      {true, {"b", "e"}, {"e"}},
  };
  for (const Step& s : steps) {
    if (s.newRun) newRun();
    EXPECT_EQ(test::run(memory().newSince("cabinet:t1", s.ids)), s.want);
  }
  // The stored list is a union: a, c and d are still there although the last call passed only b
  // and e.
  EXPECT_EQ(store.getString("qor_moments_mem:cabinet:t1"), QStringLiteral(R"(["a","b","c","d","e"])"));
}

// Only a counts: it went from 3 to 4, so its difference is 1. b is unchanged, c had no earlier
// number and d was stored as text. A key with nothing stored yields no changes at all.
TEST_F(DeviceMemoryTest, ChangedSinceGivesTheDifferencesOfNumbersKnownBefore) {
  store.setString("qor_moments_mem:attrs:r1", R"({"a":3,"b":5,"d":"x"})");
  const auto changes = test::run(memory().changedSince("attrs:r1", {{"a", 4}, {"b", 5}, {"c", 1}, {"d", 2}}));
  EXPECT_EQ(changes, (QMap<QString, double>{{"a", 1}}));
  EXPECT_TRUE(test::run(memory().changedSince("attrs:r2", {{"a", 1}})).isEmpty());
}

TEST_F(DeviceMemoryTest, NumberBeforeAndBrokenValues) {
  struct Case {
    std::optional<QString> stored;
    std::optional<double> want;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {QStringLiteral("7"), 7.0},
      {QStringLiteral("\"7\""), std::nullopt},
      {QStringLiteral("{broken"), std::nullopt},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Each case gets its own key, because the first read of a key holds for the whole run and
    // would leak into the next case.
    const QString key = QStringLiteral("board:") + QString::number(i++);
    if (c.stored) store.setString("qor_moments_mem:" + key, *c.stored);
    EXPECT_EQ(test::run(memory().numberBefore(key, 9)), c.want) << key.toStdString();
    // The new number is stored even over a broken value, so the next run has something valid to
    // compare with.
    EXPECT_EQ(store.getString("qor_moments_mem:" + key), QStringLiteral("9"));
    EXPECT_EQ(test::run(memory().numberBefore(key, 10)), c.want) << "the first read holds for the run";
  }
}

class LogoMomentGateTest : public test::MomentsTest {};

// The welcome claim is a plain flag, while the other claim stores the version it was made for, so
// a different version can be claimed again.
TEST_F(LogoMomentGateTest, WelcomeOncePerInstallWhatsNewOncePerVersion) {
  EXPECT_TRUE(test::run(LogoMomentGate::claimWelcome()));
  EXPECT_FALSE(test::run(LogoMomentGate::claimWelcome()));
  EXPECT_TRUE(test::run(LogoMomentGate::claimWhatsNew("0.6.1")));
  EXPECT_FALSE(test::run(LogoMomentGate::claimWhatsNew("0.6.1")));
  EXPECT_TRUE(test::run(LogoMomentGate::claimWhatsNew("0.7.0")));
  EXPECT_EQ(store.getString("logo_moment_whats_new_version"), QStringLiteral("0.7.0"));
  EXPECT_EQ(store.getBool("logo_moment_welcome_shown"), true);
}

// One app version: what the gate compares with is what the shell shows.
TEST_F(LogoMomentGateTest, WhatsNewComparesWithTheVersionTheShellShows) {
  ASSERT_TRUE(sidebarVersionStamp().startsWith(u'v'));
  // The stamp carries a leading v that the build's version lacks, so it is cut off before
  // comparing.
  EXPECT_EQ(BuildSettings::current().appVersion, sidebarVersionStamp().mid(1));
  EXPECT_TRUE(test::run(LogoMomentGate::claimWhatsNew()));
  EXPECT_EQ(store.getString("logo_moment_whats_new_version"), sidebarVersionStamp().mid(1));
}

}  // namespace
}  // namespace qor
