// The ZRL round page end to end: built from its route, driven through its
// controls against the local backend's demo league as a Harbour Flyers
// manager (line-up staff) and as one of its riders.
#include "app/core/widgets/refresh_button.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/zrl/round/zrl_round_install.h"
#include "app/features/zrl/round/zrl_round_screen.h"
#include "app/features/zrl/views/zrl_rider_results_section.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/view_window_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The first four ids name rounds and go to open(), the last two name riders and go to pick(). The
// tests lean on the state of each round: kRaced has started and has a stored result, kDraftRound
// has a line-up that is saved but not published, and kAsked begins with no starters, unpublished
// and not yet ticked for WTRL.
const QString kRaced = QStringLiteral("70000000-0000-4000-8000-000000000002");
const QString kDraftRound = QStringLiteral("70000000-0000-4000-8000-000000000003");
const QString kRegistered = QStringLiteral("70000000-0000-4000-8000-000000000004");
const QString kAsked = QStringLiteral("70000000-0000-4000-8000-000000000005");
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kElin = QStringLiteral("50000000-0000-4000-8000-000000000004");
// The body sent with status 500 when a test makes a backend call fail, in the shape PostgREST
// gives its errors.
const QByteArray kServerDown = R"({"code":"XX000","message":"boom","details":null,"hint":null})";

// Each test opens a page with open(), acts on it by control key or through pick(), waits for the
// page to catch up, and then checks both sides: what the page shows, and what storedRound() finds
// in the backend's tables. The second look matters because a page could show a change that was
// never stored.
class ZrlRoundScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    setClipboardForTesting(&memory);
    setUrlLauncherForTesting(&launcher);
    installZrlRoundScreen(FeatureRegistry::instance());
  }
  // Stalled answers are released and the window closed first, while the clipboard, launcher and
  // registry the page may use are still in place. The two testing hooks are then set to null
  // because they point at members of this fixture, which die after TearDown.
  void TearDown() override {
    backend.releaseStalled();
    closeWindow();
    // A test may have installed a round form whose lambda captures that test's locals by
    // reference. Those are gone by now, so the pieces must not stay installed for the next test.
    installZrlHomePieces({});
    FeatureRegistry::instance().clear();
    setUrlLauncherForTesting(nullptr);
    setClipboardForTesting(nullptr);
    // The active palette is shared by the whole process, and the rendering test ends on the light
    // one.
    QorColors::activate(QorPalette::dark());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }

  // Signs in and opens "/zrl/<id>" as the router would build it.
  ZrlRoundScreen* open(const QString& eventId, const char* who = "manager@demo.qorvane.test", QSize size = {900, 1100}) {
    signInAs(who);
    openWindow(size);
    // The id is percent-encoded because it becomes one segment of a path. The demo ids hold only
    // hex digits and hyphens, which the encoding leaves as they are.
    std::optional<ScreenRequest> request =
        appScreenRequestForLocation(QStringLiteral("/zrl/") + QString::fromLatin1(QUrl::toPercentEncoding(eventId)));
    // ASSERT macros need a function that returns void, so this helper records the failure with
    // EXPECT and returns nullptr. Callers that go on to use the screen must check it first.
    EXPECT_TRUE(request.has_value());
    if (!request) return nullptr;
    EXPECT_EQ(request->screen, QStringLiteral("ZrlRoundScreen"));
    // The router hands the path's id over as the request's "id".
    request->arguments.insert(QStringLiteral("id"), eventId);
    QWidget* page = ScreenRegistry::instance().build(*request, [](const ScreenRequest&) { return nullptr; });
    auto* screen = qobject_cast<ZrlRoundScreen*>(page);
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    place(screen);
    // Loading also ends when the load fails, so open() returns normally for a page that shows its
    // failure view.
    EXPECT_TRUE(waitFor([&] { return !screen->loading(); }));
    settle();
    return screen;
  }
  // A timeout here ends only this helper. The test that called it carries on with its next line.
  void awaitAction(ZrlRoundScreen* screen) {
    ASSERT_TRUE(waitFor([&] { return !screen->busy(); }));
    settle();
  }
  // Places a pool rider into a starter slot the way a user taps the board.
  void pick(ZrlRoundScreen* screen, const QString& riderId, int slot) {
    LineupBoardView* board = screen->boardView();
    ASSERT_NE(board, nullptr);
    // Pool riders and slots are found by key as rectangles inside the one board widget, so the
    // clicks go to the board at the centre of the rectangle. An empty rectangle means the key is
    // not on the board.
    const QRect from = board->elementRect(QStringLiteral("board-pool-") + riderId);
    ASSERT_FALSE(from.isEmpty()) << riderId.toStdString();
    QTest::mouseClick(board, Qt::LeftButton, {}, from.center());
    // Read only after the first click, so the position is right even if selecting the rider moved
    // the slots. Slots count from 1: slot 2 has the key "board-slot-s2".
    const QRect to = board->elementRect(QStringLiteral("board-slot-s%1").arg(slot));
    ASSERT_FALSE(to.isEmpty());
    QTest::mouseClick(board, Qt::LeftButton, {}, to.center());
    settle();
  }
  QJsonObject storedRound(const QString& eventId) const {
    for (const QJsonValue& b : backend.table(QStringLiteral("zrl_boards")))
      for (const QJsonValue& r : b.toObject().value(u"rounds").toArray())
        if (r.toObject().value(u"event_id").toString() == eventId) return r.toObject();
    // With no match the empty object makes every field read as its default: false, an empty text
    // or an empty array.
    return {};
  }
  // Keeps the stored order, so comparing the list checks who starts and also in which order.
  QStringList storedStarters(const QString& eventId) const {
    QStringList ids;
    for (const QJsonValue& p : storedRound(eventId).value(u"lineup").toObject().value(u"starters").toArray())
      ids << p.toObject().value(u"rider_id").toString();
    return ids;
  }
  bool visible(const QString& key) const { return shown(key) != nullptr; }

  MemoryClipboard memory;
  RecordingUrlLauncher launcher;
};

