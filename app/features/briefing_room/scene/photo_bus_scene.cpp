#include "app/features/briefing_room/scene/photo_bus_scene.h"

#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_kit_layer.h"
#include "app/features/briefing_room/scene/photo_scene_painters.h"
#include "app/features/briefing_room/scene/step_in_layer.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"
#include "app/features/briefing_room/widgets/briefing_avatar.h"
#include "lib/ui/quad_transform.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace qor {

using busdraw::lerp;

namespace {

// ---------------------------------------------------------------- painted layers

// The lit plate, which repaints on every camera step, is shaded at a
// fraction of the device pixels and drawn scaled up: a full 1920 x 1080
// pass takes longer than a frame, half of it well within one, and the soft
// photographic light loses nothing visible.
struct ScaledPlatePainter {
  PlatePainter plate;
  double renderScale = PhotoBusScene::kPlateRenderScale;

  void paint(QPainter& p, QSizeF size) const {
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(std::max(1, int(std::ceil(size.width() * ratio * renderScale))),
                       std::max(1, int(std::ceil(size.height() * ratio * renderScale))));
    QImage low(pixels, QImage::Format_ARGB32_Premultiplied);
    low.fill(Qt::black);
    {
      QPainter lp(&low);
      plate.paint(lp, QSizeF(pixels));
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), size), low);
    p.restore();
  }
  bool shouldRepaint(const ScaledPlatePainter& old) const {
    return plate.shouldRepaint(old.plate) || renderScale != old.renderScale;
  }
  bool followsMotion() const { return plate.motion != nullptr; }
};

template <class P>
bool repaintsOnMotion(const P& painter) {
  if constexpr (requires { painter.followsMotion(); }) {
    return painter.followsMotion();
  } else {
    return false;
  }
}

// One painter in its own repaint layer; it repaints when a new painter asks
// to, and on every motion change while its painter follows the camera.
template <class P>
class PhotoPainterLayer : public QWidget {
 public:
  PhotoPainterLayer(P painter, BusMotion* motion, QWidget* parent) : QWidget(parent), painter_(std::move(painter)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (motion) {
      connect(motion, &Notifier::changed, this, [this] {
        if (repaintsOnMotion(painter_)) update();
      });
    }
  }
  void setPainter(P painter) {
    const bool repaint = painter.shouldRepaint(painter_);
    painter_ = std::move(painter);
    if (repaint) update();
  }
  const P& painter() const { return painter_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    painter_.paint(p, QSizeF(size()));
  }

 private:
  P painter_;
};

// A painter drawn in a design box mapped onto a quad.
template <class P>
struct OnQuadPainter {
  PlateQuad quad;
  P inner;

  void paint(QPainter& p, QSizeF) const {
    const std::optional<QTransform> t = quadPainterTransform(P::designSize(), quad);
    if (!t) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setWorldTransform(*t, true);
    inner.paint(p, P::designSize());
    p.restore();
  }
  bool shouldRepaint(const OnQuadPainter& old) const { return quad != old.quad || inner.shouldRepaint(old.inner); }
};

PlateQuad shifted(const PlateQuad& quad, QPointF by) {
  return {quad[0] + by, quad[1] + by, quad[2] + by, quad[3] + by};
}

// ---------------------------------------------------------------- screens on quads

