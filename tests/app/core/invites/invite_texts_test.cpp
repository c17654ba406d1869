// The invite code rule and the words the invite page and the invite asks
// share: which code a path leads to, and what each answer says.
#include "app/core/invites/invite_texts.h"
#include "app/core/invites/pending_invite_store.h"
#include "app/core/invites/sign_on_texts.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(InviteCode, TextsNormaliseToTheCodeOrToNothing) {
  struct Case {
    const char* text;
    std::optional<QString> code;
  };
  const Case cases[] = {
      {" abcd-efgh ", QStringLiteral("ABCDEFGH")},
      {"Lobo-Crib", QStringLiteral("10B0CR1B")},
      {"abcd efg2", QStringLiteral("ABCDEFG2")},
      {"ABCDEFGU", std::nullopt},   // U is not in the alphabet
      {"ABCDEFG", std::nullopt},    // seven
      {"ABCDEFGHJ", std::nullopt},  // nine
      {"", std::nullopt},
      {"ABCD2345\n", QStringLiteral("ABCD2345")},  // a line feed is a separator, not a pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normalizeInviteCode(QString::fromUtf8(c.text)), c.code);
  }
  // The page sends an invalid path as it came, upper-cased.
  EXPECT_EQ(effectiveInviteCode(QStringLiteral("lobo-crib")), "10B0CR1B");
  EXPECT_EQ(effectiveInviteCode(QStringLiteral("nope-u")), "NOPE-U");
}

TEST(InviteTexts, EachAnswerHasItsOwnWords) {
  struct Case {
    const char* outcome;
    const char* title;
    const char* line;
    const char* target;
  };
  const Case cases[] = {
      {"joined", "You're on Alpha",
       "Welcome aboard. Your team, its calendar and its ZRL rounds are on My Team. Add your Zwift ID in Settings "
       "before you are picked for ZRL.",
       "/my-team"},
      {"applied", "Application sent", "Alpha decides. You hear it in Mail.", "/"},
      {"expired", "Invite expired", "This invite link has expired — ask Alpha for a new one.", "/"},
      {"used_up", "Invite used up", "This invite link has been used up — ask Alpha for a new one.", "/"},
      {"gone", "Invite not valid", "That invite link is not valid any more. Ask your team for a new one.", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    const AfterJoinTexts t = afterJoinTexts(QString::fromUtf8(c.outcome), QStringLiteral("Alpha"));
    EXPECT_EQ(t.title, QString::fromUtf8(c.title));
    EXPECT_EQ(t.line, QString::fromUtf8(c.line));
    EXPECT_EQ(t.target, QString::fromUtf8(c.target));
  }
  // The invalid preview adds the code to check; the answer to a join does not.
  EXPECT_EQ(invalidInviteLine(QStringLiteral("other"), QStringLiteral("the team")),
            "That invite link is not valid any more. Ask your team for a new one, or check the code.");
  EXPECT_EQ(invalidInviteLine(QStringLiteral("expired"), QStringLiteral("the team")),
            "This invite link has expired — ask the team for a new one.");
  EXPECT_EQ(inviteRefusalLine(std::nullopt), std::nullopt);
  EXPECT_EQ(inviteRefusalLine(QStringLiteral("no_season")),
            "Qorvane Dizuro staff are preparing the next season — try again soon.");
  EXPECT_EQ(inviteRefusalLine(QStringLiteral("something_new")), "You cannot join right now.");
}

TEST(SignOnTexts, OnlyKnownRolesAreWorded) {
  EXPECT_EQ(signOnRoleLabel(QStringLiteral("vice_captain")), "the team's vice-captain");
  EXPECT_EQ(signOnRoleLabel(QStringLiteral("deputy_manager")), "the team's deputy manager");
  EXPECT_EQ(signOnRoleLabel(QStringLiteral("coach")), std::nullopt);
  EXPECT_EQ(signOnRoleLabel(std::nullopt), std::nullopt);
  EXPECT_TRUE(inviteTeamRacesLeague(QStringLiteral("leaving")));
  EXPECT_FALSE(inviteTeamRacesLeague(QStringLiteral("community")));
  EXPECT_FALSE(inviteTeamRacesLeague(std::nullopt));
}

}  // namespace
}  // namespace qor
