// The admin data service against the demo league's backend, and the pure
// rules of the admin tools: league roles, role rows, ban lines, grants,
// rosters, team letters, request cards and the Discord card's lines.
#include "app/core/widgets/admin_reason.h"
#include "app/features/admin/league_requests/admin_league_requests_screen.h"
#include "app/features/admin/services/admin_service.h"
#include "app/features/admin/services/league_role_edit.h"
#include "app/features/admin/views/admin_role_dialogs.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "app/features/admin/views/discord_admin_card.h"
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/core/errors/error_texts.h"
#include "lib/base/async.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/app/features/admin/admin_test_kit.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace qor::test {
namespace {

using Set = QSet<QString>;

// Checks the rules of the admin tools twice over: first as plain functions given values and
// compared with their results, then through the admin service running on the demo league's fake
// backend. The first group needs no fixture and no sign-in. The service tests sign in as admin
// first, change the backend's tables where they need special rows, run each call to its end, and
// then look at the result and at the requests that were recorded. Calls expected to fail are
// settled into a value, so that the failure can be read.
TEST(AdminLeagueRoleRules, LockedRolesDiffsAndWritesFollowTheEditor) {
  // The four calls cover both flags. With the first flag set, admin and executive staff are locked
  // whatever the second says; without it, only admin is locked, and only while the second flag is
  // false.
  EXPECT_EQ(lockedLeagueRoles(true, true), (Set{"admin", "executive_staff"}));
  EXPECT_EQ(lockedLeagueRoles(false, true), Set{});
  EXPECT_EQ(lockedLeagueRoles(false, false), Set{"admin"});
  EXPECT_EQ(lockedLeagueRoles(true, false), (Set{"admin", "executive_staff"}));

  // The arguments are the roles held, the locked ones and the chosen ones. Press is held but not
  // chosen, so it goes. Admin stays because it is locked, and support stays too although it is
  // neither locked nor chosen.
  const LeagueRoleDiff kept = leagueRoleDiff({"press", "admin", "support"}, {"admin"}, {"technical_staff"});
  EXPECT_EQ(kept.remove, QStringList{"press"});
  EXPECT_EQ(kept.add, QStringList{"technical_staff"});
  // Press is both held and chosen, so it appears on neither side.
  const LeagueRoleDiff both = leagueRoleDiff({"design_staff", "press"}, {}, {"admin", "press", "technical_staff"});
  // The order is part of the rule: the grants come first, the removals after them.
  EXPECT_EQ(leagueRoleWrites(both),
            (QList<LeagueRoleWrite>{{true, "admin"}, {true, "technical_staff"}, {false, "design_staff"}}));
  EXPECT_TRUE(leagueRoleWrites(leagueRoleDiff({"press"}, {}, {"press"})).isEmpty());
  // A locked role is never granted, whatever is chosen.
  EXPECT_TRUE(leagueRoleDiff({}, {"admin"}, {"admin"}).add.isEmpty());

  EXPECT_FALSE(hasAdminReason(QString()));
  EXPECT_FALSE(hasAdminReason(QStringLiteral("   ")));
  EXPECT_TRUE(hasAdminReason(QStringLiteral(" x ")));
}

TEST(AdminRoleDialogRules, ScopesOfferedRolesAndRemovableRows) {
  // The padded role name is matched after trimming, and support and press belong to the whole
  // league.
  for (const auto& [role, scope] : QList<QPair<QString, QString>>{
           {"DS", "team"}, {" coach ", "team"}, {"division_lead", "division"}, {"support", "league"}, {"press", "league"}})
    EXPECT_EQ(adminRoleScope(role), scope) << role.toStdString();
  const QStringList all = adminOfferedRoles(false, true, true);
  EXPECT_EQ(all.size(), 12);
  EXPECT_EQ(all.first(), "admin");
  // With the first flag set, the list shrinks to these four roles even though the other two flags
  // are true.
  EXPECT_EQ(adminOfferedRoles(true, true, true),
            (QStringList{"technical_staff", "design_staff", "press", "division_lead"}));
  // Turning off the last flag takes admin away but leaves executive staff on offer; turning off
  // the middle one takes away manager.
  EXPECT_FALSE(adminOfferedRoles(false, true, false).contains("admin"));
  EXPECT_TRUE(adminOfferedRoles(false, true, false).contains("executive_staff"));
  EXPECT_FALSE(adminOfferedRoles(false, false, true).contains("manager"));
  // The labels are made in different ways: underscores become spaces, the long sporting director
  // role is shortened to DS, and the division lead has a capital. The scope follows in brackets.
  EXPECT_EQ(adminRoleOptionLabel("executive_staff"), "executive staff (league)");
  EXPECT_EQ(adminRoleOptionLabel("directeur_sportif"), "DS (team)");
  EXPECT_EQ(adminRoleOptionLabel("division_lead"), "Division lead (division)");

  // One row of the role table, with two flags about the person looking at it, and whether that
  // person may remove the row.
  struct Case {
    QJsonObject row;
    bool self;
    bool admin;
    bool removable;
  };
  const auto row = [](const char* role, const char* scope) {
    return QJsonObject{{"role", role}, {"scope_type", scope}};
  };
  // The cases come in contrasts. On one's own row press can be removed, but captain and executive
  // staff cannot. An admin row can be removed only when the admin flag is set. A rider row stays
  // even for an admin, and so does a row that has no scope type, although press with a scope can
  // go.
  for (const Case& c : QList<Case>{{row("rider", "league"), false, true, false},
                                   {row("captain", "team"), true, true, false},
                                   {row("executive_staff", "league"), true, true, false},
                                   {row("press", "league"), true, true, true},
                                   {row("admin", "league"), false, true, true},
                                   {row("admin", "league"), false, false, false},
                                   {QJsonObject{{"role", "press"}}, false, true, false},
                                   {row("coach", "team"), false, false, true}})
    EXPECT_EQ(adminCanRemoveRoleRow(c.row, c.self, c.admin), c.removable)
        << c.row.value("role").toString().toStdString() << c.self << c.admin;
}

TEST(AdminServiceTexts, BanLinesGrantAmountsAndTeamLetters) {
  // Without a result from the backend the line is just the outcome. Each further part is added
  // only when the result has something to say.
  EXPECT_EQ(banResultMessage(true, std::nullopt), "User banned");
  EXPECT_EQ(banResultMessage(true, QJsonObject{{"offers_closed", 1}}), "User banned · 1 open offer closed");
  EXPECT_EQ(banResultMessage(true, QJsonObject{{"offers_closed", 3}, {"contracts_released", 1}, {"owns_team", "Ridge Runners"}}),
            "User banned · 3 open offers closed · released from the roster · still owns Ridge Runners: transfer or "
            "dissolve it");
  // An empty team name counts as owning no team, so no warning is added.
  EXPECT_EQ(banResultMessage(true, QJsonObject{{"owns_team", ""}}), "User banned");
  // The offers count is ignored when unbanning, even if it is there.
  EXPECT_EQ(banResultMessage(false, QJsonObject{{"offers_closed", 3}}), "User unbanned");

  // No amount is returned for text that is not a number, for zero and for negative numbers, so a
  // caller can treat the missing value as the one sign of bad input. Spaces around a good number
  // are accepted.
  for (const auto& [text, amount] : QList<QPair<QString, std::optional<qint64>>>{
           {"", std::nullopt}, {"abc", std::nullopt}, {"0", std::nullopt}, {"-5", std::nullopt}, {" 250 ", 250}})
    EXPECT_EQ(adminGrantAmount(text), amount) << text.toStdString();

  // Without a tag the letters come from the name: the first three characters in capitals, so
  // "Harbour Flyers" gives HAR.
  AdminTeamRow noTag;
  noTag.name = "Harbour Flyers";
  EXPECT_EQ(adminTeamMonogram(noTag), "HAR");
  // A tag is used in place of the name when there is one, and two letters are enough; they are not
  // filled up to three.
  AdminTeamRow two;
  two.name = "X";
  two.tag = "hb";
  EXPECT_EQ(adminTeamMonogram(two), "HB");
  AdminTeamRow emoji;
  // The literal is split before "ab" because a and b are hexadecimal digits: written in one piece,
  // they would be read as part of the last escape.
  emoji.name = QString::fromUtf8("\xF0\x9F\x87\xB3\xF0\x9F\x87\xB4\xF0\x9F\x9A\xB4\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F" "ab");
  // The two emoji take two of the three places, so only the first letter, in capitals, still fits
  // and the b is dropped.
  EXPECT_EQ(adminTeamMonogram(emoji),
            QString::fromUtf8("\xF0\x9F\x87\xB3\xF0\x9F\x87\xB4\xF0\x9F\x9A\xB4\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F" "A"))
      << "a flag and a rider emoji count as one character each";

  // With the last flag set, the text also warns that the present holder loses the role; without
  // it, only the logging and the notice are mentioned.
  EXPECT_EQ(adminTeamRoleChangeMessage("Ann", "vice_captain", true),
            "The armband moves: the current Vice-captain loses it. The change is logged with your reason; Ann is notified.");
  EXPECT_EQ(adminTeamRoleChangeMessage("Ann", "captain", false), "The change is logged with your reason; Ann is notified.");
  // Half past eleven at night in UTC is already March 6 in a zone one hour ahead, so a conversion
  // to local time would show up here.
  EXPECT_EQ(adminDateText(QJsonValue("2026-03-05T23:30:00Z")), "Mar 5, 2026") << "as given, not local";
}

TEST(AdminServiceRules, TheCurrentRosterRulePrefersTheRosterSeason) {
  // Rider a has a row in each of two seasons, b has a row without a season, c has a row for this
  // team while the map below places him elsewhere, and the last entry is not an object at all.
  const QJsonArray rows{
      QJsonObject{{"id", "a-old"}, {"rider_id", "a"}, {"team_id", "t"}, {"season_id", "s1"}, {"status", "active"}},
      QJsonObject{{"id", "a-new"}, {"rider_id", "a"}, {"team_id", "t"}, {"season_id", "s2"}, {"status", "active"}},
      QJsonObject{{"id", "b"}, {"rider_id", "b"}, {"team_id", "t"}, {"status", "active"}},
      QJsonObject{{"id", "c"}, {"rider_id", "c"}, {"team_id", "t"}, {"season_id", "s2"}, {"status", "active"}},
      QJsonValue("not a row")};
  const RiderTeamMap teams{{"a", "t"}, {"b", "t"}, {"c", "elsewhere"}};
  QStringList ids;
  // With s2 given as the last argument, a's newer row is taken. Rider b is kept because a row
  // without a season fits, c is dropped because the map puts him on another team, and the stray
  // string is skipped.
  for (const QJsonObject& r : currentRosterRuleRows(rows, "t", teams, std::nullopt, QStringLiteral("s2")))
    ids << r.value("id").toString();
  EXPECT_EQ(ids, (QStringList{"a-new", "b"}));
  ids.clear();
  // Here only the fourth argument names a season, s1, and a's older row is chosen; b stays as
  // before.
  for (const QJsonObject& r : currentRosterRuleRows(rows, "t", teams, QStringLiteral("s1"), std::nullopt))
    ids << r.value("id").toString();
  EXPECT_EQ(ids, (QStringList{"a-old", "b"}));
}

TEST(AdminRequestCards, HeadlinesAndChips) {
  // Only the two ids are given, so the checks below show the defaults: an unnamed team, a request
  // to join, still pending, with no riders. An empty checklist counts as all requirements met.
  const AdminLeagueRequest bare = AdminLeagueRequest::fromJson(QJsonObject{{"request_id", "r"}, {"team_id", "t"}});
  EXPECT_EQ(adminLeagueRequestHeadline(bare), "A team — join the League");
  EXPECT_EQ(adminLeagueRequestChips(bare), (QStringList{"pending", "0 riders", "requirements met"}));
  AdminLeagueRequest failing = bare;
  // Only failed checks become chips. The first shows its message, the last has none and falls back
  // on its label, and the passed one is left out.
  failing.checklist = {JoinCheck{"a", false, "Roster", QStringLiteral("Needs 5 riders")}, JoinCheck{"b", true, "Kit", {}},
                       JoinCheck{"c", false, "Owner", std::nullopt}};
  EXPECT_EQ(adminLeagueRequestChips(failing), (QStringList{"pending", "0 riders", "Needs 5 riders", "Owner"}));
  // Once approved, the chip about requirements gives way to the number of confirmed riders, 5 of
  // the 7 here.
  AdminLeagueRequest approved = bare;
  approved.status = "approved";
  approved.riders = 7;
  approved.confirmed = 5;
  EXPECT_EQ(adminLeagueRequestChips(approved), (QStringList{"approved", "7 riders", "5 confirmed"}));
  // For a request to leave, the chips are cut down to the status, while owner, season and the wait
  // for the next season go into the line below the headline.
  AdminLeagueRequest leave = bare;
  leave.kind = "leave";
  leave.ownerName = "Mara";
  leave.seasonName = "Season 4";
  leave.deferred = true;
  EXPECT_EQ(adminLeagueRequestHeadline(leave), "A team — leave the League");
  EXPECT_EQ(adminLeagueRequestMeta(leave), "Owner Mara  ·  Season 4  ·  waits for the next season");
  EXPECT_EQ(adminLeagueRequestChips(leave), QStringList{"pending"});
}

TEST(DiscordCardLines, BrandingServerAndLimits) {
  DiscordBrandingStatus b;
  b.iconSet = true;
  b.emojiUsed = 45;
  b.emojiLimit = 50;
  // The second argument is the number in brackets, the team emojis; the 45 of 50 comes from the
  // status itself.
  EXPECT_EQ(discordBrandingLine(b, 12), QString::fromUtf8("Icon ✓ · Banner – · Emojis 45/50 (12 team)"));
  b.premiumTier = 2;
  EXPECT_EQ(discordServerLine(b), "Not a Community server · Boost level 2");
  struct Case {
    qint64 used, limit;
    bool near;
  };
  // The edge lies at four fifths: 40 of 50 is 0.8 and counts as near, 39 of 50 is 0.78 and does
  // not. A limit of zero is never near, whatever is used, so no share has to be worked out from
  // it.
  for (const Case& c : QList<Case>{{45, 50, true}, {39, 50, false}, {40, 50, true}, {10, 50, false}, {0, 0, false}, {5, 0, false}})
    EXPECT_EQ(discordNearLimit(c.used, c.limit), c.near) << c.used << "/" << c.limit;
}

// Adds the banned rider to the demo league for each test. Signing in is left to the tests, which
// call asAdmin before they use the service.
class AdminServiceTest : public DemoLeagueServiceTest {
 protected:
  void SetUp() override {
    DemoLeagueServiceTest::SetUp();
    addBannedRider(backend);
  }
};

TEST_F(AdminServiceTest, TheUserSearchTakesTheQueryLiterallyAndReadsRows) {
  asAdmin();
  // Riders are listed with their private row (the inner join), by name; more
  // than 20 are cut at 20. Thirty riders named before everyone else fill them.
  QJsonArray priv = backend.table("riders_private");
  QJsonArray riders = backend.table("riders");
  for (int i = 0; i < 30; ++i) {
    const QString id = QString("r-%1").arg(i, 2, 10, QChar('0'));
    // Each new rider starts as a copy of a seeded one, so the columns not set here keep values the
    // backend already knows.
    QJsonObject row = riders.first().toObject();
    row.insert("id", id);
    row.insert("display_name", QString("Aab %1").arg(i, 2, 10, QChar('0')));
    riders.append(row);
    // Riders 09, 19 and 29 get no private row. The names from 00 to 21 are 22; without 09 and 19
    // they are the 20 that fit, so the list has to end at Aab 21.
    if (i % 10 != 9) priv.append(QJsonObject{{"id", id}, {"email", QString(id + "@example.test")}});
  }
  // The arrays are copies, so nothing added above can be found until both tables are stored again.
  backend.setTable("riders", riders);
  backend.setTable("riders_private", priv);
  // A query of spaces only is treated as blank and lists riders from the start of the alphabet.
  const QList<AdminUserRow> all = drive(AdminService::instance().searchUsers("   "));
  EXPECT_EQ(all.size(), 20);
  EXPECT_EQ(all.first().displayName, "Aab 00");
  EXPECT_EQ(all.last().displayName, "Aab 21") << "Aab 09 and Aab 19 have no private row";
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const AdminUserRow& a, const AdminUserRow& b) {
    return a.displayName.compare(b.displayName, Qt::CaseInsensitive) < 0;
  }));
  const QList<AdminUserRow> byMail = drive(AdminService::instance().searchUsers("viktor.sand@"));
  ASSERT_EQ(byMail.size(), 1);
  EXPECT_EQ(byMail[0].displayName, "Viktor Sand");
  EXPECT_TRUE(byMail[0].banned);
  EXPECT_EQ(byMail[0].zwiftId, 4099001);
  EXPECT_FALSE(byMail[0].teamName);
  const QList<AdminUserRow> mara = drive(AdminService::instance().searchUsers("Mara"));
  ASSERT_EQ(mara.size(), 1);
  EXPECT_EQ(mara[0].teamName, "Harbour Flyers");
  // Filter syntax and wildcards in the query match only themselves.
  QJsonObject odd = riders.first().toObject();
  odd.insert("id", "r-odd");
  odd.insert("display_name", "Ann (B.), C:D");
  riders.append(odd);
  priv.append(QJsonObject{{"id", "r-odd"}, {"email", "odd@example.test"}});
  backend.setTable("riders", riders);
  backend.setTable("riders_private", priv);
  // Brackets and commas are part of the filter syntax in a PostgREST request. Each of these pieces
  // stands in the odd name exactly as typed, so it must find that one rider.
  for (const char* q : {"n (B.), C", "(B.)", ", C:"}) {
    const QList<AdminUserRow> found = drive(AdminService::instance().searchUsers(q));
    ASSERT_EQ(found.size(), 1) << q;
    EXPECT_EQ(found[0].riderId, "r-odd");
  }
  // As wildcards or separators these would widen the search. Taken as plain text they occur in no
  // name or address here, so each must find nothing.
  for (const char* q : {"%", "_", "a,b", "*"})
    EXPECT_TRUE(drive(AdminService::instance().searchUsers(q)).isEmpty()) << q;
}

