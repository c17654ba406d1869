// The recruiting page end to end against the demo league: what the manager
// sees of squad A and of the whole team and what a rider sees, at a phone's
// and a desktop's width; the ideas asked for; each candidate's actions
// (shortlist, mail, offer, squad move) with their busy and failed states.
#include "app/core/routing/app_router.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/team_stats/club/squad_move_sheet.h"
#include "app/features/team_stats/recruiting/recruit_candidate_row.h"
#include "app/features/team_stats/recruiting/recruit_idea_card.h"
#include "app/features/team_stats/recruiting/recruiting_body.h"
#include "app/features/team_stats/recruiting/recruiting_install.h"
#include "app/features/team_stats/recruiting/recruiting_screen.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_loader.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/transfers/views/make_offer_sheet.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/team_stats/team_stats_screen_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace qor::test {
namespace {

// Drives the recruiting page in a real window against the fake backend, signed in as the demo
// manager or a demo rider. A test may first alter an answer, then opens the page, waits for its
// load to end, acts on the widgets shown and checks texts, recorded requests and table rows.
// Faults, held replies, the window and the app router are shared state that TearDown puts back in
// order. Answers to the first load have to be altered before the page is opened, and widgets are
// looked up again after a reload.
const QString kFlyersTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
// One path serves two uses: picking out the recorded requests and choosing which requests the
// backend fails or stalls.
const QString kIdeasCall = QStringLiteral("/rest/v1/rpc/fn_squad_recruit_ideas");
const QString kWatchlist = QStringLiteral("/rest/v1/rider_watchlist");
const QString kOpenDirect = QStringLiteral("/rest/v1/rpc/fn_open_or_create_direct");

class RecruitingScreenTest : public TeamStatsScreenTest {
 protected:
  void SetUp() override {
    TeamStatsScreenTest::SetUp();
    installRecruitingScreen(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The faults go first so that nothing new is held or failed, then the held replies run out
    // while the window still stands. The router is dropped after the window, since the RouterView
    // made in openRouted() is given its address.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    setAppRouterForTesting(nullptr);
    TeamStatsScreenTest::TearDown();
  }
  static QString page(const QString& squad = kHarbourSquadA) { return withSquad("/team-stats/recruiting", squad); }
  RecruitingScreen* open(QSize size = {1280, 1000}, const QString& squad = kHarbourSquadA) {
    RecruitingScreen* s = openPage<RecruitingScreen>(page(squad), QStringLiteral("RecruitingScreen"), size);
    waitLoaded();
    return s;
  }
  // Opens the page through the app's router, which Mail goes on from.
  void openRouted(QSize size = {1280, 1000}) {
    if (window) closeWindow();
    openWindow(size);
    // Has to come before the RouterView, which is given the address of appRouter().
    installSignedInRouter(page());
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
    ASSERT_TRUE(waitFor([&] { return body() != nullptr; }));
    waitLoaded();
  }
  RecruitingBody* body() const { return shown<RecruitingBody>(QStringLiteral("recruiting-body")); }
  void waitLoaded() {
    EXPECT_TRUE(waitFor([&] {
      // A load that failed also counts as ended, which is why
      // AFailedLoadNamesTheIdeasAndRetryOrRefreshLoadsAgain can call open() like the others.
      RecruitingBody* b = body();
      return b && !b->loader()->loadRunning() && !skeletonShown();
    }));
    settle();
  }
  void showWholeTeam(RecruitingScreen* screen) {
    // No squad means the whole team. The settle() after it gives the new load time to start;
    // otherwise waitLoaded() could take the still idle loader for a finished one.
    screen->frame()->select(std::nullopt);
    settle();
    waitLoaded();
  }
  // What the demo's procedure answers, changed by `change` for this test.
  void alterAnswer(const char* procedure, std::function<void(QJsonObject&)> change) {
    const QString name = QString::fromLatin1(procedure);
    // The present handler is copied before onRpc() puts the wrapper in its place, so the demo's
    // own answer is still made and only then changed; altering the same procedure twice would
    // stack the changes.
    FakeRpcHandler original = backend.rpc().handler(name);
    ASSERT_TRUE(static_cast<bool>(original)) << procedure;
    backend.onRpc(name, [original, change](const QJsonObject& args, const FakeRequest& request) {
      FakeReply reply = original(args, request);
      if (reply.status != 200) return reply;
      // Anything but a JSON object would come out empty here, so this helper fits only procedures
      // that answer with an object. The conversation procedure answers with a bare string and is
      // wrapped by hand in its own test.
      QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
      change(answer);
      return FakeReply::json(answer);
    });
  }
  QList<FakeRequest> ideasCalls() const { return backend.requestsTo(kIdeasCall); }
  QString pill(const char* key) const {
    auto* p = shown<TaPill>(QString::fromLatin1(key));
    return p ? p->label() : QStringLiteral("<none>");
  }
  QStringList pills() const {
    QStringList out;
    // No pill row gives an empty list, and hidden pills are left out, so a test can compare the
    // visible labels with a plain list.
    if (QWidget* row = shown(QStringLiteral("recruiting-pills")))
      for (auto* p : row->findChildren<TaPill*>())
        if (p->isVisible()) out << p->label();
    return out;
  }
  // The candidates shown, in order, as "<name> (<pool label>)".
  QStringList candidates() const {
    QStringList out;
    for (auto* row : allShown<RecruitCandidateRow>(QString()))
      out << row->candidate().name + QStringLiteral(" (") + row->findChild<TaPill*>(QStringLiteral("recruit-pool"))->label() +
                 QStringLiteral(")");
    return out;
  }
  RecruitCandidateRow* rowOf(const QString& riderId) const {
    return shown<RecruitCandidateRow>(QStringLiteral("recruit-candidate-") + riderId);
  }
  QPushButton* button(const char* kind, const QString& riderId) const {
    // "move" and kFelix look for "recruit-move-" followed by his id. Null means that no such
    // button is shown, which the tests read as an action not offered.
    return shown<QPushButton>(QStringLiteral("recruit-%1-").arg(QLatin1String(kind)) + riderId);
  }
  // The name prefix leaves out recruiting-wtrl-hire, which is a collapsible section too. The
  // leading idea is shown as the hero and not as a section, so three ideas give two entries here.
  QList<QorCollapsibleSection*> ideaSections() const {
    QList<QorCollapsibleSection*> out;
    for (auto* s : allShown<QorCollapsibleSection>(QString()))
      if (s->objectName().startsWith(QStringLiteral("recruiting-idea-"))) out << s;
    return out;
  }
  // Filtering by team and rider makes the size meaningful: 1 is a rider watched once, 2 would be a
  // duplicate.
  QJsonArray watchRows(const QString& rider) const {
    QJsonArray rows;
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_watchlist")))
      if (v.toObject().value("team_id").toString() == kFlyersTeam && v.toObject().value("rider_id").toString() == rider)
        rows.append(v);
    return rows;
  }
  int watchWrites() const {
    int n = 0;
    for (const FakeRequest& r : backend.requestsTo(kWatchlist))
      if (r.method == "POST") ++n;
    return n;
  }
};

// Three demo riders from different pools: Greta is already watched, Felix rides for the club and
// Hugo looks for a team, so they bring out different sets of buttons.
const QString kGreta = QStringLiteral("50000000-0000-4000-8000-000000000006");
const QString kFelix = QStringLiteral("50000000-0000-4000-8000-000000000005");
const QString kHugo = QStringLiteral("50000000-0000-4000-8000-000000000007");

// Riders who give every role a first choice and a second rider: no gap.
QJsonArray fullCover() {
  // Role by role: two climbers, two sprinters and two time trialists; both classics riders are
  // first choices for puncheur and rouleur, where the baroudeur joins them. Each role ends up
  // covered, so gapRoles() finds nothing.
  QJsonArray riders;
  int n = 0;
  auto add = [&](const char* specialty, QJsonObject raceRoles = {}) {
    // A braced list is evaluated from left to right, so ++n in the id runs before n in the name
    // and both carry the same number.
    riders.append(QJsonObject{{"rider_id", QStringLiteral("r%1").arg(++n)},
                              {"name", QStringLiteral("Rider %1").arg(n)},
                              {"specialty", QString::fromLatin1(specialty)},
                              {"race_roles", raceRoles}});
  };
  for (const char* s : {"climber", "climber", "sprinter", "sprinter", "time_trialist", "time_trialist", "classics"})
    add(s);
  // No specialty makes a domestique, so race history has to: three races give a first choice and
  // one race a back-up.
  add("classics", QJsonObject{{"domestique", 3}});
  add("baroudeur", QJsonObject{{"domestique", 1}});
  return riders;
}

TEST_F(RecruitingScreenTest, TheManagerSeesTheIdeasForSquadAAndForTheWholeTeam) {
  signInAs(kDemoManager);
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    RecruitingScreen* screen = open({width, 1000});
    EXPECT_EQ(textOf("team-stats-title"), QStringLiteral("Recruiting ideas"));
    EXPECT_EQ(textOf("team-stats-subtitle"), QStringLiteral("Built from the squad's gaps. Free agents, riders looking "
                                                            "for a team, your watchlist and your club."));
    EXPECT_EQ(pills(), (QStringList{"Cat B", "Yellow · 18:30 UTC ± 2 h", "Open", "4 open places"}));
    ASSERT_FALSE(ideasCalls().isEmpty());
    // Calls pile up over both widths, so the last one is the one made by the page just opened.
    const QJsonObject asked = ideasCalls().last().json().toObject();
    EXPECT_EQ(asked.value("p_roles").toArray(), (QJsonArray{"domestique", "sprinter", "time_trial"}))
        << "the three most needed roles, most needed first";
    EXPECT_EQ(asked.value("p_squad").toString(), kHarbourSquadA);

    EXPECT_EQ(textOf("recruit-idea-caption"), QStringLiteral("IDEA 1 OF 3 · BIGGEST GAP"));
    EXPECT_EQ(textOf("recruit-idea-title"), QStringLiteral("A second domestique"));
    // The count of 14 is far above the five rows listed below: it tells how many match and not how
    // many are shown.
    EXPECT_EQ(textOf("recruit-idea-matches"),
              QStringLiteral("14 riders match: category B, Open, free at 18:30 UTC on Tuesdays."));
    EXPECT_EQ(candidates(), (QStringList{"Greta Larsen (On your watchlist)", "Sami Petit (On your watchlist)",
                                         "Yara Jansen (On your watchlist)", "Felix Eriksen (In your club)",
                                         "Hugo Costa (Looking for a team)"}));
    EXPECT_FALSE(enabled(QStringLiteral("recruit-shortlist-") + kGreta)) << "already watched";
    EXPECT_TRUE(enabled(QStringLiteral("recruit-shortlist-") + kHugo));
    EXPECT_EQ(button("shortlist", kFelix), nullptr) << "a rider of the club is not shortlisted";
    EXPECT_EQ(button("offer", kFelix), nullptr);
    EXPECT_NE(button("move", kFelix), nullptr);
    EXPECT_NE(button("offer", kHugo), nullptr);

    QStringList sections;
    for (QorCollapsibleSection* s : ideaSections()) {
      sections << s->objectName() + QStringLiteral(": ") + s->options().title + QStringLiteral(" / ") +
                      s->options().subtitle;
      EXPECT_FALSE(s->isOpen()) << "closed at first";
    }
    EXPECT_EQ(sections, (QStringList{"recruiting-idea-sprinter: You lack a sprinter for the flat ZRL rounds / 2 match",
                                     "recruiting-idea-time_trial: Cover for the TTT and the Race of Truth / 1 match"}))
        << sections.join(u'\n').toStdString();
    auto* hire = shown<QorCollapsibleSection>(QStringLiteral("recruiting-wtrl-hire"));
    ASSERT_NE(hire, nullptr);
    EXPECT_FALSE(hire->isOpen());
    EXPECT_EQ(hire->options().subtitle, QStringLiteral("Off · appears only once WTRL allows it"));
    ASSERT_NE(shown<SourceTag>(QStringLiteral("recruiting-source")), nullptr);
    EXPECT_EQ(shown<SourceTag>(QStringLiteral("recruiting-source"))->text(), QStringLiteral("Qorvane Dizuro data"));

    // The whole team: no squad facts, no squad to move a rider into.
    showWholeTeam(screen);
    // A key that is missing would read as undefined, for which isNull() is false, so this also
    // proves that p_squad is sent, as an explicit null.
    EXPECT_TRUE(ideasCalls().last().json().toObject().value("p_squad").isNull());
    EXPECT_EQ(shown("recruiting-pills"), nullptr);
    EXPECT_EQ(textOf("recruit-idea-matches"), QStringLiteral("13 riders match.")) << "no squad facts";
    EXPECT_TRUE(candidates().contains(QStringLiteral("Leon Okafor (Looking for a team)"))) << candidates().join(u'|').toStdString();
    for (RecruitCandidateRow* row : allShown<RecruitCandidateRow>(QString()))
      EXPECT_EQ(button("move", row->candidate().riderId), nullptr) << row->candidate().name.toStdString();
  }
}

TEST_F(RecruitingScreenTest, ARiderSeesWhoTheIdeasAreForAndNothingIsAsked) {
  signInAs(kDemoRider);
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    open({width, 1000});
    EXPECT_EQ(textOf("recruiting-staff-only-text"),
              QStringLiteral("Recruiting ideas are for the team's owner, managers, DS and coach."));
    EXPECT_EQ(shown("recruiting-hero"), nullptr);
    EXPECT_EQ(shown("recruiting-pills"), nullptr);
  }
  // The overview was asked for, which shows that the page did run its load; the missing ideas call
  // is then a decision and not a load that never began.
  EXPECT_TRUE(proceduresCalled().contains(QStringLiteral("fn_team_stats_overview")));
  EXPECT_TRUE(ideasCalls().isEmpty());
  grabAsShown(QStringLiteral("recruiting_rider_1280_dark"));
}

