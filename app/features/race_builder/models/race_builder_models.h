#pragma once

#include "app/core/calendar/zwift_route.h"
#include "app/core/stages/stage_result_counts.h"
#include "lib/base/error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The race builder's records of seasons, divisions and stages, the stage
// draft with its rules, and the records of the results flow. Every record is
// read by `fromMap` from one JSON object: an absent key and null read as the
// field's default, a value of another JSON type throws RecordFormatError for
// the whole record. Texts (names, descriptions, reasons) are kept exactly as
// sent: views show them as plain text.
namespace qor {

// A row of "seasons".
struct BuilderSeason {
  QString id;
  QString name = QStringLiteral("Season");
  QString status = QStringLiteral("registration");

  static BuilderSeason fromMap(const QJsonObject& map);
  bool operator==(const BuilderSeason&) const = default;
};

// The season the builder opens on: the first "active" one, else the first
// "transfer_window" one, else the first; none for no seasons.
std::optional<QString> defaultBuilderSeasonId(const QList<BuilderSeason>& seasons);

// A row of "divisions".
struct BuilderDivision {
  QString id;
  QString name = QStringLiteral("Division");
  int tier = 1;

  static BuilderDivision fromMap(const QJsonObject& map);
  bool operator==(const BuilderDivision&) const = default;
};

// How one division of the season races a stage (a row of "stage_divisions").
struct StageMapping {
  QString divisionId;
  QString zpCategory;
  std::optional<QString> zpEventId;
  std::optional<QString> zwiftEventId;  // a number in the row reads as its digits
  std::optional<QString> zwiftEventUrl;

  static StageMapping fromMap(const QJsonObject& map);
  // {"division_id", "zp_category" trimmed, "zp_event_id" only when not
  // blank, "zwift_event_id" and "zwift_event_url" always, null when blank}.
  QJsonObject toJson() const;
  // None for none or a text blank after trimming, else the trimmed text.
  static std::optional<QString> _blankToNull(const std::optional<QString>& text);

  bool operator==(const StageMapping&) const = default;
};

// A row of "stages" with its division mappings and its result count.
struct BuilderStage {
  QString id;
  QString seasonId;
  int stageNumber = 0;
  QString name = QStringLiteral("Stage");
  QString stageType = QStringLiteral("flat");
  QString status = QStringLiteral("upcoming");
  std::optional<QDateTime> raceDate;  // local time
  std::optional<QDateTime> lineupDeadline;
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<double> distanceKm;
  std::optional<int> elevationM;
  int laps = 1;
  std::optional<QString> routeUrl;
  std::optional<QString> description;
  std::optional<qint64> zwiftpowerEventId;
  bool noResults = false;
  bool scored = false;  // "scored_at" holds any value
  qint64 resultCount = 0;
  QList<StageMapping> mappings;
  std::optional<QDateTime> cancelledAt;
  std::optional<QString> cancelReason;
  std::optional<qint64> routeId;
  std::optional<QDateTime> publishedAt;

  static BuilderStage fromMap(const QJsonObject& map);
  bool isDraft() const { return !publishedAt.has_value(); }
  bool isCancelled() const { return cancelledAt.has_value(); }

  bool operator==(const BuilderStage&) const = default;
};

// The longest cancel reason and the longest description excerpt, in
// characters a reader sees (never cut inside one).
inline constexpr int kCancelReasonMaxChars = 500;
// The first `maxChars` characters of the stage's description (trimmed), with
// "…" when it was longer; none without a description.
std::optional<QString> stageDescriptionExcerpt(const BuilderStage& stage, int maxChars);

// One stage as the editor filled it, what "fn_admin_save_stage" is sent.
struct StageDraft {
  std::optional<QString> stageId;  // none for a new stage
  QString seasonId;
  std::optional<int> stageNumber;  // none for a new stage
  QString name;                    // as typed; sent trimmed
  QString stageType = QStringLiteral("flat");
  std::optional<QDateTime> raceStart;  // local time
  std::optional<QDateTime> lineupDeadline;
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<double> distanceKm;
  std::optional<int> elevationM;
  int laps = 1;  // 0 when the field was not a number
  std::optional<QString> routeUrl;
  std::optional<QString> description;
  std::optional<qint64> zwiftpowerEventId;
  QList<StageMapping> mappings;  // in division order