TEST_F(AdminServiceTest, WritesCheckBeforeSendingAndRouteTheArmband) {
  asAdmin();
  AdminService& service = AdminService::instance();
  struct Grant {
    qint64 amount;
    QString account;
    QString message;
  };
  // The second amount is one above the highest grant. Each case breaks one rule only, so the
  // message shows which check stopped it.
  for (const Grant& g : QList<Grant>{{0, "x", "Amount must be positive"},
                                     {1000001, "x", "Amount exceeds max grant (1,000,000 LC)"},
                                     {5, "", "Account ID required"}}) {
    Settled<void> r = run(qor::settle(service.grantCredits(g.amount, g.account, "club")), &clock);
    EXPECT_EQ(friendlyErrorText(r.failure), g.message);
  }
  // None of the three may have reached the backend: the amount and account are checked before
  // anything is sent.
  EXPECT_TRUE(rpcRequests("safe_credit_transfer").isEmpty());
  const QString ines = "60000000-0000-4000-8000-000000000003";
  const qint64 before = drive(service.creditBalance("rider_free_agent_pouch", ines));
  // Exactly one million is still allowed, and the balance read before and after must differ by
  // that amount.
  drive(service.grantCredits(1000000, ines, "rider_free_agent_pouch"));
  EXPECT_EQ(rpcRequests("safe_credit_transfer").size(), 1);
  EXPECT_EQ(drive(service.creditBalance("rider_free_agent_pouch", ines)), before + 1000000);

  // A reason made of spaces stops the call before any request, and the error's code names the
  // missing field.
  Settled<QJsonObject> blank = run(qor::settle(service.setRole(true, "   ", "r", "press", "league")), &clock);
  ASSERT_TRUE(blank.failure);
  EXPECT_EQ(withException<Error>(blank.failure, [](const Error& e) { return e.code(); }, QString()), "reason");
  EXPECT_TRUE(rpcRequests("fn_admin_set_role").isEmpty());

  const QString tomas = "60000000-0000-4000-8000-000000000002";
  const QString harbour = "30000000-0000-4000-8000-000000000001";
  // Granting captain for a team goes through the captaincy procedure. The role is recognised
  // despite its space and capital, and it is sent in its plain form.
  const QJsonObject captain = drive(service.setRole(true, " armband ", tomas, " Captain", "team", harbour));
  EXPECT_EQ(rpcRequests("fn_team_set_captaincy").size(), 1);
  EXPECT_EQ(rpcRequests("fn_team_set_captaincy").last().json().toObject().value("p_role"), "captain");
  EXPECT_EQ(captain.value("on"), QJsonValue(true));
  EXPECT_EQ(captain.value("scope_type"), "team");
  // Taking the role away uses the general role procedure, and there the name is sent just as it
  // was given, space included.
  drive(service.setRole(false, "off", tomas, " Captain", "team", harbour));
  const QJsonObject off = rpcRequests("fn_admin_set_role").last().json().toObject();
  EXPECT_EQ(off.value("p_role").toString(), " Captain");
  EXPECT_EQ(off.value("p_on"), QJsonValue(false));
  // Without a team id the grant cannot go to the captaincy procedure and takes the general one,
  // which makes two calls there with the removal above.
  drive(service.setRole(true, "no team id", tomas, "captain", "team"));
  EXPECT_EQ(rpcRequests("fn_admin_set_role").size(), 2);

  backend.clearRequests();
  // The reason and the release flag are passed on purpose: an unban must drop both, sending a null
  // and a false.
  drive(service.setBanned(false, QStringLiteral("ignored"), true, "70000000-0000-4000-8000-000000000001"));
  const QJsonObject unban = rpcRequests("fn_admin_set_ban").last().json().toObject();
  EXPECT_TRUE(unban.value("p_reason").isNull());
  EXPECT_EQ(unban.value("p_release_roster"), QJsonValue(false));

  // The procedure answers with a string where an object with counts is expected; the service must
  // then report zeros and not fail.
  backend.setRpcResult("fn_admin_link_past_results", QJsonValue("done"));
  const LinkedPastResults linked = drive(service.linkPastResults("r", 1));
  EXPECT_EQ(linked.kept, 0);
  EXPECT_EQ(linked.linked, 0);
}

