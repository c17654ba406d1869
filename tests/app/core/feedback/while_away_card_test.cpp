/*
 * Tests the home page card that lists moments the user missed, with a farewell note above them
 * when there is one. A moment requested through the ledger while nothing can present it lands in
 * the digest, and the card rebuilds its rows from there. Tapping a row takes it out of the digest
 * and pushes its route; clearing empties the digest. The tests reach the card through a real
 * router and window, so navigation and page lifetime are covered too. The trigger instance must be
 * set before a card is built.
 */
#include "app/core/feedback/while_away_card.h"

#include "app/core/league/records/my_roster_row.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/moments/moments_fixture.h"
#include "tests/lib/routing/routing_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace qor {
namespace {

// The label differs from the title, which is the bare key, so a test can tell which of the two a
// row shows.
QorBigMomentRequest filed(const QString& key, std::optional<QString> route) {
  QorBigMomentRequest r;
  r.spec = moment::welcome;
  r.onceKey = key;
  r.title = key;
  r.awayLabel = QStringLiteral("Moment ") + key;
  r.awayRoute = std::move(route);
  return r;
}

class WhileAwayCardTest : public test::MomentsTest {
 protected:
  // The window was built on a raw pointer to the router, so it is destroyed first. The trigger is
  // a member of this fixture, so the global instance has to be cleared before the fixture goes.
  void TearDown() override {
    window.reset();
    router.reset();
    MomentTrigger::setInstanceForTesting(nullptr);
    MomentsTest::TearDown();
  }

  // Files a moment in the digest (no host is mounted in these tests).
  void file(const QString& key, std::optional<QString> route = QStringLiteral("/mail")) {
    // Without the step, moments would share one timestamp and "oldest first" would have nothing to
    // go by.
    clock.advance(1s);  // each one filed after the one before
    test::run(ledger->requestBig(filed(key, std::move(route))), &clock);
  }

  // The home page at "/" holds the card; "/mail" is a plain page above it.
  void showHome() {
    auto log = std::make_shared<routing::test::BuildLog>();
    routing::Route home;
    home.path = QStringLiteral("/");
    // The router calls this when it builds the home page, so `card` is unset until the window has
    // made the router show "/".
    home.builder = [this](const routing::RouteState&) -> QWidget* {
      auto* page = new QWidget;
      card = new WhileAwayCard(page);
      card->setGeometry(0, 0, 600, 400);
      return page;
    };
    routing::RouterConfig config;
    config.routes = {home, routing::test::page(QStringLiteral("/mail"), log)};
    router = std::make_unique<routing::Router>(std::move(config));
    window = std::make_unique<routing::test::Window>(router.get());
  }

  QStringList rowKeys() const {
    QStringList keys;
    if (!card || !card->digest()) return keys;
    // Row names are the prefix plus the once-key. The prefix is 11 characters long, so
    // "while-away-m2" yields "m2". The clear button shares the prefix and is left out by name,
    // which means a moment keyed "clear" would be missed here. The order is that of the widget
    // tree, not of positions on screen.
    for (auto* row : card->digest()->findChildren<QAbstractButton*>()) {
      if (row->objectName().startsWith(QStringLiteral("while-away-")) &&
          row->objectName() != QStringLiteral("while-away-clear"))
        keys.append(row->objectName().mid(11));
    }
    return keys;
  }

