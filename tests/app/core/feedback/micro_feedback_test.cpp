/*
 * Checks the short confirmation shown after a save and the small chip that marks something new.
 * The fixture runs the widget on virtual time and records announcements, so a test raises the
 * counter, steps the clock and compares what is visible with what was spoken.
 */
#include "app/core/feedback/qor_new_chip.h"
#include "app/core/feedback/qor_saved.h"

#include "lib/ui/a11y/live_region.h"
#include "tests/support/harness/test_helpers.h"

#include <QPushButton>

using namespace std::chrono_literals;

namespace qor {
namespace {

class QorSavedTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { heard.append(text); });
    saved = new QorSaved(new QPushButton(QStringLiteral("Save line-up")), 3);
    saved->show();
  }
  void TearDown() override {
    delete saved;
    // The recorder captures this fixture, so it must be removed before the fixture goes.
    setAnnouncementRecorderForTesting({});
  }
  bool confirmationVisible() const { return test::find<QWidget>(saved, "saved-confirmation")->isVisible(); }

  QorSaved* saved = nullptr;
  QStringList heard;
};

TEST_F(QorSavedTest, ShowsForTwelveHundredMillisecondsAfterTheLastSave) {
  saved->setCounter(4);
  EXPECT_TRUE(saved->isShowing());
  EXPECT_TRUE(confirmationVisible());
  EXPECT_EQ(heard, QStringList{"Saved"});
  clock.advance(500ms);
  saved->setCounter(5);  // a second save keeps it showing
  // Now 1600 ms after the first save but 1100 ms after the second; a time counted from the first
  // would have ended.
  clock.advance(1100ms);
  EXPECT_TRUE(saved->isShowing());
  clock.advance(100ms);
  EXPECT_FALSE(saved->isShowing());
  EXPECT_FALSE(confirmationVisible());
}

TEST_F(QorSavedTest, ACounterThatStaysOrGoesDownShowsNothing) {
  saved->setCounter(3);
  // A drop still moves the baseline, so the later 2 counts as a rise although it is below the
  // initial 3.
  saved->setCounter(1);
  EXPECT_FALSE(saved->isShowing());
  EXPECT_TRUE(heard.isEmpty());
  saved->setCounter(2);  // up from the last value: shows
  EXPECT_TRUE(saved->isShowing());
}

TEST(QorNewChipTest, ShowsItsLabelInUpperCase) {
  QorNewChip chip;
  EXPECT_EQ(chip.objectName(), QStringLiteral("new-chip"));
  EXPECT_EQ(chip.shownText(), QStringLiteral("NEW"));
  EXPECT_GT(chip.sizeHint().width(), chip.sizeHint().height());
}

}  // namespace
}  // namespace qor
