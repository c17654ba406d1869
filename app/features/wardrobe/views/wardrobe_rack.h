#pragma once

#include "app/features/wardrobe/models/wardrobe.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/motion/simulation.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>


namespace qor {

// The wardrobe's motion: the snap spring of the rack and of the cabinet
// camera (mass 1, stiffness 180, damping ratio 0.82).
inline constexpr SpringDescription wardrobeSnapSpring{1, 180, 22.00290889859793};
// The cue of a jersey coming to the front; no sound and no haptic on the desktop.
void wardrobeTick();

// One jersey's placement, `offset` places from the centre.
struct RackPose {
  double x = 0;      // pixels right of the centre
  double angle = 0;  // radians about the vertical axis
  double scale = 1;
  double dim = 0;  // 0 to 0.72

  static RackPose of(double offset, double farStep, double nearStep);
};

// Behind the jerseys: the spotlight, the floor shadow, the rail and its
// shadow. Repaints when any input differs.
struct RackBackdrop {
  double centreX = 0;
  double top = 14;
  double width = 0;   // the jersey width W
  double height = 0;  // the jersey height (1.25 W)

  void paint(QPainter& p, const QSizeF& canvas) const;
  bool operator==(const RackBackdrop&) const = default;
};

// A wardrobe's jerseys hanging from one rail as a carousel: the focused
// jersey front-on in the middle, its neighbours turned away, smaller and
// darker the farther they are. A spring moves it on the frame ticker;
// drags, flings, the wheel, the arrow, Home and End keys and a tap on a
// side jersey move it; under reduce motion every move is a jump. Hovering a
// side jersey shows a preview card ["wardrobe-preview"].
//
// At rest the rack is still: the jersey in front sways for one swing of its
// plates after something moved it (a slide, a hover, a wheel or key step,
// a flip), then its ticker stops on a whole frame, so nothing is drawn
// again until the next move. Accessibility sees one node, named after the
// jersey in front: the hung arts are pictures, not content.
class WardrobeRack : public QWidget {
  Q_OBJECT

 public:
  WardrobeRack(QList<WardrobeItem> items, std::function<void(int)> onFocused, int initialIndex = 0,
               bool back = false, QWidget* parent = nullptr);
  ~WardrobeRack() override;

  // New inputs: a list of another length whose last index the position has
  // passed puts it on the new last item at once (which reports it).
  void setItems(QList<WardrobeItem> items);
  void setBack(bool back);
  void setOnFocused(std::function<void(int)> onFocused) { onFocused_ = std::move(onFocused); }
  // Clips what it draws to its box rounded by `radius` (the view's rounded rack box).
  void setClipRadius(double radius);

  double position() const { return pos_.value(); }
  // The item nearest the position, clamped to the list (0 when empty).
  int focused() const;
  void goTo(int index, double velocity = 0);
  // Puts the position on an item at once (a rebuilt view keeping its place).
  void jumpTo(int index);

  // What tests and the view read.
  const QList<WardrobeItem>& items() const { return items_; }
  double stepWidth() const { return step_; }
  std::optional<int> hovered() const { return hovered_; }
  bool isMoving() const { return pos_.isRunning(); }
  // Whether the jersey in front may sway now (it stops once the rack settled).
  bool isSwaying() const { return swaying_; }
  struct Metrics {
    bool wide = false;
    double jerseyWidth = 0;
    double jerseyHeight = 0;
    double nearStep = 1;
    double farStep = 0;
  };
  Metrics metrics() const;
  // The indices drawn now, farthest first.
  QList<int> shownIndices() const;
  // Where a jersey is on screen (its transformed box), empty when not shown.
  QPolygonF jerseyOutline(int index) const;
  // The preview card's box while one shows.
  std::optional<QRectF> previewRect() const { return previewRect_; }
  // The jersey art widget an item hangs in now (null when not shown).
  QWidget* artOf(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Hung {
    QPointer<QWidget> art;
    bool back = false;
    bool focused = false;
    // The art as last drawn: a slide moves and dims it without drawing it again.
    QImage picture;
    bool stale = true;
  };
  // Repaints while a jersey art is still settling (loading, animating).
  class Refresh : public FrameClient {
   public:
    explicit Refresh(WardrobeRack& rack) : rack_(rack) {}
    void onFrame(Micros now) override;

   private:
    WardrobeRack& rack_;
  };

  void onTick();
  void syncJerseys();
  void updatePreview();
  void paintPreview(QPainter& p, const WardrobeItem& item, const QRectF& box) const;
  void syncRefresh();
  bool artSettling() const;
  // Something moved the rack: the jersey in front sways again for a swing.
  void wake();
  void stopSway();
  // The animated jersey's frame, or none while no jersey animates.
  std::optional<double> swayFrame() const;
  QTransform transformOf(int index, const Metrics& m) const;
  std::optional<int> jerseyAt(const QPointF& point) const;
  bool reduced() const;
  void updateAccessibleName();

  QList<WardrobeItem> items_;
  std::function<void(int)> onFocused_;
  bool back_ = false;
  SimulatedValue pos_;
  int lastFocused_ = -1;
  std::optional<int> hovered_;
  double step_ = 1;
  double wheel_ = 0;
  double clipRadius_ = 0;
  QWidget* stage_ = nullptr;  // holds the jersey arts, drawn through render()
  QHash<QString, Hung> hung_;
  std::optional<QRectF> previewRect_;
  // A drag in progress: where it started and the recent pointer samples.
  std::optional<QPointF> pressAt_;
  bool dragging_ = false;
  double lastX_ = 0;
  std::deque<std::pair<Micros, double>> samples_;
  std::unique_ptr<Refresh> refresh_;
  Micros settleUntil_{0};
  Micros lastRedraw_{0};
  bool swaying_ = true;
  Micros swayUntil_{0};
  double lastSwayFrame_ = -1;
};

}  // namespace qor
