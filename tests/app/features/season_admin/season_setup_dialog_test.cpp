// The season setup dialog: its readers and texts, the source it starts on,
// a failed run, the unplaced teams on a warning, and a run that outlives its layer; the
// run calls the local backend as the builder's does.
#include "app/features/season_admin/views/season_setup_dialog.h"
#include "app/features/season_admin/season_admin_api.h"
#include "tests/app/features/season_admin/season_view_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>

namespace qor::test {
namespace {

using namespace seasonkit;

// Checks the set-up texts as plain functions, then the dialog with its run going to the local
// backend. open() hands the dialog a run that counts itself and sets up Season 6, and a source
// check that notes the source and finds nothing wrong, so refusals come from the backend alone. A
// test picks a source, confirms, and waits for the layer to close or for what it keeps on screen;
// finish() then runs the coroutine to its answer. The layer closes by itself only when no team is
// left unplaced.
const QString kSeason3 = QStringLiteral("10000000-0000-4000-8000-000000000001");  // completed, movement pending
const QString kSeason5 = QStringLiteral("10000000-0000-4000-8000-000000000005");  // pre-season, set up
const QString kSeason6 = QStringLiteral("10000000-0000-4000-8000-000000000006");  // registration, nothing built
// The path whose reply one test holds back to keep a run on its way.
const QString kSetupRpc = QStringLiteral("/rest/v1/rpc/fn_setup_season");

// Missing numbers read as 0 and 7.9 teams are cut to 7. The summary keeps its plural nouns, hence
// "1 slates", whereas plural() uses the singular for exactly 1. An id sent as the number 7 is read
// as the text "7".
TEST(SeasonSetupTexts, ResultSummaryUnplacedTeamsPluralAndTheFirstSource) {
  EXPECT_EQ(setupResultSummary(QJsonObject{{"divisions_copied", 2}, {"teams_placed", 7.9}, {"enrollments_created", 7},
                                           {"slates_generated", 1}, {"teams_unplaced", 1}}),
            QStringLiteral("Set up: 2 divisions copied \u00b7 7 teams placed \u00b7 7 enrolled \u00b7 1 slates (1 unplaced)"));
  EXPECT_EQ(setupResultSummary({}),
            QStringLiteral("Set up: 0 divisions copied \u00b7 0 teams placed \u00b7 0 enrolled \u00b7 0 slates (0 unplaced)"));
  EXPECT_EQ(unplacedTeamIds(QJsonObject{{"unplaced_team_ids", QJsonArray{"a", 7}}}), (QStringList{"a", "7"}));
  EXPECT_TRUE(unplacedTeamIds({}).isEmpty());
  EXPECT_EQ(plural(0, "team", "teams"), QStringLiteral("0 teams"));
  EXPECT_EQ(plural(1, "team", "teams"), QStringLiteral("1 team"));
  EXPECT_EQ(plural(2, "team", "teams"), QStringLiteral("2 teams"));

  // Each option is an id, a name and a status. Archived counts as finished just like completed, so
  // in mixed the archived "c" wins over "d" because it stands earlier.
  const QList<SeasonSetupOption> open{{"a", "A", "pre_season"}, {"b", "B", "registration"}};
  const QList<SeasonSetupOption> mixed{{"a", "A", "pre_season"}, {"c", "C", "archived"}, {"d", "D", "completed"}};
  const QList<SeasonSetupOption> completedLast{{"a", "A", "pre_season"}, {"d", "D", "completed"}};
  struct Case {
    QList<SeasonSetupOption> options;
    const char* first;
  };
  const Case cases[] = {
      {{}, ""},              // only "None"
      {open, "a"},           // none finished: the first
      {mixed, "c"},          // the first finished
      {completedLast, "d"},  // finished though not first
  };
  for (const Case& c : cases) EXPECT_EQ(initialSetupSource(c.options), QString::fromLatin1(c.first));
}

// Each test has its own seeded backend, cache and admin session, and sets up Season 6, which
// starts with nothing built.
class SeasonSetupDialogTest : public ViewWindowTest {
 protected:
  // The demo league goes in before the admin signs in. A failed ASSERT skips the test body, but
  // TearDown still runs.
  void SetUp() override {
    ViewWindowTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    openWindow({900, 1000});
    pumpEvents();
    signInAs("admin@demo.qorvane.test");
    anchor = place(new QWidget);
  }
  // Held replies are let go first, as a run may be waiting for one and the task at the end could
  // not finish without it. The cache pointer is cleared before the member it points to is
  // destroyed.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(std::chrono::seconds(1));
    settle();
    // Only for a test that did not call finish(); the dialog is gone by now, but its coroutine
    // must not outlive the fixture its callbacks point to.
    if (shownTask) answer = run(std::move(*shownTask), &clock);
    LeagueCache::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }

