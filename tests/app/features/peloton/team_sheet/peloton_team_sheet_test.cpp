/*
 * Tests the peloton's team sheet and its apply sheet in a real window over the fake backend's demo
 * league, and then the plain functions behind them. openSheet() starts the sheet as a detached
 * coroutine, and running stays true until that coroutine has ended, so a test that opens the sheet
 * again must first close it and wait for that. Time is virtual: motion only moves on when a test
 * advances the clock, and settle() then lets the pending work run. Riders opened from the sheet
 * are recorded in opened instead of being shown.
 */
#include "app/core/team_card/kit_card/kit_card_colors.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/zrl/zrl_season_board.h"
#include "app/features/peloton/services/team_next_starters.h"
#include "app/core/roles/team_roles.h"
#include "app/core/team/team_context.h"
#include "app/core/team/team_context_service.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/peloton/v2/apply_to_join_sheet.h"
#include "app/features/peloton/v2/peloton_team_sheet.h"
#include "app/core/team_card/kit_card/kit_card_colors.h"
#include "app/features/peloton/v2/team_form_strip.h"
#include "app/features/peloton/v2/team_palmares_strip.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/installed_module_guard.h"
#include "tests/app/features/view_window_fixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>

namespace qor {
// Declared by hand because the included headers do not bring it in. The signature must stay equal
// to the definition's, or the test no longer links.
void installPelotonFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

// Ids of the demo league: the team on show, a member of its staff, and a rider who is not in the
// team.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kManager = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kNewcomer = QStringLiteral("60000000-0000-4000-8000-000000000003");

// The team sheet of the demo league's Harbour Flyers, as a newcomer looking
// for a team sees it.
class PelotonTeamSheetTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // The league is in the backend before the window opens, so whatever the window reads finds it.
    loadDemoLeague();
    openWindow(QSize(1280, 1000));
  }
  void TearDown() override {
    // Waits for loads still under way. The sheet is looked up anew each time because it can go
    // during the wait, and the pointer would then be null.
    if (sheet()) waitFor([&] { return !sheet() || !sheet()->isBusy(); });
    // Every layer closes, so that the sheet's opener hears it and ends.
    for (int i = 0; i < 5 && topLayer(); ++i) {
      // Layers close from the top down, and each gets 400 ms of virtual time to finish its way out
      // before the next is looked for. The bound of five keeps a layer that will not close from
      // hanging the run.
      topLayer()->close();
      clock.advance(std::chrono::milliseconds(400));
      settle();
    }
    // The coroutine writes to this fixture when the sheet has closed, so it must have ended before
    // the fixture is destroyed.
    untilGone([&] { return !running; });
    closeWindow();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // Reads the team the way the directory does, from the league cache, so the sheet gets a real
  // entry. Without a season the teams are asked for with an empty season id.
  PelotonTeamEntry harbour() {
    const std::optional<LeagueSeason> season = await(LeagueCache::instance().leagueSeason().task());
    const QList<PelotonTeamEntry> teams =
        await(LeagueCache::instance().pelotonTeams(season ? season->id : QString()).task());
    for (const PelotonTeamEntry& t : teams)
      if (t.id == kHarbour) return t;
    // ADD_FAILURE() instead of a fatal assertion, because those can only be used in functions that
    // return void. The caller goes on with an empty entry.
    ADD_FAILURE() << "Harbour Flyers not in the directory";
    return {};
  }

  // Returns once the sheet is there and has finished its first load. The fatal assertions inside
  // end this helper only, not the test that called it.
  void openSheet(const PelotonTeamEntry& team) {
    running = true;
    // Detached because show() does not return until the sheet is closed; awaiting it here would
    // wait for a close that the test has yet to make.
    startDetached(openAndWait(this, team));
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return !sheet()->isBusy(); }));
    settle();
  }
  // A static function with the team passed by value: the coroutine outlives the call that started
  // it, so its frame needs its own copy. A capturing lambda would leave it pointing at captures
  // that are gone.
  static QCoro::Task<> openAndWait(PelotonTeamSheetTest* self, PelotonTeamEntry team) {
    std::function<void(const TeamRosterEntry&)> onOpen = [self](const TeamRosterEntry& rider) {
      self->opened << rider.riderId;
    };
    co_await PelotonTeamSheet::show(self->window.get(), team, std::move(onOpen));
    self->running = false;
  }
  PelotonTeamSheet* sheet() const { return window ? window->findChild<PelotonTeamSheet*>() : nullptr; }
  ApplyToJoinSheet* applySheet() const { return window ? window->findChild<ApplyToJoinSheet*>() : nullptr; }
  // The rider ids of the visible tiles, taken from the object names. The parts of a tile share the
  // prefix and are left out by name, and 12 is the length of "team-roster-". A new child named
  // with this prefix would have to be left out here too.
  QStringList rosterTiles() const {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(u"team-roster-") &&
          !w->objectName().startsWith(u"team-roster-more-") && !w->objectName().startsWith(u"team-roster-name") &&
          !w->objectName().startsWith(u"team-roster-figures"))
        out << w->objectName().mid(12);
    return out;
  }
  // Looks at the rows in the backend's table, so it shows what was really filed, while
  // applicationPosts() counts the attempts, refused ones included.
  QJsonArray applications(const QString& rider) const {
    QJsonArray out;
    for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
      if (v.toObject().value(QStringLiteral("rider_id")).toString() == rider) out.append(v);
    return out;
  }
  int applicationPosts() const {
    int n = 0;
    for (const FakeRequest& r : tableRequests(QStringLiteral("team_applications")))
      if (r.method == "POST") ++n;
    return n;
  }
  // The newcomer signed in with a Zwift ID linked, as the app links one: a
  // League team takes no application from a rider without one.
  void signInNewcomerWithZwiftId() {
    signInAs("newcomer@demo.qorvane.test");
    await(claimMyZwiftIdOrThrow(5550200));
    // One application waits at a time: hers to Coastline Velo goes first.
    QJsonArray rows = backend.table(QStringLiteral("team_applications"));
    // Goes by index because each changed row has to be written back into the array. The rows are
    // kept and only marked withdrawn, so tests must still filter by team.
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject a = rows[i].toObject();
      if (a.value(QStringLiteral("rider_id")).toString() == kNewcomer) a.insert(QStringLiteral("status"), QStringLiteral("withdrawn"));
      rows[i] = a;
    }
    backend.setTable(QStringLiteral("team_applications"), rows);
  }
  void openApplySheet() {
    click(QStringLiteral("team-apply-btn"));
    ASSERT_TRUE(waitFor([&] { return applySheet() != nullptr && shown("apply-sheet-send") != nullptr; }));
    // Gives the sheet's way in the time to finish, so the clicks that follow meet it in its final
    // place.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }

  // Waits on virtual time, the overlays' motion included (a closing layer
  // goes once its way out has run). Virtual time stands while a reply is on
  // its way: a late answer must not find the app's deadlines passed.
  bool untilGone(const std::function<bool()>& done) {
    // At most 200 steps of 50 ms, which is ten seconds of virtual time. The result is checked once
    // more at the end, so a condition met by the last step still counts.
    for (int i = 0; i < 200 && !done(); ++i) {
      pumpEvents();
      if (!waitUntil([] { return !replyOnItsWay(); })) return false;
      clock.advance(std::chrono::milliseconds(50));
      settle();
    }
    return done();
  }

  // Set before the coroutine starts and cleared as its last step; this is how a test knows that
  // show() has returned.
  bool running = false;
  // The ids of the riders the sheet asked to open, in the order of the clicks.
  QStringList opened;
};

