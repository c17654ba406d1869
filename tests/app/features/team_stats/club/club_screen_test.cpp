// The club page over the demo league (Harbour Flyers: squads A and B, Dario
// Gallo on loan from B to A, Felix Eriksen's move to A waiting), through the
// app's router and the real service against the local backend: what staff
// see, the writes of the moves list, a proposal sent through the move sheet,
// the squad sheets it opens and how it looks.
#include "app/features/team_stats/club/club_screen.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/team_stats/club/club_body.h"
#include "app/features/team_stats/club/squad_move_sheet.h"
#include "app/features/team_stats/club/wtrl_link_sheet.h"
#include "app/features/team_stats/state/team_stats_state.h"
#include "lib/base/prefs.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
// Declared by hand, so the parameter list and namespace must match the definition; a difference
// shows up only when linking.
void installTeamStatsFeature(FeatureRegistry&);
}

namespace qor::test {
namespace {

// Ids of demo league records. They have to match what loadDemoLeague() provides, and the tests
// also build widget names from them, such as "club-squad-" followed by kSquadA.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kSquadA = QStringLiteral("78000000-0000-4000-8000-000000000001");
const QString kSquadB = QStringLiteral("78000000-0000-4000-8000-000000000002");
const QString kDario = QStringLiteral("50000000-0000-4000-8000-000000000003");
// The id of Felix's waiting move, not of Felix himself; kFelix is the rider.
const QString kFelixMove = QStringLiteral("7b000000-0000-4000-8000-000000000002");
const QString kFelix = QStringLiteral("50000000-0000-4000-8000-000000000005");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");

// Gives the full request path, so "fn_club_overview" becomes "/rest/v1/rpc/fn_club_overview".
// calls() compares whole paths, so the name must be exact.
QString rpc(const char* name) {
  return QStringLiteral("/rest/v1/rpc/") + QLatin1String(name);
}

// Tests act on widgets by object name and then look at two things: what the page shows and which
// requests the backend recorded. The registry, the team stats memory, the router, the palette and
// the motion setting are shared by the whole process, so TearDown has to put each of them back for
// the next test.
class ClubScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    TeamStatsMemory::instance().resetForTesting();
    // Cleared before installing, so that entries left by an earlier test do not stay beside the
    // ones added here.
    FeatureRegistry::instance().clear();
    installTeamStatsFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // Faults go first and held replies are released next, so that settle() can finish pending work
    // while the window and the router still exist.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    // The router goes only after the window is closed, because the RouterView in that window was
    // built on it.
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    TeamStatsMemory::instance().resetForTesting();
    setPlatformReduceMotionForTesting(std::nullopt);
    // The rendering test ends in the light palette. Activating the dark one changes the colours,
    // and notify() then tells the listeners.
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Signs the manager in and opens "/club" through the app's router.
  void open(QSize size = {1280, 1000}) {
    // Set before the window is made, so the page is built with reduced motion from the start.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    signInAs("manager@demo.qorvane.test");
    openWindow(size);
    // The router has to be installed before the RouterView below, which takes appRouter() in its
    // constructor.
    installSignedInRouter(QStringLiteral("/club"));
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
    // The body shows that the page has been built; waitIdle() then waits for its load to end. A
    // fatal failure in a helper like this returns from the helper only, and the calling test goes
    // on.
    ASSERT_TRUE(waitFor([&] { return body() != nullptr; }));
    waitIdle();
  }
  // Searches the window on each call instead of keeping a pointer, and skips hidden screens. Null
  // means that no club screen is visible.
  ClubScreen* screen() const {
    for (auto* s : window->findChildren<ClubScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // Null until a visible body exists, which is what open() waits for.
  ClubBody* body() const {
    for (auto* b : window->findChildren<ClubBody*>())
      if (b->isVisible()) return b;
    return nullptr;
  }
  // Passes at once when no load is running, so it cannot prove by itself that a reload took place.
  // Tests that need that proof also compare the number of fn_club_overview calls.
  void waitIdle() {
    ASSERT_TRUE(waitFor([&] { return screen() && screen()->loader() && !screen()->loader()->loadRunning(); }));
    settle();
  }
  QorCollapsibleSection* section(const QString& key) const { return shown<QorCollapsibleSection>(key); }
  // Toggles only a closed section, since toggling an open one would close it. That makes it
  // harmless to call again after a reload or a resize.
  void openSection(const QString& key) {
    QorCollapsibleSection* s = section(key);
    ASSERT_NE(s, nullptr) << key.toStdString();
    if (!s->isOpen()) s->toggle();
    settle();
  }
  void waitForLayer() {
    ASSERT_TRUE(waitFor([&] { return topLayer() != nullptr; }));
    // The layer exists by now; moving the test clock on by 400 ms lets its opening run out before
    // the test touches it.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  void waitLayerGone() {
    // The clock moves before the wait, the other way round from waitForLayer(): a closing layer
    // may need that time to pass before it is removed.
    clock.advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr; }));
    settle();
  }
  // Returns the recorded requests in the order they were sent. A request counts even while its
  // reply is held back, which the withdrawal and retirement tests rely on.
  QList<FakeRequest> calls(const char* name) const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : backend.requests())
      if (r.path == rpc(name)) out << r;
    return out;
  }
  // A body that is not a JSON object gives an empty one, so a wrong request fails in the
  // comparisons and does not crash the test.
  static QJsonObject bodyOf(const FakeRequest& r) { return QJsonDocument::fromJson(r.body).object(); }
  // Triggers an entry of a squad card's menu, as choosing it does.
  void chooseMenu(const QString& squadId, const QString& entry) {
    QWidget* card = shown(QStringLiteral("club-squad-") + squadId);
    ASSERT_NE(card, nullptr);
    // The action is found among the card's descendants and triggered directly, so the menu itself
    // is never opened.
    QAction* action = card->findChild<QAction*>(entry);
    ASSERT_NE(action, nullptr) << entry.toStdString();
    action->trigger();
  }
  void choose(const QString& box, const QString& id) {
    auto* combo = shown<QComboBox>(box);
    ASSERT_NE(combo, nullptr) << box.toStdString();
    const int index = combo->findData(id);
    ASSERT_GE(index, 0) << id.toStdString();
    combo->setCurrentIndex(index);
    // Qt emits activated only when a user picks an entry, not from setCurrentIndex, so it is
    // emitted by hand for code that listens to that signal.
    Q_EMIT combo->activated(index);
    settle();
  }
};