  // The loader answers with no roster row, so the trigger works without any league data.
  MomentTrigger trigger{[]() -> QCoro::Task<std::optional<MyRosterRow>> { co_return std::nullopt; }};
  std::unique_ptr<routing::Router> router;
  std::unique_ptr<routing::test::Window> window;
  // A guarded pointer: it turns null when the page that owns the card is destroyed, which lets the
  // tests check that the card is still there.
  QPointer<WhileAwayCard> card;
};

TEST_F(WhileAwayCardTest, AnEmptyDigestTakesNoSpace) {
  MomentTrigger::setInstanceForTesting(&trigger);
  WhileAwayCard empty;
  empty.resize(400, empty.sizeHint().height());
  // With nothing to list, the digest widget is not created at all, and the height hint of 0 lets a
  // layout close the gap.
  EXPECT_EQ(empty.digest(), nullptr);
  EXPECT_EQ(empty.sizeHint().height(), 0);
}

TEST_F(WhileAwayCardTest, RowsFollowTheDigestOldestFirstAndTheSeventhDropsTheOldest) {
  MomentTrigger::setInstanceForTesting(&trigger);
  showHome();
  for (int i = 1; i <= 6; ++i) file(QStringLiteral("m%1").arg(i));
  EXPECT_EQ(rowKeys(), (QStringList{"m1", "m2", "m3", "m4", "m5", "m6"}));
  // The digest holds six. The seventh pushes out m1, and the rest keep their order.
  file(QStringLiteral("m7"));
  EXPECT_EQ(rowKeys(), (QStringList{"m2", "m3", "m4", "m5", "m6", "m7"}));
  auto* row = test::find<QAbstractButton>(card, "while-away-m2");
  ASSERT_TRUE(row);
  EXPECT_GE(row->height(), 44);
  EXPECT_EQ(test::find<QLabel>(row, "while-away-label")->text(), QStringLiteral("Moment m2"));
}

TEST_F(WhileAwayCardTest, TappingARowRemovesOnlyItAndOpensItsRouteAboveHome) {
  MomentTrigger::setInstanceForTesting(&trigger);
  showHome();
  file(QStringLiteral("a"));
  // The middle row has no route, so tapping it must leave both the digest and the location alone.
  file(QStringLiteral("b"), std::nullopt);
  file(QStringLiteral("c"));
  ASSERT_TRUE(card);
  // A row without a route does nothing.
  QTest::mouseClick(test::find<QAbstractButton>(card, "while-away-b"), Qt::LeftButton);
  test::pumpEvents();
  EXPECT_EQ(rowKeys(), (QStringList{"a", "b", "c"}));

  QTest::mouseClick(test::find<QAbstractButton>(card, "while-away-a"), Qt::LeftButton);
  test::pumpEvents();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/mail"));
  EXPECT_TRUE(router->canPop());  // Back returns home
  // The home page stays alive under "/mail", so the card can be read while it is covered and must
  // already have dropped the tapped row.
  ASSERT_TRUE(card);
  EXPECT_EQ(rowKeys(), (QStringList{"b", "c"}));
}

TEST_F(WhileAwayCardTest, ClearEmptiesTheDigestAndTheCardGoes) {
  MomentTrigger::setInstanceForTesting(&trigger);
  showHome();
  file(QStringLiteral("a"));
  file(QStringLiteral("b"));
  auto* clear = test::find<QAbstractButton>(card, "while-away-clear");
  ASSERT_TRUE(clear);
  EXPECT_GE(clear->width(), 44);
  QTest::mouseClick(clear, Qt::LeftButton);
  test::pumpEvents();
  // The ledger itself must be empty, not just the card, or the rows would return when the card is
  // next built.
  EXPECT_TRUE(ledger->away().value().isEmpty());
  EXPECT_EQ(card->digest(), nullptr);
  EXPECT_FALSE(test::find(card, "while-away-card"));
}

TEST_F(WhileAwayCardTest, TheFarewellStandsAboveTheDigest) {
  MomentTrigger::setInstanceForTesting(&trigger);
  // The note is set before the card exists, so the card has to pick up the current value and not
  // just later changes.
  trigger.farewellNote().setValue(FarewellNote{QStringLiteral("t1"), QStringLiteral("Harbour Flyers"), 2, 14});
  showHome();
  file(QStringLiteral("a"));
  test::pumpEvents();
  QWidget* farewell = test::find(card, "farewell-card");
  ASSERT_TRUE(farewell);
  EXPECT_TRUE(farewell->isVisible());
  // The two widgets may have different parents, so both are mapped into the card's coordinates;
  // the smaller y is the higher one.
  EXPECT_LT(farewell->mapTo(card, QPoint(0, 0)).y(), card->digest()->mapTo(card, QPoint(0, 0)).y());
  const auto labels = farewell->findChildren<QLabel*>();
  QStringList texts;
  for (auto* l : labels) texts.append(l->text());
  // `contains` compares whole strings. The 2 and 14 of the note, the line break and the closing
  // sentences must therefore all sit in one label.
  EXPECT_TRUE(texts.contains(QStringLiteral("Thank you for riding for Harbour Flyers")));
  EXPECT_TRUE(
      texts.contains(QStringLiteral("2 seasons · 14 races\nYour races with them stay on your CV. When you "
                                    "are ready, a new team is a tap away.")));
}

}  // namespace
}  // namespace qor
