#include "app/core/feedback/broadcast/qor_result_pill.h"

#include "lib/ui/a11y/live_region.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace qor {
namespace {

class QorResultPillAnnounceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { heard.append(text); });
  }
  void TearDown() override { setAnnouncementRecorderForTesting({}); }

  QStringList heard;
};

TEST_F(QorResultPillAnnounceTest, SpeaksOnceOnFirstShowUnlessToldToWait) {
  QorResultPill eager(QStringLiteral("Applied"), std::nullopt, QStringLiteral("Application sent to Alpha"));
  EXPECT_TRUE(eager.announcesOnShow());
  eager.show();
  eager.hide();
  eager.show();
  EXPECT_EQ(heard, QStringList{"Application sent to Alpha"});

  heard.clear();
  QorResultPill quiet(QStringLiteral("Applied"));
  quiet.setAnnounceOnShow(false);
  quiet.show();
  EXPECT_TRUE(heard.isEmpty());
  quiet.announce();
  EXPECT_EQ(heard, QStringList{"Applied"});
}

TEST_F(QorResultPillAnnounceTest, AnAnnouncedPillDoesNotSpeakAgainWhenShown) {
  QorResultPill pill(QStringLiteral("Finished 3rd"));
  pill.announce();
  pill.show();
  EXPECT_EQ(heard, QStringList{"Finished 3rd"});
}

}  // namespace
}  // namespace qor