TEST_F(RecruitingScreenTest, ASquadWithoutAGapAsksForNothing) {
  signInAs(kDemoManager);
  alterAnswer("fn_team_stats_overview", [](QJsonObject& o) {
    o.insert("riders", fullCover());
    o.remove("next_round");
  });
  open();
  EXPECT_EQ(textOf("recruiting-no-gap-text"), QStringLiteral("No gap to fill: every role has a first choice or a back-up."));
  EXPECT_TRUE(ideasCalls().isEmpty());
  EXPECT_EQ(shown("recruiting-hero"), nullptr);
  EXPECT_TRUE(ideaSections().isEmpty());
  // Nothing was asked, so the race time is not known to be missing.
  EXPECT_EQ(pills(), (QStringList{"Cat B", "Open"}));
}

TEST_F(RecruitingScreenTest, OnlyTheThreeMostNeededRolesAreAskedAndUnknownIdeasDoNotCount) {
  signInAs(kDemoManager);
  // Six gaps; the answer leads with an idea of a role this app does not know.
  alterAnswer("fn_team_stats_overview", [](QJsonObject& o) {
    // With no riders all six roles are gaps, and with no next round to weigh them they keep role
    // order, so climber, sprinter and time trial are the three sent.
    o.insert("riders", QJsonArray());
    o.remove("next_round");
  });
  alterAnswer("fn_squad_recruit_ideas", [](QJsonObject& o) {
    QJsonArray ideas = o.value("ideas").toArray();
    // Dropped before counting: the caption still says 1 of 3, the climber idea leads, and the two
    // others make up the sections.
    ideas.prepend(QJsonObject{{"role", "mechanic"}, {"matches", 9}, {"in_club", 0}, {"candidates", QJsonArray()}});
    o.insert("ideas", ideas);
    o.insert("open_places", 1);
    // Null is a race time asked for and not entered, which gives its own pill; in the test above
    // no ideas were asked for and the pill is missing altogether.
    o.insert("league_time", QJsonValue());
  });
  open();
  EXPECT_EQ(ideasCalls().last().json().toObject().value("p_roles").toArray(),
            (QJsonArray{"climber", "sprinter", "time_trial"}));
  EXPECT_EQ(textOf("recruit-idea-caption"), QStringLiteral("IDEA 1 OF 3 · BIGGEST GAP"));
  EXPECT_EQ(textOf("recruit-idea-title"), QStringLiteral("You lack a climber for the hilly rounds"));
  EXPECT_EQ(ideaSections().size(), 2);
  EXPECT_EQ(pills(), (QStringList{"Cat B", "Race time: not entered yet", "Open", "1 open place"}));
  EXPECT_EQ(textOf("recruit-idea-matches").endsWith(QStringLiteral(": category B, Open.")), true)
      << textOf("recruit-idea-matches").toStdString();
}

