/*
 * Checks the team site page and its cards over the demo league: what an owner, a member, an admin
 * and a rider without a team see, and how the page acts when a read fails or the team changes. A
 * test usually signs in, prepares the backend's tables, faults or RPC answers, then opens the
 * screen and waits until cabinet and gallery have settled before it looks widgets up by object
 * name. Lookups search the whole window, so a test that opens several screens deletes each one
 * before the next. The status cache, gallery factory, report navigator and team context are shared
 * state, so the order of setup, sign-in and opening matters.
 */
#include "app/core/honours/cabinet/views/cabinet_scene.h"
#include "app/core/honours/trophy_cabinet.h"
#include "app/core/honours/trophy_cabinet_view.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/moderation/report_block_menu.h"
#include "app/core/team_look/team_identity_service.h"
#include "app/features/team_site/screens/team_site_screen.h"
#include "app/features/team_site/views/media_gallery_card.h"
#include "app/features/team_site/views/trophy_cabinet_card.h"
#include "app/core/gallery/views/gallery_view.h"
#include "app/core/gallery/views/team_gallery_view.h"
#include "tests/app/features/staff/team_tools_fixture.h"

#include <QMenu>

namespace qor::test {
namespace {

constexpr const char* kRidge = "30000000-0000-4000-8000-000000000002";

// Keeps the order of the list, so comparing the result also checks the order on the shelves.
QStringList titlesOf(const QList<Trophy>& trophies) {
  QStringList out;
  for (const Trophy& t : trophies) out << t.title;
  return out;
}

// The team site over the demo league: the seed tools/run serves, so what the
// demo manager sees at "/team-site" is what these tests see.
class TeamSiteTest : public TeamToolsTest {
 protected:
  // The preference and the gallery factory are in place before a test builds a screen, since the
  // cards depend on both.
  void SetUp() override {
    TeamToolsTest::SetUp();
    LeagueStatusCache::instance().resetForTesting();
    // These tests read the card's trophies off the flat shelves: the simple
    // view, as a user who chose it sees it. The 3D scene has its own test below.
    prefs.setBool(QStringLiteral("trophy_cabinet_simple"), true);
    // The card places the app's gallery, as the module installs it.
    TeamGalleryViews::install([](std::optional<QString> team, int tileWidth, int rows) -> QWidget* {
      return new GalleryView(std::move(team), tileWidth, rows);
    });
  }
  void TearDown() override {
    TeamGalleryViews::install({});
    // A test may have installed a lambda that refers to a local list of its own. That list is gone
    // by now, so the navigator must not outlive the test.
    setReportNavigatorForTesting({});
    LeagueStatusCache::instance().resetForTesting();
    TeamToolsTest::TearDown();
  }
  // True once the screen shows content and neither card is loading. A page without a gallery, or
  // with a gallery widget of another type, counts as settled, so the wait does not hang on it; a
  // missing cabinet does not count.
  bool cardsSettled(TeamSiteScreen* screen) {
    auto* gallery = screen->gallery() ? qobject_cast<GalleryView*>(screen->gallery()->gallery()) : nullptr;
    return screen->state() == QorScreen::State::content && screen->cabinet() && !screen->cabinet()->isLoading() &&
           (!gallery || !gallery->isLoading());
  }
  // Call it after signing in and preparing the backend, as the screen starts reading once placed.
  // A timeout is only an EXPECT failure: the test is marked as failed, yet the screen is still
  // returned and the caller goes on.
  TeamSiteScreen* open() {
    auto* screen = place(new TeamSiteScreen);
    EXPECT_TRUE(waitFor([&] { return cardsSettled(screen); }));
    // The winners and the colour land after the trophies.
    settle();
    return screen;
  }
  // Null means that no report menu of the page itself is visible, which is what the tests expect
  // for a rider's own team.
  ReportBlockMenu* reportMenu() const {
    // The site's own menu; the gallery's tiles carry their own.
    for (auto* m : window->findChildren<ReportBlockMenu*>())
      if (m->isVisible() && !m->objectName().startsWith(u"gallery-item-report-")) return m;
    return nullptr;
  }
  TrophyCabinet* cabinetView() const { return shown<TrophyCabinet>(QStringLiteral("trophy-cabinet")); }
  // Counts the visible buttons instead of looking one up, so a second button in another place
  // shows as 2 rather than passing unnoticed.
  int addButtons() const {
    int n = 0;
    for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("trophies-add")))
      if (w->isVisible()) ++n;
    return n;
  }
};

