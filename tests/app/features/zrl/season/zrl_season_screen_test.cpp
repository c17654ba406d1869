/*
 * Drives the ZRL season page through the app's real router, and its home card on its own, against
 * a fake backend loaded with the demo league. A test signs in, opens the widget, taps cells, chips
 * or buttons, and then checks two sides: what the widget shows and what a fresh read of the
 * backend returns. Time moves only when a test advances the shared clock, so sheets need such a
 * push to finish opening or closing. Faults and stalled replies are set before the action that
 * sends the request. Registry, router, palette and motion setting outlive a single test, which is
 * why teardown puts them back.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/grid_canvas.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_calendar_seams.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/core/zrl/zrl_season_home_card.h"
#include "app/features/zrl/season/season_availability_card.h"
#include "app/features/zrl/season/season_grid.h"
#include "app/features/zrl/season/staff_set_sheet.h"
#include "app/features/zrl/season/zrl_season_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace qor {
void installZrlFeature(FeatureRegistry&);
}

namespace qor::test {
namespace {

// The demo league's ZRL season (Harbour Flyers): rounds 1 and 2 are raced,
// 3 to 6 lie ahead; the rider (Tomas Reyes) has not answered 5 and 6.
QString round(int n) {
  // Takes one digit only: the prefix has 35 characters, so round(5) completes a 36-character id.
  // The number counts races, not league rounds: the sheets title round(5) "Round 3 · Race 1" and
  // round(6) "Round 3 · Race 2".
  return QStringLiteral("70000000-0000-4000-8000-00000000000") + QString::number(n);
}
const QString kManager = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kRider = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kBoardRpc = QStringLiteral("/rest/v1/rpc/fn_zrl_season_board");

// Fixture for the season page and card. Its void helpers use ASSERT macros, which leave only the
// helper on failure; the calling test runs on.
class ZrlSeasonScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    // The base set-up and the demo data come first. The registry is a process-wide singleton, so
    // it is emptied before the ZRL feature is installed; entries of an earlier test would
    // otherwise remain.
    ViewWindowTest::SetUp();
    loadDemoLeague();
    FeatureRegistry::instance().clear();
    installZrlFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // Faults and held replies go first, so that settle() can let pending requests finish while the
    // page still exists. The window closes before the router is unset because its RouterView was
    // given a pointer to that router.
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    closeWindow();
    setAppRouterForTesting(nullptr);
    installZrlCalendarPieces({});
    installZrlHomePieces({});
    FeatureRegistry::instance().clear();
    // Motion, palette and theme are global and the rendering test changes them; the notification
    // tells listeners about the restored dark palette.
    setPlatformReduceMotionForTesting(std::nullopt);
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Signs in and opens "/zrl/season" through the app's router.
  void open(const char* who, QSize size = {1280, 900}, bool waitForBoard = true) {
    // The user is signed in before the router is built, since the route is opened for that user.
    signInAs(who);
    openWindow(size);
    useSignedInAppRouter(QStringLiteral("/zrl/season"));
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
    // Tests whose first load fails pass false, as no board would ever arrive and the wait would
    // run out.
    if (waitForBoard) {
      ASSERT_TRUE(waitFor([&] { return body() && body()->board() && !body()->isLoading(); }));
    }
    settle();
  }
  // Searches for the visible body each time instead of keeping a pointer, since navigation can
  // hide or replace the page. Gives null while another page is in front, so waits across
  // navigation test it first.
  ZrlSeasonBody* body() const {
    for (auto* b : window->findChildren<ZrlSeasonBody*>())
      if (b->isVisible()) return b;
    return nullptr;
  }
  // Waits for both the load to end and the sheet to be gone. It cannot tell whether a load has
  // begun at all; where that matters, the tests compare loadGeneration() with its value from
  // before the action.
  void waitLoaded() {
    ASSERT_TRUE(waitFor([&] { return !body()->isLoading() && !topLayer(); }));
    settle();
  }
  void waitForLayer() {
    ASSERT_TRUE(waitFor([&] { return topLayer() != nullptr; }));
    // The layer exists before it has finished opening; 400 ms on the test clock take it past that
    // stage before it is used.
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Dismisses nothing itself. The caller has already chosen an entry or dismissed the sheet, and
  // this only moves the clock so that the closing can end.
  void closeLayer() {
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Taps a cell of the grid as assistive technology presses it.
  void tapCell(const QString& eventId, const QString& riderId) {
    // Cells are found by key, not by position: "cell-", the event id, a dash and the rider id. In
    // a rider's own grid the rider id is "me", while the staff list uses the real id.
    ASSERT_NE(body()->grid(), nullptr);
    body()->grid()->cellsCanvas()->pressItem(QStringLiteral("cell-") + eventId + u'-' + riderId);
    settle();
  }
  // Needs a loaded board. Look the race up again after a reload instead of keeping the pointer,
  // because the board is then a new one.
  const ZrlSeasonRace* race(const QString& eventId) const {
    for (const ZrlSeasonRace& r : body()->board()->races)
      if (r.eventId == eventId) return &r;
    return nullptr;
  }
  // The stored answer of a rider for a race, as the season board reads it now.
  std::optional<ZrlSeasonAnswer> stored(const QString& eventId, const QString& riderId) {
    // Reads through a new API object, so the result shows what was saved and not what the page
    // believes. Two kinds of nothing differ here: nullopt means that the race or the rider was not
    // found, while an answer with an empty status means that the rider has not answered.
    const ZrlSeasonBoard board = run(SupabaseZrlSeasonApi().seasonBoard(), &clock);
    for (const ZrlSeasonRace& r : board.races)
      if (r.eventId == eventId)
        if (const std::optional<ZrlSeasonMember> m = r.member(riderId)) return m->answer;
    return std::nullopt;
  }
  // Whether the first shown widget starts below the second one's bottom edge.
  bool expectBelow(const QString& lower, const QString& upper) {
    // Both widgets are mapped to window coordinates because they may have different parents. An
    // upper widget at y 100 with height 40 needs the lower one at 140 or more; touching edges
    // count as below. A widget that is not shown gives false.
    QWidget* a = shown(lower);
    QWidget* b = shown(upper);
    if (!a || !b) return false;
    return a->mapTo(window.get(), QPoint(0, 0)).y() >= b->mapTo(window.get(), QPoint(0, b->height())).y();
  }
  // Gives the event ids in the card's own order, or an empty list when the card is not shown.
  QStringList rowKeys() const {
    QStringList keys;
    if (auto* card = shown<SeasonAvailabilityCard>(QStringLiteral("season-availability-card")))
      for (const ZrlSeasonRace& r : card->rows()) keys << r.eventId;
    return keys;
  }
  // A copy of the demo's last round under another id, season and start.
  void addRound(const QString& eventId, const QString& season, int days, const QString& squad = {}) {
    // Call this before the page loads, or reload afterwards. The JSON values are copies, so each
    // changed level has to be put back into its parent: round into rounds, rounds into board,
    // board into table.
    QJsonArray boards = backend.table(QStringLiteral("zrl_boards"));
    QJsonObject board = boards[0].toObject();
    QJsonArray rounds = board.value(u"rounds").toArray();
    QJsonObject copy = rounds.last().toObject();
    copy.insert(QStringLiteral("event_id"), eventId);
    copy.insert(QStringLiteral("season"), season);
    // The start is counted from the test clock, so a positive number of days is always a race
    // still ahead.
    copy.insert(QStringLiteral("starts_at"),
                clock.nowDateTime().addDays(days).toUTC().toString(Qt::ISODateWithMs));
    // The copied deadline belongs to the old round's date, so the new round gets none.
    copy.insert(QStringLiteral("answer_by"), QJsonValue());
    if (!squad.isEmpty()) copy.insert(QStringLiteral("squad"), squad);
    rounds.append(copy);
    board.insert(QStringLiteral("rounds"), rounds);
    boards[0] = board;
    backend.setTable(QStringLiteral("zrl_boards"), boards);
  }
};

TEST_F(ZrlSeasonScreenTest, TheRiderAnswersFromTheOwnCellTheCardAndAllIn) {
  open("rider@demo.qorvane.test");
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-title")), QStringLiteral("ZRL season"));
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-team")), QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-label")), QStringLiteral("ZRL Season 18"));
  // One squad with one league line: the line alone.
  const QMap<QString, QString> lines = body()->board()->leagueLines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-league-") + lines.firstKey()), QStringLiteral("Open · Yellow · B2"));
  // A rider: no paste, no staff hint, one season so no chips.
  EXPECT_EQ(shown(QStringLiteral("zrl-season-paste")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("zrl-season-staff-hint")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("zrl-season-all")), nullptr);
  // Rounds 1 and 2 are already raced and get no row. The button below counts all four rows left,
  // not just the two without an answer.
  EXPECT_EQ(rowKeys(), (QStringList{round(3), round(4), round(5), round(6)}));
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("season-all-in"))->text(), QStringLiteral("All in · 4"));

  // The own cell opens the answer sheet; "Maybe" is stored, "Clear my answer" sends no status.
  struct Case {
    const char* entry;
    std::optional<StageAvailability> stored;
  };
  // The order matters: the first pass stores "maybe", which gives the second something to clear.
  // Afterwards round 5 is unanswered again.
  for (const Case& c : {Case{"my-answer-maybe", StageAvailability::maybe}, Case{"my-answer-clear", std::nullopt}}) {
    SCOPED_TRACE(c.entry);
    tapCell(round(5), QStringLiteral("me"));
    waitForLayer();
    EXPECT_TRUE(textOf(QStringLiteral("my-answer-title")).startsWith(QStringLiteral("Round 3 · Race 1 · ")));
    EXPECT_GE(shown(QStringLiteral("my-answer-yes"))->height(), 48);
    click(QString::fromLatin1(c.entry));
    closeLayer();
    waitLoaded();
    // The backend's copy and the page's copy are checked separately; the second is right only if
    // the page reloaded after the save.
    EXPECT_EQ(stored(round(5), kRider)->status, c.stored);
    EXPECT_EQ(race(round(5))->my->status, c.stored) << "the page reloaded";
  }
  // A rider's grid is his own row alone; its cell of a started race opens nothing.
  EXPECT_EQ(body()->grid()->cellsCanvas()->item(QStringLiteral("cell-") + round(6) + u'-' + kManager), nullptr);
  tapCell(round(1), QStringLiteral("me"));
  // Gives a sheet opened by mistake the time to appear; checked at once, the test could pass too
  // early.
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(topLayer(), nullptr);

  // A chip of the card saves and reloads the page.
  const int before = body()->loadGeneration();
  auto* row = shown(QStringLiteral("season-row-") + round(6));
  ASSERT_NE(row, nullptr);
  // Searched inside the row, because the chip's name does not say which race it belongs to.
  findShown<QorChoiceChip>(row, QStringLiteral("zrl-out"))->click();
  ASSERT_TRUE(waitFor([&] { return body()->loadGeneration() > before && !body()->isLoading(); }));
  EXPECT_EQ(stored(round(6), kRider)->status, StageAvailability::no);

  // "All in" answers every row "yes", the answered ones too; its button is
  // off from the tap until the page has reloaded.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_zrl_availability_many"), 1);
  click(QStringLiteral("season-all-in"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_FALSE(enabled(QStringLiteral("season-all-in")));
  backend.releaseStalled();
  // Round 6 was just stored as "no", so seeing "yes" on the page proves that the board was read
  // again after the held reply.
  ASSERT_TRUE(waitFor([&] { return race(round(6))->my->status == StageAvailability::yes && !body()->isLoading(); }));
  for (int n : {3, 4, 5, 6}) EXPECT_EQ(stored(round(n), kRider)->status, StageAvailability::yes) << n;
  EXPECT_EQ(shown(QStringLiteral("season-all-in-error")), nullptr);
}

TEST_F(ZrlSeasonScreenTest, AFailedAllInSaysWhyUnderTheHeaderAndKeepsTheRows) {
  open("rider@demo.qorvane.test", {900, 900});
  // The final 1 limits the fault to a single request. The backend's message is expected on the
  // page word for word.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_zrl_availability_many"), 403,
                   R"({"code":"42501","message":"Only the team's riders can answer"})", 1);
  const int before = body()->loadGeneration();
  click(QStringLiteral("season-all-in"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("season-all-in-error")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("season-all-in-error")), QStringLiteral("Only the team's riders can answer"));
  EXPECT_TRUE(expectBelow(QStringLiteral("season-all-in-error"), QStringLiteral("season-all-in")));
  EXPECT_TRUE(enabled(QStringLiteral("season-all-in")));
  EXPECT_EQ(body()->loadGeneration(), before) << "no reload after a failure";
  EXPECT_EQ(rowKeys().size(), 4);
  // Round 5 had no answer before the tap, so an empty status shows that the refused request stored
  // nothing.
  EXPECT_FALSE(stored(round(5), kRider)->status.has_value());
}

TEST_F(ZrlSeasonScreenTest, StaffSetARidersAnswerWithAReasonTheRiderSees) {
  open("manager@demo.qorvane.test");
  EXPECT_NE(shown(QStringLiteral("zrl-season-paste")), nullptr);
  EXPECT_NE(shown(QStringLiteral("zrl-season-staff-hint")), nullptr);
  // A started race opens nothing, also for staff.
  tapCell(round(2), kRider);
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_EQ(topLayer(), nullptr);

  tapCell(round(6), kRider);
  waitForLayer();
  EXPECT_EQ(textOf(QStringLiteral("staff-set-title")), QStringLiteral("Tomas Reyes · Round 3 · Race 2"));
  // No stored answer: nothing chosen, and a save asks for one.
  for (const char* chip : {"staff-set-yes", "staff-set-maybe", "staff-set-no"})
    EXPECT_FALSE(shown<QorChoiceChip>(QString::fromLatin1(chip))->isSelected()) << chip;
  // Saving without a choice must give a message and leave the sheet open with its fields usable.
  click(QStringLiteral("staff-set-save"));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("staff-set-error")), QStringLiteral("Pick In, Maybe or Out"));
  click(QStringLiteral("staff-set-no"));
  click(QStringLiteral("staff-set-no"));  // the chosen chip stays chosen
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("staff-set-no"))->isSelected());

  // The reason counts what a reader sees: two emoji with skin tones and blanks are two.
  const QString thumb = QStringLiteral("👍🏽");
  const QString cyclist = QStringLiteral("🚴");
  const QString tooShort = QStringLiteral("  ") + thumb + thumb + QStringLiteral("   ");
  // Each thumb is two code points and four UTF-16 units. The text is thus 13 units long with its
  // five blanks, yet a reader sees two characters, one short of the minimum of 3.
  type(QStringLiteral("staff-set-reason"), tooShort);
  click(QStringLiteral("staff-set-save"));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("staff-set-error")),
            QStringLiteral("Say why in 3 to 140 characters (e.g. \"told me on Discord\")"));
  // 141 emoji keep 140 (each two UTF-16 units), the counter says so.
  type(QStringLiteral("staff-set-reason"), cyclist.repeated(141));
  // The kept text is 280 UTF-16 units long, so a limit counted in units would have cut it to 70
  // emoji.
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("staff-set-reason"))->text(), cyclist.repeated(140));
  EXPECT_EQ(textOf(QStringLiteral("staff-set-reason-counter")), QStringLiteral("140 / 140"));

  // A refusal keeps the input and frees the sheet.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_staff_set_zrl_availability"), 403,
                   R"({"code":"42501","message":"Only your team's line-up staff can do that"})", 1);
  click(QStringLiteral("staff-set-save"));
  ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("staff-set-error")) ==
                                   QStringLiteral("Only your team's line-up staff can do that"); }));
  EXPECT_TRUE(enabled(QStringLiteral("staff-set-save")));
  EXPECT_EQ(shown<QLineEdit>(QStringLiteral("staff-set-reason"))->text(), cyclist.repeated(140));
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("staff-set-no"))->isSelected());

  // While the save runs the sheet is held and the button disabled.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_staff_set_zrl_availability"), 1);
  click(QStringLiteral("staff-set-save"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(topLayer()->isHeld());
  EXPECT_FALSE(enabled(QStringLiteral("staff-set-save")));
  // Escape must have no effect while the save runs; otherwise the sheet could vanish before a
  // refusal can be shown in it.
  topLayer()->dismiss(QorModal::DismissBy::escape);
  settle();
  EXPECT_FALSE(topLayer()->isClosing());
  backend.releaseStalled();
  // The sheet may only have begun to close, since the test clock stands still. closeLayer() then
  // moves the clock so that it can finish.
  ASSERT_TRUE(waitFor([&] { return topLayer() == nullptr || topLayer()->isClosing(); }));
  closeLayer();
  waitLoaded();
  const std::optional<ZrlSeasonAnswer> answer = stored(round(6), kRider);
  EXPECT_EQ(answer->status, StageAvailability::no);
  EXPECT_EQ(answer->setReason, cyclist.repeated(140));
  EXPECT_EQ(race(round(6))->member(kRider)->answer.setReason, cyclist.repeated(140)) << "the page reloaded";

  // Opened again, the sheet starts from the stored answer and says who set it.
  tapCell(round(6), kRider);
  waitForLayer();
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("staff-set-no"))->isSelected());
  EXPECT_TRUE(textOf(QStringLiteral("staff-set-when")).contains(QStringLiteral("Mara Lind")));
  // The stored reason is not filled in again, although the answer it belongs to is preselected.
  EXPECT_TRUE(shown<QLineEdit>(QStringLiteral("staff-set-reason"))->text().isEmpty());
  topLayer()->dismiss(QorModal::DismissBy::escape);
  closeLayer();
  waitLoaded();

  // In the staff list the signed-in manager's own row is a rider's row too.
  tapCell(round(6), kManager);
  waitForLayer();
  EXPECT_TRUE(textOf(QStringLiteral("staff-set-title")).startsWith(QStringLiteral("Mara Lind · "))) << textOf(QStringLiteral("staff-set-title")).toStdString();
  EXPECT_EQ(shown(QStringLiteral("my-answer-title")), nullptr);
}

TEST_F(ZrlSeasonScreenTest, SeasonChipsReloadWithTheLabelAndAHeaderOpensTheEncodedRound) {
  // The id holds a slash, a blank and a hash sign, each of which would break a path if it were not
  // encoded.
  const QString odd = QStringLiteral("r19/1 #a");
  addRound(odd, QStringLiteral("ZRL Season 19"), 40, QStringLiteral("B"));
  open("rider@demo.qorvane.test");
  // A second squad: each league line starts with its squad's label.
  const QMap<QString, QString> lines = body()->board()->leagueLines();
  ASSERT_EQ(lines.size(), 2);
  // The map's key is the squad. An empty key stands for rounds without one and reads "No squad".
  for (auto it = lines.cbegin(); it != lines.cend(); ++it)
    EXPECT_EQ(textOf(QStringLiteral("zrl-season-league-") + it.key()),
              (it.key().isEmpty() ? QStringLiteral("No squad") : QStringLiteral("Squad ") + it.key()) +
                  QStringLiteral(" · Open · Yellow · B2"));
  // Two seasons are present and none is chosen, so the page starts on all of them: the four demo
  // races ahead plus the added one make five rows.
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-label")), QStringLiteral("All seasons"));
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("zrl-season-all"))->isSelected());
  EXPECT_EQ(rowKeys().size(), 5);

  // Two quick choices whose answers come back in the wrong order: the older
  // season's late board is dropped.
  backend.stallReplies(kBoardRpc, 1);
  click(QStringLiteral("zrl-season-label-ZRL Season 18"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  click(QStringLiteral("zrl-season-label-ZRL Season 19"));
  // Only season 19 has a single race, so this shows that the newer choice has arrived while the
  // reply for season 18 is still held.
  ASSERT_TRUE(waitFor([&] { return body()->board()->races.size() == 1; }));
  EXPECT_TRUE(body()->isLoading()) << "the older load still runs";
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !body()->isLoading(); }));
  settle();
  EXPECT_EQ(body()->label(), QStringLiteral("ZRL Season 19"));
  ASSERT_EQ(body()->board()->races.size(), 1);
  EXPECT_EQ(body()->board()->races.first().eventId, odd);
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-label")), QStringLiteral("ZRL Season 19"));
  EXPECT_TRUE(shown<QorChoiceChip>(QStringLiteral("zrl-season-label-ZRL Season 19"))->isSelected());
  EXPECT_EQ(rowKeys(), QStringList{odd});
  // The first load has no season chosen, yet its request must name the parameter as well.
  for (const FakeRequest& r : backend.requests()) {
    if (r.path == kBoardRpc) {
      EXPECT_TRUE(r.body.contains("p_label")) << r.body.toStdString();
    }
  }

  // A column header opens the round as one path segment; coming back reloads.
  const int before = body()->loadGeneration();
  body()->grid()->cellsCanvas()->pressItem(QStringLiteral("season-header-") + odd);
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() != QStringLiteral("/zrl/season"); }));
  // The slash becomes %2F, the blank %20 and the hash sign %23, so the id stays one segment.
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/zrl/r19%2F1%20%23a"));
  startDetached(appRouter().pop());
  // body() is null until the season page is visible again, hence the first check. The chosen
  // season must survive the trip.
  ASSERT_TRUE(waitFor([&] { return body() && body()->loadGeneration() > before && !body()->isLoading(); }));
  EXPECT_EQ(body()->label(), QStringLiteral("ZRL Season 19"));
}

TEST_F(ZrlSeasonScreenTest, AFirstLoadFailureOffersRetryAndALaterOneKeepsTheBoard) {
  // Set before open(), because opening the page sends the first read. It hits one request only, so
  // the retry below succeeds.
  backend.failWith(kBoardRpc, 400, R"({"code":"42501","message":"You are not on a team"})", 1);
  open("rider@demo.qorvane.test", {900, 900}, false);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrl-season-error")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-error")), QStringLiteral("You are not on a team"));
  EXPECT_FALSE(body()->board().has_value());
  click(QStringLiteral("zrl-season-retry"));
  ASSERT_TRUE(waitFor([&] { return body()->board().has_value() && !body()->isLoading(); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("zrl-season-error")), nullptr);
  EXPECT_NE(shown(QStringLiteral("zrl-season")), nullptr);

  backend.failWith(kBoardRpc, 400, R"({"code":"42501","message":"You are not on a team"})", 1);
  startDetached(body()->load());
  ASSERT_TRUE(waitFor([&] { return !body()->isLoading(); }));
  settle();
  // The error is kept in the body but not shown, as the older board still fills the page.
  EXPECT_TRUE(body()->error());
  EXPECT_TRUE(body()->board().has_value());
  EXPECT_EQ(shown(QStringLiteral("zrl-season-error")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-team")), QStringLiteral("Harbour Flyers"));
}

// The body reads the board for any user, without a team-context read of
// its own: a user on no team gets the backend's refusal, shown as the error
// with "Retry".
TEST_F(ZrlSeasonScreenTest, AUserOnNoTeamGetsTheBoardsRefusalWithRetry) {
  open("newcomer@demo.qorvane.test", {900, 900}, false);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrl-season-error")) != nullptr; }));
  settle();
  EXPECT_FALSE(body()->board().has_value());
  EXPECT_NE(shown(QStringLiteral("zrl-season-retry")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("zrl-season-no-team")), nullptr);
  // Exactly one read is expected: a refusal must not set off a second attempt unless the user
  // presses "Retry".
  int boardReads = 0;
  for (const FakeRequest& r : backend.requests())
    if (r.path == kBoardRpc) ++boardReads;
  EXPECT_EQ(boardReads, 1);
}

TEST_F(ZrlSeasonScreenTest, PlacesDecorateTheBoardAndAFailedReadLeavesThemOut) {
  struct Case {
    const char* name;
    bool placesFail;
    std::optional<qint64> tomas;
  };
  // Both cases run in one test, so window, router and faults are cleared at the end of each pass.
  // A failed places read must not count as a page error.
  for (const Case& c : {Case{"read", false, 1}, Case{"failed", true, std::nullopt}}) {
    SCOPED_TRACE(c.name);
    if (c.placesFail)
      backend.failWith(QStringLiteral("/rest/v1/rpc/fn_zrl_season_rider_results"), 500,
                       R"({"code":"XX000","message":"boom"})");
    open("manager@demo.qorvane.test", {900, 900});
    EXPECT_FALSE(body()->error());
    EXPECT_NE(shown(QStringLiteral("zrl-season")), nullptr);
    const std::optional<ZrlPlace> place = body()->places().place(round(2), kRider);
    // Reduced to an optional position, so that a missing place and a real one compare in the same
    // way: 1 when the read works, nothing when it fails.
    EXPECT_EQ(place ? std::optional<qint64>(place->position) : std::nullopt, c.tomas);
    backend.clearFaults();
    closeWindow();
    setAppRouterForTesting(nullptr);
  }
}

TEST_F(ZrlSeasonScreenTest, RefreshReloadsAndTheRacesStayScrolledWhereTheReaderLeftThem) {
  open("manager@demo.qorvane.test", {600, 900});
  QScrollBar* bar = body()->grid()->scrollArea()->horizontalScrollBar();
  // Guards the test itself: without room to scroll, the comparison at the end would be 0 against 0
  // and prove nothing.
  ASSERT_GT(bar->maximum(), 0) << "six races do not fit 600 px";
  bar->setValue(bar->maximum());
  const int scrolled = bar->value();
  struct Case {
    const char* how;
    // The ASSERT inside a trigger leaves only the lambda; the wait for a new generation then fails
    // as well.
    std::function<void()> trigger;
  };
  const Case cases[] = {
      {"refresh button",
       [&] {
         auto* refresh = shown<QorRefreshButton>(QStringLiteral("zrl-season-refresh"));
         ASSERT_NE(refresh, nullptr);
         QTest::mouseClick(refresh, Qt::LeftButton);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const int before = body()->loadGeneration();
    c.trigger();
    ASSERT_TRUE(waitFor([&] { return body()->loadGeneration() > before && !body()->isLoading(); }));
    settle();
    // The grid is fetched again through body(), since the reload may have built a new one.
    EXPECT_EQ(body()->grid()->scrollArea()->horizontalScrollBar()->value(), scrolled);
  }
}

TEST_F(ZrlSeasonScreenTest, TheHomeCardAnswersAllUnansweredRacesAndSaysWhyWhenItCannot) {
  signInAs("rider@demo.qorvane.test");
  openWindow({600, 300});
  ValueNotifier<std::optional<ZrlBoard>> board;
  // The card gets its board from this notifier, which is filled once and not updated again in this
  // test.
  board.setValue(run(SupabaseZrlApi().board(std::nullopt, 10), &clock));
  auto* card = place(new ZrlSeasonHomeCard(&board));
  settle();
  ASSERT_TRUE(card->shows());
  // Rounds 3 to 6 lie ahead; 5 and 6 wait for an answer.
  auto* line = shown<QorElidedText>(QStringLiteral("zrl-season-home-text"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QStringLiteral("ZRL season · 2 of 4 races unanswered"));
  EXPECT_TRUE(shown(QStringLiteral("zrl-season-home-open")) != nullptr);

  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_zrl_availability_many"), 403,
                   R"({"code":"42501","message":"Only the team's riders can answer"})", 1);
  click(QStringLiteral("zrl-season-home-all-in"));
  // Waits for the card to be idle as well as for the message, so that the second tap meets a
  // usable button.
  ASSERT_TRUE(waitFor([&] { return !card->isBusy() && shown(QStringLiteral("zrl-season-home-all-in-error")); }));
  EXPECT_EQ(textOf(QStringLiteral("zrl-season-home-all-in-error")), QStringLiteral("Only the team's riders can answer"));
  for (const char* button : {"zrl-season-home-open", "zrl-season-home-all-in"})
    EXPECT_TRUE(expectBelow(QStringLiteral("zrl-season-home-all-in-error"), QString::fromLatin1(button))) << button;
  EXPECT_TRUE(card->shows());
  grabAsShown(QStringLiteral("zrl_season_home_card_failed"));

  // Tried again, it answers both and goes at once, before any reload.
  click(QStringLiteral("zrl-season-home-all-in"));
  ASSERT_TRUE(waitFor([&] { return !card->isBusy(); }));
  settle();
  // The notifier still holds the old board with two open answers, so the card must hide on the
  // strength of its own save.
  EXPECT_FALSE(card->shows());
  EXPECT_FALSE(card->isVisible());
  for (int n : {5, 6}) EXPECT_EQ(stored(round(n), kRider)->status, StageAvailability::yes) << n;
  EXPECT_EQ(stored(round(4), kRider)->status, StageAvailability::yes) << "an answered race stays as it was";
}

TEST_F(ZrlSeasonScreenTest, RendersAtThreeWidthsInBothPalettes) {
  // Without motion the pictures show resting states and do not depend on the moment of the grab.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  open("manager@demo.qorvane.test");
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette is switched first and announced second, so that listeners read the new colours
    // when they are told.
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      settle();
      // The body's right edge, in window coordinates, must stay inside the window: at 600 px only
      // the grid may scroll sideways, not the page.
      EXPECT_LE(body()->mapTo(window.get(), QPoint(body()->width(), 0)).x(), width);
      grabAsShown(QStringLiteral("zrl_season_screen_%1_%2").arg(width).arg(tone));
    }
  }
  // The staff sheet, on the light palette.
  tapCell(round(5), kRider);
  // The window is still in the loop's last state, 1400 px wide and light.
  waitForLayer();
  expectLayerFits(QStringLiteral("zrl_season_staff_sheet_light"));
}

}  // namespace
}  // namespace qor::test