TEST_F(PelotonTeamSheetTest, TheTabsShowTheTeamsRosterFormAndHonoursAtBothWidthsInBothPalettes) {
  signInAs("newcomer@demo.qorvane.test");
  await(TeamContextService::instance().load());
  const PelotonTeamEntry team = harbour();
  // Two palettes and two widths give four full passes, each with a sheet of its own. The palette
  // is activated and the window resized before the sheet opens, so it is built for them from the
  // start.
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (int width : {600, 1280}) {
      const QString tag = QStringLiteral("%1_%2").arg(width).arg(palette == &QorPalette::dark() ? "dark" : "light");
      SCOPED_TRACE(tag.toStdString());
      window->resize(width, 1000);
      openSheet(team);
      auto* hero = shown<TeamKitHero>(QStringLiteral("team-kit-hero"));
      ASSERT_NE(hero, nullptr);
      // A window of 600 leaves a panel of 552 px, which is narrow; at 1280 the panel would be 1232
      // and stops at 960, which is wide. Only the wide hero has room for the back of the kit.
      EXPECT_EQ(hero->isNarrow(), width < 700);  // the panel is the window less 48 px, at most 960
      EXPECT_EQ(textOf(QStringLiteral("team-kit-hero-name")), QStringLiteral("Harbour Flyers"));
      EXPECT_EQ(shown(QStringLiteral("team-kit-hero-back")) != nullptr, width >= 700);
      EXPECT_TRUE(textsOf(QStringLiteral("team-kit-hero-fact")).contains(QStringLiteral("%1/10").arg(team.rosterSize)))
          << textsOf(QStringLiteral("team-kit-hero-fact")).join(u'|').toStdString() << " " << team.rosterSize;
      EXPECT_TRUE(shown(QStringLiteral("team-apply-btn")) != nullptr);

      // Roster: the places, the staff and a tile per rider, in roster order.
      ASSERT_TRUE(waitFor([&] { return !rosterTiles().isEmpty(); }));
      const QStringList tiles = rosterTiles();
      // One tile per rider of the roster the sheet has loaded. The count line below must agree
      // with the tiles, not with the size given in the directory entry.
      EXPECT_EQ(tiles.size(), sheet()->roster()->size());
      EXPECT_EQ(textOf(QStringLiteral("roster-places-count")), QStringLiteral("%1 of 10").arg(tiles.size()));
      // A taken place is filled with the trim that edges the team's card, as it is, in either palette.
      const QColor cardTrim = KitCardColors::of(cardKitOf(team.identity.value_or(
                                                    TeamIdentity::fallback(team.name, team.tag))))
                                  .trim;
      // Samples one pixel inside the first square and compares it with the trim worked out from
      // the team's identity, or from the fallback made of its name and tag if it has none. Moving
      // or resizing the squares can put (5, 5) on something else.
      EXPECT_EQ(shown(QStringLiteral("roster-places-squares"))->grab().toImage().pixelColor(5, 5).rgb(), cardTrim.rgb());
      EXPECT_NE(shown(QStringLiteral("staff-chip-") + kManager), nullptr);
      EXPECT_FALSE(sheet()->extras().numbers().isEmpty());  // the jersey numbers arrived with the extras
      grabAsShown(QStringLiteral("team_sheet_roster_") + tag);

      // Results: the latest stages' places.
      click(QStringLiteral("team-tab-results"));
      auto* form = window->findChild<TeamFormStrip*>();
      ASSERT_NE(form, nullptr);
      // The strip loads its own data once its tab is opened, after openSheet() has already seen
      // the sheet as no longer busy, so it needs a wait of its own. The trophies tab works the
      // same way.
      ASSERT_TRUE(waitFor([&] { return !form->isLoading(); }));
      settle();
      EXPECT_FALSE(form->shownPoints().isEmpty());
      EXPECT_EQ(allShown(QStringLiteral("team-form-chip")).size(), form->shownPoints().size());
      EXPECT_EQ(textOf(QStringLiteral("team-form-title")), QStringLiteral("SEASON FORM"));
      grabAsShown(QStringLiteral("team_sheet_results_") + tag);

      // Trophies: founding, winnings, trophy count, cabinet and sponsors.
      click(QStringLiteral("team-tab-trophies"));
      auto* palmares = window->findChild<TeamPalmaresStrip*>();
      ASSERT_NE(palmares, nullptr);
      ASSERT_TRUE(waitFor([&] { return !palmares->isLoading(); }));
      settle();
      const QStringList chips = textsOf(QStringLiteral("palmares-chip-text"));
      // Fatal, because the lines below take the first three chips by index.
      ASSERT_GE(chips.size(), 3);
      EXPECT_EQ(chips.at(0), QStringLiteral("Founded 2021"));
      EXPECT_TRUE(chips.at(1).endsWith(QStringLiteral(" earned"))) << chips.at(1).toStdString();
      EXPECT_EQ(chips.at(2), trophyCountText(palmares->palmares()->trophyCount()));
      EXPECT_NE(shown(QStringLiteral("team-trophy-cabinet")), nullptr);
      EXPECT_TRUE(textsOf(QStringLiteral("team-sponsor-name")).contains(QStringLiteral("Tidewater Coffee")));
      grabAsShown(QStringLiteral("team_sheet_trophies_") + tag);

      // The "Team card" button and tab lead to the same view; no edit for a stranger.
      click(QStringLiteral("team-view-card-btn"));
      settle();
      EXPECT_EQ(sheet()->tab(), TeamViewTab::card);
      EXPECT_NE(shown(QStringLiteral("team-card-panel")), nullptr);
      EXPECT_EQ(shown(QStringLiteral("team-card-edit")), nullptr);
      EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("team-tab-card"))->isChecked());
      grabAsShown(QStringLiteral("team_sheet_card_") + tag);

      click(QStringLiteral("team-view-close"));
      // The next pass opens another sheet, and sheet() would find the old one if it were still
      // there.
      ASSERT_TRUE(untilGone([&] { return !running; }));
    }
  }
  // The active palette is shared by the whole process, so dark is put back for the tests that
  // follow.
  QorColors::activate(QorPalette::dark());
}

