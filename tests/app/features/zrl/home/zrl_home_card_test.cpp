// The ZRL home card against the local backend: what a rider and a manager
// see of the team's next round, the ways out of the card, and which of its
// loads is applied.
#include "app/core/feedback/qor_flip_number.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/widgets/overlay/session_overlays.h"
#include "app/core/zrl/zrl_api.h"
#include "app/features/broadcast/services/stinger.h"
#include "app/features/zrl/home/zrl_ask_cues.h"
#include "app/features/zrl/home/zrl_home_card.h"
#include "tests/app/features/zrl/home/zrl_home_test_fixture.h"

#include <QJsonObject>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Harbour Flyers' next round: the day after tomorrow, line-up still a draft.
const QString kNext = QStringLiteral("70000000-0000-4000-8000-000000000003");

// Records what the card reports through its callbacks, so that tests can wait for a load to be
// applied and not just for a request to be sent.
class ZrlHomeCardTest : public ZrlHomeViewTest {
 protected:
  // Replaces onBoard and onShown in the given options with the fixture's own recorders; other
  // options, such as heroWith, are passed on as they are.
  ZrlHomeCardView* open(ZrlHomeCardOptions options = {}) {
    options.onBoard = [this](ZrlBoard) { ++boardsTold; };
    options.onShown = [this](bool shows) { shownTold.append(shows); };
    host([this, options] { return card = new ZrlHomeCardView(options); });
    return card;
  }
  // A failed load ends the wait too, so a test that needs a board still has to look at it. It
  // suits the first load only: once the card has a board this is true at once, and later loads are
  // awaited by boardsTold or by the board's content.
  bool loaded() {
    return waitFor([&] { return card && (card->board() || card->failed()); });
  }
  // Asks the API directly and not the card, so it shows what the backend has stored, whatever the
  // buttons say.
  std::optional<StageAvailability> storedAnswer(const QString& eventId) {
    const ZrlBoard b = run(ZrlApi::instance().board(eventId, 1), &clock);
    for (const ZrlRound& r : b.rounds)
      if (r.eventId == eventId) return r.myAvailability;
    return std::nullopt;
  }
  // The manager's card over a round that has been running half an hour,
  // with "Race day" just pressed; gives the board reads before the press.
  int pressRaceDayOfARunningRound() {
    signInAs("manager@demo.qorvane.test");
    // The stinger keeps state outside the fixture, so what an earlier test left behind is cleared
    // before the band is used.
    broadcast::Stinger::resetForTesting();
    ZrlBoardJson b;
    b.round(QStringLiteral("running"), clock.nowDateTime().addSecs(-1800), 2);
    serveBoard(b);
    open();
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns an int.
    EXPECT_TRUE(loaded());
    settle();
    const int reads = boardReads();
    click("zrl-home-race-day");
    return reads;
  }
  // A button that is not on screen counts as not checked, so a false result alone does not prove
  // that the button is there.
  bool checked(const char* key) const {
    auto* b = shown<QPushButton>(QString::fromLatin1(key));
    return b && b->isChecked();
  }

  // Null until open() has built the card; the table tests use this to open once and reload
  // afterwards.
  ZrlHomeCardView* card = nullptr;
  // Counts the boards the card has accepted: failed loads and dropped answers do not raise it.
  int boardsTold = 0;
  QList<bool> shownTold;
};

