#pragma once

#include "lib/base/notifier.h"

#include <qcoro/qcorotask.h>

namespace qor {

// The league-wide switches, read from the one "default" settings row.
struct LeagueSettings {
  bool maintenanceMode = false;
  bool transferWindowOpen = false;
  qint64 prizePool = 5000;
  bool seasonsOnHold = false;
  bool loaded = false;  // true only for a record read from the backend

  bool operator==(const LeagueSettings&) const = default;
};

class LeagueSettingsService {
 public:
  static LeagueSettingsService& instance();

  ValueNotifier<LeagueSettings>& settings() { return settings_; }
  bool maintenanceMode() const { return settings_.value().maintenanceMode; }
  bool transferWindowOpen() const { return settings_.value().transferWindowOpen; }
  // The row was read from the backend at least once in this run. Unlike the
  // held value's `loaded`, which a save turns off so that recovery reads the
  // row again, this stays on: the switches a save leaves in place are known.
  bool loadedThisRun() const { return loadedThisRun_; }
  // Back to the built-in default, as never read (tests only).
  void resetForTesting();

  // Failures are logged and keep the held value.
  QCoro::Task<> load();
  // Writes the admin's switches; a failure reaches the caller and changes nothing.
  QCoro::Task<> saveAll(bool maintenanceMode, qint64 prizePool);

 private:
  ValueNotifier<LeagueSettings> settings_;
  bool loadedThisRun_ = false;
};

}  // namespace qor
