#include "app/features/my_team/screens/my_team_screen.h"
#include "app/core/team/team_tab_views.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/my_team/views/today_tab.h"
#include "app/features/roster/views/roster_list.h"
#include "app/features/roster/views/roster_row.h"
#include "app/features/roster/views/roster_tab.h"
#include "lib/base/prefs.h"
#include "lib/net/curl_http_client.h"
#include "lib/base/unhandled.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/app_lifecycle.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/home/home_card_host.h"
#include "tests/app/features/roster/roster_demo_fixture.h"

#include <QContextMenuEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>

namespace qor::test {
namespace {

class MyTeamScreenTest : public RosterDemoTest {
 protected:
  void TearDown() override {
    if (host) {
      if (QorModal* layer = QorModal::topmost(host->window.get())) layer->close();
      settle();
      host.reset();
    }
    RosterDemoTest::TearDown();
  }
  MyTeamScreen* open(int width) {
    host = std::make_unique<HomeCardHost>([] { return new MyTeamScreen(); }, width, 900);
    settle();
    return host->card<MyTeamScreen>();
  }
  RosterTab* rosterOf(MyTeamScreen* screen) {
    screen->setCurrentTab(1);
    settle();
    clock.advance(std::chrono::seconds(1));  // the page motion ends
  settle();
  RosterTab* tab = screen->rosterTab();
    waitFor([&] { return tab->summary().has_value() && tab->list() && !tab->jerseyNumbers().isEmpty() &&
                         !tab->availability().isEmpty(); });
    settle();
    return tab;
  }
  const RosterRow* rowOf(RosterTab* tab, const QString& rider) {
    auto* model = tab->list()->model();
    for (int i = 0; i < model->count(); ++i)
      if (auto* row = dynamic_cast<const RosterRow*>(model->row(i)); row && row->data().entry.riderId == rider)
        return row;
    return nullptr;
  }
  void clickShown(const QString& name) {
    auto* b = host->shown<QAbstractButton>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    settle();
  }
  void setContext(const std::function<void(TeamContext&)>& change) {
    TeamContext context = *realContexts.contextNotifier().value();
    change(context);
    realContexts.contextNotifier().setValue(context);
    settle();
  }
  std::unique_ptr<HomeCardHost> host;
};

TEST_F(MyTeamScreenTest, AllFiveTabsShowWhicheverViewsAreInstalled) {
  signInAsManager();
  const auto labels = [this] {
    auto* tabs = host->find<QTabBar>("my-team-tabs");
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
    return out;
  };
  const QStringList five{"Today", "Roster", "Tactics", "Training", "Numbers"};
  open(1280);
  EXPECT_EQ(labels(), five);
  host.reset();
  TeamTabViews::install(TeamTabView::training, [](const QString&, bool) { return new QWidget; });
  MyTeamScreen* screen = open(1280);
  TeamTabViews::install(TeamTabView::training, {});
  EXPECT_EQ(labels(), five);
  screen->setCurrentTab(3);
  settle();
  EXPECT_NE(host->shown(QStringLiteral("training-") + kTeam), nullptr);
}

TEST_F(MyTeamScreenTest, TodayAndRosterAtEveryWidthWithTheToolsInlineFrom1024) {
  signInAsManager();
  for (int width : {600, 1023, 1024, 1280}) {
    SCOPED_TRACE(width);
    MyTeamScreen* screen = open(width);
    ASSERT_NE(screen, nullptr);
    auto* tabs = host->find<QTabBar>("my-team-tabs");
    QStringList labels;
    for (int i = 0; i < tabs->count(); ++i) labels << tabs->tabText(i);
    EXPECT_EQ(labels, (QStringList{"Today", "Roster", "Tactics", "Training", "Numbers"}));
    EXPECT_EQ(screen->currentTab(), 0);
    const bool inlineTools = width >= MyTeamScreen::kInlineToolsFrom;
    EXPECT_EQ(host->shown("open-infirmary-btn") != nullptr, inlineTools);
    EXPECT_EQ(host->shown("my-team-tools") != nullptr, !inlineTools);
    // Today shows the manager's items by tier.
    ASSERT_TRUE(waitFor([&] { return !screen->todayTab()->items().isEmpty(); }));
    settle();
    EXPECT_NE(host->shown("today-section-URGENT"), nullptr);
    EXPECT_EQ(host->shown("today-snooze-lineup-stage-4"), nullptr);  // urgent: no snooze
    EXPECT_NE(host->shown("today-snooze-release-request-elin"), nullptr);
    // The roster is the painted list with the demo's numbers, roles and chips.
    RosterTab* roster = rosterOf(screen);
    ASSERT_NE(roster->list(), nullptr);
    EXPECT_EQ(roster->list()->model()->count(), 7);
    const RosterRow* tomas = rowOf(roster, kTomas);
    ASSERT_NE(tomas, nullptr);
    EXPECT_TRUE(tomas->chipTexts().contains("#7"));
    EXPECT_TRUE(tomas->chipTexts().contains("Captain"));
    EXPECT_TRUE(tomas->chipTexts().contains("S4: I'm in"));
    EXPECT_TRUE(tomas->data().hasMenu);
    EXPECT_NE(host->shown("status-out"), nullptr);
    EXPECT_NE(host->shown("my-team-group-danger"), nullptr);
    EXPECT_NE(host->shown("my-team-group-season"), nullptr);
    // The owner may edit the team's look: the share-your-team row is under the roster.
    EXPECT_NE(host->shown("my-team-share"), nullptr);
    // "Riders" glides the "ROSTER" label to the top over 250 ms; with motion reduced it jumps.
    auto* riders = host->shown<QWidget>("status-riders");
    ASSERT_NE(riders, nullptr);
    auto* scroll = host->shown<QScrollArea>("roster-scroll");
    auto* label = host->shown<QWidget>("my-team-roster-label");
    const int labelY = label->mapTo(scroll->widget(), QPoint(0, 0)).y();
    EXPECT_GT(labelY, 0);
    const int wanted = std::min(labelY, scroll->verticalScrollBar()->maximum());
    for (const bool reduced : {false, true}) {
      SCOPED_TRACE(reduced ? "reduced motion" : "motion");
      setPlatformReduceMotionForTesting(std::optional<bool>(reduced));
      scroll->verticalScrollBar()->setValue(0);
      QTest::mouseClick(riders, Qt::LeftButton, {}, riders->rect().center());
      settle();
      if (!reduced) {
        EXPECT_LT(scroll->verticalScrollBar()->value(), wanted) << "no jump";
        clock.advance(std::chrono::milliseconds(125));
        settle();
        EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
        EXPECT_LT(scroll->verticalScrollBar()->value(), wanted);
        clock.advance(std::chrono::milliseconds(150));
        settle();
      }
      EXPECT_EQ(scroll->verticalScrollBar()->value(), wanted);
    }
    setPlatformReduceMotionForTesting(std::nullopt);
    host.reset();
  }
}

TEST_F(MyTeamScreenTest, PlanningToolsFollowSquadPlanAndTheWatchlistOpensTheShownTeam) {
  signInAsManager();
  MyTeamScreen* screen = open(1280);
  // The tools are the team's four, in their order: no scouting desk among them.
  {
    std::vector<QString> keys;
    for (const auto& tool : screen->tools()) keys.push_back(tool.key);
    const std::vector<QString> table{"open-advisor-btn", "open-watchlist-btn", "open-lineup-planner-btn",
                                     "open-infirmary-btn"};
    std::vector<QString> offered;
    for (const QString& key : table)
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) offered.push_back(key);
    EXPECT_EQ(keys, offered) << "only the team's tools, in their order";
    EXPECT_EQ(host->shown("open-scouting-btn"), nullptr);
  }
  clickShown("open-watchlist-btn");
  ASSERT_TRUE(waitFor([&] { return host->location().startsWith("/my-team/watchlist/"); }));
  EXPECT_EQ(host->location(), "/my-team/watchlist/" + kTeam);
  host->router->go("/");
  settle();
  screen = host->card<MyTeamScreen>();

