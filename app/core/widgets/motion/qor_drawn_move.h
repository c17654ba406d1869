#pragma once

#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QWidget>

#include <chrono>

class QPainter;

namespace qor {

// Strokes the arrow of a ranking move: a flat dash for no change, else a
// shaft from the tail towards the tip with a two-stroke head, drawn up to
// `progress` (0..1).
struct ArrowPainter {
  int direction = 0;  // −1 down, 0 no change, +1 up
  double progress = 1;
  QColor color;

  void paint(QPainter& painter, const QSizeF& size) const;
  bool operator==(const ArrowPainter&) const = default;
};

// A move in a ranking: an arrow (or a dash) drawn in after `delay`, then the
// number of places, green up and red down. Replays when the change differs.
class QorDrawnMove : public QWidget {
  Q_OBJECT
 public:
  explicit QorDrawnMove(int change, std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                        QWidget* parent = nullptr);

  void setChange(int change);
  int change() const { return change_; }
  // The drawing's progress at this moment (1 at rest).
  double progress() const;
  double numberOpacity() const;
  QColor color() const;
  QString numberText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void play();
  QFont numberFont() const;

  int change_;
  std::chrono::milliseconds delay_;
  Animation controller_;
  bool started_ = false;
};

}  // namespace qor
