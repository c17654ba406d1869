#pragma once

#include "app/core/calendar/calendar_stage.h"

#include <QWidget>

namespace qor {

// The tactics screen's card above the next stage's tactics: "NEXT STAGE",
// "Stage <n> — <name>", a line of the race date ("EEE d MMM", local time),
// the world and the distance with one decimal (those known, none at all
// leaves the line out), and "Open stage", which opens the stage's page.
// View keys "next-stage-header", "next-stage-title", "next-stage-facts" and
// "next-stage-open".
class NextStageHeader : public QWidget {
  Q_OBJECT
 public:
  explicit NextStageHeader(Stage stage, QWidget* parent = nullptr);

  // The facts line; empty when nothing of it is known.
  static QString factsLine(const Stage& stage);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Stage stage_;
};

}  // namespace qor
