#pragma once

#include "app/features/race_plan/models/race_plan.h"

#include <QDateTime>
#include <QJsonValue>
#include <QStringList>

#include <optional>

namespace qor {

enum class PlanStatus { none, draft, ready, published };

QString planStatusKey(PlanStatus status);
QString planStatusLabel(PlanStatus status);
// The status whose key equals the value exactly; `none` otherwise.
PlanStatus planStatusParse(const QJsonValue& value);

// A team's plan for one stage as "fn_team_stage_plan" (and a save or a
// publish) answers it.
struct StagePlanView {
  QString stageId;
  QString teamId;
  QString teamName = QStringLiteral("Your team");
  bool races = true;  // false only for the JSON false
  PlanStatus status = PlanStatus::none;
  std::optional<RacePlan> draft;
  std::optional<RacePlan> published;
  std::optional<QDateTime> publishedAt;
  std::optional<QDateTime> updatedAt;
  // "updated_at" exactly as the backend wrote it: the base of the next save.
  // The backend keeps microseconds, a QDateTime only milliseconds, so the
  // base goes back as this text, never rewritten from updatedAt.
  std::optional<QString> updatedAtText;
  std::optional<QString> updatedBy;
  std::optional<QString> publishedBy;
  bool dirty = false;
  bool canReadDraft = false;
  bool canEdit = false;
  bool canPublish = false;
  std::optional<QString> closed;
  QStringList writers;
  std::optional<qint64> notified;
  std::optional<QString> gate;  // "seasons_on_hold", "season_not_open", "not_announced"
  std::optional<bool> announced;

  // None unless an object with non-blank "stage_id" and "team_id". Throws
  // RecordFormatError when a plan in it does.
  static std::optional<StagePlanView> fromJson(const QJsonValue& value);
};

// A JSON array as it is, anything else an empty list.
QJsonArray readListOrEmpty(const QJsonValue& value);

// "h:mm:ss", or "m:ss" under one hour.
QString raceTimeLabel(qint64 ms);

}  // namespace qor
