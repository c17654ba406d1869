/*
 * Checks which letters a sender may write, given their team context and the club they own, and how
 * that result is loaded from the backend. The first part feeds hand-made contexts to
 * composerPowersFrom and compares templates, rights and role word. The second signs in a demo
 * manager, loads the team context and then calls loadComposerPowers, first with all lookups
 * working and then with one refused at a time.
 */
#include "app/core/team/team_context.h"
#include "app/features/mail_compose/mail_compose_api.h"
#include "lib/base/log.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

using T = ComposeTemplate;

TeamContext contextWith(std::optional<QString> team, QSet<QString> caps, bool admin = false) {
  TeamContext c;
  c.riderId = QStringLiteral("me");
  c.displayName = QStringLiteral("Mara Lind");
  c.teamId = team;
  // Capabilities are stored per team, so any passed without a team are dropped.
  if (team) c.capabilitiesByTeam.insert(*team, std::move(caps));
  c.isLeagueAdmin = admin;
  return c;
}

// Offers and invites come from owning a club, team letters from capabilities in the context's
// team, and the league office letter from being league admin. The role word follows the context's
// team: the owner of another club may send offers, but is called "Rider" here.
TEST(ComposerPowersTest, WhatEachSenderMaySendAndTheirRoleWord) {
  const QString own = QStringLiteral("club");
  struct Case {
    const char* name;
    TeamContext context;
    std::optional<QString> owned;
    QList<T> templates;
    // Checked separately because templates() does not list the forward, even in the rows where it
    // is allowed. A team or an owned club is enough for it.
    bool forward;
    bool canInvite;
    // Not a measure of rights: roles.assign gives the word "Manager" but adds no template.
    const char* roleWord;
  };
  const Case cases[] = {
      {"owner of the context's team",
       contextWith(own, {}),
       own,
       {T::message, T::contractOffer, T::renewalOffer, T::inviteToApply},
       true,
       true,
       "Manager"},
      {"rider without team or club", contextWith(std::nullopt, {}), std::nullopt, {T::message}, false, false, "Rider"},
      {"league admin without team",
       contextWith(std::nullopt, {}, true),
       std::nullopt,
       {T::message, T::leagueOffice},
       false,
       false,
       "Rider"},
      {"captain",
       contextWith(own, {"team.message"}),
       std::nullopt,
       {T::message, T::teamMessage},
       true,
       false,
       "Captain"},
      {"owner of another club",
       contextWith(QStringLiteral("other"), {"roster.invite"}),
       own,
       {T::message, T::contractOffer, T::renewalOffer, T::inviteToApply},
       true,
       true,
       "Rider"},
      {"ds",
       contextWith(own, {"lineup.edit", "development.notes"}),
       std::nullopt,
       {T::message, T::callUp, T::trainingNote},
       true,
       false,
       "DS"},
      {"roles.assign", contextWith(own, {"roles.assign"}), std::nullopt, {T::message}, true, false, "Manager"},
  };
  for (const Case& c : cases) {
    const ComposerPowers p = composerPowersFrom(c.context, c.owned, QStringLiteral("Club"), std::nullopt);
    EXPECT_EQ(p.templates(), c.templates) << c.name;
    EXPECT_EQ(p.allows(T::forward), c.forward) << c.name;
    EXPECT_EQ(p.canInvite, c.canInvite) << c.name;
    EXPECT_EQ(p.roleWord, QString::fromLatin1(c.roleWord)) << c.name;
  }
  EXPECT_TRUE(ComposerPowers{}.templates().isEmpty());  // without a context nothing may be sent
}

class ComposerPowersLoadTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    // The context belongs to the signed-in user, so it is loaded after the sign-in. If this fails,
    // gtest skips the test body.
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  void TearDown() override {
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
};

TEST_F(ComposerPowersLoadTest, AFailedClubLookupMarksTheClubUnknownAndAFailedNameLookupOnlyLeavesNamesOut) {
  // With nothing refused, both the club and the names are filled in, so what is missing further
  // down is due to the refusal.
  const ComposerPowers full = await(loadComposerPowers());
  EXPECT_FALSE(full.ownedClubUnknown);
  EXPECT_EQ(full.ownedClubId, QStringLiteral("30000000-0000-4000-8000-000000000001"));
  EXPECT_EQ(full.teamName, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(full.clubName, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(full.roleWord, QStringLiteral("Manager"));
  EXPECT_TRUE(full.allows(T::contractOffer));

  // Each lookup in turn is refused: the owned club's, then the names'.
  QString refused;
  // The handler reads the refused column through a reference, so assigning a new name switches the
  // failing lookup without another registration. The column in the query tells the two apart:
  // owner_id for the owned club, id for the names.
  backend.onRoute("GET", QStringLiteral("/rest/v1/teams"),
                  [&refused](const FakeRequest& request) -> std::optional<FakeReply> {
                    if (refused.isEmpty() || !request.hasQueryItem(refused)) return std::nullopt;
                    return FakeReply::restError(400, QStringLiteral("42703"), QStringLiteral("refused"));
                  });
  for (const char* column : {"owner_id", "id"}) {
    SCOPED_TRACE(column);
    refused = QString::fromLatin1(column);
    LogCapture logs;
    const ComposerPowers p = await(loadComposerPowers());
    // Each failure stays with its own lookup. Refusing owner_id leaves the club unknown but keeps
    // the team name; refusing id loses the name but keeps the club's id. A plain message is
    // allowed either way.
    EXPECT_EQ(p.ownedClubUnknown, refused == u"owner_id");
    EXPECT_TRUE(logs.contains(u"[Compose] powers lookup failed: "));
    EXPECT_TRUE(p.allows(T::message));
    EXPECT_EQ(p.ownedClubId.has_value(), refused == u"id");
    EXPECT_EQ(p.teamName.has_value(), refused == u"owner_id");
  }
  refused.clear();
}

}  // namespace
}  // namespace qor::test
