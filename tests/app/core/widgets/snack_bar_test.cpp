/*
 * Checks the message bar shown at the bottom of a page: its colours in both palettes, how long it
 * stays, and where it stands when a sheet or dialog opens. Each test calls one of the show
 * functions on the fixture's page and then finds the bar by its object name, since nothing is
 * returned to hold on to. Timing runs on a virtual clock. Events are pumped after the clock moves,
 * so that queued work such as deletion and layout is done before the bar is looked up or measured.
 */
#include "app/core/widgets/snack_bar.h"

#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/reduce_motion.h"

#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qor {
namespace {

class SnackBarTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    // The size matters to the placement test, where the height of 320 decides which sheets reach
    // the bar.
    page.resize(480, 320);
    page.show();
  }
  VirtualClock clock;
  QWidget page;
};

TEST_F(SnackBarTest, PaintsItsBandAndTextInTheActivePalette) {
  showSnackBar(&page, QStringLiteral("Anna is blocked."));
  auto* bar = test::find<QLabel>(&page, "snack-bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->text(), "Anna is blocked.");
  // A palette set on the bar itself would stay behind when the active one changes. The loop below
  // switches palettes while the same bar is on screen and expects it to follow.
  EXPECT_FALSE(bar->testAttribute(Qt::WA_SetPalette)) << "no palette of its own";
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    const QImage shot = bar->grab().toImage();
    // A point close to the corner shows the band's ground, clear of the text.
    EXPECT_EQ(shot.pixelColor(3, 3), p->surfaceLight());
    // Some pixel of the text is the palette's primary text colour.
    bool textSeen = false;
    // The edges of letters are blended with the ground, so one pixel of the exact text colour is
    // enough, and both loops stop at the first.
    for (int y = 0; y < shot.height() && !textSeen; ++y)
      for (int x = 0; x < shot.width() && !textSeen; ++x) textSeen = shot.pixelColor(x, y) == p->textPrimary();
    EXPECT_TRUE(textSeen) << (p->isDark() ? "dark" : "light");
    test::grabToPng(&page, p->isDark() ? "snack_bar_dark" : "snack_bar_light");
  }
}

TEST_F(SnackBarTest, GoesAfterFourSecondsAndANewOneReplacesTheOld) {
  showSnackBar(&page, QStringLiteral("One"));
  showSnackBar(&page, QStringLiteral("Two"));
  test::pumpEvents();
  // Counting the children, rather than finding one, shows that the first bar is really gone and
  // not just covered by the second.
  const auto bars = page.findChildren<QLabel*>(QStringLiteral("snack-bar"));
  ASSERT_EQ(bars.size(), 1);
  EXPECT_EQ(bars.first()->text(), "Two");
  clock.advance(std::chrono::seconds(4));
  test::pumpEvents();
  EXPECT_FALSE(test::find<QLabel>(&page, "snack-bar"));
}

TEST_F(SnackBarTest, AFailureStandsOnTheErrorColourForEightSeconds) {
  showErrorSnackBar(&page, QStringLiteral("Only a league admin can do this."));
  test::pumpEvents();
  auto* bar = test::find<QLabel>(&page, "snack-bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->text(), "Only a league admin can do this.");
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    EXPECT_EQ(bar->grab().toImage().pixelColor(3, 3), p->error()) << (p->isDark() ? "dark" : "light");
  }
  // After 5 s a plain message would have gone at 4 s, but this one is still there. The further 3 s
  // bring it to 8 s, when it must be gone.
  clock.advance(std::chrono::seconds(5));
  test::pumpEvents();
  EXPECT_TRUE(test::find<QLabel>(&page, "snack-bar")) << "longer than a plain message";
  clock.advance(std::chrono::seconds(3));
  test::pumpEvents();
  EXPECT_FALSE(test::find<QLabel>(&page, "snack-bar"));
}

TEST_F(SnackBarTest, AWarningStandsOnTheWarningColourInReadableText) {
  showWarningSnackBar(&page, QStringLiteral("Set up: 2 teams unplaced"));
  test::pumpEvents();
  auto* bar = test::find<QLabel>(&page, "snack-bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->text(), "Set up: 2 teams unplaced");
  // The two properties tell a warning from a failure, and only the warning one may be set here.
  EXPECT_TRUE(bar->property("qorSnackWarning").toBool());
  EXPECT_FALSE(bar->property("qorSnackFailure").toBool());
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    const QImage shot = bar->grab().toImage();
    EXPECT_EQ(shot.pixelColor(3, 3), p->warning()) << (p->isDark() ? "dark" : "light");
    // The text's darkest or lightest pixel stands well apart from the ground.
    double best = 1;
    // A pixel in the ground's own colour has a contrast of 1, which is why the search starts
    // there. The highest value found belongs to the pixel that stands out most, and it must reach
    // the 4.5 that WCAG asks of normal text.
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) best = std::max(best, qorLowestContrast(shot.pixelColor(x, y), {p->warning()}));
    EXPECT_GE(best, 4.5) << (p->isDark() ? "dark" : "light");
  }
  clock.advance(std::chrono::seconds(4));
  test::pumpEvents();
  EXPECT_FALSE(test::find<QLabel>(&page, "snack-bar"));
}