// The summary under the stars names the commitment and the roster count
// with " riders" after it, whatever the count.
TEST_F(PelotonTeamSheetTest, TheSummaryGivesTheCommitmentAndTheRosterCountInRiders) {
  signInAs("newcomer@demo.qorvane.test");
  await(TeamContextService::instance().load());
  // A copy that is changed for each case. The summary comes from the entry handed to the sheet, so
  // the backend's roster does not have to match.
  PelotonTeamEntry team = harbour();
  struct Case {
    int roster;
    std::optional<QString> commitment;
    const char* summary;
  };
  // The word stays "riders" even for 1. A commitment that is present but empty is treated like a
  // missing one: neither leaves a separator in front of the count.
  const Case cases[] = {{1, QStringLiteral("competitive"), "competitive \u00b7 1 riders"},
                        {0, std::nullopt, "0 riders"},
                        {7, QString(), "7 riders"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    team.rosterSize = c.roster;
    team.commitment = c.commitment;
    openSheet(team);
    EXPECT_EQ(textOf(QStringLiteral("team-sheet-summary")), QString::fromUtf8(c.summary));
    click(QStringLiteral("team-view-close"));
    ASSERT_TRUE(untilGone([&] { return !running; }));
  }
}

// The current tab's line fades from one tab to the next over 150 ms on the
// app's clock; with motion reduced it moves at once.
TEST_F(PelotonTeamSheetTest, TheTabLineFadesFromTabToTabAndMovesAtOnceWithReducedMotion) {
  // Sets motion on explicitly so the machine's own setting does not decide the outcome; the guard
  // takes the override away again even if an assertion ends the test early.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  const auto restore = qScopeGuard([] { setPlatformReduceMotionForTesting(std::nullopt); });
  signInAs("newcomer@demo.qorvane.test");
  openSheet(harbour());
  // How much of the line a tab paints along its bottom edge, over nothing.
  const auto line = [this](const char* tab) {
    QWidget* button = shown(QStringLiteral("team-tab-") + QLatin1String(tab));
    if (!button) return -1;
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without render flags neither the window background nor child widgets are drawn, so the alpha
    // at the middle of the bottom edge comes from the button's own painting. A tab that is not
    // shown gives -1.
    button->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image.pixelColor(button->width() / 2, button->height() - 1).alpha();
  };
  const int full = line("roster");
  // The full strength is measured and not written down as a number. It must be above 0, or the
  // comparisons with it would prove nothing.
  ASSERT_GT(full, 0);
  EXPECT_EQ(line("results"), 0);

  click(QStringLiteral("team-tab-results"));
  // 40 of 150 ms: the old tab's line is partly gone and the new one's partly there. Another 120 ms
  // makes 160, just past the end of the fade.
  clock.advance(std::chrono::milliseconds(40));
  settle();
  for (const char* tab : {"roster", "results"}) {
    SCOPED_TRACE(tab);
    EXPECT_GT(line(tab), 0) << "midway both tabs show some line";
    EXPECT_LT(line(tab), full);
  }
  clock.advance(std::chrono::milliseconds(120));
  settle();
  EXPECT_EQ(line("roster"), 0);
  EXPECT_EQ(line("results"), full);

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  click(QStringLiteral("team-tab-staff"));
  // The clock is not advanced here, so a line that still faded would be caught short of its end.
  settle();
  EXPECT_EQ(line("results"), 0);
  EXPECT_EQ(line("staff"), full);
}

TEST_F(PelotonTeamSheetTest, ARosterTileAndAStaffChipOpenTheirRiderThroughTheOpener) {
  signInAs("newcomer@demo.qorvane.test");
  openSheet(harbour());
  ASSERT_TRUE(waitFor([&] { return !rosterTiles().isEmpty(); }));
  const QString first = rosterTiles().first();
  click(QStringLiteral("team-roster-") + first);
  // Compared as a whole list, so one click must open exactly one rider.
  EXPECT_EQ(opened, QStringList{first});
  // The staff tab shares the roster read and opens its people the same way.
  const qsizetype rosterReads = tableRequests(QStringLiteral("team_riders")).size();
  click(QStringLiteral("team-tab-staff"));
  settle();
  QWidget* chip = shown(QStringLiteral("staff-chip-") + kManager);
  ASSERT_NE(chip, nullptr);
  QTest::mouseClick(chip, Qt::LeftButton);
  EXPECT_EQ(opened, (QStringList{first, kManager}));
  EXPECT_EQ(tableRequests(QStringLiteral("team_riders")).size(), rosterReads);
  EXPECT_NE(topLayer(), nullptr);  // the sheet stays: the opener decides what a rider opens
}

TEST_F(PelotonTeamSheetTest, AFailedRosterReadShowsItsErrorWithRetryInBothTabsNotAnEmptyTeam) {
  signInAs("newcomer@demo.qorvane.test");
  // The trailing 1 limits the failure to one request, so the retry further down gets the real
  // roster without the fault being cleared.
  backend.failWith(QStringLiteral("/rest/v1/team_riders"), 500, {}, 1);
  openSheet(harbour());
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("load-error-retry")) != nullptr; }));
  EXPECT_EQ(shown(QStringLiteral("team-sheet-empty")), nullptr);
  EXPECT_TRUE(rosterTiles().isEmpty());
  EXPECT_NE(shown(QStringLiteral("team-kit-hero")), nullptr);  // the header still shows
  // Both tabs stand on one roster read, so its error belongs to both. A "no staff" text here would
  // state something that was never learnt.
  click(QStringLiteral("team-tab-staff"));
  settle();
  EXPECT_NE(shown(QStringLiteral("load-error-retry")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("team-sheet-no-staff")), nullptr);
  // Retried from the staff tab on purpose: the roster tab must be filled by the same read, without
  // a retry of its own.
  click(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("staff-chip-") + kManager) != nullptr; }));
  click(QStringLiteral("team-tab-roster"));
  settle();
  EXPECT_EQ(rosterTiles().size(), sheet()->roster()->size());
}

