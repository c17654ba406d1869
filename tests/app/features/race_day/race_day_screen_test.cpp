// The race-day page over the real services against the fake backend.
#include "app/features/race_day/screens/race_day_screen.h"

#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/race_day/views/race_start_views.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/economy/economy_view_fixture.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>

namespace qor {
namespace {

using namespace std::chrono_literals;

class RaceDayScreenTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    signIn();
    const QString start = clock.nowDateTime().toUTC().addSecs(45 * 60).toString(Qt::ISODate);
    backend.setTable(QStringLiteral("stages"),
                     QJsonArray{QJsonObject{{"id", "s4"}, {"stage_number", 4}, {"name", "Royal Pump Room"},
                                            {"stage_type", "road_race"}, {"race_date", start}, {"world", "Yorkshire"}}});
    backend.setRpcResult(QStringLiteral("fn_stage_my_status"), json(R"({"stage_id": "s4", "racing": true,
      "team": {"team_id": "t1", "name": "Harbour Flyers"}, "caps": {"edit": true},
      "selection": {"slot": 1, "race_role": "leader", "instructions": "Follow Tove"}})"));
    backend.setRpcResult(QStringLiteral("fn_team_stage_lineup"), json(R"({"stage_id": "s4", "team_id": "t1",
      "riders": [{"rider_id": "a", "name": "Ada", "me": true, "pick": {"slot": 1}, "role": {"race_role": "leader"}},
                 {"rider_id": "b", "name": "Bo", "pick": {"slot": 2}, "role": {"instructions": "Cover"}},
                 {"rider_id": "c", "name": "Cy", "pick": {"reserve": true}}]})"));
    setClipboardForTesting(&board);
    DisclosureMemory::instance().resetForTesting();
  }
  void TearDown() override {
    setClipboardForTesting(nullptr);
    DisclosureMemory::instance().resetForTesting();
    EconomyViewTest::TearDown();
  }
  RaceDayScreen* open(int width, const QString& id = QStringLiteral("s4")) {
    window->resize(width, 1000);
    auto* screen = place(new RaceDayScreen(RaceDayKind::stage, id));
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
    settle();
    return screen;
  }
  MemoryClipboard board;
};

TEST_F(RaceDayScreenTest, TheCardsSitInOneColumnBelow840AndInTwoFromIt) {
  for (const int width : {600, 840, 1280}) {
    SCOPED_TRACE(width);
    auto* screen = open(width);
    EXPECT_EQ(screen->twoColumns(), width >= 840);
    for (const char* card : {"race-day-header", "race-day-my-race", "race-day-lineup", "race-day-radio",
                             "race-day-plan", "race-day-calls"})
      EXPECT_TRUE(shown(card)) << card;
    EXPECT_EQ(textOf("race-day-title"), "Royal Pump Room");
    EXPECT_EQ(textOf("race-day-my-slot"), "Slot 1 · Leader");
    EXPECT_EQ(textOf("race-day-my-note"), "Follow Tove");
    EXPECT_TRUE(shown("race-day-row-Bo"));
    EXPECT_TRUE(shown("race-day-radio-soon")) << "Discord is not live in this build";
    auto* header = shown("race-day-header");
    auto* plan = shown("race-day-plan");
    if (width >= 840)
      EXPECT_GT(plan->mapTo(window.get(), QPoint()).x(), header->mapTo(window.get(), QPoint()).x());
    else
      EXPECT_GT(plan->mapTo(window.get(), QPoint()).y(), header->mapTo(window.get(), QPoint()).y());
    EXPECT_LE(screen->findChild<QWidget*>("race-day")->width(), width);
    delete screen;
    settle();
  }
}

TEST_F(RaceDayScreenTest, CopyAndThePlanLink) {
  open(1280);
  click(QStringLiteral("race-day-copy"));
  settle();
  EXPECT_TRUE(board.text().startsWith("Stage 4 · Royal Pump Room · ")) << board.text().toStdString();
  EXPECT_TRUE(board.text().contains("Starters: 1 Ada (Leader) · 2 Bo"));
  EXPECT_EQ(snackText(), "Line-up copied");
  auto* plan = shown<QAbstractButton>("race-day-plan-Briefing & plan");
  ASSERT_TRUE(plan);
  // The "&" shows as itself, not as an underlined shortcut letter before "plan".
  EXPECT_TRUE(QKeySequence::mnemonic(plan->text()).isEmpty()) << plan->text().toStdString();
  EXPECT_EQ(QString(plan->text()).replace(QStringLiteral("&&"), QStringLiteral("&")), "Briefing & plan");
  auto* calls = shown<QorCollapsibleSection>("race-day-calls");
  ASSERT_TRUE(calls);
  EXPECT_FALSE(calls->isOpen());
  calls->toggle();
  clock.advance(400ms);
  settle();
  EXPECT_TRUE(shown("race-day-call-STATUS")) << "staff get their own answer";
  EXPECT_TRUE(shown("race-day-call-COVER"));
}

