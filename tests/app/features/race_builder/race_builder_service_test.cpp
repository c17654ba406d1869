// The race builder service against the local backend, whose procedures hold
// the hosted backend's gates: what each call sends, what a refusal reads
// as, and how an answer of an odd shape is taken after a committed write.
#include "app/core/errors/error_texts.h"
#include "app/features/race_builder/services/race_builder_service.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_race_builder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace qor {
namespace {

// Fixed present moment for these tests. SetUp sets the clock to it and the seeded race dates are
// offsets from it, so s1 is a week past and s2 a week ahead on whatever day the tests run.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
const QString kSeason = QStringLiteral("season-1");

// Gives UTC text with milliseconds, so kNow becomes "2026-03-01T12:00:00.000Z". The save test
// expects p_race_date in the same form.
QString iso(const QDateTime& t) {
  return t.toUTC().toString(Qt::ISODateWithMs);
}

// Seeds a small league and signs in a user who holds no admin role yet. A test that needs the
// gates open calls makeAdmin() itself; the refusal test relies on not doing so. Rows are seeded
// out of order on purpose, so that an expected order can only come from the read's own sorting.
class RaceBuilderServiceTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    clock.setNow(fromDateTime(kNow));
    test::installFakeRaceBuilder(backend);
    userId = signIn();
    // The archived season has the latest start date of the three. A read that sorted by start date
    // without leaving archived seasons out would put it first, so the two-item list expected later
    // covers both filter and order.
    backend.setTable("seasons", QJsonArray{
        QJsonObject{{"id", kSeason}, {"name", "Season 4"}, {"status", "active"}, {"start_date", "2026-02-01"}},
        QJsonObject{{"id", "old"}, {"name", "Season 3"}, {"status", "completed"}, {"start_date", "2025-09-01"}},
        QJsonObject{{"id", "gone"}, {"name", "Season 1"}, {"status", "archived"}, {"start_date", "2026-06-01"}}});
    // Tier 2 stands before tier 1 here, so the expected order d1, d2 cannot be the order of
    // insertion.
    backend.setTable("divisions", QJsonArray{QJsonObject{{"id", "d2"}, {"season_id", kSeason}, {"name", "Continental"}, {"tier", 2}},
                                             QJsonObject{{"id", "d1"}, {"season_id", kSeason}, {"name", "Pro"}, {"tier", 1}}});
    backend.setTable("stages", QJsonArray{stage("s2", 2, kNow.addDays(7)), stage("s1", 1, kNow.addDays(-7))});
    // The event id is stored as the number 991, while the stage read is expected to hand it on as
    // the text "991".
    backend.setTable("stage_divisions", QJsonArray{QJsonObject{{"id", "m1"}, {"stage_id", "s1"}, {"division_id", "d1"},
                                                               {"zp_category", "A"}, {"zwift_event_id", 991}}});
    // Bo has no Zwift id and an underscore in the name, which the linking test needs for its
    // search. The signed-in user has a rider row too, so an empty search finds three riders.
    backend.setTable("riders", QJsonArray{QJsonObject{{"id", "ann"}, {"display_name", "Ann Berg"}, {"zwift_id", 111}},
                                          QJsonObject{{"id", "bo"}, {"display_name", "Bo_Lind"}, {"zwift_id", QJsonValue()}},
                                          QJsonObject{{"id", userId}, {"display_name", "Admin"}}});
  }
  // Builds a full stage row. The status follows from the date: a race before kNow is "completed",
  // any other "upcoming". published_at is always set, so a seeded stage is never a draft unless a
  // test changes it.
  static QJsonObject stage(const char* id, int number, const QDateTime& race) {
    return QJsonObject{{"id", id},
                       {"season_id", kSeason},
                       {"stage_number", number},
                       {"name", QStringLiteral("Route %1").arg(number)},
                       {"status", race < kNow ? "completed" : "upcoming"},
                       {"race_date", iso(race)},
                       {"published_at", iso(kNow.addDays(-20))},
                       {"route_name", "Volcano Circuit"},
                       // Every column the builder reads, as the table has them.
                       {"stage_type", "flat"},
                       {"lineup_deadline", QJsonValue()},
                       {"world", "Watopia"},
                       {"distance_km", 24.1},
                       {"elevation_m", 180},
                       {"laps", 1},
                       {"route_url", QJsonValue()},
                       {"description", QJsonValue()},
                       {"zwiftpower_event_id", QJsonValue()},
                       {"no_results", false},
                       {"scored_at", QJsonValue()},
                       {"cancelled_at", QJsonValue()},
                       {"cancel_reason", QJsonValue()},
                       {"route_id", QJsonValue()}};
  }
  // Gives the signed-in user the league-wide admin role. Call it before the service call whose
  // gate should open.
  void makeAdmin() {
    backend.setTable("rider_roles", QJsonArray{QJsonObject{{"rider_id", userId}, {"scope_type", "league"}, {"role", "admin"}}});
  }
  // Returns the JSON body of the latest call of the procedure. At least one call must have been
  // sent, because last() on an empty list is not allowed.
  QJsonObject lastArgs(const char* procedure) {
    return rpcRequests(QString::fromLatin1(procedure)).last().json().toObject();
  }
  // Runs the task to its end and returns what it threw, or null when it succeeded, so
  // EXPECT_TRUE(failure(...)) reads as "this must fail". The value of a successful task is
  // dropped.
  template <class T>
  std::exception_ptr failure(QCoro::Task<T> task) {
    try {
      // A QCoro task can be moved but not copied, hence the move into await.
      await(std::move(task));
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }
  RaceBuilderService& service = RaceBuilderService::instance();
  QString userId;
};

