// What the people of a dissolved team see: a league admin dissolves Harbour
// Flyers from its sheet on the admin console, and each of its people signs
// in on the sign-in page of the same window, before and after, through the
// app's own router, shell and features against the local backend.
#include "app/core/backend/auth_revision.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/shell/app_shell.h"
#include "app/features/home/views/tv_table_view.h"
#include "lib/base/log.h"
#include "tests/app/features/module_app_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kHarbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

class AfterADissolveE2eTest : public ModuleAppTest {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    // The farewell needs the app to have seen the rider in his team before.
    run(testTrigger->start());
    openAppAtTheSignInPage();
  }
  void TearDown() override {
    closeApp();
    LeagueCache::instance().setHomeSummaryObserver({});
    ModuleAppTest::TearDown();
  }

  // Runs `look` for the team as it stands, then has the league admin dissolve
  // it on the console and runs `look` again: the same checks, two answers.
  void beforeAndAfterTheDissolve(const std::function<void(bool dissolved)>& look) {
    for (const bool dissolved : {false, true}) {
      SCOPED_TRACE(dissolved ? "after the dissolve" : "before the dissolve");
      if (dissolved) dissolveHarbourFlyers();
      if (HasFatalFailure()) return;
      look(dissolved);
      if (HasFatalFailure()) return;
    }
  }

  // The league admin opens Harbour Flyers from the console's Teams section,
  // dissolves it with a reason and signs out again.
  void dissolveHarbourFlyers() {
    signInAs("admin@demo.qorvane.test");
    if (HasFatalFailure()) return;
    go(QStringLiteral("/admin?tab=teams"));
    tap(QStringLiteral("admin-team-") + kHarbourFlyers);
    tap("team-dissolve-btn");
    ASSERT_TRUE(waitFor([&] { return shown("admin-reason-field") != nullptr; }));
    type("admin-reason-field", "ticket #12");
    tap("admin-reason-confirm");
    ASSERT_TRUE(waitFor([&] { return snackText() == "Team dissolved"; })) << snackText().toStdString();
    EXPECT_FALSE(snackIsFailure());
    signOutFromTheSidebar();
  }

  void signInAs(const char* email) {
    ASSERT_TRUE(signInOnThePage(QString::fromLatin1(email))) << location().toStdString();
    letPagesLoad();
    // A sheet the sign-in brings (the consent to new terms) is answered later.
    if (QorModal* layer = topLayer()) {
      layer->close();
      letPagesLoad();
    }
  }
  void signOutFromTheSidebar() {
    if (QorModal* layer = topLayer()) {
      layer->close();
      settle();
    }
    tap("shell-sidebar-avatar");
    tap("account-sign-out");
    ASSERT_TRUE(waitFor([&] { return location() == "/login"; })) << location().toStdString();
    letPagesLoad();
  }
  void letPagesLoad() {
    for (int i = 0; i < 6; ++i) {
      clock.advance(500ms);
      settle();
    }
  }
  void go(const QString& where) {
    appRouter().go(where);
    letPagesLoad();
  }
  // The texts shown inside what shows under `key`, in the order they were made.
  QStringList textsIn(const QString& key) const {
    QStringList out;
    if (QWidget* w = shown(key))
      for (QWidget* child : w->findChildren<QWidget*>())
        if (const QString text = textOfView(child); child->isVisible() && !text.isEmpty()) out << text;
    return out;
  }
  QStringList keysShownStartingWith(const QString& prefix) const {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(prefix)) out << w->objectName();
    return out;
  }

};

