#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/models/stage_plan_view.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class RacePlanApi;
class UnsavedChangesGuard;

// The one-line status of a plan view ("Published … — the riders read this version.", ...).
QString planStatusText(const StagePlanView& view);

// The card in which staff write the team's plan for a stage: the dials, the
// phases, the key moments and what each role does. It keeps a working copy,
// knows whether it differs from what was saved, saves it against the version
// it started from and publishes it. Leaving the page while it is dirty asks
// first. Key "plan-editor".
class PlanEditor : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    StagePlanView view;
    QString stageLabel;
    std::optional<StageProfile> profile;
    std::optional<RouteFacts> facts;
    int laps = 1;
    RacePlanApi* api = nullptr;
    std::function<void(const StagePlanView&)> onChanged;
    std::function<void()> onReload;
    std::optional<RacePlan> defaults;
  };

  explicit PlanEditor(Inputs inputs, QWidget* parent = nullptr);

  // A new view from the section (a save's or publish's answer): the editor
  // starts again from its draft; busy, error and message stay.
  void setView(const StagePlanView& view);

  const RacePlan& plan() const { return plan_; }
  bool dirty() const { return plan_.fingerprint() != saved_; }
  bool busy() const { return busy_; }
  bool fromDefaults() const { return fromDefaults_; }
  // The base the next save sends: the saved version's "updated_at" as the backend wrote it.
  const std::optional<QString>& base() const { return base_; }
  const std::optional<QString>& error() const { return error_; }
  const std::optional<QString>& message() const { return message_; }
  bool stale() const { return stale_; }

  // Edits, as the controls make them (tests drive them too).
  void edit(RacePlan plan);
  void movePhase(int index, int step);
  void editPhase(std::optional<int> index);
  void editMoment(std::optional<int> index, std::optional<KeyMoment> fresh = std::nullopt);
  void editRole(RaceRole role);
  void save();
  void publish();

 private:
  void start(const StagePlanView& view);
  void render();
  QWidget* buildCard();
  QCoro::Task<> run(std::function<QCoro::Task<>(QPointer<PlanEditor>)> action);
  static QCoro::Task<std::optional<StagePlanView>> saveStep(QPointer<PlanEditor> self);
  static QCoro::Task<> onSave(QPointer<PlanEditor> self);
  static QCoro::Task<> onPublish(QPointer<PlanEditor> self);
  static QCoro::Task<> quietReload(QPointer<PlanEditor> self);
  static QCoro::Task<> runPhaseSheet(QPointer<PlanEditor> self, std::optional<int> index);
  static QCoro::Task<> runMomentSheet(QPointer<PlanEditor> self, std::optional<int> index, KeyMoment moment);
  static QCoro::Task<> runRoleSheet(QPointer<PlanEditor> self, RaceRole role);
  void applyMoments(QList<KeyMoment> moments);

  Inputs in_;
  bool fromDefaults_ = false;
  RacePlan plan_;
  QString saved_;
  std::optional<QString> base_;
  bool busy_ = false;
  std::optional<QString> error_;
  bool stale_ = false;
  std::optional<QString> message_;
  std::optional<StagePlanView> publishedView_;
  UnsavedChangesGuard* guard_ = nullptr;
  QWidget* host_ = nullptr;
  QWidget* card_ = nullptr;
};

}  // namespace qor
