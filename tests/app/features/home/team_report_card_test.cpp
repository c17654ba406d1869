#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/home/models/team_report_values.h"
#include "app/features/home/views/team_report_card.h"
#include "app/features/home/views/team_report_parts.h"
#include "app/features/home/views/tv_table_view.h"
#include "lib/routing/ticker_mode.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(TeamReportInitials, FirstAndLastWordOrTheFirstThreeCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Velo Club Rapide", "VR"}, {"Zephyr", "ZEP"}, {"Al", "AL"},      {"   ", "??"},
      {"  harbour   flyers ", "HF"}, {"élan", "ÉLA"}, {"\xF0\x9D\x92\x9C" "bc dé", "\xF0\x9D\x92\x9C" "D"},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(teamReportInitials(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

DivisionRules rules(qint64 promotion, qint64 relegation, qint64 teams, std::optional<QString> up,
                    std::optional<QString> down) {
  return DivisionRules{.divisionId = QStringLiteral("div-1"),
                       .promotionSpots = promotion,
                       .relegationSpots = relegation,
                       .teams = teams,
                       .upName = up,
                       .downName = down};
}

TEST(EligibleDivisions, TheOneZoneRuleDecidesTheChips) {
  const DivChip proTour{QStringLiteral("Pro Tour"), DivStatus::current};
  const DivChip worldTour{QStringLiteral("World Tour"), DivStatus::promotion};
  const DivChip continental{QStringLiteral("Continental"), DivStatus::relegation};
  const auto both = rules(3, 3, 16, QStringLiteral("World Tour"), QStringLiteral("Continental"));
  const struct {
    const char* division;
    std::optional<qint64> position;
    std::optional<DivisionRules> rules;
    qint64 rows;
    QList<DivChip> expected;
  } cases[] = {
      {"pro tour", 2, rules(3, 0, 0, QStringLiteral("World Tour"), std::nullopt), 5, {worldTour, proTour}},
      {"Pro Tour", 14, both, 16, {proTour, continental}},
      {"Pro Tour", 13, both, 16, {proTour}},
      {"Pro Tour", 3, both, 16, {worldTour, proTour}},
      {"Pro Tour", 2, rules(3, 0, 0, std::nullopt, std::nullopt), 5, {proTour}},  // no division above: no way up
      {"Pro Tour", 8, rules(0, 1, 0, std::nullopt, QStringLiteral("Continental")), 8, {proTour, continental}},  // field: the rows
      {"Pro Tour", 0, both, 16, {proTour}},   // no place yet: no zone
      {"Pro Tour", std::nullopt, both, 16, {proTour}},
      {"Pro Tour", 15, std::nullopt, 16, {proTour}},
      {"Unknown", 1, both, 16, {}},  // not a division of the tiers: no row at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eligibleDivisionChips(QString::fromLatin1(c.division), c.position, c.rules, c.rows), c.expected)
        << c.division << " " << c.position.value_or(-1);
  }
  // The board's rules count only for the summary's own division.
  EXPECT_TRUE(teamReportRules(both, QStringLiteral("div-1")));
  EXPECT_FALSE(teamReportRules(both, QStringLiteral("div-2")));
  EXPECT_FALSE(teamReportRules(both, std::nullopt));
}

TEST(TeamReportStandings, TopFiveInTheirZonesWithTheTeamMarked) {
  QList<TeamStandingRow> table;
  for (int i = 1; i <= 8; ++i) {
    TeamStandingRow row;
    row.teamId = QStringLiteral("t%1").arg(i);
    row.teamName = QStringLiteral("Team %1").arg(i);
    row.position = i;
    row.totalPoints = 100 - i;
    table << row;
  }
  const auto rows = teamReportRows(table, QStringLiteral("t4"), rules(1, 2, 0, QStringLiteral("A"), QStringLiteral("C")));
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].zone, QorColors::success());
  EXPECT_EQ(rows[4].zone, std::nullopt);  // of a field of eight rows, places 7 and 8 go down
  EXPECT_TRUE(rows[3].mine);
  EXPECT_FALSE(rows[2].mine);

  LeagueSeason season;
  season.onHold = true;
  season.phase = LeagueSeasonPhase::preparing;
  EXPECT_EQ(teamReportEmptyTableText(season),
            QStringLiteral("No standings yet — the season is paused while Qorvane Dizuro is in development."));
  season.onHold = false;
  EXPECT_EQ(teamReportEmptyTableText(season), QStringLiteral("No standings yet — the season has not started."));
  season.phase = LeagueSeasonPhase::inPlay;
  EXPECT_EQ(teamReportEmptyTableText(season), QStringLiteral("No standings yet — race a stage to see results."));
  EXPECT_EQ(teamReportEmptyTableText(std::nullopt), QStringLiteral("No standings yet — race a stage to see results."));
  EXPECT_EQ(teamReportStandingsTitle(std::nullopt, QStringLiteral("Pro Tour")), QStringLiteral("STANDINGS · PRO TOUR"));
  season.name = QStringLiteral("Spring 2026");
  season.isFinalStandings = true;
  EXPECT_EQ(teamReportStandingsTitle(season, QStringLiteral("Pro Tour")),
            QStringLiteral("SPRING 2026 · FINAL STANDINGS"));
}

class TeamReportCardTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    LeagueCache::instance().clear();
    backend.onRpc(QStringLiteral("fn_my_home_summary"), [this](const QJsonObject&, const test::FakeRequest&) {
      return test::FakeReply::json(summary);
    });
    backend.onRpc(QStringLiteral("fn_my_home_board"), [this](const QJsonObject&, const test::FakeRequest&) {
      return test::FakeReply::json(board);
    });
    signIn();
  }
  void TearDown() override {
    host.reset();
    LeagueCache::instance().clear();
    FakeBackendServiceTest::TearDown();
  }
  TeamReportCard* make(int width = 1100) {
    host = std::make_unique<QWidget>();
    host->resize(width, 700);
    auto* layout = new QVBoxLayout(host.get());
    card = new TeamReportCard(host.get());
    layout->addWidget(card);
    layout->addStretch();
    host->show();
    return card;
  }
  bool settled() {
    const bool done = test::waitUntil([this] { return !card->isLoading() && !card->isBusy(); });
    test::pumpEvents();
    return done;
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return test::findShown<W>(host.get(), name);
  }
  QStringList chips() const {
    QStringList out;
    for (auto* chip : host->findChildren<DivEligibilityChip*>())
      if (chip->isVisible()) out << chip->chip().name;
    return out;
  }

  QJsonObject summary{
      {"team", QJsonObject{{"id", "team-1"}, {"name", "Velo Club Rapide"}, {"division_name", "pro tour"},
                           {"position", 2}, {"total_points", 241}, {"roster_size", 7}}},
      {"treasury", 48250},
      {"division_id", "div-1"},
      {"table", QJsonArray{QJsonObject{{"team_id", "team-3"}, {"team_name", "Coastline"}, {"total_points", 280},
                                       {"position", 1}},
                           QJsonObject{{"team_id", "team-1"}, {"team_name", "Velo Club Rapide"},
                                       {"total_points", 241}, {"position", 2}}}}};
  QJsonObject board{{"team_id", "team-1"},
                    {"division", QJsonObject{{"division_id", "div-1"}, {"promotion_spots", 3}, {"teams", 8},
                                             {"up_name", "World Tour"}}}};
  std::unique_ptr<QWidget> host;
  TeamReportCard* card = nullptr;
};

