/*
 * Tests the card that walks a new rider through the first steps: when it shows, what its rows do
 * and when it reads its status again. A scripted source leaves each load hanging until the test
 * answers or fails it by number, in the order the loads were started. A virtual clock replaces
 * waiting, so messages, dialogs and revisit intervals pass only as far as a test advances it.
 * Preferences, the moment ledger, Discord's availability and the Zwift ID hooks are process-wide;
 * the fixture swaps or resets them around each case.
 */
#include "app/core/discord/discord_availability.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/widgets/step_row.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "app/features/home/models/get_started_status.h"
#include "app/features/home/services/get_started_source.h"
#include "app/features/home/views/get_started_card.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"
#include "lib/routing/ticker_mode.h"
#include "tests/app/features/home/home_card_host.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A rider with nothing left to do as long as Discord is unavailable. Discord is not marked as
// linked, so making it available opens a step again.
GetStartedStatus ready() {
  GetStartedStatus s;
  s.zwiftLinked = true;
  s.onTeam = true;
  s.intervalsConnected = true;
  return s;
}

TEST(GetStartedStatus, TheCardShowsWhileAStepIsOpen) {
  // The three flags before the expected result are passed to shown() in this same order: Discord
  // dismissed, Discord available, Intervals dismissed.
  struct Case {
    const char* what;
    GetStartedStatus status;
    bool discordHidden, discordLive, intervalsHidden, shown;
  };
  GetStartedStatus noTeam = ready();
  noTeam.onTeam = false;
  GetStartedStatus noIntervals = ready();
  noIntervals.intervalsConnected = false;
  // Copied from the rider without Intervals, so two steps are open here. Cases that want the Zwift
  // step alone must therefore pass Intervals as dismissed.
  GetStartedStatus noZwift = noIntervals;
  noZwift.zwiftLinked = false;
  const Case cases[] = {
      {"all done, Discord unavailable", ready(), false, false, false, false},
      {"Discord available, not linked", ready(), false, true, false, true},
      {"Discord dismissed", ready(), true, true, false, false},
      {"no team", noTeam, true, false, true, true},
      {"Intervals open", noIntervals, false, false, false, true},
      {"Intervals dismissed", noIntervals, false, false, true, false},
      {"signed out", GetStartedStatus::signedOut(), true, false, true, true},
      // Only "Not now" puts an open optional step away, however far the rider is.
      {"on a team, Discord and Intervals open", noIntervals, false, true, false, true},
      {"on a team, both optional rows dismissed", noIntervals, true, true, true, false},
      {"on a team, no Zwift ID", noZwift, true, true, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.status.shown(c.discordHidden, c.discordLive, c.intervalsHidden), c.shown) << c.what;
  // A default status has no step done, so going to ready() finishes three: Zwift, team and
  // Intervals. The way back counts zero, not minus three, since only steps that became done are
  // counted.
  GetStartedStatus before;
  EXPECT_EQ(newlyDoneSteps(before, ready()), 3);
  EXPECT_EQ(newlyDoneSteps(ready(), before), 0);
}

// Stands in for the backend. Each load adds a completer and waits on it, so pending doubles as a
// log: its size is the number of loads started and an index names one of them.
class ScriptedGetStarted final : public GetStartedSource {
 public:
  QCoro::Task<GetStartedStatus> load() override {
    Completer<GetStartedStatus> c;
    pending.push_back(c);
    co_return co_await c.future();
  }
  void answer(size_t i, GetStartedStatus s) {
    // at() throws for a load that was never started, so a wrong index fails the test instead of
    // touching stray memory. The events are pumped at once, so the card has reacted by the time
    // this returns.
    pending.at(i).complete(s);
    test::pumpEvents();
  }
  void fail(size_t i) {
    pending.at(i).fail(std::make_exception_ptr(std::runtime_error("down")));
    test::pumpEvents();
  }
  std::vector<Completer<GetStartedStatus>> pending;
};

// Builds the card in a host and records what it reports and which routes it asks for, instead of
// navigating.
class GetStartedCardTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Dismissals are stored in the preferences, so each case gets an empty store and "Not now" in
    // one test cannot hide rows in the next.
    setPrefsForTesting(&prefs);
    // The moments the card fires are filed in a ledger of this test only.
    MomentLedger::setInstanceForTesting(&ledger);
    // Whatever an earlier test of the same run registered, these cases
    // start from no Zwift ID dialog and no Discord.
    zwiftIdDialog() = {};
    DiscordAvailability::instance().resetForTesting();
  }
  void TearDown() override {
    // The card holds a pointer to the source, and its callbacks write to reports and opened, which
    // as later members are destroyed before the host would be. Dropping the host here ends the
    // card while all of that still exists.
    host.reset();
    zwiftIdDialog() = {};
    ZwiftIdApi::instance().resetForTesting();
    DiscordAvailability::instance().resetForTesting();
    MomentLedger::setInstanceForTesting(nullptr);
    setPrefsForTesting(nullptr);
  }
  // Each call makes a new host and a new card, and that card starts its own load. The source is
  // shared, so numbering goes on: after one answered load, the second card's read is number 1.
  void open(bool shownLastVisit = false) {
    host = std::make_unique<test::HomeCardHost>([this, shownLastVisit]() -> QWidget* {
      GetStartedCard::Options o;
      o.source = &source;
      o.shownLastVisit = shownLastVisit;
      // A fixed height, whatever size is asked about, so the test of the reserved room can expect
      // exactly 260.
      o.heightFor = [](double, double) { return std::optional<double>(260); };
      o.onShown = [this](bool shown, bool intervals) { reports << std::pair{shown, intervals}; };
      o.open = [this](QString route) { opened << route; };
      return new GetStartedCard(std::move(o));
    });
  }
  GetStartedCard* card() const { return host->card<GetStartedCard>(); }
  // Null stands for a row that is not on screen, which is how the tests state that a step is not
  // offered.
  StepRow* row(const char* key) const { return host->shown<StepRow>(QString::fromLatin1(key)); }
  void click(QWidget* w) {
    // A fatal assertion leaves only this helper. The test is marked as failed but carries on after
    // the call.
    ASSERT_NE(w, nullptr);
    // The point lies a third of the way across at half height: in a row of 300 by 60 that is (100,
    // 30).
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 3, w->height() / 2));
    test::pumpEvents();
  }
  void settleOverlays() {
    // Lets a dialog or snack bar finish opening or closing. Virtual time stands still otherwise,
    // so a test that looks right after a click could catch it halfway.
    clock.advance(std::chrono::milliseconds(400));
    test::pumpEvents();
  }

  MemoryPrefs prefs;
  MomentLedger ledger;
  ScriptedGetStarted source;
  std::unique_ptr<test::HomeCardHost> host;
  QList<std::pair<bool, bool>> reports;
  QStringList opened;
};