// A live view laid out at its design size and mapped in perspective onto a
// quad. It takes the pointer only inside the quad, mapped back through the
// quad's matrix to the view; with a depth it moves with the camera.
class PhotoQuadView : public QGraphicsView {
 public:
  // Views that leave the quad go back to `home`, hidden.
  explicit PhotoQuadView(QWidget* home, QWidget* parent = nullptr) : QGraphicsView(parent), home_(home) {
    auto* scene = new QGraphicsScene(this);
    setScene(scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    proxy_ = new QGraphicsProxyWidget();
    scene->addItem(proxy_);
  }

  void set(QWidget* view, QSize design, const PlateQuad& quad, QSizeF plate, BusMotion* motion,
           std::optional<double> depth) {
    if (proxy_->widget() != view) {
      detach();
      if (view) {
        view->setParent(nullptr);
        proxy_->setWidget(view);
        // The view came as a window: on the quad it is a plain item, no
        // title bar or frame of a window drawn around it.
        proxy_->setWindowFlags(Qt::Widget);
        // The proxy shows only what its widget shows.
        view->show();
      }
    }
    design_ = design;
    quad_ = quad;
    plate_ = plate;
    depth_ = depth;
    if (motion != motion_) {
      if (motion_) disconnect(motion_, nullptr, this, nullptr);
      motion_ = motion;
      if (motion_) connect(motion_, &Notifier::changed, this, [this] { place(); });
    }
    scene()->setSceneRect(QRectF(QPointF(0, 0), plate_));
    place();
  }

  QWidget* content() const { return proxy_->widget(); }

  // Hands the view back to its home, so that deleting the quad spares it.
  void detach() {
    QWidget* view = proxy_->widget();
    if (!view) return;
    proxy_->setWidget(nullptr);
    view->setParent(home_);
    view->hide();
  }

 private:
  void place() {
    const QPointF shift = depth_ && motion_ ? parallaxShift(motion_, plate_, *depth_) : QPointF();
    const PlateQuad q = shifted(quad_, shift);
    if (q == placed_ && design_ == placedDesign_) return;
    placed_ = q;
    placedDesign_ = design_;
    proxy_->resize(QSizeF(design_));
    proxy_->setTransform(toTransform(quadTransform(QSizeF(design_), q)));
    setMask(QRegion(quadPolygon(q).toPolygon()));
  }

  QPointer<QWidget> home_;
  QGraphicsProxyWidget* proxy_;
  QSize design_;
  PlateQuad quad_{};
  PlateQuad placed_{};
  QSize placedDesign_;
  QSizeF plate_;
  std::optional<double> depth_;
  QPointer<BusMotion> motion_;
};

// ---------------------------------------------------------------- the whiteboard group

// Draws the whiteboard group from a picture of it, taken once per change of
// what the group shows: the plate under the board repaints with every
// camera step, and without the picture each step would draw the board's
// content and every light on it again. The sheen, which follows the
// camera, is drawn over the picture on every draw; the board mask, when
// there is one, keeps only where it is opaque (stretched over the whole
// group, laid over with destination-in).
class BoardCacheEffect : public QGraphicsEffect {
 public:
  BoardCacheEffect(QImage mask, std::function<void(QPainter&)> sheen, QObject* parent)
      : QGraphicsEffect(parent), mask_(std::move(mask)), sheen_(std::move(sheen)) {}

  // What the group shows changed: the next draw takes a new picture.
  void invalidate() {
    stale_ = true;
    update();
  }
  // Whether the next draw takes a new picture.
  bool stale() const { return stale_ || picture_.isNull(); }

 protected:
  void sourceChanged(ChangeFlags flags) override {
    if (flags & (SourceAttached | SourceBoundingRectChanged | SourceInvalidated)) stale_ = true;
  }

  void draw(QPainter* painter) override {
    const QRectF whole = sourceBoundingRect(Qt::LogicalCoordinates);
    if (stale()) {
      QPoint offset;
      QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
      if (pixmap.isNull()) return;
      picture_ = pixmap;
      offset_ = offset;
      // The mask at the picture's own pixels, so that laying it over takes
      // no scaling on each draw.
      fittedMask_ = QImage();
      if (!mask_.isNull()) {
        fittedMask_ = mask_.scaled((whole.size() * pixmap.devicePixelRatio()).toSize(), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
        fittedMask_.setDevicePixelRatio(pixmap.devicePixelRatio());
        // Without a sheen the mask goes into the picture once.
        if (!sheen_) keepMasked(picture_, offset_, whole);
      }
      // A picture of only part of the group cannot stand for the rest.
      stale_ = !QRectF(QPointF(offset), pixmap.deviceIndependentSize()).contains(whole);
    }
    if (!sheen_) {
      painter->drawPixmap(offset_, picture_);
      return;
    }
    QPixmap out = picture_;
    {
      QPainter pp(&out);
      pp.translate(-QPointF(offset_));
      sheen_(pp);
    }
    if (!fittedMask_.isNull()) keepMasked(out, offset_, whole);
    painter->drawPixmap(offset_, out);
  }

 private:
  void keepMasked(QPixmap& pixmap, QPoint offset, const QRectF& whole) const {
    QPainter pp(&pixmap);
    pp.setRenderHint(QPainter::SmoothPixmapTransform);
    pp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // The pixmap may hold only part of the group, starting at `offset`.
    pp.drawImage(QRectF(whole.topLeft() - QPointF(offset), whole.size()), fittedMask_);
  }

  QImage mask_;
  QImage fittedMask_;
  std::function<void(QPainter&)> sheen_;
  QPixmap picture_;
  QPoint offset_;
  bool stale_ = true;
};

struct BoardInputs {
  PlateQuad quad;
  ScreenContent content;
  const PlateManifest* manifest = nullptr;
  const PlateImages* images = nullptr;
  PlateFrame frame;
  QImage glare;
  QImage mask;  // null: none
  BusMotion* motion = nullptr;
  QSizeF plate;
};

// The whiteboard's fill, its content, light, glare, edge light and surface,
// kept only where the board mask shows the board.
class PhotoBoardGroup : public QWidget {
 public:
  PhotoBoardGroup(const BoardInputs& in, QWidget* home) : QWidget(nullptr) {
    setObjectName(QStringLiteral("board"));
    const auto poly = std::make_shared<const QPolygonF>(quadPolygon(in.quad));
    const auto quad = std::make_shared<const PlateQuad>(in.quad);
    fill_ = new PhotoPainterLayer<PolygonFill>({poly, BusPalette::boardWhite()}, nullptr, this);
    content_ = new PhotoQuadView(home, this);
    content_->setObjectName(QStringLiteral("board-content"));
    light_ = new PhotoPainterLayer<PlateLightOverlay>(overlay(in), nullptr, this);
    glare_ = new PhotoPainterLayer<BusGlarePainter>(glare(in), in.motion, this);
    glare_->setObjectName(QStringLiteral("board-glare"));
    edge_ = new PhotoPainterLayer<BoardEdgeGlare>({quad}, nullptr, this);
    // Whatever the board's content draws reaches its scene: the picture of
    // the group is taken again then.
    connect(content_->scene(), &QGraphicsScene::changed, this, [this] { invalidate(); });
    set(in);
  }

