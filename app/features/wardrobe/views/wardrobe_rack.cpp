/*
 * Draws a carousel of jerseys and moves it. One number, pos_, says which place is at the centre;
 * drags, the wheel, keys and taps change it, and onTick then reports a new focus, hangs or takes
 * down jersey arts in syncJerseys and asks for a repaint. The arts are child widgets whose
 * pictures are cached in hung_, so paintEvent can turn, scale and dim pictures during a slide
 * instead of rendering each widget again. Beside that, Refresh sits on the frame ticker, marks
 * pictures stale while arts load or sway, and leaves the ticker once they rest.
 */
#include "app/features/wardrobe/views/wardrobe_rack.h"

#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/photoreal_jersey.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/clock.h"
#include "lib/routing/ticker_mode.h"
#include "lib/ui/motion/motion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

namespace {

// The y of the rail's middle (it is painted from 10 to 18), where the hook of the centred jersey
// lands.
constexpr double kRailTop = 14;
// Counted in places from the centre: at position 5 the items 1 to 9 are shown, since 4 is within
// reach and 5 is not.
constexpr double kShownReach = 4.2;
constexpr Micros kVelocityWindow{100'000};
// How long the jersey in front sways after the last move: about one swing of
// the hanger plates; it then stops where the swing ends (its first frame).
constexpr Micros kSwayFor{1'500'000};
// A swing that never comes round (no frame reported) stops after this much more.
constexpr Micros kSwayOverrun{3'000'000};
// A settling art (plates or logos arriving) is drawn again this often.
constexpr Micros kSettleRedraw{200'000};

// Takes the art itself or a jersey nested inside it. Null, also for an art that is gone, tells the
// callers there is no loading state or frame to ask for.
const PhotorealJersey* jerseyIn(const QWidget* art) {
  if (!art) return nullptr;
  if (const auto* jersey = qobject_cast<const PhotorealJersey*>(art)) return jersey;
  return art->findChild<PhotorealJersey*>();
}

bool animates(const QWidget* art) {
  const PhotorealJersey* jersey = jerseyIn(art);
  return jersey && jersey->tickerRunning();
}

// The rack is one node for assistive technology, named after the jersey in
// front: the arts it hangs are pictures it draws (their widgets sit in a
// stage of no size), so they are left out of the tree.
class WardrobeRackAccessible final : public QAccessibleWidget {
 public:
  explicit WardrobeRackAccessible(QWidget* rack) : QAccessibleWidget(rack, QAccessible::Graphic) {}
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* wardrobeRackAccessible(const QString&, QObject* object) {
  if (auto* rack = qobject_cast<WardrobeRack*>(object)) return new WardrobeRackAccessible(rack);
  return nullptr;
}

void installRackAccessible() {
  // The static's initializer runs once, for the first rack; later racks find the factory in place.
  static const bool installed = [] {
    QAccessible::installFactory(wardrobeRackAccessible);
    return true;
  }();
  (void)installed;
}

// A soft shadow without a blur filter: a few widening, fading copies.
void softShape(QPainter& p, const QPainterPath& shape, const QColor& color, double sigma) {
  // The widest copy comes first and each has a sixth of the alpha, so the copies add up towards
  // the shape itself. With sigma 10 they reach from 15 down to 2.5 pixels outside it. Source-over
  // blending keeps the core a little below the asked alpha: 0.35 ends near 0.30.
  const int steps = 6;
  for (int i = steps; i >= 1; --i) {
    const double grow = sigma * 1.5 * i / steps;
    QColor c = color;
    c.setAlphaF(color.alphaF() / steps);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * grow);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.fillPath(shape.united(stroker.createStroke(shape)), c);
  }
}

}  // namespace

void wardrobeTick() {}

// Splits the distance into the first place (e, 0 to 1) and the rest (d), because the first step
// does most of the turning. At offset 2 both are 1: x is nearStep + farStep, the angle -66
// degrees, the scale 0.75 and the dim 0.6. The caps stop the turn at 72 degrees, short of edge-on,
// the scale at 0.65 and the dim at 0.72. Negative offsets mirror x and the angle.
RackPose RackPose::of(double m, double farStep, double nearStep) {
  const double a = std::abs(m);
  const double e = std::min(a, 1.0);
  const double d = std::max(a - 1, 0.0);
  const double sign = m > 0 ? 1.0 : (m < 0 ? -1.0 : 0.0);
  RackPose pose;
  pose.x = sign * (nearStep * e + farStep * d);
  pose.angle = -sign * (58 * e + std::min(8 * d, 14.0)) * std::numbers::pi / 180;
  pose.scale = 1 - 0.2 * e - 0.05 * std::min(d, 3.0);
  pose.dim = std::min(0.5 * e + 0.1 * d, 0.72);
  return pose;
}

void RackBackdrop::paint(QPainter& p, const QSizeF& canvas) const {
  if (!(canvas.width() >= 1 && canvas.height() >= 1)) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QColor warm = QColor::fromRgba(0xFFFFE9C7u);
  // The spotlight and floor shadow are sized from the jersey, so they are left out when it has no
  // height; the rail below needs the canvas alone.
  if (height >= 1) {
    const QPointF spot(centreX, 0.35 * height + kRailTop);
    const double r = 0.75 * height;
    QRadialGradient glow(spot, r);
    glow.setColorAt(0, qorWithOpacity(warm, 0.13));
    glow.setColorAt(1, qorWithOpacity(warm, 0));
    p.setBrush(glow);
    p.drawEllipse(spot, r, r);
    QPainterPath floor;
    floor.addEllipse(QPointF(centreX, 0.86 * height + kRailTop), 1.3 * width / 2, 0.06 * height / 2);
    softShape(p, floor, QColor::fromRgbF(0, 0, 0, 0.35), 10);
  }
  QLinearGradient rail(0, 10, 0, 18);
  rail.setColorAt(0, QColor::fromRgba(0xFFD9DEE4u));
  rail.setColorAt(0.45, QColor::fromRgba(0xFF8A939Du));
  rail.setColorAt(1, QColor::fromRgba(0xFF4A525Bu));
  QPainterPath shadow;
  shadow.addRect(QRectF(0, 18, canvas.width(), 3));
  softShape(p, shadow, QColor::fromRgbF(0, 0, 0, 0.25), 2);
  p.setBrush(rail);
  p.drawRoundedRect(QRectF(0, 10, canvas.width(), 8), 4, 4);
  p.restore();
}

// The order matters: the sway is stopped before artSettling is asked, because a running jersey
// ticker counts as settling and would keep this client on the frame ticker.
void WardrobeRack::Refresh::onFrame(Micros now) {
  if (rack_.width() < 1 || rack_.height() < 1 || !rack_.isVisible()) {
    FrameTicker::instance().remove(this);
    return;
  }
  // Once the rack has rested for a swing, the sway stops where the swing comes round.
  const std::optional<double> frame = rack_.swayFrame();
  // A frame lower than the last one seen means the swing has wrapped round, for example from 47.5
  // to 0.3. Stopping there avoids a visible jump to the first frame. While the rack still moves,
  // neither the wrap nor the overrun stops it.
  if (frame && rack_.swaying_ && !rack_.isMoving() && now >= rack_.swayUntil_ &&
      (*frame < rack_.lastSwayFrame_ || now >= rack_.swayUntil_ + kSwayOverrun))
    rack_.stopSway();
  rack_.lastSwayFrame_ = rack_.swayFrame().value_or(-1);
  if (!rack_.artSettling()) {
    // One last picture of what the arts show now, then no more frames.
    for (Hung& h : rack_.hung_) h.stale = true;
    rack_.update();
    FrameTicker::instance().remove(this);
    return;
  }
  // An animated art is drawn again every frame, the others a few times a second while they settle.
  const bool all = now - rack_.lastRedraw_ >= kSettleRedraw;
  if (all) rack_.lastRedraw_ = now;
  bool drawn = all;
  for (Hung& h : rack_.hung_) {
    if (all || animates(h.art)) {
      h.stale = true;
      drawn = true;
    }
  }
  if (drawn) rack_.update();
}

WardrobeRack::WardrobeRack(QList<WardrobeItem> items, std::function<void(int)> onFocused, int initialIndex, bool back,
                           QWidget* parent)
    : QWidget(parent),
      items_(std::move(items)),
      onFocused_(std::move(onFocused)),
      back_(back),
      pos_(this, initialIndex, [this] { onTick(); }),
      refresh_(std::make_unique<Refresh>(*this)) {
  setObjectName(QStringLiteral("wardrobe-rack"));
  setAccessibleDescription(QStringLiteral("wardrobe rack"));
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The jersey arts live here, shown but with no room of their own: the
  // rack draws them through render() with their turn and dim.
  stage_ = new QWidget(this);
  stage_->setGeometry(0, 0, 0, 0);
  stage_->setAttribute(Qt::WA_TransparentForMouseEvents);
  installRackAccessible();
  // The starting item counts as already reported, so onFocused_ is first called when the focus
  // differs from it.
  lastFocused_ = initialIndex;
  updateAccessibleName();
}

// The ticker holds a plain pointer to refresh_, so it has to be taken off before the member is
// destroyed.
WardrobeRack::~WardrobeRack() { FrameTicker::instance().remove(refresh_.get()); }

bool WardrobeRack::reduced() const { return qorReduceMotion(this); }

int WardrobeRack::focused() const {
  // Without this return an empty list would give std::clamp an upper bound of -1 below its lower
  // bound of 0, which is undefined. For a list with items, a drag past the start to -0.6 rounds to
  // -1 and is clamped to 0.
  if (items_.isEmpty()) return 0;
  // Halves round away from zero, as std::lround does.
  return int(std::clamp<long>(std::lround(pos_.value()), 0, long(items_.size()) - 1));
}

void WardrobeRack::onTick() {
  wake();
  const int f = focused();
  if (f != lastFocused_) {
    // Stored before the callback runs, so a callback that moves the rack and comes back in here
    // does not report the same item twice.
    lastFocused_ = f;
    wardrobeTick();
    updateAccessibleName();
    if (onFocused_) onFocused_(f);
  }
  syncJerseys();
  update();
}

void WardrobeRack::setItems(QList<WardrobeItem> items) {
  const bool resized = items.size() != items_.size();
  items_ = std::move(items);
  // Every hanger is hung anew: the list may hold other jerseys under the same places.
  for (Hung& h : hung_) delete h.art.data();
  hung_.clear();
  wake();
  const double last = std::max<double>(double(items_.size()) - 1, 0);
  // From position 6, a new list of 4 items puts the rack on 3. A list of the same length leaves
  // the position alone, even in the middle of a slide. The hangers were cleared above, so the sync
  // that follows the move starts from the new items.
  if (resized && pos_.value() > last) {
    pos_.setValue(last);  // reports the new focus through onTick
    return;
  }
  syncJerseys();
  updateAccessibleName();
  update();
}

void WardrobeRack::setBack(bool back) {
  if (back == back_) return;
  // Just the jersey within half a place of the centre shows its back, so the sync below rebuilds
  // that one and leaves the side jerseys as they hang.
  back_ = back;
  wake();
  syncJerseys();
  update();
}

void WardrobeRack::setClipRadius(double radius) {
  clipRadius_ = std::max(0.0, radius);
  update();
}

void WardrobeRack::jumpTo(int index) {
  if (items_.isEmpty()) return;
  pos_.setValue(std::clamp(index, 0, int(items_.size()) - 1));
}

void WardrobeRack::goTo(int index, double velocity) {
  if (items_.isEmpty()) return;
  const int target = std::clamp(index, 0, int(items_.size()) - 1);
  if (reduced()) {
    pos_.setValue(target);
    return;
  }
  // The spring starts from wherever the rack is now, so a new target during a slide bends the
  // motion instead of restarting it. The velocity is in places per second, not pixels.
  pos_.animateWith(std::make_unique<SpringSimulation>(wardrobeSnapSpring, pos_.value(), target, velocity));
}

WardrobeRack::Metrics WardrobeRack::metrics() const {
  Metrics m;
  const double W = width(), H = height();
  const QPointF hook = JerseyArt::instance().hook();
  m.wide = W > 600;
  // Solves for the width at which the part below the hook fills the height less 30; the 1.25 turns
  // height into width. If the hook were at 0, a height of 530 would give a jersey 500 high and 400
  // wide. In a rack 400 wide the next line then caps that at 344. The 1e-6 keeps the division
  // finite for a hook at the very bottom.
  double w = (H - 30) / std::max(1e-6, 1 - hook.y()) / 1.25;
  w = m.wide ? std::min(w * 0.92, 0.52 * W) : std::min(w, 0.86 * W);
  // A rack lower than 30 pixels makes the width negative; zero lets syncJerseys and paintEvent
  // treat it as no room.
  m.jerseyWidth = std::max(0.0, w);
  m.jerseyHeight = 1.25 * m.jerseyWidth;
  m.nearStep = (m.wide ? 0.6 : 0.56) * m.jerseyWidth;
  m.farStep = (m.wide ? 0.21 : 0.16) * m.jerseyWidth;
  return m;
}

QList<int> WardrobeRack::shownIndices() const {
  QList<int> shown;
  const double p = pos_.value();
  for (int i = 0; i < items_.size(); ++i)
    if (std::abs(i - p) <= kShownReach) shown.append(i);
  // This is also the painting order, so nearer jerseys cover farther ones. Five items at position
  // 2 give 0, 4, 1, 3, 2: the stable sort leaves equal distances in index order, which puts the
  // right neighbour over the left.
  std::stable_sort(shown.begin(), shown.end(), [p](int a, int b) { return std::abs(a - p) > std::abs(b - p); });
  return shown;
}

QTransform WardrobeRack::transformOf(int index, const Metrics& m) const {
  const RackPose pose = RackPose::of(index - pos_.value(), m.farStep, m.nearStep);
  const QPointF hook = JerseyArt::instance().hook();
  const double top = kRailTop - hook.y() * m.jerseyHeight;
  const double s = pose.scale;
  // Scale, turn about the vertical axis and look through a perspective of
  // 0.0011 per pixel of depth, about the hook's point on the box's top edge.
  const QTransform turn(s * std::cos(pose.angle), 0, -0.0011 * s * std::sin(pose.angle), 0, s, 0, 0, 0, 1);
  // Qt applies the left factor first: the hook is moved to x = 0, the jersey turned there, then
  // carried to its place. In another order it would swing about the wrong line. One place to the
  // right, at -58 degrees and scale 0.8, a point 100 pixels right of the hook is divided by about
  // 1.075, so the outer edge looks farther away.
  return QTransform::fromTranslate(-hook.x() * m.jerseyWidth, 0) * turn *
         QTransform::fromTranslate(width() / 2.0 + pose.x, top);
}

QPolygonF WardrobeRack::jerseyOutline(int index) const {
  if (!shownIndices().contains(index)) return {};
  const Metrics m = metrics();
  return transformOf(index, m).map(QPolygonF(QRectF(0, 0, m.jerseyWidth, m.jerseyHeight)));
}

QWidget* WardrobeRack::artOf(int index) const {
  if (index < 0 || index >= items_.size()) return nullptr;
  auto it = hung_.find(items_.at(index).key);
  return it == hung_.end() ? nullptr : it->art.data();
}

std::optional<int> WardrobeRack::jerseyAt(const QPointF& point) const {
  const QList<int> shown = shownIndices();
  // Nearest the centre first: it lies on top.
  for (auto it = shown.crbegin(); it != shown.crend(); ++it)
    if (jerseyOutline(*it).containsPoint(point, Qt::OddEvenFill)) return *it;
  return std::nullopt;
}

bool WardrobeRack::artSettling() const {
  // The time limit covers a freshly hung art that does not yet report that it is loading.
  if (clock().monotonic() < settleUntil_) return true;
  for (const Hung& h : hung_) {
    const PhotorealJersey* jersey = jerseyIn(h.art);
    if (jersey && (jersey->isLoading() || jersey->tickerRunning())) return true;
  }
  return false;
}

std::optional<double> WardrobeRack::swayFrame() const {
  for (const Hung& h : hung_) {
    const PhotorealJersey* jersey = jerseyIn(h.art);
    if (jersey && jersey->tickerRunning()) return jersey->framePosition();
  }
  return std::nullopt;
}

void WardrobeRack::wake() {
  // Each call pushes the end of the sway to 1.5 seconds from now. A swing already under way is not
  // restarted, so a long slide does not hold the jersey on its first frames.
  swayUntil_ = clock().monotonic() + kSwayFor;
  if (!swaying_) {
    swaying_ = true;
    lastSwayFrame_ = -1;
    // The arts' tickers start again from their first frame.
    routing::TickerMode::setEnabled(stage_, true);
  }
  syncRefresh();
}

void WardrobeRack::stopSway() {
  if (!swaying_) return;
  swaying_ = false;
  // The arts' tickers stop and put them on their first frame: one picture each, not two blended.
  routing::TickerMode::setEnabled(stage_, false);
  for (Hung& h : hung_) h.stale = true;
  update();
}

void WardrobeRack::syncRefresh() {
  if (width() >= 1 && height() >= 1 && isVisible() && artSettling()) {
    // wake and syncJerseys may both come here for one move; the check keeps the client from being
    // added twice.
    if (!FrameTicker::instance().contains(refresh_.get())) FrameTicker::instance().add(refresh_.get());
  } else {
    FrameTicker::instance().remove(refresh_.get());
  }
}

// Makes hung_ match the shown items: hangs what is missing, rebuilds a jersey whose side or focus
// changed, resizes the rest and takes down what went out of reach. With no room, keep stays empty
// and the last loop takes down everything.
void WardrobeRack::syncJerseys() {
  const Metrics m = metrics();
  const QSize size(int(std::lround(m.jerseyWidth)), int(std::lround(m.jerseyHeight)));
  QSet<QString> keep;
  bool made = false;
  // No jersey hangs in a rack with less than a pixel for it.
  if (m.jerseyWidth >= 1 && m.jerseyHeight >= 1 && width() >= 1 && height() >= 1) {
    const double p = pos_.value();
    for (int i : shownIndices()) {
      const WardrobeItem& item = items_.at(i);
      // Strictly less than half: at position 2.5 neither 2 nor 3 hangs as the focused jersey,
      // although focused() already answers 3.
      const bool isFocused = std::abs(i - p) < 0.5;
      const bool showBack = isFocused && back_;
      keep.insert(item.key);
      // The reference is good for this pass of the loop, as the next insertion may move the hash's
      // entries.
      Hung& h = hung_[item.key];
      if (!h.art || h.back != showBack || h.focused != isFocused) {
        delete h.art.data();
        const std::optional<LeaderJerseyLook> leader = item.leader();
        h.art = JerseyArt::instance().hanger(item.identity, showBack, isFocused,
                                             leader ? std::optional<QString>(leader->toKey()) : std::nullopt, stage_);
        h.art->setAttribute(Qt::WA_TransparentForMouseEvents);
        h.art->show();
        h.back = showBack;
        h.focused = isFocused;
        h.stale = true;
        made = true;
      }
      if (h.art->size() != size) {
        h.art->resize(size);
        h.stale = true;
      }
    }
  }
  for (auto it = hung_.begin(); it != hung_.end();) {
    if (!keep.contains(it.key())) {
      // QPointer does not own its widget, so the art is deleted by hand before its entry goes;
      // otherwise it would stay in the stage until the rack is destroyed.
      delete it->art.data();
      it = hung_.erase(it);
    } else {
      ++it;
    }
  }
  // A kit's logo or plates arrive a moment later: keep drawing for a while.
  if (made) settleUntil_ = clock().monotonic() + Micros(1'500'000);
  updatePreview();
  // Has to follow the settleUntil_ update, which artSettling reads to decide whether frames are
  // needed.
  syncRefresh();
}

void WardrobeRack::updatePreview() {
  // Cleared first, so each early return leaves no card. A rect is set just for a hovered index
  // inside the list, which paintEvent relies on when it looks the item up.
  previewRect_.reset();
  if (!hovered_ || *hovered_ >= items_.size() || *hovered_ == focused()) return;
  if (std::abs(*hovered_ - pos_.value()) > kShownReach) return;
  const Metrics m = metrics();
  const RackPose pose = RackPose::of(*hovered_ - pos_.value(), m.farStep, m.nearStep);
  // Centres the 200-pixel card on the jersey and keeps it 8 pixels from the edges. In a rack 500
  // wide with the jersey 240 right of the centre, 390 becomes 292 and the card ends at 492. The
  // inner max keeps the upper bound from falling below 8 in a narrow rack.
  const double left = std::clamp(width() / 2.0 + pose.x - 100, 8.0, std::max(width() - 208.0, 8.0));
  const double top = kRailTop + 0.3 * pose.scale * m.jerseyHeight;
  const QorTextStyle title = QorType::bodyStyle(QorColors::textPrimary(), 600);
  const QorTextStyle caption = QorType::captionStyle(QorColors::textSecondary());
  const QFontMetricsF tm(title.font);
  const QRectF titleBox = tm.boundingRect(QRectF(0, 0, 200 - 32, 1e6), Qt::TextWordWrap, items_.at(*hovered_).title);
  // At most two lines of title. paintPreview measures the same way, with 200 - 32 as its inner
  // width, so a change to the font or padding has to be made in both.
  const double titleHeight = std::min(titleBox.height(), 2 * tm.lineSpacing());
  const double height = 8 + titleHeight + 2 + QFontMetricsF(caption.font).lineSpacing() + 8;
  previewRect_ = QRectF(left, top, 200, height);
}

void WardrobeRack::paintPreview(QPainter& p, const WardrobeItem& item, const QRectF& box) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(box, 10, 10);
  softShape(p, shape.translated(0, 6), QColor::fromRgbF(0, 0, 0, 0.4), 8);
  p.fillPath(shape, qorWithOpacity(QorColors::surface(), 0.94));
  p.setPen(QPen(QorColors::border(), 1));
  p.drawPath(shape);
  const QorTextStyle title = QorType::bodyStyle(QorColors::textPrimary(), 600);
  const QorTextStyle caption = QorType::captionStyle(QorColors::textSecondary());
  const QFontMetricsF tm(title.font);
  const QRectF inner = box.adjusted(16, 8, -16, -8);
  const double titleHeight = std::min(
      tm.boundingRect(QRectF(0, 0, inner.width(), 1e6), Qt::TextWordWrap, item.title).height(), 2 * tm.lineSpacing());
  p.setFont(title.font);
  p.setPen(title.color);
  // Cuts a title that wraps to a third line, which would otherwise run into the caption.
  p.setClipRect(QRectF(inner.left(), inner.top(), inner.width(), titleHeight));
  p.drawText(QRectF(inner.left(), inner.top(), inner.width(), titleHeight), Qt::TextWordWrap, item.title);
  p.setClipping(false);
  const QString line = item.season.value_or(item.dateLine()) + QStringLiteral(" · ") + wardrobeKindLabel(item.kind);
  p.setFont(caption.font);
  p.setPen(caption.color);
  const QFontMetricsF cm(caption.font);
  // Drawing text at a point places its baseline there, hence the added ascent.
  p.drawText(QPointF(inner.left(), inner.top() + titleHeight + 2 + cm.ascent()),
             cm.elidedText(line, Qt::ElideRight, inner.width()));
  p.restore();
}

void WardrobeRack::paintEvent(QPaintEvent*) {
  // Nothing is drawn, and nothing keeps drawing, in a rack under a pixel.
  if (width() < 1 || height() < 1) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (clipRadius_ > 0) {
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), clipRadius_, clipRadius_);
    p.setClipPath(box);
  } else {
    p.setClipRect(rect());
  }
  const Metrics m = metrics();
  RackBackdrop{width() / 2.0, kRailTop, m.jerseyWidth, m.jerseyHeight}.paint(p, size());
  if (m.jerseyWidth < 1 || m.jerseyHeight < 1) return;
  const double dpr = devicePixelRatioF();
  const double p0 = pos_.value();
  const QList<int> shown = shownIndices();
  // The shown list runs from far to near, so the card is painted just before the first jersey
  // nearer than the hovered one. At position 2 with item 4 hovered, it comes after 0 and 4 and
  // before 1, 3 and 2.
  const double hoveredDistance = hovered_ ? std::abs(*hovered_ - p0) : -1;
  bool previewDrawn = false;
  for (int i : shown) {
    // The card hangs above the hovered jersey and those farther out.
    if (previewRect_ && !previewDrawn && std::abs(i - p0) < hoveredDistance) {
      paintPreview(p, items_.at(*hovered_), *previewRect_);
      previewDrawn = true;
    }
    auto hung = hung_.find(items_.at(i).key);
    if (hung == hung_.end() || !hung->art) continue;
    const QSize pixels(int(std::ceil(m.jerseyWidth * dpr)), int(std::ceil(m.jerseyHeight * dpr)));
    // The widget is rendered again when its look changed or the pixel size did, as when the window
    // moves to a screen with another pixel ratio. A slide alone reuses the picture.
    if (hung->stale || hung->picture.size() != pixels) {
      QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
      drawn.setDevicePixelRatio(dpr);
      drawn.fill(Qt::transparent);
      hung->art->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
      hung->picture = std::move(drawn);
      hung->stale = false;
    }
    // A copy that shares its pixels until the dim is painted on it. The cached picture stays
    // undimmed; darkening it directly would add up from one paint to the next.
    QImage image = hung->picture;
    const RackPose pose = RackPose::of(i - p0, m.farStep, m.nearStep);
    if (pose.dim > 0.01) {
      // Darkens red, green and blue by the dim and keeps the alpha.
      QPainter dim(&image);
      dim.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      dim.fillRect(QRectF(0, 0, m.jerseyWidth, m.jerseyHeight), QColor::fromRgbF(0, 0, 0, pose.dim));
    }
    p.save();
    p.setTransform(transformOf(i, m), true);
    p.drawImage(QRectF(0, 0, m.jerseyWidth, m.jerseyHeight), image);
    p.restore();
  }
  // Reached when no shown jersey is nearer than the hovered one: at position 2.5 with 2 hovered, 3
  // is focused but just as far away.
  if (previewRect_ && !previewDrawn) paintPreview(p, items_.at(*hovered_), *previewRect_);
}

