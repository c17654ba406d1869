/*
 * Runs a table of command lines through the profile option parser, then checks which folders and
 * which credential service name each profile leads to. The fixture switches the process between
 * profiles with useLocalProfile and reads the resulting places back as plain strings, so the
 * results of several profiles can be compared side by side. Application name, organisation name
 * and the test mode of QStandardPaths are process-wide state, so the fixture sets them before each
 * test and puts them back afterwards.
 */
#include "lib/base/local_profile.h"

#include "lib/base/keychain_secret_store.h"

#include <QCoreApplication>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(LocalProfileTest, TheOptionIsReadOrRefused) {
  struct Case {
    const char* name;
    QStringList args;
    QString profile;
    bool refused;
    QStringList others;
  };
  // The longest name accepted. The table uses it as it stands (32 characters, accepted) and with
  // one more letter (33, refused), so both sides of the limit are pinned.
  const QString longest(32, u'a');
  const Case cases[] = {
      {"none", {}, {}, false, {}},
      {"link only", {"qor://open"}, {}, false, {"qor://open"}},
      {"separate name", {"--profile", "rider"}, "rider", false, {}},
      {"joined name", {"--profile=Team_2-b"}, "Team_2-b", false, {}},
      {"around a link", {"--profile", "m", "qor://open"}, "m", false, {"qor://open"}},
      {"32 characters", {"--profile", longest}, longest, false, {}},
      {"33 characters", {"--profile", longest + u'a'}, {}, true, {}},
      {"no name", {"--profile"}, {}, true, {}},
      {"empty joined name", {"--profile="}, {}, true, {}},
      {"path", {"--profile", "../x"}, {}, true, {}},
      {"separator", {"--profile", "a/b"}, {}, true, {}},
      {"not ASCII", {"--profile", QStringLiteral("r\u00e9")}, {}, true, {}},
      {"twice", {"--profile", "a", "--profile=b"}, {}, true, {}},
      {"other option", {"--profiles"}, {}, false, {"--profiles"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LocalProfileArgument a = takeLocalProfileArgument(c.args);
    EXPECT_EQ(a.profile, c.profile);
    EXPECT_EQ(!a.error.isEmpty(), c.refused);
    // What is left in the argument list is only checked for accepted input. A refused case
    // promises an empty profile and an error text, nothing about the rest.
    if (!c.refused) {
      EXPECT_EQ(a.arguments, c.others);
    }
  }
}

// Where a run keeps what must not be shared between two instances.
struct Places {
  QString data, config, cache, secretService;
  friend bool operator==(const Places&, const Places&) = default;
};

class LocalProfilePlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedName_ = QCoreApplication::applicationName();
    savedOrganisation_ = QCoreApplication::organizationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Qorvane"));
    QStandardPaths::setTestModeEnabled(true);
  }
  void TearDown() override {
    // An empty profile ends the last test's one, so later tests in this process start without a
    // profile and under the saved application name.
    useLocalProfile(savedName_, QString());
    QCoreApplication::setOrganizationName(savedOrganisation_);
    QStandardPaths::setTestModeEnabled(false);
  }
  // Leaves the given profile active on return, which the tests use to ask localProfile() and
  // deviceFolder() right after it.
  static Places placesOf(const QString& profile) {
    useLocalProfile(QStringLiteral("Qorvane Dizuro"), profile);
    return {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation), KeychainSecretStore::serviceName()};
  }

 private:
  QString savedName_;
  QString savedOrganisation_;
};

TEST_F(LocalProfilePlacesTest, TwoProfilesShareNothingAndNoProfileKeepsTodaysPlaces) {
  // Today's: the folders under the plain application name and its credential service.
  QCoreApplication::setApplicationName(QStringLiteral("Qorvane Dizuro"));
  const Places today{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                     QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                     QStandardPaths::writableLocation(QStandardPaths::CacheLocation), QStringLiteral("Qorvane Dizuro")};

  EXPECT_EQ(placesOf(QString()), today);
  EXPECT_TRUE(localProfile().isEmpty());

  const Places manager = placesOf(QStringLiteral("manager"));
  EXPECT_EQ(localProfile(), u"manager");
  const Places rider = placesOf(QStringLiteral("rider"));
  EXPECT_EQ(rider.secretService, u"Qorvane Dizuro-rider");
  // Twelve strings, four for each of the three runs. The set drops duplicates, so a single place
  // shared by two runs, or by two kinds of data, would make it smaller than the list.
  const QList<QString> all{today.data,   today.config,   today.cache,   today.secretService,
                           manager.data, manager.config, manager.cache, manager.secretService,
                           rider.data,   rider.config,   rider.cache,   rider.secretService};
  EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
  // A profile's folder is not inside the default one's, so clearing one never touches another.
  for (const QString& folder : {manager.data, manager.config, manager.cache})
    for (const QString& base : {today.data, today.config, today.cache})
      EXPECT_FALSE(folder.startsWith(base + u'/')) << folder.toStdString();

  // A refused name never becomes a folder.
  EXPECT_EQ(placesOf(QStringLiteral("../manager")), today);
}

// What holds for the device is kept where every profile finds it, and in
// none of the profiles' own folders.
TEST_F(LocalProfilePlacesTest, EveryProfileSharesOneDeviceFolderOutsideTheirOwn) {
  QStringList devices, own;
  for (const QString& profile : {QString(), QStringLiteral("manager"), QStringLiteral("rider")}) {
    // placesOf must come first: it switches to the profile for which deviceFolder() is then asked.
    own << placesOf(profile).data;
    devices << deviceFolder();
  }
  ASSERT_FALSE(devices.first().isEmpty());
  EXPECT_EQ(devices, QStringList(3, devices.first()));
  // Adding the slash keeps a sibling folder that merely starts with the same letters from counting
  // as lying inside.
  for (const QString& folder : own)
    EXPECT_FALSE(devices.first() == folder || devices.first().startsWith(folder + u'/')) << folder.toStdString();
}

}  // namespace
}  // namespace qor
