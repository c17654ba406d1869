#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

struct CvMilestone {
  QString key;
  std::optional<QDateTime> achievedAt;  // local

  // "First race", "10 races", else the key with spaces for underscores and a
  // capital first letter, else "Milestone".
  QString label() const;
};

struct CvStageResult {
  QString stageId;
  std::optional<qint64> stageNumber;
  std::optional<QString> name;
  std::optional<QDateTime> raceDate;  // local
  std::optional<QString> division;
  std::optional<qint64> divisionPosition;
  std::optional<qint64> finishPosition;
  std::optional<qint64> points;
  QStringList jerseys;
};

struct CvLeagueSeason {
  QList<CvStageResult> results;
};

struct CvTrainingDay {
  QDateTime day;  // local; a date alone is its local midnight
  std::optional<double> ctl;  // fitness
  std::optional<double> atl;  // fatigue
};

struct CvTraining {
  QList<CvTrainingDay> days;  // as listed
};

// The parts of a rider's CV ("fn_rider_cv") the home reads. Every field
// reads leniently: a value of another type is nothing.
struct RiderCv {
  QList<CvMilestone> milestones;
  qint64 totalStages = 0;
  QList<CvLeagueSeason> league;
  std::optional<CvTraining> training;

  // Nothing for an answer that is not an object.
  static std::optional<RiderCv> fromJson(const QJsonValue& answer);
};

class SupabaseRiderCvApi {
 public:
  // "fn_rider_cv" with "p_rider"; failures reach the caller.
  static QCoro::Task<std::optional<RiderCv>> load(QString riderId);
};

}  // namespace qor
