/*
 * Exercises the team context as a plain value, with no backend and no signed-in account. Contexts
 * are filled in field by field, then passed through view switching, capability lookups and the
 * choice of the squad plan team. viewAs and clearViewAs return new contexts, so one test can
 * compare several stages side by side. The last test is the one that shares state: it installs an
 * in-memory prefs store for the kept profile and has to take it out again.
 */
#include "app/core/team/team_context.h"

#include "app/core/team/kept_team_profile.h"
#include "app/core/team/team_capabilities.h"
#include "app/core/team/team_context_queries.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/prefs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(TeamContextValueTest, ViewAsAndViewCapabilities) {
  TeamContext own;
  own.riderId = QStringLiteral("r");
  own.teamId = QStringLiteral("own");
  own.isTeamStaff = false;
  own.isLeagueAdmin = true;
  own.capabilitiesByTeam.insert(QStringLiteral("own"), {QStringLiteral("plan.edit")});

  // Viewing as an admin gives the full staff set for the viewed team alone. Other teams still
  // answer from capabilitiesByTeam, so "own" keeps just plan.edit, and capabilities() does not
  // pick up the borrowed set.
  const TeamContext a = own.viewAs(QStringLiteral("t2"), QStringLiteral("Beta"));
  EXPECT_TRUE(a.isAdminViewing());
  EXPECT_EQ(a.viewCapabilitiesFor(QStringLiteral("t2")), fullStaffCapabilitySet());
  EXPECT_EQ(a.viewCapabilitiesFor(QStringLiteral("own")), QSet<QString>{"plan.edit"});
  EXPECT_EQ(a.capabilities(), QSet<QString>()) << "own rights do not follow the view";
  // This switch starts from a context that is already viewing t2. Were its current team taken as
  // the own team, clearViewAs would lead back to t2 instead of "own".
  const TeamContext b = a.viewAs(QStringLiteral("t3"), QStringLiteral("Gamma"));
  EXPECT_EQ(b.keptOwnTeamId, "own") << "switching views keeps the own team";
  EXPECT_EQ(b.keptOwnIsTeamStaff, false);
  const TeamContext back = b.clearViewAs();
  EXPECT_EQ(back.teamId, "own");
  EXPECT_FALSE(back.isTeamStaff);
  // The staff rights end with the view: t3 has no entry of its own, so nothing is left for it.
  EXPECT_EQ(back.viewCapabilitiesFor(QStringLiteral("t3")), QSet<QString>());
  EXPECT_EQ(own.viewCapabilitiesFor(std::nullopt), QSet<QString>());
  // The size and both ends of the list are pinned, so adding or reordering keys shows up here. The
  // roster numbers key exists but is not part of the full staff list.
  EXPECT_EQ(fullStaffCapabilities().size(), 22);
  EXPECT_EQ(fullStaffCapabilities().first(), "roles.assign");
  EXPECT_EQ(fullStaffCapabilities().last(), "plan.read_published");
  EXPECT_FALSE(fullStaffCapabilities().contains(Capability::rosterNumbers));
  EXPECT_TRUE(allCapabilityKeys().contains(Capability::rosterNumbers));
}

TEST(TeamContextValueTest, ParseCapabilities) {
  // Wraps the text as the JSON value it holds: an array, an object, or null when it does not
  // parse.
  const auto parse = [](const char* json) {
    return TeamContextService::parseCapabilities(QJsonDocument::fromJson(json).isNull()
                                                     ? QJsonValue()
                                                     : (QJsonDocument::fromJson(json).isArray()
                                                            ? QJsonValue(QJsonDocument::fromJson(json).array())
                                                            : QJsonValue(QJsonDocument::fromJson(json).object())));
  };
  EXPECT_TRUE(parse(R"({"team_id":"t1","capabilities":["a"]})").isEmpty()) << "an object is no answer";
  // The number id, the missing id and the bare string are skipped without failing the rest, and
  // the 5 is dropped from t2's keys. The second t1 entry replaces the first one's keys but keeps
  // its place, giving t1, t2.
  const auto map = parse(R"([{"team_id":"t1","capabilities":null},
                              {"team_id":2,"capabilities":["x"]},
                              {"capabilities":["y"]},
                              "t3",
                              {"team_id":"t2","capabilities":["b", 5, "c"]},
                              {"team_id":"t1","capabilities":["late"]}])");
  EXPECT_EQ(map.teamIds(), (QStringList{"t1", "t2"}));
  EXPECT_EQ(map.value(QStringLiteral("t1")), QSet<QString>{"late"}) << "a later entry replaces the keys";
  EXPECT_EQ(map.value(QStringLiteral("t2")), (QSet<QString>{"b", "c"}));
  EXPECT_EQ(parse(R"([{"team_id":"t1","capabilities":null}])").value(QStringLiteral("t1")), QSet<QString>());
  // A null key list still records the team, with no keys.
  EXPECT_TRUE(parse(R"([{"team_id":"t1","capabilities":null}])").contains(QStringLiteral("t1")));
}