  // checkedSource is a source the caller has already checked, which the dialog then runs without
  // asking again. stepUps are finished lines that it shows as they are.
  void open(QList<SeasonSetupOption> options, std::optional<QString> checkedSource = std::nullopt,
            QStringList stepUps = {}) {
    // The local name hides the fixture's run() helper inside this method.
    SeasonSetupDialog::Run run = [this](QString previous) {
      ++runs;
      return service.setupSeason(kSeason6, previous);
    };
    // Answers at once with no objection, so the run always follows, and checks shows which sources
    // were asked about.
    SeasonSetupDialog::CheckSource check = [this](QString source) {
      checks << source;
      return ready(std::optional<QString>());
    };
    shownTask = SeasonSetupDialog::show(anchor, std::move(run), std::move(options), QStringLiteral("Season 6"),
                                        std::move(stepUps), std::move(checkedSource), std::move(check));
    ASSERT_TRUE(waitFor([&] { return shown("season-setup-dialog") != nullptr; }));
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  // Null while the dialog is not on screen, so it is used only after open().
  QComboBox* picker() const { return shown<QComboBox>(QStringLiteral("season-setup-previous")); }
  // The newest snack bar is a warning's (showWarningSnackBar: the warning colour).
  bool snackIsWarning() const {
    QLabel* snack = nullptr;
    for (QLabel* l : allShown<QLabel>(QStringLiteral("snack-bar"))) snack = l;
    return snack && snack->property("qorSnackWarning").toBool();
  }
  // Does what a user's choice does, including choosing the entry that is already current.
  void pick(const QString& id) {
    const int at = picker()->findData(id);
    ASSERT_GE(at, 0);
    picker()->setCurrentIndex(at);
    // QComboBox sends activated only for a choice made by the user, never for setCurrentIndex(),
    // so it is sent by hand.
    Q_EMIT picker()->activated(at);
    settle();
  }
  // Moves the task out and empties the slot, so that TearDown leaves it alone and open() can be
  // used again. Nullopt means that no set-up was made or that no dialog was open.
  std::optional<QJsonObject> finish() {
    if (!shownTask) return std::nullopt;
    std::optional<QJsonObject> got = run(std::move(*shownTask), &clock);
    shownTask.reset();
    return got;
  }
  // Empty for an unknown season as well as for one whose setup_at is null, which is how the tests
  // tell that nothing was set up.
  QString setupAt(const QString& id) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("seasons")))
      if (v.toObject().value("id").toString() == id) return v.toObject().value("setup_at").toString();
    return {};
  }

  LeagueCache cache;
  SeasonAdminService service;
  QWidget* anchor = nullptr;
  std::optional<QCoro::Task<std::optional<QJsonObject>>> shownTask;
  std::optional<QJsonObject> answer;
  // Counts runs, not clicks, so a run started twice would show.
  int runs = 0;
  QStringList checks;
};