  void set(const BoardInputs& in) {
    const auto poly = std::make_shared<const QPolygonF>(quadPolygon(in.quad));
    const auto quad = std::make_shared<const PlateQuad>(in.quad);
    fill_->setPainter({poly, BusPalette::boardWhite()});
    content_->set(in.content.view, in.content.size, in.quad, in.plate, nullptr, std::nullopt);
    light_->setPainter(overlay(in));
    glare_->setPainter(glare(in));
    edge_->setPainter({quad});
    const BoardSurfacePainter surface{quad, in.motion};
    const bool sheenMoved = surface.shouldRepaint(surface_);
    surface_ = surface;
    if (in.motion != motion_) {
      if (motion_) disconnect(motion_, nullptr, this, nullptr);
      motion_ = in.motion;
      // Only the sheen follows the camera; the picture stays.
      if (motion_) connect(motion_, &Notifier::changed, this, [this] { update(); });
    }
    if (in.mask.cacheKey() != maskKey_ || !effect_) {
      maskKey_ = in.mask.cacheKey();
      mask_ = in.mask;
      applyMask();
    }
    place();
    invalidate();
    if (sheenMoved) update();
  }

  // Whether the next paint of the group draws its layers again, rather than
  // the picture of them.
  bool stale() const { return !effect_ || effect_->stale(); }

  QWidget* content() const { return content_->content(); }
  void detach() { content_->detach(); }
  bool masked() const { return !mask_.isNull(); }

 protected:
  void resizeEvent(QResizeEvent*) override {
    place();
    applyMask();
  }

 private:
  static PlateLightOverlay overlay(const BoardInputs& in) {
    return PlateLightOverlay{in.manifest, in.images, in.frame, {quadPolygon(in.quad)}, 1.35};
  }
  static BusGlarePainter glare(const BoardInputs& in) {
    return BusGlarePainter{in.glare,
                           std::make_shared<const QList<PlateQuad>>(QList<PlateQuad>{in.quad}),
                           std::clamp(in.frame.lights.down, 0.0, 1.0) * 0.32,
                           nullptr,
                           {},
                           in.plate};
  }
  void place() {
    for (QWidget* w : std::initializer_list<QWidget*>{fill_, content_, light_, glare_, edge_}) {
      w->setGeometry(rect());
      w->raise();
    }
  }
  void invalidate() {
    if (effect_) effect_->invalidate();
  }
  // The group drawn from its picture and kept where the mask is opaque.
  void applyMask() {
    if (size().isEmpty()) {
      setGraphicsEffect(nullptr);
      effect_ = nullptr;
      return;
    }
    effect_ = new BoardCacheEffect(
        mask_, [this](QPainter& p) { surface_.paint(p, QSizeF(size())); }, this);
    setGraphicsEffect(effect_);
  }

