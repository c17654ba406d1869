/*
 * Drives the contract system explainer as a user would: the fixture shows the whole screen, finds
 * cards by numbered object names, clicks them and checks which detail texts are visible. Separate
 * tests paint the arrow between the cards into an image and read its pixels, and build the screen
 * from its route through the registries. The registries are shared by the whole process, so that
 * last test clears the feature registry before and after itself.
 */
#include "app/features/economy/screens/contract_system_screen.h"
#include "app/features/economy/views/contract_system_panel.h"

#include <QAbstractButton>
#include "app/core/feature/feature_registry.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/transfers/transfers_api.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTest>

#include <memory>

namespace qor {
// Declared outside the unnamed namespace so that it names the function the economy feature
// defines; inside, it would be a different function with no body.
void installEconomyFeature(FeatureRegistry& registry);

namespace {

class ContractSystemScreenTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    screen = std::make_unique<ContractSystemScreen>();
    screen->resize(800, 1600);
    screen->show();
    test::pumpEvents();
  }
  QAbstractButton* card(int i) const {
    return test::find<QAbstractButton>(screen.get(), QStringLiteral("contract-system-card-") + QString::number(i));
  }
  // A detail that does not exist and one that is hidden both count as closed.
  bool detailShown(int i) const {
    auto* d = test::find<QorStateText>(screen.get(), QStringLiteral("contract-system-detail-") + QString::number(i));
    return d && d->isVisible();
  }
  void tap(int i) {
    // The click goes near the top left corner, a point that stays inside the card whether it is
    // open or closed.
    QTest::mouseClick(card(i), Qt::LeftButton, {}, QPoint(20, 10));
    test::pumpEvents();
  }
  std::unique_ptr<ContractSystemScreen> screen;
};

TEST_F(ContractSystemScreenTest, EightClosedCardsAlternateWithSevenArrows) {
  EXPECT_EQ(test::find<QWidget>(screen.get(), "economy-title-bar")->accessibleName(), "Contract System");
  // The panel's column: card, arrow, card, ... card.
  QLayout* column = screen->panel()->layout();
  // Eight cards with an arrow in each of the seven gaps make 15 items. The check is fatal because
  // itemAt() returns null past the end.
  ASSERT_EQ(column->count(), 15);
  for (int p = 0; p < 15; ++p) {
    // Even positions hold cards and odd ones arrows, both numbered by p / 2: position 4 is card 2
    // and position 5 is arrow 2.
    const QString expected = p % 2 == 0 ? QStringLiteral("contract-system-card-") + QString::number(p / 2)
                                        : QStringLiteral("contract-system-arrow-") + QString::number(p / 2);
    EXPECT_EQ(column->itemAt(p)->widget()->objectName(), expected) << p;
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(detailShown(i)) << i;
    EXPECT_TRUE(card(i)->isVisible());
  }
  EXPECT_EQ(card(3)->accessibleName(), "Signing cost");
}

TEST_F(ContractSystemScreenTest, ATapOpensAndClosesItsCardAndLeavesTheOthers) {
  // Measured while closed, to compare with the height after the tap.
  const int before = card(3)->height();
  tap(3);
  EXPECT_TRUE(detailShown(3));
  EXPECT_TRUE(screen->panel()->isOpen(3));
  auto* detail = test::find<QorStateText>(screen.get(), "contract-system-detail-3");
  EXPECT_TRUE(detail->text().startsWith("Example: V=1500, 3 seasons → base 4500."));
  // Qt layouts apply a changed size hint through posted events, so these have to run before the
  // height is read.
  test::pumpEvents();
  EXPECT_GT(card(3)->height(), before);

  tap(0);
  EXPECT_TRUE(detailShown(0));
  // Opening one card does not close another; each keeps its own state.
  EXPECT_TRUE(detailShown(3));

  tap(3);
  EXPECT_FALSE(detailShown(3));
  EXPECT_TRUE(detailShown(0));
}

// The renewal discount is the league's one figure, as on the contract card,
// the contract page and the renewal sheet.
TEST_F(ContractSystemScreenTest, TheRenewalDiscountIsTheLeaguesOneFigure) {
  EXPECT_EQ(card(4)->accessibleName(), "Renewal discount");
  tap(4);
  auto* detail = test::find<QorStateText>(screen.get(), "contract-system-detail-4");
  ASSERT_NE(detail, nullptr);
  // The expected ending is built from renewalDiscountText(), so the sentence has to follow that
  // function; the last check pins the figure itself.
  EXPECT_TRUE(detail->text().endsWith(QStringLiteral("reduced by ") + renewalDiscountText() + u'.'))
      << detail->text().toStdString();
  EXPECT_EQ(renewalDiscountText(), "10%");
}

TEST(ContractArrowPainterTest, TheTipTouchesTheBottomAndTheStemStopsSixAbove) {
  QImage image(40, 24, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it must be cleared before ink can be told from
  // background.
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixels are read.
    QPainter p(&image);
    ContractArrowPainter{Qt::black}.paint(p, QSizeF(40, 24));
  }
  // Alpha runs from 0 to 255; the limit of 100 keeps faint antialiased edges from counting as ink.
  auto ink = [&](int x, int y) { return qAlpha(image.pixel(x, y)) > 100; };
  EXPECT_TRUE(ink(20, 0));   // the stem starts at the top centre
  EXPECT_TRUE(ink(20, 23));  // the tip reaches the last row
  EXPECT_TRUE(ink(16, 19));  // the left arm of the head
  EXPECT_TRUE(ink(23, 19));  // the right arm
  // Nothing is filled between the arms.
  EXPECT_FALSE(ink(10, 10));
}

// The route's screen name reaches the explainer once the feature is installed.
TEST(EconomyFeatureTest, TheFeatureRegistersTheExplainerForItsRoute) {
  FeatureRegistry::instance().clear();
  installEconomyFeature(FeatureRegistry::instance());
  ScreenRequest request;
  request.route = QStringLiteral("/economy/contract-system");
  request.screen = QStringLiteral("ContractSystemScreen");
  // The fallback builds a plain QWidget, so the cast below succeeds only if the registered builder
  // made the page.
  std::unique_ptr<QWidget> page(
      ScreenRegistry::instance().build(request, [](const ScreenRequest&) { return new QWidget; }));
  EXPECT_TRUE(qobject_cast<ContractSystemScreen*>(page.get()));
  FeatureRegistry::instance().clear();
}

}  // namespace
}  // namespace qor