TEST_F(RecruitingScreenTest, WithoutTheRightToManageARiderOfTheClubIsOnlyMailed) {
  signInAs(kDemoManager);
  // Takes away the right to move riders only; offers follow another rule, as Hugo's offer button
  // below shows.
  alterAnswer("fn_team_squads", [](QJsonObject& o) { o.insert("can_manage", false); });
  open();
  RecruitCandidateRow* felix = rowOf(kFelix);
  // The row has to exist first, since button() also returns null when the whole row is missing.
  ASSERT_NE(felix, nullptr);
  EXPECT_EQ(button("move", kFelix), nullptr);
  EXPECT_EQ(button("offer", kFelix), nullptr) << "even though the user may make offers";
  EXPECT_EQ(button("shortlist", kFelix), nullptr);
  EXPECT_NE(button("mail", kFelix), nullptr);
  EXPECT_NE(button("offer", kHugo), nullptr);
}

TEST_F(RecruitingScreenTest, ShortlistingPutsTheRiderOnTheWatchlistAndReloadsKeepingOpenSections) {
  signInAs(kDemoManager);
  open();
  auto* sprinter = shown<QorCollapsibleSection>(QStringLiteral("recruiting-idea-sprinter"));
  ASSERT_NE(sprinter, nullptr);
  QTest::mouseClick(sprinter->header(), Qt::LeftButton);
  settle();
  ASSERT_TRUE(sprinter->isOpen());
  const int loads = ideasCalls().size();

  button("shortlist", kHugo)->click();
  // Waiting for the new request comes before waitLoaded(), which could otherwise find the page
  // idle before the reload has begun.
  ASSERT_TRUE(waitFor([&] { return ideasCalls().size() == loads + 1; }));
  waitLoaded();
  EXPECT_EQ(watchRows(kHugo).size(), 1);
  EXPECT_EQ(snackText(), QStringLiteral("Hugo Costa is on your watchlist."));
  EXPECT_FALSE(snackIsFailure());
  RecruitCandidateRow* hugo = rowOf(kHugo);
  ASSERT_NE(hugo, nullptr);
  EXPECT_EQ(hugo->findChild<TaPill*>(QStringLiteral("recruit-pool"))->label(), QStringLiteral("On your watchlist"));
  EXPECT_FALSE(hugo->shortlistButton()->isEnabled());
  EXPECT_TRUE(shown<QorCollapsibleSection>(QStringLiteral("recruiting-idea-sprinter"))->isOpen())
      << "the reload keeps the open section";
}

