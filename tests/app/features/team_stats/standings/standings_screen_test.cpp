// The standings pages end to end, built from their routes against the local
// backend's demo league: Harbour Flyers squad A's place race by race, the
// place typed through the sheet by the manager, what a plain member sees,
// and the division table, at a narrow and a wide window in both palettes.
#include "app/core/feature/feature_registry.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/team_stats/standings/division_table_screen.h"
#include "app/features/team_stats/standings/enter_place_sheet.h"
#include "app/features/team_stats/standings/place_chart.h"
#include "app/features/team_stats/standings/standings_history_screen.h"
#include "app/features/team_stats/standings/standings_install.h"
#include "app/features/team_stats/standings/standings_loader.h"
#include "app/features/team_stats/state/team_stats_state.h"
#include "app/features/team_stats/views/team_stats_frame.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QUrl>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const QString kSquadA = QStringLiteral("78000000-0000-4000-8000-000000000001");
const QString kRider = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kSecondRace = QStringLiteral("70000000-0000-4000-8000-000000000002");
// An error body with the fields PostgREST uses, sent along with status 503 by the tests that make
// a call fail.
const QByteArray kServerDown = R"({"code":"XX000","message":"boom","details":null,"hint":null})";
const char* const kManager = "manager@demo.qorvane.test";
const char* const kPlainRider = "rider@demo.qorvane.test";

