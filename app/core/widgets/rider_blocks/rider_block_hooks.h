#pragma once

#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace qor {

// What the rider and team blocks use of concerns that sit above the kit:
// the device's memory of a rider's ratings and the season report sheet.
// installRiderBlocks() (app/core/feedback) fills both at start-up; a hook
// left empty means no change badges and history rows that open nothing.
struct RiderBlockHooks {
  // Per name, now minus what this device remembered under `key` when the
  // key was first read in this run; remembers `values` (DeviceMemory::changedSince).
  std::function<QCoro::Task<QMap<QString, double>>(QString key, QMap<QString, double> values)> changedSince;
  // Opens one season's report for a team over `context`.
  std::function<void(QWidget* context, QString seasonId, QString seasonName, QString teamId)> openSeasonReport;

  static RiderBlockHooks& instance();
};

}  // namespace qor
