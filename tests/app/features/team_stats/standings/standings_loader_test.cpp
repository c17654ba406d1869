// The standings loader over held answers: only the newest load applies, a
// failure is never shown as standings, and a write's reload learns whether
// the new standings arrived.
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/standings/standings_loader.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>

#include <stdexcept>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Standings answers that end when the test says so, newest last.
class HeldStandingsApi : public SupabaseTeamStatsApi {
 public:
  QCoro::Task<SquadStandings> standings(QString, QString) override {
    held << Completer<SquadStandings>();
    Completer<SquadStandings> mine = held.last();
    co_return co_await mine;
  }
  QList<Completer<SquadStandings>> held;
};

SquadStandings placed(int place) {
  SquadStandings s;
  s.place = place;
  return s;
}

class StandingsLoaderTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({600, 400});
    loader = place(new StandingsLoader(
        &api, QStringLiteral("t1"), QStringLiteral("sq-a"), QStringLiteral("the standings"),
        [this](QWidget*, std::shared_ptr<const SquadStandings> s, StandingsRefresh) -> QWidget* {
          ++builds;
          auto* label = new QLabel(s->place ? QString::number(*s->place) : QStringLiteral("none"));
          label->setObjectName(QStringLiteral("shown-place"));
          return label;
        }));
    settle();
  }
  void TearDown() override {
    for (Completer<SquadStandings>& h : api.held) h.fail(std::make_exception_ptr(std::runtime_error("end")));
    settle();
    closeWindow();
    ViewWindowTest::TearDown();
  }

  HeldStandingsApi api;
  StandingsLoader* loader = nullptr;
  int builds = 0;
};

TEST_F(StandingsLoaderTest, OnlyTheNewestLoadApplies) {
  ASSERT_EQ(api.held.size(), 1);
  loader->reload();
  ASSERT_EQ(api.held.size(), 2);
  api.held[1].complete(placed(5));
  settle();
  api.held[0].complete(placed(7));  // older, later: dropped
  settle();
  EXPECT_EQ(textOf(QStringLiteral("shown-place")), u"5");
  EXPECT_EQ(builds, 1);
  // An older failure after a newer answer changes nothing either.
  loader->reload();
  loader->reload();
  api.held[3].complete(placed(6));
  api.held[2].fail(std::make_exception_ptr(std::runtime_error("late")));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("shown-place")), u"6");
  EXPECT_FALSE(loader->failure());
}

TEST_F(StandingsLoaderTest, AFailureIsNeverShownAsStandings) {
  api.held[0].fail(std::make_exception_ptr(std::runtime_error("down")));
  settle();
  EXPECT_EQ(builds, 0);
  EXPECT_EQ(shown(QStringLiteral("shown-place")), nullptr);
  ASSERT_NE(shown(QStringLiteral("load-error-view")), nullptr);
  click(QStringLiteral("load-error-retry"));
  settle();
  ASSERT_EQ(api.held.size(), 2);
  api.held[1].complete(placed(3));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("shown-place")), u"3");
  EXPECT_EQ(shown(QStringLiteral("load-error-view")), nullptr);
}

TEST_F(StandingsLoaderTest, AWritesReloadLearnsHowItEnded) {
  api.held[0].complete(placed(4));
  settle();
  auto first = StandingsLoader::reloadAndWait(loader);
  api.held[1].fail(std::make_exception_ptr(std::runtime_error("down")));
  EXPECT_FALSE(run(std::move(first), &clock));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("shown-place")), u"4");  // kept, not replaced by the failure
  EXPECT_TRUE(snackText().isEmpty());  // the write says it, not the loader
  auto second = StandingsLoader::reloadAndWait(loader);
  api.held[2].complete(placed(2));
  EXPECT_TRUE(run(std::move(second), &clock));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("shown-place")), u"2");
}

}  // namespace
}  // namespace qor::test