TEST_F(TeamReportCardTest, ShowsTheTeamWithItsChipsAndTable) {
  make();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(test::waitUntil([this] { return card->divisionRules().has_value(); }));
  test::pumpEvents();
  auto* monogram = shown<TeamMonogram>(QStringLiteral("home-report-monogram"));
  ASSERT_NE(monogram, nullptr);
  EXPECT_EQ(monogram->initials(), QStringLiteral("VR"));
  EXPECT_EQ(chips(), (QStringList{"World Tour", "Pro Tour"}));
  EXPECT_NE(shown(QStringLiteral("home-report-treasury")), nullptr);
  EXPECT_NE(shown<QPushButton>(QStringLiteral("home-report-my-team")), nullptr);
  auto* table = shown<TvTableView>(QStringLiteral("league-tv-table"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows().size(), 2);
  EXPECT_TRUE(table->rows()[1].mine);
  EXPECT_EQ(table->rows()[0].zone, QorColors::success());
  // Side by side: the panel is 240 wide beside the body.
  EXPECT_EQ(shown(QStringLiteral("home-report-standings"))->width(), 240);
}

TEST_F(TeamReportCardTest, WithoutATeamItSaysSoWithoutLinksAndTreasury) {
  summary = QJsonObject{{"treasury", 500}};
  make();
  ASSERT_TRUE(settled());
  EXPECT_NE(shown(QStringLiteral("home-report-no-team")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("home-report-my-team")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("home-report-skeleton")), nullptr);
  EXPECT_EQ(card->team(), std::nullopt);
}

TEST_F(TeamReportCardTest, RulesOfAnotherDivisionOrAFailedBoardLeaveOnlyTheCurrentChip) {
  board[QStringLiteral("division")] = QJsonObject{{"division_id", "div-9"}, {"promotion_spots", 3},
                                                  {"up_name", "World Tour"}};
  make();
  ASSERT_TRUE(settled());
  EXPECT_EQ(chips(), (QStringList{"Pro Tour"}));
  host.reset();
  LeagueCache::instance().clear();
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_home_board"), 500);
  make();
  ASSERT_TRUE(settled());
  EXPECT_EQ(chips(), (QStringList{"Pro Tour"}));
  EXPECT_NE(shown(QStringLiteral("home-report-body")), nullptr);
}

TEST_F(TeamReportCardTest, TheBoardsRulesArriveAfterTheBody) {
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_my_home_board"), 1);
  make();
  ASSERT_TRUE(settled());
  EXPECT_EQ(chips(), (QStringList{"Pro Tour"}));
  backend.releaseStalled();
  ASSERT_TRUE(test::waitUntil([this] { return card->divisionRules().has_value(); }));
  test::pumpEvents();
  EXPECT_EQ(chips(), (QStringList{"World Tour", "Pro Tour"}));
}

TEST_F(TeamReportCardTest, AFailedFirstReadOffersRetryAndALaterFailureKeepsTheTeam) {
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_home_summary"), 500);
  make();
  ASSERT_TRUE(settled());
  ASSERT_NE(shown(QStringLiteral("home-report-error")), nullptr);
  auto* retry = shown<QPushButton>(QStringLiteral("home-report-retry"));
  ASSERT_NE(retry, nullptr);
  backend.clearFaults();
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_my_home_summary"), 1);
  retry->click();
  EXPECT_TRUE(card->isLoading());
  test::pumpEvents();
  EXPECT_NE(shown(QStringLiteral("home-report-skeleton")), nullptr);
  ASSERT_TRUE(test::waitUntil([this] { return backend.stalledCount() == 1; }));
  backend.releaseStalled();
  ASSERT_TRUE(settled());
  EXPECT_EQ(shown(QStringLiteral("home-report-error")), nullptr);
  ASSERT_TRUE(card->team());

  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_home_summary"), 500);
  LeagueCache::instance().invalidateStandings();  // drops the summary and pings
  test::pumpEvents();
  ASSERT_TRUE(settled());
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_my_home_summary")).size(), 3);
  EXPECT_FALSE(card->hasError());
  EXPECT_NE(shown(QStringLiteral("home-report-body")), nullptr);
}

TEST_F(TeamReportCardTest, ACompactWindowStacksThePanelUnderTheBody) {
  make(420);
  ASSERT_TRUE(settled());
  QWidget* body = shown(QStringLiteral("home-report-body"));
  QWidget* panel = shown(QStringLiteral("home-report-standings"));
  ASSERT_TRUE(body && panel);
  EXPECT_GT(panel->mapTo(card, QPoint()).y(), body->mapTo(card, QPoint()).y() + body->height());
  EXPECT_GT(panel->width(), 240);
}

TEST_F(TeamReportCardTest, WhatATeamLacksTakesNoSpace) {
  make();
  ASSERT_TRUE(settled());
  const int full = shown(QStringLiteral("home-report-body"))->sizeHint().height();
  EXPECT_NE(shown(QStringLiteral("home-report-divisions")), nullptr);
  host.reset();
  LeagueCache::instance().clear();
  QJsonObject team = summary.value("team").toObject();
  team.insert("division_name", "Unknown");
  summary.insert("team", team);
  summary.insert("treasury", QJsonValue::Null);
  make();
  ASSERT_TRUE(settled());
  EXPECT_EQ(shown(QStringLiteral("home-report-divisions")), nullptr);  // not in the tiers: no row at all
  EXPECT_EQ(shown(QStringLiteral("home-report-treasury")), nullptr);
  EXPECT_EQ(host->findChild<QWidget*>(QStringLiteral("home-report-divisions")), nullptr);
  EXPECT_LT(shown(QStringLiteral("home-report-body"))->sizeHint().height(), full);
}

TEST_F(TeamReportCardTest, ACacheChangeWhileHiddenWaitsForTheRevisit) {
  make();
  ASSERT_TRUE(settled());
  const auto reads = [this] { return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_my_home_summary")).size(); };
  const auto before = reads();
  routing::TickerMode::setEnabled(host.get(), false);
  LeagueCache::instance().invalidateStandings();  // drops the summary and pings
  test::pumpEvents();
  EXPECT_EQ(reads(), before);
  EXPECT_FALSE(card->isBusy());
  routing::TickerMode::setEnabled(host.get(), true);
  clock.advance(std::chrono::milliseconds(1));
  test::pumpEvents();
  ASSERT_TRUE(test::waitUntil([&] { return reads() == before + 1; }));
  ASSERT_TRUE(settled());
  EXPECT_TRUE(card->team());
}

}  // namespace
}  // namespace qor
