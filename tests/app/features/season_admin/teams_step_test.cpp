// The season builder's teams step over operations of the test's own: what it
// offers while the previous season's promotion / relegation is read, pending,
// decided or unreadable, the proposal lines, and the set-up it hands to the
// setup dialog.
#include "app/features/season_admin/views/teams_step.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/season_admin/views/season_setup_dialog.h"
#include "tests/app/features/season_admin/season_view_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>

namespace qor::test {
namespace {

using namespace seasonkit;

// Drives the teams step without a backend: ops() gives it callbacks that answer from the fixture's
// maps, record their calls, and fail or wait when a test sets the matching member. Choosing a
// finished season reads its proposal and then its movement, and set up is offered once that
// movement is read and decided. Tests prepare the maps and flags, place the step or choose a
// season, and call settle() so the pending reads run before widgets and call lists are compared.
// Applying or skipping changes the map, so the step's next read finds the decision.
const QString kThis = QStringLiteral("s6");
const QString kSeason3 = QStringLiteral("s3");  // completed
const QString kSeason2 = QStringLiteral("s2");  // archived
const QString kSeason5 = QStringLiteral("s5");  // pre-season

// setupAt keeps its default, which the step shows as "Not set up yet."; placeStep fills it in when
// a test needs a time.
SeasonBasics season(const QString& id, const QString& name, const QString& status) {
  SeasonBasics s;
  s.id = id;
  s.name = name;
  s.status = status;
  return s;
}

// The defaults describe a season where nobody moves; a reason is passed only for skipped
// movements.
SeasonMovement movement(const char* state, int up = 0, int down = 0, std::optional<QString> reason = {}) {
  SeasonMovement m;
  m.state = QString::fromLatin1(state);
  m.promoted = up;
  m.relegated = down;
  m.reason = std::move(reason);
  return m;
}

class TeamsStepTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow({900, 1100});
    pumpEvents();
    // The order matters: the season in play stands first, so a step that starts on Season 3 has
    // passed over it for a finished one. The setup dialog lists them in this same order.
    others = {season(kSeason5, "Season 5", "pre_season"), season(kSeason3, "Season 3", "completed"),
              season(kSeason2, "Season 2", "archived")};
    // Every movement starts out decided, so set up is available unless a test changes the map,
    // holds the read or makes it fail.
    movements[kSeason3] = movement("applied", 1, 1);
    movements[kSeason2] = movement("skipped", 0, 0, QStringLiteral("Only four teams raced"));
    movements[kSeason5] = movement("none");
    // One line each for moving up, moving down and staying. Harbour Flyers has no rank, so its
    // text carries no number in front.
    proposals[kSeason3] = {MovementLine{"Copper Valley", "Continental", "Pro Division", "promoted", 1},
                           MovementLine{"Northgate Racing", "Pro Division", "Continental", "relegated", 4},
                           MovementLine{"Harbour Flyers", "Pro Division", "Pro Division", "stayed", std::nullopt}};
  }
  void TearDown() override {
    // Reads that a test left waiting get an answer here, so they can end before the window closes.
    for (auto& gate : movementGates) gate.complete(movement("none"));
    for (auto& gate : proposalGates) gate.complete({});
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    ViewWindowTest::TearDown();
  }