TEST_F(ClubScreenTest, StaffSeeTheClubItsSquadsGroupedAndItsProposals) {
  open();
  EXPECT_EQ(textOf(QStringLiteral("club-team-name")), QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(textOf(QStringLiteral("club-subtitle")),
            QStringLiteral("One club, 3 ZRL squads. Riders, staff and recruiting in one place."));
  EXPECT_TRUE(TeamStatsMemory::instance().isClub().value()) << "the shell learns that this team is a club";
  ASSERT_NE(shown(QStringLiteral("club-squad-") + kSquadA), nullptr);
  ASSERT_NE(shown(QStringLiteral("club-squad-") + kSquadB), nullptr);
  EXPECT_NE(shown(QStringLiteral("club-new-squad")), nullptr);
  // A and B start at different times: the groups by league, one by category.
  EXPECT_EQ(textsOf(QStringLiteral("club-group-caption")).size(), 3);
  click(QStringLiteral("club-grouping-category"));
  settle();
  // The three squads fall into two groups, 2 + 1, and only the group with more than one squad
  // carries a count. Comparing whole lists checks the order too.
  EXPECT_EQ(textsOf(QStringLiteral("club-group-caption")),
            (QStringList{QStringLiteral("CATEGORY B · 2 SQUADS"), QStringLiteral("CATEGORY C")}));
  EXPECT_EQ(calls("fn_club_overview").size(), 1) << "a grouping is chosen from the same load";
  click(QStringLiteral("club-grouping-division"));
  settle();
  // Division 2 stands before Division 1, so the groups are not in numerical order; the squad
  // without a division comes last.
  EXPECT_EQ(textsOf(QStringLiteral("club-group-caption")),
            (QStringList{QStringLiteral("DIVISION 2"), QStringLiteral("DIVISION 1"), QStringLiteral("DIVISION NOT SET")}));

  QorCollapsibleSection* moves = section(QStringLiteral("club-section-moves"));
  ASSERT_NE(moves, nullptr);
  EXPECT_EQ(moves->options().subtitle, QStringLiteral("1 waiting for the rider · the rider always decides"));
  openSection(QStringLiteral("club-section-moves"));
  EXPECT_TRUE(textsOf(QStringLiteral("club-move-status")).contains(QStringLiteral("Waiting for Felix Eriksen")));
  EXPECT_TRUE(
      textsOf(QStringLiteral("club-loan-line")).contains(QStringLiteral("Dario Gallo is on loan to Harbour Flyers A")));
  // The two buttons are keyed differently: withdrawing by the id of the move, ending a loan by the
  // id of the rider.
  EXPECT_NE(shown(QStringLiteral("club-move-withdraw-") + kFelixMove), nullptr);
  EXPECT_NE(shown(QStringLiteral("club-loan-end-") + kDario), nullptr);
}

TEST_F(ClubScreenTest, TheManagerProposesAMoveAndSeesItPendingAfterLeavingTheDoneView) {
  open();
  openSection(QStringLiteral("club-section-moves"));
  click(QStringLiteral("club-new-proposal"));
  waitForLayer();
  choose(QStringLiteral("move-rider"), kBen);
  EXPECT_EQ(textOf(QStringLiteral("move-now")), QStringLiteral("Now: Harbour Flyers A"));
  choose(QStringLiteral("move-to"), kSquadB);
  // The spaces around the note are there to be trimmed; the request below must carry the text
  // without them.
  type(QStringLiteral("move-note"), QStringLiteral("  Ride with the development squad  "));
  click(QStringLiteral("move-send"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("move-done-view")) != nullptr; }));
  const QList<FakeRequest> sent = calls("fn_propose_squad_move");
  ASSERT_EQ(sent.size(), 1);
  const QJsonObject args = bodyOf(sent.first());
  EXPECT_EQ(args.value(u"p_team").toString(), kTeam);
  EXPECT_EQ(args.value(u"p_rider").toString(), kBen);
  EXPECT_EQ(args.value(u"p_to_squad").toString(), kSquadB);
  EXPECT_EQ(args.value(u"p_kind").toString(), QStringLiteral("move"));
  EXPECT_EQ(args.value(u"p_note").toString(), QStringLiteral("Ride with the development squad"));

  // Leaving the done view by the scrim still tells the page to reload.
  const int overviews = int(calls("fn_club_overview").size());
  topLayer()->dismiss(QorModal::DismissBy::barrier);
  waitLayerGone();
  waitIdle();
  EXPECT_GT(calls("fn_club_overview").size(), overviews);
  EXPECT_EQ(section(QStringLiteral("club-section-moves"))->options().subtitle,
            QStringLiteral("2 waiting for the rider · the rider always decides"));
  openSection(QStringLiteral("club-section-moves"));
  bool listed = false;
  // Only the start of the line is compared, because more text may follow the squad's name.
  for (const QString& line : textsOf(QStringLiteral("club-move-line")))
    listed = listed || line.startsWith(QStringLiteral("Ben Ivanova · Move to Harbour Flyers B"));
  EXPECT_TRUE(listed) << textsOf(QStringLiteral("club-move-line")).join(u'|').toStdString();
  EXPECT_TRUE(textsOf(QStringLiteral("club-move-status")).contains(QStringLiteral("Waiting for Ben Ivanova")));
}

