#pragma once

#include "app/core/standings/stage_podium.h"
#include "lib/ui/motion/animation.h"

#include <QString>
#include <QWidget>

namespace qor {

// The broadcast podium scene, painted: the eyebrow and title, the three
// steps (second, first, third from the left) with each rider, team and team
// colour, the stage medal above the winner and the leaders' jerseys along
// the bottom. Laid out at a nominal width of at least 616: a narrower view
// paints the scene at 616 and scales it down, so it keeps its proportions.
// When first shown (and `animate`), the steps rise one after another and
// the names fade in; a podium seen before is painted at rest.
class PodiumView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kNominalWidth = 616;

  PodiumView(QString eyebrow, QString title, StagePodium podium, QString medalTitle, bool animate,
             QWidget* parent = nullptr);

  const StagePodium& podium() const { return podium_; }
  const QString& eyebrow() const { return eyebrow_; }
  const QString& title() const { return title_; }
  bool animates() const { return animate_; }
  bool isPlaying() const { return entrance_.isRunning(); }
  // The factor the scene is painted at (below 1 under the nominal width).
  double scale() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double stepProgress(int order) const;

  QString eyebrow_;
  QString title_;
  StagePodium podium_;
  QString medalTitle_;
  bool animate_;
  Animation entrance_;
  bool started_ = false;
};

}  // namespace qor
