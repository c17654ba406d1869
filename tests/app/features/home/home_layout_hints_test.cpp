/*
 * Checks the text form and matching rule of a stored card size on plain values, then the store
 * that keeps such hints in preferences for one user at a time. The store is a process-wide
 * singleton, so the fixture clears it before and after each test. The later tests follow
 * ownership: reports made while signed out are dropped, and a new user's first report replaces
 * what another user left.
 */
#include "app/features/home/services/home_layout_hints.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// The parts are width, height and text size. Encoding writes two decimals, so 812.5 comes back as
// 812.50. One bad, missing or extra part rejects the whole string.
TEST(HintGeometry, DecodesThreeFiniteNonNegativeParts) {
  const auto ok = HintGeometry::decode(QStringLiteral("812.5;146;14"));
  ASSERT_TRUE(ok.has_value());
  EXPECT_DOUBLE_EQ(ok->width, 812.5);
  EXPECT_DOUBLE_EQ(ok->height, 146);
  EXPECT_EQ(ok->encode(), QStringLiteral("812.50;146.00;14.00"));
  for (const char* bad : {"812.5;146", "812.5;-1;14", "812.5;x;14", "1;2;3;4", "inf;1;1"})
    EXPECT_FALSE(HintGeometry::decode(QString::fromLatin1(bad)).has_value()) << bad;
  EXPECT_FALSE(HintGeometry::decode(std::nullopt).has_value());
}

// The width may differ by half a pixel either way (799.5 and 800.5 match 800, 800.6 doesn't),
// while 0.02 of text size is already a miss.
TEST(HintGeometry, HeightOnlyForTheSameWidthAndTextSize) {
  const HintGeometry g{800.0, 120.0, 14.0};
  EXPECT_EQ(g.heightAt(799.5, 14.0), 120.0);
  EXPECT_EQ(g.heightAt(800.5, 14.0), 120.0);
  EXPECT_EQ(g.heightAt(800.6, 14.0), std::nullopt);
  EXPECT_EQ(g.heightAt(800.0, 14.02), std::nullopt);
}

class HomeLayoutHintsTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    test::run(hints.clear());
  }
  void TearDown() override {
    test::run(hints.clear());
    FakeBackendServiceTest::TearDown();
  }
  HomeLayoutHints& hints = HomeLayoutHints::instance();
};

TEST_F(HomeLayoutHintsTest, SignedOutNothingIsRemembered) {
  hints.rememberTodoCard(true);
  hints.rememberTodoCardSize(800, 120, 14);
  EXPECT_FALSE(hints.todoCard());
  EXPECT_EQ(hints.todoCardHeight(800, 14), std::nullopt);
  EXPECT_FALSE(prefs.contains(QStringLiteral("home_hints.user")));
}

TEST_F(HomeLayoutHintsTest, TheFirstReportOfAnotherUserTakesTheHintsOver) {
  prefs.setString(QStringLiteral("home_hints.user"), QStringLiteral("someone-else"));
  prefs.setBool(QStringLiteral("home_hints.todo_card"), true);
  prefs.setString(QStringLiteral("home_hints.todo_card_size"), QStringLiteral("800;120;14"));
  // The keys were written straight to preferences after the fixture's clear, so the store has to
  // load them before it can know of the other owner.
  test::run(hints.load());
  const QString me = signIn();
  EXPECT_FALSE(hints.mine());
  EXPECT_EQ(hints.todoCardHeight(800, 14), std::nullopt);
  hints.rememberTodoCard(true);
  EXPECT_TRUE(hints.mine());
  EXPECT_EQ(prefs.getString(QStringLiteral("home_hints.user")), me);
  EXPECT_FALSE(prefs.contains(QStringLiteral("home_hints.todo_card_size")));  // the other user's size went
  hints.rememberTodoCardSize(800, 120, 14);
  EXPECT_EQ(hints.todoCardHeight(800, 14), 120.0);
  // A change in the third decimal is no change.
  hints.rememberTodoCardSize(800.001, 120, 14);
  EXPECT_EQ(prefs.getString(QStringLiteral("home_hints.todo_card_size")), QStringLiteral("800.00;120.00;14.00"));
  test::run(hints.clear());
  // Loading again after the clear shows that the stored keys went too, not just the values in
  // memory.
  test::run(hints.load());
  EXPECT_FALSE(hints.todoCard());
  EXPECT_FALSE(hints.owner().has_value());
}

}  // namespace
}  // namespace qor