TEST_F(ZrlRoundScreenTest, TheRiderAnswersTheRoundAndSeesNoUnpublishedSlot) {
  ZrlRoundScreen* screen = open(kAsked, "rider@demo.qorvane.test");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(textOf("zrl-round-heading"), QStringLiteral("ZRL Round 3 · Race 1"));
  EXPECT_FALSE(visible("zrl-lineup-board"));           // no line-up staff
  EXPECT_FALSE(visible("zrl-round-mark-registered"));  // nor the WTRL tick
  EXPECT_EQ(textOf("zrl-lineup-unpublished"), QStringLiteral("The line-up is not published yet"));

  click("zrl-in");
  // The click only starts the request. Waiting for the page's own copy of the round to say yes
  // shows that the answer has come back before the stored one is read.
  ASSERT_TRUE(waitFor([&] { return screen->round() && screen->round()->myAvailability == StageAvailability::yes; }));
  settle();
  const QJsonArray riders = storedRound(kAsked).value(u"riders").toArray();
  // Stays null if the round has no entry for this rider, and the comparison below then fails.
  QString stored;
  for (const QJsonValue& r : riders)
    if (r.toObject().value(u"rider_id").toString() == QStringLiteral("60000000-0000-4000-8000-000000000002"))
      stored = r.toObject().value(u"availability").toString();
  EXPECT_EQ(stored, QStringLiteral("yes"));

  // A saved but unpublished line-up does not tell a plain rider the slot.
  closeWindow();
  open(kDraftRound, "rider@demo.qorvane.test");
  EXPECT_FALSE(visible("zrl-round-my-slot"));
  // Also shows that the page came up at all, which the absence of a slot alone would not.
  EXPECT_TRUE(visible("zrl-lineup-unpublished"));
}

