#include "app/features/stage_page/views/stage_tactics_view.h"

#include "app/core/stages/stage_profile.h"
#include "app/core/theme/qor_tokens.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/stage_page/views/squad/stage_squad_prep.h"
#include "app/features/stage_page/views/stage_sections.h"

#include <QVBoxLayout>

namespace qor {

namespace {

QString stageLabel(const Stage& stage) { return QStringLiteral("Stage ") + QString::number(stage.stageNumber); }

std::optional<QString> teamOf(const StageTacticsView::Inputs& in) {
  if (in.teamId) return in.teamId;
  return in.status ? in.status->teamId : std::nullopt;
}

std::optional<RaceRole> roleOf(const std::optional<MyStageStatus>& status) {
  return status ? status->selection.raceRole : std::nullopt;
}

StagePlanSection::Inputs planInputs(const StageTacticsView::Inputs& in, const std::optional<QString>& team,
                                    const std::optional<MyStageStatus>& status) {
  StagePlanSection::Inputs plan;
  plan.stageId = in.stage.id;
  plan.teamId = team;
  plan.stageLabel = stageLabel(in.stage);
  plan.laps = static_cast<int>(std::clamp<qint64>(in.stage.laps, 1, kMostLaps));
  plan.facts = in.facts;
  if (in.facts) plan.profile = buildStageProfile(*in.facts, plan.laps);
  plan.myRole = roleOf(status);
  return plan;
}

}  // namespace

StageTacticsView::StageTacticsView(Inputs inputs, QWidget* header, QWidget* parent)
    : QWidget(parent), in_(std::move(inputs)) {
  setObjectName(QStringLiteral("stage-tactics"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s16);
  outer->setSpacing(QorSpace::s16);
  if (header) outer->addWidget(header);
  auto* sections = new QWidget;
  column_ = new QVBoxLayout(sections);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(QorSpace::s16);
  outer->addWidget(sections);
  // The riders most likely to do well on the stage's type, for every team alike.
  favourites_ = makeStageFavouritesCard(in_.stage, std::nullopt, std::nullopt);
  outer->addWidget(favourites_);
  outer->addStretch(1);
  build();
}

StageLineupSection* StageTacticsView::lineupSection() const { return lineup_; }
StagePlanSection* StageTacticsView::planSection() const { return plan_; }
StageSquadPrep* StageTacticsView::squad() const { return squad_; }

std::optional<QString> StageTacticsView::team() const { return teamOf(in_); }

std::optional<MyStageStatus> StageTacticsView::statusForTeam() const {
  if (in_.status && in_.status->teamId == team()) return in_.status;
  return std::nullopt;
}

void StageTacticsView::build() {
  // A new stage or team is a new section: nothing of the old one's state goes over.
  delete lineup_;
  delete plan_;
  delete squad_;
  const std::optional<QString> planned = team();
  if (!in_.stage.isCancelled()) {
    const std::optional<MyStageStatus> status = statusForTeam();
    lineup_ = new StageLineupSection({in_.stage.id, stageLabel(in_.stage), status, planned});
    connect(lineup_, &StageLineupSection::written, this, &StageTacticsView::lineupWritten);
    column_->addWidget(lineup_);
    plan_ = new StagePlanSection(planInputs(in_, planned, status));
    column_->addWidget(plan_);
  }
  // The squad card stays for a cancelled stage too; it takes no room until
  // it knows the user may plan this team's squad.
  squad_ = new StageSquadPrep(in_.stage, planned);
  column_->addWidget(squad_);
}

void StageTacticsView::setInputs(Inputs inputs) {
  const bool fresh = inputs.stage.id != in_.stage.id || inputs.stage.isCancelled() != in_.stage.isCancelled() ||
                     teamOf(inputs) != team();
  const std::optional<RaceRole> oldRole = roleOf(statusForTeam());
  const bool newCourse = inputs.facts != in_.facts || inputs.stage.laps != in_.stage.laps;
  const bool newStage = inputs.stage.id != in_.stage.id;
  in_ = std::move(inputs);
  if (newStage && favourites_) {
    QWidget* next = makeStageFavouritesCard(in_.stage, std::nullopt, std::nullopt);
    delete layout()->replaceWidget(favourites_, next);  // the old layout item is ours
    delete favourites_;
    favourites_ = next;
  }
  if (fresh) {
    build();
    return;
  }
  const std::optional<MyStageStatus> status = statusForTeam();
  if (lineup_) lineup_->setInputs({in_.stage.id, stageLabel(in_.stage), status, team()});
  // The plan section draws its view again for any new input, which would drop
  // an edit in progress: it is told only when what it shows changed, and
  // never while its editor holds unsaved changes (the editor does not show
  // the rider's own role, and a new course waits for the next build).
  const bool editing = plan_ && plan_->editor() && plan_->editor()->dirty();
  if (plan_ && !editing && (roleOf(status) != oldRole || newCourse))
    plan_->setInputs(planInputs(in_, team(), status));
}

}  // namespace qor
