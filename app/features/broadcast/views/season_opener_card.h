#pragma once

#include "app/core/feedback/broadcast/broadcast_team.h"
#include "app/features/broadcast/models/opener_stage.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace qor {

class QorMomentController;

namespace broadcast {

// Where the opener's time line stands: the stage shown and its progress,
// and the season strip's progress.
struct OpenerMoment {
  int index = 0;       // the stage shown, 0..N (N: past the last)
  double v = 0;        // that stage's progress
  double e = 0;        // the season strip's progress
  double head = 0;     // the head's progress
  bool strip = false;  // the strip shows instead of a stage
};
OpenerMoment openerMomentAt(double tMs, int stageCount);

// The season opener's card: the head ("GRAND DÉPART", the season's name,
// its stage count and dates), then each stage in turn (its card, its drawn
// elevation profile and caption), ending on the strip of the whole season
// with its totals and stage list. It plays once on the frame ticker over
// 2200 ms + 1600 ms a stage; reduced motion or a tap shows the strip at once.
// A screen reader hears the head, each stage and the strip as they come in
// (the house's announcements), and reads the same words as the card's
// accessible name and description.
class SeasonOpenerCard : public QWidget {
  Q_OBJECT
 public:
  SeasonOpenerCard(QString name, QString dates, QList<OpenerStage> stages, BroadcastTeam team,
                   QWidget* parent = nullptr);

  // 1600 ms a stage plus 2200 ms.
  int total() const;
  // The elapsed time in whole milliseconds.
  int ms() const;
  OpenerMoment moment() const;
  // Jumps to the end: the strip (a tap does this too).
  void skip();
  // Whether the stages are still coming in.
  bool isPlaying() const;
  // In words what the card paints now (its accessible description, announced
  // as it changes): the head, the stage coming in, or the season strip.
  QString shownText() const;
  QorMomentController* controller() const { return c_; }
  const QList<OpenerStage>& stages() const { return stages_; }
  // How many stages the season has, a stage called off (which has no card)
  // included: each stage's "STAGE 4 OF 8" counts them all, as the shell does.
  // The head and the strip count the stages the opener presents.
  int seasonStages() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {960, heightForWidth(960)}; }
  QSize minimumSizeHint() const override { return {320, 0}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Each part paints itself at the painter's origin when given a painter,
  // and answers its height either way.
  double head(QPainter* p, double width) const;
  double stageView(QPainter* p, double width, int index, double v) const;
  double stageCard(QPainter* p, double width, const OpenerStage& stage) const;
  double strip(QPainter* p, double width) const;
  // The stages the opener presents: the one count of its head, strip and totals.
  int shownStages() const;
  QString headText() const;
  QString stageText(int index) const;
  QString stripText() const;
  void followMoment();
  // Set from the available width before a layout or paint pass.
  mutable bool compact_ = false;

  QString name_;
  QString dates_;
  QList<OpenerStage> stages_;
  BroadcastTeam team_;
  QorMomentController* c_;
  QString spoken_;
};

}  // namespace broadcast
}  // namespace qor