TEST(TeamContextValueTest, TeamCan) {
  TeamContext ctx;
  ctx.capabilitiesByTeam.insert(QStringLiteral("t1"), {QStringLiteral("roster.release")});
  // `team` is the team asked about and `owned` is passed as ownedTeamId. Without `withContext` the
  // call gets no context at all.
  struct Case {
    const char* name;
    bool withContext;
    std::optional<QString> team;
    QString key;
    std::optional<QString> owned;
    bool expected;
  };
  // Ownership grants a key even with no context, but only when both ids match: t5 against t5
  // passes, t5 against t6 fails. With no team asked about, owning t1 does not help.
  const Case cases[] = {
      {"held key", true, QStringLiteral("t1"), "roster.release", {}, true},
      {"other key", true, QStringLiteral("t1"), "plan.edit", {}, false},
      {"other team", true, QStringLiteral("t2"), "roster.release", {}, false},
      {"no team", true, std::nullopt, "roster.release", QStringLiteral("t1"), false},
      {"owner without a context", false, QStringLiteral("t5"), "plan.edit", QStringLiteral("t5"), true},
      {"owner of another team", false, QStringLiteral("t5"), "plan.edit", QStringLiteral("t6"), false},
      {"no context", false, QStringLiteral("t1"), "roster.release", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TeamContext> context = c.withContext ? std::optional<TeamContext>(ctx) : std::nullopt;
    EXPECT_EQ(teamCan(context, c.team, c.key, {.ownedTeamId = c.owned}), c.expected);
  }
}

TEST(TeamContextValueTest, SquadPlanTeam) {
  TeamContext ctx;
  ctx.teamId = QStringLiteral("own");
  EXPECT_EQ(squadPlanTeamId(std::nullopt), std::nullopt);
  EXPECT_EQ(squadPlanTeamId(ctx), std::nullopt);
  // "z" goes in before "a" so that insertion order and alphabetical order give different answers.
  ctx.capabilitiesByTeam.insert(QStringLiteral("z"), {Capability::squadPlan});
  ctx.capabilitiesByTeam.insert(QStringLiteral("a"), {Capability::squadPlan});
  EXPECT_EQ(squadPlanTeamId(ctx), "z") << "the first team in the answer's order";
  // Inserted last and still chosen, so the own team is preferred before the order counts.
  ctx.capabilitiesByTeam.insert(QStringLiteral("own"), {Capability::squadPlan});
  EXPECT_EQ(squadPlanTeamId(ctx), "own");
  // The viewed team "a" holds the key too, so a lookup by the viewed team would return "a" here.
  const TeamContext viewing = ctx.viewAs(QStringLiteral("a"), QStringLiteral("A"));
  EXPECT_EQ(squadPlanTeamId(viewing), "own") << "the own team while viewing another";
}

TEST(TeamContextValueTest, KeptProfileReadsTolerantly) {
  MemoryPrefs store;
  setPrefsForTesting(&store);
  const auto key = KeptTeamProfile::prefsKey(QStringLiteral("u1"));
  EXPECT_EQ(key, "team_context_profile_v1_u1");
  EXPECT_EQ(KeptTeamProfile::read(QStringLiteral("u1")), std::nullopt);
  store.setString(key, QStringLiteral("not json"));
  EXPECT_EQ(KeptTeamProfile::read(QStringLiteral("u1")), std::nullopt);
  // Wrong entries are dropped one by one: 3 and null leave the roles admin and press. The missing
  // name reads as empty text.
  store.setString(key, QStringLiteral(R"({"league_roles":["admin",3,null,"press"],"team_id":null})"));
  const auto kept = KeptTeamProfile::read(QStringLiteral("u1"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->displayName, "");
  EXPECT_EQ(kept->leagueRoles, (QSet<QString>{"admin", "press"}));
  const TeamContext ctx = kept->toContext(QStringLiteral("u1"));
  EXPECT_TRUE(ctx.isLeagueAdmin);
  EXPECT_TRUE(ctx.isLeagueStaff);
  // The kept profile carries no capabilities, so its context must not pass for one whose
  // capabilities have arrived.
  EXPECT_FALSE(ctx.capabilitiesLoaded);
  // A bare string is not taken as a one-role list, yet the profile itself still reads.
  store.setString(key, QStringLiteral(R"({"display_name":"A","league_roles":"admin"})"));
  EXPECT_TRUE(KeptTeamProfile::read(QStringLiteral("u1"))->leagueRoles.isEmpty());

  KeptTeamProfile written{QStringLiteral("Ann"), std::nullopt, {QStringLiteral("support")}, std::nullopt};
  written.write(QStringLiteral("u1"));
  // Absent values are written as explicit nulls, not left out. Comparing parsed objects keeps key
  // order and spacing out of the check.
  EXPECT_EQ(QJsonDocument::fromJson(store.getString(key)->toUtf8()).object(),
            (QJsonObject{{"display_name", "Ann"},
                         {"avatar_url", QJsonValue()},
                         {"league_roles", QJsonArray{"support"}},
                         {"team_id", QJsonValue()}}));
  // The store is a local variable, so it must be uninstalled before it goes out of scope.
  setPrefsForTesting(nullptr);
}

}  // namespace
}  // namespace qor
