// The demo league (tools/run) holds what the manager home's cards read: the
// manager's and the newcomer's highlights, the news, the coming weeks'
// calendar and the get-started checks.
#include "app/core/calendar/calendar_service.h"
#include "app/core/league/league_cache.h"
#include "app/features/home/services/get_started_source.h"
#include "app/features/home/services/highlights_api.h"
#include "app/features/home/services/news_api.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

namespace qor::test {
namespace {

class HomeCardsDemoTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    LeagueCache::instance().clear();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
  }
  void TearDown() override {
    LeagueCache::instance().clear();
    FakeBackendServiceTest::TearDown();
  }
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
};

TEST_F(HomeCardsDemoTest, TheManagerReadsHighlightsNewsAndTheComingWeeks) {
  signInAs("manager@demo.qorvane.test");
  const QList<HomeHighlight> highlights = await(SupabaseHomeHighlights::instance().fetch());
  EXPECT_GT(highlights.size(), 8);  // "Show all" has something to show
  EXPECT_EQ(highlightScopesPresent(highlights).size(), 5);
  EXPECT_TRUE(std::any_of(highlights.begin(), highlights.end(), [](const HomeHighlight& h) { return h.discordLink; }));

  EXPECT_EQ(await(SupabaseNewsApi::instance().latest(5)).size(), 5);
  EXPECT_EQ(await(SupabaseNewsApi::instance().latest(std::nullopt)).size(), 8);

  const QDateTime now = clock.nowDateTime();
  const QList<CalendarEvent> events = await(CalendarService::instance().eventsForRange(now, now.addDays(90)));
  EXPECT_GT(events.size(), 8);
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const CalendarEvent& e) { return e.isDeadline; }));
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const CalendarEvent& e) { return e.kind == u"recovery"; }));
  for (const CalendarEvent& e : events) EXPECT_GE(e.startsAt, now.addSecs(-60)) << e.id.toStdString();

  const GetStartedStatus status = await(SupabaseGetStartedSource::instance().load());
  EXPECT_TRUE(status.zwiftLinked);
  EXPECT_TRUE(status.onTeam);
  EXPECT_TRUE(status.intervalsConnected);
  EXPECT_FALSE(status.shown(false, false, false));  // a set-up manager sees no checklist
}

// The rider has raced for Harbour Flyers (his home's race count), and Discord
// is still open to him: the checklist stays until he links it or says "Not
// now" to what is left open; races ridden put no step away.
TEST_F(HomeCardsDemoTest, ARiderWhoHasRacedStillSeesHisOpenOptionalStepsUntilNotNow) {
  signInAs("rider@demo.qorvane.test");
  const HomeSummary summary = await(LeagueCache::instance().homeSummary().task());
  EXPECT_GT(summary.races, 0);
  const GetStartedStatus status = await(SupabaseGetStartedSource::instance().load());
  EXPECT_TRUE(status.zwiftLinked);
  EXPECT_TRUE(status.onTeam);
  EXPECT_FALSE(status.hasDiscordLink);
  EXPECT_TRUE(status.shown(false, true, false));
  EXPECT_FALSE(status.shown(true, true, true));
}

TEST_F(HomeCardsDemoTest, TheNewcomerHasEverythingStillToDo) {
  signInAs("newcomer@demo.qorvane.test");
  const GetStartedStatus status = await(SupabaseGetStartedSource::instance().load());
  EXPECT_FALSE(status.zwiftLinked);
  EXPECT_FALSE(status.onTeam);
  EXPECT_FALSE(status.intervalsConnected);
  EXPECT_FALSE(status.createTeamBlockReason.has_value()) << "the newcomer may found a team";
  EXPECT_TRUE(status.shown(false, false, false));
  EXPECT_EQ(await(SupabaseHomeHighlights::instance().fetch()).size(), 2);
  const QDateTime now = clock.nowDateTime();
  const QList<CalendarEvent> events = await(CalendarService::instance().eventsForRange(now, now.addDays(90)));
  EXPECT_FALSE(std::any_of(events.begin(), events.end(), [](const CalendarEvent& e) { return e.isDeadline; }));
}

}  // namespace
}  // namespace qor::test