// Tomas Reyes rode for Harbour Flyers. Before the dissolve his home counts
// down to the team's stage with his place in its line-up, "I can / I
// can't" and the team's ZRL season; after it he is a free agent whose home
// has nothing of the team's racing: the empty hero of a rider without a
// team, Get started's way to a team, and the farewell to Harbour Flyers.
TEST_F(AfterADissolveE2eTest, TomasHomeTellsAFreeAgentWhatIsLeft) {
  beforeAndAfterTheDissolve([&](bool dissolved) {
    signInAs("rider@demo.qorvane.test");
    if (HasFatalFailure()) return;
    go("/");
    ASSERT_TRUE(waitFor([&] { return shown("rider-home-top") != nullptr; }));
    letPagesLoad();
    const QString stageHero = QStringLiteral("stage-hero-") + kStage4;
    EXPECT_EQ(shown("race-start-reminder") != nullptr, !dissolved) << "the race-day line of the team's stage";
    EXPECT_EQ(shown(stageHero) != nullptr, !dissolved);
    EXPECT_EQ(textsOf("rl-status-text").filter(QStringLiteral("Line-up")).isEmpty(), dissolved)
        << textsOf("rl-status-text").join(u'|').toStdString();
    EXPECT_EQ(shown("stage-hero-yes") != nullptr, !dissolved) << "I can";
    EXPECT_EQ(shown("stage-hero-no") != nullptr, !dissolved) << "I can't";
    EXPECT_EQ(shown("zrl-season-home-card") != nullptr, !dissolved) << "the team's ZRL season to answer";
    EXPECT_EQ(keysShownStartingWith("your-week-zrl-"), QStringList());
    EXPECT_EQ(keysShownStartingWith("todo-zrl"), QStringList());
    EXPECT_EQ(shown("empty-race-hero") != nullptr, dissolved);
    EXPECT_EQ(shown("farewell-card") != nullptr, dissolved);
    EXPECT_EQ(textOf("shell-sidebar-role"), QString::fromUtf8(dissolved ? "Free Agent" : "Rider"));
    EXPECT_EQ(shown("team-sponsor-badge") != nullptr, !dissolved) << "the team's sponsor under the sidebar";
    if (!dissolved) {
      EXPECT_EQ(textsOf("race-hero-kicker"), QStringList{"NEXT RACE · LEAGUE · STAGE 4 · WORLD TOUR"});
      EXPECT_TRUE(textOf("race-start-reminder-text").startsWith("Stage 4 starts in "));
      signOutFromTheSidebar();
      return;
    }
    EXPECT_EQ(textOf("rl-page-heading"), QStringLiteral("No race this week"));
    EXPECT_EQ(textOf("race-hero-title"), QStringLiteral("Your next race shows here"));
    EXPECT_EQ(textOf("empty-hero-body"), QStringLiteral("Join a team to race: Get started shows the way in."));
    EXPECT_TRUE(shown("empty-hero-calendar"));
    // Get started: a team to find or to create, none he rides for.
    ASSERT_TRUE(shown("get-started-card"));
    EXPECT_EQ(textsIn("gs-join"), (QStringList{"Find a team", "Apply to a team that is recruiting."}));
    EXPECT_FALSE(textsIn("gs-create").contains("You already ride for Harbour Flyers."));
    EXPECT_EQ(textsIn("farewell-card").mid(0, 2),
              (QStringList{"Thank you for riding for Harbour Flyers",
                           "Your races with them stay on your CV. When you are ready, a new team is a tap away."}));

    window->resize(900, 1500);
    settle();
    ASSERT_TRUE(QorColors::isDark());
    grabInBothPalettes(window.get(), QStringLiteral("after_dissolve_rider_home_900"), [this] { settle(); });
    window->resize(1400, 900);
    settle();

    // "Find a team" takes him to the teams that recruit; the farewell is said.
    tap("quiet-note-action");
    EXPECT_EQ(location(), QStringLiteral("/join"));
    go("/");
    EXPECT_FALSE(shown("farewell-card"));
  });
}