  setContext([](TeamContext& c) {
    CapabilityMap caps;
    caps.insert(*c.teamId, QSet<QString>{"availability.own"});
    c.capabilitiesByTeam = caps;
    c.capabilitiesLoaded = true;
  });
  std::vector<QString> keys;
  for (const auto& tool : screen->tools()) keys.push_back(tool.key);
  EXPECT_EQ(keys, std::vector<QString>{"open-infirmary-btn"});
  EXPECT_EQ(host->shown("open-watchlist-btn"), nullptr);
}

TEST_F(MyTeamScreenTest, AnAdminViewingAnotherTeamPlansForThatTeam) {
  signInAsManager();
  const QString other = QStringLiteral("30000000-0000-4000-8000-000000000002");
  setContext([&](TeamContext& c) {
    c.isLeagueAdmin = true;
    c = c.viewAs(other, QStringLiteral("Ridge Runners"));
    c.capabilitiesLoaded = false;
  });
  open(1280);
  clickShown("open-lineup-planner-btn");
  ASSERT_TRUE(waitFor([&] { return host->location().startsWith("/my-team/lineup-planner/"); }));
  EXPECT_EQ(host->location(), "/my-team/lineup-planner/" + other);
}

TEST_F(MyTeamScreenTest, TheTeamTabsFollowAViewAsSwitch) {
  int built = 0;
  for (TeamTabView view : {TeamTabView::tactics, TeamTabView::training, TeamTabView::numbers})
    TeamTabViews::install(view, [&built](const QString&, bool) {
      ++built;
      return new QWidget;
    });
  signInAsManager();
  MyTeamScreen* screen = open(1280);
  EXPECT_NE(host->find<QWidget>("tactics-" + kTeam), nullptr);
  const QString other = QStringLiteral("30000000-0000-4000-8000-000000000002");
  setContext([&](TeamContext& c) {
    c.isLeagueAdmin = true;
    c = c.viewAs(other, QStringLiteral("Ridge Runners"));
  });
  for (const char* key : {"tactics-", "training-", "numbers-"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(host->find<QWidget>(QString::fromLatin1(key) + other), nullptr);
  }
  EXPECT_EQ(built, 6);
  setContext([](TeamContext& c) { c.capabilitiesLoaded = !c.capabilitiesLoaded; });
  EXPECT_EQ(built, 6) << "a change that keeps the team keeps its tabs";
  screen->setCurrentTab(2);
  settle();
  clock.advance(std::chrono::seconds(1));  // the page motion ends
  settle();
  EXPECT_NE(host->shown("tactics-" + other), nullptr);
  EXPECT_EQ(host->shown("tactics-" + kTeam), nullptr);
  for (TeamTabView view : {TeamTabView::tactics, TeamTabView::training, TeamTabView::numbers})
    TeamTabViews::install(view, {});
}

// A demo rider's row: his own avatar colour and initials, the team's kit,
// the climber's badge before his number, the captain's filled star, and
// chips that wrap onto more lines as the row narrows. The manager holds a
// staff capability, so a click on the row opens the rider; the avatar's
// secondary click opens the person menu, for the user's own row too.
TEST_F(MyTeamScreenTest, ARosterRowShowsTheRidersPiecesAndItsAvatarOpensThePerson) {
  signInAsManager();
  for (int width : {600, 900, 1400}) {
    SCOPED_TRACE(width);
    MyTeamScreen* screen = open(width);
    RosterTab* roster = rosterOf(screen);
    ASSERT_NE(roster->list(), nullptr);
    const RosterRow* tomas = rowOf(roster, kTomas);
    ASSERT_NE(tomas, nullptr);
    EXPECT_EQ(tomas->chipTexts().mid(0, 3), (QStringList{"Climber", "#7", "Captain"}));
    ASSERT_TRUE(tomas->data().kit.has_value());
    EXPECT_EQ(tomas->data().kit->name(), roster->summary()->name);
    EXPECT_EQ(tomas->data().avatars, roster->list()->avatars());
    EXPECT_TRUE(tomas->data().tappable);
    grabToPng(roster->list(), QStringLiteral("roster-rows-%1").arg(width));
    host.reset();
  }
  const struct {
    const char* role;
    char16_t icon;
  } stars[] = {{"captain", 0xe838}, {"vice_captain", 0xe83a}, {"manager", 0}, {" Vice_Captain ", 0xe83a}};
  for (const auto& s : stars) EXPECT_EQ(RosterRow::roleIcon(QString::fromLatin1(s.role)), s.icon) << s.role;

  // The chips wrap: one line on a wide row, more on a narrow one, and the row grows with them.
  MyTeamScreen* screen = open(1280);
  RosterTab* roster = rosterOf(screen);
  const RosterRow* tomas = rowOf(roster, kTomas);
  ASSERT_NE(tomas, nullptr);
  EXPECT_EQ(tomas->chipLines(1200), 1);
  EXPECT_GT(tomas->chipLines(330), 1);
  EXPECT_GT(tomas->height(330), tomas->height(1200));
  // Last seen follows the chips and is read out with them.
  ASSERT_TRUE(tomas->data().entry.lastSeenAt.has_value());
  EXPECT_EQ(tomas->lastSeenText(), "Just now");
  EXPECT_TRUE(tomas->accessibleText().contains("Captain, S4: I'm in, Just now"));

  // The avatar's secondary click or long press opens the person menu with
  // the profile; the long press's release does not open the rider as well.
  for (const bool longPress : {false, true}) {
    SCOPED_TRACE(longPress ? "long press" : "secondary click");
    int index = -1;
    for (int i = 0; i < roster->roster().size(); ++i)
      if (roster->roster()[i].riderId == kTomas) index = i;
    ASSERT_GE(index, 0);
    roster->list()->scrollToIndex(index);
    settle();
    QWidget* viewport = roster->list()->viewport();
    const QPoint avatar = roster->list()->avatarRect(index).center();
    if (longPress) {
      QTest::mousePress(viewport, Qt::LeftButton, {}, avatar);
      clock.advance(std::chrono::milliseconds(PersonTap::kLongPressMs));
      settle();
    } else {
      QContextMenuEvent menu(QContextMenuEvent::Mouse, avatar, viewport->mapToGlobal(avatar));
      QApplication::sendEvent(viewport, &menu);
    }
    ASSERT_TRUE(waitFor([&] { return host->shown("person-menu-profile") != nullptr; }));
    auto* name = host->shown<QorTextLine>("person-header-name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Tomas Reyes");
    if (longPress) QTest::mouseRelease(viewport, Qt::LeftButton, {}, avatar);
    settle();
    EXPECT_EQ(host->location(), "/") << "the row did not open the rider";
    if (QorModal* layer = QorModal::topmost(host->window.get())) layer->close();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
}

TEST_F(MyTeamScreenTest, AReleaseFromTheRowMenuReloadsTheRoster) {
  signInAsManager();
  MyTeamScreen* screen = open(1280);
  RosterTab* roster = rosterOf(screen);
  ASSERT_EQ(roster->list()->model()->count(), 7);
  // The dots of Ben's row open his menu.
  int ben = -1;
  for (int i = 0; i < roster->roster().size(); ++i)
    if (roster->roster()[i].riderId == kBen) ben = i;
  ASSERT_GE(ben, 0);
  roster->list()->scrollToIndex(ben);
  settle();
  QTest::mouseClick(roster->list()->viewport(), Qt::LeftButton, {}, roster->list()->menuRect(ben).center());
  ASSERT_TRUE(waitFor([&] { return host->shown("roster-menu-item-release") != nullptr; }));
  EXPECT_NE(host->shown("roster-menu-item-makeCaptain"), nullptr);
  EXPECT_NE(host->shown("roster-menu-item-notes"), nullptr);
  EXPECT_NE(host->shown("roster-menu-item-number"), nullptr);
  clickShown("roster-menu-item-release");
  ASSERT_TRUE(waitFor([&] { return host->shown<QAbstractButton>("release-confirm") != nullptr; }));
  const int passes = roster->passCount();
  clickShown("release-confirm");
  ASSERT_TRUE(waitFor([&] { return roster->roster().size() == 6 && roster->reloadTick() == 1; }));
  EXPECT_EQ(roster->reloadTick(), 1);
  EXPECT_GT(roster->passCount(), passes);
  EXPECT_FALSE(activeOnTeam(kBen));
}

// Until the team and its riders answer, the tab holds their shapes: the
// header's card and five roster rows, each read out as what is loading.
TEST_F(MyTeamScreenTest, TheRosterWaitsBehindSkeletonsShapedLikeItsHeaderAndRows) {
  signInAsManager();
  backend.stallReplies(QStringLiteral("/rest/v1/"));
  MyTeamScreen* screen = open(1280);
  screen->setCurrentTab(1);
  clock.advance(std::chrono::seconds(1));  // the page motion ends
  settle();
  auto* header = host->shown("my-team-skeleton-header");
  ASSERT_NE(header, nullptr);
  auto* headerBlock = header->findChild<QorSkeleton*>();
  ASSERT_NE(headerBlock, nullptr);
  EXPECT_EQ(headerBlock->accessibleName(), "Loading team");
  auto* rows = host->shown<QorSkeleton>("my-team-skeleton-roster");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->accessibleName(), "Loading roster");
  EXPECT_EQ(rows->findChildren<QorSkeletonRow*>().size(), 5);
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return screen->rosterTab()->summary().has_value(); }));
  settle();
  EXPECT_EQ(host->shown("my-team-skeleton-header"), nullptr);
  EXPECT_EQ(host->shown("my-team-skeleton-roster"), nullptr);
}

