#pragma once

#include "app/features/race_builder/models/race_builder_models.h"
#include "app/features/race_builder/models/race_console_models.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace qor {

class PublishCalendarButton;
class QorKeptScrollArea;

// The stage list of one season: stage tiles with their edit, publish,
// unpublish, cancel, delete, results and schedule actions. `onChanged` runs
// after every successful reload but the first.
//
// Without a season id it offers a season picker ("builder-season-<id>");
// with one it works on that season only. It reads the season list once, when
// it starts; without a season (none listed, or the list failed) only the
// stage tick and the calendar's own rules apply. Only the newest load
// lands. "Run stage tick" is always enabled and "Shift schedule" while a
// season is chosen; neither they nor a tile's actions are held while one of
// their writes runs. Controls
// "builder-add", "builder-shift", "builder-tick", "publish-calendar"; the
// banner "console-banner"; the body "builder-loading", "builder-error-text"
// (a failed season list or season), "builder-empty".
class RaceBuilderTab : public QWidget {
  Q_OBJECT
 public:
  explicit RaceBuilderTab(QString seasonId, std::function<void()> onChanged = {}, QWidget* parent = nullptr);
  ~RaceBuilderTab() override;

  const std::optional<QString>& chosenSeasonId() const { return chosen_; }
  const QList<BuilderSeason>& seasons() const { return seasons_; }
  bool seasonsFailed() const { return seasonsFailure_ != nullptr; }
  const QList<BuilderStage>& stages() const { return stages_; }
  bool isLoading() const { return loading_; }
  // How many actions (a stage write, the tick, the shift) run, each until the reload after it.
  int runningActions() const { return actions_; }

  // Reloads the chosen season (the reload after every action).
  static QCoro::Task<> loadSeason(QPointer<RaceBuilderTab> self);
  void chooseSeason(const QString& seasonId);

  static QCoro::Task<> publish(QPointer<RaceBuilderTab> self, BuilderStage stage);
  static QCoro::Task<> unpublish(QPointer<RaceBuilderTab> self, BuilderStage stage);
  static QCoro::Task<> cancel(QPointer<RaceBuilderTab> self, BuilderStage stage);
  static QCoro::Task<> remove(QPointer<RaceBuilderTab> self, BuilderStage stage);
  static QCoro::Task<> runTick(QPointer<RaceBuilderTab> self);
  static QCoro::Task<> shift(QPointer<RaceBuilderTab> self);
  static QCoro::Task<> openEditor(QPointer<RaceBuilderTab> self, std::optional<BuilderStage> stage);
  static QCoro::Task<> openResults(QPointer<RaceBuilderTab> self, BuilderStage stage);

 private:
  enum class Write { publish, unpublish, cancel, remove };
  // Counts an action while it runs (a local of its coroutine).
  class ActionRun {
   public:
    explicit ActionRun(QPointer<RaceBuilderTab> tab);
    ~ActionRun();
    ActionRun(const ActionRun&) = delete;
    ActionRun& operator=(const ActionRun&) = delete;

   private:
    QPointer<RaceBuilderTab> tab_;
  };
  static QCoro::Task<> stageWrite(QPointer<RaceBuilderTab> self, BuilderStage stage, Write write);
  static QCoro::Task<> loadSeasons(QPointer<RaceBuilderTab> self);
  static QCoro::Task<> saveStage(QPointer<RaceBuilderTab> self, QPointer<QWidget> layer, StageDraft draft);
  void rebuild();
  void rebuildControls();
  QWidget* body();
  bool seasonFinished(const QString& seasonId) const;

  std::optional<QString> fixedSeason_;
  std::function<void()> onChanged_;
  bool loading_ = true;
  std::optional<QString> error_;
  std::exception_ptr seasonsFailure_;
  QList<BuilderSeason> seasons_;
  std::optional<QString> chosen_;
  QList<BuilderDivision> divisions_;
  QList<BuilderStage> stages_;
  std::optional<StageConsole> console_;
  std::optional<QString> consoleError_;
  bool loadedOnce_ = false;
  int actions_ = 0;
  LoadTickets loads_;

  QVBoxLayout* layout_ = nullptr;
  QWidget* head_ = nullptr;
  QComboBox* picker_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* shift_ = nullptr;
  QPushButton* tick_ = nullptr;
  PublishCalendarButton* publishCalendar_ = nullptr;
  QVBoxLayout* publishSlot_ = nullptr;
  QWidget* banner_ = nullptr;
  QorKeptScrollArea* scroll_ = nullptr;
};

}  // namespace qor
