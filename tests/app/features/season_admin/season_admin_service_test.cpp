// The season admin service over the real HTTP stack against the fake
// backend's season procedures and the demo league.
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/utils/record_format_error.h"
#include "app/features/season_admin/season_admin_api.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QSignalSpy>

namespace qor::test {
namespace {

// These ids have to match the rows that loadFakeDemoLeague puts into the backend. The tests lean
// on the state of each season there: Season 3 is completed with its promotion / relegation still
// pending, Season 4 has four unfinished stages, Season 5 has teams and divisions, and Season 6 is
// a draft in registration with no divisions or stages.
const QString kSeason3 = QStringLiteral("10000000-0000-4000-8000-000000000001");
const QString kSeason4 = QStringLiteral("10000000-0000-4000-8000-000000000002");
const QString kSeason5 = QStringLiteral("10000000-0000-4000-8000-000000000005");
const QString kSeason6 = QStringLiteral("10000000-0000-4000-8000-000000000006");
const QString kSpring = QStringLiteral("10000000-0000-4000-8000-0000000000a1");
const QString kPro = QStringLiteral("20000000-0000-4000-8000-000000000001");

// googletest builds a new fixture object for every test, so each one starts with an empty cache, a
// freshly seeded league and the admin signed in. A test that needs another user signs in again.
class SeasonAdminServiceTest : public FakeBackendServiceTest {
 protected:
  // The base set-up comes first because seeding and signing in need its backend. A failed seed
  // ends SetUp at the assertion, and googletest then skips the test body, so no test runs on half
  // a league.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    // The service clears whatever cache is installed as the instance, so installing this one lets
    // the tests count its change signals.
    LeagueCache::setInstanceForTesting(&cache);
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    signInAs("admin@demo.qorvane.test");
  }
  void TearDown() override {
    // The cache is a member of this fixture and dies with it, so the global pointer is dropped
    // first. Otherwise it would dangle between tests.
    LeagueCache::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  // Gives the JSON body of the latest call of the procedure. With no call it returns a marker
  // object that equals none of the expected argument sets, so a comparison fails readably instead
  // of calling last() on an empty list.
  QJsonObject lastArgs(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject{{"missing", true}} : sent.last().json().toObject();
  }
  // The failure of `task` as the user reads it; "no failure" when it succeeds.
  template <class T>
  QString failureText(QCoro::Task<T> task) {
    // The caller creates the task before this block is entered, so what is caught here is the
    // exception the task carries and await rethrows. Checks inside a service coroutine therefore
    // arrive the same way as errors from the backend.
    try {
      await(std::move(task));
    } catch (const std::exception& e) {
      return friendlyErrorText(e);
    }
    return QStringLiteral("no failure");
  }
  // Looks straight into the backend's table, past the service and its cache, so it shows what was
  // really stored. An unknown id gives an empty object.
  QJsonObject seasonRow(const QString& id) const {
    for (const QJsonValue& v : backend.table("seasons"))
      if (v.toObject().value("id").toString() == id) return v.toObject();
    return {};
  }

  // Declared before the service, so it is built first and destroyed last.
  LeagueCache cache;
  SeasonAdminService service;
};

TEST_F(SeasonAdminServiceTest, OperationsSendTheirProceduresParametersAndClearTheCachesAfterWrites) {
  // The spy starts after SetUp, so changes caused by seeding and signing in are not counted.
  QSignalSpy pings(&cache.changes(), &Notifier::changed);
  const qsizetype stages = backend.table("stages").size();
  // Reads and dry runs leave the caches alone.
  await(service.setupStatus(kSeason5));
  await(service.seasonReadiness(kSeason6));
  await(service.seasonMovement(kSeason3));
  await(service.calendarRoutes("flat", 25, 45));
  // One template serves the whole test: it goes into the dry run, then into the real write, and is
  // finally compared with what the season hands back.
  CalendarTemplate calendar = initialCalendarTemplate(await(service.seasonBasics(kSeason6)), {}, await(service.leagueClock()));
  const CalendarPreview preview = await(service.generateCalendar(kSeason6, calendar, true));
  EXPECT_EQ(preview.rows.size(), 8);
  EXPECT_TRUE(preview.dryRun);
  // The last argument makes this a dry run. The reason is sent trimmed, as the argument check
  // below shows.
  await(service.setSeasonsOnHold(true, "  checking  ", true));
  await(service.restartSeason(kSeason5, "clear", std::nullopt, true));
  EXPECT_EQ(pings.count(), 0);
  EXPECT_EQ(lastArgs("fn_admin_generate_calendar").value("p_template").toObject(), calendar.toJson());
  // The whole object is compared, so an extra or absent parameter fails too. In the restart check
  // below this proves that a date of std::nullopt leaves p_first_race out instead of sending null.
  EXPECT_EQ(lastArgs("fn_admin_set_seasons_on_hold"), json(R"({"p_on": true, "p_reason": "checking", "p_dry_run": true})"));
  EXPECT_EQ(lastArgs("fn_admin_restart_season"), json(R"({"p_season": "10000000-0000-4000-8000-000000000005",
      "p_mode": "clear", "p_dry_run": true})"));
  EXPECT_EQ(backend.table("stages").size(), stages) << "nothing written";

  // Every write clears them once.
  await(service.generateCalendar(kSeason6, calendar, false));
  EXPECT_EQ(pings.count(), 1);
  // The write adds as many stages as the dry run listed rows: 8.
  EXPECT_EQ(backend.table("stages").size(), stages + 8);
  const SeasonBasics generated = await(service.seasonBasics(kSeason6));
  // An empty clock is passed on purpose: if the template were built anew from the clock's defaults
  // instead of read from the season, it could differ from the one sent.
  EXPECT_EQ(initialCalendarTemplate(generated, {}, LeagueClock{}), calendar) << "the season keeps the template it was built from";
  const SeasonReadiness drafted = await(service.seasonReadiness(kSeason6));
  EXPECT_TRUE(drafted.stepDone(BuilderStep::calendar));
  EXPECT_FALSE(drafted.stepDone(BuilderStep::stages)) << "generated stages are drafts until published";
  await(service.transition(kSeason5, "registration"));
  EXPECT_FALSE(lastArgs("transition_season").contains("p_reason")) << "no reason given, none sent";
  EXPECT_FALSE(lastArgs("transition_season").contains("p_force"));
  // A reason that is given travels trimmed, and p_force stays out as long as nothing is forced.
  await(service.transition(kSeason5, "pre_season", QStringLiteral("  opened again  ")));
  EXPECT_EQ(lastArgs("transition_season"), json(R"({"p_season": "10000000-0000-4000-8000-000000000005",
      "p_new_status": "pre_season", "p_reason": "opened again"})"));
  // Shifting moves the first race to the given date and the others with it. The four stages keep
  // their seven-day gaps: 4, 11, 18 and 25 May.
  await(service.restartSeason(kSeason5, "shift", QDate(2027, 5, 4), false));
  EXPECT_EQ(lastArgs("fn_admin_restart_season").value("p_first_race"), "2027-05-04");
  QList<QDate> shifted;
  for (const QJsonValue& v : backend.table("stages"))
    if (v.toObject().value("season_id") == kSeason5)
      shifted << QDateTime::fromString(v.toObject().value("race_date").toString(), Qt::ISODate).date();
  // The order of rows in the backend's table is not part of the check, so the dates are sorted
  // before comparing.
  std::sort(shifted.begin(), shifted.end());
  EXPECT_EQ(shifted, (QList<QDate>{QDate(2027, 5, 4), QDate(2027, 5, 11), QDate(2027, 5, 18), QDate(2027, 5, 25)}))
      << "whole calendar days, a week apart as before";
  // This has to come before the archive call: the backend refuses to archive a season whose
  // promotion / relegation is undecided.
  await(service.skipMovement(kSeason3, "  Too few teams finished  "));
  EXPECT_EQ(lastArgs("fn_admin_skip_season_movement").value("p_reason"), "Too few teams finished");
  const QString archived = await(service.archive(kSeason3, QStringLiteral(" closing ")));
  EXPECT_EQ(lastArgs("archive_season").value("p_reason"), " closing ") << "the archive's reason goes as typed";
  EXPECT_FALSE(archived.isEmpty());
  EXPECT_EQ(seasonRow(kSeason3).value("status"), "archived");
  // Six writes; the restart also marks the standings, which pings as well.
  EXPECT_EQ(pings.count(), 7);
  // The stage clock moves what the league season shows too: it is read again after a run.
  ASSERT_TRUE(run(cache.leagueSeason().task()));
  // The season was just loaded, so this lookup is a hit. That makes the miss after the stage tick
  // meaningful: it can only come from the clearing.
  EXPECT_TRUE(cache.leagueSeason().isHit());
  await(service.runStageTick());
  EXPECT_EQ(pings.count(), 8);
  auto reread = cache.leagueSeason();
  EXPECT_FALSE(reread.isHit());
  // The lookup that missed carries the task that reads the season again. It is run to its end here
  // so that no read is still open when the fixture is torn down.
  run(std::move(reread).task());
}

TEST_F(SeasonAdminServiceTest, ArgumentChecksFailBeforeAnythingIsSent) {
  // Drops the requests made by SetUp, such as the sign-in, so the final check sees only what this
  // test sent.
  backend.clearRequests();
  // Reasons are judged after trimming, so blanks or a lone tab count as no reason at all.
  EXPECT_EQ(failureText(service.skipMovement(kSeason3, "   ")), "Skipping promotion / relegation needs a reason");
  // Forcing needs a reason both when it is blank and when it is absent; the next check covers
  // std::nullopt.
  EXPECT_EQ(failureText(service.transition(kSeason4, "completed", QStringLiteral("  "), true)),
            "Forcing a completion needs a reason");
  EXPECT_EQ(failureText(service.transition(kSeason4, "completed", std::nullopt, true)), "Forcing a completion needs a reason");
  EXPECT_EQ(failureText(service.setSeasonsOnHold(true, "\t")), "A reason is required");
  AdminDivision broken;
  broken.name = QStringLiteral("Pro");
  // JSON has no NaN, and Qt would write it as null, so such an amount has to be stopped before it
  // is sent. The wording is left open here; only the failure counts.
  broken.prizePool = std::nan("");
  EXPECT_NE(failureText(service.saveDivision(kSeason6, broken)), "no failure");
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(SeasonAdminServiceTest, TheBackendsRefusalsReachTheCallerInItsWords) {
  EXPECT_EQ(failureText(service.archive(kSeason3)), "Decide promotion / relegation before archiving this season");
  EXPECT_EQ(failureText(service.archive(kSeason4)), "Only a completed season can be archived");
  // The same four stages that unfinishedStages lists for Season 4. Without force the backend
  // counts them and refuses.
  EXPECT_EQ(failureText(service.transition(kSeason4, "completed")),
            "4 stages are not finished: force the completion with a reason");
  EXPECT_EQ(failureText(service.restoreArchive("12000000-0000-4000-8000-000000000001")),
            "This archive can no longer be restored");
  // The ceremony applies a movement once; the second apply is refused.
  run(SupabaseService::client().rpc("fn_apply_season_movement", QJsonObject{{"p_season_id", kSeason3}}));
  // Reads the state back through the service, so the refusals that follow are known to meet an
  // applied movement and not a pending one.
  EXPECT_EQ(await(service.seasonMovement(kSeason3)).state, "applied");
  EXPECT_EQ(failureText(SupabaseService::client().rpc("fn_apply_season_movement", QJsonObject{{"p_season_id", kSeason3}})),
            "Promotion / relegation of this season is already decided");
  EXPECT_EQ(failureText(service.skipMovement(kSeason3, "late")), "Promotion / relegation of this season is already decided");

  // Divisions the database's checks refuse change nothing.
  const qsizetype before = backend.table("divisions").size();
  // Each case spoils one rule of an otherwise valid division, for example a minimum roster of 13
  // against a maximum of 12.
  struct Case {
    const char* what;
    std::function<void(AdminDivision&)> change;
  } cases[] = {{"tier 0", [](AdminDivision& d) { d.tier = 0; }},
               {"negative spots", [](AdminDivision& d) { d.relegationSpots = -1; }},
               {"roster min above max", [](AdminDivision& d) { d.minRosterSize = 13; d.maxRosterSize = 12; }},
               {"rider window upside down", [](AdminDivision& d) { d.minRiderZrs = 600; d.maxRiderZrs = 500; }}};
  for (const Case& c : cases) {
    // A new division for each round, so the fault of one case does not leak into the next.
    AdminDivision d;
    d.name = QStringLiteral("Development");
    d.tier = 3;
    c.change(d);
    // The type matters: RestError means the request was sent and the backend refused it, unlike
    // the NaN prize pool, which fails before sending.
    EXPECT_THROW(await(service.saveDivision(kSeason6, d)), backend::RestError) << c.what;
  }
  EXPECT_EQ(backend.table("divisions").size(), before);
  AdminDivision fine;
  fine.name = QStringLiteral("  Development ");
  fine.tier = 3;
  fine.salaryCapCredits = 9000;
  await(service.saveDivision(kSeason6, fine));
  const QList<AdminDivision> saved = await(service.divisions(kSeason6));
  // Season 6 starts without divisions, so exactly one row also confirms that none of the four
  // refused ones was stored.
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0].name, "Development");
  EXPECT_EQ(saved[0].salaryCapCredits, 9000);