TEST_F(PelotonTeamSheetTest, OwnTeamOffersTheCardEditAndNoApplyAndASignedOutViewerMayApply) {
  signInAs("manager@demo.qorvane.test");
  await(TeamContextService::instance().load());
  const PelotonTeamEntry team = harbour();
  openSheet(team);
  EXPECT_EQ(shown(QStringLiteral("team-apply-btn")), nullptr);
  click(QStringLiteral("team-tab-card"));
  settle();
  EXPECT_NE(shown(QStringLiteral("team-card-edit")), nullptr);
  topLayer()->close();
  // The first sheet must have ended before the next one is opened, and before the viewer changes.
  ASSERT_TRUE(untilGone([&] { return !running; }));

  run(SupabaseService::client().auth().signOut());
  // Signing out is followed by clearing the team context, or the sheet would still take the viewer
  // for a member of this team and hide the apply button.
  TeamContextService::instance().clear();
  openSheet(team);
  ASSERT_NE(shown(QStringLiteral("team-apply-btn")), nullptr);
  openApplySheet();
  click(QStringLiteral("apply-sheet-send"));
  settle();
  // The refusal comes before any request: the count of inserts stays 0, and the send button works
  // again.
  EXPECT_EQ(textOf(QStringLiteral("apply-sheet-error")), QStringLiteral("You need to be signed in"));
  EXPECT_TRUE(enabled(QStringLiteral("apply-sheet-send")));
  EXPECT_EQ(applicationPosts(), 0);
}

// The installed peloton reads the own team's ZRL season board: the demo's next
// published race (round 2, after a draft one) names five starters and a reserve.
TEST_F(PelotonTeamSheetTest, TheOwnTeamsStartersOfItsNextPublishedZrlRaceCarryTheirBadge) {
  InstalledModuleGuard guard;
  // Installed before the sheet opens, so that the sheet finds the source of the starters. The
  // guard keeps what was installed before.
  installPelotonFeature(FeatureRegistry::instance());
  signInAs("manager@demo.qorvane.test");
  await(TeamContextService::instance().load());
  openSheet(harbour());
  const QString cleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
  const QString dario = QStringLiteral("50000000-0000-4000-8000-000000000003");
  // The badges are waited for apart from the sheet's own load. Once the first one shows, the
  // others of the same lineup are checked, and then the reserve, who must have none.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("team-starter-") + cleo) != nullptr; }));
  for (const QString& starter : {cleo, kManager, QStringLiteral("50000000-0000-4000-8000-000000000001")})
    EXPECT_NE(shown(QStringLiteral("team-starter-") + starter), nullptr) << starter.toStdString();
  EXPECT_EQ(shown(QStringLiteral("team-starter-") + dario), nullptr) << "a reserve is no starter";
  EXPECT_GE(rpcRequests("fn_zrl_season_board").size(), 1);
  topLayer()->close();
  ASSERT_TRUE(untilGone([&] { return !running; }));
  // The sheet has been closed by now, so it does not outlive the feature it was using.
  guard.restore();
}

