#pragma once

#include "app/features/home/models/home_board_model.h"
#include "app/features/home/services/race_start_reminders.h"
#include "lib/base/clock.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qor {

// The in-app reminder of the team's next stage: in the hour before its
// start, for a rider who races it, a card that counts down with "Race day".
// Hidden (no space) otherwise. Whether the rider races is asked once per
// stage, at the first build or 30 s refresh that finds the stage inside the
// window; a new stage starts afresh.
class RaceStartReminderCard : public QWidget {
  Q_OBJECT
 public:
  using Open = std::function<void(QString route)>;

  RaceStartReminderCard(BoardStage stage, Open open, QWidget* parent = nullptr, RacingCheck check = askStageRacing);
  ~RaceStartReminderCard() override;

  void setStage(const BoardStage& stage);
  const BoardStage& stage() const { return stage_; }
  std::optional<bool> racing() const { return racing_; }
  // Works the window and the label out again (the 30 s refresh runs it).
  void refresh();

 protected:
  bool event(QEvent* event) override;

 private:
  void ask();

  BoardStage stage_;
  Open open_;
  RacingCheck check_;
  std::optional<bool> racing_;
  bool asked_ = false;
  quint64 generation_ = 0;  // a stage change drops an answer still on its way
  QLabel* text_ = nullptr;
  TimerHandle tick_;
};

}  // namespace qor
