// The stage header's status card over virtual time: its state chip for each
// moment, the countdown that moves on each minute by itself, the kicker, and
// an answer that survives a failed re-read.
#include "app/core/feedback/qor_pop.h"
#include "app/core/zwift/views/zwift_readiness_line.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/stage_page/views/header/stage_header.h"
#include "app/features/stage_page/views/timeline/stage_timeline_view.h"
#include "lib/routing/router.h"
#include "lib/routing/router_config.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace qor {
namespace {

// These tests build a stage header from hand-made page data, place it, let it settle and read its
// texts back by widget key. The fixture's virtual clock supplies the race times, so a test can
// move a countdown by advancing it. Some tests also sign in, click an answer and count the calls
// that reach the fake backend. The last one puts the header on a router page and swaps in its own
// Zwift procedure, which changes state shared by the whole process that it has to put back at the
// end.
class StageHeaderTest : public test::StagePageTest {
 protected:
  // The start is counted in minutes from the virtual clock at the moment of this call: 5 gives a
  // start 300 seconds ahead, -30 one that was 1800 seconds ago. An empty value leaves the race
  // date unset.
  StagePageData page(StageStatus status, std::optional<qint64> raceInMin, bool results = false) {
    StagePageData d;
    d.stage.id = QString::fromLatin1(kStage4);
    d.stage.stageNumber = 3;
    d.stage.name = QStringLiteral("Stage 3 · Test");
    d.stage.status = status;
    d.stage.stageType = QStringLiteral("hilly");
    if (raceInMin) d.stage.raceDate = clock.nowDateTime().addSecs(*raceInMin * 60);
    d.hasResults = results;
    d.seasonStageCount = 5;
    return d;
  }
  // The data becomes shared and const here, so a test must make all its changes to it before this
  // call.
  StageHeader* show(StagePageData d) {
    return place(new StageHeader(std::make_shared<const StagePageData>(std::move(d)), {}, {}));
  }
  // Returns the accessible name of the first key that is shown, in the order listed, or an empty
  // string when none is, which matches no expected chip.
  QString chip() const {
    for (const char* key : {"stage-cancelled-chip", "stage-results-pending", "stage-moment-chip"})
      if (QWidget* w = shown(QString::fromLatin1(key))) return w->accessibleName();
    return {};
  }
};

TEST_F(StageHeaderTest, TheStateChipFollowsTheMoment) {
  const struct {
    const char* name;
    StageStatus status;
    std::optional<qint64> raceInMin;
    bool results;
    bool cancelled;
    const char* chip;
  } cases[] = {
      {"announced", StageStatus::upcoming, 600, false, false, "ANNOUNCED"},
      {"racing", StageStatus::upcoming, -30, false, false, "RACING"},
      {"results overdue", StageStatus::upcoming, -180, false, false, "RESULTS PENDING"},
      {"results in", StageStatus::completed, -600, true, false, "RESULTS"},
      {"cancelled", StageStatus::upcoming, 600, false, true, "CANCELLED"},
  };
  // The first three cases share the status upcoming and differ only in the start, so the clock
  // alone must turn ANNOUNCED into RACING and then RESULTS PENDING.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StagePageData d = page(c.status, c.raceInMin, c.results);
    if (c.cancelled) {
      // The status stays upcoming and the start stays 600 minutes ahead, as in the announced case,
      // so this field alone has to switch the chip and replace the timeline with the note.
      d.stage.cancelledAt = clock.nowDateTime();
      // The spaces around the reason are deliberate: the note expected below has them trimmed,
      // with a full stop straight after the text.
      d.stage.cancelReason = QStringLiteral("  Server outage ");
    }
    StageHeader* header = show(d);
    settle();
    EXPECT_EQ(chip(), c.chip);
    EXPECT_EQ(shown("stage-cancelled-note") != nullptr, c.cancelled);
    EXPECT_EQ(shown("stage-timeline") != nullptr, !c.cancelled);
    if (c.cancelled) {
      EXPECT_EQ(shown("stage-cancelled-note")->findChild<QLabel*>()->text(),
                "This stage was cancelled: Server outage. It will not be raced or scored.");
    }
    // Removed before the next case, so that lookups by key can't find this case's widgets.
    delete header;
  }
}

