// The team stats overview end to end against the demo league (Harbour
// Flyers, squads A and B): what the manager and a rider see of squad A and of
// the whole team at a phone's and a desktop's width, which reads one load
// sends and which of them may fail without failing the page, and where its
// cards lead.
#include "app/core/routing/app_router.h"
#include "app/core/widgets/disclosure/qor_summary_card.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/team_stats/overview/overview_install.h"
#include "app/features/team_stats/overview/overview_screen.h"
#include "app/features/team_stats/overview/overview_view.h"
#include "app/features/team_stats/views/ta_radar.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/team_stats/team_stats_screen_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace qor {
// Runs the overview page against a fake backend and checks both what is on screen and which
// requests were sent. A test signs in first, then opens the page; the fixture's open waits until
// the data for the wanted choice, or the error view, is there. Small readers then turn the visible
// cards into text and filter the recorded requests by path. The set-up registers the overview's
// own install alone, and the two tests at the end clear the registry and install the whole feature
// instead. The declaration here lets them call that installer.
void installTeamStatsFeature(FeatureRegistry&);
}

namespace qor::test {
namespace {

// These paths serve two purposes: they are compared whole with the path of a recorded request, and
// they tell the fake backend which read to fail.
const QString kOverviewRpc = QStringLiteral("/rest/v1/rpc/fn_team_stats_overview");
const QString kStandingsRpc = QStringLiteral("/rest/v1/rpc/fn_squad_standings_history");
const QString kAttendanceRpc = QStringLiteral("/rest/v1/rpc/fn_squad_attendance");
const QString kRecruitRpc = QStringLiteral("/rest/v1/rpc/fn_squad_recruit_ideas");

// Window coordinates make widgets with different parents comparable, which the checks for "same
// line", "below" and "above" depend on.
QRect placeOf(QWidget* w) {
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// What a summary card shows: its figures as "LABEL=value" and its line.
struct CardText {
  QStringList figures;
  QString line;
};

class TeamStatsOverviewScreenTest : public TeamStatsScreenTest {
 protected:
  // The base set-up has to come first; the overview is then added to the shared registry.
  void SetUp() override {
    TeamStatsScreenTest::SetUp();
    installTeamStatsOverview(FeatureRegistry::instance());
  }
  // The router is a global that one test replaces, so it is reset here, before the base fixture
  // takes down what that test built.
  void TearDown() override {
    setAppRouterForTesting(nullptr);
    TeamStatsScreenTest::TearDown();
  }
  // An empty squad string stands for the whole team. The result is null when the page did not
  // open. The waits use EXPECT because gtest's ASSERT macros work only in functions that return
  // void, so callers check overview() themselves.
  TeamStatsScreen* open(QSize size = {1280, 1000}, const QString& squad = kHarbourSquadA) {
    const QString location = squad.isEmpty() ? QStringLiteral("/team-stats") : withSquad("/team-stats", squad);
    auto* screen = openPage<TeamStatsScreen>(location, QStringLiteral("TeamStatsScreen"), size);
    if (!screen) return nullptr;
    // Without a squad in the route the frame picks one; the whole team is a choice of the switcher.
    // The reads a test looks at are then the whole team's.
    if (squad.isEmpty()) {
      // The first load must be finished before the requests are cleared, or its late reads would
      // mix with the whole team's.
      EXPECT_TRUE(waitFor([this] { return overview() != nullptr; }));
      backend.clearRequests();
      screen->frame()->select(std::nullopt);
    }
    // The overview of the squad picked first may still be on screen after the switch, so being
    // visible is not enough. With an empty squad string the data must hold no squad, otherwise it
    // must hold one. The error view also ends the wait, which lets tests of a failed load use the
    // same helper.
    EXPECT_TRUE(waitFor([&] {
      return (overview() != nullptr && overview()->data().overview.squad.has_value() != squad.isEmpty()) ||
             shown("load-error-view") != nullptr;
    }));
    settle();
    return screen;
  }
  TeamStatsOverviewView* overview() const { return shown<TeamStatsOverviewView>(QStringLiteral("team-stats-overview")); }
  // The keys of the summary cards shown, in their order.
  QStringList cardKeys() const {
    QStringList keys;
    // Cuts off "team-stats-card-", which is 16 characters long, so "team-stats-card-standings"
    // becomes "standings".
    for (QorSummaryCard* card : allShown<QorSummaryCard>(QString())) keys << card->objectName().mid(16);
    return keys;
  }
  // A card that is not shown gives "<no card>", so it cannot be mistaken for a card without
  // figures.
  CardText card(const char* key) const {
    CardText out;
    auto* c = shown<QorSummaryCard>(QStringLiteral("team-stats-card-") + QLatin1String(key));
    if (!c) return {{QStringLiteral("<no card>")}, {}};
    for (QWidget* figure : c->findChildren<QWidget*>(QStringLiteral("qor-summary-figure"))) {
      const QList<QorTextLine*> lines = figure->findChildren<QorTextLine*>();
      // The value is the first text line of a figure and the label the second, so they are swapped
      // to read "LABEL=value". A figure with another number of lines is left out, which shows up
      // as a wrong count.
      if (lines.size() == 2) out.figures << lines[1]->text() + u'=' + lines[0]->text();
    }
    if (auto* line = c->findChild<QorStateText*>(QStringLiteral("qor-summary-card-summary"))) out.line = line->text();
    return out;
  }
  // Covers just what the backend has recorded since its requests were last cleared, and open
  // clears them when it switches to the whole team.
  QList<FakeRequest> calls(const QString& path) const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : backend.requests())
      if (r.path == path) out << r;
    return out;
  }
};

// Manager, squad A, four widths in two palettes. The palette is set before the page is opened, so
// each page is built in the colours it is pictured in.
TEST_F(TeamStatsOverviewScreenTest, TheManagerSeesSquadAWithEveryCardAtBothWidths) {
  signInAs(kDemoManager);
  for (int width : {600, 900, 1280, 1400}) {
    for (bool light : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << (light ? " light" : " dark"));
      usePalette(light);
      open({width, 1500});
      ASSERT_NE(overview(), nullptr);
      EXPECT_EQ(textOf("team-stats-title"), QStringLiteral("Team stats"));
      EXPECT_EQ(textOf("team-stats-subtitle"),
                QStringLiteral("What the squad is good at, where it is thin, and who could fill the gap."));
      EXPECT_NE(shown("team-stats-squad-badge"), nullptr);
      EXPECT_EQ(textOf("team-stats-race-note"), QStringLiteral("· 5 race each Tuesday"));
      EXPECT_EQ(textOf("team-stats-shape-caption"), QStringLiteral("TEAM SHAPE · 6 RIDERS"));
      EXPECT_EQ(textOf("team-stats-verdict"), QStringLiteral("Built for short punchy climbs and long flat pulls. No domestique."));
      EXPECT_NE(shown<TaRadar>("team-stats-radar"), nullptr);
      EXPECT_EQ(cardKeys(), QStringList({"strengths", "recruiting", "attendance", "standings"}));
      EXPECT_EQ(card("standings").figures.size(), 3) << "not compact at 600";

      const QList<QorSummaryCard*> cards = allShown<QorSummaryCard>(QString());
      ASSERT_EQ(cards.size(), 4);
      const int gridWidth = shown("team-stats-cards")->width();
      // The grid's own width decides the columns, not the window's, so the expected layout is
      // derived from what was measured. At 640 two cards share the line as (640 - 16) / 2 = 312
      // each.
      if (gridWidth >= 640) {
        EXPECT_EQ(placeOf(cards[0]).top(), placeOf(cards[1]).top()) << "two a line";
        EXPECT_EQ(cards[0]->width(), (gridWidth - 16) / 2);
        // QRect::right() is left + width - 1, so a further 1 is taken off to get the true gap of
        // 16.
        EXPECT_EQ(placeOf(cards[1]).left() - placeOf(cards[0]).right() - 1, 16);
      } else {
        EXPECT_GT(placeOf(cards[1]).top(), placeOf(cards[0]).bottom()) << "one a line below 640";
        EXPECT_EQ(cards[0]->width(), gridWidth);
      }
      grabAsShown(QStringLiteral("overview_manager_%1_%2").arg(width).arg(light ? "light" : "dark"));
    }
  }
  // Reads the page left open by the last round of the loops.
  EXPECT_EQ(card("recruiting").line, QStringLiteral("Top idea: a sprinter for the flat rounds"));
}