// A message stands above a sheet or dialog that reaches its place, follows
// the sheet as it comes in and goes, and keeps the bottom edge otherwise;
// the one shown before the sheet opened moves as well.
TEST_F(SnackBarTest, StandsAboveASheetOrDialogThatReachesItsPlace) {
  // Looks the bar up afresh on every call, because a newer message replaces the widget. Hidden
  // bars are passed over, and the result is null when none is visible.
  const auto bar = [this] {
    QWidget* out = nullptr;
    for (QWidget* w : page.findChildren<QWidget*>(QStringLiteral("snack-bar"), Qt::FindDirectChildrenOnly))
      if (w->isVisible()) out = w;
    return out;
  };
  // Returns a builder for QorModal::open. The height is captured by value because the builder runs
  // after this outer call has returned. The stretch pushes the button to the bottom edge, where
  // the bar would otherwise cover it.
  const auto body = [](int height) {
    return [height](QorModal&) -> QWidget* {
      auto* box = new QWidget;
      box->setMinimumHeight(height);
      auto* column = new QVBoxLayout(box);
      column->addStretch(1);
      column->addWidget(new QPushButton(QStringLiteral("Done")));
      return box;
    };
  };
  // QRect::bottom() is the last row inside the rectangle, hence the extra 1: 320 - 24 - 1 = 295
  // leaves 24 free rows below the bar.
  const int resting = page.height() - 24 - 1;
  showSnackBar(&page, QStringLiteral("Saved"), QStringLiteral("Undo"), [] {});
  ASSERT_NE(bar(), nullptr);
  EXPECT_EQ(bar()->geometry().bottom(), resting);

  QorModal::Options sheet;
  QorModal* layer = QorModal::open(&page, body(120), sheet);
  ASSERT_NE(layer, nullptr);
  clock.advance(std::chrono::milliseconds(100));  // halfway in: the bar rises with it
  test::pumpEvents();
  // Kept to show that the bar moves in step with the sheet: it is already above its resting place
  // here, and must be higher still once the sheet is fully in.
  const int halfway = bar()->geometry().bottom();
  EXPECT_LT(bar()->geometry().bottom(), resting);
  EXPECT_LT(bar()->geometry().bottom(), layer->panel()->geometry().top());
  clock.advance(std::chrono::milliseconds(400));
  test::pumpEvents();
  // With the panel's top at 150 the bar would end at row 137, leaving rows 138 to 149, 12 in all,
  // between them.
  EXPECT_EQ(bar()->geometry().bottom(), layer->panel()->geometry().top() - 12 - 1);
  EXPECT_LT(bar()->geometry().bottom(), halfway);
  // A message shown now stands there as well, above the scrim.
  showSnackBar(&page, QStringLiteral("Could not open a browser."), QStringLiteral("Copy"), [] {});
  test::pumpEvents();
  EXPECT_EQ(bar()->geometry().bottom(), layer->panel()->geometry().top() - 12 - 1);
  // childAt() gives the topmost child at a point. It must be the bar or something inside it, so a
  // scrim lying over the bar would fail here.
  EXPECT_TRUE(bar() == page.childAt(bar()->geometry().center()) ||
              bar()->isAncestorOf(page.childAt(bar()->geometry().center())));
  layer->close();
  clock.advance(std::chrono::milliseconds(400));
  test::pumpEvents();
  EXPECT_EQ(bar()->geometry().bottom(), resting) << "back down once the sheet has gone";

  // A small dialog in the middle leaves it where it is; a sheet too tall for
  // the room beside it has the bar over it, clear of its title's close
  // button and of its actions, inside the window.
  QorModal::Options dialog;
  dialog.kind = QorModal::Kind::dialog;
  layer = QorModal::open(&page, body(60), dialog);
  clock.advance(std::chrono::milliseconds(400));
  test::pumpEvents();
  EXPECT_EQ(bar()->geometry().bottom(), resting);
  layer->close();
  clock.advance(std::chrono::milliseconds(400));
  test::pumpEvents();
  QorModal::Options tall;
  tall.kind = QorModal::Kind::draggableSheet;
  // Its title row with a close button at the top, its action at the bottom.
  layer = QorModal::open(&page, [](QorModal&) -> QWidget* {
    auto* box = new QWidget;
    // At least 300 of the window's 320 rows are taken, so there is no room above the panel for a
    // bar and its gap.
    box->setMinimumHeight(300);
    auto* column = new QVBoxLayout(box);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Choose a rider")), 1);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("sheet-close"));
    head->addWidget(close);
    column->addLayout(head);
    column->addStretch(1);
    column->addWidget(new QPushButton(QStringLiteral("Done")));
    return box;
  }, tall);
  clock.advance(std::chrono::milliseconds(400));
  test::pumpEvents();
  EXPECT_TRUE(page.rect().contains(bar()->geometry()));
  // Collects the names of the controls under the bar, so that a failure says which ones were hit.
  QStringList covered;
  int controls = 0;
  for (QAbstractButton* b : layer->panel()->findChildren<QAbstractButton*>()) {
    if (!b->isVisible()) continue;
    ++controls;
    // The buttons' positions are relative to their own parents. They are mapped to the page, whose
    // coordinates the bar's geometry already uses.
    if (QRect(b->mapTo(&page, QPoint()), b->size()).intersects(bar()->geometry()))
      covered << b->objectName() + QLatin1Char('/') + b->text();
  }
  // Without at least the close and the action button the overlap check would pass with nothing to
  // compare.
  EXPECT_GE(controls, 2);
  EXPECT_TRUE(covered.isEmpty()) << covered.join(u", ").toStdString();
  layer->close();
  clock.advance(std::chrono::milliseconds(400));
  test::pumpEvents();
  EXPECT_EQ(bar()->geometry().bottom(), resting);
}

}  // namespace
}  // namespace qor