// Runs the real pages over a fake backend. A test first edits the tables, then opens a page
// through its route, because the page reads its standings while opening; later table edits show
// only after another load. Much of what SetUp changes is process-wide, so TearDown has to put it
// back for the next test.
class SquadStandingsScreenTest : public ViewWindowTest {
 protected:
  // The feature has to be installed before open() is called, since that is what lets the route and
  // the screen be found. The remembered team stats state is cleared here as well as in TearDown,
  // so a test starts without an earlier choice.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    TeamStatsMemory::instance().resetForTesting();
    setUrlLauncherForTesting(&launcher);
    setPlatformReduceMotionForTesting(true);
    installTeamStatsStandings(FeatureRegistry::instance());
  }
  // Held answers are released and the window closed while the registry and the launcher are still
  // in place. The launcher is a member of this fixture, so the global pointer to it must be
  // cleared before the fixture is destroyed. The dark palette is restored because a test may end
  // in the light one.
  void TearDown() override {
    backend.releaseStalled();
    closeWindow();
    FeatureRegistry::instance().clear();
    setUrlLauncherForTesting(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
    TeamStatsMemory::instance().resetForTesting();
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // Builds the page of `location` as the router would and waits for its standings.
  TeamStatsFrame* open(const QString& location, const char* who, QSize size) {
    // Signing in comes before the page is built, as what the page offers depends on who looks at
    // it. ASSERT macros cannot be used in a function that returns a value, so each failed step
    // here records its failure and returns null, and the callers assert on that.
    signInAs(who);
    openWindow(size);
    std::optional<ScreenRequest> request = appScreenRequestForLocation(location);
    EXPECT_TRUE(request.has_value()) << location.toStdString();
    if (!request) return nullptr;
    QWidget* page = ScreenRegistry::instance().build(*request, [](const ScreenRequest&) { return nullptr; });
    auto* frame = qobject_cast<TeamStatsFrame*>(page);
    EXPECT_NE(frame, nullptr) << request->screen.toStdString();
    if (!frame) return nullptr;
    place(frame);
    // The frame and the loader inside it load separately, so both must have finished and standings
    // must be on screen. The null check lets the wait go on while there is no loader yet.
    EXPECT_TRUE(waitFor([&] {
      auto* l = loader();
      return !frame->isLoading() && l && !l->loadRunning() && l->shown();
    }));
    settle();
    return frame;
  }
  TeamStatsFrame* openHistory(const char* who = kManager, QSize size = {1280, 1000}) {
    return open(QStringLiteral("/team-stats/standings?squad=") + kSquadA, who, size);
  }
  TeamStatsFrame* openDivision(const char* who = kManager, QSize size = {1280, 1000}) {
    return open(QStringLiteral("/team-stats/standings/division?squad=") + kSquadA, who, size);
  }
  // Searches the window afresh on each call instead of keeping a pointer, because some tests close
  // one page and open another. The match is by C++ type, so no object name is needed; the result
  // is null without a window or a loader.
  StandingsLoader* loader() const {
    if (!window) return nullptr;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (auto* l = dynamic_cast<StandingsLoader*>(w)) return l;
    return nullptr;
  }
  // Says only that no load is running, not how the last one ended.
  bool loaded() const {
    auto* l = loader();
    return l && !l->loadRunning();
  }

  // Race 2 has started and waits for its place; its points were typed as 12.5.
  void secondRaceWaits() {
    // Must run before the page opens. The row itself stays and only its place becomes null, which
    // makes race 2 the next to enter while its points are still there to prefill the sheet. JSON
    // arrays and objects are values, so the changed row is put back into the array and the array
    // back into the backend.
    QJsonArray rows = backend.table(QStringLiteral("zrl_division_places"));
    for (int i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (row.value(u"event_id").toString() != kSecondRace) continue;
      row.insert(QStringLiteral("place"), QJsonValue::Null);
      row.insert(QStringLiteral("points"), 12.5);
      rows[i] = row;
    }
    backend.setTable(QStringLiteral("zrl_division_places"), rows);
  }
  QJsonObject storedSecondPlace() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("zrl_division_places")))
      if (v.toObject().value(u"event_id").toString() == kSecondRace) return v.toObject();
    // With no such row the empty object reads as 0 for each number, so a comparison fails instead
    // of crashing.
    return {};
  }
  // Counts the calls sent to the backend, not the rows they changed, which is how a test proves
  // that a refused entry sent nothing.
  int placeWrites() const {
    int n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path.endsWith(u"fn_set_zrl_division_place")) ++n;
    return n;
  }
  // The rider keeps his place on the team but is neither captain nor staff.
  void riderIsPlainMember() {
    // Both steps are needed, as a role or a captaincy could each bring the entry control back. The
    // captain is cleared on all squads, so no squad has to be looked up.
    QJsonArray roles;
    for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles")))
      if (v.toObject().value(u"rider_id").toString() != kRider) roles.append(v);
    backend.setTable(QStringLiteral("rider_roles"), roles);
    QJsonArray squads = backend.table(QStringLiteral("team_squads"));
    for (int i = 0; i < squads.size(); ++i) {
      QJsonObject s = squads[i].toObject();
      s.insert(QStringLiteral("captain_id"), QJsonValue::Null);
      squads[i] = s;
    }
    backend.setTable(QStringLiteral("team_squads"), squads);
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test's next lines
  // run even when the sheet did not open.
  void openSheet(const QString& action) {
    click(action);
    ASSERT_TRUE(waitFor([&] { return shown<EnterPlaceSheet>(QStringLiteral("enter-place-sheet")) != nullptr; }));
    settle();
  }
  QString field(const char* key) const {
    auto* edit = shown<QLineEdit>(QString::fromLatin1(key));
    return edit ? edit->text() : QStringLiteral("<none>");
  }
  // Setting the colours does not tell widgets that already exist; the notification does, and
  // settle() lets them act on it before anything is checked or grabbed.
  void usePalette(bool dark) {
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    qorThemeChanges().notify();
    settle();
  }
  // Maps to window coordinates so that widgets with different parents can be compared. A widget
  // that is not shown gives an empty rectangle.
  QRect onWindow(const QString& key) const {
    QWidget* w = shown(key);
    return w ? QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()) : QRect();
  }

  RecordingUrlLauncher launcher;
};

