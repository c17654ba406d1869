#pragma once

#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/models/race_console_models.h"
#include "lib/base/error.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

// "7 days", "-3 days", "1 days": the interval "p_by" carries.
QString shiftIntervalParam(qint64 days);

// The largest results file the builder reads.
inline constexpr qint64 kResultsFileMaxBytes = 20LL * 1024 * 1024;

// Why a picked results file was not taken; its message is shown as it is.
class ResultsFileError : public Error {
 public:
  explicit ResultsFileError(QString message) : Error(QStringLiteral("FormatException"), std::move(message)) {}
};

// The decoded JSON of a results file (any JSON value), none for an empty
// file. Its size on disk is checked before it is read: past
// kResultsFileMaxBytes, or not UTF-8 JSON, it throws ResultsFileError.
std::optional<QJsonValue> readResultsFile(const QString& path);

// What linking a result row to a rider did: the Zwift id is set (a failure
// of that first step throws instead); then the past results are linked,
// unless that second step failed.
struct RiderLinkOutcome {
  // Results linked; none when the answer did not say or the step failed.
  std::optional<qint64> linked;
  // The failure of linking the past results, after the Zwift id was set.
  std::exception_ptr pastResultsError;

  bool complete() const { return !pastResultsError; }
  // "Ann now has Zwift id 42: 3 results linked. They re-score on the next
  // stage tick.", or "Zwift id set, but past results were not linked: " and
  // the friendly error.
  QString message(const QString& riderName, qint64 zwiftId) const;
};

// The race builder's one way to the backend. It holds nothing between
// calls, so any number of its operations may run together.
//
// Table reads pass their failures (and malformed rows) on unchanged. Every
// procedure logs "[RaceBuilderService] <operation> failed: <error>" and
// passes the same failure on. A write the backend accepted is a success:
// an answer that cannot be read is logged and read as empty (no id, no
// count, a result marked `answerUnread`), never thrown, so no screen offers
// the write a second time.
class RaceBuilderService {
 public:
  static RaceBuilderService& instance();

  // Not archived, newest start first.
  QCoro::Task<QList<BuilderSeason>> seasons();
  // By tier.
  QCoro::Task<QList<BuilderDivision>> divisions(QString seasonId);
  // By stage number, with their division mappings and result counts.
  QCoro::Task<QList<BuilderStage>> stages(QString seasonId);
  // The stage's rows without a rider, lowest finish position first, at most 200.
  QCoro::Task<QList<UnlinkedResult>> unlinkedResults(QString stageId);

  QCoro::Task<StageConsole> console(QString seasonId);
  // The saved stage's id; none when the answer did not say.
  QCoro::Task<std::optional<QString>> saveStage(StageDraft draft);
  QCoro::Task<PublishResult> publishStage(QString stageId);
  QCoro::Task<> unpublishStage(QString stageId);
  // A trial run (`dryRun`) changes nothing and fails on an unreadable answer.
  QCoro::Task<CalendarPublishResult> publishCalendar(QString seasonId, bool dryRun = false);
  // The reason is sent trimmed, at most kCancelReasonMaxChars characters.
  QCoro::Task<> cancelStage(QString stageId, QString reason);
  QCoro::Task<> deleteStage(QString stageId);
  // The number of stages moved; none when the answer did not say.
  QCoro::Task<std::optional<qint64>> shiftSchedule(QString seasonId, qint64 days);
  QCoro::Task<> markNoResults(QString stageId, bool noResults);
  QCoro::Task<FetchRequest> requestResultsFetch(QString stageId, QString divisionId);
  // The payload goes unchanged; no division: the whole stage.
  QCoro::Task<IngestResult> uploadResults(QString stageId, std::optional<QString> divisionId, QJsonValue payload);

  // Riders whose display name holds the query (every rider for a blank
  // one), by display name, at most 20.
  QCoro::Task<QList<LinkCandidate>> searchRiders(QString query);
  // Gives the rider the Zwift id, then links the past results with it.
  QCoro::Task<RiderLinkOutcome> linkRider(QString riderId, qint64 zwiftId);

  // publishCalendar as a value, as the calendar button and the season builder take it.
  using PublishCalendarFn = std::function<QCoro::Task<CalendarPublishResult>(QString seasonId, bool dryRun)>;
  static PublishCalendarFn publishCalendarFunction();
};

}  // namespace qor
