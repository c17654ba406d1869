/*
 * Runs the free-agent market and the contract hub at three window widths and checks both what they
 * show and that it stays inside the window. The fixture sizes the window before a test places a
 * screen; the test then waits for the first load, settles, and reads widgets by object name. Pages
 * are measured with expectFits and the open offer sheet with expectLayerFits, in both palettes.
 * Two plain tests at the end need no backend: the wording of a rider's facts line and the width at
 * which HubFigures changes its layout.
 */
#include "app/features/transfer_market/screens/contract_hub_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/transfer_market/screens/transfer_market_screen.h"
#include "app/features/transfer_market/views/hub_figures.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/features/transfers/transfers_fixture.h"

#include <QScrollArea>
#include <QTabBar>

namespace qor::test {
namespace {

// The market and the hub at the widths of a phone-sized, a tablet-sized and
// a desktop window, over the fake backend's transfer procedures.
class TransferScreensTest : public TransfersTest, public ::testing::WithParamInterface<int> {
 protected:
  // The base set-up comes first because the window resized here belongs to it. The events are
  // pumped so that a screen placed later is laid out at the new width.
  void SetUp() override {
    TransfersTest::SetUp();
    window->resize(GetParam(), 900);
    pumpEvents();
  }
  // Nothing shown reaches past the window's right edge.
  void expectFits(QWidget* root) {
    // QRect::right() is left + width - 1, so a widget filling a 600 px window ends at 599, and the
    // limit of 601 leaves two pixels of slack. Hidden widgets are skipped, so a tab must be
    // showing to be measured. A modal itself is skipped too, but its children are still visited.
    for (QWidget* w : root->findChildren<QWidget*>()) {
      if (!w->isVisible() || qobject_cast<QorModal*>(w)) continue;
      const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
      EXPECT_LE(r.right(), window->width() + 1) << w->objectName().toStdString() << " at " << GetParam();
    }
  }
};

TEST_P(TransferScreensTest, TheMarketListsItsRidersOnThePaintedList) {
  asOwner();
  auto* screen = place(new TransferMarketScreen);
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  settle();
  ui::PaintedList* list = screen->list();
  ASSERT_TRUE(list->isVisible());
  // The rows are painted and not child widgets, so they are checked through the model and rowRect.
  EXPECT_EQ(list->model()->count(), 1);
  EXPECT_EQ(list->model()->row(0)->key(), "fa-" + rider);
  EXPECT_EQ(list->model()->row(0)->accessibleText(), "Tove Berg, Climber · Bergen · ZRS 4");
  EXPECT_GT(list->rowRect(0).height(), 0);
  expectFits(window.get());
  // Enter on the current row opens the make-offer sheet.
  list->setFocus();
  list->setCurrentIndex(0);
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<MakeOfferSheet*>(); }));
  settle();
  // The sheet stays within the window; what does not fit scrolls inside it, down to "Send offer".
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    QorColors::activate(*palette);
    settle();
    expectLayerFits(
        QStringLiteral("make_offer_sheet_%1_%2x900").arg(palette->isDark() ? "dark" : "light").arg(GetParam()));
  }
  auto* body = dialog()->findChild<QScrollArea*>(QStringLiteral("qor-modal-body"));
  auto* send = dialog()->findChild<QWidget*>(QStringLiteral("offer-submit-btn"));
  ASSERT_TRUE(body && send);
  body->ensureWidgetVisible(send);
  settle();
  // The button is mapped into the viewport's coordinates, and its whole rectangle must lie inside,
  // so a half-visible button fails.
  EXPECT_TRUE(body->viewport()->rect().contains(QRect(send->mapTo(body->viewport(), QPoint(0, 0)), send->size())));
}

TEST_P(TransferScreensTest, TheHubShowsItsFiguresAndOffers) {
  asOwner();
  // Made before the hub is placed, so that its first load already counts the offer.
  await(TransferService::instance().makeOffer(rider, 800, 1, std::nullopt));
  auto* screen = place(new ContractHubScreen(0));
  ASSERT_TRUE(waitFor([&] { return screen->loadedOnce(); }));
  settle();
  EXPECT_TRUE(shown<HubFigures>("hub-figures")->inOneRow());
  EXPECT_EQ(textOf("hub-figure-squad-value"), "1");
  EXPECT_EQ(textOf("hub-figure-expiring-value"), "1");
  EXPECT_EQ(textOf("hub-figure-offers-value"), "1");
  EXPECT_EQ(textOf("offers-badge"), "1");
  EXPECT_NE(shown("expiring-" + owner), nullptr);
  EXPECT_EQ(textOf("expiring-left-" + owner), "1 season left");
  expectFits(window.get());
  // Tab 3 holds the offers. The fit is measured again after the switch because the first pass
  // skipped this tab's hidden widgets.
  screen->findChild<QTabBar*>("contract-hub-tabs")->setCurrentIndex(3);
  settle();
  EXPECT_NE(shown("offer-card-" + offerRow().value("id").toString()), nullptr);
  EXPECT_TRUE(enabled("offer-withdraw-btn"));
  expectFits(window.get());
}

INSTANTIATE_TEST_SUITE_P(Widths, TransferScreensTest, ::testing::Values(600, 1024, 1280));

// A score of 3.5 is shown rounded as 4, a last-seen of "never" adds nothing, and a rider with no
// known facts gives an empty line. An unlisted specialty such as "rouleur" gets no label instead
// of the raw word.
TEST(FreeAgentTile, TheFactsLineNamesWhatIsKnown) {
  FreeAgent a;
  a.specialtyLabel = QStringLiteral("Climber");
  a.location = QStringLiteral("Bergen");
  a.zrs = 3.5;
  EXPECT_EQ(TransferMarketScreen::factsLine(a, RiderLastSeen{std::nullopt, QStringLiteral("today")}),
            "Climber · Bergen · ZRS 4 · Active today");
  EXPECT_EQ(TransferMarketScreen::factsLine(a, RiderLastSeen{std::nullopt, QStringLiteral("never")}),
            "Climber · Bergen · ZRS 4");
  EXPECT_EQ(TransferMarketScreen::factsLine(FreeAgent{}, std::nullopt), "");
  EXPECT_EQ(FreeAgent::fromMap(QJsonObject{{"id", "x"}, {"specialty", "gc"}}).specialtyLabel, "Stage racer");
  EXPECT_FALSE(FreeAgent::fromMap(QJsonObject{{"id", "x"}, {"specialty", "rouleur"}}).specialtyLabel);
}

// The limit is the widget's own width, not the window's: 479 px wraps the figures and 480 px
// already fits one row.
TEST(HubFiguresLayout, TwoByTwoBelow480) {
  HubFigures figures({{QStringLiteral("Squad"), 3, {}, 0, {}, QStringLiteral("a")},
                      {QStringLiteral("Expiring"), 0, {}, 0, {}, QStringLiteral("b")},
                      {QStringLiteral("Offers"), 1, {}, 0, {}, QStringLiteral("c")},
                      {QStringLiteral("Unsettled"), std::nullopt, QStringLiteral("Loading"), 0, {}, QStringLiteral("d")}});
  figures.resize(479, 200);
  figures.show();
  QApplication::processEvents();
  EXPECT_FALSE(figures.inOneRow());
  figures.resize(480, 200);
  QApplication::processEvents();
  EXPECT_TRUE(figures.inOneRow());
}

}  // namespace
}  // namespace qor::test