// Once the team is known, its own cards (invites, season, Discord, leaving)
// stand beside the skeletons while the summary is on its way, and stay the
// same cards when it lands.
TEST_F(MyTeamScreenTest, TheTeamsCardsShowBesideTheSkeletonsWhileItsSummaryLoads) {
  signInAsManager();
  backend.stallReplies(QStringLiteral("/rest/v1/teams"));  // the summary's team row
  MyTeamScreen* screen = open(1280);
  screen->setCurrentTab(1);
  clock.advance(std::chrono::seconds(1));  // the page motion ends
  settle();
  RosterTab* tab = screen->rosterTab();
  ASSERT_TRUE(waitFor([&] { return host->shown("my-team-group-season") != nullptr; }))
      << "the team's cards wait for its summary";
  ASSERT_FALSE(tab->summary().has_value()) << "the summary is held";
  EXPECT_NE(host->shown("my-team-skeleton-header"), nullptr);
  EXPECT_NE(host->shown("my-team-skeleton-roster"), nullptr);
  auto* season = host->shown<QorCollapsibleSection>("my-team-group-season");
  auto* discord = host->shown<QorCollapsibleSection>("my-team-group-discord");
  ASSERT_NE(discord, nullptr);
  EXPECT_EQ(discord->options().title, "Team on Discord");
  QWidget* leave = host->shown(QStringLiteral("leave-panel-") + kTeam);
  EXPECT_NE(leave, nullptr);
  EXPECT_NE(host->shown(QStringLiteral("invite-card-") + kTeam + QStringLiteral("-0")), nullptr);
  EXPECT_EQ(host->shown("my-team-status"), nullptr) << "the status strip needs the summary";
  EXPECT_EQ(host->shown("my-team-group-danger"), nullptr) << "the danger zone needs the summary";

  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return tab->summary().has_value() && tab->list(); }));
  settle();
  EXPECT_EQ(host->shown("my-team-skeleton-header"), nullptr);
  EXPECT_EQ(host->shown("my-team-skeleton-roster"), nullptr);
  EXPECT_EQ(host->shown<QorCollapsibleSection>("my-team-group-season"), season) << "not made again";
  EXPECT_EQ(host->shown<QorCollapsibleSection>("my-team-group-discord"), discord);
  EXPECT_NE(host->shown(QStringLiteral("leave-panel-") + kTeam), nullptr);
  EXPECT_NE(host->shown("my-team-group-danger"), nullptr);
}

