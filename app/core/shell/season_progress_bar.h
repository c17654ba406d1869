#pragma once

#include "app/core/league/season_progress.h"

#include <QString>
#include <QWidget>

namespace qor {

// The season's progress in the compact form the sidebar shows under its
// header ("season-progress-bar"): the season's name in capitals with, at the
// right, "PAUSED", "PRE-SEASON", "FINAL" or the current stage over the
// number of stages, and below it one dot a stage (done, current, to come).
// Follows the season progress notifier.
class SeasonProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit SeasonProgressBar(QWidget* parent = nullptr);

  // The text at the right for a progress.
  static QString statusText(const SeasonProgress& progress);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