TEST_F(RaceBuilderServiceTest, TableReadsSendTheirColumnsAndReadTheRowsInOrder) {
  makeAdmin();
  QStringList seasons;
  for (const BuilderSeason& s : await(service.seasons())) seasons << s.id;
  EXPECT_EQ(seasons, (QStringList{kSeason, "old"}));
  QStringList divisions;
  for (const BuilderDivision& d : await(service.divisions(kSeason))) divisions << d.id;
  EXPECT_EQ(divisions, (QStringList{"d1", "d2"}));

  // One result is linked to a rider and the other is not. Both must count, so stage s1 is expected
  // to report 2.
  backend.setTable("stage_results", QJsonArray{QJsonObject{{"id", "r1"}, {"stage_id", "s1"}, {"rider_id", "ann"}},
                                               QJsonObject{{"id", "r2"}, {"stage_id", "s1"}, {"rider_id", QJsonValue()}}});
  const QList<BuilderStage> stages = await(service.stages(kSeason));
  ASSERT_EQ(stages.size(), 2);
  EXPECT_EQ(stages[0].id, "s1");
  EXPECT_EQ(stages[0].resultCount, 2);
  ASSERT_EQ(stages[0].mappings.size(), 1);
  EXPECT_EQ(stages[0].mappings[0].zwiftEventId, "991");
  EXPECT_TRUE(stages[1].mappings.isEmpty());
  const test::FakeRequest read = tableRequests("stages").last();
  // The text is compared whole, so a column added to the read must be added here and to the rows
  // built by stage(). The embedded stage_divisions and stage_results(count) bring each stage's
  // mappings and result count in this one request, with no further read per stage.
  EXPECT_EQ(read.queryValue(u"select"),
            "id,season_id,stage_number,name,stage_type,race_date,lineup_deadline,world,route_name,distance_km,elevation_m,"
            "laps,route_url,description,zwiftpower_event_id,status,no_results,scored_at,cancelled_at,cancel_reason,route_id,"
            "published_at,stage_divisions(division_id,zp_category,zp_event_id,zwift_event_id,zwift_event_url),"
            "stage_results(count)");
  EXPECT_EQ(read.queryValue(u"order"), "stage_number.asc.nullslast");

  // Positions run backwards: u0 finishes 230th and u229 first. Sorting by position must therefore
  // turn the list round before it is cut to 200, or the first row would not be position 1.
  QJsonArray rows;
  for (int i = 0; i < 230; ++i)
    rows.append(QJsonObject{{"id", QStringLiteral("u%1").arg(i)}, {"stage_id", "s1"}, {"rider_id", QJsonValue()},
                            {"finish_position", 230 - i}, {"rider_name", "  "}, {"zwift_id", QJsonValue()},
                            {"raw_data", QJsonValue()}});
  // Position 0 would sort ahead of every other row. Finding position 1 first proves that a row
  // with a rider is filtered out.
  rows.append(QJsonObject{{"id", "linked"}, {"stage_id", "s1"}, {"rider_id", "ann"}, {"finish_position", 0}});
  backend.setTable("stage_results", rows);
  const QList<UnlinkedResult> unlinked = await(service.unlinkedResults("s1"));
  ASSERT_EQ(unlinked.size(), 200);
  EXPECT_EQ(unlinked.first().finishPosition, 1);
  EXPECT_EQ(unlinked.first().riderName, "Unknown rider");
  EXPECT_FALSE(unlinked.first().canLink());
}

