/*
 * Checks how the form's text becomes the draft that is sent. `SponsorFormValues::of` fills the
 * texts from a deal, or with defaults when there is none, and `sponsorDraftFrom` returns either a
 * draft or the error line to show. No window or backend is involved.
 */
#include "app/core/kit/kit_asset_urls.h"
#include "app/features/sponsors/controllers/sponsor_form_values.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The two texts as typed, and the numbers expected in the draft; an empty `sentTarget` means no
// target is sent.
struct NumberCase {
  const char* fee;
  const char* target;
  qint64 sentFee;
  std::optional<qint64> sentTarget;
};

// Builds a draft for a new sponsor. The name has spaces around it so that its trimming is checked
// along with the numbers.
std::variant<SponsorDraft, QString> draftOf(const char* fee, const char* target, QString logo = {}) {
  SponsorFormValues values = SponsorFormValues::of(std::nullopt);
  values.name = QStringLiteral("  Gull Energy ");
  values.fee = QString::fromUtf8(fee);
  values.target = QString::fromUtf8(target);
  values.logo = std::move(logo);
  return sponsorDraftFrom(values, QStringLiteral("team-1"), std::nullopt);
}

// No length limit and no refusal: a fee that does not read as a whole number
// goes as 0, a target likewise as none.
TEST(SponsorFormValues, FeesAndTargetsAreReadAsWholeNumbersOrGoAsZeroAndNone) {
  // " 2500 " is trimmed and read as 2500, while "12.5" and "1e9" are not whole numbers.
  // 1000000000000 needs more than 32 bits and is kept; twenty nines exceed a `qint64` and count as
  // unreadable. A typed "0" stays 0 as a fee but means none as a target.
  const NumberCase cases[] = {
      {"", "", 0, std::nullopt},
      {" 2500 ", "0", 2500, std::nullopt},
      {"999999999", "120", 999999999, 120},
      {"1000000000", "1000000000000", 1000000000, 1000000000000},
      {"99999999999999999999", "", 0, std::nullopt},
      {"12.5", "12.5", 0, std::nullopt},
      {"1e9", "", 0, std::nullopt},
      {"0", "99999999999999999999", 0, std::nullopt},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.fee) + " / " + c.target);
    const auto built = draftOf(c.fee, c.target);
    // The message is evaluated only when the check fails, that is when the variant does hold the
    // error text.
    ASSERT_TRUE(std::holds_alternative<SponsorDraft>(built)) << std::get<QString>(built).toStdString();
    const SponsorDraft& draft = std::get<SponsorDraft>(built);
    EXPECT_EQ(draft.feePerSeason, c.sentFee);
    EXPECT_EQ(draft.pointsTarget, c.sentTarget);
    EXPECT_EQ(draft.name, QStringLiteral("Gull Energy"));
    // There was no earlier deal to take a season from.
    EXPECT_FALSE(draft.seasonId.has_value());
  }
}

TEST(SponsorFormValues, ANameIsRequiredAndAddressesGoAsTyped) {
  SponsorFormValues blank = SponsorFormValues::of(std::nullopt);
  blank.name = QStringLiteral("   ");
  // `std::get` throws if a draft came back, so this also proves that the blank name was refused.
  EXPECT_EQ(std::get<QString>(sponsorDraftFrom(blank, QStringLiteral("t"), std::nullopt)),
            QStringLiteral("Name is required"));
  const QString asset = teamAssetsPrefix() + QStringLiteral("team-1/sponsor/1.png");
  for (const QString& logo : {QStringLiteral("http://example.com/logo.png"), QStringLiteral("javascript:alert(1)"),
                              QStringLiteral("not an address"), asset, QString(300, u'x')}) {
    // The added spaces must go, and the rest must arrive unchanged, even at 300 characters.
    const auto built = draftOf("0", "", QStringLiteral("  ") + logo + QStringLiteral(" "));
    ASSERT_TRUE(std::holds_alternative<SponsorDraft>(built)) << logo.toStdString();
    EXPECT_EQ(std::get<SponsorDraft>(built).logoUrl, logo);
  }
}

TEST(SponsorFormValues, AnEditedDealKeepsItsSeason) {
  SponsorContract deal;
  deal.id = QStringLiteral("s1");
  deal.name = QStringLiteral("Lantern Lights");
  deal.feePerSeason = 800;
  deal.seasonsTotal = 7;
  deal.pointsTarget = 300;
  deal.seasonId = QStringLiteral("season-1");
  // The deal is used twice: here for the field texts, and below as the third argument of
  // `sponsorDraftFrom`. Its 7 seasons must survive the trip although the form's stepper stops at
  // five.
  const SponsorFormValues values = SponsorFormValues::of(deal);
  EXPECT_EQ(values.fee, QStringLiteral("800"));
  EXPECT_EQ(values.target, QStringLiteral("300"));
  EXPECT_EQ(values.seasons, 7);
  const SponsorDraft draft = std::get<SponsorDraft>(sponsorDraftFrom(values, QStringLiteral("t"), deal));
  EXPECT_EQ(draft.seasonId, QStringLiteral("season-1"));
  EXPECT_EQ(draft.seasonsTotal, 7);
}

}  // namespace
}  // namespace qor::test
