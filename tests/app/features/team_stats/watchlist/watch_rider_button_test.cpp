// The watch toggle other areas' rider lists place, over the real HTTP stack
// against the local backend's demo league.
#include "app/core/team/team_context_service.h"
#include "app/core/team/views/watch_rider_action.h"
#include "app/features/team_stats/watchlist/watch_rider_button.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/peloton/v2/rider_detail_sheet.h"
#include "tests/app/features/team_stats/watchlist/watchlist_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Fixture for the watch toggle. Buttons are made through the installed factory, as other areas
// make them, and each onChange report is collected in `changes`, so tests can compare what the
// button shows, what it reported and which rows the backend holds.
class WatchRiderButtonTest : public WatchlistTest {
 protected:
  // An empty `watched` makes the button look up the state itself; a given value is taken as it
  // stands, without a request.
  WatchRiderButton* button(const QString& rider, std::optional<bool> watched, bool compact = false,
                           const QString& name = QStringLiteral("Greta Larsen")) {
    if (!window) openWindow({600, 400});
    auto* made = watchRiderButton()(WatchRiderButtonArgs{.teamId = kFlyers,
                                                         .riderId = rider,
                                                         .riderName = name,
                                                         .watched = watched,
                                                         .compact = compact,
                                                         .onChange = [this](bool w) { changes << w; }});
    // The factory hands out a general widget, so the cast shows whether the real toggle is
    // installed behind it.
    auto* b = qobject_cast<WatchRiderButton*>(made);
    EXPECT_NE(b, nullptr) << "the team stats area installs its toggle";
    place(made);
    return b;
  }
  // Waits for both the state check and a running write, since either one holds the button.
  void waitIdle(WatchRiderButton* b) {
    ASSERT_TRUE(waitFor([&] { return !b->isChecking() && !b->isBusy(); }));
    settle();
  }
  QList<bool> changes;
};

TEST_F(WatchRiderButtonTest, AFailedCheckCountsAsNotWatchedAndATapAddsTheRider) {
  signInAs("manager@demo.qorvane.test");
  // The fault covers one request. It hits the check, and the write of the later tap goes through.
  backend.failWith(kWatchlistTable, 500, R"({"code":"XX000","message":"boom"})", 1);
  WatchRiderButton* b = button(kTove, std::nullopt);
  // The reply may already be in, so the rule tested is that a button still checking is disabled,
  // not that it is still checking.
  EXPECT_TRUE(!b->isChecking() || !b->isEnabled()) << "held while the state is unknown";
  EXPECT_EQ(toolTipShownText(b->toolTip()), QStringLiteral("Watch: add to your watchlist"));
  waitIdle(b);
  EXPECT_EQ(b->look(), WatchRiderButton::Look::notWatched);
  // The failed check leaves a definite false instead of an unknown state, which is what lets the
  // tap below mean "add".
  EXPECT_EQ(b->watched(), std::optional<bool>(false));
  EXPECT_EQ(toolTipShownText(b->toolTip()), QStringLiteral("Watch: add to your watchlist"));
  EXPECT_TRUE(b->isEnabled());
  grabAsShown(QStringLiteral("watch_rider_button_failed_check"));

  // The tap adds the rider, as for any rider not watched.
  b->click();
  waitIdle(b);
  EXPECT_EQ(rowsOf(kFlyers, kTove).size(), 1);
  EXPECT_EQ(b->look(), WatchRiderButton::Look::watched);
  EXPECT_EQ(toolTipShownText(b->toolTip()), QStringLiteral("Watching — tap to remove from your watchlist"));
  // One report, from the tap. The outcome of the check was not reported as a change.
  EXPECT_EQ(changes, QList<bool>{true});
}