// His race day of stage 4: before, the team's header and his slot in its
// line-up; after, the stage as a rider without a team sees it, with
// nothing read of the team and no refusal shown or logged.
TEST_F(AfterADissolveE2eTest, TomasRaceDayIsThatOfARiderWithoutATeam) {
  beforeAndAfterTheDissolve([&](bool dissolved) {
    signInAs("rider@demo.qorvane.test");
    if (HasFatalFailure()) return;
    LogCapture logs;
    go(QStringLiteral("/race-day/stage/") + kStage4);
    ASSERT_TRUE(waitFor([&] { return shown("race-day-header") != nullptr; })) << location().toStdString();
    letPagesLoad();
    EXPECT_EQ(textOf("race-day-kicker"), QStringLiteral("LEAGUE · STAGE 4"));
    EXPECT_EQ(textOf("race-day-team"), dissolved ? QString() : QStringLiteral("Harbour Flyers"));
    EXPECT_EQ(textOf("race-day-my-slot"),
              QString::fromUtf8(dissolved ? "Line-up not published yet" : "Slot 2 · Climber"));
    EXPECT_FALSE(shown("race-day-error"));
    EXPECT_FALSE(snackIsFailure()) << snackText().toStdString();
    if (dissolved) {
      EXPECT_FALSE(shown("race-day-lineup"));
      EXPECT_TRUE(shown("race-day-calls")) << "the quick calls of a rider who sends none";
      EXPECT_FALSE(logs.contains(u"not a member of this team")) << logs.lines().join(u'\n').toStdString();
      EXPECT_FALSE(logs.contains(u"42501")) << logs.lines().join(u'\n').toStdString();
    }
    signOutFromTheSidebar();
  });
}

// His league home: before, the team's place in its division; after, the
// division's leader, no row his, and the farewell above the grid.
TEST_F(AfterADissolveE2eTest, TomasLeagueHomeShowsNoStandingOfTheTeamHeLeft) {
  beforeAndAfterTheDissolve([&](bool dissolved) {
    signInAs("rider@demo.qorvane.test");
    if (HasFatalFailure()) return;
    go("/league");
    ASSERT_TRUE(waitFor([&] { return shown("league-tv-table") != nullptr; })) << location().toStdString();
    letPagesLoad();
    auto* card = shown("league-standings-card");
    ASSERT_NE(card, nullptr);
    auto* status = card->findChild<QWidget*>(QStringLiteral("qor-tabbed-card-status"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(textOfView(status),
              QString::fromUtf8(dissolved ? "Coastline Velo lead · 280 pts" : "You're 2nd · 35 pts behind 1st"));
    QStringList mine;
    for (TvTableView* table : window->findChildren<TvTableView*>())
      if (table->isVisible())
        for (const LeagueTableRow& row : table->rows())
          if (row.mine) mine << row.standing.teamName;
    EXPECT_EQ(mine, dissolved ? QStringList() : QStringList{"Harbour Flyers"});
    EXPECT_EQ(shown("farewell-card") != nullptr, dissolved);
    signOutFromTheSidebar();
  });
}

// Mara Lind managed Harbour Flyers. Her home had the team's desk, and in
// league mode her sidebar showed the club's balance and its Recruitment and
// Finances; with no team she has none of them, and the sidebar names her a
// free agent.
TEST_F(AfterADissolveE2eTest, MarasSidebarHasNoClubWhileSheHasNoTeam) {
  beforeAndAfterTheDissolve([&](bool dissolved) {
    signInAs("manager@demo.qorvane.test");
    if (HasFatalFailure()) return;
    go("/");
    ASSERT_TRUE(waitFor([&] { return shown("rider-home-top") != nullptr; })) << location().toStdString();
    letPagesLoad();
    EXPECT_EQ(shown("home-todo-card") != nullptr, !dissolved) << "the team's desk";
    tap("mode-switch-league");
    ASSERT_TRUE(waitFor([&] { return shown("shell-side-/league") != nullptr; }));
    letPagesLoad();
    EXPECT_EQ(shown("league-credits-balance") != nullptr, !dissolved);
    EXPECT_EQ(textOf("league-credits-caption"), dissolved ? QString() : QStringLiteral("Club balance"));
    for (const char* route : {"/recruitment", "/finances"})
      EXPECT_EQ(shown(QStringLiteral("shell-side-") + QString::fromLatin1(route)) != nullptr, !dissolved) << route;
    for (const char* route : {"/contracts", "/journey", "/career"})
      EXPECT_TRUE(shown(QStringLiteral("shell-side-") + QString::fromLatin1(route))) << route;
    EXPECT_EQ(textOf("shell-sidebar-role"), QString::fromUtf8(dissolved ? "Free Agent" : "Team Staff"));
    signOutFromTheSidebar();
  });
}

}  // namespace
}  // namespace qor::test
