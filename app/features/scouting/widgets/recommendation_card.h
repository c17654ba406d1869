#pragma once

#include "app/features/scouting/models/feasibility.h"
#include "app/features/scouting/models/scout_records.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// The colour of a verdict: feasible success, stretch warning, unrealistic muted.
QColor verdictColor(FeasibilityVerdict verdict);

// One recommended target: the feasibility ring, name with the step badge,
// the meta line, the reasons that earned points, the price against the
// treasury (or the price alone when the balance is hidden, or the locked
// line), and the actions "Why?", the watch toggle (with a team) and the
// offer ("Send offer" for a free agent, else "Make offer"). It starts no
// reads of its own; the watch toggle does.
// Keys: "scout-card-<rider id>", "scout-why-<rider id>", "scout-act-<rider id>",
// "scout-locked", "scout-budget-hidden", "scout-meta", "scout-chip".
class RecommendationCard : public QWidget {
  Q_OBJECT
 public:
  RecommendationCard(ScoutCandidate candidate, FeasibilityScore score, std::optional<qint64> balance,
                     std::function<void()> onAct, std::optional<QString> teamId, bool watched,
                     std::function<void(bool)> onWatchChanged, QWidget* parent = nullptr);

  // "Step up", "Lateral move" or "Step down" from the score's reasons; empty
  // for an unattached rider.
  static QString stepKind(const FeasibilityScore& score);
  // The meta line: specialty, location, tier or "Free agent" or "Contracted", ZRS.
  static QString metaLine(const ScoutCandidate& candidate);
  // The labels of the reasons shown as chips: those with points above 0.
  static QStringList chipLabels(const FeasibilityScore& score);

  const ScoutCandidate& candidate() const { return candidate_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ScoutCandidate candidate_;
};

}  // namespace qor