  // A hold really set stops a season from opening.
  EXPECT_EQ(await(service.setSeasonsOnHold(true, "Server move")).overdueStages, 0);
  EXPECT_EQ(await(service.seasonsOnHold()), true);
  EXPECT_EQ(failureText(service.transition(kSeason6, "pre_season")),
            "Seasons are on hold: lift the hold before opening pre-season");
}

TEST_F(SeasonAdminServiceTest, SomeoneWhoIsNoLeagueAdminIsRefusedEveryWriteAndTheAdminReads) {
  // Replaces the admin's session from SetUp; the calls below go out as this user.
  signInAs("manager@demo.qorvane.test");
  const QString refused = QStringLiteral("Only league admins can manage seasons");
  EXPECT_EQ(failureText(service.transition(kSeason6, "pre_season")), refused);
  EXPECT_EQ(failureText(service.skipMovement(kSeason3, "because")), refused);
  SeasonBasics basics;
  basics.id = kSeason6;
  basics.name = QStringLiteral("Season 6");
  EXPECT_EQ(failureText(service.saveSeason(basics)), refused);
  EXPECT_EQ(failureText(service.setSeasonsOnHold(true, "why")), refused);
  EXPECT_EQ(failureText(service.runStageTick()), refused);
  // Clears the refused writes above so that the count below covers only the archive read.
  backend.clearRequests();
  EXPECT_THROW(await(service.archives()), backend::RestError);
  // archives() reads a second time without the restorable column if the backend reports that
  // column as unknown. A refusal for lack of rights must not set off that second read.
  EXPECT_EQ(tableRequests("season_archives").size(), 1) << "a refusal is no missing column: no second read";
  EXPECT_THROW(await(service.seasonsWithConfig()), backend::RestError);
  EXPECT_EQ(seasonRow(kSeason6).value("status"), "registration");
}

TEST_F(SeasonAdminServiceTest, ACommittedWriteWithAnAnswerItCannotReadIsNoFailure) {
  QSignalSpy pings(&cache.changes(), &Notifier::changed);
  LogCapture logs;
  // The fake now answers the call successfully but with a string where an object is expected. The
  // write counts as done, so the caller gets an empty object and not an error that would invite a
  // second try.
  backend.setRpcResult("transition_season", QJsonValue(QStringLiteral("done")));
  EXPECT_EQ(await(service.transition(kSeason6, "pre_season")), QJsonObject());
  backend.setRpcResult("fn_admin_skip_season_movement", QJsonValue(QJsonArray{1}));
  const SeasonMovement skipped = await(service.skipMovement(kSeason3, " few teams "));
  // Nothing in the answer is usable, so state and reason are filled from the request, with the
  // reason trimmed as it was sent.
  EXPECT_EQ(skipped.state, "skipped");
  EXPECT_EQ(skipped.reason, "few teams");
  backend.setRpcResult("fn_admin_generate_calendar", QJsonObject{{"stages", "many"}});
  const CalendarPreview created = await(service.generateCalendar(kSeason6, CalendarTemplate{}, false));
  EXPECT_FALSE(created.dryRun);
  EXPECT_TRUE(created.rows.isEmpty());
  // A numeric id cannot be read as a season id.
  backend.setRpcResult("fn_admin_save_season", QJsonObject{{"id", 7}});
  SeasonBasics sent = await(service.seasonBasics(kSeason6));
  sent.name = QStringLiteral("Season Six");
  EXPECT_EQ(await(service.saveSeason(sent)), sent) << "read as what was sent, not as a new season";
  backend.setRpcResult("archive_season", QJsonObject{});
  EXPECT_EQ(await(service.archive(kSeason3)), QString());
  backend.setRpcResult("fn_admin_restart_season", QJsonValue(QJsonValue::Null));
  EXPECT_EQ(await(service.restartSeason(kSeason5, "clear", std::nullopt, false)), QJsonObject());
  // Six writes give seven signals because the restart signals twice, as in the first test.
  EXPECT_EQ(pings.count(), 7) << "each was committed and cleared the caches";
  EXPECT_TRUE(logs.contains(u"[SeasonAdminService] transition answer unreadable (read as empty)"));
  EXPECT_TRUE(logs.contains(u"[SeasonAdminService] saveSeason answer unreadable (read as empty)"));
  // An unreadable answer is logged as such, but no operation may be logged as failed, since each
  // write went through.
  EXPECT_FALSE(logs.contains(u"failed"));

  // A dry run changed nothing: an answer it cannot read fails it.
  backend.setRpcResult("fn_admin_generate_calendar", QJsonValue(QStringLiteral("preview")));
  // Nothing was committed here, so throwing is harmless, and an empty preview would mislead the
  // caller. The signal count stays at 7.
  EXPECT_THROW(await(service.generateCalendar(kSeason6, CalendarTemplate{}, true)), RecordFormatError);
  EXPECT_EQ(pings.count(), 7);
}

TEST_F(SeasonAdminServiceTest, ArchivesFallBackOnlyWhenTheRestorableColumnIsMissing) {
  const QList<QJsonObject> rows = await(service.archives());
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(archiveRestorable(rows[0])) << "newest first";
  EXPECT_FALSE(archiveRestorable(rows[1]));

  backend.clearRequests();
  // Only the first request fails, as the final 1 says, so the second read reaches the normal
  // table. The error names the absent column, which is the one case that triggers the fallback.
  backend.failWith("/rest/v1/season_archives", 400,
                   R"({"code": "42703", "message": "column season_archives.restorable does not exist"})", 1);
  const QList<QJsonObject> older = await(service.archives());
  EXPECT_EQ(tableRequests("season_archives").size(), 2);
  ASSERT_EQ(older.size(), 2);
  EXPECT_FALSE(older[0].contains("restorable")) << "the rows come without the mark";
  // With no mark to go by, a row is taken as restorable.
  EXPECT_TRUE(archiveRestorable(older[0])) << "a row without the mark is restorable";
  EXPECT_FALSE(tableRequests("season_archives").last().queryValue(u"select").contains("restorable"));

  backend.clearRequests();
  backend.failWith("/rest/v1/season_archives", 500, R"({"code": "XX000", "message": "the disk is full"})", 1);
  EXPECT_THROW(await(service.archives()), backend::RestError);
  // Only one failure was queued, so a second read would have succeeded. The exception together
  // with a single request shows that other errors are not retried.
  EXPECT_EQ(tableRequests("season_archives").size(), 1);
}

TEST_F(SeasonAdminServiceTest, TheMovementProposalNamesTeamsAndDivisions) {
  const QList<MovementLine> lines = await(service.movementProposal(kSeason3));
  ASSERT_EQ(lines.size(), 8);  // two moves, six teams staying put
  // Moves come before the teams that stay: Copper Valley goes up from Pro Tour to World Tour, and
  // Northgate Racing takes the way down.
  EXPECT_EQ(lines[0], (MovementLine{"Copper Valley", "Pro Tour", "World Tour", "promoted", 1}));
  EXPECT_EQ(lines[1].teamName, "Northgate Racing");
  EXPECT_EQ(lines[1].toDivision, "Pro Tour");

  backend.clearRequests();
  EXPECT_TRUE(await(service.movementProposal(kSeason6)).isEmpty());
  // Names are looked up in teams and divisions only when the proposal has rows to name.
  EXPECT_TRUE(tableRequests("teams").isEmpty() && tableRequests("divisions").isEmpty()) << "no rows, no reads";

  backend.setRpcResult("fn_propose_season_movement", json(R"([{"team_id": "nobody", "from_division_id": null}])"));
  const QList<MovementLine> unknown = await(service.movementProposal(kSeason3));
  // Gaps in a row are tolerated: an unknown team shows as a question mark, a null or absent
  // division as a dash, and an absent rank stays empty.
  EXPECT_EQ(unknown[0], (MovementLine{"?", "\u2014", "\u2014", "", std::nullopt}));
  // A team id of the wrong type is different from an unknown one: the row cannot be read, so the
  // whole call fails and is logged.
  backend.setRpcResult("fn_propose_season_movement", json(R"([{"team_id": 5}])"));
  LogCapture logs;
  EXPECT_THROW(await(service.movementProposal(kSeason3)), RecordFormatError);
  EXPECT_TRUE(logs.contains(u"[SeasonAdminService] movementProposal failed: "));
}

TEST_F(SeasonAdminServiceTest, TheLeagueClockAndTheHoldNeverFail) {
  const LeagueClock clock = await(service.leagueClock());
  EXPECT_EQ(clock.timezone, "Europe/London");
  EXPECT_EQ(clock.defaultLocalTime, "19:00");
  EXPECT_FALSE(clock.problem());
  EXPECT_EQ(await(service.seasonsOnHold()), false);
  // Two failures are queued, one for the clock's read and one for the hold's read further down.
  backend.failWith("/rest/v1/league_settings", 500, R"({"message": "boom"})", 2);
  const LeagueClock unread = await(service.leagueClock());
  EXPECT_EQ(unread.timezone, "Europe/Copenhagen");
  EXPECT_EQ(unread.defaultWeekday, 3);
  // The fallback clock is usable, but problem() tells the caller that these are not the league's
  // own settings.
  EXPECT_TRUE(unread.problem());
  // An unread hold is std::nullopt and not false, so a caller can tell unknown from not on hold.
  EXPECT_EQ(await(service.seasonsOnHold()), std::nullopt);
}

TEST_F(SeasonAdminServiceTest, TheDemoLeagueReadsAsTheSeasonScreensExpect) {
  const QList<SeasonBasics> seasons = await(service.seasonsWithConfig());
  QStringList statuses;
  for (const SeasonBasics& s : seasons) statuses << s.status;
  for (const char* status : {"registration", "pre_season", "active", "completed", "archived"})
    EXPECT_TRUE(statuses.contains(status)) << status;
  EXPECT_EQ(seasons.first().name, "Season 6") << "latest start first";
  const SeasonReadiness draft = await(service.seasonReadiness(kSeason6));
  EXPECT_FALSE(draft.ready);
  EXPECT_FALSE(draft.stepDone(BuilderStep::divisions));
  EXPECT_TRUE(draft.stepDone(BuilderStep::basics));
  EXPECT_TRUE(await(service.seasonReadiness(kSeason5)).opened());
  EXPECT_EQ(SeasonSetupCounts::fromAnswer(await(service.setupStatus(kSeason5))).text(),
            QString::fromUtf8("Setup \u00b7 2 divisions \u00b7 8 teams \u00b7 8 slates"));
  EXPECT_TRUE(await(service.seasonMovement(kSeason3)).isPending());
  EXPECT_EQ(await(service.stepUps(kSeason5)), (QList<SeasonStepUp>{{"World Tour", "Lakeside Watts"}}));
  backend.clearRequests();
  EXPECT_TRUE(await(service.stepUps(kSeason6)).isEmpty());
  // With no step-ups there is nothing to name, so the divisions are not read either.
  EXPECT_TRUE(tableRequests("divisions").isEmpty());
  const QList<AdminDivision> divisions = await(service.divisions(kSeason5));
  ASSERT_EQ(divisions.size(), 2);
  EXPECT_EQ(divisions[1].summary(), QString::fromUtf8("\u21911 \u21930 \u00b7 roster 5\u201312 \u00b7 rider ZRS \u2264 550.5 \u00b7 "
                                                      "team ZRS \u2264 2000 \u00b7 cap none \u00b7 prize 1500"));
  EXPECT_TRUE(await(service.unfinishedStages(kSeason4)).size() == 4);
  const QList<QJsonObject> all = await(service.allSeasons());
  ASSERT_FALSE(all.isEmpty());
  // Each season carries its stages as an array holding one object with the count. The newest
  // season has no stages yet, hence 0.
  EXPECT_EQ(all.first().value("stages").toArray().first().toObject().value("count"), 0);
  EXPECT_TRUE(await(service.getArchive("12000000-0000-4000-8000-000000000002")));
  // An unknown archive id gives an empty result instead of an error.
  EXPECT_FALSE(await(service.getArchive("12000000-0000-4000-8000-00000000ffff")));
  EXPECT_FALSE(await(service.calendarRoutes("mountainous", 10, 20)).isEmpty());
}

TEST_F(SeasonAdminServiceTest, OpeningPreSeasonPublishesThenMovesTheSeasonOrRefuses) {
  int published = 0;
  // Stands in for the real publishing step. The counter is captured by reference, so calls through
  // a copy of the publisher are counted as well.
  CalendarPublisher ready = [&published](QString, bool dryRun) -> QCoro::Task<CalendarPublishOutcome> {
    // Opening a season must publish for real, not as a dry run.
    EXPECT_FALSE(dryRun);
    ++published;
    co_return CalendarPublishOutcome{true, {}};
  };
  // The live builder API reaches the service through its global instance, so the fixture's service
  // is installed here and removed at the end of the test, before it is destroyed.
  SeasonAdminService::setInstanceForTesting(&service);
  SeasonBuilderApi api = SeasonBuilderApi::live(ready);
  // A season built far enough to open: the draft set up from Season 5.
  await(service.setupSeason(kSeason6, kSeason5));
  backend.clearRequests();
  await(api.openPreSeason(kSeason6));
  EXPECT_EQ(published, 1);
  EXPECT_EQ(lastArgs("transition_season"), json(R"({"p_season": "10000000-0000-4000-8000-000000000006",
      "p_new_status": "pre_season", "p_reason": "Season builder: open pre-season"})"));

  CalendarPublisher notReady = [](QString, bool) -> QCoro::Task<CalendarPublishOutcome> {
    co_return CalendarPublishOutcome{false, QStringLiteral("Stage 1: no route\nStage 2: not ready")};
  };
  backend.clearRequests();
  const SeasonBuilderApi refusing = SeasonBuilderApi::live(notReady);
  try {
    await(refusing.openPreSeason(kSeason5));
    // Reached only if nothing was thrown. ADD_FAILURE records the failure without throwing, so the
    // handler below does not swallow it.
    ADD_FAILURE() << "no refusal";
  } catch (const BuilderRefusal& e) {
    // One heading line plus one line for each of the two stages.
    EXPECT_EQ(e.message().split('\n').size(), 3);
    EXPECT_EQ(friendlyErrorText(e), QString::fromUtf8("Nothing published \u2014 fix these stages first:\nStage 1: no route\nStage 2: not ready"));
  }
  // Publishing comes first and its refusal ends the operation, so the season's status is never
  // asked to change.
  EXPECT_TRUE(rpcRequests("transition_season").isEmpty());

  // Each editor is tied to the season it was made for. Two made from the same API show that saving
  // through one reaches Season 6 and leaves Season 5 at two divisions.
  const DivisionsEditorApi five = api.divisionsEditor(kSeason5);
  const DivisionsEditorApi six = api.divisionsEditor(kSeason6);
  EXPECT_EQ(await(five.divisions()).size(), 2);
  AdminDivision extra;
  extra.name = QStringLiteral("Development");
  extra.tier = 3;
  await(six.saveDivision(extra));
  EXPECT_EQ(lastArgs("fn_admin_save_division").value("p_season"), kSeason6);
  EXPECT_EQ(await(five.divisions()).size(), 2);
  SeasonAdminService::setInstanceForTesting(nullptr);
}

// The local backend carries a season into the next one as a real one does:
// set-up after an applied promotion / relegation places each team in the
// division the movement gave it, generated stages race in every division of
// their season, and a published stage no longer counts as a draft.
TEST_F(SeasonAdminServiceTest, TheLocalBackendCarriesAnAppliedMovementAndPublishesGeneratedStages) {
  // Finds the team's enrollment in the season and translates its division id into a tier. It
  // returns 0 if there is none, which cannot be mistaken for a real tier because the backend
  // refuses tier 0.
  const auto tierOf = [this](const QString& season, const QString& team) {
    QHash<QString, int> tiers;
    for (const QJsonValue& d : backend.table("divisions")) tiers.insert(d["id"].toString(), d["tier"].toInt());
    for (const QJsonValue& e : backend.table("team_division_enrollments"))
      if (e["season_id"].toString() == season && e["team_id"].toString() == team)
        return tiers.value(e["division_id"].toString());
    return 0;
  };
  const QString copperValley = QStringLiteral("30000000-0000-4000-8000-000000000005");
  const QString northgate = QStringLiteral("30000000-0000-4000-8000-000000000004");
  // The target season comes first and the source second. Season 6 has no divisions of its own, so
  // it gets Season 5's two tiers for the teams to be placed in.
  await(service.copyDivisions(kSeason6, kSeason5));
  // Pending: nothing is placed; applied: up goes up and down goes down.
  EXPECT_EQ(failureText(service.setupSeason(kSeason6, kSeason3)),
            "Decide promotion / relegation of the previous season first");
  await(SupabaseService::client().rpc(QStringLiteral("fn_apply_season_movement"), QJsonObject{{"p_season_id", kSeason3}}));
  const QJsonObject setUp = await(service.setupSeason(kSeason6, kSeason3));
  // All eight teams of the proposal are placed: the two that move and the six that stay.
  EXPECT_EQ(setUp.value("enrollments_created").toInt(), 8);
  EXPECT_EQ(setUp.value("teams_unplaced").toInt(), 0);
  EXPECT_EQ(tierOf(kSeason6, copperValley), 1);
  EXPECT_EQ(tierOf(kSeason6, northgate), 2);
  EXPECT_EQ(tierOf(kSeason6, QStringLiteral("30000000-0000-4000-8000-000000000001")), 1) << "stayed put";
  // A season without a movement keeps its teams' own tiers (Season 5 from Season 4).
  EXPECT_EQ(tierOf(kSeason5, northgate), 1);

  const CalendarTemplate calendar =
      initialCalendarTemplate(await(service.seasonBasics(kSeason6)), {}, await(service.leagueClock()));
  await(service.generateCalendar(kSeason6, calendar, false));
  // These ids are kept to the end of the test, where they identify the stages that the replacement
  // calendar removed.
  QStringList stages;
  for (const QJsonValue& st : backend.table("stages"))
    if (st["season_id"].toString() == kSeason6) stages << st["id"].toString();
  ASSERT_EQ(stages.size(), 8);
  for (const QString& id : stages) {
    QStringList categories;
    for (const QJsonValue& m : backend.table("stage_divisions"))
      if (m["stage_id"].toString() == id) categories << m["zp_category"].toString();
    // Season 6 has two divisions, so each stage has exactly two league races, one in each
    // category.
    EXPECT_EQ(categories, QStringList({"A", "B"})) << "one league race per division";
  }
  // Asks the backend anew on each call, so the same check can be made before publishing, after it
  // and after the replacement. A readiness answer without this check counts as not published.
  const auto published = [&] {
    for (const SeasonReadinessCheck& c : await(service.seasonReadiness(kSeason6)).checks)
      if (c.key == u"published") return c.ok;
    return false;
  };
  EXPECT_FALSE(published());
  for (const QString& id : stages)
    await(SupabaseService::client().rpc(QStringLiteral("fn_admin_publish_stage"), QJsonObject{{"p_stage", id}}));
  EXPECT_TRUE(published());
  EXPECT_TRUE(await(service.seasonReadiness(kSeason6)).canOpen);
  // Replacing the calendar takes the old stages' league races with them.
  await(service.generateCalendar(kSeason6, calendar, false, true));
  QSet<QString> live;
  for (const QJsonValue& st : backend.table("stages")) live.insert(st["id"].toString());
  qsizetype mapped = 0;
  for (const QJsonValue& m : backend.table("stage_divisions")) {
    EXPECT_TRUE(live.contains(m["stage_id"].toString())) << "no league race of a removed stage";
    // The comparison adds 1 for every league race that still points to one of the eight old
    // stages, so 0 at the end means none survived.
    for (const QString& id : stages) mapped += m["stage_id"].toString() == id;
  }
  EXPECT_EQ(mapped, 0);
  EXPECT_FALSE(published()) << "the new stages are drafts";
}

}  // namespace
}  // namespace qor::test