// Plain table reads throw to the caller and leave the log alone. The console and the writes
// differ: they log a line of their own before they fail.
TEST_F(RaceBuilderServiceTest, AFailedTableReadPassesOnWithoutALogLine) {
  LogCapture logs;
  backend.failWith("/rest/v1/seasons", 500, R"({"code":"XX000","message":"boom"})");
  EXPECT_TRUE(failure(service.seasons()));
  EXPECT_TRUE(logs.lines().isEmpty()) << logs.lines().join('\n').toStdString();
  // The fault must go before the next read, so that the failure below comes from the shape of the
  // row and not from the server.
  backend.clearFaults();
  // The tier is text instead of a number and the name is absent. Such a row makes the whole read
  // fail; it is not skipped in silence.
  backend.setTable("divisions", QJsonArray{QJsonObject{{"id", "d"}, {"season_id", kSeason}, {"tier", "1"}}});
  EXPECT_TRUE(failure(service.divisions(kSeason)));
}

// makeAdmin() is left out here, so each call meets the gate of its procedure. The console stands
// in the list although it only reads, because it is gated and logged in the same way.
TEST_F(RaceBuilderServiceTest, EveryWriteOfANonAdminIsRefusedWithTheServersWords) {
  LogCapture logs;
  StageDraft draft;
  draft.seasonId = kSeason;
  draft.name = QStringLiteral("New");
  draft.raceStart = kNow.addDays(3);
  // Each word is the method name as it appears in the log line. The lambdas hold the draft and the
  // fixture by reference and start the call only when run, so one call is made per turn of the
  // loop.
  const struct {
    const char* word;
    std::function<std::exception_ptr()> run;
  } writes[] = {
      {"console", [&] { return failure(service.console(kSeason)); }},
      {"saveStage", [&] { return failure(service.saveStage(draft)); }},
      {"publishStage", [&] { return failure(service.publishStage("s2")); }},
      {"unpublishStage", [&] { return failure(service.unpublishStage("s2")); }},
      {"publishCalendar", [&] { return failure(service.publishCalendar(kSeason)); }},
      {"cancelStage", [&] { return failure(service.cancelStage("s2", "rain")); }},
      {"deleteStage", [&] { return failure(service.deleteStage("s2")); }},
      {"shiftSchedule", [&] { return failure(service.shiftSchedule(kSeason, 7)); }},
      {"markNoResults", [&] { return failure(service.markNoResults("s1", true)); }},
      {"requestResultsFetch", [&] { return failure(service.requestResultsFetch("s1", "d1")); }},
      {"uploadResults", [&] { return failure(service.uploadResults("s1", QStringLiteral("d1"), QJsonObject{})); }},
      {"linkRider", [&] { return failure(service.linkRider("bo", 222)); }},
  };
  // Taken before the loop and compared after it: a refusal must come before anything is changed,
  // not after part of the work.
  const QJsonArray stagesBefore = backend.table("stages");
  for (const auto& w : writes) {
    SCOPED_TRACE(w.word);
    const std::exception_ptr error = w.run();
    // Stops at the first call that is let through, since the text below cannot be read from a null
    // error.
    ASSERT_TRUE(error);
    EXPECT_EQ(friendlyErrorText(error), "Only a league admin can do this.");
    EXPECT_TRUE(logs.contains(QString(QStringLiteral("[RaceBuilderService] ") + QLatin1StringView(w.word) + QStringLiteral(" failed: "))));
  }
  EXPECT_EQ(backend.table("stages"), stagesBefore);
  // linkRider has two steps. When setting the id is refused, the step that links past results must
  // not be sent at all.
  EXPECT_TRUE(rpcRequests("fn_admin_link_past_results").isEmpty());
}

