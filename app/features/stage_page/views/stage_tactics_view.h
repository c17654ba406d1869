#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/stages/routes/route_facts.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qor {

class StageLineupSection;
class StagePlanSection;
class StageSquadPrep;

// What a team prepares for one stage: an optional header, then, unless the
// stage is cancelled, the team's line-up section ("lineup-<stage>") and its
// race plan section ("plan-<stage>-<team>"), 16 apart, the "SQUAD FIT" card
// (also for a cancelled stage) and the stage's favourites card last. The stage page's race
// plan tab and the tactics screen both show it; the host scrolls it. The
// team planned for is the given one, else the rider's status's team; a
// status of another team is never handed on. The plan gets the stage's
// profile when route facts are given, and the stage's laps always. The
// sections keep their own state as long as the stage and the team stay the
// same, so a reload of the host (new stage facts, a new status) never
// throws away an edit.
class StageTacticsView : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    Stage stage;
    std::optional<QString> teamId;
    std::optional<MyStageStatus> status;
    std::optional<RouteFacts> facts;
  };

  // `header` (taken over, may be null) stays first for the view's life.
  explicit StageTacticsView(Inputs inputs, QWidget* header = nullptr, QWidget* parent = nullptr);

  // A new stage, team or cancellation starts the sections afresh; anything
  // else is handed to the sections as it is.
  void setInputs(Inputs inputs);

  // The team planned for (the given one, else the status's).
  std::optional<QString> team() const;
  StageLineupSection* lineupSection() const;
  StagePlanSection* planSection() const;
  // The "SQUAD FIT" card (hidden until it knows the user may plan the squad).
  StageSquadPrep* squad() const;

 Q_SIGNALS:
  // The line-up section wrote the team's line-up.
  void lineupWritten();

 private:
  void build();
  std::optional<MyStageStatus> statusForTeam() const;

  Inputs in_;
  QVBoxLayout* column_ = nullptr;
  QPointer<StageLineupSection> lineup_;
  QPointer<StagePlanSection> plan_;
  QPointer<StageSquadPrep> squad_;
  QPointer<QWidget> favourites_;
};

}  // namespace qor
