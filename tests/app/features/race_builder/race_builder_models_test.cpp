// The race builder's records read the backend's rows strictly: absent keys
// take their defaults, a wrong JSON type fails the whole record, numbers are
// truncated and range-checked, and the texts they build read as the admin
// screens show them.
#include "app/core/utils/record_format_error.h"
#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/models/race_console_models.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <limits>

namespace qor {
namespace {

// Text that does not parse gives an empty object and no error, so a typo in a literal would
// quietly test the defaults instead.
QJsonObject obj(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Supplies the two ids so that a case only spells out the keys it is about. Keys in extra replace
// those already in the row.
QJsonObject stageRow(QJsonObject extra = {}) {
  QJsonObject row{{"id", "s1"}, {"season_id", "season"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

TEST(RaceBuilderRecords, StageRowsReadTheirDefaultsAndRefuseWrongTypes) {
  // Each case is merged into stageRow() and read by BuilderStage::fromMap(); the name appears in
  // the failure trace.
  const struct {
    const char* name;
    const char* extra;
    std::function<void(const BuilderStage&)> check;
  } reads[] = {
      {"absent laps and number", "{}",
       [](const BuilderStage& s) {
         // Laps default to 1 while the other counts start at 0. The stage is a draft because it
         // has no published_at.
         EXPECT_EQ(s.laps, 1);
         EXPECT_EQ(s.stageNumber, 0);
         EXPECT_EQ(s.name, "Stage");
         EXPECT_EQ(s.stageType, "flat");
         EXPECT_EQ(s.status, "upcoming");
         EXPECT_EQ(s.resultCount, 0);
         EXPECT_TRUE(s.isDraft());
       }},
      {"empty name kept", R"({"name": ""})", [](const BuilderStage& s) { EXPECT_EQ(s.name, ""); }},
      {"markup kept as text", R"({"name": "A <b>B</b>", "cancel_reason": "<img src=x>"})",
       [](const BuilderStage& s) {
         EXPECT_EQ(s.name, "A <b>B</b>");
         EXPECT_EQ(s.cancelReason, "<img src=x>");
       }},
      {"real stage number truncated", R"({"stage_number": 4.9, "laps": -2.5})",
       [](const BuilderStage& s) {
         // Truncation goes toward zero: 4.9 becomes 4, and -2.5 becomes -2 where rounding down
         // would give -3. Negative laps are kept as they are, not raised to the default.
         EXPECT_EQ(s.stageNumber, 4);
         EXPECT_EQ(s.laps, -2);
       }},
      {"huge numbers saturate", R"({"elevation_m": 1e20, "zwiftpower_event_id": -1e30})",
       [](const BuilderStage& s) {
         // 1e20 lies beyond int and -1e30 beyond qint64. Each stops at the limit of its own
         // field's type, as a plain cast of such a value would be undefined.
         EXPECT_EQ(s.elevationM, std::numeric_limits<int>::max());
         EXPECT_EQ(s.zwiftpowerEventId, std::numeric_limits<qint64>::min());
       }},
      {"empty result embed", R"({"stage_results": []})", [](const BuilderStage& s) { EXPECT_EQ(s.resultCount, 0); }},
      {"result embed without count", R"({"stage_results": [{}]})", [](const BuilderStage& s) { EXPECT_EQ(s.resultCount, 0); }},
      {"result embed not a list", R"({"stage_results": {"count": 5}})", [](const BuilderStage& s) { EXPECT_EQ(s.resultCount, 0); }},
      {"result count", R"({"stage_results": [{"count": 12.7}]})", [](const BuilderStage& s) { EXPECT_EQ(s.resultCount, 12); }},
      {"scored holds any value", R"({"scored_at": false})", [](const BuilderStage& s) { EXPECT_TRUE(s.scored); }},
      {"scored null", R"({"scored_at": null})", [](const BuilderStage& s) { EXPECT_FALSE(s.scored); }},
      {"unreadable instants are none", R"({"race_date": "soon", "published_at": 5, "cancelled_at": ""})",
       [](const BuilderStage& s) {
         // Instants are the lenient exception: unreadable text, a number and an empty string all
         // read as no date, where a wrong type in laps or name refuses the whole record.
         EXPECT_FALSE(s.raceDate);
         EXPECT_FALSE(s.publishedAt);
         EXPECT_FALSE(s.cancelledAt);
       }},
      {"instants in local time", R"({"race_date": "2025-03-04T18:30:00Z", "published_at": "2025-03-01T10:00:00.123456+00:00"})",
       [](const BuilderStage& s) {
         ASSERT_TRUE(s.raceDate);
         // Compared in UTC so that the check holds in whatever time zone the tests run, while the
         // value itself must be in local time.
         EXPECT_EQ(s.raceDate->toUTC(), QDateTime(QDate(2025, 3, 4), QTime(18, 30), Qt::UTC));
         EXPECT_EQ(s.raceDate->timeSpec(), Qt::LocalTime);
         EXPECT_FALSE(s.isDraft());
       }},
      {"mappings in order",
       R"({"stage_divisions": [{"division_id": "d2", "zwift_event_id": 123456789012}, {"division_id": "d1", "zp_category": "A"}]})",
       [](const BuilderStage& s) {
         // The backend's order is kept, not sorted by division. A numeric Zwift event id becomes
         // text, with all its digits. A missing category reads as an empty string, but a missing
         // event id as none.
         ASSERT_EQ(s.mappings.size(), 2);
         EXPECT_EQ(s.mappings[0].divisionId, "d2");
         EXPECT_EQ(s.mappings[0].zwiftEventId, "123456789012");
         EXPECT_EQ(s.mappings[0].zpCategory, "");
         EXPECT_EQ(s.mappings[1].zpCategory, "A");
         EXPECT_FALSE(s.mappings[1].zwiftEventId);
       }},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.name);
    c.check(BuilderStage::fromMap(stageRow(obj(c.extra))));
  }

  // A number sent as text is refused even where it would parse, and one bad nested row fails the
  // whole stage. Note the contrast with the cases above: a stage_results that is no list counts as
  // 0, but a count inside it that is text throws, and a numeric zp_event_id is refused although a
  // numeric zwift_event_id is accepted.
  const char* refused[] = {
      R"({"laps": "3"})",
      R"({"name": 5})",
      R"({"no_results": "yes"})",
      R"({"distance_km": "24.1"})",
      R"({"stage_divisions": "none"})",
      R"({"stage_divisions": [5]})",
      R"({"stage_divisions": [{"division_id": "d", "zp_event_id": 123}]})",
      R"({"stage_divisions": [{"zp_category": "A"}]})",
      R"({"stage_results": [{"count": "7"}]})",
  };
  for (const char* extra : refused) {
    SCOPED_TRACE(extra);
    EXPECT_THROW(BuilderStage::fromMap(stageRow(obj(extra))), RecordFormatError);
  }
  // Built without stageRow(), which would fill in the missing id.
  EXPECT_THROW(BuilderStage::fromMap(obj(R"({"season_id": "x"})")), RecordFormatError);
}

TEST(RaceBuilderRecords, CountsTruncateTowardZeroAndRefuseText) {
  // Null and undefined both count as 0, so an absent key and an explicit null read alike. Values
  // outside qint64 stop at its limits.
  const struct {
    QJsonValue value;
    qint64 count;
  } counts[] = {{2.9, 2},
                {-2.9, -2},
                {QJsonValue::Null, 0},
                {QJsonValue::Undefined, 0},
                {1e20, std::numeric_limits<qint64>::max()},
                {-1e20, std::numeric_limits<qint64>::min()}};
  for (const auto& c : counts) EXPECT_EQ(readIntOrZero(c.value), c.count) << c.value.toDouble();
  // A boolean is refused too, so true never passes for 1.
  for (const QJsonValue& v : {QJsonValue("3"), QJsonValue(true), QJsonValue(QJsonArray{1}), QJsonValue(QJsonObject{})})
    EXPECT_THROW(readIntOrZero(v), RecordFormatError);
}

TEST(RaceBuilderRecords, AnUnlinkedRowWithoutAUsableZwiftIdCannotBeLinked) {
  // A usable id is a positive whole number that fits in qint64. Unlike the counts, nothing is
  // truncated or clamped here: 12.5 and 1e20 give no id, because a changed id could name another
  // rider. 4012345.0 is whole and therefore accepted.
  const struct {
    const char* row;
    std::optional<qint64> zwiftId;
  } ids[] = {
      {R"({})", std::nullopt},
      {R"({"zwift_id": null})", std::nullopt},
      {R"({"zwift_id": 0})", std::nullopt},
      {R"({"zwift_id": -5})", std::nullopt},
      {R"({"zwift_id": 12.5})", std::nullopt},
      {R"({"zwift_id": 1e20})", std::nullopt},
      {R"({"zwift_id": 4012345})", 4012345},
      {R"({"zwift_id": 4012345.0})", 4012345},
  };
  for (const auto& c : ids) {
    SCOPED_TRACE(c.row);
    const UnlinkedResult r = UnlinkedResult::fromMap(obj(c.row));
    EXPECT_EQ(r.zwiftId, c.zwiftId);
    EXPECT_EQ(r.canLink(), c.zwiftId.has_value());
  }
  // Unusable numbers only leave the row without an id, but text in that place is a wrong type and
  // still fails the record.
  EXPECT_THROW(UnlinkedResult::fromMap(obj(R"({"zwift_id": "4012345"})")), RecordFormatError);

  // The name is trimmed before the check for blank, so three spaces fall back to the default.
  // raw_data that is not an object gives no category and does not throw.
  const UnlinkedResult blank = UnlinkedResult::fromMap(obj(R"({"rider_name": "   ", "raw_data": "A"})"));
  EXPECT_EQ(blank.riderName, "Unknown rider");
  EXPECT_FALSE(blank.category);
  EXPECT_FALSE(blank.finishPosition);
  const UnlinkedResult full =
      UnlinkedResult::fromMap(obj(R"({"zwift_id": 7, "rider_name": " Ann ", "finish_position": 3, "raw_data": {"category": "B"}})"));
  EXPECT_EQ(full.riderName, "Ann");
  EXPECT_EQ(full.category, "B");
  EXPECT_EQ(full.finishPosition, 3);
  // Two rows without an id, or with the same one, keep keys of their own.
  EXPECT_EQ(blank.rowKey(0), "0-none");
  EXPECT_EQ(blank.rowKey(1), "1-none");
  EXPECT_EQ(full.rowKey(2), "2-7");

  // The candidate's stored id decides: with none, linking overwrites nothing; with 7 stored,
  // linking 7 changes nothing, and linking 8 would replace it.
  LinkCandidate candidate{"r", "Ann", std::nullopt};
  EXPECT_EQ(candidate.idChangeFor(7), LinkCandidate::IdChange::none);
  candidate.zwiftId = 7;
  EXPECT_EQ(candidate.idChangeFor(7), LinkCandidate::IdChange::same);
  EXPECT_EQ(candidate.idChangeFor(8), LinkCandidate::IdChange::replaces);
}

TEST(RaceBuilderRecords, AMappingWritesItsBlankIdsAsNullAndLeavesOutABlankZwiftPowerId) {
  // Fields are trimmed before they are judged blank, so two spaces and a missing url are both sent
  // as null. zpEventId is different: when unset its key is absent altogether, so the receiver can
  // tell "not given" from "cleared".
  StageMapping m{"d1", " A ", QStringLiteral("  "), QStringLiteral(" 42 "), std::nullopt};
  const QJsonObject json = m.toJson();
  EXPECT_EQ(json.keys(), (QStringList{"division_id", "zp_category", "zwift_event_id", "zwift_event_url"}));
  EXPECT_EQ(json.value("zp_category"), "A");
  EXPECT_EQ(json.value("zwift_event_id"), "42");
  EXPECT_TRUE(json.value("zwift_event_url").isNull());
  // Once it has a value the key appears, trimmed like the others.
  m.zpEventId = QStringLiteral(" 991 ");
  EXPECT_EQ(m.toJson().value("zp_event_id"), "991");
  EXPECT_EQ(StageMapping::_blankToNull(QStringLiteral(" x ")), "x");
  EXPECT_FALSE(StageMapping::_blankToNull(QStringLiteral("\t")));
}

TEST(RaceBuilderRecords, SeasonsAndDivisionsTakeTheirDefaultsAndTheActiveSeasonLeads) {
  EXPECT_EQ(BuilderSeason::fromMap(obj(R"({"id": "a"})")), (BuilderSeason{"a", "Season", "registration"}));
  // The tier follows the rule for counts: 2.7 becomes 2, and text throws.
  EXPECT_EQ(BuilderDivision::fromMap(obj(R"({"id": "d", "tier": 2.7})")), (BuilderDivision{"d", "Division", 2}));
  EXPECT_THROW(BuilderDivision::fromMap(obj(R"({"id": "d", "tier": "1"})")), RecordFormatError);
  EXPECT_THROW(BuilderSeason::fromMap(obj(R"({"id": 1})")), RecordFormatError);

  const auto season = [](const char* id, const char* status) { return BuilderSeason{id, "S", status}; };
  // Status outranks position here: the active season wins from second place, and a transfer window
  // wins over registration in the same way. An empty list has no default.
  EXPECT_EQ(defaultBuilderSeasonId({season("w", "transfer_window"), season("a", "active")}), "a");
  EXPECT_EQ(defaultBuilderSeasonId({season("r", "registration"), season("w", "transfer_window")}), "w");
  EXPECT_EQ(defaultBuilderSeasonId({season("r", "registration"), season("c", "completed")}), "r");
  EXPECT_FALSE(defaultBuilderSeasonId({}));
}

TEST(RaceBuilderConsole, EntriesReadWithZeroCountsWhereTheyAreMissing) {
  // The sample mixes good and odd entries. Stage s1 comes twice, s2 has two ingestions for d1 and
  // one without a division, and several values have a type that is tolerated: the readiness text,
  // the number inside emitted and the numeric requested_at.
  const StageConsole console = StageConsole::fromMap(obj(R"({
    "on_hold": true, "timezone": "Europe/London",
    "stages": [
      {"stage_id": "s1", "emitted": ["stage_announced", 5], "readiness": "later"},
      {"stage_id": "s2", "published_at": "2025-03-01T10:00:00Z", "lineups": {"teams": 4, "racing": 3.9},
       "results": {"rows": 12, "linked": 10, "unassigned": 1, "unscored": 2},
       "ingestions": [{"division_id": "d1", "rows": 1}, {"rows": 5, "error": "bad file"}, {"division_id": "d1", "rows": 9}],
       "fetch_requests": [{"division_id": "d1", "requested_at": 17, "existing": true}]},
      {"stage_id": "s1", "published_at": "2025-03-01T10:00:00Z"}
    ]})"));
  EXPECT_TRUE(console.onHold);
  // Three entries give two stages, since they are keyed by stage_id and the last one wins.
  ASSERT_EQ(console.stages.size(), 2);
  const StageConsoleInfo s1 = *console.info("s1");
  EXPECT_TRUE(s1.emitted.isEmpty());  // the later entry replaced the first
  // Published and not announced. Had the two s1 entries been merged, the first one's
  // stage_announced would have ruled this out.
  EXPECT_TRUE(s1.canUnpublish());
  EXPECT_EQ(s1.results, StageResultCounts());
  EXPECT_EQ(s1.lineupTeams, 0);
  const StageConsoleInfo s2 = *console.info("s2");
  EXPECT_FALSE(s2.readiness);
  EXPECT_EQ(s2.lineupTeams, 4);
  EXPECT_EQ(s2.racingTeams, 3);
  EXPECT_EQ(s2.results.summary(), "12 results · 10 linked · 1 unassigned · 2 unscored");
  // The first match in list order is returned, so d1 gives the ingestion with 1 row and not the
  // later one with 9.
  EXPECT_EQ(s2.lastFor(QStringLiteral("d1"))->rows, 1);
  // No division is a key of its own: it finds the entry that has no division_id, not just any
  // entry. An error takes the place of the counts in its summary.
  EXPECT_EQ(s2.lastFor(std::nullopt)->summary(), "Failed: bad file");
  EXPECT_FALSE(s2.lastFor(QStringLiteral("d9")));
  ASSERT_EQ(s2.fetchRequests.size(), 1);
  // A requested_at that is a number reads as no time, yet the request itself is kept.
  EXPECT_FALSE(s2.fetchRequests[0].requestedAt);
  EXPECT_TRUE(s2.fetchRequests[0].existing);
  EXPECT_FALSE(console.info("s3"));

  const StageConsoleInfo told = StageConsoleInfo::fromMap(obj(R"({"stage_id": "x", "published_at": "2025-03-01T10:00:00Z",
                                                                  "emitted": [true, "stage_announced"]})"));
  // Items that are not text are turned into text and do not spoil the list, so the real
  // stage_announced beside them still counts and blocks unpublishing.
  EXPECT_EQ(told.emitted, (QStringList{"true", "stage_announced"}));
  EXPECT_TRUE(told.announced());
  EXPECT_FALSE(told.canUnpublish());

  // One bad value at any of these depths fails the whole console, down to a single check's ok.
  // emitted must be a list, even for one event, and on_hold a real boolean, so 1 is refused.
  for (const char* bad : {R"({"stages": [{"published_at": null}]})", R"({"stages": [{"stage_id": "x", "lineups": {"teams": "4"}}]})",
                          R"({"stages": [{"stage_id": "x", "emitted": "stage_announced"}]})", R"({"on_hold": 1})",
                          R"({"stages": [{"stage_id": "x", "readiness": {"checks": [{"ok": "yes"}]}}]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(StageConsole::fromMap(obj(bad)), RecordFormatError);
  }
}

TEST(RaceBuilderConsole, ReadinessChecksTakeTheirDefaultsAndLabels) {
  const StageReadinessCheck blank = StageReadinessCheck::fromMap({});
  // The defaults are the strict ones: a check that says nothing counts as failed, at level error.
  EXPECT_EQ(blank, (StageReadinessCheck{"", false, "error", ""}));
  EXPECT_EQ(StageReadinessCheck::label("zp_event"), "ZwiftPower event");
  EXPECT_EQ(StageReadinessCheck::label("deadline"), "Line-up deadline");
  // A key without a label of its own is shown as it came, so a new check on the backend still
  // appears.
  EXPECT_EQ(StageReadinessCheck::label("sprint"), "sprint");
  const StageReadiness r = StageReadiness::fromMap(obj(R"({"errors": 1, "checks": [{"key": "date", "ok": true},
                                                             {"key": "route", "level": "warning"}, {"key": "divisions"}]})"));
  // date passed and drops out. route is listed although it is only a warning, and divisions
  // because its ok is missing; their order is kept.
  ASSERT_EQ(r.failing().size(), 2);
  EXPECT_EQ(r.failing()[0].key, "route");
  EXPECT_EQ(r.failing()[1].label(), "Divisions");

  // Cancelled comes before everything else, even ready. A count of zero warnings is left out, and
  // one warning is written in the singular.
  const struct {
    bool ready, cancelled;
    int errors, warnings;
    const char* summary;
  } summaries[] = {{true, true, 0, 0, "Cancelled"},
                   {true, false, 0, 0, "Ready"},
                   {false, false, 0, 0, "Not ready · "},
                   {true, false, 0, 1, "Ready · 1 warning"},
                   {false, false, 2, 3, "Not ready · 2 to fix · 3 warnings"}};
  for (const auto& c : summaries) {
    // The fields are set by hand, which shows that the summary trusts ready and does not work it
    // out from the error count.
    StageReadiness s;
    s.ready = c.ready;
    s.cancelled = c.cancelled;
    s.errors = c.errors;
    s.warnings = c.warnings;
    EXPECT_EQ(s.summary(), c.summary);
  }
}

TEST(RaceBuilderConsole, OutcomeTextsCountTheirRidersAndRows) {
  // For a stage that was already published, the rider count of 9 and the reason are ignored.
  // Otherwise the count is shown when riders were told, and the reason when they were not. A known
  // reason code becomes a phrase, while an unknown one such as new_code is shown as it is.
  const struct {
    PublishResult result;
    const char* message;
  } publishes[] = {
      {{true, true, 9, QStringLiteral("draft")}, "Already published and announced"},
      {{true, false, 9, std::nullopt}, "Already published"},
      {{false, true, 1, std::nullopt}, "Published · 1 rider told"},
      {{false, true, 14, std::nullopt}, "Published · 14 riders told"},
      {{false, false, 0, QStringLiteral("seasons_on_hold")}, "Published · riders are told when the seasons hold is lifted"},
      {{false, false, 0, QStringLiteral("new_code")}, "Published · new_code"},
      {{false, false, 0, std::nullopt}, "Published"},
  };
  for (const auto& c : publishes) EXPECT_EQ(c.result.message(), c.message);

  StageIngestion ingestion;
  ingestion.rows = 12;
  ingestion.linked = 10;
  ingestion.unassigned = 1;
  ingestion.skipped = 2;
  ingestion.erased = 1;
  EXPECT_EQ(ingestion.summary(), "12 rows · 10 linked · 1 unassigned · 2 skipped (1 of an erased rider)");
  // Erased riders are part of the skipped rows, so with none erased only the bracket goes and the
  // 2 skipped stay.
  ingestion.erased = 0;
  EXPECT_EQ(ingestion.summary(), "12 rows · 10 linked · 1 unassigned · 2 skipped");
  ingestion = StageIngestion();
  ingestion.rows = 1;
  // Linked and unassigned are shown even at zero, but skipped is left out.
  EXPECT_EQ(ingestion.summary(), "1 row · 0 linked · 0 unassigned");

  // The same 12 rows are split in two ways: 10 new and 2 updated, and again 11 linked and 1
  // unassigned. Only the next_tick scoring adds the closing sentence.
  IngestResult upload = IngestResult::fromMap(obj(R"({"ok": true, "category": "A", "rows": 12, "inserted": 10, "updated": 2,
                                                      "linked": 11, "unassigned": 1, "scoring": "next_tick", "unverified": 0})"));
  EXPECT_EQ(upload.message(), "12 results uploaded (category A) · 10 new, 2 updated · 11 linked, 1 unassigned. "
                              "They are scored on the next stage tick.");
  // skipped includes the erased row, and the message separates them: 3 skipped with 1 erased reads
  // as 2 skipped and 1 of an erased rider. StageIngestion shows its full skipped count instead.
  // The scoring value "later" adds no sentence.
  upload.skipped = 3;
  upload.erased = 1;
  upload.relinked = 1;
  upload.scoring = QStringLiteral("later");
  EXPECT_EQ(upload.message(), "12 results uploaded (category A) · 10 new, 2 updated · 11 linked, 1 unassigned · "
                              "1 earlier row linked · 2 skipped (no valid or a repeated Zwift id) · 1 of an erased rider skipped");
  EXPECT_EQ(IngestResult::fromMap(obj(R"({"ok": false})")).message(), "Upload failed: unknown error");
  // Stands for an upload that went through but whose answer could not be read, so the text reports
  // success without any numbers.
  EXPECT_EQ(IngestResult::committedUnread().message(), "Results uploaded");
  EXPECT_THROW(IngestResult::fromMap(obj(R"({"ok": true, "unverified": "2"})")), RecordFormatError);

  EXPECT_EQ(announceWaitText(QStringLiteral("race_passed")), "the race date has passed: nobody is told");
  // Codes without a text of their own pass through unchanged, and no code gives no text.
  EXPECT_EQ(announceWaitText(QStringLiteral("later")), "later");
  EXPECT_FALSE(announceWaitText(std::nullopt));
}

TEST(RaceBuilderConsole, CalendarPublishTextsSayWhatWasAndWouldBePublished) {
  // Errors that are not text are written out, so 7 appears after the semicolon. The second entry
  // has neither number nor errors and falls back to "?" and "not ready".
  CalendarPublishResult refused = CalendarPublishResult::fromMap(obj(R"({"ok": false, "dry_run": true,
      "not_ready": [{"stage_number": 4, "errors": ["No race date", 7]}, {"stage_id": "x"}]})"));
  EXPECT_EQ(refused.message(), "Nothing published: 2 stages are not ready");
  EXPECT_EQ(refused.notReadyText(), "Stage 4: No race date; 7\nStage ?: not ready");
  // The count comes from the length of notReady, so removing one entry is enough to change both
  // number and wording to the singular.
  refused.notReady.removeLast();
  EXPECT_EQ(refused.message(), "Nothing published: 1 stage is not ready");

  CalendarPublishResult done;
  done.ok = true;
  done.published = 1;
  EXPECT_EQ(done.message(), "1 stage published");
  done.published = 3;
  // Two stages announced to one rider: stages and riders are counted apart, each with its own
  // singular. The stage still in toAnnounce brings in the waiting reason.
  done.announced = 2;
  done.notified = 1;
  done.toAnnounce = 1;
  done.waiting = QStringLiteral("season_not_open");
  EXPECT_EQ(done.message(), "3 stages published · 2 announced to 1 rider · riders are told when the season opens");
  EXPECT_EQ(CalendarPublishResult::committedUnread().message(), "Calendar published");

  // These lines are what the admin confirms before publishing. One speaks of the drafts, the other
  // of who gets a Mail, and the second is there even when nobody does.
  CalendarPublishResult trial;
  trial.ok = true;
  trial.drafts = 2;
  EXPECT_EQ(publishCalendarConfirmLines(trial),
            (QStringList{"Publish 2 draft stages: they appear in the app and in calendar feeds.",
                         "No upcoming stage is waiting to be announced: nobody gets a Mail."}));
  // Without drafts their line is dropped; comparing the complete list proves that nothing else is
  // left. A waiting reason turns the announcement into one that tells nobody now.
  trial.drafts = 0;
  trial.toAnnounce = 1;
  trial.waiting = QStringLiteral("seasons_on_hold");
  EXPECT_EQ(publishCalendarConfirmLines(trial),
            QStringList{"1 stage is not announced yet, and nobody is told now: riders are told when the seasons hold is lifted."});
  trial.toAnnounce = 3;
  // With no reason to wait, the same count now means that riders are told at once.
  trial.waiting.reset();
  EXPECT_EQ(publishCalendarConfirmLines(trial).first(),
            "3 stages are announced now: the riders of the teams that race each one get one Mail per stage (no Discord message).");
}

TEST(RaceBuilderConsole, ACommittedSettleReadsAsSettledWhateverItAnswered) {
  // The settle is already done when this text is built, so an odd answer must not look like a
  // failure: a status of 3 or a pool sent as text gives plain "Settled" where the records above
  // would throw. A missing burned reads as 0, and an earlier settle leaves its pool out.
  const struct {
    const char* answer;
    const char* message;
  } settles[] = {
      {R"({"status": "already_settled", "pool": 5000})", "Already settled"},
      {R"({"status": "settled", "pool": 5000, "burned": 80})", "Settled · pool 5,000 LC · burned 80 LC"},
      {R"({"status": "settled", "pool": 5000})", "Settled · pool 5,000 LC · burned 0 LC"},
      {R"({})", "Settled"},
      {R"({"status": 3, "pool": "5000"})", "Settled"},
  };
  for (const auto& c : settles) EXPECT_EQ(settleMessage(obj(c.answer)), c.message) << c.answer;
}

TEST(RaceBuilderRecords, DescriptionExcerptsNeverCutACharacterInTwo) {
  BuilderStage stage;
  EXPECT_FALSE(stageDescriptionExcerpt(stage, 10));
  // Trimmed first and measured afterwards, so the five letters fit and get no ellipsis.
  stage.description = QStringLiteral("  short  ");
  EXPECT_EQ(stageDescriptionExcerpt(stage, 10), "short");
  // A flag is two code points of two UTF-16 units each. After the six units of "Flags ", a plain
  // cut at 8 would keep only the first half of the first flag and show a stray letter symbol.
  stage.description = QStringLiteral("Flags 🇸🇪🇸🇪🇸🇪 all the way");
  const QString cut = *stageDescriptionExcerpt(stage, 8);
  // One whole flag stays and the next is dropped whole, with the ellipsis marking the cut.
  EXPECT_EQ(cut, QStringLiteral("Flags 🇸🇪…"));
}

}  // namespace
}  // namespace qor