TEST_F(TeamSiteTest, TheOwnerSeesTheCabinetAndTheGalleryAtEveryWidth) {
  signInAs("manager@demo.qorvane.test");
  for (int width : {600, 1024, 1280}) {
    SCOPED_TRACE(width);
    window->resize(width, 900);
    auto* screen = open();
    ASSERT_EQ(screen->cabinet()->teamId(), QString::fromLatin1(kHarbour));
    EXPECT_EQ(shown(QStringLiteral("team-site-title"))->property("text").toString(), QStringLiteral("Team Site"));
    // Cabinet order: the league's cup, its medal, then the team's own
    // shield; the retracted spring jersey stays off the shelves.
    ASSERT_NE(cabinetView(), nullptr);
    EXPECT_EQ(titlesOf(cabinetView()->shown()),
              (QStringList{QStringLiteral("Season 3 champions"), QStringLiteral("Coastal Classic podium"),
                           QStringLiteral("Club founded")}));
    // The names come from the winners, which land after the trophies; the settle() in open() is
    // what makes them readable here.
    EXPECT_EQ(cabinetView()->shown().first().names,
              (QStringList{QStringLiteral("Mara Lind"), QStringLiteral("Tomas Reyes"), QStringLiteral("Ben Ivanova")}));
    EXPECT_EQ(screen->cabinet()->teamName(), QStringLiteral("Harbour Flyers"));
    ASSERT_TRUE(screen->cabinet()->plinthColour().has_value());
    auto* shelves = shown<TrophyShelves>(QStringLiteral("trophy-cabinet-shelves"));
    ASSERT_NE(shelves, nullptr);
    // The shelves must get at least the height their current width asks for, or the lower rows
    // would be cut off.
    EXPECT_GE(shelves->height(), shelves->heightForWidth(shelves->width()));
    // The right edge is mapped into window coordinates, so a card wider than the window fails
    // here, first of all at 600.
    EXPECT_LE(shelves->mapTo(window.get(), QPoint(shelves->width(), 0)).x(), width);
    // The editor's one "Add trophy" below a cabinet with trophies.
    EXPECT_EQ(addButtons(), 1);
    auto* tiles = shown<GalleryGrid>(QStringLiteral("gallery-grid"));
    ASSERT_NE(tiles, nullptr);
    // The team's photos name the league's own title and stage, and no series it never held.
    QStringList captions;
    for (const GalleryTile* tile : tiles->tiles()) captions << tile->item().value("caption").toString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Season 3 champions on the podium"))) << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Coastal Classic sprint"))) << captions.join(u'|').toStdString();
    EXPECT_FALSE(captions.join(u'|').contains(QStringLiteral("Series"))) << captions.join(u'|').toStdString();
    EXPECT_LE(tiles->mapTo(window.get(), QPoint(tiles->width(), 0)).x(), width);
    // Even the narrowest window has to leave room for two columns of tiles 120 wide.
    EXPECT_GE(GalleryGrid::columnsFor(tiles->width(), 120), 2);
    EXPECT_EQ(reportMenu(), nullptr);
    // The body is the public page line, the cabinet and the gallery card:
    // no share step (the roster tab has it) and no "See all".
    EXPECT_EQ(shown(QStringLiteral("my-team-share")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("media-gallery-see-all")), nullptr);
    // The next width opens a new screen in the same window, and the old one's widgets would still
    // be found by name.
    delete screen;
  }
}

// The page shows the team of the published context and reads none of its own.
TEST_F(TeamSiteTest, ThePageFollowsThePublishedTeamContext) {
  // The base fixture's sign-in is named explicitly and the context is cleared after it, so the
  // page opens with no team published.
  ViewWindowTest::signInAs("manager@demo.qorvane.test");
  TeamContextService::instance().clear();
  auto* screen = place(new TeamSiteScreen);
  ASSERT_TRUE(waitFor([&] { return cardsSettled(screen); }));
  settle();
  EXPECT_FALSE(screen->cabinet()->teamId().has_value());
  EXPECT_NE(shown(QStringLiteral("trophies-no-team")), nullptr);
  // Nothing is called on the screen here: publishing the context has to be enough to bring the
  // team's id to the cabinet.
  run(TeamContextService::instance().load());
  ASSERT_TRUE(waitFor([&] { return cardsSettled(screen) && screen->cabinet()->teamId() == QString::fromLatin1(kHarbour); }));
}

