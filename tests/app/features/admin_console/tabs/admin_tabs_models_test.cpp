// The console tabs' pure rules: the prize pool field, the team filter and
// card line, the task board's grouping, the news preview and the publish
// messages.
#include "app/features/admin_console/tabs/admin_tabs_models.h"
#include "app/features/admin_console/tabs/admin_tabs_state.h"
#include "app/features/admin_console/tabs/news_publisher.h"
#include "app/features/admin_console/tabs/settings_tab.h"
#include "app/features/admin_console/tabs/teams_tab.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Checks the rules behind the admin console's tabs as direct calls, with no window or backend. The
// helpers team() and task() build rows with just the fields a case needs, and the tests hand such
// rows, or literal text, to a rule and compare the exact result, order included. Small tables of
// cases print the input on a mismatch where the input is text. The last test goes through shared
// state instead, which is looked up by the address of a notifier.
TEST(AdminTabsRules, ThePrizePoolIsAWholeNumberOrNothing) {
  struct Case {
    const char* text;
    std::optional<qint64> want;
  };
  // An empty optional means refused text and must stay apart from a valid zero: "0" and "-0" give
  // 0, while "-", "" and blanks give nothing. Surrounding spaces are dropped. A minus sign is
  // accepted but a plus sign is not. The twenty-digit number lies beyond the qint64 range (about
  // 9.2e18) and has to be refused, not wrapped or clamped.
  for (const Case c : {Case{"7500", 7500}, Case{"  7500 ", 7500}, Case{"-20", -20}, Case{"-0", 0}, Case{"0", 0}, Case{"-", std::nullopt},
                       Case{"7,500", std::nullopt}, Case{"7.5", std::nullopt}, Case{"abc", std::nullopt},
                       Case{"", std::nullopt}, Case{"   ", std::nullopt}, Case{"+5", std::nullopt},
                       Case{"99999999999999999999", std::nullopt}, Case{"1-2", std::nullopt}})
    EXPECT_EQ(parsePrizePool(QString::fromLatin1(c.text)), c.want) << c.text;
}

// Id and name get the same text. Fields not set here keep the defaults of AdminTeamRow, which the
// "0 pts" card below relies on. The tag has no default, so a caller has to say whether there is
// one.
AdminTeamRow team(const char* name, std::optional<QString> tag, const char* status, std::optional<QString> owner = {}) {
  AdminTeamRow t;
  t.id = QString::fromLatin1(name);
  t.name = QString::fromLatin1(name);
  t.tag = std::move(tag);
  t.leagueStatus = QString::fromLatin1(status);
  t.ownerName = std::move(owner);
  return t;
}

TEST(AdminTabsRules, TeamsFilterByScopeAndSearchInTheLoadedOrder) {
  // Two rows lack a tag and one lacks an owner, so the search has to cope with empty optionals.
  // The owners "Mara Lind" and "mara k" differ in case on purpose of the search below.
  const QList<AdminTeamRow> teams = {team("Alpine Co", QStringLiteral("ALP"), "league", QStringLiteral("Mara Lind")),
                                     team("Bay Riders", std::nullopt, "requested"),
                                     team("Coastline", QStringLiteral("CL"), "leaving", QStringLiteral("Tomas Reyes")),
                                     team("Dune Squad", std::nullopt, "manager", QStringLiteral("mara k"))};
  // Joins the names in the order the filter returned them, so one comparison checks both the
  // selection and its order. No match gives an empty string, which equals QString().
  const auto names = [&](const char* scope, const char* query) {
    QStringList out;
    for (const AdminTeamRow& t : filterAdminTeams(teams, QString::fromLatin1(scope), QString::fromLatin1(query)))
      out << t.name;
    return out.join(u',');
  };
  EXPECT_EQ(names("all", ""), QStringLiteral("Alpine Co,Bay Riders,Coastline,Dune Squad"));
  // "requested" is outside the League, "leaving" still in it.
  EXPECT_EQ(names("league", ""), QStringLiteral("Alpine Co,Coastline"));
  // The complement of the "league" scope: a team that has merely asked to join is still listed
  // here.
  EXPECT_EQ(names("manager", ""), QStringLiteral("Bay Riders,Dune Squad"));
  // A scope the filter does not know narrows nothing; it does not empty the list.
  EXPECT_EQ(names("unknown", ""), names("all", ""));
  // The query is trimmed and compared without regard to case, so "  MARA " finds both "Mara Lind"
  // and "mara k".
  EXPECT_EQ(names("all", "  MARA "), QStringLiteral("Alpine Co,Dune Squad"));  // owners
  // None of the names holds "cl", so this row is found through its tag "CL".
  EXPECT_EQ(names("all", "cl"), QStringLiteral("Coastline"));                   // tag or name
  // Scope and search must both hold: "dune" matches a name, but that team's status is "manager".
  EXPECT_EQ(names("league", "dune"), QString());
}