// Covers the way from draft to request and back: what is trimmed, what goes as null, and what the
// stored stage looks like when it is read again.
TEST_F(RaceBuilderServiceTest, SavingANewStageSendsItsSixteenParameters) {
  makeAdmin();
  StageDraft draft;
  draft.seasonId = kSeason;
  draft.name = QStringLiteral("  Alpe du Zwift ");
  draft.stageType = QStringLiteral("mountainous");
  // The start is handed over in local time on purpose. It must arrive as 18:30 UTC in any time
  // zone the test runs in, which fails if the service writes the local time unconverted.
  draft.raceStart = QDateTime(QDate(2026, 3, 4), QTime(18, 30), Qt::UTC).toLocalTime();
  // A world of blanks is trimmed to nothing and must be sent as null, not as an empty text.
  draft.world = QStringLiteral("  ");
  draft.routeName = QStringLiteral(" Road to Sky ");
  draft.laps = 1;
  draft.zwiftpowerEventId = 4512345;
  // The category has blanks around it and the event link is unset. The first must arrive as "A",
  // the second as an explicit null in the mapping object.
  draft.mappings = {StageMapping{"d1", " A ", std::nullopt, QStringLiteral("77"), std::nullopt}};
  const std::optional<QString> id = await(service.saveStage(draft));
  ASSERT_TRUE(id);
  const QJsonObject sent = lastArgs("fn_admin_save_stage");
  // Unset values still travel as keys holding null, so the count stays at sixteen however little
  // of the draft is filled in.
  EXPECT_EQ(sent.size(), 16);
  // A null stage id asks for a new stage. The number is left open as well, and the backend gives
  // the next one: 3, after the seeded 1 and 2.
  EXPECT_TRUE(sent.value("p_stage").isNull());
  EXPECT_TRUE(sent.value("p_stage_number").isNull());
  EXPECT_EQ(sent.value("p_name"), "Alpe du Zwift");
  EXPECT_EQ(sent.value("p_race_date"), "2026-03-04T18:30:00.000Z");
  EXPECT_TRUE(sent.value("p_lineup_deadline").isNull());
  EXPECT_TRUE(sent.value("p_world").isNull());
  EXPECT_EQ(sent.value("p_route_name"), "Road to Sky");
  EXPECT_EQ(sent.value("p_zwiftpower_event_id"), 4512345);
  EXPECT_EQ(sent.value("p_divisions"),
            (QJsonArray{QJsonObject{{"division_id", "d1"}, {"zp_category", "A"}, {"zwift_event_id", "77"}, {"zwift_event_url", QJsonValue()}}}));

  const QList<BuilderStage> stages = await(service.stages(kSeason));
  ASSERT_EQ(stages.size(), 3);
  EXPECT_EQ(stages.last().id, *id);
  EXPECT_EQ(stages.last().stageNumber, 3);
  EXPECT_TRUE(stages.last().isDraft());
  EXPECT_EQ(stages.last().mappings.first().zpCategory, "A");
}