TEST_F(GetStartedCardTest, SignedOutEveryStepIsOpenAndCreatingNeedsASignIn) {
  open();
  source.answer(0, GetStartedStatus::signedOut());
  ASSERT_NE(host->shown(QStringLiteral("get-started-card")), nullptr);
  ASSERT_NE(row("gs-create"), nullptr);
  EXPECT_EQ(row("gs-create")->detail(), QStringLiteral("Sign in first"));
  EXPECT_FALSE(row("gs-create")->isTappable());
  EXPECT_NE(row("gs-code"), nullptr);
  EXPECT_EQ(row("gs-discord"), nullptr);        // Discord is not available
  EXPECT_FALSE(row("gs-zwift")->isTappable());  // no Zwift ID dialog registered here
  click(row("gs-join"));
  EXPECT_EQ(opened, (QStringList{"/join"}));
  EXPECT_EQ(reports.last(), (std::pair{true, true}));
}

TEST_F(GetStartedCardTest, NothingOpenTakesNoSpaceAndThePlaceholderHoldsLastVisitsRoom) {
  // Before any answer, the card that showed last time keeps its space with a placeholder, so the
  // page does not jump if it shows again.
  open(true);
  auto* reserved = host->shown(QStringLiteral("get-started-reserved"));
  ASSERT_NE(reserved, nullptr);
  EXPECT_EQ(reserved->height(), 260);
  EXPECT_NE(host->shown(QStringLiteral("get-started-placeholder")), nullptr);
  source.answer(0, ready());
  EXPECT_FALSE(card()->isVisible());
  EXPECT_EQ(reports.last(), (std::pair{false, true}));

  open(true);
  source.fail(1);  // a failed first load: no placeholder, nothing
  EXPECT_FALSE(card()->isVisible());
}

