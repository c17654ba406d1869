/*
 * Runs the planner screen against a fake backend and checks what a manager sees and what the
 * screen holds. The fixture signs in, opens the screen and searches through its real field and
 * button; the tests then read widgets by object name and compare them with drafts(), results() and
 * summary(). Replies can be held back or made to fail by path, which fixes the order in which late
 * answers arrive. The cap meter's numbers are checked without a screen, and the last test measures
 * the layout at three window widths.
 */
#include "app/core/widgets/tap_target.h"
#include "app/features/lineup_planner/screens/lineup_planner_screen.h"
#include "app/features/lineup_planner/views/planner_cap_meter.h"
#include "tests/app/features/stage_lineups/views/availability_fixture.h"

#include <QComboBox>

namespace qor::test {
namespace {

class LineupPlannerScreenTest : public AvailabilityViewTest {
 protected:
  void SetUp() override {
    AvailabilityViewTest::SetUp();
    signInManager();
  }
  // Returns once the first load has ended. The wait uses EXPECT because a gtest ASSERT needs a
  // void function, so a load that hangs is reported but the test runs on.
  LineupPlannerScreen* openScreen() {
    screen = place(new LineupPlannerScreen(QString::fromLatin1(kTeam)));
    EXPECT_TRUE(waitFor([&] { return !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Returns when the search is over, so results() can be read at once. A failed ASSERT leaves only
  // this helper, not the calling test.
  void search(const QString& text) {
    type(QStringLiteral("planner-search-field"), text);
    click(QStringLiteral("planner-search-btn"));
    ASSERT_TRUE(waitFor([&] { return !screen->isSearching(); }));
    settle();
  }
  QString value(const char* key) const { return textOf(QLatin1String(key) + QStringLiteral("-value")); }
  // Gives an empty string when nothing was found, since first() must not be called on an empty
  // list.
  QString firstCandidate() const {
    return screen->results().isEmpty() ? QString() : screen->results().first().riderId;
  }

  // Null until openScreen() has run, so search() and firstCandidate() must come after it.
  LineupPlannerScreen* screen = nullptr;
};

TEST_F(LineupPlannerScreenTest, TheClubsRosterWithoutDrafts) {
  openScreen();
  EXPECT_FALSE(shown<TapTarget>(QStringLiteral("planner-reset-btn"))->isEnabled());
  // Without drafts the cost is a dash, not a price of 0.
  EXPECT_EQ(value("planner-drafts-cost"), QStringLiteral("—"));
  EXPECT_EQ(shown(QStringLiteral("planner-price-note")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("planner-drafts-title")), QStringLiteral("DRAFTS (0)"));
  EXPECT_GT(screen->summary().riderCount, 0);
  EXPECT_NE(shown(QStringLiteral("planner-cap-meter")), nullptr);
  EXPECT_NE(value("planner-treasury"), QStringLiteral("—"));
  EXPECT_NE(shown(QStringLiteral("planner-contracted")), nullptr);
}

TEST_F(LineupPlannerScreenTest, ADraftIsPricedForTheLengthNowChosenOnly) {
  openScreen();
  search(QString());
  const QString rider = firstCandidate();
  ASSERT_FALSE(rider.isEmpty());
  // Holds back one reply only: the quote for the new length must get through, or the wait for a
  // price below would time out.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_planner_quote"), 1);
  click(QStringLiteral("add-candidate-") + rider);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("draft-price-") + rider), QStringLiteral("Pricing…"));
  EXPECT_EQ(value("planner-drafts-cost"), QStringLiteral("…"));
  // A drafted rider leaves the candidate list.
  EXPECT_EQ(shown(QStringLiteral("candidate-row-") + rider), nullptr);
  EXPECT_TRUE(shown<TapTarget>(QStringLiteral("planner-reset-btn"))->isEnabled());
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The length changes while the 2-season quote is on its way: that answer is dropped.
  screen->setDraftSeasons(rider, 3);
  // The price must come from the second quote while the first is still held, so that the release
  // afterwards delivers the outdated answer last.
  ASSERT_TRUE(waitFor([&] { return !textOf(QStringLiteral("draft-price-") + rider).startsWith(u"Pricing"); }));
  backend.releaseStalled();
  settle();
  const QList<QJsonObject> asked = rpcCalls("fn_planner_quote");
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[1].value("p_seasons").toInt(), 3);
  // A quote prices only a draft of its own length. Had the late 2-season answer replaced the
  // 3-season one, the draft would count as pending again.
  EXPECT_EQ(screen->summary().pendingQuotes, 0);
  EXPECT_EQ(shown<QComboBox>(QStringLiteral("draft-seasons-") + rider)->currentText(), QStringLiteral("3s"));
  EXPECT_NE(value("planner-drafts-cost"), QStringLiteral("…"));
  EXPECT_NE(shown(QStringLiteral("planner-price-note")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("planner-drafts-title")), QStringLiteral("DRAFTS (1)"));
}

TEST_F(LineupPlannerScreenTest, ARemovedDraftsLateQuoteIsDroppedAndResetEmptiesTheDrafts) {
  openScreen();
  search(QString());
  const QString rider = firstCandidate();
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_planner_quote"), 1);
  click(QStringLiteral("add-candidate-") + rider);
  // The request must be under way before the draft is removed, or there would be no late answer to
  // drop.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  shown<TapTarget>(QStringLiteral("remove-draft-") + rider)->press();
  settle();
  backend.releaseStalled();
  settle();
  EXPECT_TRUE(screen->drafts().isEmpty());
  EXPECT_EQ(shown(QStringLiteral("candidate-row-") + rider), nullptr);  // back only after the next search
  EXPECT_EQ(value("planner-drafts-cost"), QStringLiteral("—"));

  search(QString());
  click(QStringLiteral("add-candidate-") + rider);
  settle();
  shown<TapTarget>(QStringLiteral("planner-reset-btn"))->press();
  settle();
  EXPECT_TRUE(screen->drafts().isEmpty());
  // Reset clears the drafts but leaves the search results in place.
  EXPECT_FALSE(screen->results().isEmpty());
}

TEST_F(LineupPlannerScreenTest, AnOlderSearchAnsweringLateIsDroppedAndAFailedOneKeepsTheResults) {
  openScreen();
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_planner_signable_riders"), 1);
  // Typed and clicked by hand because search() waits for the end of the search, which cannot come
  // while the reply is held.
  type(QStringLiteral("planner-search-field"), QString());
  click(QStringLiteral("planner-search-btn"));  // everybody: stalled
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  search(QStringLiteral("Zz-nobody"));
  EXPECT_TRUE(screen->results().isEmpty());
  backend.releaseStalled();
  settle();
  EXPECT_TRUE(screen->results().isEmpty());  // the newest search stands

  search(QString());
  const qsizetype found = screen->results().size();
  ASSERT_GT(found, 0);
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_planner_signable_riders"), 500, R"({"message":"down"})", 1);
  search(QStringLiteral("A"));
  EXPECT_EQ(screen->results().size(), found);
  bool snack = false;
  for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("snack-bar")))
    if (l->isVisible() && l->text().startsWith(QStringLiteral("Search failed. "))) snack = true;
  EXPECT_TRUE(snack);
}

TEST_F(LineupPlannerScreenTest, AFailedLoadOffersRetryAndKeepsTheDrafts) {
  openScreen();
  search(QString());
  const QString rider = firstCandidate();
  click(QStringLiteral("add-candidate-") + rider);
  // The price is in before the load fails, so a single quote call at the end proves that the draft
  // kept its price through the reload.
  ASSERT_TRUE(waitFor([&] { return !textOf(QStringLiteral("draft-price-") + rider).startsWith(u"Pricing"); }));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_planner_current_roster"), 500, R"({"message":"down"})", 1);
  screen->load();
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading(); }));
  settle();
  EXPECT_TRUE(textOf(QStringLiteral("planner-load-error")).startsWith(QStringLiteral("Could not load the planner. ")));
  EXPECT_EQ(shown(QStringLiteral("planner-summary")), nullptr);
  click(QStringLiteral("planner-retry"));
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading(); }));
  settle();
  EXPECT_EQ(screen->drafts().size(), 1);
  EXPECT_EQ(rpcCalls("fn_planner_quote").size(), 1);  // not priced again
  EXPECT_NE(shown(QStringLiteral("lineup-row-") + rider), nullptr);
}

