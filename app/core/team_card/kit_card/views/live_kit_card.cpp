/*
 * Shows one side of a kit card as a cached picture and maps it onto four projected corners to turn
 * and lean it. Pointer moves set look_, taps and keys drive flip_, and paintEvent reads both again
 * on each repaint. The cached pictures are drawn from the identity, facts and design, so rebuild
 * has to run after a change to one of them. With reduced motion or a finish that does not shine,
 * lean and sheen drop out and only the turn is left.
 */
#include "app/core/team_card/kit_card/views/live_kit_card.h"

#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr std::chrono::milliseconds kFlipDuration{250};
// Flutter's ease-in-out cubic.
constexpr CubicBezier kEaseInOutCubic{0.645, 0.045, 0.355, 1.0};
// Shrink per unit of depth: a point 170 behind the card's plane is divided by 1 + 0.0012 * 170 =
// 1.204, and a point in front grows.
constexpr double kPerspective = 0.0012;

}  // namespace

// A width that is not finite or not above zero becomes 340, so the ratios worked out from it start
// from a positive number.
LiveKitCard::LiveKitCard(TeamIdentity identity, KitCardVariant variant, KitCardFacts facts, KitCardDesign design,
                         double width, QWidget* parent)
    : QWidget(parent),
      identity_(std::move(identity)),
      variant_(variant),
      facts_(std::move(facts)),
      design_(std::move(design)),
      width_(std::isfinite(width) && width > 0 ? width : 340),
      flip_(this, 0.0, [this] { update(); }) {
  setAttribute(Qt::WA_TranslucentBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setObjectName(QStringLiteral("kit-card-live"));
  rebuild();
}

void LiveKitCard::setDesign(const KitCardDesign& design) {
  // An equal design keeps the cached pictures; setInputs has no such test and rebuilds on each
  // call.
  if (design == design_) return;
  design_ = design;
  rebuild();
  updateGeometry();
}

void LiveKitCard::setInputs(TeamIdentity identity, KitCardVariant variant, KitCardFacts facts, KitCardDesign design) {
  identity_ = std::move(identity);
  variant_ = variant;
  facts_ = std::move(facts);
  design_ = std::move(design);
  rebuild();
  updateGeometry();
}

void LiveKitCard::rebuild() {
  front_ = {};
  back_ = {};
  // Without this, a lean taken under a shiny finish would stay stored and come back with the next
  // shiny design.
  if (!shiny() || !qorAnimate(this)) look_ = {};
  setAccessibleName(accessibleLabel());
  setAccessibleDescription(QStringLiteral("Tap to flip the card"));
  update();
}

QString LiveKitCard::accessibleLabel() const {
  return label(variant_) + QStringLiteral(": ") + facts_.name;
}

bool LiveKitCard::shiny() const {
  return design_.finish == KitCardFinish::foil || design_.finish == KitCardFinish::holo;
}

std::optional<double> LiveKitCard::sheen() const {
  if (!shiny() || !qorAnimate(this)) return std::nullopt;
  // The centre gives 0.32, the top left corner 0.02 and the bottom right corner 0.62.
  return 0.32 + 0.15 * (look_.x() + look_.y());
}

double LiveKitCard::cardHeight() const {
  const QSizeF design = KitCardFace::designSize(design_.preset);
  return width_ * design.height() / design.width();
}

double LiveKitCard::margin() const {
  // Room for the shadow (scaled with the card) and for the turn's
  // perspective, which widens the near edge by a few per cent.
  const QSizeF design = KitCardFace::designSize(design_.preset);
  // Rounded up, so cardRect starts at a whole coordinate and the shadow still fits.
  return std::ceil(KitCardFace::kShadowMargin * width_ / design.width());
}

QRectF LiveKitCard::cardRect() const {
  const double m = margin();
  return QRectF(m, m, width_, cardHeight());
}

QSize LiveKitCard::sizeHint() const {
  const double m = margin();
  return QSize(int(std::ceil(width_ + 2 * m)), int(std::ceil(cardHeight() + 2 * m)));
}

void LiveKitCard::flip() {
  // The side now showing picks the target, even in mid-turn: at 0.3 the front still counts as up,
  // so the target is 1.
  const double target = showingBack() ? 0.0 : 1.0;
  if (qorAnimate(this))
    flip_.setTarget(target, kFlipDuration, kEaseInOutCubic);
  else
    flip_.jumpTo(target);
  update();
}

void LiveKitCard::hover(QPointF position) {
  if (!shiny() || !qorAnimate(this)) return;
  const QRectF card = cardRect();
  const QPointF at = position - card.topLeft();
  // Maps the card to -1 .. 1 on each axis: 255 across a 340-wide card gives 0.5. Moves over the
  // margin are held at the edge values.
  const QPointF next(std::clamp(at.x() / card.width() * 2 - 1, -1.0, 1.0),
                     std::clamp(at.y() / card.height() * 2 - 1, -1.0, 1.0));
  if (next == look_) return;
  look_ = next;
  update();
}

QPolygonF LiveKitCard::projectedCorners() const {
  const QRectF card = cardRect();
  const double t = turn();
  // Has to switch at the same value as showingBack, or the corners would belong to one side and
  // the picture to the other.
  const bool backUp = t >= 0.5;
  const QPointF lean = (shiny() && qorAnimate(this)) ? look_ : QPointF();
  // A full lean is 6 degrees on each axis; the turn adds up to a half circle about the vertical
  // one.
  const double ax = -lean.y() * std::numbers::pi / 30;
  const double ay = lean.x() * std::numbers::pi / 30 + std::numbers::pi * t;
  const double hw = card.width() / 2, hh = card.height() / 2;
  const QPointF c = card.center();
  QPolygonF out;
  for (const QPointF corner : {QPointF(-hw, -hh), QPointF(hw, -hh), QPointF(hw, hh), QPointF(-hw, hh)}) {
    // The back stands inside a further half turn, so it reads the right way round.
    double x = backUp ? -corner.x() : corner.x();
    // Traced for the back fully up without lean: the top left corner enters with x = +hw, the half
    // turn makes it -hw, and it stands on the left again.
    double y = corner.y();
    double z = 0;
    // About the vertical axis, then the horizontal one, then the perspective.
    const double x1 = x * std::cos(ay) + z * std::sin(ay);
    const double z1 = -x * std::sin(ay) + z * std::cos(ay);
    const double y2 = y * std::cos(ax) - z1 * std::sin(ax);
    const double z2 = y * std::sin(ax) + z1 * std::cos(ax);
    const double w = 1 + kPerspective * z2;
    x = x1 / w;
    y = y2 / w;
    out << c + QPointF(x, y);
  }
  return out;
}

// Works in two steps: content depends on the pixel width, image also on the sheen, so a moving
// pointer repaints just the finish over the kept content. The reference points into the card's own
// cache and its picture changes with the next rebuild or redraw of that side.
const QImage& LiveKitCard::faceImage(bool back) const {
  Face& face = back ? back_ : front_;
  const std::optional<double> s = sheen();
  // The back's sheen sits 0.3 further on, so 0.32 becomes 0.62. toPng uses the same offset to
  // match the screen.
  const std::optional<double> faceSheen = s ? std::optional<double>(back ? *s + 0.3 : *s) : std::nullopt;
  const double pixelWidth = width_ * devicePixelRatioF();
  if (face.content.isNull() || face.pixelWidth != pixelWidth) {
    face.content = kitCardContentImage(KitCardFace(identity_, facts_, design_, back), pixelWidth, true);
    face.image = QImage();
    face.pixelWidth = pixelWidth;
  }
  if (face.image.isNull() || face.sheen != faceSheen) {
    face.image = KitCardFace(identity_, facts_, design_, back, faceSheen).imageOver(face.content, true);
    face.sheen = faceSheen;
  }
  return face.image;
}

void LiveKitCard::paintEvent(QPaintEvent*) {
  const bool back = showingBack();
  const QImage& image = faceImage(back);
  if (image.isNull()) return;
  // The card's corners in the picture (inside its shadow margin), mapped
  // onto where they stand now. The back's corners already come unmirrored:
  // it stands inside a further half turn.
  const QSizeF design = KitCardFace::designSize(design_.preset);
  // The picture holds the card plus a shadow margin on both sides, so pixels per design unit come
  // from that full width.
  const double perUnit = image.width() / (design.width() + 2 * KitCardFace::kShadowMargin);
  const QRectF inImage(KitCardFace::kShadowMargin * perUnit, KitCardFace::kShadowMargin * perUnit,
                       design.width() * perUnit, design.height() * perUnit);
  const QPolygonF from{inImage.topLeft(), inImage.topRight(), inImage.bottomRight(), inImage.bottomLeft()};
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  const double t = turn();
  // Only the exact end values count as rest; at 0.999 the picture still goes through the
  // transform.
  if ((t == 0.0 || t == 1.0) && (look_.isNull() || !shiny() || !qorAnimate(this))) {
    // At rest the picture stands flat: drawn as it is, so its text stays crisp.
    const double shadowMargin = KitCardFace::kShadowMargin * width_ / design.width();
    QImage flat = image;
    // The ratio fits the picture to the card's width plus two unrounded margins, which puts the
    // card inside it on cardRect. It is set on a copy, so the cached picture keeps its own ratio.
    flat.setDevicePixelRatio(image.width() / (width_ + 2 * shadowMargin));
    p.drawImage(cardRect().topLeft() - QPointF(shadowMargin, shadowMargin), flat);
    return;
  }
  QTransform transform;
  // If the corners allow no mapping, nothing is drawn for this frame.
  if (!QTransform::quadToQuad(from, projectedCorners(), transform)) return;
  p.setTransform(transform);
  p.drawImage(QPointF(0, 0), image);
}

void LiveKitCard::mouseMoveEvent(QMouseEvent* event) {
  hover(event->position());
  QWidget::mouseMoveEvent(event);
}

void LiveKitCard::mousePressEvent(QMouseEvent* event) {
  // Only a left press on the card itself, not on its margin, arms a tap. The release has to land
  // on the card too, so dragging off cancels the flip.
  pressed_ = event->button() == Qt::LeftButton && cardRect().contains(event->position());
  event->accept();
}

void LiveKitCard::mouseReleaseEvent(QMouseEvent* event) {
  const bool tap = pressed_ && event->button() == Qt::LeftButton && cardRect().contains(event->position());
  pressed_ = false;
  if (tap) flip();
  event->accept();
}

void LiveKitCard::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    flip();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void LiveKitCard::leaveEvent(QEvent* event) {
  // Back to rest at once, without an animation.
  if (!look_.isNull()) {
    look_ = {};
    update();
  }
  QWidget::leaveEvent(event);
}

void LiveKitCard::resizeEvent(QResizeEvent* event) {
  // toPng gives nothing until this has run once.
  laidOut_ = true;
  QWidget::resizeEvent(event);
}

void LiveKitCard::changeEvent(QEvent* event) {
  // The cached pictures have their colours painted in, so they are dropped when the palette or
  // style changes.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) rebuild();
  QWidget::changeEvent(event);
}

std::optional<QByteArray> LiveKitCard::toPng() const {
  if (!laidOut_ || width_ <= 0) return std::nullopt;
  const bool back = showingBack();
  const std::optional<double> s = sheen();
  const std::optional<double> faceSheen = s ? std::optional<double>(back ? *s + 0.3 : *s) : std::nullopt;
  // Drawn anew at the export width, not taken from the screen's cache. Turn and lean are left out,
  // but the sheen keeps the place the lean gave it.
  QImage image = KitCardFace(identity_, facts_, design_, back, faceSheen).image(kPngWidth, false);
  if (image.isNull()) return std::nullopt;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool written = image.save(&buffer, "PNG");
  image = QImage();  // released before the answer either way
  if (!written || bytes.isEmpty()) return std::nullopt;
  return bytes;
}

}  // namespace qor
