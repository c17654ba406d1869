// The join-league page over the demo league: a team founded during the run
// is answered as itself (its own readiness and checklist, its owner may ask),
// and asking files a request the page and the admins' queue then read.
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/step_row.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QPushButton>
#include <QTest>

namespace qor {
void installLeagueEntryFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

class JoinLeagueDemoLeagueTest : public ViewWindowTest {
 protected:
  // The team context and the remembered League statuses outlive a test, so both are dropped before
  // the demo league loads. The feature must be installed before showAt() opens a location, since
  // the router finds the page through it.
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamContextService::setInstanceForTesting(nullptr);
    LeagueStatusCache::instance().resetForTesting();
    loadDemoLeague();
    installLeagueEntryFeature(FeatureRegistry::instance());
    openWindow({1000, 900});
  }
  // The view goes before the router it was built on, and before the window that is its parent.
  // When showAt() never ran, `view` is null and the delete does nothing.
  void TearDown() override {
    delete view;
    setAppRouterForTesting(nullptr);
    closeWindow();
    LeagueStatusCache::instance().resetForTesting();
    leaveDemoLeague();
    TeamContextService::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // The router must be in place first: the view takes whatever appRouter() returns at this moment.
  void showAt(const QString& location) {
    useSignedInAppRouter(location);
    view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    settle();
  }
  StepRow* step(const char* name) const { return shown<StepRow>(QString::fromLatin1(name)); }

  routing::RouterView* view = nullptr;
};

TEST_F(JoinLeagueDemoLeagueTest, TheNewcomersOwnTeamSeesItsReadinessAndAsksToJoin) {
  signInAs("newcomer@demo.qorvane.test");
  // The call answers with the new team's id, which later names the readiness card and picks out
  // her request in the table.
  const QString team =
      await(SupabaseService::client().rpc(QStringLiteral("create_team_with_founders"),
                                          QJsonObject{{"p_name", "Kestrels"}, {"p_tag", "KST"},
                                                      {"p_commitment", "casual"}}))
          .toString();
  ASSERT_FALSE(team.isEmpty());
  // Loaded only after the founding, so that the context the page reads already holds the new team.
  ASSERT_TRUE(await(TeamContextService::instance().load()));
  showAt(QStringLiteral("/join-league"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("jl-readiness")) && shown(QStringLiteral("jl-request")); }));
  EXPECT_TRUE(shown(QStringLiteral("jl-readiness-") + team));
  QStringList lines;
  // Rows are numbered from 0 without gaps; the first number not shown ends the loop. Comparing the
  // whole list then also checks the order and that no further line appears.
  for (int i = 0; QWidget* row = shown(QStringLiteral("jl-readiness-") + QString::number(i)); ++i)
    for (QWidget* w : row->findChildren<QWidget*>())
      if (const QString text = textOfView(w); !text.isEmpty()) lines << text;
  EXPECT_EQ(lines, (QStringList{"0 of 1 riders have a verified Zwift ID",
                                "0 of 1 riders linked Discord, where League race calls go out",
                                "No ZRL rounds or events raced together yet"}));
  // Her own roster's checklist: one rider of the five the League asks.
  ASSERT_NE(step("jl-roster_min"), nullptr);
  EXPECT_FALSE(step("jl-roster_min")->isDone());
  EXPECT_EQ(step("jl-roster_min")->detail(), QStringLiteral("1 rider on the roster"));
  // The section rebuilds as the rules are accepted: the button is found again each time.
  const auto ask = [this] { return shown<QPushButton>(QStringLiteral("jl-request")); };
  EXPECT_EQ(ask()->text(), QStringLiteral("Ask to join the League"));
  auto* rules = step("jl-rules");
  ASSERT_NE(rules, nullptr);
  QTest::mouseClick(rules, Qt::LeftButton, {}, QPoint(8, rules->height() / 2));
  // During a rebuild the button may be missing for a moment, hence the null check before
  // isEnabled().
  ASSERT_TRUE(waitFor([&] { return ask() && ask()->isEnabled(); }));
  QTest::mouseClick(ask(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return step("jl-pending") != nullptr; }));
  EXPECT_EQ(step("jl-pending")->label(), QStringLiteral("Waiting for League staff"));
  int pending = 0;
  // Read from the backend's table, not from the page. Filtering by team and status leaves out
  // other teams' requests, and a count of exactly one also rules out a request filed twice.
  for (const QJsonValue& v : backend.table(QStringLiteral("league_join_requests"))) {
    const QJsonObject r = v.toObject();
    if (r.value(u"team_id").toString() == team && r.value(u"status").toString() == u"pending") ++pending;
  }
  EXPECT_EQ(pending, 1) << "the League staff's queue holds her request";
}

}  // namespace
}  // namespace qor::test