TEST_F(LineupPlannerScreenTest, TheCapMeterMarksTheCap) {
  // The drafts' salary and the verdict are set by hand, so only the meter is tested: 80 + 30 =
  // 110, which is 10 over the cap of 100.
  PlannerSummary s = planLineup({}, 80, 100, std::nullopt, {});
  s.draftsSalary = 30;
  s.fitsCap = false;
  EXPECT_EQ(PlannerCapMeter::headline(s), QStringLiteral("Cap: 110 / 100   (10 OVER)"));
  // With 110 for a total of 110 the scale is one to one, hence 80 and 30. The mark starts at 99,
  // one before the cap.
  const PlannerCapMeter::Bar bar = PlannerCapMeter::bar(s, 110);
  EXPECT_DOUBLE_EQ(bar.existing, 80);
  EXPECT_DOUBLE_EQ(bar.drafts, 30);
  EXPECT_DOUBLE_EQ(bar.capMark, 99);
  PlannerSummary big = planLineup({}, 12000, 15000, std::nullopt, {});
  big.draftsSalary = 1500;
  big.fitsCap = true;
  EXPECT_EQ(PlannerCapMeter::headline(big), QStringLiteral("Cap: 13,500 / 15,000   (1,500 free)"));
  // fitsCap is still false here, yet a missing cap decides the headline.
  s.cap.reset();
  EXPECT_EQ(PlannerCapMeter::headline(s), QStringLiteral("Cap: unlimited"));
  // Highest count first; equal counts keep their input order, so B stays before D and A before C.
  const auto sorted = SpecialtyBreakdown::sorted({{"A", 1}, {"B", 3}, {"C", 1}, {"D", 3}});
  EXPECT_EQ(sorted[0].first, QStringLiteral("B"));
  EXPECT_EQ(sorted[1].first, QStringLiteral("D"));
  EXPECT_EQ(sorted[2].first, QStringLiteral("A"));
}

TEST_F(LineupPlannerScreenTest, ThePageFitsNarrowAndWideWindows) {
  for (int width : {600, 840, 1280}) {
    window->resize(width, 900);
    openScreen();
    search(QString());
    click(QStringLiteral("add-candidate-") + firstCandidate());
    settle();
    auto* summaryCard = shown(QStringLiteral("planner-summary"));
    ASSERT_NE(summaryCard, nullptr);
    EXPECT_LE(summaryCard->mapTo(window.get(), QPoint(summaryCard->width(), 0)).x(), width) << width;
    EXPECT_LE(summaryCard->width(), 1200);
    // Compares each row's right edge in window coordinates. Hidden widgets are skipped, as their
    // geometry need not be up to date.
    for (QWidget* row : window->findChildren<QWidget*>()) {
      if (!row->isVisible() || !row->objectName().startsWith(QStringLiteral("lineup-row-"))) continue;
      EXPECT_LE(row->mapTo(window.get(), QPoint(row->width(), 0)).x(), width) << width;
    }
    // Two screens would share object names, and a lookup in the next pass could find the old one.
    delete screen;
    screen = nullptr;
  }
}

}  // namespace
}  // namespace qor::test