TEST_F(TeamStatsOverviewScreenTest, ARiderSeesNoRecruitingAndNoRiderNamedAndNeverAsksForIdeas) {
  signInAs(kDemoRider);
  for (int width : {600, 1280}) {
    for (const QString& squad : {kHarbourSquadA, QString()}) {
      SCOPED_TRACE(testing::Message() << width << " " << squad.toStdString());
      open({width, 1400}, squad);
      ASSERT_NE(overview(), nullptr);
      // The standings card goes with a squad and is absent for the whole team. The recruiting card
      // is absent in both cases, since a rider is not staff.
      EXPECT_EQ(cardKeys(), squad.isEmpty() ? QStringList({"strengths", "attendance"})
                                            : QStringList({"strengths", "attendance", "standings"}));
      EXPECT_EQ(shown("team-stats-see-fit"), nullptr);
      // In the attendance line " by " stands directly before the rider's name, so its absence
      // means nobody is named.
      EXPECT_FALSE(card("attendance").line.contains(QStringLiteral(" by "))) << card("attendance").line.toStdString();
      grabAsShown(QStringLiteral("overview_rider_%1_%2").arg(width).arg(squad.isEmpty() ? "team" : "a"));
    }
  }
  // The attendance reads prove that requests were recorded at all; without that check an empty log
  // would also pass as "no ideas asked for".
  EXPECT_TRUE(calls(kRecruitRpc).isEmpty());
  EXPECT_FALSE(calls(kAttendanceRpc).isEmpty());
}

