#pragma once

#include "app/core/calendar/calendar_stage.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

// Where a stage stands in its life, in the order the page numbers them (1 to 5).
enum class StageMoment { announced, lineupsOpen, locked, racing, results };

// "Announced", "Line-ups open", "Locked", "Racing", "Results": the words of
// the header's chip and of the timeline's steps.
QString stageMomentLabel(StageMoment moment);

struct StageTimeline {
  StageMoment moment = StageMoment::announced;
  bool awaitingResults = false;        // over by the clock, no results yet
  std::optional<QString> nextLabel;    // "Line-ups lock" or "Race starts"
  std::optional<QDateTime> nextAt;     // set exactly when nextLabel is
};

// The stage's moment at `now` from its status, race date, line-up deadline
// and whether it has results; a cancelled stage keeps its moment but has no
// next event and never awaits results; a paused season has no next event.
// Pure: the caller passes the clock.
StageTimeline stageTimeline(const Stage& stage, bool hasResults, const QDateTime& now, bool paused);

}  // namespace qor