// The leave panel, made before the summary without the owner, follows the
// owner the summary names: in a team outside the League the owner never
// meets it, a team-mate does.
TEST_F(MyTeamScreenTest, TheLeavePanelMadeBeforeTheSummaryFollowsItsOwner) {
  struct Case {
    const char* email;
    bool offered;
  };
  for (const Case& c : {Case{"manager@demo.qorvane.test", false}, Case{"rider@demo.qorvane.test", true}}) {
    SCOPED_TRACE(c.email);
    QJsonArray teams = backend.table("teams");
    for (qsizetype i = 0; i < teams.size(); ++i) {
      QJsonObject team = teams[i].toObject();
      if (team.value("id").toString() == kTeam) team.insert("league_status", "none");
      teams[i] = team;
    }
    backend.setTable("teams", teams);
    LeagueStatusCache::instance().resetForTesting();
    signInAs(c.email);
    backend.stallReplies(QStringLiteral("/rest/v1/teams"));  // the summary's team row
    MyTeamScreen* screen = open(1280);
    screen->setCurrentTab(1);
    clock.advance(std::chrono::seconds(1));  // the page motion ends
    settle();
    ASSERT_TRUE(waitFor([&] { return host->shown(QStringLiteral("leave-panel-") + kTeam) != nullptr; }));
    ASSERT_FALSE(screen->rosterTab()->summary().has_value());
    backend.clearFaults();
    backend.releaseStalled();
    ASSERT_TRUE(waitFor([&] { return screen->rosterTab()->summary().has_value(); }));
    settle();
    EXPECT_EQ(host->shown("leave-manager-team-panel") != nullptr, c.offered);
    host.reset();
    settle();
    await(SupabaseService::client().auth().signOut());
  }
}

