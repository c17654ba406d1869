#pragma once

#include "app/core/utils/season_objective.h"

#include <QList>
#include <QWidget>

namespace qor {

class QorMomentClockWatch;

// The header art of the season report: the board's slate score counting
// up, the verdict line ("ON PACE · BOARD PLEASED") fading in and one chip
// per objective, in slot order, popping in one after another. It runs on the
// enclosing moment's clock and, outside a moment, shows its last frame.
// View keys: "season-report-hero", "season-report-score".
class SeasonReportHero : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 216;

  explicit SeasonReportHero(QList<SeasonObjective> objectives, QWidget* parent = nullptr);
  ~SeasonReportHero() override;

  // 90 "Excellent", 70 "On pace", 50 "Concerning", 25 "At risk", else "Failing".
  static QString statusFor(int score);
  // 80 "Delighted", 60 "Pleased", 40 "Watching", 20 "Worried", else "Unhappy".
  static QString moodFor(int score);

  int score() const { return score_; }
  // "<STATUS> · BOARD <MOOD>".
  QString verdict() const;
  // The objectives in slot order.
  const QList<SeasonObjective>& objectives() const { return objectives_; }
  // Chip i's entrance at clock value c (0..1).
  static double chipProgress(int index, double clock);
  QString shownScore() const;

  QSize sizeHint() const override { return {400, kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double clockValue() const;
  void paintChips(QPainter& p, double c, double top);

  QList<SeasonObjective> objectives_;
  int score_ = 0;
  QWidget* scoreLabel_;
  QorMomentClockWatch* watch_ = nullptr;
};

}  // namespace qor