TEST_F(ZrlRoundScreenTest, TheManagerPicksSavesPublishesHandsOffAndNotesTheResult) {
  ZrlRoundScreen* screen = open(kAsked);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->boardView(), nullptr);
  EXPECT_FALSE(screen->dirty());
  EXPECT_FALSE(enabled("zrl-lineup-save"));
  EXPECT_FALSE(enabled("zrl-lineup-publish"));  // nobody starts yet

  pick(screen, kMara, 1);
  pick(screen, kElin, 2);
  EXPECT_TRUE(screen->dirty());
  EXPECT_TRUE(visible("zrl-lineup-unsaved"));
  EXPECT_TRUE(visible("zrl-round-save-first"));
  EXPECT_FALSE(enabled("zrl-round-finish-wtrl"));
  // Two riders are picked by now, so it is the unsaved change that holds publishing back. The save
  // below must clear it for the next publish click to work.
  EXPECT_FALSE(enabled("zrl-lineup-publish"));

  click("zrl-lineup-save");
  awaitAction(screen);
  EXPECT_EQ(storedStarters(kAsked), (QStringList{kMara, kElin}));
  EXPECT_TRUE(shown<QorSaved>("zrl-lineup-saved")->isShowing());
  EXPECT_FALSE(screen->dirty());
  EXPECT_FALSE(visible("zrl-lineup-unsaved"));
  EXPECT_TRUE(enabled("zrl-round-finish-wtrl"));

  // Two of five starters: the checks warn, and "Back" publishes nothing.
  click("zrl-lineup-publish");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-publish-warnings") != nullptr; }));
  // Moves the test's clock on so that timed work of the newly opened sheet can run before its
  // texts are read and its buttons clicked.
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_FALSE(textsOf("zrl-publish-warning").isEmpty());
  click("zrl-publish-back");
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_FALSE(storedRound(kAsked).value(u"published").toBool());
  click("zrl-lineup-publish");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-publish-anyway") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  click("zrl-publish-anyway");
  // The waits go in stages: the flag is stored, the action ends, and then the page's own round
  // says published. The texts checked next come from the page, so the stored flag alone would be
  // too early.
  ASSERT_TRUE(waitFor([&] { return storedRound(kAsked).value(u"published").toBool(); }));
  awaitAction(screen);
  ASSERT_TRUE(waitFor([&] { return screen->round() && screen->round()->published; }));
  settle();
  EXPECT_EQ(textOf("zrl-lineup-published"), QStringLiteral("Line-up published · 2 riders"));
  EXPECT_TRUE(shown<QorSmallMoment>("zrl-lineup-moment")->isPlaying());
  EXPECT_FALSE(enabled("zrl-lineup-publish"));

  click("zrl-round-copy");
  EXPECT_TRUE(memory.text().contains(QStringLiteral("Mara Lind")));
  EXPECT_EQ(snackText(), QStringLiteral("Line-up copied"));

  // The WTRL hand-off marks the round; the page reads it back.
  click("zrl-round-finish-wtrl");
  ASSERT_TRUE(waitFor([&] { return shown("wtrl-handoff-sheet") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  click("wtrl-mark-registered");
  ASSERT_TRUE(waitFor([&] { return screen->round() && screen->round()->wtrlRegistered; }));
  settle();
  EXPECT_TRUE(storedRound(kAsked).value(u"wtrl_registered").toBool());
  EXPECT_TRUE(textOf("zrl-round-wtrl").startsWith(QStringLiteral("Registered on WTRL ✓")));
  EXPECT_EQ(shown<QAbstractButton>("zrl-round-mark-registered")->text(), QStringLiteral("Untick"));

  // After the race: the result card, read-only line-up, and a result noted.
  closeWindow();
  // open() builds a new page, so the pointer is set again and the one from the closed window is
  // not used any more.
  screen = open(kRaced);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->boardView(), nullptr);
  EXPECT_FALSE(visible("zrl-round-finish-wtrl"));
  EXPECT_EQ(textOf("zrl-lineup-final"), QStringLiteral("Round started — line-up final"));
  EXPECT_TRUE(visible("zrl-slot-1"));
  ASSERT_TRUE(screen->result().has_value());
  click("zrl-result-note");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-result-form") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  type("zrl-result-position", QStringLiteral("1"));
  type("zrl-result-points", QStringLiteral("60"));
  click("zrl-result-save");
  ASSERT_TRUE(waitFor([&] { return screen->result() && screen->result()->teamPosition == 1; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_TRUE(textOf("zrl-round-result-line").startsWith(QStringLiteral("1st")));
  // Asks the API afresh instead of trusting the page's copy, so it proves that the position
  // reached the backend.
  EXPECT_EQ(run(ZrlSeasonApi::instance().result(kRaced), &clock)->teamPosition, 1);
}

// Marking the round as registered on WTRL reloads the page; it once threw
// away the line-up edits not yet saved. Only save and publish count as saved.
TEST_F(ZrlRoundScreenTest, TickingWtrlKeepsUnsavedLineupEditsAndAFailedSaveKeepsThemToo) {
  ZrlRoundScreen* screen = open(kAsked);
  ASSERT_NE(screen, nullptr);
  pick(screen, kMara, 1);
  ASSERT_TRUE(screen->dirty());
  // The fingerprint stands for the line-up last saved. Ticking WTRL saves no line-up, so it has to
  // be the same after the reload; a new value would mean the page took the reload for a save.
  const QString saved = screen->savedFingerprint();

  ASSERT_TRUE(enabled("zrl-round-mark-registered"));
  click("zrl-round-mark-registered");
  awaitAction(screen);
  ASSERT_TRUE(waitFor([&] { return screen->round() && screen->round()->wtrlRegistered; }));
  settle();
  EXPECT_TRUE(storedRound(kAsked).value(u"wtrl_registered").toBool());
  EXPECT_EQ(snackText(), QStringLiteral("Marked as registered on WTRL"));
  EXPECT_TRUE(screen->dirty());
  EXPECT_EQ(screen->savedFingerprint(), saved);
  ASSERT_NE(screen->model(), nullptr);
  ASSERT_EQ(screen->model()->draft().starters.size(), 1);
  EXPECT_EQ(screen->model()->draft().starters.first().riderId(), kMara);
  EXPECT_TRUE(visible("zrl-lineup-unsaved"));
  // The other half of the rule: the tick must not store the draft along the way either.
  EXPECT_TRUE(storedStarters(kAsked).isEmpty());

  // A refused save keeps the edits and says why.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_zrl_lineup_v2"), 500, kServerDown, 1);
  // The failure is set for one call only, so this click is refused and the same click further down
  // goes through.
  click("zrl-lineup-save");
  awaitAction(screen);
  EXPECT_TRUE(screen->actionError().has_value());
  EXPECT_TRUE(visible("zrl-round-action-error"));
  EXPECT_TRUE(screen->dirty());
  EXPECT_TRUE(enabled("zrl-lineup-save"));

  // The saved draft reads back from the server.
  click("zrl-lineup-save");
  awaitAction(screen);
  EXPECT_FALSE(screen->dirty());
  EXPECT_EQ(storedStarters(kAsked), QStringList{kMara});
}

TEST_F(ZrlRoundScreenTest, LoadFailuresSayWhatFailedAndRetry) {
  // The board: the failure view, then Retry shows the round.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_zrl_board"), 500, kServerDown, 1);
  ZrlRoundScreen* screen = open(kRaced);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(visible("zrl-round-failure-retry"));
  EXPECT_FALSE(textOf("zrl-round-failure-text").isEmpty());
  click("zrl-round-failure-retry");
  ASSERT_TRUE(waitFor([&] { return screen->round().has_value(); }));
  settle();
  EXPECT_TRUE(visible("zrl-round-heading"));

  // The stored result: an error without a Retry of its own (the page's
  // Refresh reads it again), never "No result noted yet" or "Note the
  // result" over a result that exists; the riders' results hide.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_zrl_result"), 500, kServerDown, 1);
  // Both failures must be set before the page opens, because its first load uses them up.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_zrl_round_results"), 500, kServerDown, 1);
  closeWindow();
  screen = open(kRaced);
  ASSERT_NE(screen, nullptr);
  // The riders' results load on their own, so open() waiting for the page does not cover them.
  ASSERT_TRUE(waitFor([&] { return screen->resultsSection() && !screen->resultsSection()->loading(); }));
  settle();
  EXPECT_TRUE(visible("zrl-round-result-error"));
  EXPECT_FALSE(visible("zrl-result-none"));
  EXPECT_FALSE(visible("zrl-result-note"));
  EXPECT_FALSE(visible("zrl-rider-results"));
  EXPECT_FALSE(visible("zrl-rider-results-error"));
  EXPECT_FALSE(visible("zrl-round-result-retry"));
  ASSERT_NE(shown<QorRefreshButton>(QStringLiteral("zrl-round-refresh")), nullptr);
  shown<QorRefreshButton>(QStringLiteral("zrl-round-refresh"))->trigger();
  ASSERT_TRUE(waitFor([&] { return screen->result().has_value(); }));
  settle();
  EXPECT_TRUE(visible("zrl-result-note"));
  screen->resultsSection()->reload();
  ASSERT_TRUE(waitFor([&] { return screen->resultsSection()->results().has_value(); }));
  settle();
  EXPECT_TRUE(visible("zrl-rider-results"));

  // A round that is gone: "This round was removed" with Back.
  closeWindow();
  open(QStringLiteral("70000000-0000-4000-8000-00000000dead"));
  EXPECT_EQ(textOf("zrl-round-failure-text"), QStringLiteral("This round was removed"));
  EXPECT_TRUE(visible("zrl-round-failure-back"));
}

TEST_F(ZrlRoundScreenTest, EditingAnswersThroughTheRoundForm) {
  std::optional<ZrlRound> asked;
  std::optional<QString> answer = QStringLiteral("saved");
  installZrlHomePieces({.roundForm = [&](QWidget*, std::optional<ZrlBoard>, std::optional<ZrlRound> existing)
                            -> QCoro::Task<std::optional<QString>> {
    // Filling this in is also the signal that the form was opened. Each later step resets it
    // first, or its wait would end at once on the old value.
    asked = existing;
    co_return answer;
  }});
  ZrlRoundScreen* screen = open(kAsked);
  ASSERT_NE(screen, nullptr);
  const int before = static_cast<int>(backend.requests().size());
  screen->editRound();
  ASSERT_TRUE(waitFor([&] { return asked.has_value(); }));
  settle();
  EXPECT_EQ(asked->eventId, kAsked);
  // The number of requests is the evidence of a reload, since the stub form itself changes nothing
  // in the backend.
  EXPECT_GT(backend.requests().size(), before);  // a saved round reloads

  // Dismissed: nothing changes and no question about the unsaved pick.
  pick(screen, kMara, 1);
  asked.reset();
  // The form's answer has three cases: a text for saved, no value at all for dismissed, and a
  // value holding an empty QString for deleted. Only the last one clears the unsaved pick.
  answer.reset();
  screen->editRound();
  ASSERT_TRUE(waitFor([&] { return asked.has_value(); }));
  settle();
  EXPECT_TRUE(screen->dirty());

  // Deleted: the edits are no longer unsaved, so leaving asks nothing.
  asked.reset();
  answer = QString();
  screen->editRound();
  ASSERT_TRUE(waitFor([&] { return asked.has_value(); }));
  settle();
  EXPECT_FALSE(screen->dirty());
}

TEST_F(ZrlRoundScreenTest, RendersAtThreeWidthsInBothPalettes) {
  for (const bool light : {false, true}) {
    // Set before the page is built, so that it is created under the palette being tested. The
    // loops make 2 palettes × 3 widths × 2 rounds = 12 pictures.
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    for (const int width : {600, 900, 1400}) {
      for (const QString& id : {kRegistered, kRaced}) {
        ZrlRoundScreen* screen = open(id, "manager@demo.qorvane.test", {width, 1400});
        ASSERT_NE(screen, nullptr);
        if (id == kRaced) {
          // The picture should show the riders' results, which arrive after the page itself has
          // loaded.
          ASSERT_TRUE(waitFor([&] { return screen->resultsSection() && screen->resultsSection()->results(); }));
        }
        settle();
        // Nothing runs past the page's right edge.
        for (QWidget* w : screen->findChildren<QWidget*>()) {
          if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QorStateText*>(w))) continue;
          // Maps the widget's right edge into the page's coordinates, with one pixel of tolerance.
          // On a page 600 wide, a button at x 500 that is 100 wide ends at 600 and passes; at 102
          // wide it ends at 602 and fails.
          EXPECT_LE(w->mapTo(screen, QPoint(w->width(), 0)).x(), screen->width() + 1)
              << w->objectName().toStdString() << " at " << width;
        }
        // The name carries all three loop values, so no picture overwrites another; the first is
        // "zrl-round-registered-600-dark".
        grabAsShown(QStringLiteral("zrl-round-%1-%2-%3")
                        .arg(id == kRaced ? QStringLiteral("raced") : QStringLiteral("registered"))
                        .arg(width)
                        .arg(light ? QStringLiteral("light") : QStringLiteral("dark")));
        closeWindow();
      }
    }
  }
}

}  // namespace
}  // namespace qor::test
