// The lines the club page writes from its records, and the one check of a
// squad's WTRL address before it opens.
#include "app/features/team_stats/club/club_texts.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Sets only the fields that these group keys depend on and leaves the others at their defaults.
// Category and division come last because most cases do without them.
ClubSquad clubSquad(int gender, std::optional<int> code, std::optional<QString> shade, std::optional<QString> time,
                    std::optional<QString> category = std::nullopt, std::optional<int> division = std::nullopt) {
  ClubSquad s;
  s.squad.id = QStringLiteral("sq");
  s.squad.gender = gender;
  s.squad.leagueCode = code;
  s.squad.shade = std::move(shade);
  s.squad.category = std::move(category);
  s.squad.divisionNo = division;
  s.leagueTime = std::move(time);
  return s;
}

TEST(ClubTexts, GroupKeysFollowTheChosenGrouping) {
  struct Case {
    ClubSquad squad;
    ClubGrouping grouping;
    const char* key;
  };
  // A league key leaves out what is missing: gender 0 with code 4 gives "Womens · 4", without
  // shade or time. Gender 7 reads as Open like 2, and its shade Red does not appear because there
  // is no code. Category and division instead have a wording of their own for a missing value.
  const Case cases[] = {
      {clubSquad(2, 2, QStringLiteral("Yellow"), QStringLiteral("18:30")), ClubGrouping::league,
       "Open · 2 Yellow · 18:30 UTC"},
      {clubSquad(0, 4, std::nullopt, std::nullopt), ClubGrouping::league, "Womens · 4"},
      {clubSquad(7, std::nullopt, QStringLiteral("Red"), std::nullopt), ClubGrouping::league, "Open"},
      {clubSquad(2, 2, QStringLiteral("Yellow"), std::nullopt, QStringLiteral("B")), ClubGrouping::category,
       "Category B"},
      {clubSquad(2, 2, std::nullopt, std::nullopt), ClubGrouping::category, "Category ?"},
      {clubSquad(2, 2, std::nullopt, std::nullopt, std::nullopt, 99), ClubGrouping::division, "Division 99"},
      {clubSquad(2, 2, std::nullopt, std::nullopt), ClubGrouping::division, "Division not set"},
  };
  // The expected keys contain a middle dot, which is not ASCII, so they are read as UTF-8.
  for (const Case& c : cases) EXPECT_EQ(clubGroupKey(c.squad, c.grouping), QString::fromUtf8(c.key)) << c.key;
}

TEST(ClubTexts, TheGapLineNamesFreePlacesOnlyWithoutARoleGap) {
  ClubSquad squad;
  // Seven places and no riders means free places as well, yet the line names only the role: a role
  // gap comes first.
  squad.squad.size = 7;
  // No riders to cover any role: the first role is the gap.
  EXPECT_EQ(clubSquadGapLine(squad), QStringLiteral("Gap: climber"));
}

// Takes the status as raw text, so that a test can also pass one the labels do not know.
SquadMove move(MoveKind kind, const char* status) {
  SquadMove m;
  m.id = QStringLiteral("m1");
  m.kind = kind;
  m.status = QString::fromLatin1(status);
  return m;
}

TEST(ClubTexts, MoveStatusAndSummaryReadAsStaffSayThem) {
  // One record is filled in step by step, and each check sees what was set before it. Without
  // names the texts fall back to "the rider" and "another squad".
  SquadMove pending = move(MoveKind::move, "pending");
  EXPECT_EQ(squadMoveStatusLabel(pending), QStringLiteral("Waiting for the rider"));
  pending.riderName = QStringLiteral("Felix");
  EXPECT_EQ(squadMoveStatusLabel(pending), QStringLiteral("Waiting for Felix"));
  EXPECT_EQ(squadMoveSummary(pending), QStringLiteral("Move to another squad"));
  pending.toName = QStringLiteral("A");
  pending.fromRound = 3;
  EXPECT_EQ(squadMoveSummary(pending), QStringLiteral("Move to A from round 3"));
  EXPECT_TRUE(squadMoveWithdrawable(pending));

  SquadMove swap = move(MoveKind::swap, "accepted");
  swap.toName = QStringLiteral("B");
  EXPECT_EQ(squadMoveStatusLabel(swap), QStringLiteral("Accepted · waiting for the other rider"));
  EXPECT_EQ(squadMoveSummary(swap), QStringLiteral("Swap: to B"));
  EXPECT_TRUE(squadMoveWithdrawable(swap)) << "accepted but not applied may still be taken back";
  // The status text is still "accepted"; the applied flag alone turns the label into "Done" and
  // ends the chance to withdraw.
  swap.applied = true;
  swap.swapRiderName = QStringLiteral("Lee");
  EXPECT_EQ(squadMoveStatusLabel(swap), QStringLiteral("Done"));
  EXPECT_EQ(squadMoveSummary(swap), QStringLiteral("Swap with Lee: to B"));
  EXPECT_FALSE(squadMoveWithdrawable(swap));

  SquadMove loan = move(MoveKind::loan, "on_hold");
  loan.toName = QStringLiteral("A");
  // One round gives "round 1", two give "rounds 1, 2".
  loan.rounds = {1};
  EXPECT_EQ(squadMoveSummary(loan), QStringLiteral("Loan to A in round 1"));
  loan.rounds = {1, 2};
  EXPECT_EQ(squadMoveSummary(loan), QStringLiteral("Loan to A in rounds 1, 2"));
  EXPECT_EQ(squadMoveStatusLabel(loan), QStringLiteral("on_hold")) << "an unknown status shows as it is";
  EXPECT_FALSE(squadMoveWithdrawable(loan));
}

TEST(ClubTexts, OnlySecureAddressesOnWtrlsOwnSiteOpenAsTyped) {
  struct Case {
    const char* typed;
    const char* opened;  // null: WTRL's ZRL page instead
  };
  // An address opens only with https, without a user name, and with a host that matches as a
  // whole: one case merely begins with the right host, another merely ends with it, and both are
  // refused. Outer spaces are trimmed and the host is put in lower case, while path, query and
  // fragment stay as typed.
  const Case cases[] = {
      {"https://www.wtrl.racing/zrl/teams/harbour", "https://www.wtrl.racing/zrl/teams/harbour"},
      {"  https://WTRL.Racing/x?y=1#z  ", "https://wtrl.racing/x?y=1#z"},
      {"http://www.wtrl.racing/zrl/", nullptr},
      {"https://captain@www.wtrl.racing/zrl/", nullptr},
      {"https://www.wtrl.racing.evil.test/", nullptr},
      {"https://evilwtrl.racing/", nullptr},
      {"javascript:alert(1)", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QString> uri = wtrlUri(QString::fromUtf8(c.typed));
    if (c.opened) {
      // A missing address becomes an empty string, so the case fails in the comparison and does
      // not end in an exception.
      EXPECT_EQ(uri.value_or(QString()), QString::fromUtf8(c.opened)) << c.typed;
    } else {
      EXPECT_FALSE(uri.has_value()) << c.typed;
    }
  }
  // No stored address at all gives the same result as the empty text in the table.
  EXPECT_FALSE(wtrlUri(std::nullopt).has_value());
  EXPECT_EQ(wtrlZrlPage(), QStringLiteral("https://www.wtrl.racing/zrl/"));
}

}  // namespace
}  // namespace qor