TEST_F(RecruitingScreenTest, ShortlistingARiderSomeoneWatchedMeanwhileKeepsTheirNote) {
  signInAs(kDemoManager);
  open();
  // Another manager watched Hugo with a note after this page had loaded.
  QJsonArray rows = backend.table(QStringLiteral("rider_watchlist"));
  // Written straight into the table, so the page still shows Hugo as free to shortlist and sends
  // its request.
  rows.append(QJsonObject{{"team_id", kFlyersTeam}, {"rider_id", kHugo}, {"marked_by", QStringLiteral("60000000-0000-4000-8000-000000000001")},
                          {"note", "Fast finisher"}, {"marked_at", "2026-12-30T10:00:00Z"}});
  backend.setTable(QStringLiteral("rider_watchlist"), rows);
  button("shortlist", kHugo)->click();
  ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Hugo Costa is on your watchlist."); }));
  waitLoaded();
  const QJsonArray hugo = watchRows(kHugo);
  // One row with the old note means that the request neither added a second row nor overwrote the
  // first.
  ASSERT_EQ(hugo.size(), 1);
  EXPECT_EQ(hugo[0].toObject().value("note"), QJsonValue("Fast finisher"));
}

TEST_F(RecruitingScreenTest, AFailedShortlistSaysSoAndTheButtonComesBack) {
  signInAs(kDemoManager);
  open();
  // Set after open(), so the page loads normally; the count of 1 lets the fault hit a single
  // request.
  backend.failWith(kWatchlist, 500, kServerDown, 1);
  const int loads = ideasCalls().size();
  button("shortlist", kHugo)->click();
  ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Could not add to the watchlist."); }));
  settle();
  EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
  EXPECT_TRUE(watchRows(kHugo).isEmpty());
  EXPECT_EQ(ideasCalls().size(), loads) << "nothing changed: no reload";
  EXPECT_TRUE(enabled(QStringLiteral("recruit-shortlist-") + kHugo));
}

