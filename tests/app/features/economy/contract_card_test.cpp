/*
 * Builds contract records with chosen figures and checks how ContractCard presents them. The
 * static helpers for colours, rider value and digit grouping are called directly, with no widget.
 * The other tests pass an Inputs value to show(), which puts a real card on screen, and then read
 * its lines back through text() by object name. The fixture owns the card, so it lives until the
 * next show() or the end of the test.
 */
#include "app/features/economy/views/contract_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/economy/views/economy_text.h"
#include "tests/support/harness/test_helpers.h"

#include <memory>

namespace qor {
namespace {

// Only the figures that a test cares about are passed in; the ids and the signing time are fixed
// so that expected texts can be written out in full. Status defaults to active and renewal to
// false, the plain first contract.
Contract contract(qint64 cost, qint64 total, qint64 remaining, QString status = QStringLiteral("active"),
                  bool renewal = false) {
  Contract c;
  c.id = QStringLiteral("a1b2c3d4-e5f6-0000-0000-000000000000");
  c.clubId = QStringLiteral("club-1");
  c.riderId = QStringLiteral("rider-1");
  c.signingCost = cost;
  c.seasonsTotal = total;
  c.seasonsRemaining = remaining;
  c.status = std::move(status);
  c.isRenewal = renewal;
  // Half past eleven at night UTC is already the next day in a zone one hour ahead, so the
  // expected signing date also pins which day the card prints.
  c.signedAt = QDateTime(QDate(2025, 3, 5), QTime(23, 30), Qt::UTC);
  return c;
}

class ContractCardTest : public test::VirtualTimeTest {
 protected:
  ContractCard* show(ContractCard::Inputs inputs) {
    card = std::make_unique<ContractCard>(std::move(inputs));
    // The width is fixed and the height is the card's own hint, so lines are laid out at their
    // natural height.
    card->resize(560, card->sizeHint().height());
    card->show();
    test::pumpEvents();
    return card.get();
  }
  // A missing line and a hidden one both read as an empty string, so an expected "" means only
  // that nothing is shown. Where absence itself matters, use findChild.
  QString text(const QString& key) const {
    auto* line = card->findChild<QorTextLine*>(key);
    return line && line->isVisible() ? line->text() : QString();
  }
  std::unique_ptr<ContractCard> card;
};

TEST_F(ContractCardTest, TheTierFollowsTheSigningCost) {
  const QColor gold = QorColors::legible(QColor(0xFFFFD700));
  const QColor silver = QorColors::legible(QColor(0xFFC0C0C0));
  const QColor bronze = QorColors::legible(QColor(0xFFCD7F32));
  // Each threshold is tested on both sides: 5000 is the lowest gold cost and 2000 the lowest
  // silver, so 4999 and 1999 fall one tier down.
  EXPECT_EQ(ContractCard::tierAccent(5000), gold);
  EXPECT_EQ(ContractCard::tierAccent(4999), silver);
  EXPECT_EQ(ContractCard::tierAccent(2000), silver);
  EXPECT_EQ(ContractCard::tierAccent(1999), bronze);
  EXPECT_EQ(ContractCard::statusColor("active"), QorColors::legible(QColor(0xFF22C55E)));
  EXPECT_EQ(ContractCard::statusColor("broken"), QorColors::legible(QColor(0xFFEF4444)));
  EXPECT_EQ(ContractCard::statusColor("expired"), QorColors::legible(QorColors::textMuted()));
  // A status the card does not know gets the same muted colour as an expired one.
  EXPECT_EQ(ContractCard::statusColor("gone fishing"), QorColors::legible(QorColors::textMuted()));
}

TEST_F(ContractCardTest, TheRiderValueAndTheFigures) {
  EXPECT_EQ(ContractCard::riderValue(contract(4500, 3, 3)), 1500);
  // 1000 / 3 is 333.33, which rounds down to 333.
  EXPECT_EQ(ContractCard::riderValue(contract(1000, 3, 3)), 333);
  // With zero seasons there is nothing to divide by, so the whole cost is the value.
  EXPECT_EQ(ContractCard::riderValue(contract(1000, 0, 0)), 1000);
  EXPECT_EQ(ContractCard::riderValue(contract(5, 2, 2)), 3);  // halves away from zero
  EXPECT_EQ(ContractCard::groupedDigits(4500), "4,500");
  EXPECT_EQ(ContractCard::groupedDigits(1234567), "1,234,567");
  EXPECT_EQ(ContractCard::groupedDigits(999), "999");
}

TEST_F(ContractCardTest, AFirstContractWithEverythingGiven) {
  show({.contract = contract(4500, 3, 2),
        .riderName = QStringLiteral("Tomas Reyes"),
        .avatarUrl = std::nullopt,
        .riderType = QStringLiteral("Climber"),
        .zrs = 61.6});
  EXPECT_EQ(card->objectName(), "contract-card");
  // The number is the first eight characters of the contract id, upper-cased behind a hash sign.
  EXPECT_EQ(text("contract-card-number"), "#A1B2C3D4");
  EXPECT_EQ(text("contract-card-status-text"), "ACTIVE");
  // Asks for the widget itself, because a first contract must not have the badge even as a hidden
  // child.
  EXPECT_FALSE(card->findChild<QWidget*>("contract-card-renewed"));
  EXPECT_EQ(text("contract-card-club"), "Unknown");  // the card is given no club name
  EXPECT_EQ(text("contract-card-rider"), "Tomas Reyes");
  EXPECT_EQ(text("contract-card-rider-detail"), "Climber · ZRS 62");
  EXPECT_EQ(text("contract-card-seasons"), "3S");
  EXPECT_EQ(text("contract-card-cost"), "4,500 CREDITS");
  EXPECT_EQ(text("contract-card-duration"), "2/3 seasons");
  EXPECT_EQ(text("contract-card-signed"), "05 Mar 2025");
  EXPECT_EQ(text("contract-card-value"), "1,500 V");
  EXPECT_EQ(text("contract-card-loyalty"), "First contract");
  const auto glyphs = card->findChild<QWidget*>("contract-card-status")->findChildren<QorIconGlyph*>();
  // Fatal on purpose: the next line indexes the list.
  ASSERT_EQ(glyphs.size(), 1);
  EXPECT_EQ(glyphs[0]->icon(), economyicon::check);
}

TEST_F(ContractCardTest, ARenewalWithoutNamesOrFigures) {
  show({.contract = contract(1200, 2, 1, QStringLiteral("expired"), true)});
  EXPECT_EQ(text("contract-card-club"), "Unknown");
  EXPECT_EQ(text("contract-card-rider"), "Unknown");
  // Neither a rider type nor a ZRS was given, so there is no detail to print.
  EXPECT_EQ(text("contract-card-rider-detail"), "");
  EXPECT_EQ(text("contract-card-renewed"), "RENEWED");
  EXPECT_EQ(text("contract-card-loyalty"), "10% DISCOUNT");
  const auto glyphs = card->findChild<QWidget*>("contract-card-status")->findChildren<QorIconGlyph*>();
  ASSERT_EQ(glyphs.size(), 1);
  EXPECT_EQ(glyphs[0]->icon(), economyicon::history);
  EXPECT_EQ(glyphs[0]->color(), QorColors::legible(QorColors::textMuted()));
}

TEST_F(ContractCardTest, OnlyAZrsGivesItsOwnLine) {
  show({.contract = contract(800, 1, 1), .zrs = 61.6});
  // 61.6 rounds to 62, and without a rider type the separator dot is dropped too.
  EXPECT_EQ(text("contract-card-rider-detail"), "ZRS 62");
}

}  // namespace
}  // namespace qor