// Four passes, each with a window of its own that is closed at the end so the next size and
// palette start from a fresh page. The demo squad was 4th after race 1 and 3rd after race 2, hence
// two rows and two chart points.
TEST_F(SquadStandingsScreenTest, HistoryShowsTheSquadsRoundAtBothWidthsInBothPalettes) {
  for (const int width : {600, 1280}) {
    for (const bool dark : {true, false}) {
      SCOPED_TRACE(QStringLiteral("%1 px, %2").arg(width).arg(dark ? "dark" : "light").toStdString());
      usePalette(dark);
      ASSERT_NE(openHistory(kManager, {width, 1100}), nullptr);
      EXPECT_EQ(textOf(QStringLiteral("standings-place")), u"3rd");
      EXPECT_EQ(textOf(QStringLiteral("standings-place-tail")), u"of 8 · 89 pts");
      EXPECT_TRUE(textOf(QStringLiteral("standings-caption")).contains(u"after race 2", Qt::CaseInsensitive))
          << textOf(QStringLiteral("standings-caption")).toStdString();
      EXPECT_EQ(allShown(QStringLiteral("standings-race-row")).size(), 2);
      EXPECT_EQ(textsOf(QStringLiteral("standings-race-after")),
                (QStringList{QStringLiteral("then 4th"), QStringLiteral("then 3rd")}));
      // Every race that started has its place: nothing to type.
      EXPECT_EQ(shown(QStringLiteral("standings-enter-place")), nullptr);
      auto* chart = shown<PlaceChart>(QStringLiteral("standings-place-chart"));
      ASSERT_NE(chart, nullptr);
      EXPECT_EQ(chart->plan().points.size(), 2);
      const QRect hero = onWindow(QStringLiteral("standings-hero"));
      const QRect past = onWindow(QStringLiteral("standings-past-rounds"));
      // The two widths lie on either side of 1024 px, where the side column moves from below the
      // main one to beside it.
      if (width >= 1024) {
        EXPECT_LT(hero.right(), past.left()) << "the side column stands beside the main one";
      } else {
        EXPECT_GT(past.top(), hero.bottom()) << "the side column follows the main one";
      }
      EXPECT_LE(hero.right(), window->width());
      grabAsShown(QStringLiteral("standings_history_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      closeWindow();
    }
  }
}

// The table changes after the page is up, so 5th can only come from a second load. The text is
// polled after load() has ended rather than read at once, since the label may follow a little
// later.
TEST_F(SquadStandingsScreenTest, RefreshLoadsTheStandingsAgain) {
  TeamStatsFrame* frame = openHistory();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(textOf(QStringLiteral("standings-place")), u"3rd");
  QJsonArray rows = backend.table(QStringLiteral("zrl_division_places"));
  QJsonObject second = rows[1].toObject();
  second.insert(QStringLiteral("place"), 5);
  rows[1] = second;
  backend.setTable(QStringLiteral("zrl_division_places"), rows);
  run(frame->load(), &clock);
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("standings-place")) == u"5th"; }));
}

TEST_F(SquadStandingsScreenTest, ManagerTypesThePlaceAndTheStoredPointsStayAsWritten) {
  secondRaceWaits();
  ASSERT_NE(openHistory(kManager, {600, 1000}), nullptr);
  ASSERT_NE(shown(QStringLiteral("standings-enter-place")), nullptr);
  openSheet(QStringLiteral("standings-enter-place"));
  EXPECT_EQ(textOf(QStringLiteral("enter-place-heading")), u"Our place after race 2");
  // Only the place is blank: the number of teams and the points are filled in from what is stored.
  // The points must read 12.5, because saving sends the field back and a rounded 13 would
  // overwrite the stored value.
  EXPECT_EQ(field("enter-place-place"), u"");
  EXPECT_EQ(field("enter-place-of"), u"8");
  EXPECT_EQ(field("enter-place-points"), u"12.5");  // not 13
  expectLayerFits(QStringLiteral("standings_enter_place_sheet"));

  type(QStringLiteral("enter-place-place"), QStringLiteral("2"));
  click(QStringLiteral("enter-place-save"));
  // Waits for the sheet to close and for the reload as well, since the place in the hero changes
  // only with the newly loaded standings.
  ASSERT_TRUE(waitFor([&] { return dialogClosed() && loaded(); }));
  settle();
  const QJsonObject stored = storedSecondPlace();
  EXPECT_EQ(stored.value(u"place").toInt(), 2);
  EXPECT_EQ(stored.value(u"of").toInt(), 8);
  EXPECT_DOUBLE_EQ(stored.value(u"points").toDouble(), 12.5);
  EXPECT_EQ(textOf(QStringLiteral("standings-place")), u"2nd");
  // Race 2 now has its place, so no started race is left to enter and the button is gone.
  EXPECT_EQ(shown(QStringLiteral("standings-enter-place")), nullptr);
}

