/*
 * Shows trophies from sprite images, with a drawn form in their place while the images load or
 * when they fail. The still trophy, the pin and the sweep share one pattern: load() or ensure()
 * starts a detached coroutine, which awaits the description, images and program, stores them in
 * the widget and calls rebuild(), and paintEvent() uses what is stored. A widget can be deleted or
 * given new inputs during an await, so each coroutine holds a QPointer and compares the key or
 * name it began with before it writes. Framed jerseys are a child layer that draws a square jersey
 * widget through the frame's perspective. The sweep keeps a still trophy for the times when it has
 * no frame for its yaw.
 */
#include "app/core/honours/photoreal/views/photoreal_trophy.h"

#include "app/core/honours/photoreal/views/photoreal_trophy_sprite_cache.h"
#include "app/core/honours/trophy_art.h"
#include "app/core/honours/trophy_engraving.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/photoreal/framed_jersey.h"
#include "app/core/photoreal/leader_jersey_look.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/team_identity.h"
#include "lib/base/unhandled.h"
#include "lib/ui/painted_child.h"
#include "lib/ui/quad_transform.h"

#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {

// A local static is built on first use, so a setter that runs early finds it ready. It holds an
// empty function until then.
PhotorealTrophyDrawn& drawnSlot() {
  static PhotorealTrophyDrawn drawn;
  return drawn;
}

// The plain trophy art, until the owner of the drawn trophies sets its own.
class PlainTrophyArt : public QWidget {
 public:
  PlainTrophyArt(Trophy trophy, QColor color, QSize size, QWidget* parent)
      : QWidget(parent), trophy_(std::move(trophy)), color_(std::move(color)), size_(size) {}
  QSize sizeHint() const override { return size_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintTrophyArt(p, QRectF(rect()), trophy_, color_);
  }

 private:
  Trophy trophy_;
  QColor color_;
  QSize size_;
};

double deviceRatioOf(const QWidget* w) {
  const double dpr = w->devicePixelRatioF();
  return dpr > 0 ? dpr : 1.0;
}

LeaderKind leaderKindOf(const Trophy& t) {
  if (t.jersey == TrophyJersey::yellow) return LeaderKind::yellow;
  if (t.jersey == TrophyJersey::green) return LeaderKind::green;
  if (t.jersey == TrophyJersey::red) return LeaderKind::kom;
  // Any other jersey value, and none at all, takes the zrl look, just as name() falls back to the
  // "zrl" colour.
  return LeaderKind::zrl;
}

// The team whose kit a team's own framed item holds; none without one.
std::optional<TeamIdentity> framedJerseyTeam(const Trophy& t) {
  // A card design comes before the team id, so such a trophy keeps its own look and does not ask
  // the badge cache.
  if (t.cardDesign) return trophyIdentityOf(t);
  if (t.teamId) return TeamBadgeCache::instance().identityOf(*t.teamId, t.teamName, t.teamTag);
  return std::nullopt;
}

// `name` comes without "_front", which is added here for the face lookup. The sweep replaces
// plateQuad and face afterwards with points blended for its yaw.
PhotorealTrophyMarks marksFor(const Trophy& trophy, const PhotorealTrophyDescription& sprites, const QString& name,
                              bool engrave, const QString& fontFamily) {
  PhotorealTrophyMarks marks;
  const TrophyEngraving engraving = TrophyEngraving::of(trophy);
  marks.plateQuad = PhotorealTrophySprites::quad(sprites, QStringLiteral("plate_quad"));
  // Only the plate's engraving depends on `engrave`; the rim, cartouche and crest are filled in
  // either way.
  if (engrave) marks.engraving = engraving;
  const auto face = sprites.medalFaces.constFind(name + QStringLiteral("_front"));
  // Sprites without a face entry leave the face unset.
  if (face != sprites.medalFaces.constEnd()) marks.face = *face;
  marks.rim = PhotorealTrophySprites::rim(engraving, trophy);
  marks.cartouche = PhotorealTrophySprites::medalCartouche(trophy);
  marks.crest = PhotorealTrophySprites::medalFace(trophy) == u"crest";
  marks.fontFamily = fontFamily;
  return marks;
}

}  // namespace

bool photorealTrophiesInstalled() { return photorealTrophiesOn(); }

// Takes effect for fallbacks made after this call; those already on screen stay as they are.
void setPhotorealTrophyDrawn(PhotorealTrophyDrawn drawn) { drawnSlot() = std::move(drawn); }

