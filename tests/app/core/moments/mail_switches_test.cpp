/*
 * Checks the switches for mail pop-ups and the tag that tells what kind a mail is. The switch
 * tests share one settings object that writes through to the store, and cover its summary text and
 * how loading copes with a bad value. The tag tests need no fixture: they feed derive with a case
 * key, a category and an optional kind, and look tags up by their stored ids.
 */
#include "app/core/moments/mail_kind_tag.h"
#include "app/core/moments/mail_popup_prefs.h"
#include "tests/app/core/moments/moments_fixture.h"

namespace qor {
namespace {

using test::MomentsTest;

class MailPopupPrefsTest : public MomentsTest {};

TEST_F(MailPopupPrefsTest, SummaryNamesTheCategoriesThatAreOn) {
  struct Case {
    bool contracts, results, team;
    const char* summary;
  };
  const Case cases[] = {
      {false, false, false, "Pop-ups off"},
      {false, false, true, "Pop-ups on for team mail"},
      {true, false, false, "Pop-ups on for offers"},
      {true, true, false, "Pop-ups on for offers and results"},
      {true, true, true, "Pop-ups on for offers, results and team mail"},
  };
  MailPopupPrefs& p = MailPopupPrefs::instance();
  EXPECT_EQ(p.summary(), QStringLiteral("Pop-ups on for offers and results"));  // the defaults
  // The settings object carries its state from case to case, so each case sets all three switches.
  for (const Case& c : cases) {
    test::run(p.set(MailCategory::contracts, c.contracts));
    test::run(p.set(MailCategory::results, c.results));
    test::run(p.set(MailCategory::team, c.team));
    EXPECT_EQ(p.summary(), QString::fromUtf8(c.summary));
  }
  EXPECT_EQ(store.getBool("mail_popups_team"), true);
  // League mail reports off even now that all three switches are on.
  EXPECT_FALSE(p.isOn(MailCategory::league));
}

// Values are read in the order contracts, results, team, and the read ends at the first bad one.
// What was read before it is kept, and the object stays unloaded, so a later load tries again.
TEST_F(MailPopupPrefsTest, LoadReadsOnceAndStopsAtAValueThatIsNoBoolean) {
  MailPopupPrefs& p = MailPopupPrefs::instance();
  store.setBool("mail_popups_contracts", false);
  store.setString("mail_popups_results", "yes");
  test::run(p.load());
  EXPECT_FALSE(p.isLoaded());
  EXPECT_FALSE(p.isOn(MailCategory::contracts));  // read before the bad value
  EXPECT_TRUE(p.isOn(MailCategory::results));     // still the default

  store.setBool("mail_popups_results", false);
  store.setBool("mail_popups_team", true);
  test::run(p.load());
  EXPECT_TRUE(p.isLoaded());
  EXPECT_TRUE(p.isOn(MailCategory::team));
  store.setBool("mail_popups_team", false);
  test::run(p.load());  // only the first successful load reads
  EXPECT_TRUE(p.isOn(MailCategory::team));
}

// The table pins the order of the rules. The chat cases win even over a transfer_offers key, then
// comes a known metadata kind, then the case key, then the category: races:9 beats budget_alert,
// while team_posts leaves the decision to it. An unknown metadata kind falls through, and the
// table name counts only at the start of the key, so something:transfer_offers ends at the
// default.
TEST(MailKindTagTest, DeriveTakesTheFirstMatchingRule) {
  struct Case {
    const char* caseKey;
    const char* category;
    std::optional<QString> metadataKind;
    MailKindTag want;
  };
  const Case cases[] = {
      {"transfer_offers:42", "dm", std::nullopt, MailKindTag::chat},
      {"conversation:1", "offer", std::nullopt, MailKindTag::chat},
      {"transfer_offers:42", "", QStringLiteral("debrief"), MailKindTag::debrief},
      {"stages", "", QStringLiteral("callup"), MailKindTag::callup},
      {"transfer_offers:42", "", std::nullopt, MailKindTag::offer},
      {"races:9", "budget_alert", std::nullopt, MailKindTag::race},
      {"discord_link_nudges", "", std::nullopt, MailKindTag::account},
      {"mail_forwards", "", std::nullopt, MailKindTag::forward},
      {"", "transfer_offer_decision", std::nullopt, MailKindTag::offer},
      {"team_posts", "budget_alert", std::nullopt, MailKindTag::finance},
      {"", "support_ticket", std::nullopt, MailKindTag::account},
      {"", "", QStringLiteral("unknown"), MailKindTag::teamMessage},
      {"something:transfer_offers", "anything", std::nullopt, MailKindTag::teamMessage},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MailKindTag::derive(QString::fromUtf8(c.caseKey), QString::fromUtf8(c.category), c.metadataKind).id(),
              c.want.id())
        << c.caseKey << " / " << c.category;
}

// Lookup goes by the stored spelling, so team_message is found while the enumerator's own
// spelling, teamMessage, is not. A missing id gives no tag, and chat is a tag that belongs to no
// category.
TEST(MailKindTagTest, FromIdFindsMembersByTheirStoredIds) {
  EXPECT_EQ(MailKindTag::all().size(), 18);
  EXPECT_EQ(MailKindTag::fromId(QStringLiteral("team_message")), MailKindTag(MailKindTag::teamMessage));
  EXPECT_EQ(MailKindTag::fromId(QStringLiteral("counter"))->label(), QStringLiteral("Counter-offer"));
  EXPECT_EQ(MailKindTag(MailKindTag::league).label(), QStringLiteral("League Office"));
  EXPECT_EQ(MailKindTag(MailKindTag::account).category(), MailCategory::system);
  EXPECT_FALSE(MailKindTag(MailKindTag::chat).category());
  EXPECT_FALSE(MailKindTag::fromId(QStringLiteral("teamMessage")));
  EXPECT_FALSE(MailKindTag::fromId(std::nullopt));
}

}  // namespace
}  // namespace qor
