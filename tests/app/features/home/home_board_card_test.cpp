/*
 * Shows a HomeBoardCard in an 800 by 600 window on virtual time and checks when it takes up room.
 * The fixture builds the card and collects its staff reports in order. The tests then feed it
 * boards or failures and look up its parts by object name.
 */
#include "app/features/home/views/home_board_card.h"
#include "tests/support/harness/test_helpers.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

class HomeBoardCardTest : public test::VirtualTimeTest {
 protected:
  // The host is still alive here, because fixture members are destroyed only after TearDown.
  void TearDown() override { RaceStartReminders::instance().reset(); }

  // The card belongs to the host, so the returned pointer lasts only until the host is replaced or
  // destroyed.
  HomeBoardCard* make(bool reserve) {
    host = std::make_unique<QWidget>();
    host->resize(800, 600);
    auto* layout = new QVBoxLayout(host.get());
    HomeBoardCard::Options options;
    options.reserve = reserve;
    // Both arguments are ignored, so the placeholder is 180 high whatever the window size.
    options.heightFor = [](double, double) { return std::optional<double>(180); };
    options.onStaff = [this](bool staff) { reported << staff; };
    auto* card = new HomeBoardCard(std::move(options), host.get());
    layout->addWidget(card);
    layout->addStretch();
    host->show();
    test::pumpEvents();
    return card;
  }
  QWidget* find(const char* name) const { return host->findChild<QWidget*>(QString::fromLatin1(name)); }

  std::unique_ptr<QWidget> host;
  QList<bool> reported;
};

TEST_F(HomeBoardCardTest, TheReservedPlaceholderShowsUntilTheBoardOrAFailure) {
  HomeBoardCard* card = make(true);
  QWidget* reserved = find("home-todo-reserved");
  ASSERT_NE(reserved, nullptr);
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(reserved->height(), 180);
  card->setFailed();
  test::pumpEvents();
  EXPECT_FALSE(card->isVisible());  // a failed first load shows nothing, not even the placeholder
}

TEST_F(HomeBoardCardTest, WithoutTheHintNothingShowsBeforeTheBoard) {
  HomeBoardCard* card = make(false);
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(find("home-todo-placeholder"), nullptr);
}

TEST_F(HomeBoardCardTest, ALaterFailureKeepsTheDeskAndTheStaffFlagIsReported) {
  HomeBoardCard* card = make(true);
  HomeBoardModel board;
  board.staff = true;
  card->setBoard(board);
  test::pumpEvents();
  EXPECT_NE(find("home-todo-card"), nullptr);
  EXPECT_NE(find("home-todo-all-set"), nullptr);
  card->setFailed();
  test::pumpEvents();
  EXPECT_TRUE(card->isVisible());
  ASSERT_NE(find("home-todo-card"), nullptr);
  EXPECT_TRUE(find("home-todo-card")->isVisible());
  HomeBoardModel rider;
  card->setBoard(rider);
  test::pumpEvents();
  // Two boards give two reports; the failure between them adds none.
  EXPECT_EQ(reported, (QList<bool>{true, false}));
  EXPECT_FALSE(card->isVisible());  // a rider with no reminder: no desk, no space
}

}  // namespace
}  // namespace qor