// The empty cabinet's text and action follow who may add the team's own
// items; an editor gets the action once, inside the empty cabinet.
TEST_F(TeamSiteTest, EmptyCabinetTextsFollowTheOwnerGate) {
  struct Case {
    const char* email;
    QJsonArray trophies;
    const char* text;
    int addButtons;
  };
  // The date in retracted_at is what keeps this row off the shelves; otherwise it is an ordinary
  // league trophy of the same team.
  const QJsonObject retracted{{"id", "t-r"},          {"team_id", kHarbour},     {"title", "Withdrawn"},
                              {"award_key", "league:x"}, {"category", "league"}, {"retracted_at", "2025-06-01T09:00:00+00:00"},
                              {"achieved_at", "2025-05-01"}, {"created_at", "2025-05-01T10:00:00+00:00"}};
  const Case cases[] = {
      {"manager@demo.qorvane.test", QJsonArray(), "No trophies yet. Add your team's own items (club events, the founding) here.", 1},
      // Only retracted trophies: the cabinet is empty, so no second button below.
      {"manager@demo.qorvane.test", QJsonArray{retracted},
       "No trophies yet. Add your team's own items (club events, the founding) here.", 1},
      {"rider@demo.qorvane.test", QJsonArray(), "No trophies yet. The team owner adds them in My Team \u2192 Edit.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    // Replaced before the sign-in and the opening, so the first read of the new screen already
    // gets this case's rows.
    backend.setTable(QStringLiteral("team_trophies"), c.trophies);
    signInAs(c.email);
    auto* screen = open();
    EXPECT_EQ(textOf(QStringLiteral("trophy-cabinet-empty")), QString::fromUtf8(c.text));
    EXPECT_EQ(addButtons(), c.addButtons);
    delete screen;
  }
}

TEST_F(TeamSiteTest, TheCardShowsTheCabinetSceneUntilTheSimpleViewIsChosen) {
  // Removes the choice that SetUp stored. With no value under the key, the card falls back to the
  // scene.
  prefs.remove(QStringLiteral("trophy_cabinet_simple"));
  signInAs("rider@demo.qorvane.test");
  auto* screen = open();
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("cabinet-scene")) != nullptr; }));
  auto* view = shown<TrophyCabinetView>(QStringLiteral("trophy-cabinet-view"));
  ASSERT_NE(view, nullptr);
  // The same three trophies that the flat shelves show, so the retracted one gets no place in the
  // scene either.
  EXPECT_EQ(view->scene()->placed().size(), 3);
  EXPECT_EQ(shown(QStringLiteral("trophy-cabinet-shelves")), nullptr);
  auto* toggle = shown<QPushButton>(QStringLiteral("cabinet-view-toggle"));
  ASSERT_NE(toggle, nullptr);
  toggle->click();
  settle();
  EXPECT_NE(shown(QStringLiteral("trophy-cabinet-shelves")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("cabinet-scene")), nullptr);
  // The click does more than swap the widgets: it stores the choice under the key that SetUp
  // writes for the other tests.
  EXPECT_EQ(prefs.getBool(QStringLiteral("trophy_cabinet_simple")), std::optional<bool>(true));
  delete screen;
}

// The rider is on the same team as the owner and sees the same shelves; only canEdit() and the
// button that hangs on it differ.
TEST_F(TeamSiteTest, AMemberSeesTheCabinetWithoutEditing) {
  signInAs("rider@demo.qorvane.test");
  auto* screen = open();
  ASSERT_EQ(screen->cabinet()->teamId(), QString::fromLatin1(kHarbour));
  EXPECT_FALSE(screen->cabinet()->canEdit());
  EXPECT_NE(shown(QStringLiteral("trophy-cabinet-shelves")), nullptr);
  EXPECT_EQ(addButtons(), 0);
}