TEST_F(AdminServiceTest, TeamListsPageAndReadsJoinTheirParts) {
  asAdmin();
  // The backend now gives at most 1000 rows per answer, and with 1001 teams added one request
  // cannot fetch them all. The service has to ask at least twice and join the parts.
  backend.rest().setMaxRows(1000);
  QJsonArray teams = backend.table("teams");
  const qsizetype seeded = teams.size();
  // The numbers are padded to four digits, so sorting by text is the same as sorting by number and
  // Zz 1000 comes last.
  for (int i = 0; i < 1001; ++i)
    teams.append(QJsonObject{{"id", QString("t%1").arg(i, 4, 10, QChar('0'))}, {"name", QString("Zz %1").arg(i, 4, 10, QChar('0'))}});
  backend.setTable("teams", teams);
  const QList<AdminTeamRow> rows = drive(AdminService::instance().searchTeams());
  EXPECT_EQ(rows.size(), seeded + 1001);
  EXPECT_EQ(rows.last().name, "Zz 1000");
  EXPECT_GE(tableRequests("teams").size(), 2);

  const QString harbour = "30000000-0000-4000-8000-000000000001";
  const QJsonObject detail = drive(AdminService::instance().getTeamDetail(harbour));
  EXPECT_EQ(detail.value("divisions").toObject().value("name"), "World Tour");
  EXPECT_EQ(detail.value("riders").toObject().value("display_name"), "Mara Lind");
  const QList<QJsonObject> roster = drive(AdminService::instance().getTeamRoster(harbour));
  EXPECT_FALSE(roster.isEmpty());
  const QJsonObject profile = drive(AdminService::instance().getUserProfile("70000000-0000-4000-8000-000000000001"));
  // The address and the ban reason are read from the top level of the profile, and the nested
  // private object they might have come in must not be left beside them.
  EXPECT_EQ(profile.value("email"), "viktor.sand@demo.qorvane.test");
  EXPECT_EQ(profile.value("ban_reason"), "Abusive messages in team chat (support ticket #42)");
  EXPECT_FALSE(profile.contains("riders_private"));
  const auto team = drive(AdminService::instance().rosterTeamOf("60000000-0000-4000-8000-000000000002"));
  // The team is optional, so this has to hold before its name is read.
  ASSERT_TRUE(team);
  EXPECT_EQ(team->name, "Harbour Flyers");
}

}  // namespace
}  // namespace qor::test