TEST_F(ClubScreenTest, WithdrawAndEndTheLoanAreBusyPerItemAndAFailedEndOfLoanSaysWhy) {
  open();
  openSection(QStringLiteral("club-section-moves"));
  // Holding this one reply keeps the withdrawal running, so the busy state can be looked at for as
  // long as the test needs.
  backend.stallReplies(rpc("fn_withdraw_squad_move"), 1);
  click(QStringLiteral("club-move-withdraw-") + kFelixMove);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_FALSE(enabled(QStringLiteral("club-move-withdraw-") + kFelixMove));
  EXPECT_TRUE(enabled(QStringLiteral("club-loan-end-") + kDario)) << "the loan's button is its own";
  // Called on the screen itself because the button is disabled by now. The call count of 1 shows
  // that the screen also ignores a repeat, whatever the button does.
  screen()->withdraw(kFelixMove);  // a second tap while it runs
  settle();
  EXPECT_EQ(calls("fn_withdraw_squad_move").size(), 1);

  // The loan fails while the withdrawal is still held, so the two items are busy and free
  // independently of each other.
  backend.rpcError(QStringLiteral("fn_end_squad_loan"), 400, QStringLiteral("P0001"),
                   QStringLiteral("the loan has ended"));
  click(QStringLiteral("club-loan-end-") + kDario);
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
  EXPECT_TRUE(enabled(QStringLiteral("club-loan-end-") + kDario)) << "the button comes back after the failure";
  EXPECT_TRUE(
      textsOf(QStringLiteral("club-loan-line")).contains(QStringLiteral("Dario Gallo is on loan to Harbour Flyers A")));

  // The withdrawal goes through; until the reload shows it, its button stays off.
  const int overviews = int(calls("fn_club_overview").size());
  backend.releaseStalled();
  // This stall must be in place before the waits below let the reload run. It holds the reload at
  // its squads read, the moment when the move is already withdrawn but the page still shows the
  // old data.
  backend.stallReplies(rpc("fn_team_squads"), 1);
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  EXPECT_FALSE(enabled(QStringLiteral("club-move-withdraw-") + kFelixMove));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return calls("fn_club_overview").size() > overviews; })) << "withdrawn, then reloaded";
  waitIdle();
  openSection(QStringLiteral("club-section-moves"));
  EXPECT_EQ(shown(QStringLiteral("club-move-withdraw-") + kFelixMove), nullptr)
      << textsOf(QStringLiteral("club-move-status")).join(u'|').toStdString();
}

