/*
 * Checks a single sponsor card and its satisfaction meter without a backend or a signed-in user.
 * Rows are built by hand, placed in a small real window and inspected through child widgets found
 * by object name. The image loader is replaced for the length of a test by one that notes the
 * address and returns no picture, which shows what the card would fetch without any download. The
 * text helpers and the meter are tested directly, with no card around them.
 */
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/theme/qor_colors.h"
#include "app/features/sponsors/views/sponsor_card.h"
#include "app/features/sponsors/views/sponsor_satisfaction_meter.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qor::test {
namespace {

// Gives a deal with no fee, 1 of 3 seasons remaining and a score of 90, the figures the text tests
// below rely on. Tests vary the status and the logo and change other fields on the returned copy.
SponsorRow rowOf(SponsorStatus status, std::optional<QString> logo = std::nullopt) {
  SponsorRow row;
  row.contract.id = QStringLiteral("s1");
  row.contract.name = QStringLiteral("gull Energy");
  row.contract.feePerSeason = 0;
  row.contract.seasonsTotal = 3;
  row.contract.seasonsRemaining = 1;
  row.contract.status = status;
  row.contract.logoUrl = std::move(logo);
  row.satisfaction.score = 90;
  row.satisfaction.band = SatisfactionBand::excellent;
  return row;
}

class SponsorCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loader is shared by the whole process and this lambda holds the fixture's address, so
    // TearDown must replace it before the fixture is destroyed.
    setKitImageLoader([this](QString url) -> QCoro::Task<std::optional<QImage>> {
      fetched << url;
      co_return std::nullopt;
    });
  }
  void TearDown() override { setKitImageLoader({}); }

  // Assigning the new window destroys the previous one together with its card, so a pointer from
  // an earlier call must not be used after the next. The layout gives the window ownership of the
  // card.
  SponsorCard* place(const SponsorRow& row, bool staff, SponsorCard::Actions actions = {}) {
    window = std::make_unique<QWidget>();
    auto* card = new SponsorCard(row, staff, std::move(actions));
    (new QVBoxLayout(window.get()))->addWidget(card);
    window->resize(420, 300);
    window->show();
    pumpEvents();
    return card;
  }
  // Returns null when the card did not build the control, which is how the tests tell an absent
  // control from a disabled one.
  QAbstractButton* button(const char* key) const {
    return window->findChild<QAbstractButton*>(QString::fromLatin1(key));
  }
  // A disabled control is drawn unlike the same control enabled.
  static bool looksDisabled(QAbstractButton* b) {
    // Expects a disabled button and leaves it disabled again, so the clicks and checks that follow
    // see the state the card gave it.
    const QImage off = b->grab().toImage();
    b->setEnabled(true);
    const QImage on = b->grab().toImage();
    b->setEnabled(false);
    return off != on;
  }

  std::unique_ptr<QWidget> window;
  QStringList fetched;
};

TEST_F(SponsorCardTest, ControlsAreGivenByActionAndEnabledByStatus) {
  struct Case {
    SponsorStatus status;
    bool staff;
    bool editEnabled, endEnabled, settleShown;
  };
  // Staff status changes two things here: an expired deal can be edited by staff alone, and an
  // active one gets a settle button for staff alone. A departed deal allows nothing even to staff.
  const Case cases[] = {
      {SponsorStatus::active, false, true, true, false},   {SponsorStatus::active, true, true, true, true},
      {SponsorStatus::expired, false, false, true, false}, {SponsorStatus::expired, true, true, true, false},
      {SponsorStatus::departed, true, false, false, false},
  };
  for (const Case& c : cases) {
    // The trace packs both inputs into one number whose last digit is 1 for staff and 0 otherwise.
    SCOPED_TRACE(int(c.status) * 10 + c.staff);
    int edits = 0, ends = 0, settles = 0;
    place(rowOf(c.status), c.staff, {[&] { ++edits; }, [&] { ++ends; }, [&] { ++settles; }});
    EXPECT_EQ(button("sponsor-edit")->isEnabled(), c.editEnabled);
    EXPECT_EQ(button("sponsor-end")->isEnabled(), c.endEnabled);
    // Settling is left out altogether when it does not apply, unlike edit and end, which stay
    // visible but disabled.
    EXPECT_EQ(button("sponsor-settle") != nullptr, c.settleShown);
    for (const char* key : {"sponsor-edit", "sponsor-end"}) {
      if (!button(key)->isEnabled()) {
        EXPECT_TRUE(looksDisabled(button(key))) << key;
      }
    }
    // The expired row without staff clicks end but not edit, so two swapped callbacks would show
    // up there as one edit and no end.
    if (c.editEnabled) button("sponsor-edit")->click();
    if (c.endEnabled) button("sponsor-end")->click();
    if (c.settleShown) button("sponsor-settle")->click();
    EXPECT_EQ(edits, c.editEnabled ? 1 : 0);
    EXPECT_EQ(ends, c.endEnabled ? 1 : 0);
    EXPECT_EQ(settles, c.settleShown ? 1 : 0);
  }
  // Without actions a reader sees no controls at all.
  place(rowOf(SponsorStatus::active), true);
  EXPECT_EQ(button("sponsor-edit"), nullptr);
  EXPECT_EQ(button("sponsor-end"), nullptr);
  EXPECT_EQ(button("sponsor-settle"), nullptr);
}