TEST_F(ZrlHomeCardTest, ARiderAnswersTheNextRoundFromTheCardAndTheCardReloads) {
  signInAs("rider@demo.qorvane.test");
  // Holds the first reply back, because the placeholder exists only while that load is running.
  backend.stallReplies(QString::fromLatin1(kBoardPath), 1);
  open();
  EXPECT_NE(shown("zrl-home-placeholder"), nullptr) << "while the first load runs";
  backend.releaseStalled();
  ASSERT_TRUE(loaded());
  settle();
  EXPECT_EQ(shown("zrl-home-placeholder"), nullptr);
  EXPECT_EQ(boardsTold, 1);
  EXPECT_EQ(shownTold, QList<bool>{true});
  EXPECT_NE(shown("zrl-home-hero"), nullptr);
  EXPECT_TRUE(checked("zrl-in")) << "the rider said yes before";
  EXPECT_EQ(shown("zrl-home-wtrl-handoff"), nullptr) << "a rider is not line-up staff";
  EXPECT_EQ(shown("zrl-home-not-answered"), nullptr) << "nor sees who has not answered";
  EXPECT_EQ(textOf("zrl-home-confirmed"), QStringLiteral("line-up not published yet"));

  const int readsBefore = boardReads();
  click("zrl-out");
  // The click has to lead to a new read, and the checked button is then awaited as well, because
  // the reply comes later than the request.
  ASSERT_TRUE(waitFor([&] { return boardReads() > readsBefore; })) << "an answer reloads the card";
  ASSERT_TRUE(waitFor([&] { return checked("zrl-out"); }));
  EXPECT_FALSE(checked("zrl-in"));
  // The third proof: the answer is in the backend and not only on the card.
  EXPECT_EQ(storedAnswer(kNext), StageAvailability::no);
}

TEST_F(ZrlHomeCardTest, AManagerSeesTheNextRoundAndOpensIt) {
  signInAs("manager@demo.qorvane.test");
  open();
  ASSERT_TRUE(loaded());
  settle();
  // Takes a copy of the round, since coming back later replaces the card's board.
  const ZrlRound next = *card->board()->upcoming(clock.nowDateTime());
  ASSERT_EQ(next.eventId, kNext);
  EXPECT_NE(shown("zrl-home-wtrl-handoff"), nullptr) << "staff finish on WTRL";
  EXPECT_EQ(shown("zrl-home-race-day"), nullptr) << "no race is on";
  EXPECT_EQ(shown<QPushButton>("zrl-home-open")->text(), QStringLiteral("Open round"));

  const int readsBefore = boardReads();
  click("zrl-home-open");
  ASSERT_TRUE(waitFor([&] { return router->currentLocation() == QStringLiteral("/zrl/") + kNext; }))
      << router->currentLocation().toStdString();
  // Opening the round reads nothing by itself, so the one extra read below can only come from the
  // return.
  EXPECT_EQ(boardReads(), readsBefore);
  ASSERT_TRUE(backHome());
  EXPECT_TRUE(waitFor([&] { return boardReads() == readsBefore + 1; })) << "back from the round, the card reads again";
}

