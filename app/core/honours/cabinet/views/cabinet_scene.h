#pragma once

#include "app/core/honours/cabinet/cabinet_camera.h"
#include "app/core/honours/cabinet/cabinet_navigation.h"
#include "app/core/honours/cabinet/views/cabinet_painters.h"
#include "app/core/honours/cabinet/views/cabinet_pieces.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/simulation.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace qor {

struct CabinetPlates;

// The cabinet camera's snap spring, the wardrobe rack's own (mass 1,
// stiffness 180, damping ratio 0.82): a fling settles like the rack does.
inline constexpr SpringDescription cabinetSnapSpring{1, 180, 22.00290889859793};

struct CabinetSceneInputs {
  std::shared_ptr<const CabinetPlates> plates;  // required
  QList<TrophyStack> stacks;                    // in cabinet order
  std::function<QColor(const Trophy&)> plinthOf;
  // The content of an opened stack's detail card (the scene owns it).
  std::function<QWidget*(const TrophyStack&)> detailOf;
  double minZoom = 1.0;  // also the opening zoom: 1.1 on wide views
};

// The 3D trophy cabinet: glass-fronted bays drawn from the plates, the
// stacks standing in their slots, seen through a camera that pans along the
// bays, zooms, shifts a little with the mouse and flies to a stack to show
// its detail beside it (wide) or below it. All of it is painted on the frame
// ticker; under reduce motion the scene is flat (no depth, parallax or
// turn), moves jump to their target, nothing flings and the glass sweep
// never runs. ["cabinet-scene"]
//
// Input: a drag pans (the shelves follow the pointer) and flings on
// release; the wheel pans, with Ctrl or Meta it zooms about the pointer; a
// click on a piece opens or closes it, on the background closes the open
// one; the arrows walk the stacks (the filled row first, then along the
// bays), Enter and Space open the focused one, Escape closes. While a
// stack is open, drags, flings and the wheel do nothing.
class CabinetScene : public QWidget {
  Q_OBJECT
 public:
  explicit CabinetScene(CabinetSceneInputs inputs, QWidget* parent = nullptr);
  ~CabinetScene() override;

  // New inputs; the stacks are laid out again when the stacks or the plates differ.
  void setInputs(CabinetSceneInputs inputs);
  // The lowest zoom (the view passes 1.1 on wide layouts); the pose is kept.
  void setMinZoom(double minZoom);
  // Clips the scene to its box rounded by `radius`.
  void setClipRadius(double radius);

  // The camera and what is shown (tests read these).
  const CabinetPose& pose() const { return pose_; }
  const QList<PlacedStack>& placed() const { return placed_; }
  int bays() const { return bays_; }
  CabinetBounds bounds() const;
  CabinetCamera drawingCamera() const;
  const std::optional<QString>& hoverId() const { return hoverId_; }
  const std::optional<QString>& focusId() const { return focusId_; }
  const std::optional<QString>& openId() const { return openId_; }
  QPointF hoverLook() const { return {hoverLookX_, hoverLookY_}; }
  bool isMoving() const { return cam_.isRunning() || panX_.isRunning(); }
  std::optional<double> sweepValue() const;
  // A piece's box on screen, none for an unknown stack.
  std::optional<QRectF> pieceRect(const QString& stackId) const;
  // The stacks whose pieces are drawn now (within 40 px of the view).
  QStringList builtPieces() const;
  // What assistive technology reads for a stack: label, season, placement.
  static QString accessibleLabelOf(const TrophyStack& stack);
  CabinetDetailPanel* detailPanel() const { return detail_; }
  CabinetHoverCard* hoverCard() const { return hoverCard_; }

  // The moves.
  void open(const PlacedStack& placed);
  void close();
  CabinetPose poseFor(const PlacedStack& placed) const;
  void moveTo(const CabinetPose& target, std::function<void()> then = {});
  void zoomBy(const QPointF& focal, double factor);
  void drag(const QPointF& delta);
  void dragEnd(double velocityX);

 Q_SIGNALS:
  // How long one frame of the scene took to paint, in milliseconds (the
  // cabinet view's frame-timing probe listens while it measures).
  void framePainted(double ms);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct PieceImage {
    QImage image;
    QImage dimmed;
    QSize size;
    QRgb plinth = 0;
    qreal dpr = 1;
    double yaw = 0;  // to a tenth of a degree: an art that turns is drawn again
  };

  bool reduced() const;
  void layoutStacks();
  void onCamFrame();
  void onPanFrame();
  void stopCam();
  void changed();
  void syncOverlays();
  void setHover(std::optional<QString> id);
  void updateAccessibleText();
  void maybeStartSweep();
  const PlacedStack* placedById(const QString& id) const;
  const PlacedStack* pieceAt(const QPointF& point) const;
  QRectF pieceRectOf(const CabinetCamera& camera, const PlacedStack& placed, const TrophyPieceArt& art) const;
  QColor plinthOf(const Trophy& trophy) const;
  const QImage& pieceImage(const PlacedStack& placed, const QSizeF& size, bool dimmed);
  QRect cardRect() const;

  CabinetSceneInputs in_;
  QList<PlacedStack> placed_;
  int bays_ = 2;

  Animation cam_;
  SimulatedValue panX_;
  Animation sweep_;
  bool sweepStarted_ = false;
  bool flinging_ = false;
  std::optional<CabinetPose> fromPose_, toPose_, returnPose_;
  std::function<void()> then_;
  CabinetPose pose_;
  double hoverLookX_ = 0, hoverLookY_ = 0;
  std::optional<QString> hoverId_, focusId_, openId_;
  QSizeF viewSize_;
  double clipRadius_ = 0;

  // A pointer press: where, whether it became a drag, the recent samples.
  std::optional<QPointF> pressAt_;
  QPointF lastPos_;
  bool dragging_ = false;
  std::deque<std::pair<Micros, double>> samples_;

  // The environment layer, drawn again only when its key changes.
  QImage env_;
  std::optional<CabinetEnvKey> envKey_;
  QHash<QString, PieceImage> pieces_;

  QPointer<CabinetHoverCard> hoverCard_;
  QPointer<CabinetDetailPanel> detail_;
  std::optional<QString> detailFor_;
};

}  // namespace qor
