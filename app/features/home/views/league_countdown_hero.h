#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/season_progress.h"
#include "app/core/league/league_settings_service.h"
#include "app/features/home/models/home_board_model.h"
#include "lib/ui/motion/animation.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

struct LeagueCountdownInputs {
  SeasonProgress progress;
  std::optional<Stage> stage;
  std::optional<BoardStage> boardStage;
  LeagueSettings settings;
  bool loading = false;
  bool failed = false;
  std::function<void()> retry;
  bool wide = false;
  bool animate = true;  // the pips' entrance (once a run)
};

// The league home's first hero, in the fixed dark broadcast look: what
// comes next in the league (the next stage with its date, place and route),
// a flip-clock countdown to its start, the line-up deadline, transfer
// window and pause lines, and one pip per stage of the season.
class LeagueCountdownHero : public QWidget {
  Q_OBJECT
 public:
  explicit LeagueCountdownHero(LeagueCountdownInputs inputs, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* textColumn();
};

// One pip per stage (raced in the primary colour, the next one white, the
// rest faint) popping in one after another, then "Stage <c> of <n> raced".
class StagePips : public QWidget {
  Q_OBJECT
 public:
  explicit StagePips(const SeasonProgress& progress, bool animate = true, QWidget* parent = nullptr);
  int completed() const { return completed_; }
  int total() const { return total_; }
  QString text() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QRectF> layoutFor(int width, QRectF* textRect) const;

  int completed_;
  int total_;
  Animation popIn_;
  bool animate_ = true;
  bool started_ = false;
};

}  // namespace qor