// By the time an answer is read the write has been committed. Throwing would tell the user that it
// failed and invite a second write, so an unreadable answer gives an empty result and, as the save
// shows, a log line.
TEST_F(RaceBuilderServiceTest, AnOddAnswerAfterACommittedWriteIsLoggedAndReadAsEmpty) {
  makeAdmin();
  LogCapture logs;
  // An object where the id is expected as text. The caller gets no id, and the log line names the
  // kind of value that came instead.
  backend.setRpcResult("fn_admin_save_stage", QJsonObject{{"id", "s9"}});
  StageDraft draft;
  draft.seasonId = kSeason;
  draft.name = QStringLiteral("X");
  EXPECT_EQ(await(service.saveStage(draft)), std::nullopt);
  EXPECT_TRUE(logs.contains(u"[RaceBuilderService] saveStage answered an object; read as empty"));

  backend.setRpcResult("fn_admin_publish_stage", QJsonValue("done"));
  EXPECT_EQ(await(service.publishStage("s2")).message(), "Published");
  // A count sent as text is not converted: "12" does not become 12. The result equals a default
  // one, so no half-read answer reaches the caller.
  backend.setRpcResult("fn_admin_publish_stage", QJsonObject{{"notified", "12"}});
  EXPECT_EQ(await(service.publishStage("s2")), PublishResult());

  // The result still says ok, because the publish itself went through; only its figures are
  // unknown.
  backend.setRpcResult("fn_admin_publish_calendar", QJsonArray{});
  const CalendarPublishResult published = await(service.publishCalendar(kSeason));
  EXPECT_TRUE(published.ok);
  EXPECT_EQ(published.message(), "Calendar published");
  // A trial run wrote nothing: its odd answer is a failure.
  logs.clear();
  EXPECT_TRUE(failure(service.publishCalendar(kSeason, true)));
  EXPECT_TRUE(logs.contains(u"[RaceBuilderService] publishCalendar failed: "));

  // The text "3" gives no count, whereas the number 3.0 is read as 3 in the next test.
  backend.setRpcResult("fn_admin_shift_schedule", QJsonValue("3"));
  EXPECT_EQ(await(service.shiftSchedule(kSeason, 1)), std::nullopt);
  // "yes" is not a boolean, so the answer is unread. ok stays true for the committed upload, and
  // answerUnread tells the caller that the figures mean nothing.
  backend.setRpcResult("fn_admin_ingest_stage_results", QJsonObject{{"ok", "yes"}});
  const IngestResult upload = await(service.uploadResults("s1", std::nullopt, QJsonObject{}));
  EXPECT_TRUE(upload.ok);
  EXPECT_TRUE(upload.answerUnread);
  backend.setRpcResult("fn_admin_request_results_fetch", QJsonValue());
  EXPECT_EQ(await(service.requestResultsFetch("s1", "d1")), FetchRequest());

  // The console is a read: an odd answer fails after its log line.
  logs.clear();
  backend.setRpcResult("fn_admin_stage_console", QJsonValue("console"));
  EXPECT_TRUE(failure(service.console(kSeason)));
  EXPECT_TRUE(logs.contains(u"[RaceBuilderService] console failed: "));
}

TEST_F(RaceBuilderServiceTest, ShiftingCancellingAndTheCalendarSendTheirParameters) {
  makeAdmin();
  // The plural stays even for one day; the text is a parameter for the backend, not something
  // shown to the user.
  EXPECT_EQ(shiftIntervalParam(1), "1 days");
  EXPECT_EQ(await(service.shiftSchedule(kSeason, -1)), 1);  // only the stage still ahead moves
  EXPECT_EQ(lastArgs("fn_admin_shift_schedule").value("p_by"), "-1 days");
  backend.setRpcResult("fn_admin_shift_schedule", 3.0);
  EXPECT_EQ(await(service.shiftSchedule(kSeason, 7)), 3);

  QString longReason = QStringLiteral("  ");
  // A flag is two code points of two UTF-16 units each, so 600 flags are 2400 units. The limit
  // counts 500 visible characters, which leaves 2000 units. The leading blanks must go before the
  // cut: counted in, they would leave 498 flags and 1994 units.
  for (int i = 0; i < 600; ++i) longReason += QStringLiteral("🇸🇪");
  await(service.cancelStage("s2", longReason));
  const QString sent = lastArgs("fn_admin_cancel_stage").value("p_reason").toString();
  EXPECT_EQ(sent.size(), 500 * 4);  // 500 flags, none cut in two
  await(service.cancelStage("s1", "  Zwift is down  "));
  EXPECT_EQ(lastArgs("fn_admin_cancel_stage").value("p_reason"), "Zwift is down");
  // Depends on the cancel just above having gone through; the same stage cannot be cancelled
  // twice.
  EXPECT_EQ(friendlyErrorText(failure(service.cancelStage("s1", "again"))), "The stage is already cancelled");

  // Leaves one stage without a division, so the calendar has exactly one reason not to be ready.
  backend.setTable("stages", QJsonArray{stage("s3", 3, kNow.addDays(14))});
  backend.setTable("stage_divisions", QJsonArray{});
  const CalendarPublishResult trial = await(service.publishCalendar(kSeason, true));
  EXPECT_EQ(lastArgs("fn_admin_publish_calendar").value("p_dry_run"), true);
  // A calendar that is not ready is an ordinary answer with ok false and its reasons, not an
  // exception.
  EXPECT_FALSE(trial.ok);
  EXPECT_EQ(trial.notReadyText(), "Stage 3: No division is mapped");
  backend.setTable("stage_divisions", QJsonArray{QJsonObject{{"stage_id", "s3"}, {"division_id", "d1"}, {"zp_category", "A"}}});
  const CalendarPublishResult real = await(service.publishCalendar(kSeason));
  EXPECT_EQ(lastArgs("fn_admin_publish_calendar").value("p_dry_run"), false);
  EXPECT_TRUE(real.ok);
  EXPECT_EQ(real.announced, 1);
  // The publish can be passed around as a plain function, without the service object. After the
  // real publish above nothing is left to announce, so this trial counts 0.
  const RaceBuilderService::PublishCalendarFn asValue = RaceBuilderService::publishCalendarFunction();
  EXPECT_EQ(await(asValue(kSeason, true)).toAnnounce, 0);
}

