#pragma once

#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_movement.h"
#include "lib/base/load_ticket.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// What the season builder hands its teams step, bound to the season.
struct TeamsStepOps {
  std::function<QCoro::Task<QJsonObject>()> setupStatus;
  std::function<QCoro::Task<QList<MovementLine>>(QString seasonId)> movementProposal;
  std::function<QCoro::Task<QJsonObject>(QString previousSeasonId)> setupSeason;
  std::function<QCoro::Task<>()> reloadSeason;
  std::function<QCoro::Task<SeasonMovement>(QString seasonId)> seasonMovement;
  // Opens the promotion ceremony for a season and waits for it.
  std::function<QCoro::Task<>(QString seasonId, QString seasonName)> applyMovement;
  std::function<QCoro::Task<>(QString seasonId, QString reason)> skipMovement;
};

// The builder's teams step: set the season up from a finished season once
// that season's promotion and relegation is decided. Set up places teams for
// good, so "Set up season" ("teams-setup") is offered only when no finished
// season exists, or when the chosen previous season's movement was read and
// is not pending: never while it loads (no progress of its own shows), after
// a failed read or after a failed skip (each failure shows its text). The
// setup dialog knows the checked season and checks any other source it is
// given.
//
// View keys: "teams-previous" (the previous-season picker),
// "teams-proposal-error", "teams-proposal-progress", "teams-no-proposal",
// "teams-proposal-line-<i>", "teams-movement-pending", "teams-movement-state",
// "teams-movement-hint", "teams-movement-error", "teams-setup-state",
// "teams-setup", "teams-setup-summary", "teams-no-finished".
class TeamsStep : public QWidget {
  Q_OBJECT
 public:
  TeamsStep(SeasonBasics basics, QList<SeasonBasics> others, TeamsStepOps ops, QWidget* parent = nullptr);
  ~TeamsStep() override;

  // New inputs from the builder (a reloaded season or season list): shown at
  // once; the chosen previous season stays and nothing is loaded again.
  void setSeason(SeasonBasics basics, QList<SeasonBasics> others);

  const std::optional<QString>& previousId() const { return previousId_; }
  // Chooses the previous season (as the picker does) and reloads its proposal and movement.
  void choosePrevious(const QString& seasonId);
  // Whether "Set up season" may run now.
  bool setupAllowed() const;
  // The finished seasons among the others, in the builder's order.
  QList<SeasonBasics> finished() const;

  // The step's loads and actions (each checks that the step still lives).
  static QCoro::Task<> loadStatus(QPointer<TeamsStep> self);
  static QCoro::Task<> loadProposal(QPointer<TeamsStep> self);
  static QCoro::Task<> loadMovement(QPointer<TeamsStep> self);
  static QCoro::Task<> applyMovement(QPointer<TeamsStep> self, QString seasonId, QString name);
  static QCoro::Task<> skipMovement(QPointer<TeamsStep> self, QString seasonId, QString name);
  static QCoro::Task<> setup(QPointer<TeamsStep> self);

 private:
  QString previousName() const;
  void rebuild();
  QWidget* proposalView();
  QWidget* movementView();

  SeasonBasics basics_;
  QList<SeasonBasics> others_;
  TeamsStepOps ops_;
  std::optional<QString> previousId_;
  std::optional<QJsonObject> status_;
  std::optional<QList<MovementLine>> proposal_;
  std::optional<QString> proposalError_;
  std::optional<QString> setupSummary_;
  std::optional<SeasonMovement> movement_;
  std::optional<QString> movementError_;
  bool movementLoading_ = false;
  bool acting_ = false;  // a ceremony, skip or set-up is open or running
  LoadTickets statusLoads_;
  LoadTickets proposalLoads_;
  LoadTickets movementLoads_;
  QWidget* body_ = nullptr;
};

}  // namespace qor