  // The callbacks look at the fixture's members when they are called, not when they are made. A
  // flag or map entry changed after placeStep() therefore applies to the next read.
  TeamsStepOps ops() {
    TeamsStepOps o;
    o.setupStatus = [this]() {
      ++statusReads;
      return ready(QJsonObject{{"divisions", 2}, {"teams_placed", 8}, {"slates", 8}});
    };
    o.movementProposal = [this](QString id) -> QCoro::Task<QList<MovementLine>> {
      proposalReads << id;
      // Counts down, so a value of 1 fails the next read and lets the one after it succeed.
      if (failProposal > 0) {
        --failProposal;
        return refused<QList<MovementLine>>(QStringLiteral("The proposal could not be read"));
      }
      if (holdProposals) {
        // Each held read adds its own gate, so the list follows the order of the reads and a test
        // can answer them in a different order.
        proposalGates.append(Completer<QList<MovementLine>>());
        return proposalGates.last().future();
      }
      // A season missing from the map gives an empty list. Seasons 2 and 5 have no entry, so they
      // count as having no proposal.
      return ready(proposals.value(id));
    };
    o.seasonMovement = [this](QString id) -> QCoro::Task<SeasonMovement> {
      movementReads << id;
      // Holding is checked before failing, the other way round from the proposal read: with both
      // set, the read waits and failMovement is not used up.
      if (holdMovements) {
        movementGates.append(Completer<SeasonMovement>());
        return movementGates.last().future();
      }
      if (failMovement > 0) {
        --failMovement;
        return refused<SeasonMovement>(QStringLiteral("The movement could not be read"));
      }
      return ready(movements.value(id));
    };
    o.setupSeason = [this](QString previous) {
      // The None choice arrives as an empty id and is recorded like any other run.
      setupRuns << previous;
      return ready(setupAnswer);
    };
    o.reloadSeason = [this]() {
      ++seasonReloads;
      return done();
    };
    o.applyMovement = [this](QString id, QString name) {
      ceremonies << id + QStringLiteral("|") + name;
      // Stored before the callback finishes, so when the step reads the movement again it finds it
      // applied and offers set up.
      movements[id] = movement("applied", 1, 1);
      return done();
    };
    o.skipMovement = [this](QString id, QString reason) {
      // Recorded before the refusal, so a failed attempt is listed too. The map is then left
      // alone, and a later read still finds the movement pending.
      skips << id + QStringLiteral("|") + reason;
      if (failSkip) return refusedVoid(QStringLiteral("Skipping is locked for the audit"));
      movements[id] = movement("skipped", 0, 0, reason);
      return done();
    };
    return o;
  }
  // An empty list stands for the three default seasons, so this helper cannot place a step with no
  // other seasons at all.
  TeamsStep* placeStep(QList<SeasonBasics> given = {}, std::optional<QDateTime> setupAt = {}) {
    SeasonBasics basics = season(kThis, "Season 6", "registration");
    basics.setupAt = setupAt;
    step = place(new TeamsStep(basics, given.isEmpty() ? others : given, ops()));
    // Lets the first reads run; on return they are answered, failed or waiting at a gate.
    settle();
    return step;
  }
  // Null while the setup dialog is closed, which openSetup uses to tell when it has opened.
  QComboBox* setupPicker() const { return shown<QComboBox>(QStringLiteral("season-setup-previous")); }
  void pickSource(const QString& id) {
    QComboBox* picker = setupPicker();
    ASSERT_NE(picker, nullptr);
    const int at = picker->findData(id);
    ASSERT_GE(at, 0);
    picker->setCurrentIndex(at);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    Q_EMIT picker->activated(at);
    settle();
  }
  void openSetup() {
    click("teams-setup");
    ASSERT_TRUE(waitFor([&] { return setupPicker() != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }

  QList<SeasonBasics> others;
  QHash<QString, SeasonMovement> movements;
  QHash<QString, QList<MovementLine>> proposals;
  // The default answer has no unplaced teams, and with it the setup dialog closes by itself after
  // a run.
  QJsonObject setupAnswer{{"divisions_copied", 2}, {"teams_placed", 8}, {"enrollments_created", 8},
                          {"slates_generated", 8}, {"teams_unplaced", 0}};
  bool holdMovements = false;
  bool holdProposals = false;
  int failMovement = 0;
  int failProposal = 0;
  bool failSkip = false;
  QList<Completer<SeasonMovement>> movementGates;
  QList<Completer<QList<MovementLine>>> proposalGates;
  int statusReads = 0;
  int seasonReloads = 0;
  // Ids are noted at the start of each read, so failed and held reads are counted as well.
  QStringList proposalReads;
  QStringList movementReads;
  QStringList setupRuns;
  QStringList ceremonies;
  QStringList skips;
  // Points at the step placed last. It dangles after a test deletes the step, until placeStep()
  // sets it again.
  TeamsStep* step = nullptr;
};

TEST_F(TeamsStepTest, SetUpIsOfferedOnlyOverAMovementReadAndDecided) {
  struct Case {
    const char* name;
    std::optional<SeasonMovement> movement;  // none: the read fails
    bool setupEnabled;
    const char* stateKey;
    const char* stateText;
  };
  // Set up is open for the three decided states and closed for the other two. Each row names the
  // one text widget that must explain its state.
  const Case cases[] = {
      {"applied", movement("applied", 1, 1), true, "teams-movement-state", "Promotion / relegation applied"},
      {"skipped", movement("skipped", 0, 0, QStringLiteral("Only four raced")), true, "teams-movement-state",
       "Promotion / relegation skipped: Only four raced"},
      {"none", movement("none"), true, "teams-movement-state", "Promotion / relegation: nobody moves"},
      {"pending", movement("pending", 1, 1), false, "teams-movement-pending-text",
       "Decide Season 3's promotion / relegation first: Set up season moves its teams into Season 6, after which "
       "they can no longer change division."},
      {"unreadable", std::nullopt, false, "teams-movement-error", "The movement could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The unreadable row leaves the pending movement of the row before in the map; that has no
    // effect, because the read fails before the map is looked at.
    if (c.movement) movements[kSeason3] = *c.movement;
    failMovement = c.movement ? 0 : 1;
    placeStep();
    EXPECT_EQ(step->previousId(), std::optional<QString>(kSeason3)) << "the newest finished season first";
    EXPECT_EQ(enabled("teams-setup"), c.setupEnabled);
    EXPECT_EQ(step->setupAllowed(), c.setupEnabled);
    EXPECT_EQ(textOf(QString::fromLatin1(c.stateKey)), QString::fromUtf8(c.stateText));
    const bool pending = c.movement && c.movement->isPending();
    EXPECT_EQ(shown("teams-movement-pending") != nullptr, pending);
    EXPECT_EQ(shown("season-movement-apply") != nullptr, pending);
    EXPECT_EQ(shown("season-movement-skip") != nullptr, pending);
    EXPECT_EQ(shown("teams-movement-retry"), nullptr) << "a failure is its text alone";
    // Lookups go by widget key, so the old step must be gone before the next row places another
    // with the same keys.
    delete step;
    settle();
  }
}

TEST_F(TeamsStepTest, NeitherWhileTheMovementLoadsNorAfterAFailedReadUntilTheSeasonIsChosenAgain) {
  holdMovements = true;
  placeStep();
  // The proposal has already been answered; what waits here is the movement read that follows it.
  ASSERT_EQ(movementGates.size(), 1);
  EXPECT_FALSE(shown("teams-movement-progress")) << "no progress bar of its own: the set up waits silently";
  EXPECT_TRUE(shown("teams-movement-hint"));
  EXPECT_FALSE(enabled("teams-setup"));
  holdMovements = false;
  // Taking the gate out of the list makes the next held read the first one again.
  movementGates.takeFirst().complete(movement("applied"));
  settle();
  EXPECT_TRUE(enabled("teams-setup"));
  // Choosing another season reads its movement; until then nothing is offered.
  holdMovements = true;
  auto* picker = shown<QComboBox>("teams-previous");
  ASSERT_NE(picker, nullptr);
  const int at = picker->findData(kSeason2);
  picker->setCurrentIndex(at);
  Q_EMIT picker->activated(at);
  settle();
  EXPECT_EQ(step->previousId(), std::optional<QString>(kSeason2));
  EXPECT_FALSE(enabled("teams-setup")) << "the first season's answer is not the second's";
  holdMovements = false;
  // The gate's answer counts here, not the map, which has Season 2 as skipped. That skipped text
  // appears only at the end, when the season is read from the map.
  movementGates.takeFirst().complete(movement("applied"));
  settle();
  EXPECT_TRUE(enabled("teams-setup"));
  // A read that fails keeps set up off until choosing the season again reads
  // the movement again.
  step->choosePrevious(kSeason3);
  settle();
  EXPECT_TRUE(enabled("teams-setup"));
  // Uses up one read only: choosing Season 2 fails, and choosing it once more succeeds.
  failMovement = 1;
  step->choosePrevious(kSeason2);
  settle();
  EXPECT_FALSE(enabled("teams-setup"));
  EXPECT_EQ(textOf("teams-movement-error"), QStringLiteral("The movement could not be read"));
  EXPECT_EQ(shown("teams-movement-retry"), nullptr);
  picker = shown<QComboBox>("teams-previous");
  ASSERT_NE(picker, nullptr);
  // The index does not change here, so the step has to react to activated; a change of index alone
  // would miss the same season being chosen again.
  Q_EMIT picker->activated(picker->findData(kSeason2));
  settle();
  EXPECT_TRUE(enabled("teams-setup"));
  EXPECT_EQ(textOf("teams-movement-state"), QStringLiteral("Promotion / relegation skipped: Only four teams raced"));
}

TEST_F(TeamsStepTest, AFailedProposalIsItsTextAloneAndChoosingTheSeasonAgainReadsIt) {
  failProposal = 1;
  placeStep();
  EXPECT_EQ(textOf("teams-proposal-error"), QStringLiteral("The proposal could not be read"));
  EXPECT_EQ(shown("teams-proposal-retry"), nullptr);
  EXPECT_FALSE(shown("teams-proposal-line-0"));
  auto* picker = shown<QComboBox>("teams-previous");
  ASSERT_NE(picker, nullptr);
  Q_EMIT picker->activated(picker->findData(kSeason3));
  settle();
  // The same season twice: the read that failed and the one started by choosing it again.
  EXPECT_EQ(proposalReads, (QStringList{kSeason3, kSeason3}));
  EXPECT_FALSE(shown("teams-proposal-error"));
  EXPECT_EQ(textOf("teams-proposal-line-0"), QStringLiteral("1. Copper Valley: Continental \u2192 Pro Division"));
}

TEST_F(TeamsStepTest, AnOlderProposalNeverReplacesTheNewerOne) {
  holdProposals = true;
  placeStep();
  ASSERT_EQ(proposalGates.size(), 1);
  EXPECT_TRUE(shown("teams-proposal-progress"));
  // Chosen while Season 3's proposal is still out, so gate 0 belongs to Season 3 and gate 1 to
  // Season 2.
  step->choosePrevious(kSeason2);
  settle();
  ASSERT_EQ(proposalGates.size(), 2);
  proposalGates[1].complete({});
  settle();
  EXPECT_EQ(textOf("teams-no-proposal"), QStringLiteral("Season 2 has no final standings: every team keeps its tier."));
  // The older answer comes in last and must be dropped, although it has lines to show and the
  // newer one had none.
  proposalGates[0].complete(proposals.value(kSeason3));
  settle();
  EXPECT_TRUE(shown("teams-no-proposal"));
  EXPECT_FALSE(shown("teams-proposal-line-0"));
  EXPECT_EQ(movementReads, QStringList{kSeason2}) << "only the newest proposal goes on to its movement";
}

TEST_F(TeamsStepTest, ProposalLinesTellEachMoveInWordsAndIcons) {
  // The reason speaks of relegation while both divisions are the same, so the text shows which of
  // the two the step goes by.
  proposals[kSeason3] << MovementLine{"Meridian Cycling", "Continental", "Continental", "relegated by points", 3};
  placeStep();
  EXPECT_EQ(textsOf("teams-proposal-line-0"), QStringList{QStringLiteral("1. Copper Valley: Continental \u2192 Pro Division")});
  // The number in front is the team's rank and not its row: row 1 starts with 4.
  EXPECT_EQ(textOf("teams-proposal-line-1"), QStringLiteral("4. Northgate Racing: Pro Division \u2192 Continental"));
  EXPECT_EQ(textOf("teams-proposal-line-2"), QStringLiteral("Harbour Flyers: stays in Pro Division"));
  // The same division on both sides stays, whatever the reason says.
  EXPECT_EQ(textOf("teams-proposal-line-3"), QStringLiteral("3. Meridian Cycling: stays in Continental"));
  const auto icon = [&](int i) { return shown<QorIconGlyph>(QStringLiteral("teams-proposal-icon-%1").arg(i)); };
  ASSERT_TRUE(icon(0) && icon(1) && icon(2) && icon(3));
  EXPECT_EQ(icon(0)->icon(), char16_t(0xe5d8));  // up
  // The colour for moving up is passed through legible() first; the other two are compared as they
  // are.
  EXPECT_EQ(icon(0)->color(), QorColors::legible(QorColors::success()));
  EXPECT_EQ(icon(1)->icon(), char16_t(0xe5db));  // down
  EXPECT_EQ(icon(1)->color(), QorColors::error());
  EXPECT_EQ(icon(2)->icon(), char16_t(0xe25d));  // stays
  EXPECT_EQ(icon(3)->icon(), char16_t(0xe25d));
  EXPECT_EQ(icon(3)->color(), QorColors::textMuted());
}

TEST_F(TeamsStepTest, WithoutAFinishedSeasonSetUpIsOfferedAtOnceAndChecksItsSource) {
  // Nothing is read for this season when the step is placed, so the pending state comes to light
  // only when the setup dialog checks its source.
  movements[kSeason5] = movement("pending");  // as if a season in play had one
  placeStep({season(kSeason5, "Season 5", "pre_season")});
  EXPECT_EQ(textOf("teams-no-finished"),
            QStringLiteral("No finished season to carry teams from: add teams to the divisions, then set up."));
  EXPECT_FALSE(shown("teams-previous"));
  EXPECT_FALSE(shown("teams-movement-hint"));
  EXPECT_TRUE(movementReads.isEmpty());
  ASSERT_TRUE(enabled("teams-setup"));
  openSetup();
  EXPECT_EQ(setupPicker()->currentData().toString(), kSeason5) << "the first option when none is finished";
  // Confirming reads the movement of the chosen source and stops there: the error is shown and
  // setupSeason is not called.
  click("season-setup-confirm");
  settle();
  EXPECT_TRUE(setupRuns.isEmpty()) << "a source with a pending movement is refused";
  EXPECT_EQ(textOf("season-setup-error"),
            QStringLiteral("Decide Season 5's promotion / relegation first: Set up season moves its teams into Season 6, "
                           "after which they can no longer change division."));
  // None has no movement to check, so the run goes ahead with an empty id.
  pickSource(QString());  // None
  click("season-setup-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(setupRuns, QStringList{QString()});
}

TEST_F(TeamsStepTest, SetUpStartsOnTheCheckedSeasonRechecksAnotherAndReloadsAfter) {
  movements[kSeason2] = movement("pending");
  placeStep();
  // Taken after the step has read Season 3, so later differences count only what the setup dialog
  // reads.
  const int readsBefore = int(movementReads.size());
  openSetup();
  EXPECT_EQ(setupPicker()->currentData().toString(), kSeason3);
  QStringList labels;
  for (int i = 0; i < setupPicker()->count(); ++i) labels << setupPicker()->itemText(i);
  EXPECT_EQ(labels, (QStringList{"Season 5 \u00b7 pre season", "Season 3 \u00b7 completed", "Season 2 \u00b7 archived",
                                 "None (season already has divisions)"}));
  // Season 2 was not checked by the step, so confirming reads its movement, finds it pending and
  // refuses.
  pickSource(kSeason2);
  click("season-setup-confirm");
  settle();
  EXPECT_TRUE(setupRuns.isEmpty());
  EXPECT_EQ(movementReads.size(), readsBefore + 1) << "the other source is read again";
  EXPECT_TRUE(textOf("season-setup-error").startsWith(QStringLiteral("Decide Season 2's promotion")));
  pickSource(kSeason3);
  // With a team left unplaced the dialog stays open on its result and has to be closed by hand.
  setupAnswer.insert("teams_unplaced", 1);
  setupAnswer.insert("unplaced_team_ids", QJsonArray{"30000000-0000-4000-8000-000000000009"});
  click("season-setup-confirm");
  settle();
  EXPECT_EQ(setupRuns, QStringList{kSeason3});
  EXPECT_EQ(movementReads.size(), readsBefore + 1) << "the checked season needs no second read";
  ASSERT_TRUE(enabled("season-setup-close"));
  click("season-setup-close");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(textOf("teams-setup-summary"),
            QStringLiteral("Set up: 2 divisions copied \u00b7 8 teams placed \u00b7 8 enrolled \u00b7 8 slates (1 unplaced)"));
  // Read once when the step was placed and once more after the set up.
  EXPECT_EQ(statusReads, 2);
  EXPECT_EQ(seasonReloads, 1);
}

TEST_F(TeamsStepTest, APendingMovementIsDecidedInTheCeremonyOrSkippedWithAReason) {
  movements[kSeason3] = movement("pending", 1, 1);
  placeStep();
  EXPECT_FALSE(enabled("teams-setup"));
  click("season-movement-apply");
  settle();
  EXPECT_EQ(ceremonies, QStringList{QStringLiteral("s3|Season 3")});
  EXPECT_EQ(proposalReads.count(kSeason3), 2) << "the proposal and the movement are read again";
  EXPECT_TRUE(enabled("teams-setup"));

  // Skipping: cancelling the reason changes nothing; a refusal keeps set up off.
  movements[kSeason3] = movement("pending", 1, 1);
  // Going to Season 2 and straight back, with no settle() between, leaves Season 3 as the newest
  // choice, and only its answer may count.
  step->choosePrevious(kSeason2);
  step->choosePrevious(kSeason3);
  settle();
  ASSERT_FALSE(enabled("teams-setup"));
  click("season-movement-skip");
  ASSERT_TRUE(waitFor([&] { return shown("admin-reason-dialog") != nullptr; }));
  EXPECT_EQ(textOf("admin-reason-title"), QStringLiteral("Skip promotion / relegation for Season 3?"));
  EXPECT_EQ(textOf("admin-reason-message"),
            QStringLiteral("Nobody moves: every team keeps its tier for Season 6. Nobody is notified. Your reason is "
                           "logged. This cannot be undone."));
  // Cancelling must not reach skipMovement, so the skips list stays empty.
  click("admin-reason-cancel");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_TRUE(skips.isEmpty());
  failSkip = true;
  click("season-movement-skip");
  ASSERT_TRUE(waitFor([&] { return shown("admin-reason-dialog") != nullptr; }));
  EXPECT_FALSE(enabled("admin-reason-confirm"));
  // The spaces around the reason are trimmed before it is handed on: the call is recorded as
  // "s3|rained off".
  type("admin-reason-field", QStringLiteral("  rained off  "));
  settle();
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(skips, QStringList{QStringLiteral("s3|rained off")});
  EXPECT_EQ(textOf("teams-movement-error"), QStringLiteral("Skipping is locked for the audit"));
  grabAsShown(QStringLiteral("teams_step_skip_refused"));
  EXPECT_FALSE(enabled("teams-setup")) << "a failed skip leaves the movement undecided";
  failSkip = false;
  EXPECT_EQ(shown("teams-movement-retry"), nullptr);
  // The refusal left the map unchanged, so reading again replaces the error with the pending
  // choice and its skip button.
  step->choosePrevious(kSeason3);
  settle();
  EXPECT_FALSE(enabled("teams-setup")) << "read again: still pending";
  click("season-movement-skip");
  ASSERT_TRUE(waitFor([&] { return shown("admin-reason-dialog") != nullptr; }));
  type("admin-reason-field", QStringLiteral("rained off"));
  settle();
  click("admin-reason-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(textOf("teams-movement-state"), QStringLiteral("Promotion / relegation skipped: rained off"));
  EXPECT_TRUE(enabled("teams-setup"));
}

TEST_F(TeamsStepTest, TheButtonAndStateLineFollowTheSetUpTime) {
  placeStep();
  EXPECT_EQ(textOf("teams-setup-state"), QStringLiteral("Not set up yet."));
  EXPECT_EQ(shown<QAbstractButton>("teams-setup")->text(), QStringLiteral("Set up season"));
  EXPECT_EQ(textOf("season-setup-status-text"), QStringLiteral("Setup \u00b7 2 divisions \u00b7 8 teams \u00b7 8 slates"));
  SeasonBasics basics = season(kThis, "Season 6", "registration");
  // The time is given as local time, so the expected 18:05 holds in whatever time zone the test
  // runs.
  basics.setupAt = QDateTime(QDate(2026, 3, 4), QTime(18, 5), Qt::LocalTime);
  // Changes the season on the step already placed. Only the texts follow; the proposal count below
  // stays at the single read made when it was placed.
  step->setSeason(basics, others);
  settle();
  EXPECT_EQ(textOf("teams-setup-state"),
            QStringLiteral("Set up on Mar 4, 2026 18:05. Running it again only places teams that are not placed yet."));
  EXPECT_EQ(shown<QAbstractButton>("teams-setup")->text(), QStringLiteral("Run Set up season again"));
  EXPECT_EQ(proposalReads.size(), 1) << "new inputs load nothing";
}

TEST_F(TeamsStepTest, TheStepFitsEveryWidthInBothPalettes) {
  // The pending state is the one looked at because it adds the explanation and the apply and skip
  // buttons to the step.
  movements[kSeason3] = movement("pending", 1, 1);
  inBothPalettes([&](bool dark) {
    for (const int width : kWidths) {
      window->resize(width, 1000);
      // A new step for each width and palette, six in all, each deleted before the next so that
      // only one is in the window when the picture is taken.
      placeStep();
      grabAsShown(QStringLiteral("teams_step_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      delete step;
      settle();
    }
  });
}

}  // namespace
}  // namespace qor::test
