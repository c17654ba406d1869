/*
 * Checks the one-line message bar a moment puts at the bottom of a window: its text, its
 * announcement, how long it stays and when it takes the quiet look. The fixture hands a child page
 * to `show()` and then looks for the bar on the window, because the bar hangs on the window and
 * not on the page. Time is virtual, so a bar ages only when a test advances the clock.
 */
#include "app/core/feedback/qor_moment_line.h"

#include "app/core/moments/qor_moment_kinds.h"
#include "lib/ui/a11y/live_region.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>

using namespace std::chrono_literals;

namespace qor {
namespace {

class QorMomentLineTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { heard.append(text); });
    window.resize(800, 600);
    page = new QWidget(&window);
    window.show();
    test::pumpEvents();
  }
  // The recorder captures `this` and writes to `heard`, so it must be cleared before the fixture
  // is destroyed.
  void TearDown() override { setAnnouncementRecorderForTesting({}); }

  QWidget* barOn(QWidget* host, const QString& key) { return host->findChild<QWidget*>("moment-line-" + key); }

  QWidget window;
  QWidget* page = nullptr;
  QStringList heard;
};

TEST_F(QorMomentLineTest, ShowsABarThatReplacesTheLastAndGoesAfterItsTime) {
  QorMomentLine::show(page, moment::offerSent, "Offer sent");
  auto* bar = barOn(&window, "offer_sent");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->findChild<QLabel*>("moment-line-text")->text(), QStringLiteral("Offer sent"));
  EXPECT_EQ(heard, QStringList{"Offer sent"});
  // The window is 600 high, so the bar has to start below y = 300.
  EXPECT_GT(bar->y(), window.height() / 2);

  clock.advance(2s);
  QorMomentLine::show(page, moment::saved, "Saved");
  test::pumpEvents();
  EXPECT_FALSE(barOn(&window, "offer_sent"));
  ASSERT_TRUE(barOn(&window, "saved"));
  // The four seconds count from the second `show()`: 3900 ms leaves the bar up and 100 ms more
  // removes it, whatever time the first bar had used.
  clock.advance(3900ms);
  test::pumpEvents();
  EXPECT_TRUE(barOn(&window, "saved"));
  clock.advance(100ms);
  test::pumpEvents();
  EXPECT_FALSE(barOn(&window, "saved"));
}

TEST_F(QorMomentLineTest, QuietAndSubduedLinesUseTheInformationIcon) {
  struct Case {
    QorMomentSpec spec;
    bool quiet;
  };
  const Case cases[] = {
      {moment::offerSent, false},
      {moment::offerEnded, true},
      {moment::applicationWithdrawn, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QWidget> bar(QorMomentLine::bar(c.spec, "text"));
    EXPECT_EQ(bar->objectName(), "moment-line-" + c.spec.key);
    auto* content = bar->findChild<QorMomentLineContent*>();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->isQuiet(), c.quiet) << c.spec.key.toStdString();
  }
}

TEST_F(QorMomentLineTest, WithoutAMessengerTheMomentStillFires) {
  QorMomentLine::show(nullptr, moment::saved, "Saved");
  EXPECT_TRUE(heard.isEmpty());  // no view to announce through, and no bar
  EXPECT_TRUE(window.findChildren<QWidget*>(QRegularExpression("^moment-line-")).isEmpty());
  QWidget other;
  other.resize(400, 300);
  other.show();
  // With a null page, the host in the last argument decides where the bar appears.
  QorMomentLine::show(nullptr, moment::saved, "Saved", &other);
  EXPECT_TRUE(barOn(&other, "saved"));
}

}  // namespace
}  // namespace qor
