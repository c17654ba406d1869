#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "lib/base/prefs.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor {
namespace {

using namespace std::chrono_literals;

class DisclosureTest : public test::MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    setPrefsForTesting(&store);
    DisclosureMemory::instance().resetForTesting();
  }
  void TearDown() override {
    DisclosureMemory::instance().resetForTesting();
    setPrefsForTesting(nullptr);
    MotionTest::TearDown();
  }

  static QorCollapsibleOptions about(std::optional<QString> memoryId = QStringLiteral("settings.about")) {
    QorCollapsibleOptions o;
    o.title = QStringLiteral("About");
    o.subtitle = QStringLiteral("Version and licences");
    o.memoryId = std::move(memoryId);
    o.body = [] {
      auto* field = new QLineEdit;
      field->setObjectName(QStringLiteral("about-field"));
      return field;
    };
    return o;
  }

  // A new run: the memory forgets what it held and loads from the store again.
  static void restart() { DisclosureMemory::instance().resetForTesting(); }

  MemoryPrefs store;
};

TEST_F(DisclosureTest, AnOpenedSectionOpensAlreadyOpenNextRunWithoutMotion) {
  {
    QorCollapsibleSection section(about());
    section.resize(400, 200);
    section.show();
    step(0ms);
    EXPECT_FALSE(section.isOpen());
    QTest::mouseClick(section.header(), Qt::LeftButton);
    EXPECT_TRUE(section.isOpen());
    EXPECT_TRUE(section.animates());
    step(0ms);
    EXPECT_EQ(store.getBool(QStringLiteral("qor_disclosure_open:settings.about")), std::optional<bool>(true));
  }
  restart();
  QorCollapsibleSection next(about());
  next.resize(400, 200);
  next.show();
  step(0ms);
  EXPECT_TRUE(next.isOpen());
  EXPECT_FALSE(next.animates()) << "a state from memory shows without motion";
  EXPECT_EQ(next.chevronTurn(), 180);
  ASSERT_NE(next.body(), nullptr);
  EXPECT_EQ(next.body()->objectName(), QStringLiteral("qor-collapsible-body"));
}

TEST_F(DisclosureTest, ASectionWithoutAMemoryIdLeavesNothingInTheStore) {
  QorCollapsibleSection section(about(std::nullopt));
  section.show();
  section.toggle();
  step(0ms);
  EXPECT_TRUE(store.keys().isEmpty());
}

TEST_F(DisclosureTest, SectionsWithOneIdShareTheLastChangeNextTime) {
  QorCollapsibleSection a(about()), b(about());
  a.show();
  b.show();
  a.toggle();
  step(0ms);
  EXPECT_TRUE(a.isOpen());
  EXPECT_FALSE(b.isOpen()) << "a section on screen does not follow the other";
  b.toggle();
  b.toggle();
  step(0ms);
  restart();
  QorCollapsibleSection c(about());
  step(0ms);
  EXPECT_FALSE(c.isOpen());
}

TEST_F(DisclosureTest, TheParentReopensOnlyWhenItsValueChanges) {
  QorCollapsibleOptions o = about(std::nullopt);
  o.open = true;
  QorCollapsibleSection section(o);
  section.show();
  EXPECT_TRUE(section.isOpen());
  section.toggle();
  EXPECT_FALSE(section.isOpen());
  section.setParentOpen(true);
  EXPECT_FALSE(section.isOpen()) << "the same value leaves the user's choice alone";
  section.setParentOpen(false);
  section.setParentOpen(true);
  EXPECT_TRUE(section.isOpen());
}

TEST_F(DisclosureTest, TheSubtitleShowsWhileClosedUnlessAskedToStay) {
  QorCollapsibleSection plain(about(std::nullopt));
  EXPECT_TRUE(plain.subtitleShown());
  plain.toggle();
  EXPECT_FALSE(plain.subtitleShown());
  QorCollapsibleOptions staying = about(std::nullopt);
  staying.subtitleWhenOpen = true;
  staying.initiallyOpen = true;
  QorCollapsibleSection kept(staying);
  EXPECT_TRUE(kept.subtitleShown());
  QorCollapsibleOptions empty = about(std::nullopt);
  empty.subtitle.clear();
  QorCollapsibleSection none(empty);
  EXPECT_FALSE(none.subtitleShown());
}