TEST_F(RecruitingScreenTest, ASecondShortlistTapWhileTheFirstRunsSendsNothing) {
  signInAs(kDemoManager);
  open();
  // Holding the reply keeps the first request running for as long as the test needs to try again.
  backend.stallReplies(kWatchlist);
  button("shortlist", kHugo)->click();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(enabled(QStringLiteral("recruit-shortlist-") + kHugo));
  body()->shortlist(rowOf(kHugo)->candidate());  // even past the disabled button
  usePalette(true);  // a rebuild of the rows keeps the busy state
  EXPECT_FALSE(enabled(QStringLiteral("recruit-shortlist-") + kHugo));
  settle();
  // A second request would be held as well and raise the count to 2.
  EXPECT_EQ(backend.stalledCount(), 1);
  // Cleared before the release, so that requests on this path made by later steps are answered at
  // once.
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Hugo Costa is on your watchlist."); }));
  waitLoaded();
  EXPECT_EQ(watchWrites(), 1);
}

TEST_F(RecruitingScreenTest, MailOpensTheConversationOnceAndGoesToIt) {
  signInAs(kDemoManager);
  QString conversation;
  FakeRpcHandler original = backend.rpc().handler(QStringLiteral("fn_open_or_create_direct"));
  ASSERT_TRUE(static_cast<bool>(original));
  backend.onRpc(QStringLiteral("fn_open_or_create_direct"),
                [original, &conversation](const QJsonObject& args, const FakeRequest& request) {
                  FakeReply reply = original(args, request);
                  // The answer is a bare JSON string, while QJsonDocument holds an array or object
                  // at its top; the brackets turn it into an array of one.
                  conversation = QJsonDocument::fromJson("[" + reply.body + "]").array().first().toString();
                  return reply;
                });
  openRouted();
  backend.stallReplies(kOpenDirect);
  button("mail", kHugo)->click();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(enabled(QStringLiteral("recruit-mail-") + kHugo)) << "busy while the conversation opens";
  // Calls the body past the disabled button, so the guard against a second request has to sit in
  // the body itself.
  body()->mail(rowOf(kHugo)->candidate());
  settle();
  EXPECT_EQ(backend.stalledCount(), 1);
  backend.clearFaults();
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation().startsWith(QStringLiteral("/mail")); }));
  EXPECT_EQ(backend.requestsTo(kOpenDirect).size(), 1);
  EXPECT_EQ(backend.requestsTo(kOpenDirect).first().json().toObject().value("p_other").toString(), kHugo);
  ASSERT_FALSE(conversation.isEmpty());
  // The id caught from the backend's own answer proves that the page goes to the conversation just
  // opened and not merely to the mail page.
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/mail?thread=") + conversation);
  EXPECT_FALSE(appRouter().canPop()) << "the page was replaced";
}

