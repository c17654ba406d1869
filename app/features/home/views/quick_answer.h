#pragma once

#include "app/core/lineups/stage_lineup_api.h"
#include "app/features/home/models/home_board_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

// "Can you race Stage 4?" in one tap from the home: "I can" / "I can't"
// saves the answer ("fn_set_stage_availability"), then a pill reads the
// saved answer with "Change"; "Details" opens the stage page and, once the
// calendar offers its sync sheet, "Add races to my calendar" opens it. The
// state belongs to one stage: given another stage, the view starts afresh.
class NextRaceQuickAnswer : public QWidget {
  Q_OBJECT
 public:
  using Open = std::function<void(QString route)>;

  NextRaceQuickAnswer(BoardStage stage, Open open, QWidget* parent = nullptr);

  // The host's rebuild: the same stage keeps what was answered here,
  // another stage clears it (and drops a save still on its way).
  void setStage(const BoardStage& stage);
  const BoardStage& stage() const { return stage_; }

  void answer(StageAvailability answer);
  void calendar();

  const std::optional<StageAvailability>& savedAnswer() const { return saved_; }
  bool saving() const { return saving_; }
  const std::optional<QString>& errorText() const { return error_; }

 private:
  void rebuild();
  static QCoro::Task<> save(QPointer<NextRaceQuickAnswer> self, QString stageId, StageAvailability answer,
                            quint64 generation);

  BoardStage stage_;
  Open open_;
  std::optional<StageAvailability> saved_;
  bool saving_ = false;
  std::optional<QString> error_;
  quint64 generation_ = 0;
  QWidget* content_ = nullptr;
};

}  // namespace qor
