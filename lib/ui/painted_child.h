#pragma once

#include <QGraphicsEffect>

class QPainter;
class QWidget;

namespace qor {

// A child widget its parent paints itself, transformed (scaled, through a
// perspective, faded): set as the child's graphics effect, it makes Qt's own
// painting of the child draw nothing, and `render` draws the child with its
// children through whatever the painter holds. The child keeps its layout,
// focus and keyboard input. Its changes repaint only where it lies
// untransformed, so a parent that paints it elsewhere repaints itself whole
// when a partial repaint reaches it.
class PaintedChild : public QGraphicsEffect {
 public:
  // Becomes `child`'s graphics effect (replacing one it had); owned by the child.
  explicit PaintedChild(QWidget* child);

  // The child's painted-child effect, null when it has none.
  static PaintedChild* of(QWidget* child);

  // Draws the child, children included, through `painter` (as a picture at
  // the painter's pixel ratio).
  void render(QPainter& painter);

 protected:
  void draw(QPainter* painter) override;

 private:
  QWidget* child_;
  bool rendering_ = false;
};

}  // namespace qor
