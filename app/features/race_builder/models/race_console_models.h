#pragma once

#include "app/core/stages/stage_result_counts.h"
#include "app/features/race_builder/models/race_builder_models.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The stage console of a season and the answers of the publishing
// procedures, read strictly as the race builder's other records are.
namespace qor {

// Why riders have not been told of a stage yet, as a phrase; an unknown code
// is returned as it is.
std::optional<QString> announceWaitText(const std::optional<QString>& code);

// One line of a stage's readiness.
struct StageReadinessCheck {
  QString key;
  bool ok = false;
  QString level = QStringLiteral("error");
  QString detail;

  static StageReadinessCheck fromMap(const QJsonObject& map);
  // "Race date", "Divisions", "Line-up deadline", "Route", "ZwiftPower event",
  // "Zwift event link", "Cancelled"; any other key unchanged.
  static QString label(const QString& key);
  QString label() const { return label(key); }

  bool operator==(const StageReadinessCheck&) const = default;
};

// What the console says of a stage's readiness to be published.
struct StageReadiness {
  bool ready = false;
  bool cancelled = false;
  qint64 errors = 0;
  qint64 warnings = 0;
  QList<StageReadinessCheck> checks;

  static StageReadiness fromMap(const QJsonObject& map);
  QList<StageReadinessCheck> failing() const;
  // "Cancelled", "Ready", or "Ready · …" / "Not ready · …" with the counts.
  QString summary() const;

  bool operator==(const StageReadiness&) const = default;
};

// One upload or fetch of results for the stage and a division.
struct StageIngestion {
  std::optional<QString> divisionId;
  qint64 rows = 0;
  qint64 linked = 0;
  qint64 unassigned = 0;
  qint64 skipped = 0;
  qint64 erased = 0;
  std::optional<QString> error;
  std::optional<QDateTime> fetchedAt;

  static StageIngestion fromMap(const QJsonObject& map);
  // "Failed: …", or "12 rows · 10 linked · 1 unassigned · 2 skipped (1 of an erased rider)".
  QString summary() const;

  bool operator==(const StageIngestion&) const = default;
};

// One stage's entry of the console.
struct StageConsoleInfo {
  QString stageId;
  std::optional<QDateTime> publishedAt;
  QStringList emitted;
  std::optional<QString> announceWait;
  std::optional<QString> raceDateLeague;
  std::optional<QString> deadlineLeague;
  std::optional<StageReadiness> readiness;
  StageResultCounts results;
  QList<StageIngestion> ingestions;
  qint64 lineupTeams = 0;
  qint64 racingTeams = 0;
  QList<FetchRequest> fetchRequests;

  static StageConsoleInfo fromMap(const QJsonObject& map);
  // Published and nothing emitted yet: it can go back to a draft.
  bool canUnpublish() const { return publishedAt.has_value() && emitted.isEmpty(); }
  bool announced() const { return emitted.contains(QStringLiteral("stage_announced")); }
  // The first ingestion of the division (none: the whole stage), or none.
  std::optional<StageIngestion> lastFor(const std::optional<QString>& divisionId) const;
};

// The answer of "fn_admin_stage_console".
struct StageConsole {
  bool onHold = false;
  QHash<QString, StageConsoleInfo> stages;  // by stage id; a later entry replaces an earlier one

  static StageConsole fromMap(const QJsonObject& map);
  std::optional<StageConsoleInfo> info(const QString& stageId) const;
};

// The answer of "fn_admin_publish_stage".
struct PublishResult {
  bool already = false;
  bool announced = false;
  qint64 notified = 0;
  std::optional<QString> waiting;

  static PublishResult fromMap(const QJsonObject& map);
  QString message() const;

  bool operator==(const PublishResult&) const = default;
};

// A stage the calendar publish found not ready.
struct NotReadyStage {
  std::optional<int> stageNumber;
  QStringList errors;

  static NotReadyStage fromMap(const QJsonObject& map);
  bool operator==(const NotReadyStage&) const = default;
};

// The answer of "fn_admin_publish_calendar", for a trial run as for the real one.
struct CalendarPublishResult {
  bool ok = false;
  qint64 drafts = 0;
  qint64 published = 0;
  qint64 announced = 0;
  qint64 notified = 0;
  qint64 toAnnounce = 0;
  QList<NotReadyStage> notReady;
  std::optional<QString> waiting;
  // The publish went through but its answer could not be read.
  bool answerUnread = false;

  static CalendarPublishResult fromMap(const QJsonObject& map);
  static CalendarPublishResult committedUnread();
  // "3 stages published · 2 announced to 14 riders", or "Nothing published: …".
  QString message() const;
  // "Stage 4: no route; no date" a line per not-ready stage.
  QString notReadyText() const;
};

// The paragraphs that confirm a calendar publish after its trial run.
QStringList publishCalendarConfirmLines(const CalendarPublishResult& trial);

// The line that reports a prize-pool settle: "Already settled", "Settled ·
// pool … · burned …", or "Settled" when the committed answer said nothing
// readable.
QString settleMessage(const QJsonObject& answer);

}  // namespace qor
