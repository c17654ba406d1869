// The demo league (tools/run) as its league admin meets the race builder:
// the current season's stages, the same ones every other page shows, in each
// console state, with unlinked rows and a results file to upload.
#include "app/core/errors/error_texts.h"
#include "app/features/race_builder/services/race_builder_service.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace qor {
namespace {

const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000002");

QString stageId(int n) {
  // Pads the number with zeros to twelve decimal digits: 3 gives an id ending in 000000000003.
  return QStringLiteral("40000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Each test starts from a freshly loaded demo league, signs in as one of its accounts and calls
// the service directly, with no widgets. The figures expected below are therefore those of the
// seed and change with it.
class RaceBuilderDemoLeagueTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    // A fatal failure in SetUp keeps the test body from running, so a seed that did not load is
    // reported here and not as a row of wrong counts. Warnings fail the test but let it go on.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
  }
  void signInAs(const char* email) {
    // The accounts used here share one password, so the email alone decides the role.
    test::run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  RaceBuilderService& service = RaceBuilderService::instance();
};

TEST_F(RaceBuilderDemoLeagueTest, TheAdminSeesTheSeasonsStagesInEveryConsoleState) {
  signInAs("admin@demo.qorvane.test");
  const QList<BuilderSeason> seasons = await(service.seasons());
  EXPECT_EQ(defaultBuilderSeasonId(seasons), kSeason);
  EXPECT_EQ(await(service.divisions(kSeason)).size(), 2);
  const QList<BuilderStage> stages = await(service.stages(kSeason));
  // Must stop the test on a mismatch, because the list is indexed up to 7 below.
  ASSERT_EQ(stages.size(), 8);
  const StageConsole console = await(service.console(kSeason));
  EXPECT_FALSE(console.onHold);
  ASSERT_EQ(console.stages.size(), 8);

  // The list counts from 0, so this is the stage that stageId(3) names further down.
  const BuilderStage& raced = stages[2];
  EXPECT_EQ(raced.name, "Innsbruckring");
  EXPECT_EQ(raced.resultCount, 28);
  EXPECT_EQ(raced.mappings.size(), 2);
  const StageConsoleInfo racedInfo = *console.info(raced.id);
  EXPECT_TRUE(racedInfo.announced());
  // Linked and unassigned add up to the total: 25 + 3 = 28.
  EXPECT_EQ(racedInfo.results.summary(), "28 results · 25 linked · 3 unassigned");
  // This is the last ingestion of one division, not the whole stage. Its rows add up too: 12
  // linked, 0 unassigned and 1 skipped make 13.
  EXPECT_EQ(racedInfo.lastFor(raced.mappings[1].divisionId)->summary(), "13 rows · 12 linked · 0 unassigned · 1 skipped (1 of an erased rider)");
  EXPECT_EQ(racedInfo.fetchRequests.size(), 1);

  const BuilderStage& next = stages[3];
  EXPECT_FALSE(next.isDraft());
  EXPECT_EQ(console.info(next.id)->lineupTeams, 1);
  EXPECT_EQ(console.info(next.id)->readiness->summary(), "Ready");

  EXPECT_TRUE(stages[6].isCancelled());
  EXPECT_EQ(console.info(stages[6].id)->readiness->summary(), "Cancelled");
  EXPECT_TRUE(stages[7].isDraft());
  EXPECT_EQ(console.info(stages[7].id)->announceWait, "draft");
  // A draft may have several failing checks; the missing deadline is the one listed first.
  EXPECT_EQ(console.info(stages[7].id)->readiness->failing().first().label(), "Line-up deadline");

  // The trial run of the calendar offers the draft and its announcement.
  const CalendarPublishResult trial = await(service.publishCalendar(kSeason, true));
  EXPECT_TRUE(trial.ok);
  EXPECT_EQ(publishCalendarConfirmLines(trial),
            (QStringList{"Publish 1 draft stage: it appears in the app and in calendar feeds.",
                         "1 stage is announced now: the riders of the teams that race each one get one Mail per stage "
                         "(no Discord message)."}));
  // The stages are read again after the dry run: the last one is still a draft, so the trial wrote
  // nothing to it.
  EXPECT_TRUE(await(service.stages(kSeason))[7].isDraft());

  const QList<UnlinkedResult> unlinked = await(service.unlinkedResults(stageId(3)));
  // The same three rows the summary above counts as unassigned.
  ASSERT_EQ(unlinked.size(), 3);
  EXPECT_EQ(unlinked[0].riderName, "J. Okafor");
  // Being unlinked does not mean a row can be linked: this one is listed but refuses it.
  EXPECT_FALSE(unlinked[1].canLink());
  EXPECT_EQ(unlinked[1].riderName, "Unknown rider");

  // Built from the seed file's own folder, so the test does not depend on the directory it is
  // started in.
  const QString sample = QFileInfo(test::fakeDemoLeagueSeedPath()).dir().filePath(
      QStringLiteral("../../../tools/demo_league/results/stage3_continental.json"));
  const std::optional<QJsonValue> payload = readResultsFile(sample);
  ASSERT_TRUE(payload);
  const IngestResult upload = await(service.uploadResults(stageId(3), raced.mappings[1].divisionId, *payload));
  // Of the 4 rows sent, 2 are new and 2 are skipped. Both new ones have no rider.
  EXPECT_EQ(upload.message(), "4 results uploaded (category B) · 2 new, 0 updated · 0 linked, 2 unassigned · "
                              "2 skipped (no valid or a repeated Zwift id). They are scored on the next stage tick.");
  // The two new rows join the three from before: 3 + 2 = 5.
  EXPECT_EQ(await(service.unlinkedResults(stageId(3))).size(), 5);
}

TEST_F(RaceBuilderDemoLeagueTest, AManagerIsRefusedTheConsoleAndEveryWrite) {
  signInAs("manager@demo.qorvane.test");
  // Takes any task type, since the calls below return different ones, and gives back the text a
  // user would read. A call that goes through gives an empty string, so a write that is wrongly
  // allowed fails the comparison.
  const auto refusal = [](auto task) -> QString {
    try {
      test::run(std::move(task));
    } catch (const std::exception& e) {
      return friendlyErrorText(e);
    }
    return QString();
  };
  EXPECT_EQ(refusal(service.console(kSeason)), "Only a league admin can do this.");
  EXPECT_EQ(refusal(service.publishStage(stageId(8))), "Only a league admin can do this.");
  EXPECT_EQ(refusal(service.cancelStage(stageId(5), "rain")), "Only a league admin can do this.");
  EXPECT_EQ(await(service.stages(kSeason)).size(), 8);  // the stages themselves are the league's to read
}

}  // namespace
}  // namespace qor
