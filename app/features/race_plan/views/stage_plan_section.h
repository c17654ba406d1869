#pragma once

#include "app/core/lineups/race_role.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/models/stage_plan_view.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class PlanEditor;
class RacePlanApi;

// The race plan section of a stage page: it loads the team's plan view and
// shows the editor to staff who may edit it, else the read-only card. Loads
// are numbered: only the answer of the latest load is applied, and a change
// of stage or team clears what is shown at once, so the section never shows
// or saves into another team's or stage's plan. A failed reload keeps the
// plan it had with the error beside it. Key "plan-<stage>-<team>".
class StagePlanSection : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    QString stageId;
    std::optional<QString> teamId;
    QString stageLabel;
    std::optional<StageProfile> profile;
    std::optional<RouteFacts> facts;
    int laps = 1;
    std::optional<RaceRole> myRole;
  };
  // The team's default tactics as the plan a first stage plan starts from (none when empty).
  using DefaultsLoader = std::function<QCoro::Task<std::optional<RacePlan>>(QString teamId)>;

  explicit StagePlanSection(Inputs inputs, QWidget* parent = nullptr);

  // The stage page's rebuild: a new stage or team loads again (and clears at
  // once); other changes only rebuild what is shown.
  void setInputs(Inputs inputs);
  // Loads or reloads (start, a new key, "Retry", the editor's reload).
  void load();

  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  const std::optional<StagePlanView>& view() const { return view_; }
  PlanEditor* editor() const { return editor_; }

  // The team views install the loader of the default tactics' plan start.
  static void installDefaultsLoader(DefaultsLoader loader);
  static void setDefaultsLoaderForTesting(DefaultsLoader loader);

 private:
  static QCoro::Task<> runLoad(QPointer<StagePlanSection> self, LoadTicket ticket, QString stageId, QString teamId);
  void render();
  void changed(const StagePlanView& view);

  Inputs in_;
  std::optional<StagePlanView> view_;
  std::optional<RacePlan> defaults_;
  bool loading_ = true;
  bool failed_ = false;
  LoadTickets loads_;
  QWidget* shown_ = nullptr;
  PlanEditor* editor_ = nullptr;
};

}  // namespace qor
