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

  // Failures are logged and keep the held value.
  QCoro::Task<> load();
  // Writes the admin's switches; a failure reaches the caller and changes nothing.
  QCoro::Task<> saveAll(bool maintenanceMode, qint64 prizePool);

 private:
  ValueNotifier<LeagueSettings> settings_;
};

}  // namespace qor