void WardrobeRack::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At least 1, because drags and flings divide by it.
  step_ = std::max(1.0, metrics().nearStep);
  syncJerseys();
}

void WardrobeRack::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A rack that comes into view sways its front jersey for a swing; laid out
  // before it was shown, the arts settling since then are drawn as they arrive.
  wake();
}

void WardrobeRack::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Takes the refresh off the ticker, since a rack that is not visible needs no frames; showEvent
  // brings it back through wake.
  syncRefresh();
}

void WardrobeRack::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    // The cached pictures were drawn with the old palette or style.
    for (Hung& h : hung_) h.stale = true;
    update();
  }
}

void WardrobeRack::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  wake();
  // A press is not a drag yet: a running slide goes on until the pointer has moved far enough, so
  // a tap does not halt it.
  pressAt_ = event->position();
  dragging_ = false;
  lastX_ = event->position().x();
  samples_.clear();
  samples_.emplace_back(clock().monotonic(), lastX_);
}

void WardrobeRack::mouseMoveEvent(QMouseEvent* event) {
  if (!pressAt_) {
    const std::optional<int> over = jerseyAt(event->position());
    if (over != hovered_) {
      hovered_ = over;
      wake();
      setCursor(over && *over != focused() ? Qt::PointingHandCursor : Qt::ArrowCursor);
      updatePreview();
      update();
    }
    return;
  }
  const double x = event->position().x();
  if (!dragging_ && std::abs(x - pressAt_->x()) >= QApplication::startDragDistance()) {
    dragging_ = true;
    pos_.stop();
    hovered_.reset();
    previewRect_.reset();
  }
  // lastX_ still holds the press position up to here, so the first dragged move includes the
  // distance used up by the threshold.
  if (!dragging_) return;
  if (!items_.isEmpty()) {
    // Dragging left moves on to higher indices. With a step of 200, 50 pixels to the left add 0.25
    // of a place, or 0.1 once the rack is past either end and resists.
    double delta = -(x - lastX_) / step_;
    const double p = pos_.value();
    if (p < 0 || p > double(items_.size()) - 1) delta *= 0.4;
    pos_.setValue(p + delta);
  }
  lastX_ = x;
  const Micros now = clock().monotonic();
  // Old samples are dropped so that the release speed reflects the end of the drag, but two are
  // kept, the fewest that give a speed.
  samples_.emplace_back(now, x);
  while (samples_.size() > 2 && now - samples_.front().first > kVelocityWindow) samples_.pop_front();
}

