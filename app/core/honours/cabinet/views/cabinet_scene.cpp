/*
 * Shows the trophy cabinet as a scene that pans and zooms, turning mouse, wheel, pinch and key
 * input into changes of one camera pose. A handler either sets pose_ at once or starts an
 * animation whose frame callbacks set it, and then changed() places the cards and asks for a
 * repaint. Painting stacks a cached environment image, cached piece images and the glass, through
 * the camera that drawingCamera() builds; hit testing uses that camera too, so a click lands on
 * what is drawn. Hover, focus and open state are kept as stack ids, not pointers, because
 * layoutStacks() rebuilds placed_.
 */
#include "app/core/honours/cabinet/views/cabinet_scene.h"

#include "app/core/honours/cabinet/views/cabinet_pieces.h"
#include "app/core/honours/cabinet/views/cabinet_plates.h"
#include "app/core/honours/trophy.h"
#include "lib/base/clock.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr std::chrono::milliseconds kCamDuration{750};
constexpr std::chrono::milliseconds kSweepDuration{2400};
// In microseconds, so 100 ms. Older samples are dropped while more than two remain, so the release
// speed reflects the end of a drag.
constexpr Micros kVelocityWindow{100'000};
// Manhattan distance in pixels from the press: 2 across and 2 down already make a drag, anything
// less stays a tap.
constexpr double kDragSlop = 4;
// Pieces this far outside the view are not drawn at all.
constexpr double kBuildMargin = 40;

// Tests left and right only. In a view 800 wide, a piece whose right edge is at -40 still counts
// as inside, at -41 not. Painting, hit testing and builtPieces() share this test so that they
// agree.
bool outsideView(const QRectF& r, double width) {
  return r.right() < -kBuildMargin || r.left() > width + kBuildMargin;
}

}  // namespace