// Linking sets the rider's Zwift id first and then links the past results that carry it. The
// second step can fail after the first has been committed, and the outcome must keep these cases
// apart.
TEST_F(RaceBuilderServiceTest, LinkingTellsAPartialLinkFromAFullOne) {
  makeAdmin();
  // The blanks around the text are dropped and case is ignored, so "_lind" finds "Bo_Lind".
  const QList<LinkCandidate> found = await(service.searchRiders(" _lind "));
  ASSERT_EQ(found.size(), 1);  // "_" is a letter here, not a wildcard
  EXPECT_EQ(found.first(), (LinkCandidate{"bo", "Bo_Lind", std::nullopt}));
  EXPECT_EQ(await(service.searchRiders("")).size(), 3);

  // Two unlinked rows in different stages carry the id that Bo is about to get. Linking goes by
  // Zwift id across stages, hence "2 results linked".
  backend.setTable("stage_results", QJsonArray{QJsonObject{{"id", "r1"}, {"stage_id", "s1"}, {"zwift_id", 222}, {"rider_id", QJsonValue()}},
                                               QJsonObject{{"id", "r2"}, {"stage_id", "s2"}, {"zwift_id", 222}, {"rider_id", QJsonValue()}}});
  const RiderLinkOutcome full = await(service.linkRider("bo", 222));
  EXPECT_TRUE(full.complete());
  EXPECT_EQ(full.message("Bo_Lind", 222), "Bo_Lind now has Zwift id 222: 2 results linked. They re-score on the next stage tick.");
  EXPECT_EQ(lastArgs("fn_admin_link_past_results"), (QJsonObject{{"p_rider", "bo"}, {"p_zwift_id", 222}}));

  // Another rider already holds the id: the first step refuses, the second never runs.
  const qsizetype linkCalls = rpcRequests("fn_admin_link_past_results").size();
  EXPECT_EQ(friendlyErrorText(failure(service.linkRider("ann", 222))), "That Zwift id belongs to another rider");
  EXPECT_EQ(rpcRequests("fn_admin_link_past_results").size(), linkCalls);

  // The id is set, linking the past results fails: the screen can say so.
  LogCapture logs;
  backend.rpcError("fn_admin_link_past_results", 400, "P0001", "results are locked while the stage is scored");
  const RiderLinkOutcome partial = await(service.linkRider("ann", 333));
  EXPECT_FALSE(partial.complete());
  // The server's message starts in lower case and is shown with a capital letter behind the
  // service's own words.
  EXPECT_EQ(partial.message("Ann Berg", 333),
            "Zwift id set, but past results were not linked: Results are locked while the stage is scored");
  EXPECT_EQ(backend.table("riders")[0].toObject().value("zwift_id"), 333);
  EXPECT_TRUE(logs.contains(u"[RaceBuilderService] linkPastResults failed: "));

  // The second step went through but its answer is no count. The outcome is complete, with linked
  // left unset so that no false figure is shown.
  backend.setRpcResult("fn_admin_link_past_results", QJsonValue("ok"));
  const RiderLinkOutcome unread = await(service.linkRider("ann", 333));
  EXPECT_TRUE(unread.complete());
  EXPECT_EQ(unread.linked, std::nullopt);
}