// One sheet is used throughout, which also shows that a refusal leaves it open and usable. 9 of 8
// is too high and 0 too low; both stop before any call is made. The later 120 of 150 then has to
// be the first and only write.
TEST_F(SquadStandingsScreenTest, SheetRefusesAPlaceOutsideOneToTheNumberOfTeamsAndSendsNothing) {
  secondRaceWaits();
  ASSERT_NE(openHistory(), nullptr);
  openSheet(QStringLiteral("standings-enter-place"));
  const struct {
    const char* place;
    const char* of;
    const char* line;
  } cases[] = {{"9", "8", "Type a place from 1 to the number of teams."},
               {"0", "8", "Type a place from 1 to the number of teams."}};
  for (const auto& c : cases) {
    type(QStringLiteral("enter-place-place"), QString::fromLatin1(c.place));
    type(QStringLiteral("enter-place-of"), QString::fromLatin1(c.of));
    click(QStringLiteral("enter-place-save"));
    settle();
    EXPECT_EQ(textOf(QStringLiteral("enter-place-error")), QString::fromLatin1(c.line)) << c.place << "/" << c.of;
  }
  EXPECT_EQ(placeWrites(), 0);
  EXPECT_FALSE(dialogClosed());
  // A large division is no refusal of the sheet's own: it is sent.
  type(QStringLiteral("enter-place-place"), QStringLiteral("120"));
  type(QStringLiteral("enter-place-of"), QStringLiteral("150"));
  click(QStringLiteral("enter-place-save"));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(placeWrites(), 1);
  EXPECT_EQ(storedSecondPlace().value(u"of").toInt(), 150);
}

TEST_F(SquadStandingsScreenTest, FailedReloadAfterASavedPlaceClosesTheSheetAndSaysSo) {
  secondRaceWaits();
  ASSERT_NE(openHistory(), nullptr);
  const QString before = textOf(QStringLiteral("standings-place"));
  openSheet(QStringLiteral("standings-enter-place"));
  type(QStringLiteral("enter-place-place"), QStringLiteral("3"));
  // Set only now, because the page needed the same call to open. From here the write still
  // succeeds and the reload behind it fails.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_squad_standings_history"), 503, kServerDown);
  click(QStringLiteral("enter-place-save"));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  // The place is stored although the refresh failed, so the sheet closes rather than invite a
  // second save, and the message names both outcomes.
  EXPECT_EQ(placeWrites(), 1);
  EXPECT_EQ(storedSecondPlace().value(u"place").toInt(), 3);
  EXPECT_EQ(snackText(), u"Saved. Could not refresh the standings.");
  // The standings shown before stay on screen; the failure is not shown as data.
  EXPECT_EQ(textOf(QStringLiteral("standings-place")), before);
  EXPECT_EQ(shown(QStringLiteral("load-error-view")), nullptr);
}