  // Each mapping's toJson, in order: the value of "p_divisions".
  QJsonArray mappingsJson() const;
};

// The message of the first rule the draft breaks, none when it breaks none.
std::optional<QString> validateDraft(const StageDraft& draft);

// The domain of Zwift's public web site, as event links name it.
inline constexpr char kZwiftSiteDomain[] = "zwift.com";
// The event id (its digits) of a Zwift event link, none for anything else.
std::optional<QString> zwiftEventLinkId(const QString& text);

// What a Zwift event field failed on: the message is shown as it is.
class ZwiftEventFormatError : public Error {
 public:
  explicit ZwiftEventFormatError(QString message) : Error(QStringLiteral("FormatException"), std::move(message)) {}
};

// (event id, none) for 1 to 18 digits, (none, the link as typed) for an
// event link, (none, none) for an empty field; else ZwiftEventFormatError.
std::pair<std::optional<QString>, std::optional<QString>> parseZwiftEventInput(const QString& text);

// The route's page on the route-guide site, "" when it has none.
QString routeUrl(const ZwiftRoute& route);
// laps × lap + lead-in, in km, to one decimal.
double routeDistanceKm(const ZwiftRoute& route, int laps);
// The stage editor's stage types (the stage pages have labels of their own
// for the league's stage types, hence the namespace).
namespace racebuilder {
// "Flat", "Hilly", "Mountainous", "Time trial", "Team time trial"; any other key is its own label.
QString stageTypeLabel(const QString& key);
// The stage-type keys in the order the editor offers them.
QStringList stageTypeKeys();
}  // namespace racebuilder
// The same local time of day one calendar day earlier, whole seconds.
QDateTime defaultLineupDeadline(const QDateTime& raceStart);

// One request to the results fetcher.
struct FetchRequest {
  std::optional<QString> divisionId;  // none: the whole stage
  std::optional<QDateTime> requestedAt;
  bool existing = false;  // already waiting: nothing new was queued

  static FetchRequest fromMap(const QJsonObject& map);
  bool operator==(const FetchRequest&) const = default;
};

// The answer of one results upload.
struct IngestResult {
  bool ok = false;
  std::optional<QString> error;
  std::optional<QString> category;
  qint64 rows = 0;
  qint64 inserted = 0;
  qint64 updated = 0;
  qint64 linked = 0;
  qint64 unassigned = 0;
  qint64 relinked = 0;
  qint64 skipped = 0;
  qint64 erased = 0;
  std::optional<QString> scoring;
  // The upload went through but its answer could not be read: a success
  // with no figures (the screen says so and reloads).
  bool answerUnread = false;

  static IngestResult fromMap(const QJsonObject& map);
  static IngestResult committedUnread();
  // The outcome's text: "Upload failed: …", or the figures and when they are scored.
  QString message() const;
};

// One result row of a stage that matched no rider.
struct UnlinkedResult {
  // None when the row carries no usable Zwift id (absent, null, not a
  // positive whole number in range): such a row cannot be linked.
  std::optional<qint64> zwiftId;
  QString riderName = QStringLiteral("Unknown rider");
  std::optional<int> finishPosition;
  std::optional<QString> category;

  static UnlinkedResult fromMap(const QJsonObject& map);
  bool canLink() const { return zwiftId.has_value(); }
  // The row's key in a list: its place and its Zwift id ("3-4012345", "4-none"),
  // unique even when two rows share an id or have none.
  QString rowKey(qsizetype index) const;

  bool operator==(const UnlinkedResult&) const = default;
};

// A rider that a result row can be linked to.
struct LinkCandidate {
  QString id;
  QString name;
  std::optional<qint64> zwiftId;

  // What linking would do to the rider's own Zwift id.
  enum class IdChange { none, same, replaces };
  IdChange idChangeFor(qint64 resultZwiftId) const;

  bool operator==(const LinkCandidate&) const = default;
};

// Shared strict readers of the race builder's records.
namespace racebuilder {
// A list: absent or null is empty, another type throws.
QJsonArray list(const QJsonObject& map, QStringView key);
// Every element of the list as an object; an element of another type throws.
QList<QJsonObject> objects(const QJsonObject& map, QStringView key);
// Any value's text form (a number as its digits); none for absent or null.
std::optional<QString> textForm(const QJsonValue& value);
// A JSON string parsed as ISO-8601 in local time; none for anything else.
std::optional<QDateTime> consoleTime(const QJsonValue& value);
// A stage time through parseStageInstant.
std::optional<QDateTime> stageInstant(const QJsonValue& value);
}  // namespace racebuilder

}  // namespace qor