TEST_F(RaceBuilderServiceTest, AResultsFileIsMeasuredBeforeItIsReadAndUploadedUnchanged) {
  makeAdmin();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Writes a file and returns its path. The file object closes as the helper returns, which
  // flushes the bytes before the caller reads them.
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  // Returns the text of a ResultsFileError, or an empty string when the file is read without one.
  // Any other exception passes through and fails the test.
  const auto message = [](const QString& path) {
    try {
      readResultsFile(path);
    } catch (const ResultsFileError& e) {
      return e.message();
    }
    return QString();
  };
  QFile big(dir.filePath("big.json"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(kResultsFileMaxBytes + 1));  // sparse: nothing is written
  big.close();
  // The file is one byte over the limit and holds no JSON. Reading it first would give the "not
  // valid JSON" text, so this text shows that the size is checked before the content.
  EXPECT_EQ(message(big.fileName()), "That file is too large: a results file can be at most 20 MB");
  // The byte e9 is an accented letter in Latin-1 but not valid UTF-8 in this place, and JSON must
  // be UTF-8.
  EXPECT_EQ(message(write("latin1.json", QByteArray("{\"name\": \"\xe9\"}"))), "That file is not valid JSON");
  EXPECT_EQ(message(write("broken.json", "{\"data\": [")), "That file is not valid JSON");
  EXPECT_EQ(message(dir.filePath("missing.json")), "That file could not be read");
  // An empty file is no error but gives no value, so the caller has to check before using the
  // result. A bare number is accepted as a payload, since only the syntax is judged here.
  EXPECT_EQ(readResultsFile(write("empty.json", "")), std::nullopt);
  EXPECT_EQ(readResultsFile(write("scalar.json", " 5 ")), QJsonValue(5));

  // One row for each case: Ann's own id 111, a guest's id 555, the same id again, and a row
  // without an id.
  const QJsonValue payload = *readResultsFile(write(
      "stage.json", R"({"category": "A", "data": [{"zwid": 111, "name": "Ann B", "pos": 1},
                                                  {"zwid": 555, "name": "Guest", "pos": 2},
                                                  {"zwid": 555, "name": "Guest again", "pos": 3},
                                                  {"name": "No id", "pos": 4}]})"));
  const IngestResult result = await(service.uploadResults("s1", QStringLiteral("d1"), payload));
  EXPECT_EQ(lastArgs("fn_admin_ingest_stage_results").value("p_payload"), payload);
  EXPECT_TRUE(result.ok);
  // The figures overlap. 2 new and 2 skipped make up the 4 rows, while 1 linked and 2 unassigned
  // include a row that was skipped. Only two rows are stored: Ann's and the first one for 555.
  EXPECT_EQ(result.message(), "4 results uploaded (category A) · 2 new, 0 updated · 1 linked, 2 unassigned · "
                              "2 skipped (no valid or a repeated Zwift id). They are scored on the next stage tick.");
  const QList<UnlinkedResult> unlinked = await(service.unlinkedResults("s1"));
  ASSERT_EQ(unlinked.size(), 1);
  EXPECT_EQ(unlinked.first().zwiftId, 555);
  // The category stands once at the top of the file, not in its rows, and is carried over to the
  // stored row.
  EXPECT_EQ(unlinked.first().category, "A");

  const StageConsole console = await(service.console(kSeason));
  const StageConsoleInfo info = *console.info("s1");
  // The console keeps the figures of the last upload for a division, here 4 rows, apart from the
  // number of results stored for the stage, which is 2.
  EXPECT_EQ(info.lastFor(QStringLiteral("d1"))->summary(), "4 rows · 1 linked · 2 unassigned · 2 skipped");
  EXPECT_EQ(info.results.rows, 2);
  // The order of these two calls matters: the first makes the request, the second finds it still
  // open and reports it as existing.
  EXPECT_EQ(await(service.requestResultsFetch("s1", "d1")).existing, false);
  EXPECT_EQ(await(service.requestResultsFetch("s1", "d1")).existing, true);
}

}  // namespace
}  // namespace qor