  PhotoPainterLayer<PolygonFill>* fill_;
  PhotoQuadView* content_;
  PhotoPainterLayer<PlateLightOverlay>* light_;
  PhotoPainterLayer<BusGlarePainter>* glare_;
  PhotoPainterLayer<BoardEdgeGlare>* edge_;
  // The sheen over the board, drawn over the group's picture.
  BoardSurfacePainter surface_;
  QPointer<BusMotion> motion_;
  QPointer<BoardCacheEffect> effect_;
  QImage mask_;
  qint64 maskKey_ = 0;
};

const QStringList& screenNames() {
  static const QStringList names{QStringLiteral("tv"), QStringLiteral("tablet_left"), QStringLiteral("tablet_right")};
  return names;
}

}  // namespace

// ---------------------------------------------------------------- crest band, name plate

namespace {

// The shield of the crest sign: corner radii 2 at the top, 8 at the bottom.
QPainterPath shieldPath(const QRectF& r) {
  const double t = 2, b = 8;
  QPainterPath path(QPointF(r.left() + t, r.top()));
  path.lineTo(r.right() - t, r.top());
  path.quadTo(r.topRight(), QPointF(r.right(), r.top() + t));
  path.lineTo(r.right(), r.bottom() - b);
  path.quadTo(r.bottomRight(), QPointF(r.right() - b, r.bottom()));
  path.lineTo(r.left() + b, r.bottom());
  path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - b));
  path.lineTo(r.left(), r.top() + t);
  path.quadTo(r.topLeft(), QPointF(r.left() + t, r.top()));
  path.closeSubpath();
  return path;
}

}  // namespace

void CrestBandPainter::paint(QPainter& p, QSizeF size) const {
  const double a = std::clamp(light * 0.4 + 0.6, 0.0, 1.0);
  QFont font = QorType::captionStyle(std::nullopt, 800, 3).font;
  const QFontMetricsF m(font);
  const QString tag = identity.tag().value_or(QString()).trimmed().toUpper();
  const QString name = identity.name().trimmed().toUpper();
  const double gap = 16, pad = 16;
  const double textHeight = m.ascent() + m.descent();
  const double tagWidth = tag.isEmpty() ? 0 : m.horizontalAdvance(tag);
  const double nameWidth = m.horizontalAdvance(name) + 1.5;
  double width = pad + 16 + gap + nameWidth + pad;
  if (!tag.isEmpty()) width += tagWidth + gap + 1 + gap;
  const double height = std::max(19.0, textHeight);
  const double s = std::min({1.0, size.width() / width, size.height() / height});

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The band as a dark enamel sign: the spots above light that part of the
  // plate, where light letters on the bare plate would be lost.
  QPainterPath enamel;
  enamel.addRoundedRect(QRectF(QPointF(0, 0), size), 2, 2);
  p.fillPath(enamel, qorWithOpacity(BusPalette::voidColor(), 0.92));
  p.translate(size.width() / 2 - width * s / 2, size.height() / 2 - height * s / 2);
  p.scale(s, s);
  const double mid = height / 2;
  double x = pad;
  // The shield.
  const QRectF shield(x, mid - 9.5, 16, 19);
  const QPainterPath sp = shieldPath(shield);
  p.fillPath(sp, lerp(BusPalette::voidColor(), palette.primary(), 0.35 * a));
  p.strokePath(shieldPath(shield.adjusted(0.5, 0.5, -0.5, -0.5)), QPen(qorWithOpacity(palette.team(), 0.6 * a + 0.4), 1));
  x += 16 + gap;

  // The letters in their own gradient, dimmed with the house light; the
  // enamel under them keeps them readable where the spots light the band.
  const QColor top = lerp(BusPalette::voidColor(), BusPalette::text(), a);
  const QColor bottom = lerp(BusPalette::voidColor(), BusPalette::metalLight(), a);
  const auto text = [&](const QString& t, double left) {
    QPainterPath path;
    path.addText(QPointF(left, mid - textHeight / 2 + m.ascent()), font, t);
    const QRectF b = path.boundingRect();
    busdraw::paintBlurred(p, 0.45, b.translated(0, 0.8),
                          [&](QPainter& q) { q.fillPath(path.translated(0, 0.8), qorWithOpacity(Qt::black, 0.7)); });
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(path, g);
  };
  if (!tag.isEmpty()) {
    text(tag, x);
    x += tagWidth + gap;
    p.fillRect(QRectF(x, mid - 6, 1, 12), qorWithOpacity(palette.team(), 0.5 * a + 0.4));
    x += 1 + gap;
  }
  text(name, x);
  p.restore();
}

bool CrestBandPainter::shouldRepaint(const CrestBandPainter& old) const {
  return !(identity == old.identity) || !palette.sameAs(old.palette) || light != old.light;
}