TEST_F(RecruitingScreenTest, AFailedMailSaysSoAndStays) {
  signInAs(kDemoManager);
  openRouted({600, 1000});
  backend.failWith(kOpenDirect, 500, kServerDown, 1);
  button("mail", kHugo)->click();
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("Could not open a conversation with Hugo Costa."));
  EXPECT_EQ(appRouter().currentLocation(), page());
  EXPECT_TRUE(enabled(QStringLiteral("recruit-mail-") + kHugo));
}

TEST_F(RecruitingScreenTest, OfferAndProposeAMoveOpenTheirSheetsForTheRider) {
  signInAs(kDemoManager);
  open({600, 1000});
  button("offer", kHugo)->click();
  settle();
  ASSERT_NE(topLayer(), nullptr);
  auto* offer = topLayer()->findChild<MakeOfferSheet*>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(textOf("offer-rider-name"), QStringLiteral("Hugo Costa"));
  EXPECT_EQ(textOf("offer-rider-facts"), QStringLiteral("Sprinter"));
  expectLayerFits(QStringLiteral("recruiting_offer_600"));
  topLayer()->close();
  settle();

  button("move", kFelix)->click();
  settle();
  ASSERT_NE(topLayer(), nullptr);
  auto* move = topLayer()->findChild<SquadMoveSheet*>();
  ASSERT_NE(move, nullptr);
  // The sheet comes with both ends filled in: Felix as the rider and the squad the page was opened
  // for as the target.
  EXPECT_EQ(move->rider(), std::optional<QString>(kFelix));
  ASSERT_TRUE(move->target().has_value());
  EXPECT_EQ(move->target()->id, kHarbourSquadA);
  expectLayerFits(QStringLiteral("recruiting_move_600"));
}