QWidget* drawnPhotorealFallback(const Trophy& trophy, const QColor& color, int width, int height, int count,
                                QWidget* parent) {
  QWidget* w = drawnSlot() ? drawnSlot()(trophy, color, width, height, count, parent) : nullptr;
  // Covers both an unset function and one that returns null, so callers may use the result without
  // a check, as rebuild() does.
  if (!w) w = new PlainTrophyArt(trophy, color, QSize(width, height), parent);
  w->setObjectName(QStringLiteral("photoreal-trophy-drawn"));
  return w;
}

// ---------------------------------------------------------------- framed jersey

FramedJerseyLayer::FramedJerseyLayer(Trophy trophy, SpritePoints slot, double aspect, QWidget* parent)
    : QWidget(parent), trophy_(std::move(trophy)), slot_(std::move(slot)), aspect_(aspect) {
  setObjectName(QStringLiteral("framed-jersey-layer"));
  // Lets clicks and moves through to the trophy below, which this layer covers completely.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  rebuildJersey();
  // A team's own framed kit follows the team's look as the badge cache learns it.
  if (trophy_.trophyCategory() == TrophyCategory::custom && !trophy_.cardDesign && trophy_.teamId)
    connect(&TeamBadgeCache::instance(), &Notifier::changed, this, [this] { rebuildJersey(); });
}

// Moves the jersey without making it again, which suits a turn that sets new corners for each yaw.
// Equal corners cost no repaint.
void FramedJerseyLayer::setSlot(SpritePoints slot) {
  if (slot == slot_) return;
  slot_ = std::move(slot);
  placeJersey();
  update();
}

void FramedJerseyLayer::rebuildJersey() {
  // Won jerseys hang as their leader look; the team's own framed kit as the team's jersey.
  std::optional<LeaderJerseyLook> leader;
  std::optional<TeamIdentity> team;
  if (trophy_.trophyCategory() == TrophyCategory::custom)
    team = framedJerseyTeam(trophy_);
  else
    leader = LeaderJerseyLook::won(leaderKindOf(trophy_), trophy_.season, trophy_.achievedAt);
  // The key is the team's compact JSON or the leader look's own key. A change in the badge cache
  // that leaves this look as it was gives the same key, and the jersey is kept.
  const QByteArray key =
      team ? QJsonDocument(team->toJson()).toJson(QJsonDocument::Compact) : leader->toKey().toUtf8();
  if (jersey_ && key == jerseyKey_) return;
  jerseyKey_ = key;
  delete jersey_;
  jersey_ = framedJersey(leader, team, this);
  jersey_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The layer paints it through the slot's perspective.
  new PaintedChild(jersey_);
  // The new jersey has no size yet, and paintEvent() takes the side of its square from the
  // jersey's width.
  placeJersey();
  jersey_->show();
  update();
}

void FramedJerseyLayer::placeJersey() {
  if (!jersey_) return;
  const std::optional<std::array<QPointF, 4>> quad = corners();
  // The square's side is the length of the slot's first edge in pixels, so the jersey is drawn at
  // about the size it is seen: an edge of 63.6 gives 64. Without usable corners it shrinks to one
  // pixel.
  const int side = quad ? std::max(1, int(std::lround(QLineF((*quad)[0], (*quad)[1]).length()))) : 1;
  if (jersey_->geometry() != QRect(0, 0, side, side)) jersey_->setGeometry(0, 0, side, side);
}

void FramedJerseyLayer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeJersey();
}

std::optional<std::array<QPointF, 4>> FramedJerseyLayer::corners() const {
  // Anything but four points means there is no quad to map onto, and the layer then paints
  // nothing.
  if (slot_.size() != 4) return std::nullopt;
  const QRectF box = fit(QSizeF(size()), aspect_);
  if (box.isEmpty()) return std::nullopt;
  const QList<QPointF> px = pointsIn(box, slot_);
  const QPointF centre = (px[0] + px[1] + px[2] + px[3]) / 4;
  std::array<QPointF, 4> moved;
  // Pushes each corner 6 percent away from the centre, so the jersey reaches a little past the
  // slot: a corner 50 px out moves to 53.
  for (int i = 0; i < 4; ++i) moved[size_t(i)] = centre + (px[i] - centre) * 1.06;
  // With a first edge under 8 px the jersey is left out.
  if (QLineF(moved[0], moved[1]).length() < 8) return std::nullopt;
  return moved;
}