TEST_F(RaceDayScreenTest, AFailedReloadKeepsTheCardsAndOnlyTheNewestLoadApplies) {
  auto* screen = open(900);
  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"message": "down"})", 1);
  test::run(screen->refresh());
  settle();
  EXPECT_TRUE(shown("race-day-header")) << "the cards stay";
  EXPECT_EQ(snackText(), "Could not refresh. Check your connection.");

  // A slow load overtaken by a newer one changes nothing when it lands.
  backend.stallReplies(QStringLiteral("/rest/v1/stages"), 1);
  auto older = screen->refresh();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  backend.setTable(QStringLiteral("stages"), QJsonArray{});
  test::run(screen->refresh());
  settle();
  EXPECT_TRUE(screen->notFound());
  backend.setTable(QStringLiteral("stages"), QJsonArray{QJsonObject{{"id", "s4"}, {"name", "Late"}}});
  backend.releaseStalled();
  test::run(std::move(older));
  settle();
  EXPECT_TRUE(screen->notFound()) << "the older answer is dropped";
  EXPECT_EQ(textOf("race-day-error"), "This race is not on your team's calendar any more");
  EXPECT_EQ(shown<QAbstractButton>("race-day-error-action")->text(), "Back");
}

TEST_F(RaceDayScreenTest, TheFirstLoadShowsThreeBarsWhereTheCardsWillStand) {
  backend.stallReplies(QStringLiteral("/rest/v1/"));
  window->resize(1000, 1000);
  auto* screen = place(new RaceDayScreen(RaceDayKind::stage, QStringLiteral("s4")));
  settle();
  auto* skeleton = shown<QorSkeleton>("race-day-loading");
  ASSERT_TRUE(skeleton);
  EXPECT_EQ(skeleton->accessibleName(), "Loading race day");
  QList<qreal> heights;
  for (SkeletonShape* bar : skeleton->findChildren<SkeletonShape*>()) heights << bar->spec().height;
  EXPECT_EQ(heights, (QList<qreal>{160, 120, 200}));
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content; }));
  settle();
  EXPECT_FALSE(shown("race-day-loading"));
}

TEST_F(RaceDayScreenTest, AFailedFirstLoadOffersRetry) {
  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"message": "down"})", 1);
  window->resize(600, 1000);
  auto* screen = place(new RaceDayScreen(RaceDayKind::stage, QStringLiteral("s4")));
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::error; }));
  settle();
  EXPECT_TRUE(shownTexts().join("\n").contains("Could not load race day. Check your connection."));
}

TEST_F(RaceDayScreenTest, ARiderWithoutATeamGetsTheQuickCallsAndNoLineupCard) {
  backend.setRpcResult(QStringLiteral("fn_stage_my_status"), json(R"({"stage_id": "s4"})"));
  open(600);
  EXPECT_TRUE(shown("race-day-my-race")) << "a rider always sees their own race";
  EXPECT_EQ(textOf("race-day-my-slot"), "Line-up not published yet");
  // The desktop's way to look again is the page's Refresh button (no key).
  EXPECT_EQ(textOf("race-day-my-line"), "Your staff publish it before the race. Press Refresh to check again.");
  EXPECT_TRUE(shown("race-day-refresh"));
  EXPECT_EQ(window->findChild<QShortcut*>(QStringLiteral("race-day-refresh-key")), nullptr);
  EXPECT_FALSE(shown("race-day-lineup"));
  auto* quick = shown<QorCollapsibleSection>("race-day-calls");
  ASSERT_TRUE(quick);
  quick->toggle();
  clock.advance(400ms);
  settle();
  EXPECT_TRUE(shown("race-day-call-ROGER"));
  EXPECT_FALSE(shown("race-day-call-STATUS")) << "not listed for riders";
  EXPECT_EQ(calls("fn_team_stage_lineup"), 0) << "no team, no board";
}

}  // namespace
}  // namespace qor