// A rider who joined since the owner's last visit: the owner gets the
// new-signing moment, and the rider's arrival is greeted once.
TEST_F(MyTeamScreenTest, TheOwnerMeetsARiderWhoJoinedSinceTheLastVisit) {
  signInAsManager();
  rosterOf(open(1280));  // the first visit remembers the roster
  host.reset();
  settle();
  const QString key = QStringLiteral("qor_moments_roster:") + kTeam;
  QStringList seen = prefs.getStringList(key).value_or(QStringList());
  ASSERT_TRUE(seen.removeAll(kTomas) == 1);
  prefs.setStringList(key, seen);

  RosterTab* tab = rosterOf(open(1280));
  ASSERT_TRUE(waitFor([&] { return ledger.current().has_value(); }));
  EXPECT_EQ(ledger.current()->title, "New signing: Tomas Reyes");
  EXPECT_TRUE(ledger.isSeen(moment::riderJoined.onceKey(kTeam + u':' + kTomas)));
  ASSERT_NE(rowOf(tab, kTomas), nullptr);
  EXPECT_TRUE(rowOf(tab, kTomas)->data().isNew);
}

// A newcomer's row plays its part of the moment when the roster shows it:
// it fades and rises 8 px into place over the first 35 % of the 1200 ms
// clock while the ribbon draws across its top edge; with motion reduced
// the moment still speaks but nothing moves.
TEST_F(MyTeamScreenTest, ANewcomersRowRisesInUnderTheRibbonWhenTheRosterShowsIt) {
  QStringList heard;
  setAnnouncementRecorderForTesting([&heard](const QString& text, AnnouncePoliteness) { heard << text; });
  signInAsManager();
  rosterOf(open(1280));  // the first visit remembers the roster
  QStringList riders;
  for (const TeamRosterEntry& e : host->card<MyTeamScreen>()->rosterTab()->roster())
    if (e.riderId != kManager) riders << e.riderId;
  ASSERT_GE(riders.size(), 2);
  const QString key = QStringLiteral("qor_moments_roster:") + kTeam;
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    const QString rider = riders[reduced ? 1 : 0];
    host.reset();
    settle();
    QStringList seen = prefs.getStringList(key).value_or(QStringList());
    ASSERT_EQ(seen.removeAll(rider), 1);
    prefs.setStringList(key, seen);
    setPlatformReduceMotionForTesting(reduced);
    heard.clear();

    // The tab loads behind "Today": the moment waits for the roster to show.
    MyTeamScreen* screen = open(1280);
    RosterTab* tab = screen->rosterTab();
    // The roster's reads (numbers, availability) all in: none lands while the row rises.
    ASSERT_TRUE(waitUntil([&] { return tab->list() && tab->arrivals().contains(rider) && !replyOnItsWay(); }));
    settle();
    EXPECT_FALSE(ledger.isSeen(moment::riderJoined.onceKey(kTeam + u':' + rider)));
    EXPECT_TRUE(heard.filter(QStringLiteral("joined the team")).isEmpty());
    screen->setCurrentTab(1);
    settle();
    EXPECT_TRUE(ledger.isSeen(moment::riderJoined.onceKey(kTeam + u':' + rider)));
    EXPECT_EQ(heard.filter(QStringLiteral("joined the team")).size(), 1);

    RosterList* list = tab->list();
    const auto index = [&] {
      for (int i = 0; i < list->model()->count(); ++i)
        if (rowOf(tab, rider) == list->model()->row(i)) return i;
      return -1;
    };
    ASSERT_GE(index(), 0);
    const auto offset = [&] { return list->model()->row(index())->paintOffset().y(); };
    // The row's left half (avatar, kit, name) shows more than the ground under it once anything of it is drawn.
    const auto drawn = [&] {
      const QImage image = list->viewport()->grab().toImage();
      const QRect row = list->rowRect(index());
      const QRgb first = image.pixel(row.left() + 1, row.center().y());
      for (int y = row.top() + 4; y < row.bottom() - 4; ++y)
        for (int x = row.left() + 1; x < row.center().x(); ++x)
          if (std::abs(qGray(image.pixel(x, y)) - qGray(first)) > 24) return true;
      return false;
    };
    // The ribbon's start, just inside the card's top edge, in the primary colour while it draws.
    const auto ribbon = [&] {
      const QImage image = list->viewport()->grab().toImage();
      const QRect row = list->rowRect(index());
      const QColor at = image.pixelColor(row.left() + 16, row.top() + 4);
      const QColor primary = QorColors::primary();
      return std::abs(at.red() - primary.red()) < 40 && std::abs(at.green() - primary.green()) < 40 &&
             std::abs(at.blue() - primary.blue()) < 40;
    };
    if (reduced) {
      EXPECT_EQ(offset(), 0);
      EXPECT_TRUE(drawn());
      EXPECT_FALSE(ribbon());
      continue;
    }
    EXPECT_EQ(offset(), 8);
    EXPECT_FALSE(drawn()) << "the row starts transparent";
    clock.advance(std::chrono::milliseconds(120));
    pumpEvents();
    EXPECT_GT(offset(), 0);
    EXPECT_LT(offset(), 8);
    clock.advance(std::chrono::milliseconds(300));  // 35 % of the clock: in place
    pumpEvents();
    EXPECT_EQ(offset(), 0);
    EXPECT_TRUE(drawn());
    clock.advance(std::chrono::milliseconds(180));  // the ribbon spans the row
    pumpEvents();
    EXPECT_TRUE(ribbon());
    clock.advance(std::chrono::milliseconds(700));  // the moment has ended
    pumpEvents();
    EXPECT_FALSE(ribbon());
    EXPECT_EQ(offset(), 0);
    EXPECT_TRUE(rowOf(tab, rider)->data().isNew);  // the "New" chip stays
  }
  setPlatformReduceMotionForTesting(std::nullopt);
  setAnnouncementRecorderForTesting({});
}