TEST_F(TeamStatsOverviewScreenTest, TheWholeTeamHasNoSquadBadgeNoStandingsCardAndAsksForNoStandings) {
  signInAs(kDemoManager);
  open({1280, 1400}, QString());
  ASSERT_NE(overview(), nullptr);
  EXPECT_EQ(shown("team-stats-squad-badge"), nullptr);
  EXPECT_EQ(shown("team-stats-race-note"), nullptr);
  EXPECT_EQ(cardKeys(), QStringList({"strengths", "recruiting", "attendance"}));
  // Reads for the squad the frame picked first are cleared inside open, so a standings read found
  // here could come only from the whole team's load.
  EXPECT_TRUE(calls(kStandingsRpc).isEmpty());
  grabAsShown(QStringLiteral("overview_manager_team"));
}

TEST_F(TeamStatsOverviewScreenTest, StaffAskForIdeasForAtMostThreeRolesBesidesDomestique) {
  signInAs(kDemoManager);
  open();
  const QList<FakeRequest> asked = calls(kRecruitRpc);
  // One load sends a single ideas request that carries its roles together, not one request per
  // role. The ASSERT also guards the index below.
  ASSERT_EQ(asked.size(), 1);
  const QJsonArray roles = QJsonDocument::fromJson(asked[0].body).object().value(u"p_roles").toArray();
  EXPECT_GE(roles.size(), 1);
  EXPECT_LE(roles.size(), 3);
  EXPECT_FALSE(roles.contains(QStringLiteral("domestique"))) << asked[0].body.toStdString();
  // value(0) gives a default request when none was sent, so the check below fails with a readable
  // difference instead of reading past the list. The window must be sent as text: toString() on a
  // JSON number would give an empty string.
  const QJsonObject attendance = QJsonDocument::fromJson(calls(kAttendanceRpc).value(0).body).object();
  EXPECT_EQ(attendance.value(u"p_window").toString(), QStringLiteral("10"));
}

