/*
 * Checks the notes on the home screen, which follow two values held by the shared MomentTrigger:
 * the name of a rider just set up and a role given or taken away. A test sets a value, lets
 * pending events run and then looks the note up by object name; closing a note clears the value
 * again. The ledger keeps a celebration from firing twice, and the recorder collects what is
 * spoken. The last test leaves the notes aside and drives a RoleStamp directly.
 */
#include "app/core/feedback/home_notes.h"

#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/feedback/role_stamp.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_feedback.h"
#include "lib/ui/a11y/live_region.h"
#include "tests/app/core/moments/moments_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace qor {
namespace {

class HomeNotesTest : public test::MomentsTest {
 protected:
  void SetUp() override {
    MomentsTest::SetUp();
    QorFeedback::setInstance(std::make_unique<QorFeedback>());
    // The instance is a pointer to this fixture's own member, so TearDown has to unset it before
    // the fixture is destroyed.
    MomentTrigger::setInstanceForTesting(&trigger);
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { heard.append(text); });
  }
  void TearDown() override {
    setAnnouncementRecorderForTesting({});
    MomentTrigger::setInstanceForTesting(nullptr);
    QorFeedback::setInstance(nullptr);
    MomentsTest::TearDown();
  }

  std::unique_ptr<HomeNotes> show() {
    auto notes = std::make_unique<HomeNotes>();
    notes->resize(500, 300);
    notes->show();
    // Looking for a note makes sense only after the pending events have run, which is also why the
    // tests pump again after each change or click.
    test::pumpEvents();
    return notes;
  }

  static QStringList texts(QWidget* root) {
    QStringList out;
    for (auto* label : root->findChildren<QLabel*>()) out.append(label->text());
    return out;
  }

  // The roster lookup finds no row, so the notes in these tests come only from the values set by
  // hand.
  MomentTrigger trigger{[]() -> QCoro::Task<std::optional<MyRosterRow>> { co_return std::nullopt; }};
  QStringList heard;
};

TEST_F(HomeNotesTest, TheOnboardedNoteGreetsByFirstNameCelebratesOnceAndCloses) {
  trigger.onboardedName().setValue(QStringLiteral("Mara Lind"));
  auto notes = show();
  QWidget* note = test::find(notes.get(), "onboarded-note");
  ASSERT_TRUE(note);
  EXPECT_TRUE(texts(note).contains(QStringLiteral("You're set up, Mara")));
  EXPECT_TRUE(ledger->isSeen(QStringLiteral("onboarding_complete:rider")));
  EXPECT_EQ(heard, QStringList{"You're set up, Mara"});

  // The first widget is still alive, so two home screens share one trigger. The key claimed by the
  // first keeps the announcement count at 1.
  auto again = show();  // a second home screen: the moment does not fire again
  EXPECT_EQ(heard.size(), 1);

  QTest::mouseClick(test::find<QAbstractButton>(notes.get(), "onboarded-close"), Qt::LeftButton);
  test::pumpEvents();
  // Closing clears the value in the trigger and not just this note, and with nothing left to show
  // the whole widget hides.
  EXPECT_FALSE(trigger.onboardedName().value());
  EXPECT_FALSE(test::find(notes.get(), "onboarded-note"));
  EXPECT_FALSE(notes->isVisible());
}

TEST_F(HomeNotesTest, AGivenRoleIsStampedAndATakenRoleIsAQuietNote) {
  trigger.roleNote().setValue(RoleNote{QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), "captain", true});
  auto notes = show();
  QWidget* given = test::find(notes.get(), "role-given-note");
  ASSERT_TRUE(given);
  EXPECT_TRUE(texts(given).contains(QStringLiteral("You're captain of Harbour Flyers")));
  EXPECT_EQ(test::find<RoleStamp>(given, "role-stamp")->text(), QStringLiteral("CAPTAIN"));
  // The key joins team id and role, so another role in the same team has a key of its own.
  EXPECT_TRUE(ledger->isSeen(QStringLiteral("role_given:t1:captain")));

  // The value changes under a widget that is already shown: the stamped note must go and the quiet
  // one take its place, without a new HomeNotes.
  trigger.roleNote().setValue(RoleNote{QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), "captain", false});
  test::pumpEvents();
  EXPECT_FALSE(test::find(notes.get(), "role-given-note"));
  QWidget* removed = test::find(notes.get(), "role-removed-note");
  ASSERT_TRUE(removed);
  EXPECT_TRUE(texts(removed).contains(QStringLiteral("You're no longer captain of Harbour Flyers")));
  QTest::mouseClick(test::find<QAbstractButton>(removed, "quiet-note-close"), Qt::LeftButton);
  test::pumpEvents();
  EXPECT_FALSE(trigger.roleNote().value());

  trigger.roleNote().setValue(RoleNote{QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), "ds", true});
  test::pumpEvents();
  // The earlier pointer belonged to a note that is gone, so it has to be looked up again.
  given = test::find(notes.get(), "role-given-note");
  ASSERT_TRUE(given);
  EXPECT_TRUE(texts(given).contains(QStringLiteral("You're DS of Harbour Flyers")));
}

TEST_F(HomeNotesTest, TheRoleStampStampsInOnTheClockAndStandsStillWithoutOne) {
  RoleStamp alone(QStringLiteral("DS"));
  EXPECT_EQ(alone.progress(), 1.0);

  QorMomentClock moment;
  QorMomentController controller(std::chrono::milliseconds(1200), &moment);
  moment.setController(&controller);
  // The stamp is given the clock as its parent, unlike the one above, which has none and so stands
  // finished at 1.0.
  auto* stamp = new RoleStamp(QStringLiteral("Captain"), &moment);
  moment.show();
  test::pumpEvents();
  // Of the 1200 ms, 0.10 is 120 ms, before the stamp starts to move, and 0.45 is 540 ms, when it
  // has already landed. Seeking sets the position directly, so no time has to pass.
  controller.seek(0.10);
  EXPECT_EQ(stamp->progress(), 0.0);
  controller.seek(0.45);
  EXPECT_EQ(stamp->progress(), 1.0);
}

}  // namespace
}  // namespace qor