TEST(AdminTabsRules, TheTeamCardSaysStatusDivisionOwnerAndPoints) {
  AdminTeamRow t = team("Alpine Co", QStringLiteral("ALP"), "requested", QStringLiteral("Mara Lind"));
  t.divisionName = QStringLiteral("Continental");
  t.tier = 2;
  t.totalPoints = 140;
  EXPECT_EQ(adminTeamCardLine(t), QStringLiteral("Asked to join the League \u00b7 Continental (T2) \u00b7 Mara Lind \u00b7 140 pts"));
  // An empty status reads as "League", and a missing division or owner goes together with its
  // separator, so no doubled dots appear.
  EXPECT_EQ(adminTeamCardLine(team("Bay", std::nullopt, "")), QStringLiteral("League \u00b7 0 pts"));
  EXPECT_EQ(adminTeamStatusText(QStringLiteral("leaving")), QStringLiteral("Leaving the League"));
  EXPECT_EQ(adminTeamStatusText(QStringLiteral("manager")), QStringLiteral("Outside the League"));
  // A map without a status counts as inside the League, in line with the card text for an empty
  // status.
  EXPECT_EQ(AdminTeamRow::fromMap(QJsonObject{{"id", "t"}, {"name", "X"}}).inLeague(), true);
}

// Identifier and state go through the JSON reader, while the assignee is set afterwards;
// std::nullopt makes an unassigned task.
PlaneTask task(const char* id, const char* state, std::optional<QString> who) {
  PlaneTask t = PlaneTask::fromJson(QJsonObject{{"identifier", id}, {"state_group", state}});
  t.assigneeName = std::move(who);
  return t;
}

TEST(AdminTabsRules, TasksGroupByAssigneeActiveFirstUnassignedLast) {
  // The load order works against the result: adam comes before Zoe, the unassigned task sits in
  // the middle, and Zoe's started task follows one of her waiting ones.
  const QList<PlaneTaskGroup> groups =
      groupPlaneTasks({task("A-1", "backlog", QStringLiteral("adam")), task("A-2", "unstarted", std::nullopt),
                       task("A-3", "backlog", QStringLiteral("Zoe")), task("A-4", "started", QStringLiteral("Zoe")),
                       task("A-5", "backlog", QStringLiteral("Zoe"))});
  ASSERT_EQ(groups.size(), 3);
  EXPECT_EQ(groups[0].name, QStringLiteral("Zoe"));  // capitals before lower case
  EXPECT_EQ(groups[1].name, QStringLiteral("adam"));
  EXPECT_EQ(groups[2].name, QStringLiteral("Unassigned"));
  EXPECT_TRUE(groups[2].unassigned);
  QStringList zoe;
  for (const PlaneTask& t : groups[0].tasks) zoe << t.identifier;
  // A-4 moves up because it is started. A-3 and A-5 tie on state and priority, so they must keep
  // their load order, which a sort that is not stable could break.
  EXPECT_EQ(zoe, (QStringList{"A-4", "A-3", "A-5"}));
  // Absent fields: no priority reads "N" muted, no state group is neither active nor waiting.
  const PlaneTask bare = PlaneTask::fromJson(QJsonObject{});
  EXPECT_EQ(planePriorityLetter(bare.priority), QStringLiteral("N"));
  EXPECT_FALSE(bare.active());
  EXPECT_FALSE(bare.waiting());
  EXPECT_EQ(planePriorityLetter(QStringLiteral("urgent")), QStringLiteral("U"));
  EXPECT_EQ(planePriorityLetter(QString()), QStringLiteral("N"));
}

// The backend hands the tasks over in the text order of their priority
// (high, low, medium, none, urgent); a group lists them by rank.
TEST(AdminTabsRules, TasksInAGroupFollowThePriorityRankNotItsText) {
  // The assignee comes in through the JSON here and is the same for all tasks, so they land in one
  // group and just the order inside it is tested.
  const auto ranked = [](const char* id, const char* priority, const char* state) {
    PlaneTask t = PlaneTask::fromJson(
        QJsonObject{{"identifier", id}, {"priority", priority}, {"state_group", state}, {"assignee_name", "Zoe"}});
    return t;
  };
  // The started T-3 (medium) is loaded before the started T-6 (urgent), so rank has to apply among
  // active tasks too. T-1 and T-7 tie at high, T-4 and T-8 at the last rank, and both pairs keep
  // their load order.
  const QList<PlaneTaskGroup> groups = groupPlaneTasks(
      {ranked("T-1", "high", "backlog"), ranked("T-2", "low", "backlog"), ranked("T-3", "medium", "started"),
       ranked("T-4", "none", "backlog"), ranked("T-5", "urgent", "backlog"), ranked("T-6", "urgent", "started"),
       ranked("T-7", "high", "backlog"), ranked("T-8", "", "backlog")});
  ASSERT_EQ(groups.size(), 1);
  QStringList order;
  for (const PlaneTask& t : groups[0].tasks) order << t.identifier;
  // Active first (urgent before medium), then urgent, high (load order), low, none and the blank one.
  EXPECT_EQ(order, (QStringList{"T-6", "T-3", "T-5", "T-1", "T-7", "T-2", "T-4", "T-8"}));
  struct Case {
    const char* priority;
    int rank;
  };
  // Rank 4 also takes blank and unknown texts. The match is case-sensitive, so "Urgent" ranks with
  // "none".
  for (const Case c : {Case{"urgent", 0}, Case{"high", 1}, Case{"medium", 2}, Case{"low", 3}, Case{"none", 4},
                       Case{"", 4}, Case{"Urgent", 4}})
    EXPECT_EQ(planePriorityRank(QString::fromLatin1(c.priority)), c.rank) << c.priority;
}