// The caller has checked Season 5, yet the dialog starts on Season 3, the finished one. Picking
// Season 5 must then run without another check and close the layer, as every team finds its place.
TEST_F(SeasonSetupDialogTest, ASetUpThatPlacesEveryTeamClosesWithItsResult) {
  open({{kSeason5, "Season 5", "pre_season"}, {kSeason3, "Season 3", "completed"}}, kSeason5,
       {QStringLiteral("Lakeside Watts \u2192 World Tour")});
  EXPECT_EQ(textOf("season-setup-title"), QStringLiteral("Set up Season 6"));
  EXPECT_EQ(picker()->currentData().toString(), kSeason3) << "the first finished season, whichever the caller checked";
  EXPECT_EQ(textOf("season-setup-step-up-0"), QStringLiteral("Lakeside Watts \u2192 World Tour"));
  EXPECT_FALSE(shown("season-setup-close"));
  pick(kSeason5);
  click("season-setup-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  const std::optional<QJsonObject> result = finish();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(checks.isEmpty()) << "the checked source is not checked again";
  // What the backend was really asked, not just what the picker showed.
  EXPECT_EQ(rpcRequests("fn_setup_season").last().json().toObject().value("p_previous").toString(), kSeason5);
  // Season 5 has two divisions and Season 6 none, so both are copied.
  EXPECT_EQ(result->value("divisions_copied").toInt(), 2);
  EXPECT_EQ(snackText(), setupResultSummary(*result));
  EXPECT_FALSE(snackIsFailure());
  EXPECT_FALSE(snackIsWarning()) << "every team placed";
  EXPECT_FALSE(setupAt(kSeason6).isEmpty());
}

// Season 3 passes the check given by open(), so the refusal comes from the backend, whose seed
// leaves that season's movement undecided.
TEST_F(SeasonSetupDialogTest, AFailedRunStaysOpenAndTheAdminMayChooseAgain) {
  open({{kSeason3, "Season 3", "completed"}, {kSeason5, "Season 5", "pre_season"}});
  EXPECT_EQ(picker()->currentData().toString(), kSeason3);
  // The backend refuses a source whose promotion / relegation is undecided.
  pick(kSeason3);
  click("season-setup-confirm");
  ASSERT_TRUE(waitFor([&] { return !textOf("season-setup-error").isEmpty(); }));
  settle();
  // One check came before the run; it had no objection, and the run was still refused.
  EXPECT_EQ(checks, QStringList{kSeason3});
  EXPECT_EQ(textOf("season-setup-error"), QStringLiteral("Decide promotion / relegation of the previous season first"));
  EXPECT_EQ(snackText(), QStringLiteral("Decide promotion / relegation of the previous season first"));
  EXPECT_TRUE(snackIsFailure());
  // The refused run left Season 6 as it was.
  EXPECT_TRUE(setupAt(kSeason6).isEmpty());
  EXPECT_TRUE(enabled("season-setup-cancel"));
  EXPECT_TRUE(picker()->isEnabled());
  // The entry for no source, which the backend accepts because there is no earlier season to
  // decide about.
  pick(QString());
  click("season-setup-confirm");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  const std::optional<QJsonObject> result = finish();
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(rpcRequests("fn_setup_season").last().json().toObject().value("p_previous").isNull())
      << "no source is sent as null";
}

TEST_F(SeasonSetupDialogTest, UnplacedTeamsKeepTheDialogOpenWithOnlyClose) {
  // Season 6 already has its top division only: the teams of the second tier stay where they are.
  QJsonArray divisions = backend.table(QStringLiteral("divisions"));
  // Season 5 has two tiers. With tier 1 already there for Season 6 and no tier 2, the second
  // tier's teams have nowhere to go.
  divisions.append(QJsonObject{{"id", "20000000-0000-4000-8000-000000000061"}, {"season_id", kSeason6},
                               {"name", "World Tour"}, {"tier", 1}});
  backend.setTable(QStringLiteral("divisions"), divisions);
  // No season on offer is finished, so the dialog starts on the first one, Season 5, and nothing
  // has to be picked.
  open({{kSeason5, "Season 5", "pre_season"}});
  click("season-setup-confirm");
  ASSERT_TRUE(waitFor([&] { return shown("season-setup-close") != nullptr; }));
  settle();
  // The set-up is already made, so there is nothing left to confirm or cancel.
  EXPECT_FALSE(shown("season-setup-confirm"));
  EXPECT_FALSE(shown("season-setup-cancel"));
  EXPECT_FALSE(picker()->isEnabled());
  QStringList ids;
  for (int i = 0; i < 3; ++i) ids << textOf(QStringLiteral("season-setup-unplaced-%1").arg(i));
  // Sorted because the test is about which teams are listed, not in what order.
  ids.sort();
  EXPECT_EQ(ids, (QStringList{"30000000-0000-4000-8000-000000000005", "30000000-0000-4000-8000-000000000006",
                              "30000000-0000-4000-8000-000000000007"}))
      << "the three teams of the tier Season 6 lacks";
  // Index 3 would be a fourth team, so the list holds exactly three.
  EXPECT_FALSE(shown("season-setup-unplaced-3"));
  EXPECT_TRUE(textOf("season-setup-summary").endsWith(QStringLiteral("(3 unplaced)")));
  EXPECT_EQ(snackText(), textOf("season-setup-summary"));
  EXPECT_TRUE(snackIsWarning()) << "teams stay unplaced";
  grabAsShown(QStringLiteral("season_setup_unplaced"));
  click("season-setup-close");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  // Close still hands over the result; it does not count as a cancel.
  const std::optional<QJsonObject> result = finish();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(unplacedTeamIds(*result).size(), 3);
}

// The backend takes the request but holds its reply, which keeps the run going for as long as the
// test needs.
TEST_F(SeasonSetupDialogTest, WhileTheRunIsOnItsWayTheDialogIsHeldAndARunThatOutlivesItStillAnswers) {
  open({{kSeason5, "Season 5", "pre_season"}});
  backend.stallReplies(kSetupRpc, 1);
  click("season-setup-confirm");
  // One held reply shows that the request has arrived, so what follows is checked while the run is
  // truly on its way.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(dialog()->isHeld());
  EXPECT_FALSE(enabled("season-setup-confirm"));
  EXPECT_FALSE(enabled("season-setup-cancel"));
  EXPECT_FALSE(picker()->isEnabled());
  EXPECT_TRUE(shown("busy-ring"));
  dialog()->close();  // the window takes the layer down
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  backend.releaseStalled();
  // The reply comes only after the layer has gone, and the coroutine still ends with the set-up's
  // answer and its snack bar.
  const std::optional<QJsonObject> result = finish();
  ASSERT_TRUE(result.has_value()) << "the caller hears of the set-up it made";
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(snackText(), setupResultSummary(*result));
}

// The picker always has its entry for no source, so even an empty list leaves something to choose.
// Cancel ends the dialog without a run.
TEST_F(SeasonSetupDialogTest, NoOptionsOfferOnlyNoneAndCancelAnswersNothing) {
  open({});
  ASSERT_EQ(picker()->count(), 1);
  EXPECT_EQ(picker()->itemText(0), QStringLiteral("None (season already has divisions)"));
  click("season-setup-cancel");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  EXPECT_FALSE(finish().has_value());
  EXPECT_EQ(runs, 0);
}

// The picture has two sources and a step-up line in it, so the optional part of the dialog is
// measured too.
TEST_F(SeasonSetupDialogTest, TheDialogFitsEveryWidthInBothPalettes) {
  inBothPalettes([&](bool dark) {
    for (const int width : kWidths) {
      window->resize(width, 900);
      settle();
      open({{kSeason5, "Season 5", "pre_season"}, {kSeason3, "Season 3", "completed"}}, std::nullopt,
           {QStringLiteral("Lakeside Watts \u2192 World Tour")});
      expectLayerFits(QStringLiteral("season_setup_%1_%2").arg(width).arg(dark ? "dark" : "light"));
      click("season-setup-cancel");
      // A failed ASSERT in here leaves only the lambda, so the other palette is still tried.
      ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
      // The answer does not matter here, but the slot must be empty before the next open().
      finish();
    }
  });
}

}  // namespace
}  // namespace qor::test