// Here the write itself fails, so the sheet has to stay with its typed place and its points, ready
// for another try without retyping. The save button being enabled again is the sign that the
// attempt is over.
TEST_F(SquadStandingsScreenTest, FailedWriteKeepsTheSheetWithItsTexts) {
  secondRaceWaits();
  ASSERT_NE(openHistory(), nullptr);
  openSheet(QStringLiteral("standings-enter-place"));
  type(QStringLiteral("enter-place-place"), QStringLiteral("3"));
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_zrl_division_place"), 503, kServerDown, 1);
  click(QStringLiteral("enter-place-save"));
  ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("enter-place-save")); }));
  EXPECT_FALSE(dialogClosed());
  EXPECT_FALSE(textOf(QStringLiteral("enter-place-error")).isEmpty());
  EXPECT_EQ(field("enter-place-place"), u"3");
  EXPECT_EQ(field("enter-place-points"), u"12.5");
}

// On each page something a member does see is checked first; without that, a page that came up
// empty would pass the check for the missing button.
TEST_F(SquadStandingsScreenTest, AMemberWhoIsNotStaffSeesNoEntryControl) {
  secondRaceWaits();
  riderIsPlainMember();
  ASSERT_NE(openHistory(kPlainRider), nullptr);
  EXPECT_NE(shown(QStringLiteral("standings-hero")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("standings-enter-place")), nullptr);
  closeWindow();
  ASSERT_NE(openDivision(kPlainRider), nullptr);
  EXPECT_NE(shown(QStringLiteral("division-open-wtrl")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("division-enter-place")), nullptr);
}

TEST_F(SquadStandingsScreenTest, DivisionTableAtBothWidthsInBothPalettes) {
  for (const int width : {600, 1280}) {
    for (const bool dark : {true, false}) {
      SCOPED_TRACE(QStringLiteral("%1 px, %2").arg(width).arg(dark ? "dark" : "light").toStdString());
      usePalette(dark);
      ASSERT_NE(openDivision(kManager, {width, 1100}), nullptr);
      EXPECT_EQ(textOf(QStringLiteral("standings-place")), u"3rd");
      EXPECT_EQ(textOf(QStringLiteral("standings-place-tail")), u"of 8 · 89 pts");
      auto* rows = shown<DivisionRowsView>(QStringLiteral("division-rows"));
      ASSERT_NE(rows, nullptr);
      ASSERT_EQ(rows->rows().size(), 8);
      // Rows count from 0, so index 2 is 3rd place, ours, and shows the points where the first and
      // last rows show their zone.
      EXPECT_TRUE(rows->rows()[2].ours);
      EXPECT_EQ(rows->rows()[2].end, u"89 pts");
      EXPECT_EQ(rows->rows()[0].end, u"Up");
      EXPECT_EQ(rows->rows()[7].end, u"Down");
      // The cap matters in the 1280 px window; at 600 px the view fits under it anyway.
      EXPECT_LE(onWindow(QStringLiteral("division-view")).width(), 640);
      EXPECT_EQ(shown(QStringLiteral("division-enter-place")), nullptr);
      grabAsShown(QStringLiteral("standings_division_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      closeWindow();
    }
  }
}

TEST_F(SquadStandingsScreenTest, DivisionOpensTheSquadsWtrlPageAndOffersThePlace) {
  secondRaceWaits();
  ASSERT_NE(openDivision(), nullptr);
  click(QStringLiteral("division-open-wtrl"));
  ASSERT_EQ(launcher.opened().size(), 1);
  EXPECT_EQ(launcher.opened().front(), QUrl(QStringLiteral("https://www.wtrl.racing/zrl/teams/harbour-flyers")));
  // The second click meets a launcher that reports failure, and the page then has to give the
  // address as text so it can be copied by hand.
  launcher.setResult(false);
  click(QStringLiteral("division-open-wtrl"));
  settle();
  EXPECT_EQ(textOf("snack-bar-text"), u"Could not open a browser. Copy the address of WTRL: "
                                      u"https://www.wtrl.racing/zrl/teams/harbour-flyers");
  // The division page offers the same sheet for the same race as the history page does, and the
  // failed launch before it does not stand in the way.
  openSheet(QStringLiteral("division-enter-place"));
  EXPECT_EQ(textOf(QStringLiteral("enter-place-heading")), u"Our place after race 2");
}

}  // namespace
}  // namespace qor::test