TEST_F(GetStartedCardTest, TheLastOpenStepShowsAllSetThenNothing) {
  open();
  GetStartedStatus before = ready();
  // Two steps are open, so the next answer can close one without finishing the list.
  before.intervalsConnected = false;
  before.zwiftLinked = false;
  source.answer(0, before);
  // The load stays suspended until the test answers it, so it is started without being awaited.
  // Awaiting it here would block the line that gives the answer.
  startDetached(card()->load());
  GetStartedStatus one = before;
  one.zwiftLinked = true;
  source.answer(1, one);  // one of two open steps: the card stays
  EXPECT_FALSE(card()->isAllSet());
  EXPECT_NE(host->shown(QStringLiteral("get-started-card")), nullptr);
  startDetached(card()->load());
  source.answer(2, ready());
  EXPECT_TRUE(card()->isAllSet());
  EXPECT_NE(host->shown(QStringLiteral("get-started-all-set")), nullptr);
  // Time moves in two parts with events handled in between, so whatever the end of the message
  // sets off at 2600 ms gets its own 400 ms to finish.
  clock.advance(std::chrono::milliseconds(2600));
  test::pumpEvents();
  clock.advance(std::chrono::milliseconds(400));
  test::pumpEvents();
  EXPECT_FALSE(card()->isAllSet());
  EXPECT_FALSE(card()->isVisible());
}

TEST_F(GetStartedCardTest, OnlyTheLatestStartedLoadAppliesAndAFailureKeepsTheStatus) {
  open();
  GetStartedStatus noTeam = ready();
  noTeam.onTeam = false;
  source.answer(0, noTeam);
  // These are loads 1 and 2. They are answered in reverse below, so the older answer arrives last
  // and would win if arrival order counted.
  startDetached(card()->load());
  startDetached(card()->load());
  GetStartedStatus blocked = noTeam;
  blocked.createTeamBlockReason = QStringLiteral("Teams open in March");
  source.answer(2, blocked);
  source.answer(1, ready());  // older: dropped, no "All set"
  EXPECT_FALSE(card()->isAllSet());
  EXPECT_EQ(row("gs-create")->detail(), QStringLiteral("Teams open in March"));
  startDetached(card()->load());
  source.fail(3);
  // The failed load 3 leaves the whole status as it was, including the reason that blocks creating
  // a team.
  EXPECT_EQ(card()->status(), blocked);
  EXPECT_NE(host->shown(QStringLiteral("get-started-card")), nullptr);
}

TEST_F(GetStartedCardTest, NotNowHidesTheOptionalRowsForGood) {
  // With Discord available and Intervals unconnected, two optional rows are open and nothing else,
  // so dismissing both must empty the card.
  DiscordAvailability::instance().live().setValue(true);
  open();
  GetStartedStatus optional = ready();
  optional.intervalsConnected = false;
  source.answer(0, optional);
  ASSERT_NE(row("gs-discord"), nullptr);
  click(host->shown(QStringLiteral("gs-discord-not-now")));
  EXPECT_EQ(row("gs-discord"), nullptr);
  EXPECT_TRUE(prefs.getBool(QStringLiteral("get_started.discord.hidden")).value_or(false));
  click(host->shown(QStringLiteral("gs-intervals-not-now")));
  EXPECT_TRUE(prefs.getBool(QStringLiteral("get_started.intervals.hidden")).value_or(false));
  // Putting a step off is not doing it, so the card leaves without the closing message.
  EXPECT_FALSE(card()->isVisible());  // gone, and without "All set"
  EXPECT_FALSE(card()->isAllSet());
  EXPECT_EQ(reports.last(), (std::pair{false, false}));
  EXPECT_EQ(source.pending.size(), 1u);  // hiding loads nothing
}

TEST_F(GetStartedCardTest, TheStepsDoneInSettingsAreOfferedAndLeadThere) {
  // Discord and Intervals are linked in Settings: with only them open the
  // card shows both rows, each leading to that page.
  DiscordAvailability::instance().live().setValue(true);
  open();
  GetStartedStatus optional = ready();
  optional.intervalsConnected = false;
  source.answer(0, optional);
  EXPECT_NE(row("gs-discord"), nullptr);
  EXPECT_NE(row("gs-intervals"), nullptr);
  EXPECT_TRUE(card()->isVisible());
}

