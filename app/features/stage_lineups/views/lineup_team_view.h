#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QWidget>

namespace qor {

// The read-only card that tells a rider whether, where and as what they
// start: the team's line-up, their own line, their instructions, and in a
// locked line-up their start number, celebrated once per stage.
class LineupTeamView : public QWidget {
  Q_OBJECT
 public:
  LineupTeamView(const LineupBoard& board, const QString& stageLabel, QWidget* parent = nullptr);

  // "You start in slot 2 as Leader.", "You're a reserve — ...", ...
  static QString mineText(const LineupBoard& board);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