CabinetScene::CabinetScene(CabinetSceneInputs inputs, QWidget* parent)
    : QWidget(parent),
      in_(std::move(inputs)),
      cam_(this, [this] { onCamFrame(); }),
      panX_(this, 0, [this] { onPanFrame(); }),
      sweep_(this, [this] { update(); }) {
  setObjectName(QStringLiteral("cabinet-scene"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  setAccessibleName(QStringLiteral("Trophy cabinet"));
  hoverCard_ = new CabinetHoverCard(this);
  // A piece drawn before its art's pictures arrived is drawn again with them.
  connect(&TrophyPieceArtChanges::instance(), &TrophyPieceArtChanges::changed, this, [this] {
    // The environment image holds no pieces, so it can stay.
    pieces_.clear();
    update();
  });
  layoutStacks();
  updateAccessibleText();
}

CabinetScene::~CabinetScene() = default;

void CabinetScene::setInputs(CabinetSceneInputs inputs) {
  // Must be compared before in_ is overwritten. Order counts: the same stacks in another order are
  // laid out again.
  const bool relayout = inputs.plates != in_.plates || [&] {
    if (inputs.stacks.size() != in_.stacks.size()) return true;
    for (qsizetype i = 0; i < inputs.stacks.size(); ++i)
      if (inputs.stacks[i].id() != in_.stacks[i].id() || inputs.stacks[i].size() != in_.stacks[i].size()) return true;
    return false;
  }();
  in_ = std::move(inputs);
  pieces_.clear();
  // The key knows the plates by address only, and a new object could reuse the address of a freed
  // one, so the old key must not survive.
  envKey_.reset();
  if (relayout) layoutStacks();
  changed();
}

void CabinetScene::setMinZoom(double minZoom) {
  if (minZoom == in_.minZoom) return;
  // The pose stays as it is; bounds() hands the new limit to the next move that asks for it.
  in_.minZoom = minZoom;
  changed();
}

void CabinetScene::setClipRadius(double radius) {
  // Zero or less turns the clipping off.
  clipRadius_ = radius;
  update();
}

void CabinetScene::layoutStacks() {
  // Without plates nothing can be placed. The hover, focus and open ids are kept here, and they
  // take hold again if a later layout contains their stacks.
  if (!in_.plates) {
    placed_.clear();
    bays_ = 2;
    return;
  }
  // Every pointer from placedById() or pieceAt() is invalid after this. The qualifier is needed,
  // as the member of the same name hides the free function.
  placed_ = qor::layoutStacks(in_.stacks, in_.plates->meta);
  bays_ = cabinetBays(in_.stacks.size(), in_.plates->meta);
  // Ids that are gone lose their hover, focus and open state.
  if (hoverId_ && !placedById(*hoverId_)) hoverId_.reset();
  if (focusId_ && !placedById(*focusId_)) focusId_.reset();
  if (openId_ && !placedById(*openId_)) openId_.reset();
}

bool CabinetScene::reduced() const { return qorReduceMotion(this); }

// Built afresh on each call from the current plates, view size, zoom limit and bay count. Use the
// result at once; a kept copy would go stale on a resize.
CabinetBounds CabinetScene::bounds() const {
  CabinetBounds b;
  if (in_.plates) b.meta = in_.plates->meta;
  b.size = viewSize_;
  b.minZoom = in_.minZoom;
  b.bays = bays_;
  return b;
}

// The hover look goes into a copy of the pose, so moves and clamps that work from pose_ do not see
// it. With reduced motion the perspective is off.
CabinetCamera CabinetScene::drawingCamera() const {
  CabinetCamera cam;
  if (in_.plates) cam.meta = in_.plates->meta;
  cam.size = viewSize_;
  cam.pose = pose_.copyWith({.lookX = hoverLookX_, .lookY = hoverLookY_});
  cam.perspective = !reduced();
  return cam;
}

std::optional<double> CabinetScene::sweepValue() const {
  if (!sweep_.isRunning()) return std::nullopt;
  return sweep_.linearProgress();
}

QColor CabinetScene::plinthOf(const Trophy& trophy) const {
  return in_.plinthOf ? in_.plinthOf(trophy) : QColor(0xFF3A4150);
}

// Places the art so that its base point falls on the slot. Art of 0.27 by 0.32 with base (0.5,
// 0.985) on a slot at (1, 1) covers x 0.865 to 1.135 and y 0.6848 to 1.0048.
QRectF CabinetScene::pieceRectOf(const CabinetCamera& camera, const PlacedStack& placed,
                                 const TrophyPieceArt& art) const {
  const QSizeF size = art.sizeM();
  const QPointF base = art.base();
  const QRectF world(placed.at.x() - base.x() * size.width(), placed.at.y() - base.y() * size.height(), size.width(),
                     size.height());
  return camera.rectOf(world, 0);
}

// Empty only when no placed stack has the id; the box itself may lie outside the view.
std::optional<QRectF> CabinetScene::pieceRect(const QString& stackId) const {
  const PlacedStack* p = placedById(stackId);
  if (!p) return std::nullopt;
  return pieceRectOf(drawingCamera(), *p, TrophyPieceArt::instance());
}

QStringList CabinetScene::builtPieces() const {
  QStringList ids;
  const CabinetCamera cam = drawingCamera();
  const TrophyPieceArt& art = TrophyPieceArt::instance();
  // Painting also skips pieces under 2 px in either direction, which are still listed here.
  for (const PlacedStack& p : placed_)
    if (!outsideView(pieceRectOf(cam, p, art), viewSize_.width())) ids << p.stack.id();
  return ids;
}

// Returns the first match, or null. The pointer goes into placed_ and holds until the next
// layoutStacks().
const PlacedStack* CabinetScene::placedById(const QString& id) const {
  for (const PlacedStack& p : placed_)
    if (p.stack.id() == id) return &p;
  return nullptr;
}

const PlacedStack* CabinetScene::pieceAt(const QPointF& point) const {
  const CabinetCamera cam = drawingCamera();
  const TrophyPieceArt& art = TrophyPieceArt::instance();
  // Later pieces are drawn over earlier ones: the last one under the point takes it.
  for (qsizetype i = placed_.size() - 1; i >= 0; --i) {
    // The whole box takes the hit, including parts where the art is transparent.
    const QRectF r = pieceRectOf(cam, placed_[i], art);
    if (!outsideView(r, viewSize_.width()) && r.contains(point)) return &placed_[i];
  }
  return nullptr;
}

QString CabinetScene::accessibleLabelOf(const TrophyStack& stack) {
  QString text = stack.label();
  const Trophy& first = stack.first();
  // A missing or empty season is left out along with its comma.
  if (first.season && !first.season->isEmpty()) text += QStringLiteral(", ") + *first.season;
  text += QStringLiteral(", ") + first.placementLabel();
  return text;
}

void CabinetScene::updateAccessibleText() {
  const PlacedStack* focused = focusId_ ? placedById(*focusId_) : nullptr;
  setAccessibleDescription(focused ? accessibleLabelOf(focused->stack) : QString());
}

// ---------------------------------------------------------------- motion

void CabinetScene::onCamFrame() {
  // The pose is always worked out from the two end poses, not from the last frame, so no error
  // builds up over the move.
  if (fromPose_ && toPose_) pose_ = fromPose_->lerp(*toPose_, cam_.progress());
  if (flinging_) pose_.x = panX_.value();
  if (!cam_.isRunning()) {
    fromPose_.reset();
    toPose_.reset();
    // Moved out and cleared before the call, because the callback may start another move that
    // stores its own then_; clearing afterwards would wipe that one.
    auto then = std::move(then_);
    then_ = {};
    if (then) then();
  }
  changed();
}

void CabinetScene::onPanFrame() {
  // A change of panX_ outside a fling, such as the reset in dragEnd(), must not touch the pose.
  if (!flinging_) return;
  pose_.x = panX_.value();
  if (!panX_.isRunning()) flinging_ = false;
  changed();
}

// Leaves pose_ where the last frame put it. The callback runs even though the target was not
// reached, so it means that the move is over, not that it arrived.
void CabinetScene::stopCam() {
  if (!cam_.isRunning()) return;
  cam_.stop();
  fromPose_.reset();
  toPose_.reset();
  auto then = std::move(then_);
  then_ = {};
  if (then) then();
}

// Asked on every paint as well as on show. The flag is set only past the motion check, so a scene
// first shown with reduced motion can still start its sweep later.
void CabinetScene::maybeStartSweep() {
  // Once a scene, as soon as motion is allowed.
  if (sweepStarted_ || reduced()) return;
  sweepStarted_ = true;
  sweep_.start(kSweepDuration, CubicBezier::linear());
}

// ---------------------------------------------------------------- moves

void CabinetScene::open(const PlacedStack& placed) {
  // Going from one open stack straight to another keeps the first pose, so closing returns to the
  // view from before either was opened.
  if (!returnPose_) returnPose_ = pose_;
  openId_ = placed.stack.id();
  // The id is unchanged, but the call runs changed(), which makes the detail card and hides the
  // hover card now instead of at the first camera frame.
  setHover(hoverId_);
  // The wardrobe's tick cue has no effect on the desktop: no `then`.
  moveTo(poseFor(placed));
}

void CabinetScene::close() {
  if (!openId_) return;
  openId_.reset();
  // Clamped because the view size or zoom limit may have changed while the stack was open.
  moveTo(bounds().clamp(returnPose_.value_or(pose_)));
  returnPose_.reset();
}

CabinetPose CabinetScene::poseFor(const PlacedStack& placed) const {
  return bounds().poseFor(placed, TrophyPieceArt::instance().sizeM().height());
}

void CabinetScene::moveTo(const CabinetPose& target, std::function<void()> then) {
  if (flinging_) {
    panX_.stop();
    flinging_ = false;
  }
  // Ends an earlier move first, running its callback, before the new end poses are stored.
  stopCam();
  if (!reduced() && viewSize_.width() > 0 && viewSize_.height() > 0) {
    // Starts from wherever an interrupted move stopped, so the view does not jump.
    fromPose_ = pose_;
    toPose_ = target;
    then_ = std::move(then);
    cam_.start(kCamDuration, CubicBezier::standard());
  } else {
    // With reduced motion, or before the view has a size, the pose jumps to the target and the
    // callback runs at once.
    pose_ = target;
    if (then) then();
    changed();
  }
}

void CabinetScene::zoomBy(const QPointF& focal, double factor) {
  if (openId_) return;
  stopCam();
  pose_ = bounds().zoomed(pose_, focal, factor);
  changed();
}

void CabinetScene::drag(const QPointF& delta) {
  if (openId_) return;
  // A frame from a running move or fling would overwrite the dragged pose, so each is stopped
  // first.
  stopCam();
  if (flinging_) {
    panX_.stop();
    flinging_ = false;
  }
  pose_ = bounds().dragged(pose_, delta);
  changed();
}

void CabinetScene::dragEnd(double velocityX) {
  if (openId_ || reduced()) return;
  const CabinetBounds::Fling f = bounds().fling(pose_, velocityX);
  // Already at rest on the target: no spring is started.
  if (f.velocity == 0 && f.target == pose_.x) return;
  stopCam();
  flinging_ = false;
  // flinging_ is still false here, so if setting the value calls onPanFrame(), that returns
  // without effect.
  panX_.setValue(pose_.x);
  flinging_ = true;
  panX_.animateWith(std::make_unique<SpringSimulation>(cabinetSnapSpring, pose_.x, f.target, f.velocity));
}

// ---------------------------------------------------------------- overlays

void CabinetScene::changed() {
  // paintEvent() does not place the cards, so a camera move that skipped this would leave the
  // hover card away from its piece.
  syncOverlays();
  update();
}

void CabinetScene::setHover(std::optional<QString> id) {
  if (id != hoverId_) {
    hoverId_ = std::move(id);
    setCursor(hoverId_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  // Runs even for an unchanged id: mouse moves shift the look of the camera, and the hover card
  // has to follow.
  changed();
}

QRect CabinetScene::cardRect() const {
  const CabinetBounds b = bounds();
  const double W = viewSize_.width();
  const double H = viewSize_.height();
  // In a wide view of 1200 by 800 the card is at x 812, y 8, 380 wide and 784 high. Otherwise it
  // spans the full width along the bottom edge. Fractions are rounded outwards to whole pixels.
  if (b.wide()) return QRectF(W - 8 - 380, 8, 380, std::max(0.0, H - 16)).toAlignedRect();
  const double h = b.cardH();
  return QRectF(0, H - h, W, h).toAlignedRect();
}

void CabinetScene::syncOverlays() {
  // The detail card of the open stack, made once each time a stack opens.
  const PlacedStack* open = openId_ ? placedById(*openId_) : nullptr;
  // Also true when another stack was opened over this one, so its card is replaced.
  if (!open || detailFor_ != openId_) {
    // Deleted later, not now, since close() may have been called from the card's own close button,
    // which is still handling the click.
    if (detail_) detail_->deleteLater();
    detail_ = nullptr;
    detailFor_.reset();
  }
  if (open && !detail_) {
    QWidget* content = in_.detailOf ? in_.detailOf(open->stack) : nullptr;
    // A guarded pointer, so the callback does nothing once the scene is gone.
    QPointer<CabinetScene> self(this);
    detail_ = new CabinetDetailPanel(content, [self] {
      if (self) self->close();
    }, this);
    detailFor_ = openId_;
    detail_->setGeometry(cardRect());
    // A child widget added to a parent already on screen stays hidden until it is shown
    // explicitly.
    detail_->show();
  }
  if (detail_) {
    if (detail_->geometry() != cardRect()) detail_->setGeometry(cardRect());
    detail_->raise();
  }

  // The hover card, over the hovered piece while nothing is open.
  const PlacedStack* hovered = (hoverId_ && !openId_) ? placedById(*hoverId_) : nullptr;
  if (hoverCard_) {
    if (hovered) {
      const std::optional<QRectF> r = pieceRect(hovered->stack.id());
      hoverCard_->showFor(hovered->stack, r.value_or(QRectF()), viewSize_);
    } else {
      hoverCard_->hide();
    }
  }
}

// ---------------------------------------------------------------- painting

const QImage& CabinetScene::pieceImage(const PlacedStack& placed, const QSizeF& size, bool dimmed) {
  // Keeps one image per stack id and redraws it only when its pixel size, plinth colour, pixel
  // ratio or yaw changes. The returned reference points into pieces_, so use it before the next
  // call.
  const qreal dpr = devicePixelRatioF();
  // Rounded up so that no edge is lost: 54.2 wide at a ratio of 1.5 is 81.3, so 82 pixels. At
  // least 1, as an image without pixels is null.
  const QSize px(std::max(1, int(std::ceil(size.width() * dpr))), std::max(1, int(std::ceil(size.height() * dpr))));
  const QColor plinth = plinthOf(placed.stack.first());
  const TrophyPieceArt& art = TrophyPieceArt::instance();
  // Rounded to a tenth of a degree, so 12.32 and 12.34 both give 12.3 and share an image. Art that
  // does not turn keeps 0 and is not redrawn for a pan.
  const double yaw = art.turns() ? std::round(drawingCamera().yawAt(placed.at.x()) * 10) / 10 : 0.0;
  PieceImage& piece = pieces_[placed.stack.id()];
  if (piece.image.isNull() || piece.size != px || piece.plinth != plinth.rgba() || piece.dpr != dpr ||
      piece.yaw != yaw) {
    // Drops the dimmed copy too, so it is made again from the new image.
    piece = PieceImage{};
    piece.size = px;
    piece.plinth = plinth.rgba();
    piece.dpr = dpr;
    piece.yaw = yaw;
    piece.image = QImage(px, QImage::Format_ARGB32_Premultiplied);
    piece.image.setDevicePixelRatio(dpr);
    piece.image.fill(Qt::transparent);
    QPainter p(&piece.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    art.paint(p, QRectF(QPointF(0, 0), QSizeF(px) / dpr), placed.stack, plinth, yaw);
  }
  if (!dimmed) return piece.image;
  if (piece.dimmed.isNull()) {
    // The art's colour times 0.45, its alpha kept.
    piece.dimmed = piece.image;
    QPainter p(&piece.dimmed);
    // Paints only where the art has alpha. Black at 140 of 255 leaves 115/255 of the colour, so a
    // channel of 200 becomes about 90.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(px) / dpr), QColor(0, 0, 0, qRound(0.55 * 255)));
  }
  return piece.dimmed;
}

void CabinetScene::paintEvent(QPaintEvent*) {
  const Micros started = clock().monotonic();
  maybeStartSweep();
  QPainter p(this);
  if (clipRadius_ > 0) {
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), clipRadius_, clipRadius_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(clip);
  }
  // This early return emits no framePainted(), so only frames of the real scene are timed.
  if (!in_.plates || viewSize_.isEmpty()) {
    p.fillRect(rect(), QColor(0xFF111316));
    return;
  }
  const CabinetCamera cam = drawingCamera();

  // The environment, in a layer of its own.
  const qreal dpr = devicePixelRatioF();
  // Holds what the environment is drawn from, the hover look included through the pose. A sweep
  // frame or a new highlight leaves the key equal and reuses the image. It records whether a stack
  // is open, not which.
  const CabinetEnvKey key{cam.pose, cam.size, cam.perspective, openId_.has_value(), bays_, in_.plates.get(), dpr};
  if (!envKey_ || *envKey_ != key || env_.isNull()) {
    env_ = QImage((QSizeF(viewSize_) * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    env_.setDevicePixelRatio(dpr);
    QPainter ep(&env_);
    paintCabinetEnv(ep, cam, *in_.plates, bays_, openId_.has_value());
    envKey_ = key;
  }
  p.drawImage(QPointF(0, 0), env_);

  // The pieces, each on its base, later ones over earlier ones.
  const TrophyPieceArt& art = TrophyPieceArt::instance();
  // Piece images are rounded up to whole device pixels and then scaled into their boxes, which
  // needs smooth scaling.
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const PlacedStack& placed : placed_) {
    const QRectF r = pieceRectOf(cam, placed, art);
    if (outsideView(r, viewSize_.width()) || r.width() < 2 || r.height() < 2) continue;
    const QString id = placed.stack.id();
    // An empty optional equals no id, so unset state lights nothing.
    const bool lit = id == focusId_ || id == hoverId_ || id == openId_;
    const bool dimmed = openId_ && id != *openId_;
    paintCabinetBase(p, r, art.base(), lit);
    p.drawImage(r, pieceImage(placed, r.size(), dimmed));
    if (id == focusId_ && hasFocus()) {
      // The keyboard focus: a ring round the focused piece.
      p.save();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(0xCCFFE2A0), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(r.adjusted(-3, -3, 3, 3), 8, 8);
      p.restore();
    }
  }

  paintCabinetGlass(p, cam, bays_, sweepValue());
  // Ended before the signal, so that no slot runs while this painter is active on the widget.
  p.end();
  // Microseconds to milliseconds: 4200 is reported as 4.2.
  Q_EMIT framePainted(double((clock().monotonic() - started).count()) / 1000.0);
}

void CabinetScene::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The opening pose is set when the view goes from empty to a real size, such as 0 by 0 to 800 by
  // 600. A later change to 400 by 600 keeps the pose.
  const QSizeF before = viewSize_;
  viewSize_ = QSizeF(size());
  // Only the first layout sets the pose: the cabinet opens at its left end.
  if (!(before.width() > 0 && before.height() > 0) && viewSize_.width() > 0 && viewSize_.height() > 0)
    pose_ = bounds().opening();
  envKey_.reset();
  changed();
}

void CabinetScene::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  maybeStartSweep();
}

// ---------------------------------------------------------------- input

void CabinetScene::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  pressAt_ = event->position();
  lastPos_ = event->position();
  dragging_ = false;
  samples_.clear();
  samples_.emplace_back(clock().monotonic(), event->position().x());
}

void CabinetScene::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  // While the left button is held, hover and look stay as they were.
  if (pressAt_ && (event->buttons() & Qt::LeftButton)) {
    if (!dragging_ && (pos - *pressAt_).manhattanLength() >= kDragSlop) dragging_ = true;
    if (dragging_) {
      // lastPos_ stays at the press until the slop is passed, so the first step makes up for it:
      // press at 100, moves to 102 and 105, first delta 5.
      drag(pos - lastPos_);
      lastPos_ = pos;
      const Micros now = clock().monotonic();
      samples_.emplace_back(now, pos.x());
      while (samples_.size() > 2 && now - samples_.front().first > kVelocityWindow) samples_.pop_front();
    }
    return;
  }
  const bool touch = event->pointingDevice() &&
                     event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
  // A finger does not hover, so it neither tilts the view nor lights a piece.
  if (touch) return;
  if (!reduced() && viewSize_.width() > 0 && viewSize_.height() > 0) {
    const QPointF look = cabinetHoverLook(pos, viewSize_);
    hoverLookX_ = look.x();
    hoverLookY_ = look.y();
  }
  // Looked up after the look has changed, so that the hit test uses the camera of the coming
  // frame.
  const PlacedStack* under = pieceAt(pos);
  setHover(under ? std::optional<QString>(under->stack.id()) : std::nullopt);
}

void CabinetScene::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressAt_) return;
  // A drag never counts as a tap, even with a stack open, when drag() itself does nothing.
  const bool wasDrag = dragging_;
  pressAt_.reset();
  dragging_ = false;
  if (wasDrag) {
    double velocity = 0;
    if (samples_.size() >= 2) {
      const auto& [t0, x0] = samples_.front();
      const auto& [t1, x1] = samples_.back();
      const double dt = double((t1 - t0).count()) / 1e6;
      // 60 px over 100,000 microseconds is 0.1 s, so 600 px a second. Samples with equal times
      // give 0 instead of a division by zero.
      if (dt > 0) velocity = (x1 - x0) / dt;
    }
    samples_.clear();
    dragEnd(velocity);
    return;
  }
  // A tap: a piece opens (or closes when it is the open one); the background closes.
  if (const PlacedStack* hit = pieceAt(event->position())) {
    if (hit->stack.id() == openId_) close();
    else open(*hit);
  } else if (openId_) {
    close();
  }
}