// Maps the jersey's flat square onto the four corners. It does nothing when there are no corners,
// no captured jersey or no transform between the two.
void FramedJerseyLayer::paintEvent(QPaintEvent* event) {
  const std::optional<std::array<QPointF, 4>> quad = corners();
  PaintedChild* painted = PaintedChild::of(jersey_);
  if (!quad || !painted) return;
  const double side = jersey_->width();
  const std::optional<QTransform> t = quadPainterTransform(QSizeF(side, side), *quad);
  if (!t) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Combines with the painter's present transform; replacing it would lose whatever the painter
  // was already set up with.
  p.setTransform(*t, true);
  // Set after the transform, so the clip is the jersey's square seen in perspective.
  p.setClipRect(QRectF(0, 0, side, side));
  painted->render(p);
  // The jersey repaints only its own square; its picture lies elsewhere, so it is drawn whole again.
  if (event->rect() != visibleRegion().boundingRect()) update();
}

// ---------------------------------------------------------------- still trophy

PhotorealTrophy::PhotorealTrophy(Trophy trophy, QColor color, int width, int height, int count, bool onPlinth,
                                 QWidget* parent)
    : QWidget(parent),
      trophy_(std::move(trophy)),
      color_(std::move(color)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      count_(count),
      onPlinth_(onPlinth) {
  setObjectName(QStringLiteral("photoreal-trophy"));
  setFixedSize(width_, height_);
  // Comes before load(), so the drawn form is there from the start. At this point no image is
  // stored and rebuild() takes its fallback branch.
  rebuild();
  load();
}

void PhotorealTrophy::setInputs(Trophy trophy, QColor color, int width, int height, int count, bool onPlinth) {
  trophy_ = std::move(trophy);
  color_ = std::move(color);
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  count_ = count;
  onPlinth_ = onPlinth;
  setFixedSize(width_, height_);
  // The drawn form follows the new inputs too.
  if (drawn_) {
    // The pointer is cleared at once, though the widget goes later, so that rebuild() makes a new
    // drawn form from the new inputs if it needs one.
    drawn_->deleteLater();
    drawn_ = nullptr;
  }
  // Applies the colour, texts and size to images already held. load() then does nothing unless the
  // sprite or its resolution has changed.
  rebuild();
  load();
}

void PhotorealTrophy::load() {
  // A width of 160 at ratio 2 is 320 device pixels and asks for 512, so a gold cup gives the key
  // "cup_gold_front_512" and the mask "cup_gold_front_mask_512".
  const int resolution = photorealSpriteResolution(width_, deviceRatioOf(this));
  const QString base = PhotorealTrophySprites::name(trophy_, count_) + QStringLiteral("_front");
  const QString key = base + u'_' + QString::number(resolution);
  // Also stops a second request while the first is under way, and a new try after a failure under
  // the same key.
  if (key == key_) return;
  key_ = key;
  startDetached(run(QPointer<PhotorealTrophy>(this), key, base + QStringLiteral("_mask_") + QString::number(resolution)));
}

// The parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> PhotorealTrophy::run(QPointer<PhotorealTrophy> self, QString key, QString maskKey) {
  Settled<std::shared_ptr<const PhotorealTrophyDescription>> meta = co_await settle(PhotorealTrophySprites::meta());
  // A description that arrived as a null pointer counts as a failure, like one that threw.
  if (meta.failure || !*meta.value) {
    if (!self || self->key_ != key) co_return;
    self->failed_ = true;
    self->rebuild();
    Q_EMIT self->stateChanged();
    co_return;
  }
  std::shared_ptr<const PhotorealTrophyDescription> sprites = *meta.value;
  // The widget is not touched between these awaits, so one check after the last of them is enough.
  const std::optional<QImage> image = co_await PhotorealTrophySprites::optional(sprites, key);
  const std::optional<QImage> mask = co_await PhotorealTrophySprites::optional(sprites, maskKey);
  const std::optional<FragmentProgram> program = co_await PhotorealTrophySprites::program();
  // A later request with another key discards this one.
  if (!self || self->key_ != key) co_return;
  self->image_ = image;
  // A missing mask is replaced by a blank one; a missing image or program makes the whole trophy
  // fail.
  self->mask_ = mask ? *mask : PhotorealTrophySprites::blank();
  self->program_ = program;
  self->sprites_ = sprites;
  // Set before rebuild(), which reads it. A later run that succeeds clears an earlier failure
  // here.
  self->failed_ = !program || !image;
  self->rebuild();
  Q_EMIT self->stateChanged();
}