TEST_F(StageHeaderTest, TheCountdownMovesOnEachMinuteWithoutReloading) {
  show(page(StageStatus::upcoming, 5));
  settle();
  // Worked out before the clock moves, because the start itself stays put while the minutes count
  // down. Converting to local time lets the test hold in any time zone.
  const QString at = QLocale(QLocale::English).toString(clock.nowDateTime().addSecs(300).toLocalTime(), "ddd d MMM HH:mm");
  EXPECT_EQ(textOf("stage-next-moment"), "Race starts in 5 min · " + at);
  EXPECT_EQ(textOf("stage-header-kicker"), "LEAGUE · STAGE 3 OF 5");
  // Counted after settling, so requests made while the header appears are left out and only the
  // minute's tick is measured.
  const int requests = int(backend.requests().size());
  clock.advance(std::chrono::seconds(60));
  settle();
  EXPECT_EQ(textOf("stage-next-moment"), "Race starts in 4 min · " + at);
  EXPECT_EQ(int(backend.requests().size()), requests);
}

TEST_F(StageHeaderTest, AStageNumberedPastTheSeasonsCountHasNoOf) {
  StagePageData d = page(StageStatus::upcoming, 600);
  // The season has 5 stages in the page data, so 6 would read "6 OF 5"; the kicker drops the total
  // instead.
  d.stage.stageNumber = 6;
  show(d);
  settle();
  EXPECT_EQ(textOf("stage-header-kicker"), "LEAGUE · STAGE 6");
}

TEST_F(StageHeaderTest, CompactTheTimelineNamesItsStep) {
  // The second argument chooses the compact form; only that one gives a line naming the step.
  StageTimelineView wide(StageMoment::racing, false);
  StageTimelineView compact(StageMoment::racing, true);
  EXPECT_EQ(wide.compactLine(), QString());
  EXPECT_EQ(compact.compactLine(), "Racing · step 4 of 5");
  EXPECT_EQ(compact.accessibleName(), "Stage status: Racing, step 4 of 5");
}

TEST_F(StageHeaderTest, AnAnswerWhoseRereadFailsKeepsTheAnswerAsSent) {
  signInAs("manager@demo.qorvane.test");
  StagePageData d = page(StageStatus::upcoming, 600);
  MyStageStatus me;
  me.stageId = d.stage.id;
  me.teamId = QString::fromLatin1(kTeam);
  me.teamName = QStringLiteral("Harbour Flyers");
  me.racing = true;
  me.canAnswer = true;
  d.myStatus = me;
  StageHeader* header = show(d);
  settle();
  EXPECT_EQ(textOf("stage-my-part-line"), "You: not picked yet · no answer yet");
  // Only the status re-read is made to fail. The save goes through another procedure, so it still
  // succeeds.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_stage_my_status"), 500, R"({"message":"boom"})", 1);
  QSignalSpy done(header, &StageHeader::answered);
  click(QStringLiteral("stage-answer-yes"));
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  settle();
  ASSERT_TRUE(header->my());
  EXPECT_EQ(header->my()->availability, StageAvailability::yes) << "the saved answer stays";
  EXPECT_EQ(snackText(), QString()) << "a saved answer is not shown as an error";
  EXPECT_EQ(textOf("stage-my-part-line"), "You: not picked yet · you said I can");
  EXPECT_EQ(calls("fn_set_stage_availability"), 1);
}

// The answer is taken by value so that the coroutine keeps its own copy.
QCoro::Task<QJsonValue> zwiftAnswer(QJsonValue answer) {
  co_return answer;
}