TEST_F(ClubScreenTest, AFailedMovesReadShowsThePageWithoutTheMovesSection) {
  // Set before open(), since the moves are read during the page's first load. Only their section
  // may go missing; the squads and the staff still have to appear.
  backend.failWith(rpc("fn_team_squad_moves"), 400,
                   R"({"code":"42501","message":"squad moves are for the team staff"})");
  open();
  ASSERT_NE(shown(QStringLiteral("club-squad-") + kSquadA), nullptr);
  EXPECT_EQ(section(QStringLiteral("club-section-moves")), nullptr);
  EXPECT_EQ(window->findChild<LoadErrorView*>(), nullptr) << "the failure is not shown";
  EXPECT_EQ(shown(QStringLiteral("load-error-retry")), nullptr);
  EXPECT_NE(section(QStringLiteral("club-section-staff")), nullptr);
}

// The small line under the grouping names the riders with " riders" after
// the number, one rider too.
TEST_F(ClubScreenTest, TheNumbersLineGivesTheRidersStaffAndOpenPlaces) {
  // The demo handler is fetched before it is replaced, and the new one calls this copy. Looking it
  // up inside the lambda would find the lambda itself.
  const FakeRpcHandler overview = backend.rpc().handler(QStringLiteral("fn_club_overview"));
  // Calling an empty handler would throw, so the test stops here if there is none.
  ASSERT_TRUE(static_cast<bool>(overview));
  backend.onRpc(QStringLiteral("fn_club_overview"), [overview](const QJsonObject& args, const FakeRequest& request) {
    FakeReply reply = overview(args, request);
    QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    // Overwrites two numbers in the real reply and leaves the rest as the demo league has it. The
    // staff count in the middle of the line is therefore not compared, only the start and the end.
    body.insert(QStringLiteral("riders"), 1);
    body.insert(QStringLiteral("open_places"), 4);
    reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return reply;
  });
  open();
  const QString line = textOf(QStringLiteral("club-numbers"));
  EXPECT_TRUE(line.startsWith(QStringLiteral("1 riders · "))) << line.toStdString();
  EXPECT_TRUE(line.endsWith(QStringLiteral(" staff shared · 4 open places"))) << line.toStdString();
}