// Chooses between sprite and drawn form. An empty painter_ is the sign for paintEvent() to draw
// nothing and leave the area to the drawn child.
void PhotorealTrophy::rebuild() {
  painter_.reset();
  if (!failed_ && image_ && program_ && sprites_) {
    const QString name = PhotorealTrophySprites::name(trophy_, count_);
    const double aspect = PhotorealTrophySprites::aspect(*sprites_);
    painter_.emplace(FragmentShader(*program_), *image_, mask_, aspect, color_,
                     marksFor(trophy_, *sprites_, name, onPlinth_, font().family()));
    const std::optional<SpritePoints> slot = PhotorealTrophySprites::slot(*sprites_, name + QStringLiteral("_front"));
    // The layer is made again each time, since it takes its trophy and aspect only in its
    // constructor.
    if (jersey_) {
      jersey_->deleteLater();
      jersey_ = nullptr;
    }
    if (slot) {
      jersey_ = new FramedJerseyLayer(trophy_, *slot, aspect, this);
      jersey_->setGeometry(rect());
      jersey_->show();
    }
    // Hidden and not deleted, so a later fallback with the same inputs can show it again.
    if (drawn_) drawn_->hide();
  } else {
    if (jersey_) {
      jersey_->deleteLater();
      jersey_ = nullptr;
    }
    // Made on first need; a trophy whose images are ready when its inputs change does not build
    // one.
    if (!drawn_) drawn_ = drawnPhotorealFallback(trophy_, color_, width_, height_, count_, this);
    drawn_->setGeometry(rect());
    drawn_->show();
  }
  update();
}

void PhotorealTrophy::paintEvent(QPaintEvent*) {
  if (!painter_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  painter_->paint(p, QSizeF(size()));
}

void PhotorealTrophy::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // On a screen the pixel ratio is known: it may ask for the larger sprite.
  load();
}

void PhotorealTrophy::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The font family is copied into the painter's marks, so a new font needs a new painter. The
  // drawn form has no such copy here.
  if (event->type() == QEvent::FontChange && painter_) rebuild();
}

// ---------------------------------------------------------------- pin

namespace {

// The pin's base box. Its ratio, 52 / 65 = 0.8, is the aspect that rebuild() hands to the painter,
// so the three numbers belong together.
constexpr double kPinWidth = 52;
constexpr double kPinHeight = 65;

}  // namespace

QString PhotorealPin::baseOf(TrophyMetal metal) {
  // Keepsakes borrow the pewter pin, which gives "pin_pewter_front".
  const TrophyMetal m = metal == TrophyMetal::keepsake ? TrophyMetal::pewter : metal;
  return QStringLiteral("pin_") + PhotorealTrophySprites::metalName(m) + QStringLiteral("_front");
}

PhotorealPin::PhotorealPin(TrophyMetal metal, QColor color, Badge badge, QWidget* placeholder, QWidget* parent)
    : QWidget(parent), metal_(metal), color_(std::move(color)), badge_(std::move(badge)), placeholder_(placeholder) {
  setObjectName(QStringLiteral("photoreal-pin"));
  // As a child the placeholder is deleted with the pin.
  if (placeholder_) placeholder_->setParent(this);
  // A starting size and not a fixed one: the pin may be resized, and paintEvent() scales its
  // drawing to fit.
  resize(int(kPinWidth), int(kPinHeight));
  rebuild();
  load();
}

void PhotorealPin::load() {
  // Uses the base width and not the present one, so resizing the pin does not change the sprite;
  // the screen's pixel ratio can. At ratio 2 the width is 104 and the sprite 256.
  const int resolution = photorealSpriteResolution(kPinWidth, deviceRatioOf(this));
  const QString key = baseOf(metal_) + u'_' + QString::number(resolution);
  if (key == key_) return;
  key_ = key;
  startDetached(run(QPointer<PhotorealPin>(this), baseOf(metal_), resolution));
}