TEST_F(WatchRiderButtonTest, ASecondTapWhileTheWriteRunsDoesNothing) {
  signInAs("manager@demo.qorvane.test");
  // The name is blank on purpose: the message at the end then says "This rider" in place of a
  // name.
  WatchRiderButton* b = button(kTove, false, true, QStringLiteral("   "));
  EXPECT_TRUE(tableRequests(QStringLiteral("rider_watchlist")).isEmpty()) << "a given state asks nothing";
  backend.stallReplies(kWatchlistTable);
  b->click();
  // Waits until the write has reached the backend and is held there, so the second tap surely
  // falls within it.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(b->isBusy());
  EXPECT_FALSE(b->isEnabled());
  b->click();
  // Qt's click() does nothing on a disabled button, so the line before tests just that. This one
  // emits the signal directly and reaches the handler, which must refuse by its own busy state.
  QMetaObject::invokeMethod(b, "clicked", Q_ARG(bool, false));  // even past the disabled state
  settle();
  // The stall is lifted before the held reply goes out, so that requests which follow are not held
  // as well.
  backend.clearFaults();
  backend.releaseStalled();
  waitIdle(b);
  EXPECT_EQ(watchlistWrites(), 1);
  EXPECT_EQ(rowsOf(kFlyers, kTove).size(), 1);
  EXPECT_EQ(b->look(), WatchRiderButton::Look::watched);
  EXPECT_EQ(changes, QList<bool>{true});
  EXPECT_EQ(snackText(), QStringLiteral("This rider is on your watchlist."));
}

TEST_F(WatchRiderButtonTest, WatchingAWatchedRiderKeepsHisRowAndNote) {
  signInAs("manager@demo.qorvane.test");
  // A list that read before another manager's watch hands in "not watched".
  WatchRiderButton* b = button(kGreta, false);
  b->click();
  waitIdle(b);
  const QJsonArray rows = rowsOf(kFlyers, kGreta);
  ASSERT_EQ(rows.size(), 1);
  // The rider already has a row with this note. Adding him again must leave that row alone: a
  // second row would break the count above, and an overwriting write would lose the note.
  EXPECT_EQ(rows[0].toObject().value("note"), QJsonValue("Climber for the hilly rounds"));
  EXPECT_EQ(b->look(), WatchRiderButton::Look::watched);
}

TEST_F(WatchRiderButtonTest, ARidersToggleIsRefusedWithWhoMayKeepTheList) {
  signInAs("rider@demo.qorvane.test");
  WatchRiderButton* b = button(kTove, false);
  b->click();
  waitIdle(b);
  EXPECT_EQ(snackText(), QStringLiteral("The watchlist is for the team's owner, managers, DS and coach."));
  // A refusal over the role is an answer, not a fault, so it is not styled as a failure. Neither
  // the look nor the row changes, and nothing is reported.
  EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
  EXPECT_EQ(b->look(), WatchRiderButton::Look::notWatched) << "the state stays as it was";
  EXPECT_TRUE(changes.isEmpty());
  EXPECT_TRUE(rowsOf(kFlyers, kTove).isEmpty());

  // Any other failure asks to try again.
  signInAs("manager@demo.qorvane.test");
  // The same button is used again under an account that may write, so this message comes from the
  // server error and not from the role.
  backend.failWith(kWatchlistTable, 500, R"({"code":"XX000","message":"boom"})", 1);
  b->click();
  waitIdle(b);
  EXPECT_EQ(snackText(), QStringLiteral("Couldn't update your watchlist. Try again."));
}