TEST(AdminTabsRules, NewsPreviewCategoryAndPublishMessages) {
  EXPECT_EQ(newsPreview(QString(100, u'a')), QString(100, u'a'));
  // The ellipsis comes on top of the 100 kept characters, so the result is 101 long.
  EXPECT_EQ(newsPreview(QString(101, u'a')), QString(100, u'a') + QStringLiteral("\u2026"));
  // Counted and cut by what a reader sees: a flag, a joined family or an
  // accented letter at the cut is one character and goes whole.
  for (const QString& cluster : {QStringLiteral("e\u0301"), QStringLiteral("\U0001F1E9\U0001F1F0"),
                                 QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")}) {
    // The family is one seen character but eight UTF-16 units, so this text has size() 107 and
    // still must not be cut.
    EXPECT_EQ(newsPreview(QString(99, u'a') + cluster), QString(99, u'a') + cluster) << "100 seen characters stay whole";
    // The "b" is the 101st seen character; it alone gives way to the ellipsis.
    EXPECT_EQ(newsPreview(QString(99, u'a') + cluster + u'b'), QString(99, u'a') + cluster + QStringLiteral("\u2026"));
    // Neighbouring clusters count one by one: two flags are four regional indicators in a row and
    // have to pair up as two characters, 98 + 2 = 100.
    EXPECT_EQ(newsPreview(QString(98, u'a') + cluster + cluster), QString(98, u'a') + cluster + cluster);
  }
  EXPECT_EQ(NewsArticle::fromJson(QJsonObject{{"id", "n"}, {"category", QJsonValue::Null}}).category,
            QStringLiteral("LEAGUE UPDATE"));
  struct Case {
    NewsMailOutcome outcome;
    qint64 riders;
    const char* want;
  };
  // The rider count shows in the "sent" messages, with the singular for 1. The failure texts still
  // open with "Article published", because a mail problem does not undo the article.
  for (const Case c : {Case{NewsMailOutcome::notRequested, 0, "Article published"},
                       Case{NewsMailOutcome::sent, 1, "Article published and sent to 1 rider in Mail"},
                       Case{NewsMailOutcome::sent, 12, "Article published and sent to 12 riders in Mail"},
                       Case{NewsMailOutcome::forbidden, 0, "Article published. Only league admins can send news to Mail"},
                       Case{NewsMailOutcome::failed, 0, "Article published, but sending it to Mail failed"}})
    EXPECT_EQ((NewsPublishResult{.mail = c.outcome, .riders = c.riders}.message()), QString::fromUtf8(c.want));
  // The count may come as a number or as text. A fraction is cut, 12.9 to 12, and anything
  // unreadable counts as 0 rather than failing.
  EXPECT_EQ(newsMailRiders(QJsonValue(12.9)), 12);
  EXPECT_EQ(newsMailRiders(QJsonValue(QStringLiteral("12"))), 12);
  EXPECT_EQ(newsMailRiders(QJsonValue(QStringLiteral("many"))), 0);
  EXPECT_EQ(newsMailRiders(QJsonValue(QJsonArray{})), 0);
}

TEST(AdminTabsRules, TheTestLogAddsLinesWithoutALeadingBreak) {
  ValueNotifier<int> refresh{0};
  AdminTabsState& state = AdminTabsState::of(&refresh);
  EXPECT_EQ(&AdminTabsState::of(&refresh), &state);  // one per screen
  // The first line loses its leading spaces, and the break is put between lines, so a log of one
  // line holds none.
  state.log(QStringLiteral("  [OK] first"));
  state.log(QStringLiteral("second"));
  EXPECT_EQ(state.testLog(), QStringLiteral("[OK] first\nsecond"));
}

}  // namespace
}  // namespace qor