TEST_F(StageHeaderTest, TheRidersZwiftLineStandsInTheDetailsAndTheAnswerButtonsPop) {
  signInAs("manager@demo.qorvane.test");
  // Pinned so that the pop checks don't depend on the machine's own motion setting.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  int statusReads = 0;
  QJsonValue zwift = QJsonObject{{"zwift_id", 1234567}, {"status", "pending"}};
  ZwiftIdApi::instance().resetForTesting();
  // The procedure captures by reference, so each call returns what zwift holds at that moment, and
  // a later change shows on the next read.
  ZwiftIdApi::instance().setRpc([&](QString procedure, QJsonObject) {
    if (procedure == u"fn_my_zwift_status") ++statusReads;
    return zwiftAnswer(zwift);
  });
  StagePageData d = page(StageStatus::upcoming, 600);
  MyStageStatus me;
  me.stageId = d.stage.id;
  me.teamId = QString::fromLatin1(kTeam);
  me.teamName = QStringLiteral("Harbour Flyers");
  me.racing = true;
  me.canAnswer = true;
  d.myStatus = me;
  // The header on a router's page, so that the line's tap has somewhere to go.
  auto data = std::make_shared<const StagePageData>(d);
  // Stays null until the route's builder runs, which is why the wait below tests it first.
  StageHeader* header = nullptr;
  routing::RouterConfig config;
  config.routes.push_back(routing::Route{QStringLiteral("/"),
                                         [&](const routing::RouteState&) -> QWidget* {
                                           auto* pageWidget = new QWidget;
                                           auto* column = new QVBoxLayout(pageWidget);
                                           column->addWidget(header = new StageHeader(data, {}, {}));
                                           column->addStretch();
                                           return pageWidget;
                                         },
                                         {}, routing::PageKind::instant});
  // Only "/" has a route, so the settings location lands on this placeholder.
  config.notFoundBuilder = [](const routing::RouteState&) -> QWidget* { return new QLabel(QStringLiteral("elsewhere")); };
  auto router = std::make_unique<routing::Router>(std::move(config));
  auto* view = place(new routing::RouterView(router.get(), window.get()));
  ASSERT_TRUE(waitFor([&] { return header && shown("zwift-readiness-line"); }));
  settle();
  auto* line = shown<ZwiftReadinessLine>("availability-zwift");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(shown("stage-header-status")->isAncestorOf(line)) << "in the user's details";
  EXPECT_EQ(textOf("zwift-readiness-line"), "Zwift ID not verified yet — results will count once it's checked");
  EXPECT_FALSE(header->popOf(StageAvailability::yes)->isPopping()) << "nothing pops as the header appears";

  // The minute's rebuild keeps the line as it is.
  clock.advance(std::chrono::seconds(60));
  settle();
  // Comparing pointers proves the widget was kept and not replaced by an equal one; the read count
  // shows that the tick asked for nothing new.
  EXPECT_EQ(shown<ZwiftReadinessLine>("availability-zwift"), line);
  EXPECT_EQ(statusReads, 1);

  QSignalSpy done(header, &StageHeader::answered);
  click(QStringLiteral("stage-answer-yes"));
  ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
  settle();
  EXPECT_TRUE(header->popOf(StageAvailability::yes)->isPopping()) << "chosen";
  EXPECT_FALSE(header->popOf(StageAvailability::no)->isPopping()) << "still not chosen";
  EXPECT_EQ(shown<ZwiftReadinessLine>("availability-zwift"), line);

  // A tap opens the settings over the stage; back from them, the line reads again.
  line->tap();
  ASSERT_TRUE(waitFor([&] { return router->currentLocation() == QStringLiteral("/settings"); }));
  // Changed before going back, since the return triggers the second read.
  zwift = QJsonObject{{"zwift_id", 1234567}, {"status", "verified"}};
  test::run(router->pop(), &clock);
  ASSERT_TRUE(waitFor([&] { return shown("zwift-verified-line") != nullptr; }));
  EXPECT_EQ(statusReads, 2);
  // The view holds a plain pointer to the router, so it goes first.
  delete view;
  router.reset();
  ZwiftIdApi::instance().resetForTesting();
  setPlatformReduceMotionForTesting(std::nullopt);
}

}  // namespace
}  // namespace qor