// Adding trophies follows the capability to name the team's managers, not
// who owns the team.
TEST_F(TeamSiteTest, AddingTrophiesFollowsTheCapabilityToAssignManagers) {
  struct Case {
    const char* email;
    QJsonArray capabilities;
    bool edits;
  };
  // The two cases cross over. The rider is not the owner but holds "roles.assign_manager", so the
  // button appears; the owner holds only "roles.assign" and "roster.release", so it does not. As
  // "roles.assign" is the beginning of the capability that counts, a match on part of the name
  // would not do.
  const Case cases[] = {
      {"rider@demo.qorvane.test", QJsonArray{"roles.assign_manager"}, true},
      {"manager@demo.qorvane.test", QJsonArray{"roles.assign", "roster.release"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    // Set before the sign-in, so that the capabilities read for this account are already the ones
    // of the case.
    backend.setRpcResult(QStringLiteral("fn_my_capabilities"),
                         QJsonArray{QJsonObject{{"team_id", kHarbour}, {"capabilities", c.capabilities}}});
    signInAs(c.email);
    auto* screen = open();
    ASSERT_EQ(screen->cabinet()->teamId(), QString::fromLatin1(kHarbour));
    EXPECT_EQ(screen->cabinet()->canEdit(), c.edits);
    EXPECT_EQ(addButtons(), c.edits ? 1 : 0);
    delete screen;
  }
}

TEST_F(TeamSiteTest, ARiderWithoutATeamReadsTheNoTeamLines) {
  signInAs("newcomer@demo.qorvane.test");
  open();
  EXPECT_EQ(textOf(QStringLiteral("trophy-cabinet-title")), QStringLiteral("Trophy Cabinet"));
  EXPECT_EQ(textOf(QStringLiteral("trophies-no-team")),
            QStringLiteral("You're not on a team yet. Trophies show up here once your team starts winning."));
  EXPECT_EQ(textOf(QStringLiteral("gallery-no-team")), QStringLiteral("Join a team to see its gallery."));
  EXPECT_EQ(addButtons(), 0);
  EXPECT_EQ(reportMenu(), nullptr);
  // Without a team the request is not sent at all; an empty answer from the backend would show the
  // same page but fail here.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/team_trophies")).isEmpty());
}

TEST_F(TeamSiteTest, AFailedTrophyReadShowsRetryAndRetryLoadsTheCabinet) {
  signInAs("manager@demo.qorvane.test");
  // The last argument limits the fault to one request, so the retry further down reaches the table
  // without the fault being cleared.
  backend.failWith(QStringLiteral("/rest/v1/team_trophies"), 500, {}, 1);
  auto* screen = open();
  EXPECT_EQ(textOf(QStringLiteral("trophies-error")), QStringLiteral("Could not load the trophies."));
  EXPECT_EQ(shown(QStringLiteral("trophy-cabinet")), nullptr);
  // A failed read is not an empty cabinet: neither the shelves nor an add button stand beside the
  // error, although this user may edit.
  EXPECT_EQ(addButtons(), 0);
  click(QStringLiteral("trophies-retry"));
  ASSERT_TRUE(waitFor([&] { return !screen->cabinet()->isLoading(); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("trophies-error")), nullptr);
  ASSERT_NE(cabinetView(), nullptr);
  EXPECT_EQ(cabinetView()->shown().size(), 3);
  EXPECT_EQ(addButtons(), 1);
}

TEST_F(TeamSiteTest, FailedDecorationsLeaveTheCabinetPlain) {
  signInAs("manager@demo.qorvane.test");
  // No count is given, so the fault stays in place while the page is up. Only the winners are
  // lost: the three trophies remain, the winners are empty and no error line appears.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_trophy_winners"), 500);
  auto* screen = open();
  ASSERT_NE(cabinetView(), nullptr);
  EXPECT_EQ(cabinetView()->shown().size(), 3);
  EXPECT_TRUE(screen->cabinet()->winners().isEmpty());
  EXPECT_EQ(shown(QStringLiteral("trophies-error")), nullptr);
}

TEST_F(TeamSiteTest, TheAutomaticHonoursLineWaitsForTheLeagueStatus) {
  signInAs("manager@demo.qorvane.test");
  backend.setTable(QStringLiteral("team_trophies"), QJsonArray());
  // The status read fails: the line stays neutral.
  backend.failWith(QStringLiteral("/rest/v1/teams"), 500);
  auto* screen = open();
  EXPECT_EQ(textOf(QStringLiteral("trophy-cabinet-auto-line")),
            QStringLiteral("Awards the team wins are added here automatically."));
  delete screen;
  backend.clearFaults();
  // The cache outlives the deleted screen, so it is reset together with the faults to make the
  // second opening ask for the status again.
  LeagueStatusCache::instance().resetForTesting();
  screen = open();
  // The league status is not part of what open() waits for, so it needs its own wait before the
  // text is read.
  ASSERT_TRUE(waitFor([&] { return screen->cabinet()->leagueStatus().has_value(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("trophy-cabinet-auto-line")),
            QStringLiteral("League titles, jerseys, stage wins and ZRL podiums are added here automatically."));
}

TEST_F(TeamSiteTest, AnAdminViewingAnotherTeamCanReportItAndFollowsTheView) {
  signInAs("admin@demo.qorvane.test");
  // Chosen after the sign-in and before the opening, so the first team the screen shows is already
  // the viewed one.
  TeamContextService::instance().viewAsTeam(QString::fromLatin1(kRidge), QStringLiteral("Ridge Runners"));
  auto* screen = open();
  EXPECT_EQ(screen->cabinet()->teamId(), QString::fromLatin1(kRidge));
  EXPECT_EQ(addButtons(), 0);
  auto* menu = reportMenu();
  ASSERT_NE(menu, nullptr);
  QStringList opened;
  // Installed before the action is triggered, so the location the report leads to lands in the
  // list, where the test can count and read it.
  setReportNavigatorForTesting([&opened](const QString& location) { opened << location; });
  // Each visible action has to carry the report text, so any other visible entry in the menu fails
  // the loop.
  QAction* report = nullptr;
  for (QAction* a : menu->menu()->actions())
    if (a->isVisible()) {
      EXPECT_EQ(a->text(), QStringLiteral("Report this team"));
      report = a;
    }
  ASSERT_NE(report, nullptr);
  report->trigger();
  ASSERT_EQ(opened.size(), 1);
  // The location must name the viewed team, not the admin's own.
  EXPECT_TRUE(opened.first().contains(QString::fromLatin1(kRidge))) << opened.first().toStdString();

  // Another team in view: the page follows it.
  TeamContextService::instance().viewAsTeam(QString::fromLatin1(kHarbour), QStringLiteral("Harbour Flyers"));
  // The cabinet is fetched and tested for null at each poll, so no pointer from before the change
  // of team is used. The id alone would not do, as it can change before the new trophies have
  // loaded.
  ASSERT_TRUE(waitFor([&] { return screen->cabinet() && screen->cabinet()->teamId() == QString::fromLatin1(kHarbour) &&
                                   !screen->cabinet()->isLoading(); }));
  settle();
  ASSERT_NE(cabinetView(), nullptr);
  EXPECT_EQ(cabinetView()->shown().size(), 3);
  EXPECT_EQ(addButtons(), 0);
}

TEST_F(TeamSiteTest, AnAnswerForTheTeamNoLongerShownIsDropped) {
  signInAs("manager@demo.qorvane.test");
  // The ridge row is added to the seed's rows instead of replacing them, so the late answer for
  // the first team still carries trophies that would show if it were taken.
  QJsonArray rows = backend.table(QStringLiteral("team_trophies"));
  rows.append(QJsonObject{{"id", "t-ridge"}, {"team_id", kRidge}, {"title", "Ridge climb"}, {"category", "league"},
                          {"award_key", "league:stage:ridge"}, {"placement", 1}});
  backend.setTable(QStringLiteral("team_trophies"), rows);
  // The first team's read hangs until the second team's has landed.
  backend.stallReplies(QStringLiteral("/rest/v1/team_trophies"), 1);
  auto* card = place(new TrophyCabinetCard(QString::fromLatin1(kHarbour), false));
  // The first read has to be hanging before the team changes; otherwise there would be no late
  // answer to drop.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  card->setTeam(QString::fromLatin1(kRidge));
  ASSERT_TRUE(waitFor([&] { return !card->isLoading(); }));
  // Now the first team's answer arrives last, and settle() gives it time to do harm before the
  // card is read.
  backend.releaseStalled();
  settle();
  ASSERT_NE(cabinetView(), nullptr);
  // Both the card's data and the shelves are compared, since a late answer could reach either.
  EXPECT_EQ(titlesOf(card->trophies()), QStringList{QStringLiteral("Ridge climb")});
  EXPECT_EQ(titlesOf(cabinetView()->shown()), QStringList{QStringLiteral("Ridge climb")});
}

}  // namespace
}  // namespace qor::test