TEST_F(DisclosureTest, AFoldedBodyKeepsItsStateOnlyWhenKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    QorCollapsibleOptions o = about(std::nullopt);
    o.initiallyOpen = true;
    o.keepBodyWhenClosed = keep;
    QorCollapsibleSection section(o);
    section.resize(400, 300);
    section.show();
    auto* field = test::find<QLineEdit>(&section, QStringLiteral("about-field"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("typed"));
    section.toggle();
    step(200ms);
    if (keep) {
      ASSERT_NE(section.body(), nullptr);
      EXPECT_EQ(section.body()->objectName(), QStringLiteral("qor-collapsible-body-folded"));
      EXPECT_FALSE(section.body()->isVisible());
    } else {
      EXPECT_EQ(section.body(), nullptr);
    }
    EXPECT_EQ(section.heightForWidth(400), section.header()->height()) << "a folded body takes no space";
    section.toggle();
    step(300ms);
    auto* again = test::find<QLineEdit>(&section, QStringLiteral("about-field"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), keep ? QStringLiteral("typed") : QString());
  }
}

TEST_F(DisclosureTest, AStoredValueThatIsNoBooleanEndsTheLoadAndStopsWrites) {
  store.setString(QStringLiteral("qor_disclosure_open:broken"), QStringLiteral("yes"));
  test::run(DisclosureMemory::instance().load());
  EXPECT_TRUE(DisclosureMemory::instance().isLoaded());
  EXPECT_FALSE(DisclosureMemory::instance().hasStore());
  DisclosureMemory::instance().setOpen(QStringLiteral("other"), true);
  step(0ms);
  EXPECT_TRUE(DisclosureMemory::instance().isOpen(QStringLiteral("other"), false)) << "held in memory";
  EXPECT_FALSE(store.contains(QStringLiteral("qor_disclosure_open:other")));
}

TEST_F(DisclosureTest, MotionOnlyForATapAndNeverWithMotionReduced) {
  QorCollapsibleSection section(about(std::nullopt));
  section.resize(400, 200);
  section.show();
  section.toggle();
  EXPECT_GT(section.chevronTurn(), -1);
  EXPECT_LT(section.chevronTurn(), 180) << "the chevron turns over 250 ms";
  step(260ms);
  EXPECT_EQ(section.chevronTurn(), 180);
  reduceMotion();
  section.toggle();
  EXPECT_EQ(section.chevronTurn(), 0);
  EXPECT_EQ(section.body(), nullptr);
}

TEST_F(DisclosureTest, SectionsInBothPalettes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette bg = page.palette();
    bg.setColor(QPalette::Window, palette->background());
    page.setPalette(bg);
    auto* layout = new QVBoxLayout(&page);
    QorCollapsibleOptions closed = about(std::nullopt);
    closed.card = true;
    closed.leadingIcon = 0xe88e;  // info
    QorCollapsibleOptions open = closed;
    open.title = QStringLiteral("Quick calls");
    open.initiallyOpen = true;
    open.body = [] {
      auto* l = new QLabel(QStringLiteral("Attack on the climb · Bring back the break"));
      l->setTextFormat(Qt::PlainText);
      return l;
    };
    layout->addWidget(new QorCollapsibleSection(closed));
    layout->addWidget(new QorCollapsibleSection(open));
    layout->addStretch(1);
    page.resize(480, 360);
    page.show();
    step(0ms);
    test::grabToPng(&page, QStringLiteral("collapsible-%1").arg(palette->isDark() ? "dark" : "light"));
  }
}

}  // namespace
}  // namespace qor