void PlateNamePainter::paint(QPainter& p, QSizeF size) const {
  const QString t = text.toUpper();
  if (t.trimmed().isEmpty()) return;
  QFont font = QorType::captionStyle(std::nullopt, 700, 1).font;
  const QFontMetricsF m(font);
  const double w = m.horizontalAdvance(t), h = m.ascent() + m.descent();
  if (w <= 0 || h <= 0) return;
  const double s = std::min(size.width() / w, size.height() / h);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(size.width() / 2 - w * s / 2, size.height() / 2 - h * s / 2);
  p.scale(s, s);
  QPainterPath path;
  path.addText(QPointF(0, m.ascent()), font, t);
  p.fillPath(path, qorWithOpacity(BusPalette::text(), 0.9));
  p.restore();
}

// ---------------------------------------------------------------- the scene

struct PhotoBusScene::Entry {
  QPointer<QWidget> top;
  QPointer<QWidget> inner;
  QString signature;
};

const QList<QPointF>& PhotoBusScene::jerseyOutline() {
  static const QList<QPointF> outline{{0.3, 0.1},    {0.4, 0.16},   {0.43, 0.205}, {0.47, 0.225}, {0.5, 0.23},
                                      {0.53, 0.225}, {0.57, 0.205}, {0.6, 0.16},   {0.7, 0.1},    {0.92, 0.2},
                                      {0.84, 0.36},  {0.78, 0.3},   {0.8, 0.92},   {0.2, 0.92},   {0.22, 0.3},
                                      {0.16, 0.36},  {0.08, 0.2}};
  return outline;
}

PhotoBusScene::PhotoBusScene(TeamIdentity identity, BusPalette palette, QMap<QString, ScreenContent> screens,
                             QStringList plateNames, PhotoSceneInputs photo, QWidget* parent)
    : QWidget(parent), identity_(std::move(identity)), palette_(std::move(palette)) {
  setObjectName(QStringLiteral("briefing-photo"));
  set(identity_, palette_, std::move(screens), std::move(plateNames), std::move(photo));
}

PhotoBusScene::~PhotoBusScene() {
  // The views go with the scene, as the drawn scene's do.
  for (Entry* e : std::as_const(entries_)) delete e;
  entries_.clear();
}

QSize PhotoBusScene::sizeHint() const {
  return photo_.plates ? photo_.plates->size().toSize() : QSize();
}

void PhotoBusScene::set(TeamIdentity identity, BusPalette palette, QMap<QString, ScreenContent> screens,
                        QStringList plateNames, PhotoSceneInputs photo) {
  // Another plate set or motion changes every placement: the stack starts over.
  if (photo.plates != photo_.plates || photo.motion != photo_.motion) clearLayers();
  identity_ = std::move(identity);
  palette_ = std::move(palette);
  plateNames_ = std::move(plateNames);
  photo_ = std::move(photo);
  takeScreens(std::move(screens));
  if (!photo_.plates) return;
  setFixedSize(photo_.plates->size().toSize());
  build();
}

namespace {

// A layer goes; the screens' views on it stay with the scene.
void dropLayer(QWidget* top) {
  if (!top) return;
  QList<QGraphicsView*> views = top->findChildren<QGraphicsView*>();
  if (auto* self = qobject_cast<QGraphicsView*>(top)) views << self;
  for (QGraphicsView* v : views) {
    if (auto* quad = dynamic_cast<PhotoQuadView*>(v)) quad->detach();
  }
  delete top;
}

}  // namespace

void PhotoBusScene::clearLayers() {
  for (Entry* e : std::as_const(entries_)) {
    dropLayer(e->top);
    delete e;
  }
  entries_.clear();
  order_.clear();
}

void PhotoBusScene::takeScreens(QMap<QString, ScreenContent> screens) {
  for (auto it = screens_.begin(); it != screens_.end(); ++it) {
    QWidget* old = it.value().view;
    const auto next = screens.constFind(it.key());
    if (old && (next == screens.constEnd() || next->view != old)) old->deleteLater();
  }
  screens_.clear();
  for (auto it = screens.begin(); it != screens.end(); ++it) {
    QWidget* view = it.value().view;
    if (!view) continue;
    // The scene holds every view it is given; one on a quad lives there.
    if (!view->graphicsProxyWidget() && view->parentWidget() != this) {
      view->setParent(this);
      view->hide();
    }
    screens_.insert(it.key(), it.value());
  }
}

std::optional<PlateQuad> PhotoBusScene::q(const QString& name) const {
  if (!photo_.plates) return std::nullopt;
  return photo_.plates->manifest().quad(name, photo_.plates->size());
}

double PhotoBusScene::zAt(QPointF point) const {
  if (!photo_.plates || !photo_.plates->depth()) return kReferenceDepth;
  const QSizeF s = photo_.plates->size();
  return photo_.plates->depth()->at(QPointF(point.x() / s.width(), point.y() / s.height()));
}