// "Team on Discord" folds the team's Discord panel under the season's
// section, closed the first time; the state the user leaves is the one the
// next visit opens with.
TEST_F(MyTeamScreenTest, TheTeamsDiscordPanelFoldsIntoItsRememberedSection) {
  signInAsManager();
  RosterTab* tab = rosterOf(open(1280));
  auto* discord = host->shown<QorCollapsibleSection>("my-team-group-discord");
  ASSERT_NE(discord, nullptr);
  EXPECT_EQ(discord->options().title, "Team on Discord");
  EXPECT_EQ(discord->options().subtitle, "Channels, who is on radio, linked riders");
  EXPECT_TRUE(discord->subtitleShown());
  EXPECT_FALSE(discord->isOpen());
  EXPECT_TRUE(discord->options().card);
  // Nothing of the panel stands open above the roster.
  EXPECT_EQ(host->shown("team-discord-panel-host"), nullptr);
  // After "Season and qualification", before the danger zone.
  auto* scroll = host->shown<QScrollArea>("roster-scroll");
  const auto top = [&](const char* name) {
    auto* w = host->shown(QString::fromLatin1(name));
    return w ? w->mapTo(scroll->widget(), QPoint(0, 0)).y() : -1;
  };
  EXPECT_GT(top("my-team-group-discord"), top("my-team-group-season"));
  EXPECT_GT(top("my-team-group-discord"), top("my-team-roster-label"));
  EXPECT_LT(top("my-team-group-discord"), top("my-team-group-danger"));

  QTest::mouseClick(discord->header(), Qt::LeftButton, {}, discord->header()->rect().center());
  settle();
  EXPECT_TRUE(discord->isOpen());
  EXPECT_NE(host->shown("team-discord-panel-host"), nullptr);
  EXPECT_EQ(prefs.getBool(QStringLiteral("qor_disclosure_open:my_team.discord")), true);
  // A reload keeps the open section and its panel.
  startDetached(tab->reloadAfterAction());
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->list(); }));
  settle();
  EXPECT_EQ(host->shown<QorCollapsibleSection>("my-team-group-discord"), discord);
  EXPECT_TRUE(discord->isOpen());

  // The next run on this device opens it as left.
  host.reset();
  settle();
  DisclosureMemory::instance().resetForTesting();
  rosterOf(open(1280));
  ASSERT_TRUE(waitFor([&] {
    auto* again = host->shown<QorCollapsibleSection>("my-team-group-discord");
    return again && again->isOpen();
  }));
  EXPECT_NE(host->shown("team-discord-panel-host"), nullptr);
}

