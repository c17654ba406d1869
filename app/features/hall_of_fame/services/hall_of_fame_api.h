#pragma once

#include "app/features/hall_of_fame/models/hof_records.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The hall of fame's reads: the league's seasons (table "seasons"), the
// current season, and a finished season's final standings, one division at
// a time through the latest-standings procedure.
class HallOfFameApi {
 public:
  virtual ~HallOfFameApi() = default;

  // The shared service, a SupabaseHallOfFameApi created on first use.
  static HallOfFameApi& instance();
  // Installs `api` (not owned) as the instance; nullptr restores the default (tests).
  static void setInstanceForTesting(HallOfFameApi* api);

  // Never fails: a failed league lookup is no current season.
  virtual QCoro::Task<std::optional<QString>> currentSeasonId() = 0;
  // Oldest first; backend failures reach the caller.
  virtual QCoro::Task<QList<HofSeason>> seasons() = 0;
  virtual QCoro::Task<HofFinal> finalStandings(QString seasonId) = 0;
};

class SupabaseHallOfFameApi : public HallOfFameApi {
 public:
  QCoro::Task<std::optional<QString>> currentSeasonId() override;
  QCoro::Task<QList<HofSeason>> seasons() override;
  QCoro::Task<HofFinal> finalStandings(QString seasonId) override;

  static QList<HofSeason> seasonsFrom(const QJsonArray& rows);
};

}  // namespace qor