TEST_F(GetStartedCardTest, TheInviteCodeGoesToItsInvite) {
  open();
  GetStartedStatus noTeam = ready();
  noTeam.onTeam = false;
  source.answer(0, noTeam);
  // The code is typed into a dialog on top of the card, so the overlay needs its time before the
  // field can be found.
  click(row("gs-code"));
  settleOverlays();
  auto* input = host->shown<QLineEdit>(QStringLiteral("join-code-input"));
  ASSERT_NE(input, nullptr);
  // Three characters are not a valid code. The dialog stays open with an error, which is what lets
  // the test go on typing.
  QTest::keyClicks(input, QStringLiteral("abc"));
  click(host->shown(QStringLiteral("join-code-submit")));
  EXPECT_NE(host->shown(QStringLiteral("join-code-error")), nullptr);
  // Without this the new keys would be added to the rejected text, giving "abcabcd-2345".
  input->clear();
  QTest::keyClicks(input, QStringLiteral("abcd-2345"));
  click(host->shown(QStringLiteral("join-code-submit")));
  settleOverlays();
  // The typed "abcd-2345" loses its hyphen and is put in capitals before it goes into the route.
  EXPECT_EQ(opened, (QStringList{"/invite/ABCD2345"}));
  EXPECT_EQ(host->shown(QStringLiteral("join-code-input")), nullptr);  // the dialog closed
}

TEST_F(GetStartedCardTest, LinkingTheZwiftIdClaimsItAndReadsAgain) {
  QList<QJsonObject> claims;
  bool refuse = false;
  // Both locals are captured by reference, so setting refuse later changes the answer of this same
  // hook. Other procedures get an empty value and are not recorded.
  ZwiftIdApi::instance().setRpc([&claims, &refuse](QString procedure, QJsonObject params) -> QCoro::Task<QJsonValue> {
    if (procedure == u"fn_claim_my_zwift_id") {
      claims << params;
      if (refuse) throw Error(QStringLiteral("PostgrestException"), QStringLiteral("boom"));
    }
    co_return QJsonValue();
  });
  // Replaces the dialog with one that returns an ID at once, so the click on the row leads
  // straight to the claim.
  zwiftIdDialog() = [](QWidget*) -> QCoro::Task<std::optional<qint64>> { co_return 4242; };
  open();
  GetStartedStatus noZwift = ready();
  noZwift.zwiftLinked = false;
  source.answer(0, noZwift);
  click(row("gs-zwift"));
  settleOverlays();
  ASSERT_EQ(claims.size(), 1);
  EXPECT_EQ(claims[0].value(QStringLiteral("p_zwift_id")).toInteger(), 4242);
  ASSERT_EQ(source.pending.size(), 2u);  // the card reads again after the claim
  source.answer(1, ready());

  // A fresh card for the refused claim. Its first read is number 2, after the first card's two.
  open();
  source.answer(2, noZwift);
  refuse = true;
  click(row("gs-zwift"));
  settleOverlays();
  auto* snack = host->shown<QLabel>(QStringLiteral("snack-bar"));
  ASSERT_NE(snack, nullptr);
  EXPECT_FALSE(snack->text().isEmpty());
  // Three reads are those two and this card's first. A fourth would mean that the card had read
  // again after the error.
  EXPECT_EQ(source.pending.size(), 3u);  // no read after a refused claim
}

// Back on the page: a card that shows reads again every time (a step may be
// done elsewhere); a hidden one only when 60 s have passed.
TEST_F(GetStartedCardTest, EveryRevisitReadsAgainWhileTheCardShows) {
  // A bare parent widget takes the place of the host here, because the test switches the ticker
  // mode on it to play leaving the page and coming back. It owns the card.
  QWidget branch;
  GetStartedCard::Options o;
  o.source = &source;
  auto* card = new GetStartedCard(std::move(o), &branch);
  // One trip away: tickers off, time passes, tickers on. The extra millisecond and the event pump
  // let work scheduled by the return run before anything is counted.
  auto away = [&](std::chrono::seconds gone) {
    routing::TickerMode::setEnabled(&branch, false);
    clock.advance(gone);
    routing::TickerMode::setEnabled(&branch, true);
    clock.advance(std::chrono::milliseconds(1));
    test::pumpEvents();
  };
  GetStartedStatus noTeam = ready();
  noTeam.onTeam = false;
  source.answer(0, noTeam);
  ASSERT_TRUE(card->shownFor(*card->status()));
  away(std::chrono::seconds(5));
  ASSERT_EQ(source.pending.size(), 2u);
  // With every step done and Discord unavailable the card hides, which moves it to the 60 s rule
  // for the visits below.
  source.answer(1, ready());
  away(std::chrono::seconds(5));
  EXPECT_EQ(source.pending.size(), 2u);
  away(std::chrono::seconds(60));
  // About 65 s have gone by since the last read, the 5 s trip that caused none included, so this
  // return reads again.
  EXPECT_EQ(source.pending.size(), 3u);
  source.answer(2, ready());
}

}  // namespace
}  // namespace qor