TEST_F(MyTeamScreenTest, RequestsDuringAPassLeadToExactlyOneMoreSilentPass) {
  signInAsManager();
  MyTeamScreen* screen = open(1280);
  RosterTab* roster = rosterOf(screen);
  const int before = roster->passCount();
  int joined = 0;
  auto ask = [](RosterTab* tab, int* done) -> QCoro::Task<> {
    co_await tab->load(true);
    ++*done;
  };
  startDetached(ask(roster, &joined));  // starts a pass
  startDetached(ask(roster, &joined));  // these three join it
  startDetached(ask(roster, &joined));
  startDetached(ask(roster, &joined));
  // Without the clock: moving virtual time would age the cache and start passes of its own.
  ASSERT_TRUE(waitUntil([&] { return joined == 4; }));  // the joiners ended with the pass they joined
  ASSERT_TRUE(waitUntil([&] { return roster->passCount() == before + 2 && !roster->isLoading(); }));
  // Whatever a third pass would ask has its answer before the count is read.
  ASSERT_TRUE(waitUntil([] { return net::transfersInProgress() == 0; }));
  pumpEvents();
  EXPECT_EQ(roster->passCount(), before + 2);
  EXPECT_FALSE(roster->isLoading());
  EXPECT_TRUE(roster->summary().has_value());
}

class TodayTabTest : public RosterDemoTest {
 protected:
  void TearDown() override {
    host.reset();
    RosterDemoTest::TearDown();
  }
  TodayTab* open() {
    host = std::make_unique<HomeCardHost>([] { return new TodayTab(); }, 900, 900);
    TodayTab* tab = host->card<TodayTab>();
    waitFor([&] { return !tab->isLoading(); });
    settle();
    return tab;
  }
  void setItems(const QJsonArray& rows) { backend.setTable("today_items", rows); }
  static QJsonObject item(const char* key, const char* tier, const char* route = "/my-team") {
    return QJsonObject{{"rider_id", "60000000-0000-4000-8000-000000000001"},
                       {"item_key", key}, {"tier", tier}, {"icon_key", "i"}, {"title", QString::fromLatin1(key)},
                       {"cta_label", "Open"}, {"cta_route", route}};
  }
  std::unique_ptr<HomeCardHost> host;
};

TEST_F(TodayTabTest, OnlyTheNewestLoadApplies) {
  signInAsManager();
  setItems({item("first", "awareness")});
  TodayTab* tab = open();
  ASSERT_EQ(tab->items().size(), 1);
  backend.stallReplies("/rest/v1/rpc/fn_today_items_for_rider", 1);
  startDetached(tab->reload());  // answers with the old list, late
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  setItems({item("second", "actionable"), item("third", "awareness")});
  startDetached(tab->reload());
  ASSERT_TRUE(waitFor([&] { return tab->items().size() == 2; }));
  backend.releaseStalled();
  for (int i = 0; i < 10; ++i) settle();
  ASSERT_EQ(tab->items().size(), 2);
  EXPECT_EQ(tab->items()[0].itemKey, "second");
}

TEST_F(TodayTabTest, AnItemsRouteGoesThroughTheLinkAllowList) {
  signInAsManager();
  setItems({item("outside", "actionable", "https://evil.example/phish"), item("inside", "awareness", "/my-team")});
  open();
  auto* cta = host->shown<QAbstractButton>("today-cta-outside");
  ASSERT_NE(cta, nullptr);
  QTest::mouseClick(cta, Qt::LeftButton, {}, cta->rect().center());
  settle();
  EXPECT_EQ(host->location(), "/");
  // The link led home again: a new page whose tab reads its list anew.
  ASSERT_TRUE(waitFor([&] { return host->shown<QAbstractButton>("today-cta-inside") != nullptr; }));
  auto* inside = host->shown<QAbstractButton>("today-cta-inside");
  QTest::mouseClick(inside, Qt::LeftButton, {}, inside->rect().center());
  ASSERT_TRUE(waitFor([&] { return host->location() == "/my-team"; }));
}

TEST_F(TodayTabTest, SnoozingDropsTheItemAndAFailedSnoozeSaysSo) {
  signInAsManager();
  setItems({item("a", "actionable"), item("b", "awareness")});
  TodayTab* tab = open();
  await(tab->onSnooze(tab->items()[0], SnoozeChoice::week));
  ASSERT_TRUE(waitFor([&] { return tab->items().size() == 1; }));
  EXPECT_EQ(rpcRequests("fn_snooze_today_item").last().json().toObject().value("p_duration_hours").toInt(), 168);
  backend.rpcError("fn_snooze_today_item", 500, "XX000", "down");
  await(tab->onSnooze(tab->items()[0], SnoozeChoice::forever));
  EXPECT_TRUE(rpcRequests("fn_snooze_today_item").last().json().toObject().value("p_duration_hours").isNull());
  EXPECT_EQ(tab->items().size(), 1);
}

TEST_F(TodayTabTest, ComingBackToTheForegroundReloadsOnlyAfterThirtySeconds) {
  signInAsManager();
  setItems({item("a", "actionable")});
  open();
  const auto fetches = [&] { return rpcRequests("fn_today_items_for_rider").size(); };
  const qsizetype before = fetches();
  auto comeBack = [&] {
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::inactive);
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
    settle();
  };
  clock.advance(std::chrono::seconds(10));
  comeBack();
  EXPECT_EQ(fetches(), before);
  clock.advance(std::chrono::seconds(20));
  comeBack();
  EXPECT_TRUE(waitFor([&] { return fetches() == before + 1; }));
  AppLifecycle::instance().setStateForTesting(std::nullopt);
}

