#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"

#include <qcoro/qcorotask.h>

namespace qor {

// Reads the figures beside a list of riders: age (from "riders"), fitness,
// fatigue and attribute ratings ("rider_attributes") and morale, peak
// fitness, stage wins and GC place ("peloton_rider_stats"). Holds no state;
// every call reads afresh.
class PelotonStatsService {
 public:
  // The most ids one read's "in" filter carries, so that a long list never
  // makes a URL past what proxies accept.
  static constexpr qsizetype kIdsPerRead = 50;

  static PelotonStatsService& instance();

  // One entry per distinct rider id, in first-appearance order. The three
  // tables are read at once, each in batches of kIdsPerRead ids; a batch that
  // fails or answers with something else than a list leaves only its riders
  // without that table's figures (logged). Never fails. No ids, no reads.
  QCoro::Task<PelotonStatsMap> statsFor(QList<PelotonRiderEntry> entries);
};

}  // namespace qor