TEST_F(ZrlHomeCardTest, TheCardReadsAgainWhenTheWtrlSheetAnswersRegistered) {
  signInAs("manager@demo.qorvane.test");
  open();
  ASSERT_TRUE(loaded());
  settle();
  EXPECT_EQ(shown("zrl-home-wtrl"), nullptr) << "no WTRL deadline, not registered";

  // Dismissed: nothing changed, nothing is read.
  int reads = boardReads();
  click("zrl-home-wtrl-handoff");
  ASSERT_TRUE(waitFor([&] { return shown("wtrl-handoff-sheet") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  topLayer()->dismiss(QorModal::DismissBy::escape);
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  // Closing the sheet with Escape gives no answer, and the card must not read the board for it.
  EXPECT_EQ(boardReads(), reads);

  click("zrl-home-wtrl-handoff");
  ASSERT_TRUE(waitFor([&] { return shown("wtrl-mark-registered") != nullptr; }));
  clock.advance(std::chrono::milliseconds(400));
  settle();
  // Counted again with the sheet already open, so that the one further read comes from marking the
  // round as registered.
  reads = boardReads();
  click("wtrl-mark-registered");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  ASSERT_TRUE(waitFor([&] { return boardReads() == reads + 1; }));
  ASSERT_TRUE(waitFor([&] { return shown("zrl-home-wtrl") != nullptr; }));
  // Only the start is compared, which leaves room for further text after it.
  EXPECT_TRUE(textIn("zrl-home-wtrl").startsWith(u"Registered on WTRL ✓")) << textIn("zrl-home-wtrl").toStdString();
}

TEST_F(ZrlHomeCardTest, OnlyTheNewestLoadIsApplied) {
  signInAs("manager@demo.qorvane.test");
  // The first load's answer (the demo board) is held back; a second load
  // meanwhile reads a board without rounds.
  backend.stallReplies(QString::fromLatin1(kBoardPath), 1);
  open();
  // The first request must be the one held back before the empty board is set up for a single
  // call, or the two loads would swap their answers.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  ZrlBoardJson empty;
  empty.manage = true;
  serveBoard(empty, 1);
  card->load();
  ASSERT_TRUE(waitFor([&] { return card->board().has_value(); }));
  settle();
  EXPECT_TRUE(card->board()->rounds.isEmpty());
  EXPECT_NE(shown("zrl-home-plan-card"), nullptr);

  backend.releaseStalled();  // the older answer arrives last
  settle();
  clock.advance(std::chrono::milliseconds(100));
  settle();
  EXPECT_TRUE(card->board()->rounds.isEmpty()) << "an older load's answer is dropped";
  EXPECT_NE(shown("zrl-home-plan-card"), nullptr);
  // The dropped answer is not reported through onBoard either, so whoever listens never hears of a
  // board the card does not show.
  EXPECT_EQ(boardsTold, 1);

  // A failure of an older load is dropped too: the card keeps its board.
  backend.stallReplies(QString::fromLatin1(kBoardPath), 1);
  card->load();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // Set up for one call while the earlier load is still held back, so that the load started next
  // meets the 503. The card must end with the board it had and without the failed state.
  backend.failWith(QString::fromLatin1(kBoardPath), 503, {}, 1);
  card->load();
  settle();
  clock.advance(std::chrono::seconds(5));
  settle();
  EXPECT_TRUE(card->board().has_value());
  EXPECT_FALSE(card->failed());
}

// One card runs through all the cases by reloading, so each case also checks the change from the
// one before, such as from a plan to nothing at all.
TEST_F(ZrlHomeCardTest, WhatTheCardShowsFollowsTheBoardAndTheViewer) {
  signInAs("manager@demo.qorvane.test");
  const QDateTime now = clock.nowDateTime();
  struct Case {
    const char* name;
    std::function<ZrlBoardJson()> board;
    const char* shownKey;  // null: the card shows nothing
    const char* raceDayText;
  };
  const Case cases[] = {
      {"a manager without rounds is offered a plan",
       [] {
         ZrlBoardJson b;
         b.manage = true;
         return b;
       },
       "zrl-home-plan-card", nullptr},
      {"a rider without rounds sees nothing", [] { return ZrlBoardJson{}; }, nullptr, nullptr},
      {"a board of no team offers no plan",
       [] {
         ZrlBoardJson b;
         // The manage right stays on, so the missing team is the only difference from the first
         // case and the only reason for the plan to be absent.
         b.teamId.clear();
         b.manage = true;
         return b;
       },
       nullptr, nullptr},
      {"a round that started an hour ago is race day",
       [now] {
         ZrlBoardJson b;
         b.round(QStringLiteral("running"), now.addSecs(-3600), 1);
         return b;
       },
       "zrl-home-hero", "Race day →"},
      {"a later round while another's race day is on",
       [now] {
         ZrlBoardJson b;
         // The running round is the same as in the case before. The later one makes the card keep
         // the way to race day under a longer text that says it is on now.
         b.round(QStringLiteral("running"), now.addSecs(-3600), 1).round(QStringLiteral("later"), now.addDays(6), 2);
         return b;
       },
       "zrl-home-hero", "Race day · on now →"},
      {"a round four hours past is over",
       [now] {
         ZrlBoardJson b;
         // Four hours after the start the round no longer counts, while one hour after it is still
         // race day.
         b.round(QStringLiteral("over"), now.addSecs(-4 * 3600), 1);
         return b;
       },
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serveBoard(c.board());
    const int told = boardsTold;
    if (!card)
      open();
    else
      card->load();
    // Waits for the report and not for a widget, because some boards show nothing, and onBoard is
    // called for those too.
    ASSERT_TRUE(waitFor([&] { return boardsTold == told + 1; }));
    clock.advance(std::chrono::milliseconds(50));
    settle();
    if (c.shownKey)
      EXPECT_NE(shown(QString::fromLatin1(c.shownKey)), nullptr);
    else
      EXPECT_EQ(card->shownView(), nullptr);
    EXPECT_EQ(shownTold.last(), c.shownKey != nullptr);
    auto* raceDay = shown<QPushButton>("zrl-home-race-day");
    // Without a button the text is empty, so the cases with a null text also prove that no race
    // day button is shown.
    EXPECT_EQ(raceDay ? raceDay->text() : QString(), c.raceDayText ? QString::fromUtf8(c.raceDayText) : QString());
    backend.clearFaults();
  }
}

TEST_F(ZrlHomeCardTest, RaceDayOpensUnderTheStingerAndTheCardReadsAgainAfterwards) {
  const int reads = pressRaceDayOfARunningRound();
  // Steps the clock by 100 ms for at most 4 seconds and stops as soon as the route changes, so the
  // test does not depend on the exact moment the band covers the screen.
  for (int i = 0; i < 40 && router->currentLocation() == QStringLiteral("/"); ++i) {
    clock.advance(std::chrono::milliseconds(100));
    settle();
  }
  EXPECT_EQ(router->currentLocation(), raceDayRoute(RaceDayKind::zrl, QStringLiteral("running")));
  clock.advance(std::chrono::seconds(3));  // the band sweeps away
  settle();
  ASSERT_TRUE(backHome());
  // The band has to be gone before going back; after that the card reads exactly once more,
  // counted from before the press.
  EXPECT_TRUE(waitFor([&] { return boardReads() == reads + 1; }));
}

// A band that started under a session that has ended (a sign-out while it
// sweeps) opens nothing and pushes no route.
TEST_F(ZrlHomeCardTest, ARaceDayBandStartedBeforeASignOutOpensNothing) {
  const int reads = pressRaceDayOfARunningRound();
  // Long enough for the band to start but not to change the route, which the assertion below makes
  // sure of.
  clock.advance(std::chrono::milliseconds(50));
  settle();
  ASSERT_EQ(router->currentLocation(), QStringLiteral("/")) << "the band has not cut yet";
  closeSessionOverlays();
  // Runs for 6 seconds, longer than the 4 that the test above allows for the route to change, so a
  // band that was still alive would have shown itself by then.
  for (int i = 0; i < 60; ++i) {
    clock.advance(std::chrono::milliseconds(100));
    settle();
  }
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
  EXPECT_EQ(boardReads(), reads);
}

TEST_F(ZrlHomeCardTest, AFailedFirstLoadShowsNothingAndALaterLoadShowsTheBoard) {
  signInAs("rider@demo.qorvane.test");
  // With -1 the failure lasts until clearFaults(), unlike the counted failures in the other tests,
  // so a repeated request would fail as well.
  backend.failWith(QString::fromLatin1(kBoardPath), 500, {}, -1);
  open();
  ASSERT_TRUE(waitFor([&] { return card->failed(); }));
  settle();
  EXPECT_EQ(card->shownView(), nullptr);
  EXPECT_EQ(shown("zrl-home-placeholder"), nullptr) << "no endless placeholder";
  // A failed load must not be reported as a board.
  EXPECT_EQ(boardsTold, 0);
  backend.clearFaults();
  card->load();
  ASSERT_TRUE(waitFor([&] { return card->board().has_value(); }));
  settle();
  // A load that succeeds has to clear the failed state of the one before.
  EXPECT_FALSE(card->failed());
  EXPECT_NE(shown("zrl-home-hero"), nullptr);
}

TEST_F(ZrlHomeCardTest, AHeroBuilderViewReplacesTheCard) {
  signInAs("rider@demo.qorvane.test");
  int asked = 0;
  std::optional<QString> roundGiven;
  ZrlHomeCardOptions options;
  // The builder may be called more than once and also before there is a board. It returns null
  // then, and roundGiven keeps the last round it was offered.
  options.heroWith = [&](const std::optional<ZrlBoard>& board, const std::optional<ZrlRound>& round,
                         std::function<void()>) -> QWidget* {
    ++asked;
    if (round) roundGiven = round->eventId;
    if (!board) return nullptr;
    auto* own = new QLabel(QStringLiteral("stage hero"));
    own->setObjectName(QStringLiteral("own-hero"));
    return own;
  };
  open(options);
  ASSERT_TRUE(loaded());
  settle();
  // Only a lower limit, since how often the card asks is not part of what is tested.
  EXPECT_GE(asked, 1);
  EXPECT_EQ(roundGiven, kNext);
  EXPECT_NE(shown("own-hero"), nullptr);
  // The own view takes the place of the standard hero; the two must not appear together.
  EXPECT_EQ(shown("zrl-home-hero"), nullptr);
}

TEST_F(ZrlHomeCardTest, TheCardAndItsPlaceholderFitEveryWidthInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  backend.stallReplies(QString::fromLatin1(kBoardPath), 1);
  open();
  // The reply is still held back here, so the placeholder stays for as long as the widths and
  // palettes are drawn.
  renderAt(QStringLiteral("zrl_home_placeholder"), card);
  backend.releaseStalled();
  ASSERT_TRUE(loaded());
  renderAt(QStringLiteral("zrl_home_card_manager"), card);
  ZrlBoardJson empty;
  empty.manage = true;
  serveBoard(empty);
  card->load();
  // The demo board is kept until the new one arrives, so the wait is for a board without rounds
  // and not just for a board.
  ASSERT_TRUE(waitFor([&] { return card->board() && card->board()->rounds.isEmpty(); }));
  renderAt(QStringLiteral("zrl_home_card_plan"), card);
}

TEST_F(ZrlHomeCardTest, APickedRiderSeesTheBibOfTheSlotInTheRoleBox) {
  signInAs("rider@demo.qorvane.test");
  const QDateTime start = clock.nowDateTime().addDays(2);
  const struct {
    const char* name;
    // Null stands for a rider who is not picked, and the key is then left out of the round.
    QJsonValue slot;  // the round's "my_slot"
    const char* value;
    const char* label;
  } cases[] = {
      {"a starter", QJsonObject{{"slot", 3}, {"is_reserve", false}}, "3", "Start number 3"},
      {"a reserve", QJsonObject{{"reserve_rank", 2}, {"is_reserve", true}}, "R2", "Reserve 2"},
      {"not picked", QJsonValue(), nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZrlBoardJson b;
    b.round(QStringLiteral("picked"), start, 1, {}, true);
    // The array gives out a copy of the round, so the changed object has to be put back with
    // replace() or the slot would never reach the card.
    QJsonObject round = b.rounds.at(0).toObject();
    if (!c.slot.isNull()) round.insert(QStringLiteral("my_slot"), c.slot);
    b.rounds.replace(0, round);
    serveBoard(b);
    const int told = boardsTold;
    if (!card)
      open();
    else
      card->load();
    // The three boards differ only in the slot, so the callback count is what tells a new board
    // from the last one.
    ASSERT_TRUE(waitFor([&] { return boardsTold == told + 1; }));
    settle();
    auto* bib = shown<QorFlipNumber>("zrl-home-bib");
    if (!c.value) {
      EXPECT_EQ(bib, nullptr);
      continue;
    }
    ASSERT_NE(bib, nullptr);
    // A starter sees the plain slot number, "3", and a reserve the rank with an R in front, "R2".
    // The accessible name spells the same out in words.
    EXPECT_EQ(bib->value(), QString::fromLatin1(c.value));
    EXPECT_EQ(bib->accessibleName(), QString::fromLatin1(c.label));
    // Searches inside the role box, because finding the bib by its name alone would not show where
    // on the card it stands.
    EXPECT_NE(shown("race-hero-role")->findChild<QorFlipNumber*>(QStringLiteral("zrl-home-bib")), nullptr)
        << "the bib stands in the role box";
    // The bib flips from "–" to the slot over the slot moment; outside one it shows the slot.
    EXPECT_EQ(bib->frameAt(0.0).top, QStringLiteral("–"));
    EXPECT_EQ(bib->frameAt(1.0).top, QString::fromLatin1(c.value));
    EXPECT_EQ(bib->frameAt(std::nullopt).top, QString::fromLatin1(c.value));
    backend.clearFaults();
  }
}

}  // namespace
}  // namespace qor::test