TEST_F(PelotonTeamSheetTest, TheNewcomerAppliesFromTheSheetAndASecondApplicationIsRefusedWithoutAWrite) {
  signInNewcomerWithZwiftId();
  openSheet(harbour());
  openApplySheet();
  EXPECT_EQ(textOf(QStringLiteral("apply-sheet-title")), QStringLiteral("Apply to join Harbour Flyers"));
  // The spaces around the note are deliberate: the filed answer below has to be trimmed.
  type(QStringLiteral("apply-sheet-note"), QStringLiteral("   I climb and I sprint.  "));
  click(QStringLiteral("apply-sheet-send"));
  ASSERT_TRUE(untilGone([&] { return applySheet() == nullptr; })) << textOf(QStringLiteral("apply-sheet-error")).toStdString();
  EXPECT_EQ(snackText(),
            QStringLiteral("Application sent to Harbour Flyers. You'll be notified when the captain responds."));
  QJsonArray rows;
  // The newcomer's withdrawn application to another team is still in the table, so the rows are
  // narrowed to this team before they are counted.
  for (const QJsonValue& v : applications(kNewcomer))
    if (v.toObject().value(QStringLiteral("team_id")).toString() == kHarbour) rows.append(v);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
  EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("answers")).toObject(),
            (QJsonObject{{QStringLiteral("cover_note"), QStringLiteral("I climb and I sprint.")}}));

  // Taken after the first application, so the check at the end shows that the second was refused
  // without sending an insert.
  const int posts = applicationPosts();
  openApplySheet();
  click(QStringLiteral("apply-sheet-send"));
  ASSERT_TRUE(waitFor([&] { return !applySheet()->isSending(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("apply-sheet-error")),
            QStringLiteral("You already have a pending application to this team."));
  EXPECT_EQ(applicationPosts(), posts);
  click(QStringLiteral("apply-sheet-cancel"));
  // The sheet stays open after a refusal, so the test closes it by its own button.
  ASSERT_TRUE(untilGone([&] { return applySheet() == nullptr; }));
}

TEST_F(PelotonTeamSheetTest, WhileSendingTheApplySheetIsLockedAndClosingItLeavesTheAnswerUntold) {
  signInNewcomerWithZwiftId();
  openSheet(harbour());
  openApplySheet();
  // With the reply held back the sheet remains in its sending state for as long as the checks
  // need.
  backend.stallReplies(QStringLiteral("/rest/v1/team_applications"));
  click(QStringLiteral("apply-sheet-send"));
  // Waits until the insert has reached the backend. Closing the sheet sooner would test a request
  // that was perhaps never sent.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() > 0; }));
  settle();
  EXPECT_TRUE(applySheet()->isSending());
  EXPECT_FALSE(shown(QStringLiteral("apply-sheet-note"))->isEnabled());
  EXPECT_FALSE(enabled(QStringLiteral("apply-sheet-cancel")));
  EXPECT_FALSE(enabled(QStringLiteral("apply-sheet-send")));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("apply-sheet-send"))->text(), QStringLiteral("Sending\u2026"));
  // The sheet is not held: a tap on the barrier closes it while the application is on its way.
  QorModal* layer = QorModal::of(applySheet());
  ASSERT_NE(layer, nullptr);
  // Dismissed as a tap beside the sheet would do it: Cancel is disabled, but this way out stays
  // open.
  layer->dismiss(QorModal::DismissBy::barrier);
  clock.advance(std::chrono::milliseconds(400));
  settle();
  ASSERT_EQ(applySheet(), nullptr);
  backend.clearFaults();
  // Goes on until no reply is held any more; settle() lets the answer reach the code that waits
  // for it.
  while (backend.stalledCount() > 0) {
    backend.releaseStalled();
    settle();
  }
  settle();
  int filed = 0;
  // The comparison adds 1 or 0, so this counts the newcomer's applications to this team.
  for (const QJsonValue& v : applications(kNewcomer))
    filed += v.toObject().value(QStringLiteral("team_id")).toString() == kHarbour;
  EXPECT_EQ(filed, 1) << "the insert is still made";
  // The coroutine that sent the insert goes on without its sheet, so it has to notice that the
  // sheet is gone before it shows a message.
  EXPECT_TRUE(snackText().isEmpty()) << "nothing is told once the sheet has gone: " << snackText().toStdString();
}

TEST_F(PelotonTeamSheetTest, ARefusalThatArrivesAfterTheSheetWentIsNotTold) {
  signInAs("newcomer@demo.qorvane.test");
  backend.clearRoutes();  // this test answers the insert itself
  backend.onRoute("POST", QStringLiteral("/rest/v1/team_applications"), [](const FakeRequest&) {
    return std::optional(FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("rejoin_cooldown_active: 2 days")));
  });
  openSheet(harbour());
  openApplySheet();
  backend.stallReplies(QStringLiteral("/rest/v1/team_applications"));
  click(QStringLiteral("apply-sheet-send"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() > 0; }));
  // close() is the program's way to shut the layer, unlike the barrier tap of the test before;
  // both must leave a late answer untold.
  QorModal::of(applySheet())->close();  // the sheet goes while its answer is on the way (a sign-out, say)
  clock.advance(std::chrono::milliseconds(400));
  settle();
  ASSERT_EQ(applySheet(), nullptr);
  backend.clearFaults();
  while (backend.stalledCount() > 0) {
    backend.releaseStalled();
    settle();
  }
  // Some extra time after the reply, so that a message that came late would be seen.
  clock.advance(std::chrono::milliseconds(100));
  settle();
  EXPECT_TRUE(snackText().isEmpty()) << snackText().toStdString();
}

