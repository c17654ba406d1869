// The peloton as the demo league's users meet it, through the real screen,
// sheets and the local backend: the manager finds a free agent and makes an
// offer from the rider's sheet; staff contacts a viewer looked up are gone
// for the next one after sign-out.
#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/team_card/team_card.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/peloton/screens/peloton_screen.h"
#include "app/features/peloton/screens/peloton_teams_grid.h"
#include "app/features/peloton/screens/peloton_teams_tab.h"
#include "app/features/peloton/v2/peloton_team_card.h"
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "app/features/peloton/services/team_staff_lookup.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QScrollBar>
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
  // A free agent the club has no open offer for yet, and who may sign (no suspended account).
  QSet<QString> offered;
  for (const QJsonValue& v : backend.table(QStringLiteral("riders")))
    if (v.toObject().value(QStringLiteral("banned_at")).isString())
      offered.insert(v.toObject().value(QStringLiteral("id")).toString());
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

// The contrast of `text` over what the window shows in `box` of `part` with
// the part itself hidden (its place kept), the ground the user sees under
// that text, with `veil` (the part's own pill) laid over it: the lowest over
// all but the 10 % of its pixels that contrast least, the hairlines that cross
// the text (a slash's lit edge, a pattern's lines).
double contrastUnder(QWidget* window, QWidget* part, const QRectF& box, const QColor& text,
                     const QColor& veil = QColor()) {
  QSizePolicy policy = part->sizePolicy();
  const QSizePolicy kept = policy;
  policy.setRetainSizeWhenHidden(true);
  part->setSizePolicy(policy);
  part->hide();
  const QImage shot = window->grab().toImage();
  part->show();
  part->setSizePolicy(kept);
  const double ratio = shot.devicePixelRatio();
  const QRect at = QRectF(QPointF(part->mapTo(window, box.topLeft().toPoint())) * ratio, box.size() * ratio)
                       .toAlignedRect()
                       .intersected(shot.rect());
  std::vector<double> contrasts;
  for (int y = at.top(); y <= at.bottom(); ++y)
    for (int x = at.left(); x <= at.right(); ++x) {
      const QColor under = shot.pixelColor(x, y);
      contrasts.push_back(QorColors::contrastRatio(text, veil.isValid() ? QorColors::laidOver(veil, under) : under));
    }
  if (contrasts.empty()) return 0;
  std::sort(contrasts.begin(), contrasts.end());
  return contrasts[size_t(double(contrasts.size()) * 0.1)];
}

// Every demo team's card, at three widths in both palettes: its tag and the
// "PTS" of its points pill keep a contrast of 4.5 against what lies under
// them (Coastline Velo's orange tag on its orange mesh, Copper Valley's dark
// grey on the black pill), and a colour that reads stays the team's own.
TEST_F(PelotonDemoLeagueTest, EveryTeamCardsTagAndPointsReadOnTheirGroundInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  appShellTab().setValue({QStringLiteral("/peloton"), 0});
  open(1400);
  click(QStringLiteral("peloton-teams-view-cards"));
  auto* tab = shown<PelotonTeamsTab>("peloton-teams-tab");
  ASSERT_NE(tab, nullptr);
  ASSERT_GE(tab->shownTeams().size(), 8);
  QStringList kept;
  for (const QorThemeMode mode : {QorThemeMode::light, QorThemeMode::dark}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    const QString palette = mode == QorThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
    for (const int width : {600, 900, 1400}) {
      window->resize(width, 900);
      clock.advance(std::chrono::milliseconds(400));
      settle();
      grabAsShown(QStringLiteral("peloton_team_cards_%1_%2").arg(width).arg(palette));
      for (const PelotonTeamEntry& team : tab->shownTeams()) {
        const std::string at = team.name.toStdString() + " at " + std::to_string(width) + " " + palette.toStdString();
        PelotonTeamGrid* grid = tab->grid();
        // Scrolled into view, the card is built and at rest.
        for (int i = 0; i < 50 && !grid->cardFor(team.id); ++i) {
          grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 200);
          settle();
        }
        PelotonTeamCard* card = grid->cardFor(team.id);
        ASSERT_NE(card, nullptr) << at;
        grid->ensureWidgetVisible(card, 0, 0);
        clock.advance(std::chrono::milliseconds(400));
        settle();
        TeamCard* front = card->front();
        ASSERT_NE(front, nullptr) << at;

        auto* name = front->findChild<NameTagText*>(QStringLiteral("team-card-name"));
        ASSERT_NE(name, nullptr) << at;
        ASSERT_EQ(name->second(), u'[' + team.tag.value_or(QString()) + u']') << at;
        const QColor tag = name->shownSecondColor();
        EXPECT_GE(contrastUnder(window.get(), name, name->secondRect(), tag), 4.5) << "tag of " << at;

        auto* pill = front->findChild<PointsPill*>(QStringLiteral("team-card-points"));
        ASSERT_NE(pill, nullptr) << at;
        const QColor pts = pill->ptsColor();
        EXPECT_GE(contrastUnder(window.get(), pill, pill->ptsRect(), pts, PointsPill::fill()), 4.5)
            << "PTS of " << at;
        if (tag == front->secondaryColor()) kept << team.name;
      }
      tab->grid()->verticalScrollBar()->setValue(0);
    }
  }
  setThemeMode(QorThemeMode::dark);
  // Where the team's own colour reads it is the one shown: Meridian
  // Cycling's yellow on purple, Ridge Runners' white on green, everywhere.
  EXPECT_EQ(kept.count(QStringLiteral("Meridian Cycling")), 6) << kept.join(", ").toStdString();
  EXPECT_EQ(kept.count(QStringLiteral("Ridge Runners")), 6) << kept.join(", ").toStdString();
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
