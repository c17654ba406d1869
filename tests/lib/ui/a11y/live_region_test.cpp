/*
 * Checks what announce() makes a screen reader hear. An observer copies each accessibility event
 * into the list behind heard(), and the tests pick out the events of one region. The last test
 * installs a recorder instead, which takes the text before a region is made in the window.
 */
#include "lib/ui/a11y/live_region.h"
#include "tests/support/harness/test_helpers.h"

#include <QAccessible>
#include <QWidget>

namespace qor {
namespace {

struct Heard {
  QAccessible::Event type;
  QObject* object;
  // Copied when the event arrives, since a later announcement changes the region's name.
  QString name;
};

// Shared by the free function that records and the fixture that reads, so it outlives a single
// test and SetUp must clear it.
QList<Heard>& heard() {
  static QList<Heard> list;
  return list;
}

void recordUpdate(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  heard().append({event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString()});
}

// Listens to the accessibility events as a screen reader's bridge would.
class LiveRegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard().clear();
    // Installed before the window is shown, so unrelated events can land in the list too. That is
    // why the tests filter by object and type.
    setAccessibilityEventObserverForTesting([](QAccessibleEvent& event) { recordUpdate(&event); });
    window.resize(300, 200);
    window.show();
  }
  void TearDown() override { setAccessibilityEventObserverForTesting({}); }

  QList<Heard> namesOn(QObject* object) const {
    QList<Heard> out;
    for (const Heard& h : heard())
      if (h.object == object && h.type == QAccessible::NameChanged) out.append(h);
    return out;
  }

  QWidget window;
};

TEST_F(LiveRegionTest, AnAnnouncementIsANameChangeOfTheWindowsStatusRegion) {
  auto* button = new QWidget(&window);
  // Announced from a child widget, yet the region is looked up in its window.
  announce(button, QStringLiteral("Saved"));
  auto* region = window.findChild<LiveRegion*>(QStringLiteral("live-region"));
  ASSERT_TRUE(region);
  const auto names = namesOn(region);
  ASSERT_EQ(names.size(), 1);
  // Trimmed because the accessible name may carry white space that text() does not.
  EXPECT_EQ(names.first().name.trimmed(), QStringLiteral("Saved"));
  EXPECT_EQ(region->text(), QStringLiteral("Saved"));

  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(region);
  ASSERT_TRUE(iface);
  EXPECT_EQ(iface->role(), QAccessible::StatusBar);
  // The region has to be visible to assistive tools while staying out of the way of keyboard and
  // mouse.
  EXPECT_FALSE(iface->state().invisible);
  EXPECT_FALSE(iface->state().focusable);
  EXPECT_EQ(region->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(region->testAttribute(Qt::WA_TransparentForMouseEvents));

  // The same text again is spoken again, through the same region.
  announce(&window, QStringLiteral("Saved"));
  // Asserted, not expected, because the next line indexes both entries.
  ASSERT_EQ(namesOn(region).size(), 2);
  EXPECT_NE(namesOn(region).at(0).name, namesOn(region).at(1).name) << "the name really changes";
  EXPECT_EQ(window.findChildren<LiveRegion*>().size(), 1);
}

TEST_F(LiveRegionTest, AnAssertiveAnnouncementRaisesAnAlert) {
  announce(&window, QStringLiteral("Connection lost"), AnnouncePoliteness::assertive);
  // An assertive announcement has a region of its own name, apart from the polite one.
  auto* region = window.findChild<LiveRegion*>(QStringLiteral("live-region-assertive"));
  ASSERT_TRUE(region);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(region)->role(), QAccessible::AlertMessage);
  bool alerted = false;
  for (const Heard& h : heard()) alerted |= h.object == region && h.type == QAccessible::Alert;
  EXPECT_TRUE(alerted);
}

TEST_F(LiveRegionTest, TheRecorderHearsInsteadOfTheWindow) {
  QList<QString> texts;
  setAnnouncementRecorderForTesting([&](const QString& text, AnnouncePoliteness) { texts.append(text); });
  announce(&window, QStringLiteral("3 new results"));
  // A null widget is allowed here, as the recorder needs no window.
  announce(nullptr, QStringLiteral("no window"));
  // The recorder refers to the local texts, so it has to go before the test returns.
  setAnnouncementRecorderForTesting({});
  EXPECT_EQ(texts, (QList<QString>{QStringLiteral("3 new results"), QStringLiteral("no window")}));
  EXPECT_EQ(window.findChild<LiveRegion*>(), nullptr);
}

}  // namespace
}  // namespace qor
