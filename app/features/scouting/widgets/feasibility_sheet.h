#pragma once

#include "app/features/scouting/models/feasibility.h"
#include "app/features/scouting/models/scout_records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

// Every reason behind a candidate's feasibility with its points.
// Keys: "feasibility-sheet", "feasibility-title", "feasibility-score", "feasibility-factor".
class FeasibilitySheet : public QWidget {
  Q_OBJECT
 public:
  FeasibilitySheet(const ScoutCandidate& candidate, const FeasibilityScore& score, QWidget* parent = nullptr);
};

// Opens the sheet in the app's modal sheet; completes when it has closed.
QCoro::Task<> showFeasibilitySheet(QWidget* context, ScoutCandidate candidate, FeasibilityScore score);

}  // namespace qor