QCoro::Task<> PhotorealPin::run(QPointer<PhotorealPin> self, QString base, int resolution) {
  // Must be put together exactly as in load(), or the comparison with key_ would discard every
  // result.
  const QString key = base + u'_' + QString::number(resolution);
  Settled<std::shared_ptr<const PhotorealTrophyDescription>> meta = co_await settle(PhotorealTrophySprites::meta());
  if (meta.failure || !*meta.value) {
    if (!self || self->key_ != key) co_return;
    self->failed_ = true;
    self->rebuild();
    Q_EMIT self->stateChanged();
    co_return;
  }
  std::shared_ptr<const PhotorealTrophyDescription> sprites = *meta.value;
  const QString s = QString::number(resolution);
  const std::optional<QImage> image = co_await PhotorealTrophySprites::optional(sprites, key);
  const std::optional<QImage> mask = co_await PhotorealTrophySprites::optional(sprites, base + QStringLiteral("_mask_") + s);
  const std::optional<QImage> gloss =
      co_await PhotorealTrophySprites::optional(sprites, base + QStringLiteral("_gloss_") + s);
  const std::optional<FragmentProgram> program = co_await PhotorealTrophySprites::program();
  if (!self || self->key_ != key) co_return;
  self->image_ = image;
  self->mask_ = mask ? *mask : PhotorealTrophySprites::blank();
  // The gloss may be missing without a failure; paintEvent() then leaves it out.
  self->gloss_ = gloss;
  self->program_ = program;
  self->sprites_ = sprites;
  self->failed_ = !image || !program;
  self->rebuild();
  Q_EMIT self->stateChanged();
}

void PhotorealPin::rebuild() {
  painter_.reset();
  if (!failed_ && image_ && program_ && sprites_)
    painter_.emplace(FragmentShader(*program_), *image_, mask_, 0.8, color_, PhotorealTrophyMarks{});
  if (placeholder_) {
    // The placeholder is visible exactly while there is no painter.
    placeholder_->setVisible(!painter_);
    // A widget without a valid size hint keeps the size it has, and is centred with that.
    const QSize hint = placeholder_->sizeHint().isValid() ? placeholder_->sizeHint() : placeholder_->size();
    placeholder_->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
  }
  update();
}

void PhotorealPin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Centres the placeholder again for the new size.
  rebuild();
}

void PhotorealPin::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  load();
}

