#pragma once

#include "app/core/zrl/zrl_season_board.h"
#include "app/features/zrl/season/season_grid_model.h"
#include "lib/ui/motion/animated_value.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;

namespace qor {

class GridCanvas;
class SeasonCellsCanvas;
class SeasonNamesCanvas;

// A team's ZRL season at a glance: one column per race, one row per rider
// (or the signed-in user's own row when the board lists no riders), each
// cell the rider's answer, pick, who set it and, once the race started, the
// place. Column headers carry the label, the date and the result, line-up
// and WTRL chips; the next race is highlighted and "Next race" scrolls to
// it. The names stay in view while the races scroll sideways.
//
// The grid holds no data of its own: the season screen hands it its inputs
// on every rebuild, and only the scroll position survives.
class SeasonGrid : public QWidget {
  Q_OBJECT
 public:
  // A tapped cell: its race and the row's rider, none for the own row.
  using CellAction = std::function<void(const ZrlSeasonRace&, const std::optional<QString>& riderId)>;
  using OpenAction = std::function<void(const ZrlSeasonRace&)>;

  struct Inputs {
    ZrlSeasonBoard board;
    QDateTime now;  // of the screen's build: the next race and the WTRL chips
    ZrlSeasonRiderResults places;
    std::optional<QString> myRiderId;  // the own row's place
    CellAction onCell;
    OpenAction onOpen;
  };

  static constexpr std::chrono::milliseconds kScrollDuration{250};

  explicit SeasonGrid(Inputs inputs, QWidget* parent = nullptr);
  ~SeasonGrid() override;

  void setInputs(Inputs inputs);
  // Brings the next race's column to the left edge (eased unless motion is
  // reduced); nothing without a next race or while the grid is not shown.
  void scrollToNext();

  const SeasonGridModel& model() const { return model_; }
  GridCanvas* namesCanvas() const;
  GridCanvas* cellsCanvas() const;
  QScrollArea* scrollArea() const { return scroll_; }

 private:
  void rebuild();

  Inputs inputs_;
  SeasonGridModel model_;
  QWidget* body_ = nullptr;
  QPushButton* nextChip_ = nullptr;
  SeasonNamesCanvas* names_ = nullptr;
  SeasonCellsCanvas* cells_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  AnimatedValue<double> scrollX_;
};

}  // namespace qor
