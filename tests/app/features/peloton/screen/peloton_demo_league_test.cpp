// The peloton as the demo league's users meet it, through the real screen,
// sheets and the local backend: the manager finds a free agent and makes an
// offer from the rider's sheet; staff contacts a viewer looked up are gone
// for the next one after sign-out.
#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/peloton/screens/peloton_screen.h"
#include "app/features/peloton/screens/peloton_teams_tab.h"
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "app/features/peloton/services/team_staff_lookup.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>

namespace qor {
void installPelotonFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");

class PelotonDemoLeagueTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    LeagueCache::instance().clear();
    FeatureRegistry::instance().clear();
    installPelotonFeature(FeatureRegistry::instance());
    appShellTab().setValue({QStringLiteral("/peloton"), 1});
  }
  void TearDown() override {
    // Every sheet closes and its way out runs, so the coroutines that wait on them end.
    for (int i = 0; i < 200 && window && !window->findChildren<QorModal*>().isEmpty(); ++i) {
      if (QorModal* layer = QorModal::topmost(window.get()); layer && !layer->isClosing()) layer->close();
      clock.advance(std::chrono::milliseconds(50));
      pumpEvents();
    }
    closeWindow();
    TeamStaffLookup::instance().clear();
    FeatureRegistry::instance().clear();
    PelotonScreen::setRiderSheetOpener({});
    PelotonScreen::setTeamSheetOpener({});
    PelotonScreen::setFollowWriter({});
    appShellTab().setValue({});
    LeagueCache::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  PelotonScreen* open(int width) {
    openWindow(QSize(width, 900));
    auto* screen = place(new PelotonScreen({}));
    waitFor([screen] { return !screen->ridersLoading() && !screen->sharedLoading(); });
    settle();
    return screen;
  }
  // Clicks a shown button and lets sheets open or close on the frame clock.
  void click(const QString& key) {
    auto* button = shown<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    button->click();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  bool enabled(const QString& key) {
    auto* button = shown<QAbstractButton>(key);
    return button && button->isEnabled();
  }
};

TEST_F(PelotonDemoLeagueTest, TheManagerFindsAFreeAgentAndMakesAnOfferFromTheSheet) {
  signInAs("manager@demo.qorvane.test");
  PelotonScreen* screen = open(1280);
  click(QStringLiteral("peloton-view-table"));
  click(QStringLiteral("peloton-saved-free"));
  const QList<PelotonRiderEntry> free = screen->shownRiders();
  ASSERT_FALSE(free.isEmpty()) << "the demo league has free agents";
  for (const PelotonRiderEntry& e : free) EXPECT_FALSE(e.teamId.has_value()) << e.displayName.toStdString();
  // A free agent the club has no open offer for yet.
  QSet<QString> offered;
  for (const QJsonValue& v : backend.table(QStringLiteral("transfer_offers")))
    if (const QString status = v.toObject().value(QStringLiteral("status")).toString();
        status == u"pending" || status == u"countered")
      offered.insert(v.toObject().value(QStringLiteral("rider_id")).toString());
  qsizetype row = -1;
  for (qsizetype i = 0; i < free.size() && row < 0; ++i)
    if (free[i].isFreeAgent && !offered.contains(free[i].id)) row = i;
  ASSERT_GE(row, 0) << "one of them is on the market";

  const qsizetype offersBefore = backend.table(QStringLiteral("transfer_offers")).size();
  Q_EMIT screen->ridersTab()->table()->list()->activated(int(row));
  ASSERT_TRUE(waitFor([this] { return shown("rider-sheet-make-offer") != nullptr; }));
  settle();
  click(QStringLiteral("rider-sheet-make-offer"));
  ASSERT_TRUE(waitFor([this] { return enabled(QStringLiteral("offer-submit-btn")); }));
  click(QStringLiteral("offer-submit-btn"));
  ASSERT_TRUE(waitFor([this, offersBefore] {
    return backend.table(QStringLiteral("transfer_offers")).size() == offersBefore + 1;
  }));
  const QJsonObject offer = backend.table(QStringLiteral("transfer_offers")).last().toObject();
  EXPECT_EQ(offer.value(QStringLiteral("rider_id")).toString(), free[row].id);
}

TEST_F(PelotonDemoLeagueTest, TheCardsFilterFromTheRailAndCompareThreeAtBothWidthsInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  PelotonScreen* screen = open(1280);
  click(QStringLiteral("peloton-view-cards"));
  ASSERT_TRUE(screen->cards().isCards());
  ASSERT_NE(shown("peloton-cards"), nullptr);

  // The rail's status group keeps the riders on a team.
  auto press = [this](const QString& key) {
    auto* target = shown<TapTarget>(key);
    ASSERT_NE(target, nullptr) << key.toStdString();
    target->press();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  };
  press(QStringLiteral("peloton-facet-status"));
  press(QStringLiteral("peloton-facet-status-team"));
  const QList<PelotonRiderEntry> onTeams = screen->shownRiders();
  ASSERT_FALSE(onTeams.isEmpty());
  ASSERT_LT(onTeams.size(), screen->riders().size());
  for (const PelotonRiderEntry& e : onTeams) EXPECT_TRUE(e.teamId.has_value()) << e.displayName.toStdString();

  for (qsizetype i = 0; i < 3; ++i) screen->cards().toggleCompare(onTeams[i].id);
  settle();
  EXPECT_EQ(screen->cards().compareViews().size(), 3);
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const int width : {600, 1280}) {
      window->resize(width, 900);
      clock.advance(std::chrono::milliseconds(400));
      settle();
      grabAsShown(QStringLiteral("peloton_screen_cards_%1_%2").arg(width).arg(mode == QorThemeMode::light ? "light" : "dark"));
    }
  }
  setThemeMode(QorThemeMode::dark);
  screen->cards().openCompare();
  clock.advance(std::chrono::milliseconds(400));
  settle();
  grabAsShown(QStringLiteral("peloton_screen_compare_three"));
}