double PhotoBusScene::zOf(const PlateQuad& quad) const {
  if (!photo_.plates || !photo_.plates->depth()) return kReferenceDepth;
  const QSizeF s = photo_.plates->size();
  std::vector<QPointF> corners;
  for (const QPointF& c : quad) corners.emplace_back(c.x() / s.width(), c.y() / s.height());
  return photo_.plates->depth()->ofQuad(corners);
}

QWidget* PhotoBusScene::layer(const QString& key) const {
  const Entry* e = entries_.value(key);
  return e && order_.contains(key) ? e->top.data() : nullptr;
}

QWidget* PhotoBusScene::screenView(const QString& name) const {
  if (!order_.contains(name == u"whiteboard" ? QStringLiteral("board") : QStringLiteral("screen-") + name))
    return nullptr;
  const auto it = screens_.constFind(name);
  return it == screens_.constEnd() ? nullptr : it.value().view.data();
}

BusKitLayer* PhotoBusScene::kitLayer() const {
  const Entry* e = entries_.value(QStringLiteral("bus-kit"));
  return e ? static_cast<BusKitLayer*>(e->inner.data()) : nullptr;
}

BusStepInLayer* PhotoBusScene::stepInLayer() const {
  const Entry* e = entries_.value(QStringLiteral("bus-stepin"));
  return e ? static_cast<BusStepInLayer*>(e->inner.data()) : nullptr;
}

QList<QPointF> PhotoBusScene::seatPoints() const {
  QList<QPointF> points;
  if (!photo_.plates) return points;
  const PlateManifest& m = photo_.plates->manifest();
  const QSizeF s = photo_.plates->size();
  for (const QString& seat : photo_.seats) {
    const auto it = m.anchors.constFind(seat);
    if (it != m.anchors.constEnd()) points << QPointF(it->x() * s.width(), it->y() * s.height());
  }
  return points;
}

QList<int> PhotoBusScene::namedPlates() const {
  return named_;
}

QWidget* PhotoBusScene::placeWidget(const QString& key, const QString& signature, std::optional<double> depth,
                                    QRect geometry, const std::function<QWidget*()>& make,
                                    const std::function<void(QWidget*)>& refresh, bool passPointer) {
  const QString sig = signature + u'|' + (depth ? QString::number(*depth, 'g', 17) : QStringLiteral("fixed"));
  Entry* e = entries_.value(key);
  if (e && (e->signature != sig || !e->top || !e->inner)) {
    dropLayer(e->top);
    delete e;
    entries_.remove(key);
    e = nullptr;
  }
  if (!e) {
    e = new Entry;
    QWidget* inner = make();
    inner->setParent(this);
    QWidget* top = inner;
    if (depth && photo_.motion) top = new BusParallax(photo_.motion, *depth, photo_.plates->size(), inner, this);
    top->setObjectName(key);
    if (passPointer) top->setAttribute(Qt::WA_TransparentForMouseEvents);
    e->top = top;
    e->inner = inner;
    e->signature = sig;
    entries_.insert(key, e);
    inner->show();
  } else {
    refresh(e->inner);
  }
  e->top->setGeometry(geometry);
  e->top->show();
  order_ << key;
  return e->inner;
}

template <class P>
void PhotoBusScene::paintLayer(const QString& key, P painter, std::optional<double> depth) {
  BusMotion* motion = photo_.motion;
  placeWidget(
      key, QString(), depth, rect(), [&] { return new PhotoPainterLayer<P>(painter, motion, nullptr); },
      [&](QWidget* w) { static_cast<PhotoPainterLayer<P>*>(w)->setPainter(painter); }, true);
}

