// The search's own readers over the local backend with the demo league.
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/features/search/global_search.h"
#include "tests/app/features/demo_page_fixture.h"

#include <QJsonValue>

namespace qor::test {
namespace {

// Runs runGlobalSearch with its live source against the demo backend, signed in as a demo rider,
// and reads the three sections by position: riders at 0, teams at 1, races at 2. A test that needs
// another backend answer sets it before it searches, because the readers meet it only during the
// search.
class GlobalSearchLiveTest : public DemoPageTest {
 protected:
  void SetUp() override {
    DemoPageTest::SetUp();
    loadDemoLeague();
    signInAs("rider@demo.qorvane.test");
  }
  QList<SearchSection> search(const char* query) {
    return run(runGlobalSearch(AppGlobalSearchSource::live(), QString::fromUtf8(query)), &clock);
  }
  static QStringList titles(const SearchSection& section) {
    QStringList out;
    for (const SearchHit& h : section.hits) out << h.title;
    return out;
  }
};

TEST_F(GlobalSearchLiveTest, ADroppedRiderSearchLeavesTeamsAndRacesListed) {
  backend.dropBeforeHeaders(QStringLiteral("/rest/v1/riders"));
  // "ri" also matches "Ridge Runners", so the team section must hold a hit even though the rider
  // request is dropped.
  const QList<SearchSection> sections = search("ri");
  ASSERT_EQ(sections.size(), 3);
  ASSERT_TRUE(sections[0].error);
  EXPECT_TRUE(isConnectionError(sections[0].error));
  EXPECT_FALSE(sections[1].error);
  EXPECT_TRUE(titles(sections[1]).contains(QStringLiteral("Ridge Runners"))) << titles(sections[1]).join(u", ").toStdString();
  EXPECT_FALSE(sections[2].error);
  EXPECT_FALSE(sections[2].hits.isEmpty());
}

TEST_F(GlobalSearchLiveTest, FindsTheLeaguesRidersTeamsAndLiveWeekdayRaces) {
  const QList<SearchSection> mara = search("MARA");
  ASSERT_EQ(mara.size(), 3);
  ASSERT_EQ(mara[0].hits.size(), 1);
  EXPECT_EQ(mara[0].hits[0].title, QStringLiteral("Mara Lind"));
  EXPECT_EQ(mara[0].hits[0].subtitle, QStringLiteral("Harbour Flyers"));

  const QList<SearchSection> tempo = search("tempo");
  // Comparing the whole list also fixes the order, Cat A before Cat B, and rules out a stage that
  // matches "tempo".
  EXPECT_EQ(titles(tempo[2]), (QStringList{QStringLiteral("Midweek Tempo \u2014 Cat A"), QStringLiteral("Midweek Tempo \u2014 Cat B")}));
  // Both "Frosty Loop" races are cancelled.
  EXPECT_TRUE(search("frosty")[2].hits.isEmpty());
}

TEST_F(GlobalSearchLiveTest, WithoutACurrentSeasonTeamsAndStagesAreEmptyNotFailed) {
  backend.setRpcResult(QStringLiteral("fn_league_season"), QJsonValue::Null);
  // A season cached earlier could still answer and hide the null result set above, so the cache is
  // emptied before the first search.
  LeagueCache::instance().clear();
  const QList<SearchSection> ridge = search("ridge");
  ASSERT_EQ(ridge.size(), 3);
  EXPECT_FALSE(ridge[1].error);
  EXPECT_TRUE(ridge[1].hits.isEmpty());
  const QList<SearchSection> stage = search("stage 1");
  EXPECT_FALSE(stage[2].error);
  EXPECT_TRUE(stage[2].hits.isEmpty());
  // The weekday open races belong to no season.
  EXPECT_EQ(search("tempo")[2].hits.size(), 2);
}

}  // namespace
}  // namespace qor::test
