// The briefing room's backend access over the real HTTP stack against the
// local backend's demo league: the manager's briefing of stage 4 and of the
// team's next ZRL round, the read-only briefings and their reasons, the
// checked save and the extras.
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/league_time.h"
#include "app/features/briefing_room/services/briefing_room_service.h"
#include "app/features/briefing_room/widgets/slide_bodies.h"
#include "lib/backend/backend_client.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

namespace qor::test {
namespace {

// These ids must match rows of the demo league: the tests look the rows up and do not insert them.
// The two rounds are used for opposite states, kNextRound as one still open to changes and
// kLastRound as one already started.
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kElin = QStringLiteral("50000000-0000-4000-8000-000000000004");
const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");
const QString kNextRound = QStringLiteral("70000000-0000-4000-8000-000000000003");
const QString kLastRound = QStringLiteral("70000000-0000-4000-8000-000000000002");

// Keeps the order of the picks, so a comparison with a list of names checks the places on the
// board as well as who is on it.
QStringList names(const QList<LineupPick>& picks) {
  QStringList out;
  for (const LineupPick& p : picks) out << p.rider.name;
  return out;
}

// Gives each test the freshly loaded demo league, the service's API object and helpers to run its
// tasks, break single paths and count what was sent. Tests sign in themselves, because what a
// briefing holds depends on the account.
class BriefingRoomServiceTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  // Faults go first, so that no programmed error is left when the league is taken down; the base
  // class comes last, mirroring SetUp.
  void TearDown() override {
    backend.clearFaults();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Runs on the virtual clock, so that a retried read's pause passes.
  template <class T>
  T drive(QCoro::Task<T> task) {
    // An exception thrown inside the task comes out of this call, which SaveFailuresReachTheCaller
    // relies on for both its catch block and its EXPECT_THROW.
    return run(std::move(task), &clock);
  }
  // For briefings that must exist. A missing one is recorded as a failure and replaced by an empty
  // BriefingData, so the test goes on without reading an empty optional. A test that expects no
  // briefing calls drive(api.load(...)) itself.
  BriefingData load(RaceDayKind kind, const QString& id) {
    std::optional<BriefingData> data = drive(api.load(kind, id));
    EXPECT_TRUE(data.has_value());
    return data.value_or(BriefingData{});
  }
  // Makes requests whose path starts with the given prefix answer 500 with a database-style error
  // body. Faults add up over several calls, so a test can break three reads at once; clearFaults()
  // ends them.
  void failPath(const QString& path) {
    FakeFault fault;
    fault.kind = FakeFault::Kind::Error;
    fault.pathPrefix = path;
    fault.status = 500;
    fault.body = R"({"code":"XX000","message":"boom"})";
    backend.addFault(fault);
  }
  // Somebody else saves stage 4's line-up: Ben alone.
  void otherSave() {
    // Goes straight to the procedure and past the service, so a fingerprint the test holds becomes
    // stale, as when another person saves. It needs a signed-in account that may save, and it
    // counts in saves() like the service's own call.
    const QJsonArray picks{QJsonObject{{"rider_id", kBen}, {"reserve", false}}};
    run(SupabaseService::client().rpc(
        "fn_team_save_lineup",
        {{"p_stage", kStage4}, {"p_team", kTeam}, {"p_riders", picks}, {"p_override", false}}));
  }
  // Counts the requests for whichever procedure is named, not just saving ones; the first test
  // uses it to show that no Zwift read was made.
  qsizetype saves(const QString& procedure) const { return rpcRequests(procedure).size(); }
  QJsonObject lastSent(const QString& procedure) const {
    // With nothing sent this gives an empty object, so a missing request shows up as a failed
    // comparison and not as a crash on last().
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
  }

  SupabaseBriefingRoomApi api;
};

TEST_F(BriefingRoomServiceTest, TheManagerBriefsStage4OnTheTeamsBoard) {
  signInAs("manager@demo.qorvane.test");
  const BriefingData data = load(RaceDayKind::stage, kStage4);
  EXPECT_EQ(data.kind, BoardKind::stage);
  EXPECT_TRUE(data.editable);
  // An editable briefing carries no reason; the reason is the text that goes with a read-only one.
  EXPECT_EQ(data.reason, std::nullopt);
  EXPECT_EQ(data.starterSlots, 8);
  EXPECT_EQ(data.reserveSlots, 2);
  // Four of the eight starter places are filled and the order counts: starters[0] below is Cleo,
  // who holds the leader role and the instructions.
  EXPECT_EQ(names(data.starters), QStringList({"Cleo Petit", "Tomas Reyes", "Mara Lind", "Elin Novak"}));
  EXPECT_EQ(names(data.reserves), QStringList({"Ben Ivanova"}));
  EXPECT_EQ(data.starters[0].role, RaceRole::leader);
  EXPECT_EQ(data.starters[0].instructions, "Save it for the last climb");
  // Five riders are placed, four starters and one reserve, so a list of seven also offers the two
  // who are not on the board.
  EXPECT_EQ(data.riders.size(), 7) << "the whole racing roster may be placed";
  ASSERT_TRUE(data.route.has_value());
  EXPECT_EQ(data.route->name, "Royal Pump Room 8");
  EXPECT_GE(data.laps, 1);
  // Both optionals are read on the next line, so the test has to stop here if either is empty.
  ASSERT_TRUE(data.startsAt && data.day.startsAt);
  // startsAt is the league's wall time in Copenhagen, while day.startsAt is the moment itself.
  // Going through UTC keeps the expected value independent of the time zone of the machine that
  // runs the test.
  EXPECT_EQ(data.startsAt, leagueWallTime(data.day.startsAt->toUTC(), QStringLiteral("Europe/Copenhagen")));

  // Extras are a second step that starts from the loaded briefing: its day and team decide what is
  // read.
  const BriefingExtras extras = drive(api.extras(data));
  EXPECT_EQ(extras.planLabel, "Published");
  ASSERT_TRUE(extras.plan.has_value());
  EXPECT_EQ(extras.plan->strategy, "Control the race for Elin in the sprint");
  EXPECT_TRUE(extras.facts.has_value());
  EXPECT_FALSE(extras.lastRace.has_value()) << "no stage before rode Royal Pump Room 8";
  EXPECT_EQ(extras.outcome, std::nullopt) << "the race has not started";
  EXPECT_TRUE(extras.roundLines.isEmpty());
  EXPECT_TRUE(extras.startlist.isEmpty()) << "line-ups are published once the league locks them";
  // The Zwift figures are asked for by the riders of the start list, so an empty list must save
  // the request altogether and not send one with no riders.
  EXPECT_EQ(saves("fn_rider_zwift_many"), 0) << "no Zwift read for an empty start list";
}

// The last race is the first of the facts' route history, with its winner:
// a briefing whose route an earlier stage rode (as Season 3's last stage rode
// the Alpe) names it.
TEST_F(BriefingRoomServiceTest, TheLastRaceIsTheRoutesLatestEarlierStage) {
  signInAs("manager@demo.qorvane.test");
  const BriefingData data = load(RaceDayKind::stage, kStage4);
  // Programmed between load and extras, because it is extras that reads the facts. The answer
  // replaces the one the local backend would work out from its tables.
  backend.setRpcResult(
      QStringLiteral("fn_stage_briefing_facts"),
      QJsonObject{
          {"stage", QJsonObject{{"stage_id", kStage4}}},
          {"history", QJsonArray{QJsonObject{{"stage_id", "40000000-0000-4000-8000-0000000000a3"},
                                             {"stage_number", 3},
                                             {"season_name", "Season 3"},
                                             {"winners", QJsonArray{QJsonObject{{"division_name", "Pro Division"},
                                                                                {"rider_name", "Tomas Reyes"},
                                                                                {"team_name", "Harbour Flyers"}}}}}}}});
  const BriefingExtras extras = drive(api.extras(data));
  ASSERT_TRUE(extras.lastRace.has_value());
  // The title is put together from the history entry's stage_number 3 and season_name, and the
  // line below from its winner, with the surname cut to an initial: Tomas Reyes becomes Tomas R.
  EXPECT_EQ(extras.lastRace->title, "Stage 3 · Season 3");
  EXPECT_EQ(extras.lastRace->extraLines, QStringList({"Pro Division: Tomas R. (Harbour Flyers)"}));
  // The entry names the division's winner but holds no place for the briefed team, so place()
  // falls back to a dash.
  EXPECT_EQ(extras.lastRace->place(), "—");
}

// The race slide's climbing is the stage page's: the stage's own elevation
// where the league set one, not the route's laps worked out again, for the
// manager's board and for a rider's read-only briefing alike.
TEST_F(BriefingRoomServiceTest, TheRaceSlidesClimbingIsTheStagesOwnElevation) {
  // The league gives Stage 4 a climbing figure of its own, other than its
  // route's laps make (the demo's two agree).
  QJsonArray stages = backend.table("stages");
  // Stays empty if no row has stage 4's id. The assertion after the loop then stops the test,
  // which would otherwise run on with unchanged data.
  std::optional<double> stageElevation;
  for (qsizetype i = 0; i < stages.size(); ++i) {
    // toObject() gives a copy, so the changed row has to be put back into the array, and the array
    // back into the backend, before a load can see it.
    QJsonObject row = stages[i].toObject();
    if (row.value("id") != kStage4) continue;
    // The added 37 m pulls the two figures apart. While they agree, the slide would show the same
    // number whichever source it used.
    stageElevation = row.value("elevation_m").toDouble() + 37;
    row.insert("elevation_m", *stageElevation);
    stages[i] = row;
  }
  backend.setTable("stages", stages);
  ASSERT_TRUE(stageElevation.has_value());
  // The same check runs for an editable board and for a read-only one, since the two accounts get
  // their briefings under different rights.
  for (const char* who : {"manager@demo.qorvane.test", "rider@demo.qorvane.test"}) {
    SCOPED_TRACE(who);
    signInAs(who);
    const BriefingData data = load(RaceDayKind::stage, kStage4);
    ASSERT_TRUE(data.route.has_value());
    // The figure the slide must not show: the route's climbing times the laps, plus the lead-in,
    // with a missing value taken as 0. A route of 100 m over 3 laps with a 20 m lead-in would make
    // 320.
    const double fromRoute = data.route->elevationM.value_or(0) * double(data.laps) + data.route->leadInM.value_or(0);
    // Compared after rounding because the slide shows whole metres; a difference of less than a
    // metre could leave both sources with the same text.
    ASSERT_NE(std::llround(fromRoute), std::llround(*stageElevation)) << "the demo's two figures differ";
    // Remains empty when the slide has no such fact, which then fails the comparison below and
    // does not slip through.
    QString climbing;
    for (const slide_figures::Fact& f : slide_figures::raceFacts(data, MagnetBoard(data.model(), WhiteboardRoute{})))
      if (f.label == u"Climbing") climbing = f.value;
    // The expected text is the stage's figure as a whole number of metres behind an "about" sign.
    EXPECT_EQ(climbing, QStringLiteral("\u2248 ") + QString::number(std::llround(*stageElevation)) + " m");
  }
}

TEST_F(BriefingRoomServiceTest, ReadOnlyBriefingsSayWhy) {
  // A row pairs an account and a change to the backend with the reason the briefing must give. An
  // empty reason is a result of its own: a rider who is not staff gets a read-only briefing
  // without an explanation.
  struct Case {
    const char* name;
    const char* account;
    std::function<void()> arrange;
    std::optional<QString> reason;
  };
  const Case cases[] = {
      {"a rider who is not staff", "rider@demo.qorvane.test", [] {}, std::nullopt},
      {"a failed board read", "manager@demo.qorvane.test",
       [this] { failPath(QStringLiteral("/rest/v1/rpc/fn_team_stage_lineup")); },
       QStringLiteral("Could not load the line-up board.")},
      {"a closed board", "manager@demo.qorvane.test",
       [this] {
         // Closes stage 4's board in the stored table and leaves the other boards as they are. The
         // text put in "closed" must come out word for word as the briefing's reason.
         QJsonArray rows = backend.table(QStringLiteral("lineup_boards"));
         for (qsizetype i = 0; i < rows.size(); ++i) {
           QJsonObject row = rows[i].toObject();
           if (row.value("stage_id").toString() == kStage4) row.insert("closed", "The stage is on hold.");
           rows[i] = row;
         }
         backend.setTable(QStringLiteral("lineup_boards"), rows);
       },
       QStringLiteral("The stage is on hold.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded anew for each case, because clearFaults() takes back programmed errors but not
    // changed tables. The change is made after signing in and before the load, so it is the
    // briefing's own reads that meet it.
    loadDemoLeague();
    signInAs(c.account);
    c.arrange();
    const BriefingData data = load(RaceDayKind::stage, kStage4);
    EXPECT_FALSE(data.editable);
    EXPECT_EQ(data.reason, c.reason);
    // Checked in the failed board read too: one part that cannot be read must not take the rest of
    // the briefing with it.
    EXPECT_TRUE(data.route.has_value()) << "the route does not hang on the board";
    backend.clearFaults();
  }
  signInAs("manager@demo.qorvane.test");
  // An id without a stage gives no briefing at all, which is different from a read-only one. The
  // load() helper would record that as a failure, hence the direct call.
  EXPECT_EQ(drive(api.load(RaceDayKind::stage, QStringLiteral("40000000-0000-4000-8000-0000000000ff"))), std::nullopt);
}

TEST_F(BriefingRoomServiceTest, ACheckedSaveSendsTheCopyTakenAtSave) {
  signInAs("manager@demo.qorvane.test");
  const BriefingData data = load(RaceDayKind::stage, kStage4);
  // The base is the fingerprint of the line-up as loaded. saveChecked compares it with what is
  // stored at the moment of saving to find out whether somebody else has saved in between.
  const QString base = data.model().draft().fingerprint();
  // The fingerprint read back from the backend must equal the one worked out from the loaded
  // draft. If the two were built differently, an untouched board would already look like a
  // conflict.
  EXPECT_EQ(drive(api.fingerprint(data)), base);

  LineupBoardModel model = data.model();
  ASSERT_TRUE(model.setInstructions(kElin, QStringLiteral("Pull on the flat")).ok);
  // draft() must hand out a copy that later edits do not reach; the rest of this part stands on
  // that.
  const LineupDraft copy = model.draft();
  // The task is kept and not yet driven, so that the model can be edited between the start of the
  // save and its end.
  auto saving = api.saveChecked(data, copy, base);
  // Edits go on while the save runs; they are not part of it.
  ASSERT_TRUE(model.remove(kBen).ok);
  const BriefingSaveResult result = drive(std::move(saving));
  EXPECT_EQ(result.kind, BriefingSaveResult::Kind::saved);
  // The result describes the line-up that was sent, not the board as it looks by now. Ben's
  // removal therefore still counts as a difference from the stored line-up, as the next line
  // checks.
  EXPECT_EQ(result.fingerprint, copy.fingerprint());
  EXPECT_NE(result.fingerprint, model.draft().fingerprint());
  EXPECT_EQ(lastSent("fn_team_save_lineup").value("p_riders").toArray(), copy.entriesJson());
  EXPECT_EQ(drive(api.fingerprint(data)), result.fingerprint) << "what is stored now is the copy";

  // Somebody else saves: the next save is refused before anything is sent.
  otherSave();
  // Taken after otherSave(), which calls the same procedure and would otherwise be counted as a
  // save of this test.
  const qsizetype before = saves("fn_team_save_lineup");
  // The base passed here is the fingerprint of the first save, while the backend now holds Ben
  // alone, so the comparison must fail.
  const BriefingSaveResult conflict = drive(api.saveChecked(data, model.draft(), result.fingerprint));
  EXPECT_EQ(conflict.kind, BriefingSaveResult::Kind::conflict);
  // The unchanged count shows that the refusal comes from the service's own comparison and not
  // from an answer of the save procedure.
  EXPECT_EQ(saves("fn_team_save_lineup"), before);

  // A stored line-up that cannot be read (here it also differs from the base)
  // allows no comparison: saved without the check.
  qsizetype expected = before;
  // Reading the stored line-up needs both the board and the stage's row, so either failure makes
  // it unreadable. The second round differs from the base as well: by then the backend holds the
  // draft saved in the first, without Ben.
  for (const char* path : {"/rest/v1/rpc/fn_team_stage_lineup", "/rest/v1/stages"}) {
    SCOPED_TRACE(path);
    failPath(QString::fromLatin1(path));
    const BriefingSaveResult unread = drive(api.saveChecked(data, model.draft(), result.fingerprint));
    // Cleared before the next path is tried, so that each round tests its own failure alone.
    backend.clearFaults();
    EXPECT_EQ(unread.kind, BriefingSaveResult::Kind::saved);
    // Both unread saves send one request. From a count of 2 before the loop it goes to 3 and 4,
    // and the last save below makes it 5.
    EXPECT_EQ(saves("fn_team_save_lineup"), ++expected);
  }

  // Nothing known of the stored line-up: saved without the check.
  EXPECT_EQ(drive(api.saveChecked(data, model.draft(), QString())).kind, BriefingSaveResult::Kind::saved);
  EXPECT_EQ(saves("fn_team_save_lineup"), expected + 1);
}

TEST_F(BriefingRoomServiceTest, SaveFailuresReachTheCaller) {
  signInAs("manager@demo.qorvane.test");
  BriefingData data = load(RaceDayKind::stage, kStage4);
  failPath(QStringLiteral("/rest/v1/rpc/fn_team_save_lineup"));
  // Holds the exception beyond the catch block, because the text for the user is worked out from
  // an exception_ptr. It stays null if nothing was thrown, and the assertion below stops the test
  // then.
  std::exception_ptr failure;
  try {
    drive(api.save(data, data.model().draft()));
  } catch (...) {
    failure = std::current_exception();
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(briefingSaveFailedText(failure), "Could not save the line-up. Try again.");
  backend.clearFaults();

  // Takes the team out of the loaded day, which is why this briefing is not const.
  data.day.teamId.reset();
  // Counted afresh, because the failed attempt above has already called the same procedure.
  const qsizetype before = saves("fn_team_save_lineup");
  // Without a team there is nobody to save for, and the caller must learn this through an Error; a
  // silent return would look like a saved line-up.
  EXPECT_THROW(drive(api.save(data, data.model().draft())), Error);
  EXPECT_EQ(saves("fn_team_save_lineup"), before) << "no team: nothing is sent";
  // Extras treat the same gap differently: they are additions to a briefing, so a missing team
  // leaves them empty and does not throw.
  EXPECT_EQ(drive(api.extras(data)).planLabel, std::nullopt) << "no team: the empty extras";
}

TEST_F(BriefingRoomServiceTest, ExtrasWithMissingPartsAreSmallerNotFailed) {
  signInAs("manager@demo.qorvane.test");
  const BriefingData data = load(RaceDayKind::stage, kStage4);
  // The three faults hold together, after the briefing itself has loaded without trouble. The call
  // to extras must still return normally, since drive would pass an exception on and end the test.
  for (const char* path : {"/rest/v1/rpc/fn_team_stage_plan", "/rest/v1/rpc/fn_stage_briefing_facts",
                           "/rest/v1/rpc/fn_stage_startlist"})
    failPath(QString::fromLatin1(path));
  const BriefingExtras extras = drive(api.extras(data));
  EXPECT_EQ(extras.plan, std::nullopt);
  EXPECT_EQ(extras.planLabel, std::nullopt);
  EXPECT_FALSE(extras.facts.has_value());
  EXPECT_EQ(extras.lastRace, std::nullopt) << "no facts: no route history";
  EXPECT_TRUE(extras.startlist.isEmpty());
  // The start list could not be read, so there are no riders to ask Zwift figures for, although
  // the Zwift read itself is not broken here.
  EXPECT_TRUE(extras.zwift.isEmpty());
}

TEST_F(BriefingRoomServiceTest, ARacedStagesOutcomeReadsEveryPageOfResults) {
  signInAs("manager@demo.qorvane.test");
  // Stage 4's briefing, read as if it were stage 3, raced a week ago (the
  // demo's race days of raced stages name no team).
  BriefingData data = load(RaceDayKind::stage, kStage4);
  // Extras go by the day inside the briefing: its id picks the results, and a start in the past
  // makes them look for an outcome. The team stays the one loaded with stage 4.
  data.day.id = QStringLiteral("40000000-0000-4000-8000-000000000003");
  // Counted from the fixture's clock and not the machine's, so the start lies in the past for the
  // code under test too.
  data.day.startsAt = clock.nowDateTime().addDays(-7);
  // The hosted row cap, and a field big enough that the team's rows lie
  // beyond the first page (their ids sort after these).
  backend.rest().setMaxRows(1000);
  // Adds to the demo's results and keeps the team's own rows, which are the ones the outcome must
  // find.
  QJsonArray results = backend.table(QStringLiteral("stage_results"));
  // The thousand rows fill exactly one page of the cap set above. A read that stopped there would
  // see another team's riders alone and find no outcome. The number is padded to twelve digits, so
  // 7 ends in 000000000007 and the ids sort in order.
  for (int i = 0; i < 1000; ++i)
    results.append(QJsonObject{{"id", QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                               {"stage_id", data.day.id},
                               {"team_id", "30000000-0000-4000-8000-000000000009"},
                               {"rider_id", "50000000-0000-4000-8000-000000000099"},
                               {"position", 100 + i}});
  backend.setTable(QStringLiteral("stage_results"), results);
  const BriefingExtras extras = drive(api.extras(data));
  ASSERT_TRUE(extras.outcome.has_value());
  EXPECT_EQ(extras.outcome->title, data.day.title);
  QList<qint64> places;
  // Drops the two letters of the ending before converting, so "12th" gives 12. The places are
  // compared as numbers because as text "10th" would sort before "9th".
  for (const OutcomeRider& r : extras.outcome->riders) places << r.place.left(r.place.size() - 2).toLongLong();
  EXPECT_EQ(extras.outcome->riders.size(), 6) << "the first six of the team's finishers, all on the second page";
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
  // The riders are in finishing order, so the first one's place is also the place given for the
  // team as a whole.
  EXPECT_EQ(extras.outcome->place(), extras.outcome->riders.first().place);
  EXPECT_EQ(extras.outcome->points, std::nullopt);
}

TEST_F(BriefingRoomServiceTest, TheNextZrlRoundIsBriefedWithItsMatchedRoute) {
  signInAs("manager@demo.qorvane.test");
  const BriefingData data = load(RaceDayKind::zrl, kNextRound);
  EXPECT_EQ(data.kind, BoardKind::zrl);
  EXPECT_TRUE(data.editable);
  EXPECT_EQ(data.starterSlots, 5);
  EXPECT_EQ(data.reserveSlots, 2);
  // Three of the five starter places are taken, which leaves room for the rider dropped in further
  // down.
  EXPECT_EQ(names(data.starters), QStringList({"Cleo Petit", "Tomas Reyes", "Mara Lind"}));
  EXPECT_EQ(data.starters[0].instructions, "Sit in until the last lap");
  EXPECT_EQ(names(data.reserves), QStringList({"Ben Ivanova"}));
  EXPECT_EQ(data.riders.size(), 7);
  ASSERT_TRUE(data.route.has_value()) << "Watopia / Road to Sky";
  // The round names its route as world and title, and the briefing has to match that to a known
  // route; the id shows that the right one was found.
  EXPECT_EQ(data.route->id, 9003);
  EXPECT_EQ(data.laps, 1);
  EXPECT_EQ(data.day.detailLine, QStringLiteral("Open · Yellow · B2 · Scratch race"));
  // The race slide names the round's own format, category and division, each once.
  QString format;
  // The same four parts as in the detail line above, but with the format moved to the front. A
  // part taken from both the format and the detail line would appear twice.
  for (const slide_figures::Fact& f : slide_figures::raceFacts(data, MagnetBoard(data.model(), WhiteboardRoute{})))
    if (f.label == u"Format") format = f.value;
  EXPECT_EQ(format, QStringLiteral("Scratch race · Open · Yellow · B2"));

  const BriefingExtras extras = drive(api.extras(data));
  ASSERT_EQ(extras.roundLines.size(), 2);
  // A line holds the round's name, the team's place and its points. Race 2, with place 2 and 51
  // points, comes back just below as the last race, "2nd".
  EXPECT_EQ(extras.roundLines[0], (ZrlRoundLine{"R1 · Race 1", 4, 38.0}));
  EXPECT_EQ(extras.roundLines[1], (ZrlRoundLine{"R1 · Race 2", 2, 51.0}));
  // For a ZRL round the last race is the team's latest earlier round and not the route's history.
  // That is why it is there although the stage facts are empty.
  ASSERT_TRUE(extras.lastRace.has_value());
  EXPECT_EQ(extras.lastRace->title, "R1 · Race 2 · UCI Worlds");
  EXPECT_EQ(extras.lastRace->place(), "2nd");
  // Nothing was published for this round, so the label says that the plan shown is the team's
  // general one.
  EXPECT_EQ(extras.planLabel, "Team defaults");
  EXPECT_EQ(extras.outcome, std::nullopt);
  EXPECT_EQ(extras.facts, std::nullopt);

  // Saving the round's line-up goes to the ZRL procedure and reads back alike.
  LineupBoardModel model = data.model();
  // Elin is neither starter nor reserve in the loaded line-up, and place 4 lies beyond the three
  // that are filled, so this adds her and moves nobody.
  ASSERT_TRUE(model.dropOnStarter(kElin, 4).ok);
  const BriefingSaveResult saved = drive(api.saveChecked(data, model.draft(), data.model().draft().fingerprint()));
  EXPECT_EQ(saved.kind, BriefingSaveResult::Kind::saved);
  // Proves that the kind of the briefing picks the procedure: the stage save would carry p_stage
  // and p_team where this one carries p_event.
  EXPECT_EQ(lastSent("fn_set_zrl_lineup_v2").value("p_event").toString(), kNextRound);
  EXPECT_EQ(drive(api.fingerprint(data)), saved.fingerprint);
}

TEST_F(BriefingRoomServiceTest, ZrlLineupContextsShapeTheBoard) {
  // Changes one field of the next round as stored.
  const auto setRound = [this](const char* key, const QJsonValue& value) {
    QJsonArray boards = backend.table(QStringLiteral("zrl_boards"));
    // The round sits three levels deep, and toObject() and toArray() give copies. Each level has
    // to be written back from the inside out: round into rounds, rounds into board, board into
    // boards, boards into the backend.
    QJsonObject board = boards[0].toObject();
    QJsonArray rounds = board.value("rounds").toArray();
    for (qsizetype i = 0; i < rounds.size(); ++i) {
      QJsonObject round = rounds[i].toObject();
      // The other rounds pass through unchanged. The key is inserted or overwritten, so a field
      // that the stored round lacks, such as "closed", can be set as well.
      if (round.value("event_id").toString() == kNextRound) round.insert(QLatin1String(key), value);
      rounds[i] = round;
    }
    board.insert("rounds", rounds);
    boards[0] = board;
    backend.setTable(QStringLiteral("zrl_boards"), boards);
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool editable;
    std::optional<QString> reason;
    qint64 starterSlots;
  };
  // The lambdas capture setRound and the test by reference and run later in the loop, which is
  // fine because the table does not outlive this function.
  const Case cases[] = {
      {"locked without a text", [&] { setRound("locked", true); }, false, QStringLiteral("The line-up is locked."), 5},
      {"locked with a text",
       [&] {
         setRound("locked", true);
         setRound("closed", QStringLiteral("WTRL has the line-up."));
       },
       false, QStringLiteral("WTRL has the line-up."), 5},
      {"no wanted starters: the context's count",
       [&] {
         // With 0 wanted starters the board must take its size from the context, which is
         // programmed here to give 4. The other cases expect 5, so the two sources can be told
         // apart.
         setRound("starters_wanted", 0);
         backend.onRpc(QStringLiteral("fn_lineup_board_context"), [](const QJsonObject&, const FakeRequest&) {
           return FakeReply::json(QJsonObject{{"target_id", "x"}, {"caps", QJsonObject{{"starters", 4}}},
                                              {"riders", QJsonArray{}}});
         });
       },
       true, std::nullopt, 4},
      {"a failed context read",
       [&] { failPath(QStringLiteral("/rest/v1/rpc/fn_lineup_board_context")); }, false,
       QStringLiteral("Could not load the line-up board."), 5},
  };
  // The order of the cases matters. The context programmed by the third one still answers after
  // the loop, where the last checks need its empty rider list, although the league is loaded anew
  // for each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    c.arrange();
    const BriefingData data = load(RaceDayKind::zrl, kNextRound);
    EXPECT_EQ(data.editable, c.editable);
    EXPECT_EQ(data.reason, c.reason);
    EXPECT_EQ(data.starterSlots, c.starterSlots);
    backend.clearFaults();
  }
  // A pick whose rider the context does not list keeps the pick's own name.
  const BriefingData data = load(RaceDayKind::zrl, kNextRound);
  // The failed read of the last case is cleared by now, and the stored round is the demo's again.
  // Its three picks must survive although the context knows none of the riders.
  ASSERT_EQ(data.starters.size(), 3);
  EXPECT_EQ(data.starters[0].rider.name, "Cleo Petit");
  EXPECT_TRUE(data.riders.isEmpty()) << "the programmed context lists nobody";
  // The role, like the name, comes from the pick, so a missing entry in the rider list does not
  // cost a starter his job on the board.
  EXPECT_EQ(data.starters[0].role, RaceRole::leader);
}

TEST_F(BriefingRoomServiceTest, AStartedZrlRoundIsFinal) {
  signInAs("manager@demo.qorvane.test");
  const BriefingData data = load(RaceDayKind::zrl, kLastRound);
  EXPECT_FALSE(data.editable);
  // The manager may edit the next round, so it is the start of the race, and not the account, that
  // makes this briefing read-only.
  EXPECT_EQ(data.reason, "The race has started — the line-up is final.");
  EXPECT_EQ(data.starterSlots, 5);
  EXPECT_EQ(names(data.starters).size(), 5);
  // A started round shows who was on the start line according to the race day. The id differs in
  // form from the demo riders' ids, which tells this source from the board's picks.
  EXPECT_EQ(data.starters[0].rider.riderId, "s1") << "the race day's own line-up";
  const BriefingExtras extras = drive(api.extras(data));
  ASSERT_TRUE(extras.outcome.has_value());
  // Place and points are those the next round's briefing lists for Race 2: the same race, seen
  // here as an outcome and there as history.
  EXPECT_EQ(extras.outcome->place(), "2nd");
  EXPECT_EQ(extras.outcome->points, 51.0);
  // Race 1 alone remains. The briefed round itself is not listed, even though it has a result by
  // now.
  ASSERT_EQ(extras.roundLines.size(), 1) << "only the races before this one";
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The local backend refuses the briefing's ZRL writes and reads as the hosted one does.
class FakeBriefingRoomTest : public BriefingRoomServiceTest {
 protected:
  // The error code of a procedure call; empty when it was answered.
  QString refusal(const char* procedure, QJsonObject args) {
    auto task = SupabaseService::client().rpc(QString::fromLatin1(procedure), std::move(args));
    // settle() turns an exception into a value, so a refusal can be compared with a code like an
    // ordinary answer.
    Settled<QJsonValue> settled = run(qor::settle(std::move(task)), &clock);
    if (!settled.failure) return {};
    // A failure that is not an Error gives "?", which equals neither a code in the table nor the
    // empty text for an answered call, so it fails the case.
    return withException<Error>(settled.failure, [](const Error& e) { return e.code(); }, QStringLiteral("?"));
  }
  // The shape of one rider in p_riders. Left without the second argument, the rider is a starter
  // and counts towards the round's places.
  static QJsonObject entry(const QString& rider, bool reserve = false) {
    return QJsonObject{{"rider_id", rider}, {"reserve", reserve}};
  }
};

TEST_F(FakeBriefingRoomTest, RefusalsOfTheZrlProcedures) {
  const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
  const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
  const QString kDario = QStringLiteral("50000000-0000-4000-8000-000000000003");
  // A case is one call made by one account. The code is the SQLSTATE that the backend reports,
  // such as 42501 for missing rights or P0002 for no data found.
  struct Case {
    const char* name;
    const char* account;  // none: signed out
    const char* procedure;
    QJsonObject args;
    const char* code;  // "": answered
  };
  // None of the six is a reserve, so they are one more than the round's five places. They have to
  // be riders of the roster: a stranger is refused with 22023 too, and the case would then no
  // longer show that the number is checked.
  const QJsonArray six{entry(kMara), entry(kTomas), entry(kCleo), entry(kDario), entry(kElin), entry(kBen)};
  const Case cases[] = {
      {"signed out", nullptr, "fn_zrl_board", {{"p_event", kNextRound}, {"p_limit", 1}}, "42501"},
      {"a member reads the board", "rider@demo.qorvane.test", "fn_zrl_board", {{"p_event", kNextRound}}, ""},
      {"a member is not staff", "rider@demo.qorvane.test", "fn_lineup_board_context",
       {{"p_kind", "zrl"}, {"p_target", kNextRound}}, "42501"},
      {"another kind", "manager@demo.qorvane.test", "fn_lineup_board_context",
       {{"p_kind", "stage"}, {"p_target", kNextRound}}, "22023"},
      {"no such round", "manager@demo.qorvane.test", "fn_lineup_board_context",
       {{"p_kind", "zrl"}, {"p_target", "nope"}}, "P0002"},
      {"a member saves", "rider@demo.qorvane.test", "fn_set_zrl_lineup_v2",
       {{"p_event", kNextRound}, {"p_riders", QJsonArray{entry(kCleo)}}}, "42501"},
      {"a started round", "manager@demo.qorvane.test", "fn_set_zrl_lineup_v2",
       {{"p_event", kLastRound}, {"p_riders", QJsonArray{entry(kCleo)}}}, "P0001"},
      {"a rider off the roster", "manager@demo.qorvane.test", "fn_set_zrl_lineup_v2",
       {{"p_event", kNextRound}, {"p_riders", QJsonArray{entry(QStringLiteral("nobody"))}}}, "22023"},
      {"six starters for five places", "manager@demo.qorvane.test", "fn_set_zrl_lineup_v2",
       {{"p_event", kNextRound}, {"p_riders", six}}, "22023"},
      {"another team's season", "newcomer@demo.qorvane.test", "fn_zrl_season_board",
       {{"p_team", kTeam}, {"p_label", QJsonValue()}}, "42501"},
      {"another team's tactics", "newcomer@demo.qorvane.test", "fn_team_tactics", {{"p_team", kTeam}}, "42501"},
      {"Zwift data without a list", "rider@demo.qorvane.test", "fn_rider_zwift_many", {{"p_riders", "x"}}, "22023"},
      {"the staff save (last: each case starts from the seed)", "manager@demo.qorvane.test", "fn_set_zrl_lineup_v2",
       {{"p_event", kNextRound}, {"p_riders", QJsonArray{entry(kCleo), entry(kBen, true)}}}, ""},
  };
  // The league is loaded before signing in, and a case without an account leaves out the sign-in.
  // That case comes first in the table, before another one has signed anybody in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadDemoLeague();
    if (c.account) signInAs(c.account);
    EXPECT_EQ(refusal(c.procedure, c.args), QString::fromLatin1(c.code));
  }
  // What the staff saved is the round's line-up now.
  const BriefingData data = load(RaceDayKind::zrl, kNextRound);
  // Cleo alone is left of the demo's three starters: saving replaces the whole line-up and does
  // not merge the sent riders into it.
  EXPECT_EQ(names(data.starters), QStringList({"Cleo Petit"}));
  EXPECT_EQ(names(data.reserves), QStringList({"Ben Ivanova"}));
}

}  // namespace
}  // namespace qor::test
