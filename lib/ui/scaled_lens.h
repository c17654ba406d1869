#pragma once

#include <QPointer>
#include <QTransform>
#include <QWidget>

class QHelpEvent;
class QMouseEvent;
class QWheelEvent;

namespace qor {

// A window onto a widget tree laid out at a size of its own: the content
// keeps its layout at the size it is given and the lens paints it scaled into
// its own rectangle, grown about the centre and faded when asked (a layout
// that needs more width than the screen it shows on, a scene drawn at its
// pictures' own size in a smaller window). While the picture is transformed the lens takes
// the pointer and hands each event to the content's widget under the mapped
// point (presses, moves, releases, wheel, hover, tooltips), so the content is
// used as usual; the keyboard reaches it directly. The accessibility tree
// finds each of the content's widgets where it is drawn: its interface is the
// one it has without the lens, with the rectangle the lens draws it in (lenses
// inside lenses compose) and hit tests at drawn points. Drawn as it is (1:1,
// no opacity) the content is an ordinary child and the lens does nothing.
class ScaledLens : public QWidget {
 public:
  explicit ScaledLens(QWidget* parent = nullptr);
  ~ScaledLens() override;

  // The content shown; reparented into the lens. Null clears it.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

  // Lays the content out at `layoutSize` (its width and height over the
  // lens's) and shows it scaled to the lens, times `growth` about the
  // centre, at `opacity`. Only a new layout size lays the content out again.
  void place(QSize layoutSize, double growth, double opacity);

  // Whether the content is painted through the lens (not 1:1 and whole).
  bool isTransformed() const { return transformed_; }
  // Content coordinates to lens coordinates.
  QTransform transform() const { return transform_; }
  QSize layoutSize() const { return layoutSize_; }
  double growth() const { return growth_; }
  double opacity() const { return opacity_; }
  // Repaints the picture (the content changed where the lens cannot see it).
  void refresh();
  // The content's widget under a point of the lens (null outside it).
  QWidget* targetAt(QPointF lensPos) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Pointer events sent to the lens itself are handed on as the surface's are.
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Surface;
  // The picture and the pointer, on a surface over the content (the content
  // itself may be opaque, which would leave the lens nothing to paint).
  void paintPicture(QPaintEvent* event, QWidget* surface);
  bool surfaceEvent(QEvent* event);
  void applyMode();
  void updateTransform();
  bool forwardMouse(QMouseEvent* event);
  bool forwardWheel(QWheelEvent* event);
  bool forwardToolTip(QHelpEvent* event);
  void hoverTo(QWidget* target, QPointF lensPos, QPointF globalPos);
  void watchKeys(bool on);
  // Gives each of the content's widgets its lensed accessible interface in
  // place of a plain one the cache holds; later also the widgets that hold
  // the lens, and the content's widgets again.
  void lensAccessibles();
  void lensAccessiblesLater();

  QPointer<QWidget> content_;
  Surface* surface_ = nullptr;
  QSize layoutSize_;
  double growth_ = 1;
  double opacity_ = 1;
  bool transformed_ = false;
  QTransform transform_;
  QPointer<QWidget> grabbed_;
  QPointer<QWidget> hovered_;
  bool watchingKeys_ = false;
  bool sweepPending_ = false;
};

}  // namespace qor