TEST_F(ClubScreenTest, ALaterTeamContextChangeDoesNotReachTheOpenPageOrItsSheet) {
  open();
  ASSERT_EQ(screen()->teamId(), kTeam);
  openSection(QStringLiteral("club-section-moves"));
  click(QStringLiteral("club-new-proposal"));
  waitForLayer();
  // Kept only to compare identity later: the same sheet must still be on top, not a new one in its
  // place.
  QorModal* sheet = topLayer();
  const QString other = QStringLiteral("30000000-0000-4000-8000-000000000002");
  std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
  ASSERT_TRUE(context.has_value());
  // A changed copy; the original context stays untouched, so that it can be put back at the end.
  TeamContext viewing = context->viewAs(other, QStringLiteral("Other"));
  viewing.isLeagueAdmin = true;
  // Emptied just before the change, so any fn_team_squads call found later was caused by it.
  backend.clearRequests();
  TeamContextService::instance().contextNotifier().setValue(viewing);
  // Moves the clock on as well, so a delayed reaction to the new context would have time to show.
  clock.advance(std::chrono::milliseconds(500));
  settle();
  waitIdle();
  EXPECT_EQ(screen()->teamId(), kTeam) << "the team was looked up once, when the page was made";
  EXPECT_EQ(topLayer(), sheet) << "the open sheet stays";
  EXPECT_TRUE(calls("fn_team_squads").isEmpty());
  // The service is shared by the process, so the manager's own context is restored.
  TeamContextService::instance().contextNotifier().setValue(context);
}

TEST_F(ClubScreenTest, RetiringASquadAsksNothingThenItsRidersAreOnNoSquad) {
  open();
  chooseMenu(kSquadB, QStringLiteral("club-squad-edit"));
  waitForLayer();
  EXPECT_EQ(textOf(QStringLiteral("squad-edit-title")), QStringLiteral("Edit Harbour Flyers B"));
  backend.stallReplies(rpc("fn_archive_team_squad"));
  click(QStringLiteral("squad-retire"));
  ASSERT_TRUE(waitFor([&] { return !calls("fn_archive_team_squad").isEmpty(); }));
  EXPECT_EQ(shown(QStringLiteral("squad-retire-yes")), nullptr) << "no question first";
  // While it runs, both buttons are disabled; the fields stay usable and the sheet is not held.
  EXPECT_FALSE(enabled(QStringLiteral("squad-save")));
  EXPECT_FALSE(enabled(QStringLiteral("squad-retire")));
  EXPECT_FALSE(shown<QLineEdit>(QStringLiteral("squad-name"))->isReadOnly());
  EXPECT_FALSE(topLayer()->isHeld());
  // The stall is lifted before the held reply is released, so that none of the replies that follow
  // is held as well.
  backend.clearFaults();
  backend.releaseStalled();
  EXPECT_EQ(bodyOf(calls("fn_archive_team_squad").first()).value(u"p_squad").toString(), kSquadB);
  waitLayerGone();
  waitIdle();
  // Squad B's card is gone after the reload, and Felix now appears among the riders without a
  // squad, with a button to propose a move for him.
  EXPECT_EQ(shown(QStringLiteral("club-squad-") + kSquadB), nullptr);
  EXPECT_NE(section(QStringLiteral("club-section-not-on-squad")), nullptr);
  openSection(QStringLiteral("club-section-not-on-squad"));
  EXPECT_NE(shown(QStringLiteral("club-propose-") + kFelix), nullptr);
}

