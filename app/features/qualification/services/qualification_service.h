#pragma once

#include "app/features/qualification/models/qualification_summary.h"
#include "app/features/qualification/models/race_award.h"
#include "app/features/qualification/models/race_eligibility.h"
#include "app/features/qualification/models/step_up_status.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// A club's qualification points: reading them, spending them on a division
// step-up or an above-tier race entry, and the points each race awarded.
// The backend decides what is earned, what things cost and what is allowed;
// the client reads and spends. Every operation is one procedure call, and
// failures of the call reach the caller.
class QualificationService {
 public:
  virtual ~QualificationService() = default;

  static QualificationService& instance();
  // Installs `service` (not owned) for tests; nullptr restores the backend one.
  static void setInstanceForTesting(QualificationService* service);

  // The empty summary when the answer is not an object.
  virtual QCoro::Task<QualificationSummary> teamSummary(QString teamId) = 0;
  // The default (not visible) status when the answer is not an object.
  virtual QCoro::Task<StepUpStatus> stepUpStatus(QString teamId) = 0;
  // The answer object (empty when it is not one). A granted step-up changes
  // the signed-in user's team, so the league cache's team entries are dropped
  // before the answer is handed back.
  virtual QCoro::Task<QJsonObject> requestStepUp(QString seasonId, QString teamId) = 0;
  // Fails with a state error when the answer is not an object.
  virtual QCoro::Task<RaceEligibility> eligibility(QString raceId, QString riderId, QString teamId) = 0;
  virtual QCoro::Task<RequestResult> requestEntry(QString raceId, QString riderId, QString teamId) = 0;
  // Result id to award; a later row for the same result replaces an earlier one.
  virtual QCoro::Task<QHash<QString, RaceAward>> raceAwards(QString raceId) = 0;
};

class SupabaseQualificationService : public QualificationService {
 public:
  QCoro::Task<QualificationSummary> teamSummary(QString teamId) override;
  QCoro::Task<StepUpStatus> stepUpStatus(QString teamId) override;
  QCoro::Task<QJsonObject> requestStepUp(QString seasonId, QString teamId) override;
  QCoro::Task<RaceEligibility> eligibility(QString raceId, QString riderId, QString teamId) override;
  QCoro::Task<RequestResult> requestEntry(QString raceId, QString riderId, QString teamId) override;
  QCoro::Task<QHash<QString, RaceAward>> raceAwards(QString raceId) override;
};

}  // namespace qor