void PhotorealPin::paintEvent(QPaintEvent*) {
  if (!painter_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The pin's own 52 x 65 box, scaled to fit and centred.
  const double scale = std::min(width() / kPinWidth, height() / kPinHeight);
  // The shift comes before the scaling and so is in widget pixels. In a 104 x 100 widget the scale
  // is 100 / 65, the pin is 80 wide, and 12 px stay free on each side.
  p.translate((width() - kPinWidth * scale) / 2, (height() - kPinHeight * scale) / 2);
  p.scale(scale, scale);
  const QSizeF box(kPinWidth, kPinHeight);
  painter_->paint(p, box);
  // sprites_ can be read here without a check, because rebuild() sets painter_ only when it is
  // there.
  const SpritePoints face = PhotorealTrophySprites::quad(*sprites_, QStringLiteral("pin_face_quad"));
  if (face.size() == 4) {
    const QList<QPointF> px = pointsIn(QRectF(QPointF(0, 0), box), face);
    const double side = QLineF(px[0], px[1]).length();
    if (const std::optional<QTransform> t = quadPainterTransform(QSizeF(side, side), {px[0], px[1], px[2], px[3]})) {
      p.save();
      p.setTransform(*t, true);
      QPainterPath disc;
      // A circle in the flat square; the transform gives it the tilt of the pin's face.
      disc.addEllipse(QRectF(0, 0, side, side));
      p.setClipPath(disc);
      // A light ground under the badge, which also fills the disc when there is no badge.
      p.fillRect(QRectF(0, 0, side, side), QColor(0xFFF2F2EE));
      if (badge_) {
        // A tenth is left free on each side: a face 30 across gives the badge 24.
        const double inset = 0.1 * side;
        p.translate(inset, inset);
        badge_(p, side - 2 * inset);
      }
      // Takes away the perspective and the disc clip, so the gloss is drawn over the whole pin in
      // the 52 x 65 box.
      p.restore();
    }
  }
  if (gloss_) GlossPainter(*gloss_).paint(p, box);
}

// ---------------------------------------------------------------- sweep

PhotorealTrophySweep::PhotorealTrophySweep(Trophy trophy, QColor color, int width, int height, int count, double yaw,
                                           QWidget* parent)
    : QWidget(parent),
      trophy_(std::move(trophy)),
      color_(std::move(color)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      count_(count),
      yaw_(yaw) {
  setObjectName(QStringLiteral("photoreal-trophy-sweep"));
  setFixedSize(width_, height_);
  load();
}

void PhotorealTrophySweep::setInputs(Trophy trophy, QColor color, int width, int height, int count, double yaw) {
  trophy_ = std::move(trophy);
  color_ = std::move(color);
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  count_ = count;
  yaw_ = yaw;
  setFixedSize(width_, height_);
  // The still trophy is updated even while hidden, so it is right when a yaw without a frame
  // brings it back.
  if (still_) still_->setInputs(trophy_, color_, width_, height_, count_, true);
  // Another sprite name needs other frames and starts over. With the same name the frames stay,
  // and only a new yaw can call for more.
  if (PhotorealTrophySprites::name(trophy_, count_) != name_) {
    load();
  } else {
    ensure();
    rebuild();
  }
}

void PhotorealTrophySweep::setYaw(double yaw) {
  yaw_ = yaw;
  // Asks for missing frames first; they arrive later, so rebuild() works with those already held.
  ensure();
  rebuild();
}

void PhotorealTrophySweep::load() {
  name_ = PhotorealTrophySprites::name(trophy_, count_);
  // Frames are stored by number alone, so those of the former name have to go before the new ones
  // arrive.
  frames_.clear();
  ready_ = false;
  failed_ = false;
  // With no frames left this shows the still trophy for the time of the load.
  rebuild();
  startDetached(run(QPointer<PhotorealTrophySweep>(this), name_));
}

QCoro::Task<> PhotorealTrophySweep::run(QPointer<PhotorealTrophySweep> self, QString name) {
  Settled<std::shared_ptr<const PhotorealTrophyDescription>> meta = co_await settle(PhotorealTrophySprites::meta());
  std::optional<FragmentProgram> program;
  // The program is not asked for when the description is missing, since there is nothing to draw
  // with it.
  if (!meta.failure && *meta.value) program = co_await PhotorealTrophySprites::program();
  if (!self || self->name_ != name) co_return;
  const bool hasSweep = !meta.failure && *meta.value && (*meta.value)->sweeps.contains(name);
  if (!hasSweep || !program) {
    self->failed_ = true;
    self->rebuild();
    Q_EMIT self->stateChanged();
    co_return;
  }
  self->sprites_ = *meta.value;
  self->program_ = program;
  // Must be set before ensure(), which returns at once while ready_ is false. stateChanged is not
  // emitted here but by loadFrames(), once a frame can be shown.
  self->ready_ = true;
  self->ensure();
  self->rebuild();
}

// Loads only the one or two frames the present yaw needs. At yaw 20 both indexes are 5, and the
// second check keeps that frame from being listed twice.
void PhotorealTrophySweep::ensure() {
  if (!ready_ || failed_) return;
  const PhotorealSweepPick pick = photorealSweepPick(yaw_);
  QList<int> wanted;
  for (int n : {pick.i0, pick.i1})
    if (!frames_.contains(n) && !wanted.contains(n)) wanted.append(n);
  if (!wanted.isEmpty()) startDetached(loadFrames(QPointer<PhotorealTrophySweep>(this), name_, wanted));
}

QCoro::Task<> PhotorealTrophySweep::loadFrames(QPointer<PhotorealTrophySweep> self, QString name, QList<int> wanted) {
  if (!self) co_return;
  // A copy of the shared pointer keeps the description alive through the awaits, even if the
  // widget goes.
  std::shared_ptr<const PhotorealTrophyDescription> sprites = self->sprites_;
  bool added = false;
  for (int n : wanted) {
    // Frame 3 of a gold cup is "sweep_cup_gold_f3_256", with its mask in
    // "sweep_cup_gold_f3_mask_256".
    const QString f = QStringLiteral("sweep_") + name + QStringLiteral("_f") + QString::number(n);
    const std::optional<QImage> colour = co_await PhotorealTrophySprites::optional(sprites, f + QStringLiteral("_256"));
    const std::optional<QImage> mask = co_await PhotorealTrophySprites::optional(sprites, f + QStringLiteral("_mask_256"));
    if (!self || self->name_ != name) co_return;
    // Two calls of ensure() may ask for the same frame before it arrives; the first to be stored
    // stays. A frame without an image is skipped and asked for again by a later ensure().
    if (!colour || self->frames_.contains(n)) continue;
    self->frames_.insert(n, {*colour, mask ? *mask : PhotorealTrophySprites::blank()});
    added = true;
  }
  // Frames that arrive together cause one rebuild and one signal.
  if (added && self) {
    self->rebuild();
    Q_EMIT self->stateChanged();
  }
}

bool PhotorealTrophySweep::showsFrames() const {
  // The first frame of the pair is enough; paintEvent() uses it alone until the second is there.
  return !failed_ && sprites_ && program_ && frames_.contains(photorealSweepPick(yaw_).i0);
}

void PhotorealTrophySweep::rebuild() {
  if (!showsFrames()) {
    if (jersey_) {
      jersey_->deleteLater();
      jersey_ = nullptr;
    }
    if (!still_) still_ = new PhotorealTrophy(trophy_, color_, width_, height_, count_, true, this);
    still_->move(0, 0);
    still_->show();
    update();
    return;
  }
  if (still_) still_->hide();
  const PhotorealSweepPick pick = photorealSweepPick(yaw_);
  // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
  // of the function.
  const PhotorealSweepEntry& sweep = sprites_->sweeps.value(name_);
  // Both frames of the pair need a slot. If the list ends at frame 3, yaw 7 (frames 3 and 4) shows
  // no jersey.
  if (!sweep.slots.isEmpty() && pick.i1 < sweep.slots.size()) {
    SpritePoints slot = lerpPoints(sweep.slots.at(pick.i0), sweep.slots.at(pick.i1), pick.t);
    // One layer for the whole turn: a new yaw moves its corners, the jersey stays.
    if (jersey_) {
      jersey_->setSlot(std::move(slot));
    } else {
      jersey_ = new FramedJerseyLayer(trophy_, std::move(slot), PhotorealTrophySprites::aspect(*sprites_), this);
    }
    jersey_->setGeometry(rect());
    jersey_->show();
  } else if (jersey_) {
    jersey_->deleteLater();
    jersey_ = nullptr;
  }
  update();
}

void PhotorealTrophySweep::paintEvent(QPaintEvent*) {
  if (!showsFrames()) return;
  const PhotorealSweepPick pick = photorealSweepPick(yaw_);
  const auto& from = frames_[pick.i0];
  // A second frame not yet loaded is replaced by the first, which the cacheKey comparison below
  // recognises as the same image.
  const auto to = frames_.contains(pick.i1) ? frames_[pick.i1] : from;
  const double aspect = PhotorealTrophySprites::aspect(*sprites_);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The frames are painted without marks: drawn with each frame, the text would appear twice in
  // different places during a blend.
  PhotorealTrophyMarks none;
  none.fontFamily = font().family();
  PhotorealTrophyPainter(FragmentShader(*program_), from.first, from.second, aspect, color_, none).paint(p, size());
  if (pick.t > 0.01 && to.first.cacheKey() != from.first.cacheKey()) {
    p.save();
    // The first frame stays at full strength below and the second covers it by t: at yaw 7, frame
    // 4 lies over frame 3 at 0.7.
    p.setOpacity(pick.t);
    PhotorealTrophyPainter(FragmentShader(*program_), to.first, to.second, aspect, color_, none).paint(p, size());
    p.restore();
  }
  // The marks ride on the frames' points; the jersey layer is a child above this painting.
  const PhotorealSweepEntry& sweep = sprites_->sweeps.value(name_);
  PhotorealTrophyMarks marks = marksFor(trophy_, *sprites_, name_, true, font().family());
  // Both indexes exist: frameList() demanded quads for frames 1 to 5, and the pick stays in that
  // range. The faces, when there are any, met the same demand.
  marks.plateQuad = lerpPoints(sweep.quads.at(pick.i0), sweep.quads.at(pick.i1), pick.t);
  marks.face = sweep.faces.isEmpty() ? std::nullopt
                                     : std::optional<SpritePoints>(lerpPoints(sweep.faces.at(pick.i0),
                                                                             sweep.faces.at(pick.i1), pick.t));
  // Drawn last and at full opacity, so the engraving stays crisp while the frames below it blend.
  OverlayPainter(aspect, marks).paint(p, size());
}

}  // namespace qor
