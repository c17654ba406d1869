// Every demo team's look reads and would save: the seed is what the demo
// shows, so a look the app cannot read or the backend would refuse fails here.
#include "app/core/team_identity/team_identity.h"

#include "tests/support/fake_backend/fake_seed.h"
#include "tests/support/harness/qt_printers.h"
#include "tests/support/harness/test_helpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A failed open is reported but does not stop the test: nothing is read, and the result is an
// empty object, so the later row checks fail as well.
QJsonObject readSeed(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QJsonDocument::fromJson(file.readAll()).object();
}

class DemoTeamIdentities : public test::VirtualTimeTest {
 protected:
  // The base class is set up first, then the clock gets a fixed time, so the tests see the same
  // moment on each run.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    clock.setNow(fromDateTime(QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC)));
    // The team looks live in a second seed, found relative to the main one's folder, and are
    // merged into it.
    const QFileInfo main(test::fakeDemoLeagueSeedPath());
    seed = test::mergeSeeds(readSeed(main.filePath()),
                            readSeed(main.dir().filePath(QStringLiteral("demo_league.d/team_identity.json"))));
  }
  // A missing table gives an empty array, not an error.
  QJsonArray rows(const char* table) const {
    return seed.value(u"tables").toObject().value(QLatin1String(table)).toArray();
  }
  QJsonObject seed;
};

TEST_F(DemoTeamIdentities, EveryTeamReadsAndValidatesInBothReads) {
  for (const char* table : {"teams", "team_badges"}) {
    // Without this count an empty table would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_EQ(rows(table).size(), 8) << table;
    for (const QJsonValue& row : rows(table)) {
      const TeamIdentity id = TeamIdentity::fromRow(row.toObject());
      EXPECT_EQ(id.validate(), QStringList()) << table << " " << id.name().toStdString();
      EXPECT_FALSE(id.kitFault()) << id.name().toStdString();
    }
  }
}

TEST_F(DemoTeamIdentities, TheDemoShowsEveryKindOfLook) {
  QHash<QString, TeamIdentity> byName;
  for (const QJsonValue& row : rows("team_badges")) {
    const TeamIdentity id = TeamIdentity::fromRow(row.toObject());
    byName.insert(id.name(), id);
  }
  int designed = 0;
  // The comparison adds 1 for a designed crest and 0 otherwise.
  for (const TeamIdentity& id : byName) designed += id.crest().mode == CrestMode::designed;
  EXPECT_GE(designed, 5);
  // A name that is not in the hash gives a default-constructed identity, so renaming this team in
  // the seed shows up in the checks that follow.
  const TeamIdentity logoOnly = byName.value(QStringLiteral("Northgate Racing"));
  EXPECT_EQ(logoOnly.crest().mode, CrestMode::logo);
  EXPECT_TRUE(logoOnly.logoUrl());
  const TeamIdentity plain = byName.value(QStringLiteral("Lakeside Watts"));
  // This team has no look of its own: its JSON must equal the fallback built from just its name
  // and tag.
  EXPECT_EQ(plain.toJson(), TeamIdentity::fallback(plain.name(), plain.tag()).toJson());
  EXPECT_FALSE(plain.logoUrl());
  EXPECT_EQ(plain.monogram(), "LKW");
}

}  // namespace
}  // namespace qor