TEST_F(PelotonTeamSheetTest, ARefusedApplicationShowsItsTextAndKeepsTheNote) {
  struct Case {
    const char* server;
    const char* shown;
    bool offersLink;
  };
  // The waiting time is taken out of the server's text with or without a space after the colon,
  // and keeps its "day" or "days". A text that is not recognised is not shown to the rider; a
  // general one stands in for it.
  const Case cases[] = {
      {"rejoin_cooldown_active: 1 day", "You left this team recently. Try again in 1 day.", false},
      {"rejoin_cooldown_active:3 days", "You left this team recently. Try again in 3 days.", false},
      {"Link your Zwift ID before you apply", "Link your Zwift ID before applying.", true},
      {"something broke inside", "Could not send the application. Try again.", false},
  };
  signInAs("newcomer@demo.qorvane.test");
  // The handler holds a reference to this text, so one route serves all cases: each pass only
  // changes the text before it sends.
  QString refusal;
  backend.clearRoutes();  // this test answers the insert itself
  backend.onRoute("POST", QStringLiteral("/rest/v1/team_applications"), [&refusal](const FakeRequest&) {
    return std::optional(FakeReply::restError(400, QStringLiteral("P0001"), refusal));
  });
  openSheet(harbour());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    refusal = QString::fromUtf8(c.server);
    openApplySheet();
    type(QStringLiteral("apply-sheet-note"), QStringLiteral("Hello"));
    click(QStringLiteral("apply-sheet-send"));
    ASSERT_TRUE(waitFor([&] { return !applySheet()->isSending(); }));
    settle();
    EXPECT_EQ(textOf(QStringLiteral("apply-sheet-error")), QString::fromUtf8(c.shown));
    EXPECT_EQ(shown(QStringLiteral("apply-sheet-link-zwift")) != nullptr, c.offersLink);
    // The rider's words must survive the refusal, or each new attempt would mean typing them
    // again.
    EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("apply-sheet-note"))->toPlainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(enabled(QStringLiteral("apply-sheet-send")));
    click(QStringLiteral("apply-sheet-cancel"));
    ASSERT_TRUE(untilGone([&] { return applySheet() == nullptr; }));
    // Lets the closed sheet's motion run out before the next pass opens another.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // A refused insert files nothing: the newcomer has either no application or, as the first one,
  // that to another team.
  EXPECT_TRUE(applications(kNewcomer).isEmpty() ||
              applications(kNewcomer).at(0).toObject().value(QStringLiteral("team_id")).toString() != kHarbour);
}

TEST_F(PelotonTeamSheetTest, ARiderWithoutAZwiftIdLinksOneInTheSheetAndSendsAgain) {
  signInAs("newcomer@demo.qorvane.test");
  backend.clearRoutes();  // this test answers the first insert itself
  bool refuseNext = true;
  backend.onRoute("POST", QStringLiteral("/rest/v1/team_applications"), [&refuseNext](const FakeRequest&) {
    // An empty optional leaves the request to the backend's normal handling. Only the first insert
    // is refused here, and the second one really files a row.
    if (!refuseNext) return std::optional<FakeReply>();
    refuseNext = false;
    return std::optional(FakeReply::restError(400, QStringLiteral("P0001"), QStringLiteral("Link your Zwift ID before applying")));
  });
  bool claimFails = true;
  std::optional<qint64> claimed;
  backend.onRpc(QStringLiteral("fn_claim_my_zwift_id"), [&](const QJsonObject& args, const FakeRequest&) {
    if (claimFails) {
      return FakeReply::restError(400, QStringLiteral("P0001"),
                                  QStringLiteral("fn_claim_my_zwift_id: That Zwift ID is already linked to another rider"));
    }
    // Kept so the test can check that the number typed into the field is what was sent, and so it
    // can wait for the claim to be made.
    claimed = args.value(QStringLiteral("p_zwift_id")).toInteger();
    return FakeReply::json(QJsonObject{{QStringLiteral("result"), QStringLiteral("claimed")}});
  });
  openSheet(harbour());
  openApplySheet();
  click(QStringLiteral("apply-sheet-send"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("apply-sheet-link-zwift")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("apply-sheet-error")), QStringLiteral("Link your Zwift ID before applying."));

  // The refused claim comes first and the link button must survive it, because the second pass
  // clicks that button again in the same apply sheet.
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "claim refused" : "claim made");
    claimFails = fails;
    // Linking opens a second layer above the apply sheet, which stays open below and shows the
    // outcome.
    click(QStringLiteral("apply-sheet-link-zwift"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-id-field")) != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
    type(QStringLiteral("zwift-id-field"), QStringLiteral("4412087"));
    click(QStringLiteral("zwift-save-btn"));
    if (fails) {
      ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("apply-sheet-error")).startsWith(u"That Zwift ID is already linked"); }))
          << textOf(QStringLiteral("apply-sheet-error")).toStdString();
      EXPECT_NE(shown(QStringLiteral("apply-sheet-link-zwift")), nullptr);  // the rider may try again
    } else {
      ASSERT_TRUE(waitFor([&] { return claimed.has_value(); }));
      settle();
      EXPECT_EQ(*claimed, 4412087);
      // A successful link takes away both the button and the old error, since the reason for the
      // refusal no longer holds.
      EXPECT_EQ(shown(QStringLiteral("apply-sheet-link-zwift")), nullptr);
      EXPECT_EQ(shown(QStringLiteral("apply-sheet-error")), nullptr);
      EXPECT_EQ(snackText(), QStringLiteral("Zwift account linked \u2014 send your application again"));
    }
    // The next click has to meet the apply sheet, so the link field must be gone first.
    untilGone([&] { return shown(QStringLiteral("zwift-id-field")) == nullptr; });
  }
  EXPECT_EQ(applicationPosts(), 1);  // linking does not send the application
  click(QStringLiteral("apply-sheet-send"));
  // The sheet closes by itself only when the application was accepted.
  ASSERT_TRUE(untilGone([&] { return applySheet() == nullptr; }));
  const QJsonArray rows = applications(kNewcomer);
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const QJsonValue& v) { return v.toObject().value(QStringLiteral("team_id")) == kHarbour; }),
            1);
}

// ---- rules without a window ----

