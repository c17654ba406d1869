#pragma once

#include "app/core/league/season_progress.h"
#include "app/core/league/records/league_stage.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/shared_load.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The app-wide value of the current season's progress; SeasonProgress::unknown
// until a refresh has read it (a failed refresh leaves the value as it was).
ValueNotifier<SeasonProgress>& seasonProgressNotifier();

// Refreshes seasonProgressNotifier from the league cache's current season
// and that season's stages.
class SeasonProgressLoader {
 public:
  static SeasonProgressLoader& instance();

  // Shares the refresh in flight, else starts one; completes when the
  // notifier was set (or the refresh gave up: failures are swallowed and
  // the notifier keeps its value).
  QCoro::Task<> refresh();

  // The progress of the season with its stages (in stage order).
  static SeasonProgress progressFor(const LeagueSeason& season, const QList<LeagueStage>& stages);

 private:
  // The progress to show, or none when the refresh gave up.
  static QCoro::Task<std::optional<SeasonProgress>> refreshInternal();
  // The league cache's current season.
  static QCoro::Task<std::optional<LeagueSeason>> currentSeason();

  SharedLoad<std::optional<SeasonProgress>> refresh_;
};

}  // namespace qor