void WardrobeRack::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressAt_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const bool wasDragging = dragging_;
  pressAt_.reset();
  dragging_ = false;
  // Without a drag this was a tap: a side jersey is brought to the front, while the focused one or
  // empty space does nothing.
  if (!wasDragging) {
    const std::optional<int> hit = jerseyAt(event->position());
    if (hit && *hit != focused()) goTo(*hit);
    return;
  }
  double pixelsPerSecond = 0;
  if (samples_.size() >= 2) {
    const auto& [t0, x0] = samples_.front();
    const auto& [t1, x1] = samples_.back();
    const double seconds = double((t1 - t0).count()) / 1e6;
    // Two samples with the same timestamp leave the speed at 0 instead of dividing by zero.
    if (seconds > 0) pixelsPerSecond = (x1 - x0) / seconds;
  }
  samples_.clear();
  if (items_.isEmpty()) return;
  // Turns pixels per second into places per second with the drag's sign: 1000 pixels per second to
  // the left at a step of 200 is 5.
  const double v = -pixelsPerSecond / step_;
  const FrictionSimulation slide(0.12, pos_.value(), v);
  // The friction slide is never played; it just tells where the fling would come to rest. The
  // spring then goes to the nearest item, clamped by goTo, and starts at the fling's speed so the
  // motion carries on from the hand.
  const int landing = int(std::lround(slide.finalX()));
  goTo(landing, reduced() ? 0 : v);
}

