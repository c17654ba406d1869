// Who may send a rider a sign-on request: only a team outside the League,
// to someone else's rider, by a user who may invite.
#include "app/core/invites/sign_on_rules.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Without the right to invite, the team still has an entry, holding roster.view alone, so a
// refusal comes from the missing roster.invite and not from a missing team. Whether capabilities
// are loaded is set apart from what they contain.
TeamContext ownTeam(bool mayInvite, bool capabilitiesKnown = true) {
  TeamContext c;
  c.riderId = QStringLiteral("me");
  c.teamId = QStringLiteral("club");
  c.capabilitiesLoaded = capabilitiesKnown;
  c.capabilitiesByTeam.insert(QStringLiteral("club"), mayInvite ? QSet<QString>{QStringLiteral("roster.invite")}
                                                                  : QSet<QString>{QStringLiteral("roster.view")});
  return c;
}

TEST(SignOnTeamFor, OnlyATeamOutsideTheLeagueThatMayInviteAsksAnotherTeamsRider) {
  const std::optional<QString> community = QStringLiteral("community");
  // Has the same team and invite right as the allowed case, so viewing as an admin is all that can
  // turn it down.
  TeamContext viewing = ownTeam(true);
  viewing.isLeagueAdmin = true;
  viewing.viewAsTeamId = QStringLiteral("club");
  TeamContext noTeam = ownTeam(true);
  noTeam.teamId.reset();
  struct Case {
    const char* what;
    std::optional<TeamContext> context;
    std::optional<QString> status;
    QString rider;
    std::optional<QString> riderTeam;
    bool asks;
  };
  // The refused rows each depart from an allowed one in the point they name. Capabilities that are
  // not loaded do not block: ownTeam(false, false) still asks, while ownTeam(false), loaded
  // without roster.invite, does not.
  const Case cases[] = {
      {"outside the League", ownTeam(true), community, "r1", QStringLiteral("other"), true},
      {"a rider without a team", ownTeam(true), community, "r1", std::nullopt, true},
      {"capabilities not known", ownTeam(false, false), community, "r1", std::nullopt, true},
      {"no context", std::nullopt, community, "r1", std::nullopt, false},
      {"an admin viewing as the team", viewing, community, "r1", std::nullopt, false},
      {"no team", noTeam, community, "r1", std::nullopt, false},
      {"status unknown", ownTeam(true), std::nullopt, "r1", std::nullopt, false},
      {"in the League", ownTeam(true), QStringLiteral("league"), "r1", std::nullopt, false},
      {"leaving the League", ownTeam(true), QStringLiteral("leaving"), "r1", std::nullopt, false},
      {"the user", ownTeam(true), community, "me", std::nullopt, false},
      {"already on the team", ownTeam(true), community, "r1", QStringLiteral("club"), false},
      {"may not invite", ownTeam(false), community, "r1", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer is the asking team's id, not the rider's: a rider of "other" still gives "club".
    // A refusal is an empty optional.
    EXPECT_EQ(signOnTeamFor(c.context, c.status, c.rider, c.riderTeam),
              c.asks ? std::optional<QString>(QStringLiteral("club")) : std::nullopt);
  }
}

}  // namespace
}  // namespace qor
