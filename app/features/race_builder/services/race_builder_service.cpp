/*
 * Carries the race builder's reads and writes to the backend. Table selects become records through
 * rowsOf; most procedures run as a small coroutine inside guarded or guardedVoid, which logs a
 * failure under the operation's name and passes it on. A write whose call fails throws, but a
 * write that went through with an unreadable answer is logged and gives a stand-by value, because
 * repeating it could apply it twice. The console and a calendar trial run write nothing, so there
 * an unreadable answer throws as well. Linking a rider is the exception: its second call's failure
 * is returned in the outcome, not thrown.
 */
#include "app/features/race_builder/services/race_builder_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/utils/graphemes.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/rest_table.h"
#include "lib/backend/rest_value.h"
#include "lib/base/checked_number.h"
#include "lib/base/log.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

namespace qor {

using backend::Order;

namespace {

constexpr char16_t kArea[] = u"RaceBuilderService";

// The two nested lists are embedded by PostgREST in the same request, so a season's stages arrive
// with their mappings and a result count, without a query per stage. Change it together with
// BuilderStage::fromMap: a column left out here is not an error there but reads as the field's
// default. Without published_at, for example, every stage would look like a draft.
const QString kStageColumns = QStringLiteral(
    "id, season_id, stage_number, name, stage_type, race_date, lineup_deadline, world, route_name, distance_km, "
    "elevation_m, laps, route_url, description, zwiftpower_event_id, status, no_results, scored_at, cancelled_at, "
    "cancel_reason, route_id, published_at, stage_divisions(division_id, zp_category, zp_event_id, zwift_event_id, "
    "zwift_event_url), stage_results(count)");

// Keeps the key with an explicit null instead of leaving it out: PostgREST picks a procedure by
// the argument names it is sent, so these have to stay the same whether or not a value is set.
QJsonValue orNull(const std::optional<QString>& v) {
  return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Drafts hold local times, and a local text without an offset would be read in the server's own
// zone. 19:30 at two hours ahead of UTC goes out as 17:30:00.000Z.
QJsonValue utcOrNull(const std::optional<QDateTime>& v) {
  return v ? QJsonValue(v->toUTC().toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

// T needs a static fromMap taking a QJsonObject. One row that is not an object, or whose fromMap
// throws, refuses the whole list: views get all rows or an exception, never a shortened list. An
// empty list is a valid answer.
template <class T>
QList<T> rowsOf(const QJsonValue& data) {
  QList<T> out;
  if (!data.isArray()) throw RecordFormatError(QStringLiteral("expected a list of rows"));
  for (const QJsonValue& row : data.toArray()) {
    if (!row.isObject()) throw RecordFormatError(QStringLiteral("expected a row object"));
    out.append(T::fromMap(row.toObject()));
  }
  return out;
}

void logFailure(const QString& operation, const std::exception& e) {
  log(kArea, operation + QStringLiteral(" failed: ") + errorText(e));
}

void logUnread(const QString& operation, const QString& why) {
  // The write went through: the screen reloads rather than offering it again.
  log(kArea, operation + QStringLiteral(" answered ") + why + QStringLiteral("; read as empty"));
}

// Names only the kind of a value, so the log line does not carry its contents. A missing value
// counts as null, and numbers and booleans share "a value".
QString shapeOf(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      return QStringLiteral("null");
    case QJsonValue::Array:
      return QStringLiteral("a list");
    case QJsonValue::Object:
      return QStringLiteral("an object");
    case QJsonValue::String:
      return QStringLiteral("a text");
    default:
      return QStringLiteral("a value");
  }
}

// The call, the type check of its answer and the record's reading in one
// guarded block: any failure is logged under the operation and passed on.
template <class T>
QCoro::Task<T> guarded(QString operation, QCoro::Task<T> work) {
  // A QCoro::Task starts running when it is made and holds its exception until it is awaited. A
  // throw from before the first suspension therefore surfaces at this co_await too, inside the
  // try.
  try {
    co_return co_await std::move(work);
  } catch (const std::exception& e) {
    logFailure(operation, e);
    // Rethrows the same exception object, so a view can still tell a RecordFormatError from a
    // refused call.
    throw;
  }
}

QCoro::Task<> guardedVoid(QString operation, QCoro::Task<> work) {
  try {
    co_await std::move(work);
  } catch (const std::exception& e) {
    logFailure(operation, e);
    throw;
  }
}

// Takes its arguments by value, as the other coroutines here do: they live in the coroutine's
// frame, while a reference could outlast what it refers to once the call is suspended.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// For procedures where success is simply the absence of an exception; the answer is dropped
// whatever its shape. The await is still needed, as a refusal would otherwise go unnoticed.
QCoro::Task<> callIgnoring(QString procedure, QJsonObject args) {
  auto pending = call(std::move(procedure), std::move(args));
  co_await std::move(pending);
}

// A committed write's object answer read as T; an answer of another shape,
// or one whose fields cannot be read, is logged and gives `unread`.
template <class T>
T committedRecord(const QString& operation, const QJsonValue& answer, T unread) {
  // The object has to come bare: a list holding one object counts as unreadable too.
  if (!answer.isObject()) {
    logUnread(operation, shapeOf(answer));
    return unread;
  }
  // Catches only RecordFormatError, which fromMap throws for a badly typed field. Anything else
  // goes on to guarded and is reported as a failure.
  try {
    return T::fromMap(answer.toObject());
  } catch (const RecordFormatError& e) {
    logUnread(operation, QStringLiteral("an unreadable object (") + e.message() + QLatin1Char(')'));
    return unread;
  }
}

QCoro::Task<StageConsole> consoleCall(QJsonObject args) {
  auto pending = call(QStringLiteral("fn_admin_stage_console"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  // Nothing was written, so throwing is harmless here, and an empty console would wrongly suggest
  // that the season has no stages.
  if (!answer.isObject()) throw RecordFormatError(QStringLiteral("the console answered ") + shapeOf(answer));
  co_return StageConsole::fromMap(answer.toObject());
}

QCoro::Task<std::optional<QString>> saveCall(QJsonObject args) {
  auto pending = call(QStringLiteral("fn_admin_save_stage"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  // The text is the saved stage's id. None therefore means that the stage was saved but its id is
  // unknown, not that the save failed.
  if (answer.isString()) co_return answer.toString();
  logUnread(QStringLiteral("saveStage"), shapeOf(answer));
  co_return std::nullopt;
}

QCoro::Task<PublishResult> publishCall(QJsonObject args) {
  auto pending = call(QStringLiteral("fn_admin_publish_stage"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  // A default PublishResult fits as the unread answer because its message is plain "Published",
  // which is true once the call has returned.
  co_return committedRecord(QStringLiteral("publishStage"), answer, PublishResult());
}

QCoro::Task<CalendarPublishResult> calendarCall(QJsonObject args, bool dryRun) {
  auto pending = call(QStringLiteral("fn_admin_publish_calendar"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  // A trial run wrote nothing: an answer it cannot read is a plain failure.
  if (dryRun) {
    if (!answer.isObject()) throw RecordFormatError(QStringLiteral("the trial run answered ") + shapeOf(answer));
    co_return CalendarPublishResult::fromMap(answer.toObject());
  }
  // A refused publish is a readable answer with `ok` false and its not-ready stages, so it comes
  // back as a record and not as an exception. Only an unreadable one turns into committedUnread.
  co_return committedRecord(QStringLiteral("publishCalendar"), answer, CalendarPublishResult::committedUnread());
}

QCoro::Task<std::optional<qint64>> shiftCall(QJsonObject args) {
  auto pending = call(QStringLiteral("fn_admin_shift_schedule"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  // Tests the optional and not the number, so an answer of 0 is returned as 0 and none is left for
  // "shifted, count unknown". A number out of range is refused instead of being clamped to a false
  // count.
  if (const auto moved = jsonInteger<qint64>(answer, OutOfRange::refuse)) co_return *moved;
  logUnread(QStringLiteral("shiftSchedule"), shapeOf(answer));
  co_return std::nullopt;
}

QCoro::Task<FetchRequest> fetchCall(QJsonObject args) {
  auto pending = call(QStringLiteral("fn_admin_request_results_fetch"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  co_return committedRecord(QStringLiteral("requestResultsFetch"), answer, FetchRequest());
}

QCoro::Task<IngestResult> ingestCall(QJsonObject args) {
  auto pending = call(QStringLiteral("fn_admin_ingest_stage_results"), std::move(args));
  const QJsonValue answer = co_await std::move(pending);
  // A default IngestResult has `ok` false and would read as a failed upload, hence
  // committedUnread, which stands for a success without figures.
  co_return committedRecord(QStringLiteral("uploadResults"), answer, IngestResult::committedUnread());
}

// Zero and negative numbers give none, just as a missing id does, so a rider with such a value is
// treated as having no Zwift id of their own.
std::optional<qint64> positiveId(const QJsonValue& v) {
  const auto whole = jsonWholeInteger<qint64>(v, OutOfRange::refuse);
  if (whole && *whole > 0) return whole;
  return std::nullopt;
}

}  // namespace

// Text for a Postgres interval, which takes "1 days" as well as "7 days" and a sign as in "-3
// days", so no singular form is needed.
QString shiftIntervalParam(qint64 days) {
  return QString::number(days) + QStringLiteral(" days");
}

// Gives none for an empty file and the parsed value otherwise. A file holding the word null is not
// empty: it gives a JSON null. Every other problem is a ResultsFileError whose message is ready to
// show.
std::optional<QJsonValue> readResultsFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) throw ResultsFileError(QStringLiteral("That file could not be read"));
  // Measured before opening, so a huge file is refused without being loaded into memory.
  if (info.size() > kResultsFileMaxBytes)
    throw ResultsFileError(QStringLiteral("That file is too large: a results file can be at most 20 MB"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw ResultsFileError(QStringLiteral("That file could not be read"));
  // One byte past the limit tells a file that grew since it was measured.
  const QByteArray bytes = file.read(kResultsFileMaxBytes + 1);
  if (bytes.size() > kResultsFileMaxBytes)
    throw ResultsFileError(QStringLiteral("That file is too large: a results file can be at most 20 MB"));
  if (bytes.isEmpty()) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  // Has to come after the text is made: decode converts only when its result is turned into a
  // QString, and the decoder knows of bad bytes only then.
  if (decoder.hasError()) throw ResultsFileError(QStringLiteral("That file is not valid JSON"));
  // Wrapped in a list, so a file holding a single value parses as well.
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(
      QByteArray("[") + text.toUtf8() + QByteArray("\n]"), &error);
  // The size check is what keeps the wrapping honest. A file reading 1,2 becomes a list of two and
  // is refused, though the wrapped text parses; a file of spaces alone becomes a list of none and
  // is refused as well.
  if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
    throw ResultsFileError(QStringLiteral("That file is not valid JSON"));
  return doc.array().first();
}

QString RiderLinkOutcome::message(const QString& riderName, qint64 zwiftId) const {
  // Comes first because `linked` is none in this case too, and the text below would then claim
  // that past results were linked.
  if (pastResultsError)
    return QStringLiteral("Zwift id set, but past results were not linked: ") + friendlyErrorText(pastResultsError);
  const QString head = riderName + QStringLiteral(" now has Zwift id ") + QString::number(zwiftId);
  // None means the linking went through without a readable count, so the sentence leaves the
  // number out. With linked 1 it ends ": 1 result linked. They re-score on the next stage tick."
  if (!linked) return head + QStringLiteral(": past results linked. They re-score on the next stage tick.");
  return head + QStringLiteral(": ") + QString::number(*linked) +
         (*linked == 1 ? QStringLiteral(" result") : QStringLiteral(" results")) +
         QStringLiteral(" linked. They re-score on the next stage tick.");
}

// One object for the whole program, made on the first call. The methods below keep nothing in it
// between calls: ids, drafts and payloads all arrive as arguments.
RaceBuilderService& RaceBuilderService::instance() {
  static RaceBuilderService service;
  return service;
}

// Newest start first, which decides what defaultBuilderSeasonId opens: of two active seasons it
// takes the first in this list, the one that starts later. Like the other table reads it does not
// go through guarded, so a failure reaches the caller without a log line from here.
QCoro::Task<QList<BuilderSeason>> RaceBuilderService::seasons() {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("seasons"))
                          .select(QStringLiteral("id, name, status, start_date"))
                          .neq(QStringLiteral("status"), QStringLiteral("archived"))
                          .order(QStringLiteral("start_date"), Order::Desc)
                          .execute();
  co_return rowsOf<BuilderSeason>(result.data);
}

QCoro::Task<QList<BuilderDivision>> RaceBuilderService::divisions(QString seasonId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("divisions"))
                          .select(QStringLiteral("id, name, tier"))
                          .eq(QStringLiteral("season_id"), seasonId)
                          .order(QStringLiteral("tier"), Order::Asc)
                          .execute();
  co_return rowsOf<BuilderDivision>(result.data);
}

QCoro::Task<QList<BuilderStage>> RaceBuilderService::stages(QString seasonId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("stages"))
                          .select(kStageColumns)
                          .eq(QStringLiteral("season_id"), seasonId)
                          .order(QStringLiteral("stage_number"), Order::Asc)
                          .execute();
  co_return rowsOf<BuilderStage>(result.data);
}

// Rows count as unlinked while rider_id is null. At most 200 come back, lowest finish positions
// first; as those are linked they drop out of the filter, and the rows behind them appear on the
// next read.
QCoro::Task<QList<UnlinkedResult>> RaceBuilderService::unlinkedResults(QString stageId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("stage_results"))
                          .select(QStringLiteral("zwift_id, rider_name, finish_position, raw_data"))
                          .eq(QStringLiteral("stage_id"), stageId)
                          .is(QStringLiteral("rider_id"), backend::IsValue::Null)
                          .order(QStringLiteral("finish_position"), Order::Asc)
                          .limit(200)
                          .execute();
  co_return rowsOf<UnlinkedResult>(result.data);
}

QCoro::Task<StageConsole> RaceBuilderService::console(QString seasonId) {
  auto work = guarded(QStringLiteral("console"), consoleCall(QJsonObject{{QStringLiteral("p_season"), seasonId}}));
  co_return co_await std::move(work);
}

// Sends the draft as it stands without running validateDraft, so the caller has to do that first.
// A null p_stage marks a new stage. The answer is the stage's id, or none when it was saved but
// the id could not be read.
QCoro::Task<std::optional<QString>> RaceBuilderService::saveStage(StageDraft draft) {
  QJsonObject args;
  args.insert(QStringLiteral("p_stage"), orNull(draft.stageId));
  args.insert(QStringLiteral("p_season"), draft.seasonId);
  args.insert(QStringLiteral("p_stage_number"),
              draft.stageNumber ? QJsonValue(*draft.stageNumber) : QJsonValue(QJsonValue::Null));
  args.insert(QStringLiteral("p_name"), draft.name.trimmed());
  args.insert(QStringLiteral("p_stage_type"), draft.stageType);
  args.insert(QStringLiteral("p_race_date"), utcOrNull(draft.raceStart));
  args.insert(QStringLiteral("p_lineup_deadline"), utcOrNull(draft.lineupDeadline));
  // Blank optional texts go out as null, so a field the user emptied is not stored as spaces.
  args.insert(QStringLiteral("p_world"), orNull(StageMapping::_blankToNull(draft.world)));
  args.insert(QStringLiteral("p_route_name"), orNull(StageMapping::_blankToNull(draft.routeName)));
  args.insert(QStringLiteral("p_distance_km"),
              draft.distanceKm ? QJsonValue(*draft.distanceKm) : QJsonValue(QJsonValue::Null));
  args.insert(QStringLiteral("p_elevation_m"),
              draft.elevationM ? QJsonValue(*draft.elevationM) : QJsonValue(QJsonValue::Null));
  // Sent as it is, including the 0 that stands for a field that was not a number; no default is
  // put in its place.
  args.insert(QStringLiteral("p_laps"), draft.laps);
  args.insert(QStringLiteral("p_route_url"), orNull(StageMapping::_blankToNull(draft.routeUrl)));
  args.insert(QStringLiteral("p_description"), orNull(StageMapping::_blankToNull(draft.description)));
  // Goes out as a double, which holds whole numbers exactly up to 2^53, or 9007199254740992.
  args.insert(QStringLiteral("p_zwiftpower_event_id"),
              draft.zwiftpowerEventId ? QJsonValue(double(*draft.zwiftpowerEventId)) : QJsonValue(QJsonValue::Null));
  args.insert(QStringLiteral("p_divisions"), draft.mappingsJson());
  auto work = guarded(QStringLiteral("saveStage"), saveCall(std::move(args)));
  co_return co_await std::move(work);
}

QCoro::Task<PublishResult> RaceBuilderService::publishStage(QString stageId) {
  auto work = guarded(QStringLiteral("publishStage"), publishCall(QJsonObject{{QStringLiteral("p_stage"), stageId}}));
  co_return co_await std::move(work);
}

// Does not check StageConsoleInfo::canUnpublish itself: whether the stage may go back to a draft
// is left to the procedure, whose refusal arrives as an exception.
QCoro::Task<> RaceBuilderService::unpublishStage(QString stageId) {
  auto work = guardedVoid(QStringLiteral("unpublishStage"),
                          callIgnoring(QStringLiteral("fn_admin_unpublish_stage"), QJsonObject{{QStringLiteral("p_stage"), stageId}}));
  co_await std::move(work);
}

// Trial and real publish are the same procedure. The flag is used twice, as an argument and in
// calendarCall, where it decides whether an unreadable answer throws or counts as published, so
// both have to get the same value.
QCoro::Task<CalendarPublishResult> RaceBuilderService::publishCalendar(QString seasonId, bool dryRun) {
  QJsonObject args{{QStringLiteral("p_season"), seasonId}, {QStringLiteral("p_dry_run"), dryRun}};
  auto work = guarded(QStringLiteral("publishCalendar"), calendarCall(std::move(args), dryRun));
  co_return co_await std::move(work);
}

QCoro::Task<> RaceBuilderService::cancelStage(QString stageId, QString reason) {
  // The first trim keeps leading spaces from using up the limit, the second removes a space the
  // cut may leave at the end: if the 500th character is a space, 499 are sent. Counting graphemes
  // keeps an emoji or an accented letter whole.
  const QString sent = firstGraphemes(reason.trimmed(), kCancelReasonMaxChars).trimmed();
  QJsonObject args{{QStringLiteral("p_stage"), stageId}, {QStringLiteral("p_reason"), sent}};
  auto work = guardedVoid(QStringLiteral("cancelStage"), callIgnoring(QStringLiteral("fn_admin_cancel_stage"), std::move(args)));
  co_await std::move(work);
}

QCoro::Task<> RaceBuilderService::deleteStage(QString stageId) {
  auto work = guardedVoid(QStringLiteral("deleteStage"),
                          callIgnoring(QStringLiteral("fn_admin_delete_stage"), QJsonObject{{QStringLiteral("p_stage"), stageId}}));
  co_await std::move(work);
}

// None means that the shift was made and only the count is unknown. It must not be taken as a
// reason to call again: a second call with 7 days would move the schedule by another 7.
QCoro::Task<std::optional<qint64>> RaceBuilderService::shiftSchedule(QString seasonId, qint64 days) {
  QJsonObject args{{QStringLiteral("p_season"), seasonId}, {QStringLiteral("p_by"), shiftIntervalParam(days)}};
  auto work = guarded(QStringLiteral("shiftSchedule"), shiftCall(std::move(args)));
  co_return co_await std::move(work);
}

// One procedure both sets and clears the mark, depending on the flag.
QCoro::Task<> RaceBuilderService::markNoResults(QString stageId, bool noResults) {
  QJsonObject args{{QStringLiteral("p_stage"), stageId}, {QStringLiteral("p_no_results"), noResults}};
  auto work = guardedVoid(QStringLiteral("markNoResults"), callIgnoring(QStringLiteral("fn_admin_mark_no_results"), std::move(args)));
  co_await std::move(work);
}

// Asks for a single division, so a whole stage takes one call for each. In the answer, `existing`
// tells a request that was already waiting from a newly queued one.
QCoro::Task<FetchRequest> RaceBuilderService::requestResultsFetch(QString stageId, QString divisionId) {
  QJsonObject args{{QStringLiteral("p_stage"), stageId}, {QStringLiteral("p_division"), divisionId}};
  auto work = guarded(QStringLiteral("requestResultsFetch"), fetchCall(std::move(args)));
  co_return co_await std::move(work);
}

// A division of none is sent as null and stands for the whole stage. The payload is passed on
// unread, so its layout is judged by the procedure; a refusal it answers with comes back as an
// IngestResult with `ok` false and its error.
QCoro::Task<IngestResult> RaceBuilderService::uploadResults(QString stageId, std::optional<QString> divisionId,
                                                            QJsonValue payload) {
  QJsonObject args{{QStringLiteral("p_stage"), stageId},
                   {QStringLiteral("p_division"), orNull(divisionId)},
                   {QStringLiteral("p_payload"), payload}};
  auto work = guarded(QStringLiteral("uploadResults"), ingestCall(std::move(args)));
  co_return co_await std::move(work);
}

QCoro::Task<QList<LinkCandidate>> RaceBuilderService::searchRiders(QString query) {
  auto q = SupabaseService::client().from(QStringLiteral("riders")).select(QStringLiteral("id, display_name, zwift_id"));
  const QString trimmed = query.trimmed();
  // Without this test a blank search would still work, but here it simply lists the first 20
  // riders by name. The typed text is escaped because % and _ are wildcards in LIKE: a search for
  // "a_b" should not find "axb".
  if (!trimmed.isEmpty())
    q = q.ilike(QStringLiteral("display_name"), QStringLiteral("%") + backend::escapeLikePattern(trimmed) + QStringLiteral("%"));
  const auto result = co_await q.order(QStringLiteral("display_name"), Order::Asc).limit(20).execute();
  QList<LinkCandidate> out;
  // More lenient than rowsOf: an answer that is not a list gives no candidates, and a row without
  // a usable id is passed over, since there would be nothing to link to.
  for (const QJsonValue& v : result.data.toArray()) {
    const QJsonObject row = v.toObject();
    const auto id = strict::idText(row, u"id");
    if (!id) continue;
    out.append(LinkCandidate{*id, strict::text(row, u"display_name", QString()), positiveId(row.value(u"zwift_id"))});
  }
  co_return out;
}

// Two separate calls in a fixed order: the rider gets the id first, then past results with that id
// are linked. The first one throws when it fails; after it the id is set for good, so whatever
// happens next is told through the outcome.
QCoro::Task<RiderLinkOutcome> RaceBuilderService::linkRider(QString riderId, qint64 zwiftId) {
  const QJsonObject args{{QStringLiteral("p_rider"), riderId}, {QStringLiteral("p_zwift_id"), double(zwiftId)}};
  auto setId = guardedVoid(QStringLiteral("linkRider"), callIgnoring(QStringLiteral("fn_admin_set_rider_zwift_id"), args));
  co_await std::move(setId);  // a refusal here stops before the past results
  RiderLinkOutcome outcome;
  QJsonValue answer;
  try {
    auto linking = call(QStringLiteral("fn_admin_link_past_results"), args);
    answer = co_await std::move(linking);
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("linkPastResults"), e);
    // Kept and not rethrown, since an exception would hide that the id is already set. It has to
    // be taken inside the handler, where the current exception still exists, and message() words
    // it later.
    outcome.pastResultsError = std::current_exception();
  }
  // Without this return the answer, still null after a failed call, would also be logged as an
  // unreadable one.
  if (outcome.pastResultsError) co_return outcome;
  const auto linked = answer.isObject() ? jsonInteger<qint64>(answer.toObject().value(u"linked"), OutOfRange::saturate)
                                        : std::nullopt;
  if (!linked) logUnread(QStringLiteral("linkPastResults"), shapeOf(answer));
  outcome.linked = linked;
  co_return outcome;
}

// The function captures nothing and looks the service up when it is called, so it can be stored or
// passed on freely and a test or view can be given another one of the same type.
RaceBuilderService::PublishCalendarFn RaceBuilderService::publishCalendarFunction() {
  return [](QString seasonId, bool dryRun) { return instance().publishCalendar(std::move(seasonId), dryRun); };
}

}  // namespace qor