void CabinetScene::wheelEvent(QWheelEvent* event) {
  // Accepted even while a stack is open, so that a scrolling parent does not move instead.
  event->accept();
  if (openId_) return;
  // Scroll deltas in pixels, positive downwards; a notch of a wheel counts 100.
  QPointF delta = -QPointF(event->pixelDelta());
  if (delta.isNull()) delta = -QPointF(event->angleDelta()) * (100.0 / 120.0);
  // An event without movement must not stop a running move.
  if (delta.isNull()) return;
  if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
    // One notch up gives a delta of -100 and a factor of about 1.16, one notch down about 0.86;
    // the two cancel out.
    zoomBy(event->position(), std::pow(1.0015, -delta.y()));
    return;
  }
  stopCam();
  if (flinging_) {
    panX_.stop();
    flinging_ = false;
  }
  pose_ = bounds().wheeled(pose_, delta);
  changed();
}

void CabinetScene::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    if (openId_) {
      close();
      event->accept();
    } else {
      // With nothing open, Escape is passed on to the parent.
      event->ignore();
    }
    return;
  }
  const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
  const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
  if ((forward || back) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    // No piece to step to leaves the key unhandled, so the parent may use it.
    const std::optional<int> i = CabinetBounds::keyStep(placed_, focusId_, forward);
    if (!i) {
      event->ignore();
      return;
    }
    const PlacedStack& target = placed_[*i];
    focusId_ = target.stack.id();
    updateAccessibleText();
    // Pans only when bounds() asks for it, and clamps so that a piece near an end does not pull
    // the view past it. Otherwise only the ring needs a repaint. The open stack is not changed.
    if (bounds().keyPans(pose_, target.at.x())) moveTo(bounds().clamp(pose_.copyWith({.x = target.at.x()})));
    else changed();
    event->accept();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    const PlacedStack* focused = focusId_ ? placedById(*focusId_) : nullptr;
    if (!focused) {
      event->ignore();
      return;
    }
    // Unlike a tap, this does not close a stack that is already open; it moves the camera to it
    // again.
    open(*focused);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CabinetScene::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // The look is kept, so the view does not tilt back when the pointer leaves.
  setHover(std::nullopt);
}

bool CabinetScene::event(QEvent* event) {
  // A trackpad's pinch zooms about its centre.
  if (event->type() == QEvent::NativeGesture) {
    auto* g = static_cast<QNativeGestureEvent*>(event);
    if (g->gestureType() == Qt::ZoomNativeGesture) {
      // The gesture's value is a relative change: 0.05 zooms by 1.05, -0.05 by 0.95.
      zoomBy(g->position(), 1.0 + g->value());
      return true;
    }
  }
  // The focus ring is drawn only while the widget has focus, so either change needs a repaint.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  return QWidget::event(event);
}

}  // namespace qor