TEST_F(RecruitingScreenTest, AFailedLoadNamesTheIdeasAndRetryOrRefreshLoadsAgain) {
  signInAs(kDemoManager);
  // Set before open(), unlike the other failures, since the first load itself has to fail; with a
  // count of 1 the retry gets a real answer.
  backend.failWith(kIdeasCall, 500, kServerDown, 1);
  open();
  EXPECT_EQ(shown("recruiting-hero"), nullptr) << "nothing is made up";
  EXPECT_TRUE(textOf("load-error-text").contains(QStringLiteral("the recruiting ideas")))
      << textOf("load-error-text").toStdString();
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([&] { return shown("recruiting-hero") != nullptr; }));
  const int loads = ideasCalls().size();
  auto* refresh = shown<QorRefreshButton>(QStringLiteral("team-stats-refresh"));
  ASSERT_NE(refresh, nullptr);
  refresh->trigger();
  ASSERT_TRUE(waitFor([&] { return ideasCalls().size() == loads + 1; })) << "Refresh reads the ideas again";
}

TEST_F(RecruitingScreenTest, ThePageReadsWellAtEveryWidthInBothPalettes) {
  signInAs(kDemoManager);
  for (int width : {600, 900, 1400}) {
    for (bool light : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << (light ? " light" : " dark"));
      usePalette(light);
      // The palette is chosen before the page is built; the height of 2400 leaves room for the
      // opened sections in the picture.
      open({width, 2400});
      for (QorCollapsibleSection* s : ideaSections()) QTest::mouseClick(s->header(), Qt::LeftButton);
      QTest::mouseClick(shown<QorCollapsibleSection>(QStringLiteral("recruiting-wtrl-hire"))->header(), Qt::LeftButton);
      settle();
      // Moves the test's clock on so that timed changes started by the clicks can end before
      // anything is measured or grabbed.
      clock.advance(std::chrono::milliseconds(400));
      settle();
      // Nothing runs past the page's right edge.
      QWidget* content = shown(QStringLiteral("recruiting-content"));
      ASSERT_NE(content, nullptr);
      for (QWidget* w : content->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        // Maps the widget's right edge into the content's coordinates. In a content 600 wide, a
        // widget at 20 with width 580 ends at 600 and passes; one pixel more fails.
        EXPECT_LE(w->mapTo(content, QPoint(w->width(), 0)).x(), content->width()) << w->objectName().toStdString();
      }
      grabAsShown(QStringLiteral("recruiting_manager_%1_%2").arg(width).arg(light ? "light" : "dark"));
    }
  }
}

}  // namespace
}  // namespace qor::test
