#include "app/core/feedback/broadcast/qor_result_pill.h"

#include "app/core/feedback/qor_tick.h"
#include "app/core/theme/qor_palette.h"
#include "lib/ui/a11y/live_region.h"

#include <QHBoxLayout>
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

// What a pill shows: its whole label at the size it asks for, and never a
// narrower size from a layout that is short of room; the tick only on a
// result that is not a failure.
TEST(QorResultPillTest, ShowsItsWholeLabelAndTheTickOnlyOnASuccess) {
  struct Case {
    const char* label;
    std::optional<QColor> color;
    bool tick;
  };
  const Case cases[] = {
      {"Finished 3rd", std::nullopt, true},
      {"Stage won", QColor(0xFFF59D), true},
      {"Applied", std::nullopt, true},
      {"DNF", QorPalette::dark().error(), false},
      {"DNF", QorPalette::light().error(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QorResultPill pill(QString::fromUtf8(c.label), c.color);
    EXPECT_EQ(pill.tick() != nullptr, c.tick);
    EXPECT_EQ(pill.isFailure(), !c.tick);
    pill.resize(pill.sizeHint());
    EXPECT_EQ(pill.shownLabel(), pill.label()) << "not cut at its own size";
    EXPECT_EQ(pill.minimumSizeHint(), pill.sizeHint()) << "a layout short of room cannot cut it either";
  }

  // In a row narrower than the pills together, each keeps its whole label.
  QWidget row;
  auto* layout = new QHBoxLayout(&row);
  auto* first = new QorResultPill(QStringLiteral("Finished 3rd"));
  auto* dnf = new QorResultPill(QStringLiteral("DNF"), QorPalette::dark().error());
  layout->addWidget(first);
  layout->addWidget(dnf);
  row.resize(60, 60);
  row.show();
  layout->activate();
  EXPECT_EQ(first->shownLabel(), QStringLiteral("Finished 3rd"));
  EXPECT_EQ(dnf->shownLabel(), QStringLiteral("DNF"));
}

}  // namespace
}  // namespace qor