TEST_F(ClubScreenTest, AnEmptyWtrlAddressIsSentAsNoAddress) {
  open();
  chooseMenu(kSquadB, QStringLiteral("club-squad-link"));
  waitForLayer();
  type(QStringLiteral("wtrl-url"), QStringLiteral("   "));
  type(QStringLiteral("wtrl-team-id"), QStringLiteral(" "));
  auto* sheet = shown<LinkWtrlSheet>(QStringLiteral("wtrl-link-sheet"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->sentUrl(false).has_value()) << "an empty field is no address";
  click(QStringLiteral("wtrl-save"));
  ASSERT_TRUE(waitFor([&] { return !calls("fn_link_wtrl_team").isEmpty(); }));
  const QJsonObject args = bodyOf(calls("fn_link_wtrl_team").first());
  // isNull() is true only for an explicit JSON null; a missing key would be undefined and fail. So
  // p_url has to be sent as null, while a blank team id is left out of p_fields altogether.
  EXPECT_TRUE(args.value(u"p_url").isNull()) << QJsonDocument(args).toJson().toStdString();
  EXPECT_FALSE(args.value(u"p_fields").toObject().contains(u"wtrl_team_id"));
  waitLayerGone();
}

TEST_F(ClubScreenTest, ANewSquadStartsFromTheTeamsNameAndSavesTrimmed) {
  open();
  click(QStringLiteral("club-new-squad"));
  waitForLayer();
  EXPECT_EQ(textOf(QStringLiteral("squad-edit-title")), QStringLiteral("New squad"));
  // The prefilled name ends in a space. The text typed below replaces it, and saving strips the
  // outer spaces but keeps the inner ones.
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("squad-name"))->text(), QStringLiteral("Harbour Flyers "));
  EXPECT_EQ(shown(QStringLiteral("squad-retire")), nullptr) << "a new squad has nothing to retire";
  type(QStringLiteral("squad-name"), QStringLiteral("  Harbour Flyers C  "));
  type(QStringLiteral("squad-short"), QStringLiteral(" C "));
  click(QStringLiteral("squad-save"));
  ASSERT_TRUE(waitFor([&] { return !calls("fn_save_team_squad").isEmpty(); }));
  const QJsonObject args = bodyOf(calls("fn_save_team_squad").first());
  // Sent as an explicit null, since the squad has no id yet.
  EXPECT_TRUE(args.value(u"p_squad").isNull());
  const QJsonObject fields = args.value(u"p_fields").toObject();
  EXPECT_EQ(fields.value(u"name").toString(), QStringLiteral("Harbour Flyers C"));
  EXPECT_EQ(fields.value(u"short").toString(), QStringLiteral("C"));
  // Nothing was chosen for gender or league, so these are the sheet's starting values: 2, which
  // the group captions call Open, and no league.
  EXPECT_EQ(fields.value(u"gender").toInt(), 2);
  EXPECT_TRUE(fields.value(u"league_code").isNull());
  waitLayerGone();
  waitIdle();
  EXPECT_EQ(textOf(QStringLiteral("club-subtitle")),
            QStringLiteral("One club, 4 ZRL squads. Riders, staff and recruiting in one place."));
}

TEST_F(ClubScreenTest, RendersAt600And1280InBothPalettes) {
  open();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    settle();
    // Compares addresses, which works because the loop holds pointers to the same palette objects
    // that dark() and light() return.
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 1280}) {
      // The open page is resized, not opened again, so its layout has to follow the window.
      window->resize(width, 1400);
      settle();
      openSection(QStringLiteral("club-section-moves"));
      openSection(QStringLiteral("club-section-staff"));
      for (const QString& squad : {kSquadA, kSquadB}) {
        QWidget* card = shown(QStringLiteral("club-squad-") + squad);
        ASSERT_NE(card, nullptr);
        // Maps the card's right edge into the window: a card reaching past the window's width
        // would be cut off.
        EXPECT_LE(card->mapTo(window.get(), QPoint(card->width(), 0)).x(), width) << width;
      }
      grabAsShown(QStringLiteral("club_screen_%1_%2").arg(width).arg(tone));
    }
  }
  // The loops have ended by now, so the sheet is drawn in their last state, 1280 wide in the light
  // palette.
  click(QStringLiteral("club-new-proposal"));
  waitForLayer();
  expectLayerFits(QStringLiteral("club_move_sheet_light"));
}

}  // namespace
}  // namespace qor::test