void WardrobeRack::wheelEvent(QWheelEvent* event) {
  // Touchpads may report fine pixel steps; without them the wheel's angle is used.
  const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() : event->pixelDelta();
  // Scrolling down or to the right moves on through the rack.
  const double d = std::abs(delta.x()) > std::abs(delta.y()) ? -delta.x() : -delta.y();
  wheel_ += d;
  event->accept();
  wake();
  // Small deltas add up until they reach 60: three of 25 make one step. The surplus is dropped, so
  // a single event moves the rack by no more than one place.
  if (std::abs(wheel_) >= 60) {
    const int step = wheel_ > 0 ? 1 : -1;
    wheel_ = 0;
    goTo(focused() + step);
  }
}

void WardrobeRack::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Right: goTo(focused() + 1); break;
    case Qt::Key_Left: goTo(focused() - 1); break;
    case Qt::Key_Home: goTo(0); break;
    case Qt::Key_End: goTo(int(items_.size()) - 1); break;
    // Other keys are ignored so that the parent widget can still handle them.
    default: event->ignore(); return;
  }
  event->accept();
}

void WardrobeRack::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (hovered_) {
    hovered_.reset();
    previewRect_.reset();
    update();
  }
}

void WardrobeRack::updateAccessibleName() {
  if (items_.isEmpty()) {
    setAccessibleName(QStringLiteral("Wardrobe rack"));
    return;
  }
  // The list is not empty here, so the clamped focus is a valid index.
  const WardrobeItem& item = items_.at(focused());
  setAccessibleName(item.title + QStringLiteral(", ") + item.season.value_or(item.dateLine()));
}

}  // namespace qor
