#pragma once

#include "app/features/race_review/models/race_review.h"

#include <QJsonArray>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The race review's backend calls. Every failure reaches the caller as it
// came (backend refusals keep their database code).
class RaceReviewApi {
 public:
  virtual ~RaceReviewApi();
  static RaceReviewApi& instance();
  static void setInstanceForTesting(RaceReviewApi* api);

  // "fn_team_race_review" with "p_team" and "p_stage" (null when not given).
  virtual QCoro::Task<std::optional<RaceReview>> review(std::optional<QString> stageId,
                                                        std::optional<QString> teamId) = 0;
  // "fn_save_stage_debrief" with "p_stage", "p_team", "p_note" and
  // "p_objective_met" (an empty text without a verdict, never null).
  virtual QCoro::Task<Debrief> saveDebrief(QString note, std::optional<QString> objectiveMet, QString stageId,
                                           QString teamId) = 0;
  // The same with "p_rider_notes" and "p_send" true: saved and mailed to the riders.
  virtual QCoro::Task<QVariantMap> sendDebriefMail(QString note, std::optional<QString> objectiveMet,
                                                   QJsonArray riderNotes, QString stageId, QString teamId) = 0;
};

class SupabaseRaceReviewApi final : public RaceReviewApi {
 public:
  QCoro::Task<std::optional<RaceReview>> review(std::optional<QString> stageId,
                                                std::optional<QString> teamId) override;
  QCoro::Task<Debrief> saveDebrief(QString note, std::optional<QString> objectiveMet, QString stageId,
                                   QString teamId) override;
  QCoro::Task<QVariantMap> sendDebriefMail(QString note, std::optional<QString> objectiveMet, QJsonArray riderNotes,
                                           QString stageId, QString teamId) override;
};

}  // namespace qor
