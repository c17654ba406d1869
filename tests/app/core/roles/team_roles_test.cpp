/*
 * Pins how team roles are ordered, recognised, labelled and gathered per rider. The definitions
 * list sets seniority, and the position in that list is the rank used to sort roles and pick the
 * senior one. Input words are first normalised to a known key, so aliases and odd casing count as
 * the same role. Labels are the exception: they also give a readable form to roles that are not in
 * the list.
 */
#include "app/core/roles/team_roles.h"

#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(TeamRoles, DefinitionsInSeniorityOrder) {
  const QStringList keys = [] {
    QStringList k;
    for (const auto& d : teamRoleDefs()) k << d.key;
    return k;
  }();
  EXPECT_EQ(keys, (QStringList{"manager", "deputy_manager", "directeur_sportif", "coach", "captain", "vice_captain"}));
  EXPECT_EQ(teamRoleDefs()[0].assignCapability, QStringLiteral("roles.assign_manager"));
  // Every role below manager shares one capability; manager needs its own, so the right to assign
  // roles in general does not cover it.
  for (qsizetype i = 1; i < teamRoleDefs().size(); ++i)
    EXPECT_EQ(teamRoleDefs()[i].assignCapability, QStringLiteral("roles.assign"));
}

TEST(TeamRoles, Normalize) {
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {" Manager ", QStringLiteral("manager")},
      {"DS", QStringLiteral("directeur_sportif")},
      {" ds\t", QStringLiteral("directeur_sportif")},
      {"Directeur_Sportif", QStringLiteral("directeur_sportif")},
      {"VICE_CAPTAIN", QStringLiteral("vice_captain")},
      {"rider", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"vice captain", std::nullopt},
      {"team_doctor", std::nullopt},
  };
  // Trimming, lower-casing and the "ds" alias are the repairs made. A blank inside a word is not
  // turned into an underscore, so "vice captain" stays unknown.
  for (const auto& [in, out] : cases) EXPECT_EQ(normalizeTeamRole(QString::fromLatin1(in)), out) << in;
  EXPECT_EQ(normalizeTeamRole(QString()), std::nullopt);
}

TEST(TeamRoles, RankPutsUnknownRolesLast) {
  EXPECT_EQ(teamRoleRank(QStringLiteral("manager")), 0);
  EXPECT_EQ(teamRoleRank(QStringLiteral("DS")), 2);
  EXPECT_EQ(teamRoleRank(QStringLiteral("vice_captain")), 5);
  // Unknown and empty roles get 6, one past the last of the six definitions, so they sort after
  // every known role.
  EXPECT_EQ(teamRoleRank(QStringLiteral("unknown")), 6);
  EXPECT_EQ(teamRoleRank(QString()), 6);
}

TEST(TeamRoles, SeniorRole) {
  EXPECT_EQ(seniorTeamRole({"captain", "ds", "unknown"}), QStringLiteral("directeur_sportif"));
  EXPECT_EQ(seniorTeamRole({"unknown", "vice_captain", "Manager"}), QStringLiteral("manager"));
  // Two spellings of one role give the normalised key, not the text that was passed in.
  EXPECT_EQ(seniorTeamRole({"coach", " COACH "}), QStringLiteral("coach"));
  EXPECT_EQ(seniorTeamRole({"unknown", "rider", ""}), std::nullopt);
  EXPECT_EQ(seniorTeamRole({}), std::nullopt);
}

TEST(TeamRoles, Labels) {
  const std::pair<const char*, const char*> cases[] = {
      {"manager", "Manager"},
      {"DS", "DS"},
      {"ds", "DS"},
      {"directeur_sportif", "DS"},
      {"vice_captain", "Vice-captain"},
      {"deputy_manager", "Deputy manager"},
      {"", "Rider"},
      {"  ", "Rider"},
      {"Rider", "Rider"},
      {"team_doctor", "Team Doctor"},
      {"press__officer", "Press Officer"},
      {"_soigneur_", "Soigneur"},
      {" Head_MECHANIC ", "Head Mechanic"},
      {"physio", "Physio"},
  };
  // Known roles use their fixed label. Others are split at underscores, with empty pieces skipped
  // and each word capitalised, so "press__officer" gives two words. Blank input falls back to
  // "Rider".
  for (const auto& [in, out] : cases) EXPECT_EQ(teamRoleLabel(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
  // Underscores alone are not blank, so the "Rider" fallback does not apply, and no words remain
  // to build a label from.
  EXPECT_EQ(teamRoleLabel(QStringLiteral("___")), QString());
}

QJsonArray rows(const char* text) {
  return QJsonDocument::fromJson(text).array();
}

TEST(TeamRoles, RolesByRiderKeepsOnlyThisTeamsRows) {
  // The rows mix valid entries with a wrong scope type, another team, missing or non-string
  // fields, an unknown role and a value that is not an object; the bad ones are skipped without
  // failing the rest.
  const auto byRider = teamRolesByRider(rows(R"([
    {"rider_id":"r2","role":"captain","scope_type":"team","scope_id":"t1"},
    {"rider_id":"r1","role":"coach","scope_type":"team","scope_id":"t1"},
    {"rider_id":"r1","role":"admin","scope_type":"league","scope_id":"t1"},
    {"rider_id":"r1","role":"manager","scope_type":"team","scope_id":"t2"},
    {"rider_id":"r1","role":"COACH","scope_type":"team","scope_id":"t1"},
    {"rider_id":"r1","role":"DS","scope_type":"team","scope_id":"t1"},
    {"rider_id":"r2","role":"manager","scope_type":"team","scope_id":"t1"},
    {"rider_id":"r3","role":"team_doctor","scope_type":"team","scope_id":"t1"},
    {"role":"manager","scope_type":"team","scope_id":"t1"},
    {"rider_id":5,"role":"manager","scope_type":"team","scope_id":"t1"},
    {"rider_id":"r4","role":null,"scope_type":"team","scope_id":"t1"},
    "not a row",
    {"rider_id":"r5","role":"coach","scope_type":"team","scope_id":5}
  ])"),
                                        QStringLiteral("t1"));
  EXPECT_EQ(byRider.riderIds, (QStringList{"r2", "r1"}));  // order of first rows; riders without known roles absent
  // r1 listed coach twice in different case and then DS; duplicates merge and the result is sorted
  // by seniority, not by row order. The manager role belongs to t2 and the admin role to a league,
  // so neither appears.
  EXPECT_EQ(byRider.rolesOf(QStringLiteral("r1")), (QStringList{"directeur_sportif", "coach"}));
  EXPECT_EQ(byRider.rolesOf(QStringLiteral("r2")), (QStringList{"manager", "captain"}));
  EXPECT_TRUE(byRider.rolesOf(QStringLiteral("r3")).isEmpty());
  EXPECT_TRUE(teamRolesByRider({}, QStringLiteral("t1")).isEmpty());
}

TEST(TeamRoles, StaffCapability) {
  EXPECT_FALSE(hasStaffCapability(QSet<QString>{"availability.own", "plan.read_published"}));
  // One staff capability among ordinary ones is enough. The capabilities for a rider's own data or
  // for reading a published plan do not count, and the same rule holds for a set and for a list.
  EXPECT_TRUE(hasStaffCapability(QSet<QString>{"availability.own", "plan.read_published", "lineup.edit"}));
  EXPECT_FALSE(hasStaffCapability(QSet<QString>{}));
  EXPECT_FALSE(hasStaffCapability(QStringList{"race_role.read_own"}));
  EXPECT_TRUE(hasStaffCapability(QStringList{"roles.assign"}));
}

}  // namespace
}  // namespace qor
