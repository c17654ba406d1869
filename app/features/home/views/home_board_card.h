#pragma once

#include "app/features/home/models/home_board_model.h"
#include "app/features/home/views/race_start_reminder_card.h"
#include "app/core/zrl/zrl_board.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// The desk entry of the manager home: the race start reminder of the next
// stage and, for team staff, "Your desk". The home hands it each board its
// load keeps; before the first one it shows the reserved placeholder when
// the desk was shown at this user's last visit, and nothing after a failed
// first load. A later failure keeps the last board. The desk is built anew
// when its next deadline comes, so a passed one is never shown as next.
class HomeBoardCard : public QWidget {
  Q_OBJECT
 public:
  using HeightFor = std::function<std::optional<double>(double width, double textKey)>;
  using OnStaff = std::function<void(bool)>;
  using OnSize = std::function<void(QSize size, double textKey)>;
  using Open = std::function<void(QString route)>;

  struct Options {
    bool reserve = false;
    HeightFor heightFor;
    OnStaff onStaff;
    OnSize onSize;
    Open open;  // openHomeRoute by default
    // The team's ZRL board as the ZRL card loaded it: the desk's ZRL rows read it.
    const ValueNotifier<std::optional<ZrlBoard>>* zrlBoard = nullptr;
  };

  explicit HomeBoardCard(Options options, QWidget* parent = nullptr);
  ~HomeBoardCard() override;

  void setBoard(const HomeBoardModel& board);
  // The first load failed: no placeholder, nothing shown.
  void setFailed();
  const std::optional<HomeBoardModel>& board() const { return board_; }
  RaceStartReminderCard* reminder() const { return reminder_; }

 private:
  void rebuild();
  void open(const QString& route);

  Options options_;
  std::optional<HomeBoardModel> board_;
  bool failed_ = false;
  QVBoxLayout* layout_ = nullptr;
  QPointer<RaceStartReminderCard> reminder_;  // kept across boards: its state is keyed by its stage
  QPointer<QWidget> content_;
  TimerHandle deadlinePassing_;  // rebuilds the desk when its next deadline comes
};

}  // namespace qor