TEST_F(WatchRiderButtonTest, NewInputsStartFromTheirOwnStateAndDropTheOldAnswer) {
  signInAs("manager@demo.qorvane.test");
  WatchRiderButton* b = button(kGreta, std::nullopt);
  waitIdle(b);
  EXPECT_EQ(b->look(), WatchRiderButton::Look::watched);
  // A new given state for the same rider is taken without asking.
  const qsizetype asked = tableRequests(QStringLiteral("rider_watchlist")).size();
  // The backend still has the rider's row, yet the given false wins, and the request count stays
  // equal.
  b->setInputs(WatchRiderButtonArgs{.teamId = kFlyers, .riderId = kGreta, .riderName = "Greta", .watched = false});
  EXPECT_EQ(b->look(), WatchRiderButton::Look::notWatched);
  EXPECT_EQ(tableRequests(QStringLiteral("rider_watchlist")).size(), asked);

  // Another rider while Greta's check is stalled: her answer never lands on him.
  b->setInputs(WatchRiderButtonArgs{.teamId = kFlyers, .riderId = kSami, .riderName = "Sami"});
  // One reply is held, no more, so the check for the last rider can still finish in the wait
  // below.
  backend.stallReplies(kWatchlistTable, 1);
  b->setInputs(WatchRiderButtonArgs{.teamId = kFlyers, .riderId = kTove, .riderName = "Tove"});
  waitIdle(b);
  EXPECT_EQ(b->objectName(), QStringLiteral("watch-rider-") + kTove);
  EXPECT_EQ(b->look(), WatchRiderButton::Look::notWatched);
  // The late reply arrives after the button has settled on another rider. It must be matched to
  // the inputs it was asked for, or it would turn this rider to watched.
  backend.releaseStalled();
  settle();
  EXPECT_EQ(b->look(), WatchRiderButton::Look::notWatched) << "Sami's late 'watched' is dropped";
}

TEST_F(WatchRiderButtonTest, RecruitmentPlacesTheToggleForThePlannersTeam) {
  signInAs("manager@demo.qorvane.test");
  // The action is given a rider but no team, so the team context has to be loaded before it is
  // built.
  ASSERT_TRUE(await(TeamContextService::instance().load()));
  openWindow({600, 300});
  auto* action = place(new WatchRiderAction(kTove, QStringLiteral("Tove Berg"), std::nullopt, {}, std::nullopt, 0, false));
  ASSERT_TRUE(action->showsControl());
  auto* b = shown<WatchRiderButton>(QStringLiteral("watch-rider-") + kTove);
  ASSERT_NE(b, nullptr);
  waitIdle(b);
  EXPECT_EQ(b->look(), WatchRiderButton::Look::notWatched);
  // The full form keeps a height of at least 44 to stay easy to tap.
  EXPECT_GE(b->height(), 44);
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    grabAsShown(palette == &QorPalette::dark() ? QStringLiteral("watch_rider_button_full_dark")
                                               : QStringLiteral("watch_rider_button_full_light"));
  }
}

TEST_F(WatchRiderButtonTest, ThePelotonRiderSheetOffersTheToggleOnlyForOtherTeamsRiders) {
  signInAs("manager@demo.qorvane.test");
  ASSERT_TRUE(await(TeamContextService::instance().load()));
  // Opens the sheet in a window of its own for one rider. A rider without a team is marked a free
  // agent, so the two profile fields agree.
  const auto open = [&](const QString& id, const QString& name, std::optional<QString> team) {
    openWindow({1280, 900});
    PelotonRiderProfile profile;
    profile.id = id;
    profile.displayName = name;
    profile.teamId = team;
    profile.isFreeAgent = !team;
    RiderDetailSheetInputs in;
    in.riderId = id;
    in.displayName = name;
    in.profile = profile;
    RiderDetailSheet::show(window.get(), std::move(in));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  };
  open(kTove, QStringLiteral("Tove Berg"), std::nullopt);
  auto* b = shown<WatchRiderButton>(QStringLiteral("watch-rider-") + kTove);
  ASSERT_NE(b, nullptr) << "a free agent can be watched from the sheet";
  waitIdle(b);
  b->click();
  // Waits for the row in the backend first, then for the button, so the look is checked after the
  // write has landed.
  ASSERT_TRUE(waitFor([&] { return !rowsOf(kFlyers, kTove).isEmpty(); }));
  waitIdle(b);
  EXPECT_EQ(b->look(), WatchRiderButton::Look::watched);
  closeWindow();

  // Mara rides for the manager's own team: nothing to watch.
  open(QStringLiteral("60000000-0000-4000-8000-000000000001"), QStringLiteral("Mara Lind"), kFlyers);
  // The profile's team is the one the manager belongs to, so the sheet leaves the toggle out
  // altogether instead of disabling it.
  EXPECT_EQ(shown(QStringLiteral("watch-rider-60000000-0000-4000-8000-000000000001")), nullptr);
}

}  // namespace
}  // namespace qor::test
