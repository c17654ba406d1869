#pragma once

#include <QHash>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Numbers, id lists and maps remembered on this device
// ("qor_moments_mem:<key>", JSON text), so a view can tell what changed
// since the app last looked. "Before" means before this run's first look:
// the first read of a key is kept for the whole run, even after a record.
// Store failures give none and store nothing. Main thread only.
class DeviceMemory {
 public:
  static DeviceMemory& instance();
  // Tests: forgets the reads of this run.
  void resetForTesting() { reads_.clear(); }

  // The value stored when the key was first read in this run.
  QCoro::Task<std::optional<QJsonValue>> before(QString key);
  QCoro::Task<> record(QString key, QJsonValue value);
  // The number stored before (none when absent or not a number); stores `value`.
  QCoro::Task<std::optional<double>> numberBefore(QString key, double value);
  // The ids new since the stored ones (none on first use); stores the union.
  QCoro::Task<QSet<QString>> newSince(QString key, QStringList ids);
  // Per key, the new value minus the old one where both are numbers and
  // differ; stores the new map.
  QCoro::Task<QMap<QString, double>> changedSince(QString key, QMap<QString, double> values);

 private:
  std::optional<QJsonValue> firstRead(const QString& key);

  QHash<QString, std::optional<QJsonValue>> reads_;
};

}  // namespace qor
