#pragma once

#include <QPointer>
#include <QWidget>

namespace qor {

class BriefingRoomScreenState;
class BusBanner;
class PhotoBusScene;
struct PhotoSceneInputs;
class BusImmersion;
class ScaledLens;
class RoomPart;
class VectorBusScene;
class Whiteboard;

// The briefing room on a large window: the bus canvas (photo plates when the
// desktop set loaded, else the drawn bus) with the whiteboard, TV and
// tablets, and the tool bar, live row, slide controls, live panels, lights
// and the big screen floating at fixed canvas places. The canvas is scaled
// as one picture to the width (0.88 to 1.6 times) and fitted into the page;
// its controls keep their own sizes and move with the scale.
class BriefingRoomWide : public QWidget {
 public:
  static constexpr double kMinScale = 0.88;
  static constexpr double kMaxScale = 1.6;

  explicit BriefingRoomWide(BriefingRoomScreenState* state, QWidget* parent = nullptr);

  // The canvas's scale and its place in the page now.
  double scale() const { return scale_; }
  QRectF canvas() const { return canvas_; }
  QSizeF canvasSize() const;
  // The veil's opacity over the drawn bus: the lights' dimming and the user's brightness.
  static double veilOpacity(double houseDim, double brightness);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class Veil;
  void build();
  void buildScene();
  PhotoSceneInputs photoInputs() const;
  void sync();
  void place();
  void placeFloating(QWidget* widget, double left, double top, std::optional<double> width,
                     std::optional<double> right = std::nullopt);
  // `at` (in the canvas box) moved up clear of the riders' name plates of
  // the photo bus it would cover, as far as the top of the live panels.
  QRect clearOfNamePlates(QRect at) const;

 public:
  // The name plates the photo bus writes riders' names on, in this widget's
  // pixels; none for the drawn bus.
  QList<QRect> namePlateRects() const;
  // The crest band over the photo bus's whiteboard, in this widget's pixels.
  std::optional<QRect> crestRect() const;

 private:

  QPointer<BriefingRoomScreenState> state_;
  bool photo_ = false;
  double scale_ = 1;
  QRectF canvas_;
  QString sceneKey_;
  VectorBusScene* vector_ = nullptr;
  PhotoBusScene* photoScene_ = nullptr;
  ScaledLens* photoLens_ = nullptr;
  QWidget* scene_ = nullptr;
  QString photoKey_;
  Veil* veil_ = nullptr;
  QWidget* shade_ = nullptr;
  RoomPart* boardControls_ = nullptr;
  RoomPart* bigScreen_ = nullptr;
  RoomPart* toolbar_ = nullptr;
  RoomPart* liveRow_ = nullptr;
  RoomPart* panels_ = nullptr;
  RoomPart* controls_ = nullptr;
};

// The briefing room on a small window: one scrolling column with a strip of
// the bus and the tool bar on top, the live row and panels, the board with
// its ink tools, the lights or the brightness slider, and the two tablets;
// under the column, in a bar that does not scroll, the slide controls. The
// bus's board in the strip is a whiteboard to look at; the current slide
// shows in the column. Magnets are dragged after a long press.
class BriefingRoomStacked : public QWidget {
 public:
  static constexpr int kStripHeight = 236;
  static constexpr int kPhotoStripHeight = 300;
  // The bar of slide controls along the bottom.
  static constexpr int kSlideBarHeight = 56;

  explicit BriefingRoomStacked(BriefingRoomScreenState* state, QWidget* parent = nullptr);

 private:
  void sync();
  void buildPhoto();

  QPointer<BriefingRoomScreenState> state_;
  BusBanner* banner_ = nullptr;
  QWidget* strip_ = nullptr;
  PhotoBusScene* photoScene_ = nullptr;
  QWidget* photoHost_ = nullptr;
  QPointer<Whiteboard> stripBoard_;
  QString stripBoardKey_;
  QString stripKey_;
  QString photoKey_;
};

}  // namespace qor
