/*
 * Checks the plain functions behind the staff page: rank and wording of roles, the sentences shown
 * after saving, and the merging of role rows into one entry per member. The wording builds up in
 * layers, as the save message uses the role words and the failure reasons tested before it. The
 * merge uses the ranks to order both members and their roles.
 */
#include "app/features/staff/models/staff_member.h"
#include "app/features/staff/models/staff_roles.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(StaffRoles, RanksLabelsAndWords) {
  struct Case {
    const char* key;
    int rank;
    const char* label;
    const char* word;
  };
  // A lower rank comes first. Keys without a rank of their own get 100, and "team_doctor" shows
  // that a label can still be made from such a key. The word form is lower case for use inside a
  // sentence, except for DS.
  const Case cases[] = {
      {"owner", 0, "Team Principal", "team principal"},
      {"admin", 5, "Team Admin", "team admin"},
      {"directeur_sportif", 12, "DS", "DS"},
      {"ds", 100, "DS", "DS"},
      {"vice_captain", 31, "Vice-captain", "vice-captain"},
      {"technical_staff", 40, "Technical Staff", "technical staff"},
      {"press", 51, "Press Officer", "press officer"},
      {"team_doctor", 100, "Team Doctor", "team doctor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(staffRoleRank(QString::fromLatin1(c.key)), c.rank);
    EXPECT_EQ(staffRoleLabel(QString::fromLatin1(c.key)), QString::fromUtf8(c.label));
    EXPECT_EQ(roleWord(QString::fromLatin1(c.key)), QString::fromUtf8(c.word));
  }
}

TEST(StaffRoles, ReasonsReadAsAClause) {
  // A reason of spaces only is replaced by a general one.
  EXPECT_EQ(staffRoleReason(QStringLiteral("  ")), QStringLiteral("it could not be saved. Try again."));
  EXPECT_EQ(staffRoleReason(QStringLiteral("the connection was lost")), QStringLiteral("the connection was lost."));
  // The role key is put into words and the sentence is reshaped to start in lower case, so it can
  // follow a dash.
  EXPECT_EQ(staffRoleReason(QStringLiteral("The team has a vice_captain already")),
            QStringLiteral("the team already has a vice-captain."));
  EXPECT_EQ(staffRoleReason(QStringLiteral("Only the owner can assign manager")),
            QStringLiteral("only the owner can assign the Manager role."));
  // An opening DS keeps its capitals, and only the full stop is added.
  EXPECT_EQ(staffRoleReason(QStringLiteral("DS slots are full")), QStringLiteral("DS slots are full."));
  // The role is the message's last word: one before a line feed is not.
  EXPECT_EQ(staffRoleRefusalText(QStringLiteral("Only the owner can assign manager\n")),
            QStringLiteral("Only the owner can assign manager\n"));
}

// The arguments are the name, the changes that failed, the reason and the changes that were saved.
// The flag of a change is true for a role given and false for one removed.
TEST(StaffRoles, SaveMessagesNameWhatFailed) {
  const QString name = QStringLiteral("Tomas");
  // Nothing failed, so the reason is not used.
  EXPECT_EQ(staffRolesSaveMessage(name, {}, QStringLiteral("ignored"), {{QStringLiteral("coach"), true}}),
            QStringLiteral("Roles updated for Tomas"));
  EXPECT_EQ(staffRolesSaveMessage(name, {{QStringLiteral("captain"), true}}, QStringLiteral("the connection was lost"), {}),
            QStringLiteral("Couldn't make Tomas captain \u2014 the connection was lost."));
  // With both lists filled the message has two parts, saved first. The missing reason falls back
  // to the general one.
  EXPECT_EQ(staffRolesSaveMessage(name, {{QStringLiteral("manager"), false}}, std::nullopt,
                                  {{QStringLiteral("coach"), true}, {QStringLiteral("vice_captain"), false}}),
            QStringLiteral("Saved for Tomas: coach given, vice-captain removed. Not saved: couldn't remove manager from "
                           "Tomas \u2014 it could not be saved. Try again."));
}

// A null `rider` becomes a JSON null, and without a `name` the row has no "riders" object at all.
QJsonObject row(const char* rider, const char* role, const char* name = nullptr) {
  QJsonObject r{{"rider_id", rider ? QJsonValue(QString::fromLatin1(rider)) : QJsonValue()}, {"role", role}};
  if (name) r.insert(QStringLiteral("riders"), QJsonObject{{"display_name", name}});
  return r;
}

TEST(StaffRoles, AggregatesOwnerFirstThenRankThenName) {
  // The owner is listed even when there are no role rows, and the name is trimmed.
  const QList<StaffMember> alone = aggregateStaff(QStringLiteral("o"), QJsonObject{{"display_name", " Mara "}}, {});
  ASSERT_EQ(alone.size(), 1);
  EXPECT_EQ(alone[0].roles, QStringList{QStringLiteral("owner")});
  EXPECT_EQ(alone[0].primaryRole(), QStringLiteral("owner"));
  EXPECT_TRUE(alone[0].secondaryRoles().isEmpty());
  EXPECT_EQ(alone[0].displayName, QStringLiteral("Mara"));

  // Nine rows become four members. The plain rider x, the empty role of y and the row without a
  // rider are dropped, and the repeated coach row of b counts once.
  const QList<StaffMember> team = aggregateStaff(
      QStringLiteral("o"), QJsonObject{{"display_name", "Mara"}},
      {row("b", "captain", "bea"), row("b", "coach", "bea"), row("o", "manager", "Mara"), row("a", "coach", "Al"),
       row("x", "rider", "X"), row("y", "", "Y"), row(nullptr, "coach"), row("u", "press"), row("b", "coach", "bea")});
  ASSERT_EQ(team.size(), 4);
  EXPECT_EQ(team[0].riderId, QStringLiteral("o"));
  // The owner's own row adds manager to the owner entry and does not make a second member.
  EXPECT_EQ(team[0].roles, (QStringList{QStringLiteral("owner"), QStringLiteral("manager")}));
  EXPECT_EQ(team[0].secondaryRoles(), QStringList{QStringLiteral("manager")});
  EXPECT_EQ(team[1].displayName, QStringLiteral("Al"));  // coach ranks alike: by name, ignoring case
  // The captain row came first, but roles are sorted by rank.
  EXPECT_EQ(team[2].roles, (QStringList{QStringLiteral("coach"), QStringLiteral("captain")}));
  EXPECT_EQ(team[3].displayName, QStringLiteral("Unknown"));
  EXPECT_FALSE(team[3].avatarUrl.has_value());
}

}  // namespace
}  // namespace qor
