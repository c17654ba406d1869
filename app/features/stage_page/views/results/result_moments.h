#pragma once

#include "app/core/feedback/broadcast/reveal_data.h"
#include "app/core/stages/stage_results_api.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qor {

class MomentLedger;

// The results page as its moments see it, made for each loaded view.
struct ResultMomentsContext {
  QString stageId;
  QString stageName;
  std::optional<QString> divisionId;  // none: the whole stage
  std::optional<QString> divisionName;
  bool fresh = false;
  std::optional<QString> myRiderId;
  std::optional<QString> myTeamId;

  // The user's own row; none without a rider id.
  std::optional<StageResult> myResult(const QList<StageResult>& rows) const;
  // Schedules the podium moment of the user, else of the best-placed
  // teammate, unless the ledger has already seen it.
  void maybePodium(const QList<StageResult>& rows, bool divisionView) const;
};

// Fresh from the race date for less than 7 days; never before it.
bool resultsAreFresh(const std::optional<QDateTime>& raceDate);

// Runs `action` once after 1200 ms, for the user signed in now only: the
// request is dropped when another user (or nobody) is signed in by then, so
// one user's podium never lands in another's ledger.
void schedulePodium(std::function<void()> action);

// The podium's big moment request, handed to `ledger`.
void requestPodiumMoment(MomentLedger& ledger, bool own, qint64 place, const QString& riderId,
                         const QString& riderName, const QString& stageId, const QString& stageName,
                         const std::optional<QString>& teamId, const std::optional<QString>& teamName);

// "result_reveal:stage:<stage>:<division or all>".
QString stageRevealKey(const QString& stageId, const std::optional<QString>& divisionId);

// The top ten of the stage for the reveal, unplaced riders as "DNF" while
// fewer than ten are placed; none without rows.
std::optional<RevealData> stageRevealData(const std::optional<QString>& divisionId,
                                          const std::optional<QString>& divisionName, bool divisionView,
                                          const std::optional<QString>& myRiderId,
                                          const std::optional<QString>& myTeamId, const QList<StageResult>& rows,
                                          const QString& stageId, const QString& stageName);

// A row's place: its division position in a division view, else its finish
// position; a finish position of 0 (not read) is no place.
std::optional<qint64> resultPlace(const StageResult& row, bool divisionView);

}  // namespace qor
