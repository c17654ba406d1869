/*
 * Drives the reminder service and the home card on a virtual clock, with the sink and the racing
 * check replaced by recorders. A test schedules a stage, advances the clock, settles the event
 * loop and then reads what arrived in notes and asked. The service is a process-wide singleton, so
 * the fixture resets it on both sides of a test. The card tests reuse that fixture but hand the
 * card its own check. The last fixture installs the home feature into a cleared registry and
 * checks that its sign-out hook drops pending timers.
 */
#include "app/core/feature/feature_registry.h"
#include "app/features/home/services/race_start_reminders.h"
#include "app/features/home/views/race_start_reminder_card.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

class RaceStartRemindersTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Noon UTC is the base for the worked times below: stageIn(30min) starts at 12:30,
    // stageIn(10h) at 22:00.
    clock.setNow(fromDateTime(QDateTime(QDate(2026, 4, 1), QTime(12, 0), Qt::UTC)));
    reminders.reset();
    reminders.setSink([this](RaceReminderNote note) -> QCoro::Task<> {
      notes << note;
      co_return;
    });
    // The answer is read from racing when the check runs, so a test can change it between two
    // stages.
    reminders.setRacingCheck([this](QString stageId) -> QCoro::Task<std::optional<bool>> {
      asked << stageId;
      co_return racing;
    });
  }
  // Both callbacks capture this fixture while the singleton outlives it, so they must be replaced
  // before the fixture is destroyed.
  void TearDown() override {
    reminders.reset();
    reminders.setSink({});
    reminders.setRacingCheck(askStageRacing);
  }

  // The start is counted from the virtual clock at the moment of the call, so the same argument
  // gives a later date once the clock has moved. Hours convert to minutes on their own: 25h
  // arrives as 1500 and adds 90000 seconds.
  BoardStage stageIn(std::chrono::minutes ahead, const QString& id = QStringLiteral("s1")) {
    return BoardStage{.stageId = id,
                      .number = 4,
                      .name = QStringLiteral("Royal Pump Room"),
                      .raceDate = clock.nowDateTime().addSecs(ahead.count() * 60),
                      .world = QStringLiteral("Yorkshire")};
  }
  void settle() { test::pumpEvents(); }

  RaceStartReminders& reminders = RaceStartReminders::instance();
  QList<RaceReminderNote> notes;
  QStringList asked;
  std::optional<bool> racing = true;
};

TEST_F(RaceStartRemindersTest, AStageHalfAnHourAheadFiresAtOnce) {
  reminders.schedule(stageIn(30min));
  // A reminder is due one hour before the start. For a 12:30 start that was 11:30, already past at
  // noon, so advancing by nothing is enough.
  clock.advance(0ms);
  settle();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0].id, QStringLiteral("race-reminder:s1"));
  EXPECT_EQ(notes[0].title, QStringLiteral("Stage 4 starts in 30 min"));
  EXPECT_EQ(notes[0].body, QStringLiteral("Royal Pump Room · Yorkshire"));
  EXPECT_EQ(notes[0].route, QStringLiteral("/race-day/stage/s1"));
  // Fired once: a later board with the same stage schedules nothing.
  reminders.schedule(stageIn(29min));
  clock.advance(1s);
  settle();
  EXPECT_EQ(notes.size(), 1);
}

TEST_F(RaceStartRemindersTest, FarStagesWaitAndTheSameBoardTwiceKeepsOneTimer) {
  reminders.schedule(stageIn(25h));
  // The start is 13:00 on 2 April and the reminder is due 24 hours from now, which is too far off
  // to get a timer. A later schedule call has to pick the stage up.
  EXPECT_FALSE(reminders.hasTimer(QStringLiteral("s1")));
  clock.advance(2h);
  // The same 13:00 start is written as a fixed date, because stageIn would count from the moved
  // clock. The due time is now 22 hours away and does get a timer.
  const BoardStage stage = BoardStage{.stageId = QStringLiteral("s1"),
                                      .raceDate = QDateTime(QDate(2026, 4, 2), QTime(13, 0), Qt::UTC)};
  reminders.schedule(stage);
  reminders.schedule(stage);
  EXPECT_TRUE(reminders.hasTimer(QStringLiteral("s1")));
  // This reaches 10:00 on 2 April, two hours short of the due time; the next two hours land
  // exactly on it.
  clock.advance(20h);
  settle();
  EXPECT_EQ(notes.size(), 0);
  clock.advance(2h);
  settle();
  EXPECT_EQ(notes.size(), 1);
  EXPECT_EQ(asked, QStringList{"s1"});
}

TEST_F(RaceStartRemindersTest, APostponedStageMovesItsPendingReminder) {
  BoardStage stage = stageIn(10h);
  reminders.schedule(stage);
  stage.raceDate = stage.raceDate->addSecs(3 * 3600);  // postponed by three hours
  reminders.schedule(stage);
  // The start moved from 22:00 to 01:00, so the due time moves from 21:00 to midnight.
  EXPECT_EQ(reminders.dueAt(QStringLiteral("s1")), stage.raceDate->addSecs(-3600));
  clock.advance(9h + 30min);
  settle();
  EXPECT_TRUE(notes.isEmpty());  // the old time fired nothing
  // The clock ends at 00:30, yet the title says 1 h: the text belongs to the midnight firing, not
  // to the end of the advance.
  clock.advance(3h);
  settle();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0].title, QStringLiteral("Stage 4 starts in 1 h"));  // on the new time
}