void PhotoBusScene::build() {
  order_.clear();
  named_.clear();
  jerseys_.clear();
  const PhotoPlates& plates = *photo_.plates;
  const PlateManifest& m = plates.manifest();
  const PlateImages& images = plates.images();
  const QSizeF size = plates.size();
  BusMotion* motion = photo_.motion;
  const bool hasDepth = plates.depth() != nullptr;
  const QString font = QApplication::font().family();
  // Without a depth field nothing moves and no parallax view is made.
  const auto par = [&](double z) -> std::optional<double> {
    if (!hasDepth || !motion) return std::nullopt;
    return z;
  };
  const auto scaled = [&](const QRectF& r) {
    return QRectF(r.left() * size.width(), r.top() * size.height(), r.width() * size.width(),
                  r.height() * size.height());
  };

  // 1. The lit plate.
  paintLayer(QStringLiteral("plate"),
             ScaledPlatePainter{PlatePainter{&m, &images, photo_.frame, motion, photo_.outside.get()}});

  // 2. The team's own jersey in photoreal plates.
  if (m.kitLayer && plates.kitDir()) {
    const QRectF r = scaled(m.kitLayer->rect);
    const QString dir = *plates.kitDir();
    placeWidget(
        QStringLiteral("bus-kit"), QString(), par(zAt(r.center())), r.toRect(),
        [&] { return new BusKitLayer(dir, identity_, photo_.kitLight); },
        [&](QWidget* w) { static_cast<BusKitLayer*>(w)->set(dir, identity_, photo_.kitLight); }, true);
  }

  // 3. The team's logos on the furnishings.
  const std::optional<FragmentProgram> logoProgram = photo_.logoProgram ? photo_.logoProgram : plates.logoProgram();
  if (logoProgram && !photo_.logoAtlas.isNull() && m.logoLayer) {
    if (logoRefOf_ != &plates || !logoRef_) {
      logoRef_ = std::make_shared<const LogoLayerRef>(*m.logoLayer);
      logoRefOf_ = &plates;
    }
    const QRectF r = scaled(m.logoLayer->rect);
    const LogoLayerPainter logos{*logoProgram,
                                 logoRef_,
                                 images[m.logoLayer->uvFile],
                                 images[m.logoLayer->slotFile],
                                 images[m.logoLayer->shadeFile],
                                 photo_.logoAtlas,
                                 photo_.printLight};
    placeWidget(
        QStringLiteral("merch-logos"), QString(), par(zAt(r.center())), r.toRect(),
        [&] { return new PhotoPainterLayer<LogoLayerPainter>(logos, nullptr, nullptr); },
        [&](QWidget* w) { static_cast<PhotoPainterLayer<LogoLayerPainter>*>(w)->setPainter(logos); }, true);
  }

  // 4. The crest band.
  if (const std::optional<PlateQuad> crest = q(QStringLiteral("crest"))) {
    paintLayer(QStringLiteral("crest"),
               OnQuadPainter<CrestBandPainter>{*crest, CrestBandPainter{identity_, palette_, photo_.printLight}});
  }

  // 5, 6. Flat kits and their light, where no photoreal kit hangs.
  if (!m.kitLayer) {
    QList<PlateQuad> jerseys;
    for (int i = 0; i < 8; ++i) {
      if (const std::optional<PlateQuad> jq = q(QStringLiteral("jersey_") + QString::number(i))) jerseys << *jq;
    }
    jerseys_ = jerseys;
    if (!jerseys.isEmpty()) {
      paintLayer(QStringLiteral("kits"),
                 KitsPainter{identity_, std::make_shared<const QList<PlateQuad>>(jerseys), font});
      QList<QPolygonF> outlines;
      for (const PlateQuad& jq : jerseys) {
        const QuadMatrix t = quadTransform(QSizeF(1, 1), jq);
        QPolygonF outline;
        for (const QPointF& pt : jerseyOutline()) outline << mapPoint(t, pt);
        outlines << outline;
      }
      paintLayer(QStringLiteral("kit-light"), PlateLightOverlay{&m, &images, photo_.frame, outlines, 1.9});
    }
  }

  // 7. Rider names on the plates below the top 30 % of the plate.
  for (int i = 0; i < plateNames_.size(); ++i) {
    const std::optional<PlateQuad> pq = q(QStringLiteral("plate_") + QString::number(i));
    if (!pq) continue;
    const bool low = std::all_of(pq->begin(), pq->end(), [&](QPointF c) { return c.y() >= 0.3 * size.height(); });
    if (!low) continue;
    named_ << i;
    paintLayer(QStringLiteral("plate-name-") + QString::number(i),
               OnQuadPainter<PlateNamePainter>{*pq, PlateNamePainter{plateNames_[i]}}, par(zOf(*pq)));
  }

  // 8. The whiteboard group.
  const std::optional<PlateQuad> board = q(QStringLiteral("whiteboard"));
  const auto boardScreen = screens_.constFind(QStringLiteral("whiteboard"));
  if (board && boardScreen != screens_.constEnd()) {
    BoardInputs in{*board,
                   *boardScreen,
                   &m,
                   &images,
                   photo_.frame,
                   m.glare ? images[m.glare->file] : QImage(),
                   m.boardMaskFile ? images[*m.boardMaskFile] : QImage(),
                   motion,
                   size};
    placeWidget(
        QStringLiteral("board"), QString(), std::nullopt, rect(), [&] { return new PhotoBoardGroup(in, this); },
        [&](QWidget* w) { static_cast<PhotoBoardGroup*>(w)->set(in); }, false);
  }

  // 9. The TV and the tablets.
  for (const QString& name : screenNames()) {
    const std::optional<PlateQuad> sq = q(name);
    const auto screen = screens_.constFind(name);
    if (!sq || screen == screens_.constEnd()) continue;
    const ScreenContent content = *screen;
    const std::optional<double> z = par(zOf(*sq));
    const auto setUp = [&](QWidget* w) {
      static_cast<PhotoQuadView*>(w)->set(content.view, content.size, *sq, size, z ? motion : nullptr, z);
    };
    QWidget* view = placeWidget(
        QStringLiteral("screen-") + name, QString(), std::nullopt, rect(), [&] { return new PhotoQuadView(this); },
        setUp, false);
    setUp(view);
  }

  // 10. Glare on the screens that exist, content or not.
  {
    QList<PlateQuad> screensThere;
    std::vector<double> depths;
    for (const QString& name : screenNames()) {
      if (const std::optional<PlateQuad> sq = q(name)) {
        screensThere << *sq;
        depths.push_back(zOf(*sq));
      }
    }
    paintLayer(QStringLiteral("screen-glare"),
               BusGlarePainter{m.glare ? images[m.glare->file] : QImage(),
                               std::make_shared<const QList<PlateQuad>>(screensThere),
                               std::clamp(photo_.frame.lights.down, 0.0, 1.0), hasDepth ? motion : nullptr,
                               hasDepth ? depths : std::vector<double>{}, size});
  }

  // 11. House lights dimmed around the screens.
  if (photo_.houseDim > 0) {
    QList<PlateQuad> holes;
    for (const QString& name : {QStringLiteral("whiteboard"), QStringLiteral("tv"), QStringLiteral("tablet_left"),
                                QStringLiteral("tablet_right")}) {
      if (const std::optional<PlateQuad> hq = q(name)) holes << *hq;
    }
    paintLayer(QStringLiteral("house-dim"), HouseDimPainter{photo_.houseDim, holes});
  }

  // 12. The vignette.
  paintLayer(QStringLiteral("vignette"), VignettePainter{});

  // 13. The riders at their seats.
  const QList<QPointF> points = seatPoints();
  std::vector<double> seatDepths;
  for (const QPointF& pt : points) seatDepths.push_back(zAt(pt));
  paintLayer(QStringLiteral("followers"),
             FollowersPainter{std::make_shared<const QList<QPointF>>(points), photo_.followers, palette_, font, motion,
                              seatDepths, size, hasDepth});

  // 14. Their photos.
  for (int i = 0; i < points.size() && i < photo_.seatPhotos.size(); ++i) {
    const SeatPhoto& photo = photo_.seatPhotos[i];
    if (!photo.photoUrl || photo.photoUrl->trimmed().isEmpty()) continue;
    const QPointF pt = points[i];
    const bool near = pt.y() > 0.45 * size.height();
    const double r = near ? 18 : 14;
    const QRect place(int(std::lround(pt.x() - r)), int(std::lround(pt.y() - 16 - r)), int(2 * r), int(2 * r));
    const QString name = photo.name;
    const std::optional<QString> url = photo.photoUrl;
    const QColor ring = palette_.team();
    placeWidget(
        QStringLiteral("seat-photo-") + QString::number(i),
        name + u'|' + *url + u'|' + (near ? u'n' : u'f') + u'|' + ring.name(QColor::HexArgb), par(zAt(pt)), place,
        [&] {
          auto* avatar = new BriefingAvatar(name, url, near ? 36 : 28, ring);
          avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
          return avatar;
        },
        [](QWidget*) {}, true);
  }

  // 15. The step into the bus.
  if (plates.stepIn()) {
    const BusStepInLayer::Config config{plates.stepIn(), motion, identity_, photo_.frame, photo_.stepOutside};
    placeWidget(
        QStringLiteral("bus-stepin"), QString(), std::nullopt, rect(), [&] { return new BusStepInLayer(config); },
        [&](QWidget* w) { static_cast<BusStepInLayer*>(w)->set(identity_, photo_.frame, photo_.stepOutside); }, true);
  }

  // Layers whose conditions no longer hold go; the rest stack in order.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (order_.contains(it.key())) {
      ++it;
      continue;
    }
    dropLayer(it.value()->top);
    delete it.value();
    it = entries_.erase(it);
  }
  for (const QString& key : std::as_const(order_)) entries_.value(key)->top->raise();
}

}  // namespace qor