TEST_F(SponsorCardTest, BusyDisablesEveryControl) {
  auto noop = [] {};
  SponsorCard* card = place(rowOf(SponsorStatus::active), true, {noop, noop, noop});
  card->setBusy(true);
  EXPECT_FALSE(button("sponsor-edit")->isEnabled());
  EXPECT_FALSE(button("sponsor-end")->isEnabled());
  EXPECT_FALSE(button("sponsor-settle")->isEnabled());
  card->setBusy(false);
  // The settle button was enabled before the busy spell, so clearing the flag must bring it back.
  EXPECT_TRUE(button("sponsor-settle")->isEnabled());
}

TEST_F(SponsorCardTest, OnlyTheLeaguesOwnHttpsLogosAreFetched) {
  // The list of fetched addresses is never cleared between cards, so the single check after these
  // placements covers them all.
  place(rowOf(SponsorStatus::active, QStringLiteral("http://example.com/gull.png")), false);
  place(rowOf(SponsorStatus::active, QStringLiteral("https://example.com/gull.png")), false);
  place(rowOf(SponsorStatus::active, QStringLiteral("file:///etc/passwd")), false);
  place(rowOf(SponsorStatus::active, QStringLiteral("")), false);
  EXPECT_TRUE(fetched.isEmpty()) << fetched.join(u' ').toStdString();
  const QString asset = teamAssetsPrefix() + QStringLiteral("team-1/sponsor/1.png");
  place(rowOf(SponsorStatus::active, asset), false);
  // Comparing the whole list proves both that the league's own asset is fetched and that it is
  // fetched once.
  EXPECT_EQ(fetched, QStringList{asset});
}

TEST_F(SponsorCardTest, TheLastSettlementIsShownBesideTheControls) {
  SponsorRow row = rowOf(SponsorStatus::active);
  // 10:00 UTC falls on December 20 in zones from UTC-10 to just under UTC+14, which keeps the
  // expected date steady on nearly all machines.
  row.contract.lastSettledAt = QDateTime(QDate(2025, 12, 20), QTime(10, 0), QTimeZone::utc());
  auto noop = [] {};
  place(row, false, {noop, noop, {}});
  auto* settled = window->findChild<QLabel*>(QStringLiteral("sponsor-last-settled"));
  ASSERT_NE(settled, nullptr);
  EXPECT_EQ(settled->text(), QStringLiteral("Last settled Dec 20, 2025"));
  // The label must be wider than its text, so the controls in the 420 pixel window have not
  // squeezed the date.
  EXPECT_GT(settled->width(), settled->fontMetrics().horizontalAdvance(settled->text()));
}

TEST_F(SponsorCardTest, TextsOfTheCard) {
  // Leading blanks are skipped and the first letter is capitalised; a name of blanks alone has no
  // letter and gives a question mark.
  EXPECT_EQ(sponsorLogoFallback(QStringLiteral("  gull")), QStringLiteral("G"));
  EXPECT_EQ(sponsorLogoFallback(QStringLiteral("   ")), QStringLiteral("?"));
  // This flag takes two UTF-16 units in a QString, so cutting after one unit would leave half a
  // character.
  EXPECT_EQ(sponsorLogoFallback(QStringLiteral("\U0001F3C1 Flag")), QStringLiteral("\U0001F3C1"));
  SponsorContract deal = rowOf(SponsorStatus::active).contract;
  EXPECT_EQ(sponsorTermsLine(deal), QStringLiteral("No fee  ·  1/3 seasons"));
  deal.feePerSeason = 12000;
  EXPECT_EQ(sponsorTermsLine(deal), QStringLiteral("12,000 LC/season  ·  1/3 seasons"));
}

TEST_F(SponsorCardTest, TheMeterIsMutedForADepartedDealAndADashWhenUnmeasured) {
  // The same measurement goes to both meters, so a difference in colour can come from the deal's
  // status alone.
  SponsorSatisfaction measured{90, SatisfactionBand::excellent, std::nullopt, SponsorBasis::objectives};
  SponsorSatisfactionMeter active(measured, SponsorStatus::active);
  SponsorSatisfactionMeter departed(measured, SponsorStatus::departed);
  EXPECT_EQ(active.meterColor(), QorColors::success());
  EXPECT_EQ(departed.meterColor(), QorColors::textMuted());
  EXPECT_NE(active.findChild<QWidget*>(QStringLiteral("sponsor-satisfaction-basis")), nullptr);
  // Ends the meter's animation at once, so the fraction read next is the final one: a score of 90
  // gives 0.9.
  active.finishMotion();
  EXPECT_DOUBLE_EQ(active.shownFraction(), 0.9);

  SponsorSatisfaction unmeasured = measured;
  // The score stays at 90; the note by itself makes the meter count as unmeasured and drop its
  // basis line.
  unmeasured.note = QStringLiteral("Measured once the season has raced.");
  SponsorSatisfactionMeter note(unmeasured, SponsorStatus::active);
  EXPECT_NE(note.findChild<QWidget*>(QStringLiteral("sponsor-satisfaction-unmeasured")), nullptr);
  EXPECT_EQ(note.findChild<QWidget*>(QStringLiteral("sponsor-satisfaction-basis")), nullptr);
}

}  // namespace
}  // namespace qor::test