TEST_F(TeamStatsOverviewScreenTest, AFailedSideReadOnlyEmptiesItsCard) {
  signInAs(kDemoManager);
  open();
  // The texts of a load without faults are the yardstick for the cards that must not change. The
  // check that strengths has figures keeps that comparison from passing on two empty lists.
  const CardText strengths = card("strengths");
  const CardText attendance = card("attendance");
  const CardText recruiting = card("recruiting");
  ASSERT_FALSE(strengths.figures.isEmpty());

  struct Case {
    QString failing;
    const char* emptied;
    CardText empty;
  };
  // Built while the good page is still open. The standings label is taken from it, since the
  // squad's name must survive a failed read: "NAME=value" is cut at the first "=" and given a
  // dash. The third recruiting figure is kept as it was, because the watchlist count does not come
  // from the ideas read.
  const QList<Case> cases{
      {kStandingsRpc, "standings",
       {{QStringLiteral("%1=—").arg(card("standings").figures.value(0).section(u'=', 0, 0)), "POINTS=—", "LAST RACE=—"},
        QStringLiteral("Appears when the squad has a ZRL round")}},
      {kAttendanceRpc, "attendance",
       {{"RODE WHEN PICKED=—", "ANSWERED=—", "NO-SHOWS=0"}, QStringLiteral("Appears after the first race")}},
      {kRecruitRpc, "recruiting",
       {{"IDEAS=0", "RIDERS WHO FIT=0", recruiting.figures.value(2)}, QStringLiteral("No gap to fill right now")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing.toStdString());
    // The previous case's fault is removed first, so exactly one read fails per round.
    backend.clearFaults();
    backend.failWith(c.failing, 500, kServerDown);
    open();
    ASSERT_NE(overview(), nullptr) << "the page stands";
    EXPECT_EQ(shown("load-error-view"), nullptr);
    EXPECT_EQ(snackText(), QString()) << "silently";
    EXPECT_EQ(card(c.emptied).figures, c.empty.figures);
    EXPECT_EQ(card(c.emptied).line, c.empty.line);
    EXPECT_EQ(card("strengths").figures, strengths.figures) << "the rest stays";
    // The attendance line is compared except in the case that empties it.
    if (QString::fromLatin1(c.emptied) != u"attendance") {
      EXPECT_EQ(card("attendance").line, attendance.line);
    }
    if (QString::fromLatin1(c.emptied) == u"recruiting") {
      EXPECT_EQ(shown("team-stats-see-fit"), nullptr);
    }
  }
}

TEST_F(TeamStatsOverviewScreenTest, AFailedOverviewShowsTheErrorAndRetryLoadsAgain) {
  signInAs(kDemoManager);
  // The fault covers one request, which is why the retry below succeeds without clearing it.
  backend.failWith(kOverviewRpc, 500, kServerDown, 1);
  open();
  EXPECT_EQ(overview(), nullptr) << "no data is made up";
  EXPECT_TRUE(textOf("load-error-text").contains(QStringLiteral("team stats"))) << textOf("load-error-text").toStdString();
  // The side reads wait for the overview, so its failure must leave them unsent.
  EXPECT_TRUE(calls(kAttendanceRpc).isEmpty()) << "nothing else is read without the overview";
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([this] { return overview() != nullptr; }));
  EXPECT_EQ(cardKeys().size(), 4);
}

