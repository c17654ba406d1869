#pragma once

#include "app/core/lineups/stage_lineup_api.h"
#include "app/features/home/models/home_board_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// The rider home's hero for the next league stage: countdown, the rider's
// line-up status and role, "I can" / "I can't", and the way to the race
// day, the stage page and the briefing. It loads the rider's status for its
// stage ("fn_stage_my_status"); given another stage it starts afresh.
class StageRaceHero : public QWidget {
  Q_OBJECT
 public:
  using Open = std::function<void(QString route)>;
  // Reads the rider's status for a stage; "fn_stage_my_status" unless given.
  using StatusReader = std::function<QCoro::Task<std::optional<MyStageStatus>>(QString stageId)>;
  struct Options {
    BoardStage stage;
    std::optional<QString> teamId;
    std::optional<QString> teamName;
    Open open;
    bool wide = false;
    std::optional<int> minimumHeight;
    StatusReader readStatus;
  };

  explicit StageRaceHero(Options options, QWidget* parent = nullptr);

  // The host's rebuild: another stage id clears the status, the answer and
  // a save on its way, and loads again.
  void update(Options options);
  const BoardStage& stage() const { return options_.stage; }

  void load();
  void set(StageAvailability answer);
  void open(const QString& route);

  const std::optional<MyStageStatus>& status() const { return status_; }
  const std::optional<StageAvailability>& answer() const { return answer_; }
  bool saving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }

 private:
  void rebuild();
  static QCoro::Task<> loadStatus(QPointer<StageRaceHero> self, StatusReader read, QString stageId, quint64 load);
  static QCoro::Task<> save(QPointer<StageRaceHero> self, QString stageId, std::optional<StageAvailability> send,
                            quint64 generation);

  Options options_;
  std::optional<MyStageStatus> status_;
  std::optional<StageAvailability> answer_;
  bool saving_ = false;
  std::optional<QString> error_;
  quint64 generation_ = 0;  // per stage: answers for another stage are dropped
  quint64 loads_ = 0;       // only the latest started status load applies
  QVBoxLayout* layout_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace qor