// Harbour Flyers race the League and the newcomer has no Zwift ID yet: the
// demo backend refuses her first try as the league's does, the sheet says so
// and offers the link, and once linked through the app's dialog she sends it.
TEST_F(PelotonDemoLeagueTest, TheNewcomerLinksHerZwiftIdAndAppliesToATeamFromItsSheet) {
  // One application waits at a time: hers to Coastline Velo has been withdrawn.
  QJsonArray applications = backend.table(QStringLiteral("team_applications"));
  for (qsizetype i = 0; i < applications.size(); ++i) {
    QJsonObject a = applications[i].toObject();
    if (a.value(QStringLiteral("rider_id")).toString() == QStringLiteral("60000000-0000-4000-8000-000000000003"))
      a.insert(QStringLiteral("status"), QStringLiteral("withdrawn"));
    applications[i] = a;
  }
  backend.setTable(QStringLiteral("team_applications"), applications);
  signInAs("newcomer@demo.qorvane.test");
  appShellTab().setValue({QStringLiteral("/peloton"), 0});
  PelotonScreen* screen = open(1280);
  click(QStringLiteral("peloton-teams-view-list"));
  auto* tab = shown<PelotonTeamsTab>("peloton-teams-tab");
  ASSERT_NE(tab, nullptr);
  qsizetype row = -1;
  for (qsizetype i = 0; i < tab->shownTeams().size(); ++i)
    if (tab->shownTeams()[i].id == kHarbour) row = i;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(tab->shownTeams()[row].isRecruiting) << "Harbour Flyers recruit in the demo league";
  Q_EMIT tab->table()->list()->activated(int(row));
  ASSERT_TRUE(waitFor([this] { return enabled(QStringLiteral("team-apply-btn")); }));
  settle();
  click(QStringLiteral("team-apply-btn"));
  ASSERT_TRUE(waitFor([this] { return enabled(QStringLiteral("apply-sheet-send")); }));
  const qsizetype before = backend.table(QStringLiteral("team_applications")).size();
  click(QStringLiteral("apply-sheet-send"));
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("apply-sheet-link-zwift")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("apply-sheet-error")), QStringLiteral("Link your Zwift ID before applying."));
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), before);

  click(QStringLiteral("apply-sheet-link-zwift"));
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("zwift-id-field")) != nullptr; }));
  type(QStringLiteral("zwift-id-field"), QStringLiteral("5550200"));
  click(QStringLiteral("zwift-save-btn"));
  ASSERT_TRUE(waitFor([this] {
    return shown(QStringLiteral("apply-sheet-link-zwift")) == nullptr && shown(QStringLiteral("zwift-id-field")) == nullptr;
  }));
  EXPECT_EQ(shown(QStringLiteral("apply-sheet-error")), nullptr);
  click(QStringLiteral("apply-sheet-send"));
  ASSERT_TRUE(waitFor([this, before] { return backend.table(QStringLiteral("team_applications")).size() == before + 1; }));
  const QJsonObject application = backend.table(QStringLiteral("team_applications")).last().toObject();
  EXPECT_EQ(application.value(QStringLiteral("team_id")).toString(), kHarbour);
  EXPECT_EQ(application.value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
  Q_UNUSED(screen);
}

TEST_F(PelotonDemoLeagueTest, StaffContactsOfOneViewerAreGoneForTheNextAfterSignOut) {
  signInAs("manager@demo.qorvane.test");
  TeamStaffLookup& lookup = TeamStaffLookup::instance();
  lookup.infoFor(kHarbour);
  ASSERT_TRUE(waitFor([&] { return !lookup.isPending(kHarbour); }));
  ASSERT_EQ(lookup.infoFor(kHarbour).state, TeamStaffState::ready) << "a team member sees its staff";
  ASSERT_TRUE(lookup.infoFor(kHarbour).manager.has_value());
  ASSERT_FALSE(lookup.infoFor(kHarbour).manager->email.isEmpty());

  run(SupabaseService::client().auth().signOut());
  settle();
  signInAs("newcomer@demo.qorvane.test");
  const TeamStaffInfo first = lookup.infoFor(kHarbour);
  EXPECT_EQ(first.state, TeamStaffState::loading) << "nothing of the manager's answer is served";
  ASSERT_TRUE(waitFor([&] { return !lookup.isPending(kHarbour); }));
  const TeamStaffInfo info = lookup.infoFor(kHarbour);
  EXPECT_EQ(info.state, TeamStaffState::membersOnly) << "the newcomer is no member of the team";
  EXPECT_FALSE(info.manager.has_value());
  EXPECT_FALSE(info.director.has_value());
}

}  // namespace
}  // namespace qor::test