// At 480 a card keeps the first two of its three figures, so strengths loses its average age and
// standings its last race. At 600 the manager test still finds three, so the limit lies between
// the two widths.
TEST_F(TeamStatsOverviewScreenTest, ACompactWindowShowsTwoFiguresACardAndTheRadarAboveTheText) {
  signInAs(kDemoManager);
  open({480, 1600});
  ASSERT_NE(overview(), nullptr);
  for (const char* key : {"strengths", "recruiting", "attendance", "standings"})
    EXPECT_EQ(card(key).figures.size(), 2) << key;
  EXPECT_TRUE(card("strengths").figures.value(0).startsWith(QStringLiteral("ROLES COVERED=")));
  EXPECT_TRUE(card("strengths").figures.value(1).startsWith(QStringLiteral("THIN=")));
  EXPECT_TRUE(card("standings").figures.value(1).startsWith(QStringLiteral("POINTS=")));
  auto* radar = shown<TaRadar>("team-stats-radar");
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(radar->sizeHint(), QSize(240, 240));
  EXPECT_LT(placeOf(radar).bottom(), placeOf(shown("team-stats-verdict")).top());
  grabAsShown(QStringLiteral("overview_manager_compact"));
}

// Through the app's router: each card opens its page on top of the overview,
// on the same squad.
TEST_F(TeamStatsOverviewScreenTest, ACardOrTheFitActionPushesItsPageOnTheSameSquad) {
  // Taps lead to other pages of the feature, so the overview registered by the set-up is replaced
  // by the full installation. This has to happen before the router is installed and the first page
  // is built.
  FeatureRegistry::instance().clear();
  installTeamStatsFeature(FeatureRegistry::instance());
  signInAs(kDemoManager);
  const QString home = withSquad("/team-stats", kHarbourSquadA);
  // "/team-stats" is 11 characters long, so what remains is the query with the squad; it is added
  // to each expected path to prove that the squad is carried along.
  const QString query = home.mid(11);
  openWindow({1280, 1400});
  installSignedInRouter(home);
  // The window is the parent and so owns the view.
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  ASSERT_TRUE(waitFor([this] { return overview() != nullptr; }));
  settle();

  // Recruiting is reached in two ways, by its card and by the action for riders who fit, and both
  // must end on the same route.
  const QList<std::pair<QString, QString>> taps{
      {QStringLiteral("team-stats-card-strengths"), QStringLiteral("/team-stats/strengths")},
      {QStringLiteral("team-stats-card-recruiting"), QStringLiteral("/team-stats/recruiting")},
      {QStringLiteral("team-stats-card-attendance"), QStringLiteral("/team-stats/attendance")},
      {QStringLiteral("team-stats-card-standings"), QStringLiteral("/team-stats/standings")},
      {QStringLiteral("team-stats-see-fit"), QStringLiteral("/team-stats/recruiting")},
  };
  for (const auto& [key, path] : taps) {
    SCOPED_TRACE(key.toStdString());
    // Also waits for the way back from the previous tap, as the target can be clicked only once
    // the overview is shown again.
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == home && shown(key) != nullptr; }));
    QWidget* target = shown(key);
    // The fit action's key may sit on a wrapper instead of the button; the click then has to go to
    // the button inside it.
    if (auto* button = qobject_cast<QPushButton*>(target); !button && key == u"team-stats-see-fit")
      target = target->findChild<QPushButton*>();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() != home; }));
    EXPECT_EQ(appRouter().currentLocation(), path + query);
    // Being able to pop shows that the page was pushed and did not replace the overview; going
    // back then restores the start for the next tap.
    EXPECT_TRUE(appRouter().canPop()) << "on top of the overview";
    appRouter().handleBack();
    settle();
  }
}

// Every route has its screen: the overview offers each of its cards.
TEST_F(TeamStatsOverviewScreenTest, EveryCardOfTheOverviewIsOffered) {
  // Swaps the overview registered by the set-up for the whole feature, but opens the page
  // directly, without the app's router.
  FeatureRegistry::instance().clear();
  installTeamStatsFeature(FeatureRegistry::instance());
  signInAs(kDemoManager);
  open();
  ASSERT_NE(overview(), nullptr);
  EXPECT_TRUE(cardKeys().contains(QStringLiteral("recruiting")));
  EXPECT_TRUE(cardKeys().contains(QStringLiteral("strengths")));
  EXPECT_TRUE(cardKeys().contains(QStringLiteral("standings")));
}

}  // namespace
}  // namespace qor::test
