#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The band of a form value: above 60 peak, 30 to 60 strong, 0 to 29 tired,
// below 0 exhausted.
enum class FormBand { peak, strong, tired, exhausted };

FormBand formBandOf(int value);
// "Peak", "Strong", "Tired", "Exhausted".
QString formBandLabel(FormBand band);

// A rider's form: fitness minus fatigue, held between -100 and 100.
struct RiderForm {
  int value = 0;
  FormBand band = FormBand::tired;

  bool operator==(const RiderForm&) const = default;
};

RiderForm computeRiderForm(int fatigue, int fitness);

// One week of a rider's form history.
struct FitnessSnapshot {
  QDateTime weekStart;
  int form = 0;  // as the backend computes it, not clamped
  std::optional<QString> source;

  // The week's values come from the rider's training service.
  bool fromIntervals() const { return source == u"intervals"; }

  // A row that breaks the shape fails (RecordFormatError).
  static FitnessSnapshot fromRow(const QJsonObject& row);
};

// The rider's form reads. Views take the shared instance; tests swap it.
class FormService {
 public:
  virtual ~FormService() = default;

  static FormService& instance();
  static void setInstanceForTesting(FormService* service);

  // The form of the rider's one attributes row; none when there is no row
  // (no reading yet).
  virtual QCoro::Task<std::optional<RiderForm>> currentForm(QString riderId) = 0;
  // Oldest week first.
  virtual QCoro::Task<QList<FitnessSnapshot>> fitnessHistory(QString riderId) = 0;
  virtual QCoro::Task<bool> hasRaced(QString riderId) = 0;
};

// Over the backend client; keeps no state and caches nothing.
class SupabaseFormService : public FormService {
 public:
  QCoro::Task<std::optional<RiderForm>> currentForm(QString riderId) override;
  QCoro::Task<QList<FitnessSnapshot>> fitnessHistory(QString riderId) override;
  QCoro::Task<bool> hasRaced(QString riderId) override;
};

}  // namespace qor