TEST(PelotonTeamSheetRules, TheStartersAreThoseOfTheEarliestPublishedRaceAhead) {
  // A fixed moment, so the races can be placed by hours before or after it.
  const QDateTime now = QDateTime::fromString(QStringLiteral("2026-05-10T12:00:00Z"), Qt::ISODate);
  const auto member = [](const char* id, bool inLineup, bool reserve) {
    ZrlSeasonMember m;
    m.riderId = QString::fromLatin1(id);
    m.answer.inLineup = inLineup;
    m.answer.isReserve = reserve;
    return m;
  };
  const auto race = [&](int round, qint64 hoursFromNow, bool published) {
    ZrlSeasonRace r;
    r.eventId = QStringLiteral("e%1").arg(round);
    r.round = round;
    r.startsAt = now.addSecs(hoursFromNow * 3600);
    r.published = published;
    // One member of each kind: a starts, b is a reserve and c is not in the lineup. The last
    // starter is d in round 4 and x in the others, so the expected set of a and d also shows whose
    // lineup was read.
    r.members = {member("a", true, false), member("b", true, true), member("c", false, false),
                 member(round == 4 ? "d" : "x", true, false)};
    return r;
  };
  struct Case {
    const char* name;
    QList<ZrlSeasonRace> races;
    std::optional<int> round;
  };
  // The third case is listed out of order: round 5 in 200 hours, a draft in 24 and round 4 in 100.
  // The draft is passed over and the earliest published race wins, so the answer is 4. A race at 0
  // hours has to be passed over too, since ahead means strictly later than now.
  const Case cases[] = {
      {"none ahead", {race(1, -48, true)}, std::nullopt},
      {"only drafts ahead", {race(1, -48, true), race(2, 24, false)}, std::nullopt},
      {"a draft before it and a later one after", {race(5, 200, true), race(2, 24, false), race(4, 100, true)}, 4},
      {"one starting now is not ahead", {race(3, 0, true), race(4, 100, true)}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZrlSeasonBoard board;
    board.races = c.races;
    const std::optional<TeamNextStarters> next = teamNextStarters(board, now);
    ASSERT_EQ(next.has_value(), c.round.has_value());
    // The assertion above has shown that both sides are empty, so there are no riders to compare.
    if (!next) continue;
    EXPECT_EQ(next->round, c.round);
    EXPECT_EQ(next->riderIds, (QSet<QString>{"a", "d"}));
  }
}

TEST(PelotonTeamSheetRules, WhoMayApply) {
  TeamContext own;
  own.teamId = kHarbour;
  TeamContext elsewhere;
  elsewhere.teamId = QStringLiteral("30000000-0000-4000-8000-000000000002");
  TeamContext assigner = elsewhere;
  // The right is held in a third team, neither the viewer's own nor the one on show. Holding it
  // anywhere is enough to rule out applying.
  assigner.capabilitiesByTeam.insert(QStringLiteral("30000000-0000-4000-8000-000000000005"),
                                     {QStringLiteral("roles.assign_manager")});
  struct Case {
    const char* what;
    std::optional<TeamContext> context;
    bool may;
  };
  // An unknown context counts as allowed: the sheet then shows the button, and whether an
  // application can be sent is decided when it is tried.
  const Case cases[] = {
      {"signed out or not loaded", std::nullopt, true},
      {"own team", own, false},
      {"member of another team", elsewhere, true},
      {"may assign managers somewhere", assigner, false},
  };
  for (const Case& c : cases) EXPECT_EQ(mayApplyToTeam(c.context, kHarbour), c.may) << c.what;
}

TEST(PelotonTeamSheetRules, StaffComeFromEachMembersRolesInRosterOrder) {
  TeamRosterEntry both;
  both.riderId = QStringLiteral("a");
  both.roles = {QStringLiteral("captain"), QStringLiteral("coach")};
  TeamRosterEntry single;
  single.riderId = QStringLiteral("b");
  // Only the single role is set here, with no list of roles, so it has to be used when the list is
  // empty.
  single.role = QStringLiteral("ds");
  TeamRosterEntry rider;
  rider.riderId = QStringLiteral("c");
  rider.role = QStringLiteral("rider");
  const auto staff = teamStaffOf({both, rider, single});
  // The first member appears twice, once per role, the plain rider not at all and the last one
  // once: 2 + 0 + 1 = 3. The order is that of the roster, not of the roles.
  ASSERT_EQ(staff.size(), 3);
  EXPECT_EQ(staff.at(0).first.riderId, QStringLiteral("a"));
  EXPECT_EQ(staff.at(1).first.riderId, QStringLiteral("a"));
  EXPECT_EQ(staff.at(2).first.riderId, QStringLiteral("b"));
  EXPECT_EQ(staff.at(2).second, teamRoleLabel(QStringLiteral("ds")));
}

TEST(PelotonTeamSheetRules, HeaderFactsAndDivisionText) {
  PelotonTeamEntry team;
  team.rosterSize = 4;
  team.zrsTotal = 1002;  // 250.5: halves away from zero
  TeamZrlLine line;
  line.category = QStringLiteral("B");
  line.divisionNo = 2;
  // All four facts are there because each has a value: the roster of 4 out of 10, the average, the
  // ZRL line and the language.
  QList<TeamHeroFact> facts = teamSheetFacts(team, line, QStringLiteral("FR"));
  ASSERT_EQ(facts.size(), 4);
  EXPECT_EQ(facts.at(0).value, QStringLiteral("4/10"));
  EXPECT_EQ(facts.at(1).value, QStringLiteral("251"));
  EXPECT_EQ(facts.at(2).label, QStringLiteral("ZRL division"));
  EXPECT_EQ(facts.at(3).label, QStringLiteral("Language"));
  team.zrsTotal = 0;
  team.rosterSize = 0;
  facts = teamSheetFacts(team, std::nullopt, QString());
  // Facts without a value are left out, not shown as blanks. Only the roster count remains, and it
  // is shown even at 0; an empty roster must not lead to a division by zero.
  ASSERT_EQ(facts.size(), 1);
  EXPECT_EQ(facts.at(0).value, QStringLiteral("0/10"));

  struct Case {
    std::optional<QString> name;
    std::optional<int> tier;
    const char* shown;
  };
  // The division's name comes first, then the tier as D and its number, and a dash when neither is
  // known.
  const Case cases[] = {{QStringLiteral("Pro"), 1, "Pro"}, {std::nullopt, 2, "D2"}, {std::nullopt, std::nullopt, "\u2014"}};
  for (const Case& c : cases) {
    team.divisionName = c.name;
    team.tier = c.tier;
    EXPECT_EQ(teamDivisionText(team), QString::fromUtf8(c.shown));
  }
}

TEST(PelotonTeamSheetRules, HeadlineAndOrdinals) {
  // Division and place are left out when unknown, together with their separators, while the points
  // are always part of these headlines.
  EXPECT_EQ(teamKitHeadline(std::nullopt, std::nullopt, 0), QStringLiteral("0 PTS"));
  EXPECT_EQ(teamKitHeadline(QStringLiteral("Pro"), 3, 120), QStringLiteral("DIVISION PRO \u00b7 3RD \u00b7 120 PTS"));
  // 11, 12 and 13 take TH although they end in 1, 2 and 3, whereas 21 and 102 follow their last
  // digit again.
  const std::pair<int, const char*> ordinals[] = {{1, "1ST"}, {2, "2ND"}, {3, "3RD"}, {4, "4TH"},
                                                  {11, "11TH"}, {12, "12TH"}, {13, "13TH"}, {21, "21ST"}, {102, "102ND"}};
  for (const auto& [n, text] : ordinals) EXPECT_EQ(teamHeroOrdinal(n), QString::fromUtf8(text));
}

TEST(PelotonTeamSheetRules, FormPointsReadTheJoinedStageAndKeepTheLatestSix) {
  QJsonArray rows;
  // Added from stage 9 down to 1, so the ascending order expected below has to come from the
  // function.
  for (int stage = 9; stage >= 1; --stage)
    rows.append(QJsonObject{{QStringLiteral("position"), stage % 4 + 0.9},
                            {QStringLiteral("stages"), QJsonObject{{QStringLiteral("stage_number"), stage}}}});
  rows.append(QJsonObject{{QStringLiteral("position"), 1}, {QStringLiteral("stages"), QJsonArray()}});  // no stage object
  rows.append(QJsonObject{{QStringLiteral("position"), 1e20},
                          {QStringLiteral("stages"), QJsonObject{{QStringLiteral("stage_number"), 10}}}});  // out of range
  rows.append(QJsonObject{{QStringLiteral("stages"), QJsonObject{{QStringLiteral("stage_number"), 11}}}});  // no position
  const QList<TeamFormPoint> points = teamFormPointsFrom(rows);
  // Twelve rows go in and three are dropped: one without a stage object, one whose position is out
  // of range and one without a position. A dropped row does not cost the others.
  ASSERT_EQ(points.size(), 9);
  EXPECT_EQ(points.first(), (TeamFormPoint{1, 1}));  // 1 % 4 + 0.9 = 1.9, truncated
  const QList<TeamFormPoint> latest = latestFormPoints(points);
  // The latest six of stages 1 to 9 are 4 to 9, still in ascending order. With fewer than six
  // there is nothing to cut, so three stay three.
  ASSERT_EQ(latest.size(), 6);
  EXPECT_EQ(latest.first().stageNumber, 4);
  EXPECT_EQ(latest.last().stageNumber, 9);
  EXPECT_EQ(latestFormPoints(points.mid(0, 3)).size(), 3);
}

TEST(PelotonTeamSheetRules, PicturesOfPeopleLoadOnlyOverHttps) {
  // Only an https address is kept, and it is kept unchanged. Any other scheme, a text that is no
  // address and a missing value all give an empty text.
  const std::pair<std::optional<QString>, const char*> cases[] = {
      {QStringLiteral("https://cdn.example.com/a.png"), "https://cdn.example.com/a.png"},
      {QStringLiteral("http://cdn.example.com/a.png"), ""},
      {QStringLiteral("file:///etc/passwd"), ""},
      {QStringLiteral("javascript:alert(1)"), ""},
      {QStringLiteral("not a url"), ""},
      {std::nullopt, ""},
  };
  for (const auto& [url, kept] : cases) EXPECT_EQ(httpsPictureUrl(url), QString::fromUtf8(kept)) << kept;
}

TEST(PelotonTeamSheetRules, TrophyCountsAndApplicationAnswers) {
  EXPECT_EQ(trophyCountText(1), QStringLiteral("1 trophy"));
  EXPECT_EQ(trophyCountText(2), QStringLiteral("2 trophies"));
  TeamPalmares p;
  Trophy retracted;
  retracted.id = QStringLiteral("t1");
  retracted.retracted = true;
  p.trophies = {retracted};
  // A retracted trophy stays in the list but is not counted, and alone it does not give the team
  // any facts to show; a founding year does.
  EXPECT_EQ(p.trophyCount(), 0);
  EXPECT_FALSE(p.hasFacts());
  p.foundedYear = 2020;
  EXPECT_TRUE(p.hasFacts());

  // A note of nothing but spaces gives an object without the cover_note key, just like no note at
  // all, so an empty answer is not filed.
  EXPECT_EQ(applicationAnswers(QStringLiteral("   ")), QJsonObject());
  EXPECT_EQ(applicationAnswers(QString()), QJsonObject());
  EXPECT_EQ(applicationAnswers(QStringLiteral("  hi  ")), (QJsonObject{{QStringLiteral("cover_note"), QStringLiteral("hi")}}));
}

}  // namespace
}  // namespace qor::test