// The demo's Stage 4 line-up is urgent until it locks at its deadline; the
// list read after that (coming back to the app) no longer has it, and the
// rest of the list stays.
TEST_F(TodayTabTest, TheLineupItemLeavesWhenTheLineupLocks) {
  QDateTime deadline;
  for (const QJsonValue& v : backend.table(QStringLiteral("stages")))
    if (v.toObject().value("id").toString() == u"40000000-0000-4000-8000-000000000004")
      deadline = QDateTime::fromString(v.toObject().value("lineup_deadline").toString(), Qt::ISODateWithMs);
  ASSERT_TRUE(deadline.isValid());
  signInAsManager();
  TodayTab* tab = open();
  auto* title = host->shown<QorTextLine>("today-title-lineup-stage-4");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Line-up for Stage 4 is submitted");
  EXPECT_NE(host->shown("today-section-URGENT"), nullptr);
  const qsizetype items = tab->items().size();
  const auto fetches = [&] { return rpcRequests("fn_today_items_for_rider").size(); };
  auto comeBackAt = [&](const QDateTime& at) {
    clock.advance(std::chrono::milliseconds(clock.nowDateTime().msecsTo(at)));
    const qsizetype before = fetches();
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::inactive);
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
    // A reload over a shown list is quiet: it has landed once no reply is on its way.
    ASSERT_TRUE(waitFor([&] { return fetches() == before + 1 && !replyOnItsWay() && !tab->isLoading(); }));
    settle();
  };
  comeBackAt(deadline.addSecs(-60));
  EXPECT_NE(host->shown("today-item-lineup-stage-4"), nullptr) << "a minute before the lock it still waits";
  comeBackAt(deadline);
  EXPECT_EQ(host->shown("today-item-lineup-stage-4"), nullptr);
  EXPECT_EQ(host->shown("today-section-URGENT"), nullptr);
  EXPECT_EQ(tab->items().size(), items - 1);
  EXPECT_NE(host->shown("today-item-release-request-elin"), nullptr);
  AppLifecycle::instance().setStateForTesting(std::nullopt);
}

// A failed first load is Today's own view: the error icon in the error
// colour, its title over its text, and "Retry" with a refresh icon; Retry
// shows the kit's spinner while it loads.
TEST_F(TodayTabTest, AFailedFirstLoadShowsTheErrorAndRetryRecovers) {
  signInAsManager();
  backend.failWith("/rest/v1/rpc/fn_today_items_for_rider", 500, R"({"code":"XX000","message":"down"})", 1);
  TodayTab* tab = open();
  EXPECT_TRUE(tab->hasError());
  EXPECT_NE(host->shown("today-error"), nullptr);
  EXPECT_EQ(host->shown<QorStateText>("state-title")->text(), "Could not load Today.");
  EXPECT_EQ(host->shown<QorStateText>("state-icon")->color(), QorColors::error());
  auto* retry = host->shown<QPushButton>("today-retry");
  ASSERT_NE(retry, nullptr);
  EXPECT_FALSE(retry->icon().isNull()) << "the refresh icon";
  QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
  EXPECT_NE(host->shown("today-loading"), nullptr);
  EXPECT_NE(host->shown<QorSpinner>("qor-spinner"), nullptr) << "the spinner, not a line of text";
  ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && !tab->hasError(); }));
  EXPECT_NE(host->shown("today-section-URGENT"), nullptr);
}

// No item is the kit's empty state: the done-task icon, "All caught up." and its text.
TEST_F(TodayTabTest, NoItemsIsTheEmptyStateAllCaughtUp) {
  signInAsManager();
  setItems({});
  open();
  ASSERT_NE(host->shown("today-empty"), nullptr);
  EXPECT_NE(host->shown<QorEmptyState>("qor-empty-state"), nullptr);
  EXPECT_EQ(host->shown<QorStateText>("empty-state-title")->text(), "All caught up.");
  EXPECT_EQ(host->shown<QorStateText>("today-empty-text")->text(),
            "No decisions pending. New ones show up here as they come in.");
}

// One card per item, the whole card tappable: a press beside its button
// opens the item's page. The snooze menu is the kit's three-dot icon.
TEST_F(TodayTabTest, TheWholeCardOpensTheItemAndSnoozeIsTheThreeDotIcon) {
  signInAsManager();
  setItems({item("card", "actionable", "/my-team"), item("late", "urgent")});
  open();
  auto* snooze = host->shown<QPushButton>("today-snooze-card");
  ASSERT_NE(snooze, nullptr);
  EXPECT_TRUE(snooze->text().isEmpty()) << "no character in place of the icon";
  EXPECT_FALSE(snooze->icon().isNull());
  EXPECT_EQ(snooze->accessibleName(), "Snooze");
  auto* card = host->shown<TapTarget>("today-open-card");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isTappable());
  EXPECT_EQ(card->accessibleName(), "card");
  auto* title = host->shown("today-title-card");
  ASSERT_NE(title, nullptr);
  const QPoint onTitle = title->mapTo(card, title->rect().center());
  QTest::mouseClick(card, Qt::LeftButton, {}, onTitle);
  ASSERT_TRUE(waitFor([&] { return host->location() == "/my-team"; }));
}

}  // namespace
}  // namespace qor::test