TEST_F(RaceStartRemindersTest, NotRacingStaysSilentAndSignOutForgetsEverything) {
  racing = false;
  reminders.schedule(stageIn(30min));
  clock.advance(0ms);
  settle();
  EXPECT_TRUE(notes.isEmpty());
  // A stage counts as fired even when the answer was no and nothing was sent.
  EXPECT_TRUE(reminders.fired(QStringLiteral("s1")));
  reminders.schedule(stageIn(5h, QStringLiteral("s2")));
  reminders.reset();
  EXPECT_FALSE(reminders.fired(QStringLiteral("s1")));
  EXPECT_FALSE(reminders.hasTimer(QStringLiteral("s2")));
  clock.advance(6h);
  settle();
  EXPECT_EQ(asked, QStringList{"s1"});  // the cancelled timer never fired
}

TEST(RaceStartLabels, MinutesAndWindow) {
  const QDateTime start(QDate(2026, 4, 1), QTime(19, 0), Qt::UTC);
  // Minutes are rounded down: 59 min 59 s left reads as 59. Below one minute, and shortly after
  // the start, the label is "starts now".
  EXPECT_EQ(startsInLabel(start, start.addSecs(-(59 * 60 + 59))), QStringLiteral("starts in 59 min"));
  EXPECT_EQ(startsInLabel(start, start.addSecs(-3600)), QStringLiteral("starts in 1 h"));
  EXPECT_EQ(startsInLabel(start, start.addSecs(-30)), QStringLiteral("starts now"));
  EXPECT_EQ(startsInLabel(start, start.addSecs(60)), QStringLiteral("starts now"));
  // The window includes the instant 3600 seconds before the start and excludes the start itself.
  EXPECT_TRUE(inReminderWindow(start, start.addSecs(-3600)));
  EXPECT_FALSE(inReminderWindow(start, start.addSecs(-3601)));
  EXPECT_FALSE(inReminderWindow(start, start));
  EXPECT_FALSE(inReminderWindow(std::nullopt, start));
  // The slash is percent-encoded so that the id stays a single path segment.
  EXPECT_EQ(raceDayRoute(QStringLiteral("a/b")), QStringLiteral("/race-day/stage/a%2Fb"));
}

class RaceStartReminderCardTest : public RaceStartRemindersTest {
 protected:
  RaceStartReminderCard* makeCard(const BoardStage& stage) {
    // The host owns the card through Qt parenting, so a second call destroys the earlier card.
    host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host.get());
    card = new RaceStartReminderCard(
        stage, [this](QString route) { opened << route; }, host.get(),
        [this](QString stageId) -> QCoro::Task<std::optional<bool>> {
          asked << stageId;
          co_return racing;
        });
    layout->addWidget(card);
    host->show();
    card->refresh();
    settle();
    return card;
  }
  std::unique_ptr<QWidget> host;
  RaceStartReminderCard* card = nullptr;
  QStringList opened;
};

TEST_F(RaceStartReminderCardTest, AKeptAliveCardAsksOnceWhenTheWindowOpens) {
  makeCard(stageIn(3h));
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(card->isVisible());
  clock.advance(2h);  // the 30 s refresh finds the window open
  settle();
  EXPECT_EQ(asked.size(), 1);
  ASSERT_TRUE(card->isVisible());
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("race-start-reminder-text"))->text(),
            QStringLiteral("Stage 4 starts in 1 h"));
  card->findChild<QPushButton*>(QStringLiteral("race-start-reminder-open"))->click();
  EXPECT_EQ(opened, QStringList{"/race-day/stage/s1"});
  clock.advance(10min);
  settle();
  EXPECT_EQ(asked.size(), 1);  // asked once
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("race-start-reminder-text"))->text(),
            QStringLiteral("Stage 4 starts in 50 min"));
  clock.advance(55min);
  settle();
  EXPECT_FALSE(card->isVisible());  // gone at the start
}

TEST_F(RaceStartReminderCardTest, ANewStageStartsAfresh) {
  makeCard(stageIn(30min));
  ASSERT_TRUE(card->isVisible());
  // The answer changes before the stage does. A card that kept the earlier yes would stay visible.
  racing = false;
  card->setStage(stageIn(40min, QStringLiteral("s2")));
  settle();
  EXPECT_EQ(asked, (QStringList{"s1", "s2"}));
  EXPECT_FALSE(card->isVisible());  // stage 1's answer did not carry over
}

}  // namespace
}  // namespace qor

namespace qor {
// Declared outside the unnamed namespace, since inside it the name would mean a different,
// undefined function.
void installHomeFeature(FeatureRegistry& registry);
namespace {

class HomeFeatureSignOut : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    FeatureRegistry::instance().clear();
    installHomeFeature(FeatureRegistry::instance());
  }
  void TearDown() override { FeatureRegistry::instance().clear(); }
};

TEST_F(HomeFeatureSignOut, ForgetsTheUsersReminders) {
  RaceStartReminders& reminders = RaceStartReminders::instance();
  reminders.schedule(BoardStage{.stageId = QStringLiteral("s9"), .raceDate = clock.nowDateTime().addSecs(5 * 3600)});
  // Without this precondition the final check would also pass if no timer had ever been made.
  ASSERT_TRUE(reminders.hasTimer(QStringLiteral("s9")));
  FeatureRegistry::instance().runUserHooks(backend::AuthEvent::SignedOut);
  EXPECT_FALSE(reminders.hasTimer(QStringLiteral("s9")));
}

}  // namespace
}  // namespace qor
