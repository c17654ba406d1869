/*
 * Supplies the building blocks of the live race screens, from panels, chips, numbers and bars to
 * the two race canvases and the glow of an attack. Setters store a value and request a repaint,
 * and paintEvent() draws from what is stored, partly through shared painter functions. Numbers and
 * the energy bar glide to a new value through an animated member. The ladder and the profile hold
 * no race data of their own: LiveCanvas repaints them on signals, and inputs() gathers the
 * controller's values for one paint. Parts of those inputs are borrowed from the controller and
 * must not be kept beyond that paint.
 */
#include "app/features/ds_live/views/live_components.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/gap_ladder.h"
#include "app/features/ds_live/views/live_motion.h"
#include "app/features/ds_live/views/live_painters.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/route_profile_painter.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {
namespace {

QColor withOpacity(QColor c, double opacity) {
  // Scales the alpha the colour already has instead of replacing it: an alpha of 0.5 with opacity
  // 0.45 becomes 0.225.
  c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

// A shared pointer that owns nothing: the controller keeps the value alive
// for as long as one paint reads it.
template <class T>
std::shared_ptr<const T> borrowed(const T& value) {
  // Uses the aliasing constructor with an empty owner. The result is not null but has a use count
  // of zero, so copying it does not extend the value's life. The argument must be a stored object
  // and not a temporary.
  return std::shared_ptr<const T>(std::shared_ptr<const T>(), &value);
}

QFont labelFont(int pixelSize, int weight, qreal spacing) {
  QFont f = QorType::font(pixelSize, weight);
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}

}  // namespace

// ---- LiveOverpaint ---------------------------------------------------------

LiveOverpaint::LiveOverpaint(double reach, QObject* parent) : QGraphicsEffect(parent), reach_(reach) {}

void LiveOverpaint::setUnder(Paint under) {
  under_ = std::move(under);
  update();
}

void LiveOverpaint::setOver(Paint over) {
  over_ = std::move(over);
  update();
}

void LiveOverpaint::setOpacity(double opacity) {
  // An animation may set the same value many times, and the early return spares those repaints.
  if (opacity == opacity_) return;
  opacity_ = opacity;
  update();
}

void LiveOverpaint::setShiftX(double shift) {
  if (shift == shift_) return;
  shift_ = shift;
  // boundingRectFor() depends on the shift. Qt has to be told when it changes, or it would go on
  // using the old area and cut the moved picture.
  updateBoundingRect();
  update();
}

QRectF LiveOverpaint::boundingRectFor(const QRectF& rect) const {
  // With a reach of 32 and a shift of 10 the area grows by 32 px to the left, top and bottom and
  // by 42 px to the right.
  return rect.adjusted(-reach_, -reach_, reach_ + std::max(0.0, shift_), reach_);
}

void LiveOverpaint::draw(QPainter* painter) {
  // The box moves with the shift, so what is painted under and over the view stays in line with
  // its picture.
  const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates).translated(shift_, 0);
  painter->save();
  // Multiplied with the painter's present opacity, so that a fade further out is kept. It covers
  // the under and over painting as well as the view.
  painter->setOpacity(painter->opacity() * opacity_);
  if (under_) under_(*painter, box);
  if (box.isEmpty()) {
    // A view with no area has nothing to draw, and no picture can be made of it.
  } else if (shift_ == 0 && opacity_ >= 1 && !holdsAnotherEffect(qobject_cast<const QWidget*>(parent()))) {
    // The view's own painting leaves its clip on the painter: what comes
    // over it may reach beyond the view.
    painter->save();
    drawSource(painter);
    painter->restore();
  } else {
    // A shifted, fading or nested view is first rendered to a pixmap. The opacity then applies to
    // the finished picture, so overlapping parts do not show through one another. NoPad limits the
    // pixmap to the view itself without the reach around it.
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->drawPixmap(QPointF(offset) + QPointF(shift_, 0), pixmap);
  }
  if (over_) over_(*painter, box);
  painter->restore();
}

// ---- LivePanel -------------------------------------------------------------

LivePanel::LivePanel(const QString& title, QWidget* content, QWidget* trailing, bool expand, QWidget* parent)
    : QWidget(parent),
      title_(new QorTextLine(title.toUpper())),
      content_(content),
      trailing_(trailing),
      expand_(expand) {
  const QorTextStyle label = LiveStyle::label();
  title_->setTextFont(label.font);
  title_->setColor(std::function<QColor()>([] { return QorColors::textMuted(); }));
  // A long title is cut; it never widens the panel.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* header = new QWidget;
  // The height is fixed with or without a trailing widget, so the content of neighbouring panels
  // starts at the same level.
  header->setFixedHeight(24);
  using namespace ui;
  Row{grow(title_, 1), when(trailing != nullptr, align(trailing, Qt::AlignVCenter))}.into(header);
  Column{padding(12, 8, 12, 12), gap(6), header, expand ? grow(content, 1) : Item(content)}.into(this);
  // A panel that does not stretch still takes the height its content needs
  // at its width (chips that wrap): a maximum of its one-line hint would
  // squeeze what follows under what comes next.
  setSizePolicy(QSizePolicy::Preferred, expand ? QSizePolicy::Expanding : QSizePolicy::Preferred);
}

// Returns the title in capitals, as the constructor and setTitle() store it, not in the caller's
// spelling.
QString LivePanel::shownTitle() const {
  return title_->text();
}

void LivePanel::setTitle(const QString& title) {
  title_->setText(title.toUpper());
}

void LivePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  CardDecoration card = qorCardDecoration();
  // The shared decoration is copied and changed locally, so cards elsewhere keep their shadow.
  card.shadowColor = Qt::transparent;  // flat inside a page
  paintCard(p, QRectF(rect()), card);
}

// ---- LiveChip --------------------------------------------------------------

LiveChip::LiveChip(const QString& label, const QColor& color, bool filled, char16_t icon, QWidget* parent)
    : QWidget(parent), label_(label), color_(color), filled_(filled), icon_(icon) {
  // The label is painted directly and no child widget carries it, so assistive tools need it as
  // the accessible name.
  setAccessibleName(label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LiveChip::set(const QString& label, const QColor& color) {
  if (label == label_ && color == color_) return;
  label_ = label;
  color_ = color;
  setAccessibleName(label);
  // The width follows the label, so the layout has to ask for the size again. A repaint alone
  // would leave a longer label cut off.
  updateGeometry();
  update();
}

QSize LiveChip::sizeHint() const {
  const QorTextStyle caption = QorType::captionStyle();
  const QFontMetricsF fm(labelFont(caption.font.pixelSize(), 700, 0.4));
  // An icon takes 12 px and a 4 px space. A label 40 px wide then needs 8 + 16 + 40 + 8 = 72 px,
  // or 56 px without the icon.
  const double iconW = icon_ ? 12 + 4 : 0;
  return QSize(int(std::ceil(8 + iconW + fm.horizontalAdvance(label_) + 8)), int(std::ceil(fm.height() + 6)));
}

void LiveChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withOpacity(color_, filled_ ? 0.55 : 0.45), 1));
  p.setBrush(filled_ ? QBrush(withOpacity(color_, 0.18)) : QBrush(Qt::NoBrush));
  p.drawRoundedRect(box, 6, 6);
  double x = 8;
  if (icon_) {
    drawMaterialIcon(p, QRectF(x, (height() - 12) / 2.0, 12, 12), icon_, 12, color_);
    x += 16;
  }
  // Must be the same font as in sizeHint(), or the measured width would not fit the drawn text.
  p.setFont(labelFont(QorType::captionStyle().font.pixelSize(), 700, 0.4));
  p.setPen(color_);
  // The text box ends 4 px before the edge although sizeHint() reserves 8. The difference is
  // slack, so rounding does not clip the last letter.
  p.drawText(QRectF(x, 0, width() - x - 4, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
}

// ---- LiveNumber ------------------------------------------------------------

LiveNumber::LiveNumber(QorTextStyle style, int decimals, QString prefix, QString suffix, QWidget* parent)
    : QWidget(parent),
      style_(std::move(style)),
      decimals_(decimals),
      prefix_(std::move(prefix)),
      suffix_(std::move(suffix)),
      shown_(this, 0.0) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LiveNumber::setValue(std::optional<double> value) {
  if (value == value_) return;
  const bool first = !value_.has_value();
  value_ = value;
  if (value) {
    // The first value appears at once instead of counting up from zero. Clearing the value makes
    // the next one a first value again, so a rider who returns after a gap in the data does not
    // glide from an old reading.
    if (first)
      shown_.jumpTo(*value);
    else
      shown_.setTarget(*value, qorMotion(this, kCount), CubicBezier::standard());
  }
  setAccessibleName(shownText());
  updateGeometry();
  update();
}

void LiveNumber::setStyle(QorTextStyle style) {
  style_ = std::move(style);
  updateGeometry();
  update();
}

void LiveNumber::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

// With one decimal, -0.04 is formatted as "-0.0" and becomes "0.0", while -0.06 stays "-0.1". The
// sign goes only if the remaining digits are zero.
QString LiveNumber::textFor(double value) const {
  QString digits = QString::number(value, 'f', decimals_);
  // A value that rounds to zero is written without a sign.
  if (digits.startsWith(u'-') && QString::number(-value, 'f', decimals_) == digits.mid(1) &&
      digits.mid(1).toDouble() == 0)
    digits.remove(0, 1);
  return prefix_ + digits + suffix_;
}

QString LiveNumber::shownText() const {
  if (!value_) return QStringLiteral("—");
  return textFor(shown_.value());
}

QColor LiveNumber::shownColor() const {
  // The placeholder ignores the style's colour, so a missing value does not look like a reading.
  return value_ ? style_.color : QorColors::textMuted();
}

QSize LiveNumber::sizeHint() const {
  // Measures the larger of the shown and the target value, so the box fits both ends of the glide.
  // Going from 99 to 100 it has room for "100" from the start.
  const QString widest = value_ ? textFor(std::max(std::abs(shown_.value()), std::abs(*value_))) : shownText();
  // Both values were measured without a sign, so a negative target gets 8 px for its minus.
  const qreal w = tabularTextWidth(widest, style_.font) + (value_ && *value_ < 0 ? 8 : 0);
  return QSize(int(std::ceil(w)), int(std::ceil(style_.lineSpacing())));
}

void LiveNumber::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(style_.font);
  p.setPen(shownColor());
  drawTabularText(p, QRectF(rect()), alignment_, shownText());
}

// ---- LiveEnergyBar ---------------------------------------------------------

LiveEnergyBar::LiveEnergyBar(int height, QWidget* parent) : QWidget(parent), height_(height), shown_(this, 0.0) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LiveEnergyBar::setFraction(std::optional<double> fraction) {
  if (fraction == fraction_) return;
  const bool first = !fraction_.has_value();
  fraction_ = fraction;
  if (fraction) {
    // Follows the rule of LiveNumber::setValue(): the first fraction after none is shown at once,
    // later ones glide.
    if (first)
      shown_.jumpTo(*fraction);
    else
      shown_.setTarget(*fraction, qorMotion(this, kMove), CubicBezier::standard());
  }
  update();
}

std::optional<double> LiveEnergyBar::shownFraction() const {
  if (!fraction_) return std::nullopt;
  return shown_.value();
}

void LiveEnergyBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double r = height() / 2.0;
  QPainterPath ends;
  ends.addRoundedRect(QRectF(rect()), r, r);
  // The clip rounds the ends of whatever is filled below, so the fills themselves can stay plain
  // rectangles.
  p.setClipPath(ends);
  const std::optional<double> v = shownFraction();
  if (!v) {
    p.fillRect(rect(), QorColors::surfaceLight());
    return;
  }
  // The length is limited to the bar while the colour is chosen from the unlimited value. A
  // fraction of 1.2 fills the whole bar.
  paintEnergyBar(p, size(), std::clamp(*v, 0.0, 1.0), LiveStyle::energy(*v));
}

// ---- LiveZoneBar -----------------------------------------------------------

QList<LiveZoneSegment> liveZoneSegments(const std::array<double, 5>& seconds) {
  double total = 0;
  // Negative seconds count as zero, so they cannot shrink the total and inflate the other shares.
  for (const double s : seconds) total += std::max(0.0, s);
  QList<LiveZoneSegment> out;
  if (!(total > 0)) return out;
  for (int i = 0; i < 5; ++i) {
    // Zones without time get no segment, and the negated comparison skips a NaN too. For 600, 300,
    // 0, 100 and 0 seconds the result is zone 1 with 600, zone 2 with 300 and zone 4 with 100.
    if (!(seconds[size_t(i)] > 0)) continue;
    // Shares are in thousandths and at least 1, so a single second in an hour, which would round
    // to 0, still counts. Because of the rounding they need not add up to 1000: three equal zones
    // give 999.
    const auto share = int(std::clamp<long long>(std::llround(seconds[size_t(i)] / total * 1000), 1, 1000));
    out.append({i + 1, share});
  }
  return out;
}

LiveZoneBar::LiveZoneBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(8);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LiveZoneBar::setSeconds(const std::array<double, 5>& seconds) {
  QList<LiveZoneSegment> next = liveZoneSegments(seconds);
  // Compares segments instead of seconds, so growth in time that leaves the rounded shares alone
  // causes no repaint.
  if (next == segments_) return;
  segments_ = std::move(next);
  update();
}

void LiveZoneBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bar;
  bar.addRoundedRect(QRectF(rect()), 4, 4);
  p.setClipPath(bar);
  if (segments_.isEmpty()) {
    p.fillRect(rect(), QorColors::surfaceLight());
    return;
  }
  // Every segment but the fifth zone's is followed by a 1 px gap.
  int gaps = 0;
  int shares = 0;
  for (const LiveZoneSegment& s : segments_) {
    shares += s.share;
    if (s.zone != 5) ++gaps;
  }
  // Gaps are taken off before the rest is shared out. A 204 px bar with all five zones has four
  // gaps and 200 px to fill. The lower limit of zero covers a bar narrower than its gaps.
  const double free = std::max(0.0, double(width() - gaps));
  double x = 0;
  for (const LiveZoneSegment& s : segments_) {
    // Divides by the sum of the shares and not by 1000, so that rounding leaves no hole or
    // overflow. The sum is at least 1 here, since an empty list returned above.
    const double w = free * s.share / shares;
    p.fillRect(QRectF(x, 0, w, height()), LiveStyle::zone(s.zone));
    x += w + (s.zone != 5 ? 1 : 0);
  }
}

// ---- LiveSparkline ---------------------------------------------------------

LiveSparkline::LiveSparkline(QWidget* parent) : QWidget(parent) {
  setFixedHeight(36);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LiveSparkline::setPoints(const QList<double>& points, const QColor& color) {
  // Asks whether both lists use the same buffer, which is quick however long they are. Equal
  // points in a separate buffer merely cost a repaint.
  if (points.isSharedWith(points_) && color == color_) return;
  points_ = points;
  color_ = color;
  update();
}

void LiveSparkline::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintSparkline(p, size(), points_, color_);
}

// ---- LiveRiderAvatar -------------------------------------------------------

LiveRiderAvatar::LiveRiderAvatar(const LiveRosterRider& rider, const QColor& ring, int size, bool slotBadge,
                                 QWidget* parent)
    : QWidget(parent), size_(size), ring_(ring), slot_(slotBadge ? rider.slot : std::nullopt) {
  // The badge reaches 3 px beyond the avatar's square; Qt clips a view to
  // its box, so the view keeps those 3 px to the right and below.
  const int reach = slot_ ? 3 : 0;
  // A size of 40 gives a square of 42 px, or 45 px with a badge. slot_ is empty when no badge was
  // asked for or the rider has no slot.
  setFixedSize(size + 2 + reach, size + 2 + reach);
  auto* picture = new AvatarCircle(rider.avatar.value_or(QString()), rider.name, rider.rk, size - 5, this);
  picture->setFixedSize(size - 5, size - 5);
  picture->move(4, 4);  // 2 px ring, 1.5 px space, on a square of size + 2
  setAccessibleName(rider.name);
}

void LiveRiderAvatar::setRing(const QColor& ring) {
  if (ring == ring_) return;
  ring_ = ring;
  update();
}

double LiveRiderAvatar::badgeDiameter(double size) {
  // A size of 40 gives 17.6 px. Below a size of about 29.5 the floor of 13 px applies, which keeps
  // the digit readable.
  return std::max(0.44 * size, 13.0);
}

void LiveRiderAvatar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double side = size_ + 2;
  p.setPen(QPen(ring_, 2));
  p.setBrush(Qt::NoBrush);
  // The 2 px pen is centred on the ellipse, so an inset of 1 px keeps the whole ring inside its
  // square.
  p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
  if (slot_) paintBadge(p);
}

void LiveRiderAvatar::paintBadge(QPainter& p) const {
  const double side = size_ + 2;
  const double d = badgeDiameter(size_);
  // For a size of 40 the circle starts at 45 - 17.6 = 27.4 and ends at 45, exactly the edge of the
  // enlarged view.
  const QRectF circle(side + 3 - d, side + 3 - d, d, d);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::cardBg(), 1.5));
  p.setBrush(QorColors::textPrimary());
  // Half the pen width is taken off, so the border stays within the badge's diameter.
  p.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
  const QorTextStyle digits = LiveStyle::number(int(std::lround(0.58 * d)), QorColors::background(), 1.0, 800);
  p.setFont(digits.font);
  p.setPen(digits.color);
  drawTabularText(p, circle, Qt::AlignCenter, QString::number(*slot_));
  p.restore();
}

// ---- The ladder and the profile --------------------------------------------

LiveCanvas::LiveCanvas(LiveRaceController& controller, LiveTick* tick, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  // Tells Qt not to clear the area before painting, which puts the duty to cover every pixel on
  // paintEvent().
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(&controller, &Notifier::changed, this, [this] { ask(); });
  // The tick is optional. Without it the canvas repaints on the controller's changes but does not
  // glide between them.
  if (tick) {
    connect(tick, &Notifier::changed, this, [this] {
      // Positions glide between snapshots only while motion may run.
      if (qorAnimate(this)) ask();
    });
  }
}

void LiveCanvas::ask() {
  // Counts requests, not paints: Qt may merge several update() calls into one paint event.
  ++asked_;
  update();
}

void LiveCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Opaque: the card's colour as it shows over the background (the dark
  // card colour is translucent, and nothing is painted under this canvas).
  p.fillRect(rect(), QorColors::contentSurface());
  // Without a controller the plain background remains, which still covers the whole canvas.
  if (controller_) paintLive(p);
}

LiveGapLadder::LiveGapLadder(LiveRaceController& controller, LiveTick* tick, bool compact, QWidget* parent)
    : LiveCanvas(controller, tick, parent), compact_(compact) {
  setObjectName(QStringLiteral("ds-live-gap-ladder"));
}

GapLadderInputs LiveGapLadder::inputs() const {
  GapLadderInputs in;
  const LiveRaceController* live = controller();
  // Returns the default inputs, so callers get a valid struct even without a controller.
  if (!live) return in;
  in.snapshot = borrowed(live->snapshot());
  in.previous = borrowed(live->previousSnapshot());
  // Converts through microseconds to keep the fraction: 16667 µs become 16.667 ms, where a cast to
  // milliseconds would give 16 and make the glide uneven.
  in.sinceSnapshotMs =
      double(std::chrono::duration_cast<std::chrono::microseconds>(live->clock() - live->snapshotClock()).count()) /
      1000.0;
  in.spanS = live->ladderSpanS();
  in.fieldSpeed = live->fieldSpeed();
  in.selectedRk = live->selectedRk();
  in.animate = qorAnimate(this);
  in.compact = compact_;
  return in;
}

void LiveGapLadder::paintLive(QPainter& p) {
  paintGapLadder(p, size(), inputs());
}

LiveRouteProfile::LiveRouteProfile(LiveRaceController& controller, LiveTick* tick, LiveRouteProfileOptions options,
                                   QWidget* parent)
    : LiveCanvas(controller, tick, parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("ds-live-route-profile"));
}

RouteProfileInputs LiveRouteProfile::inputs() const {
  RouteProfileInputs in;
  LiveRaceController* live = controller();
  if (!live) return in;
  // borrowed() stores an address, so the calls wrapped in it have to return references to values
  // that outlive the paint.
  in.course = borrowed(live->source().course());
  in.snapshot = borrowed(live->snapshot());
  in.now = live->now();
  in.clock = std::chrono::duration_cast<std::chrono::milliseconds>(live->clock());
  in.dots = live->dots();
  in.others = live->others();
  in.lastFrameAt = live->lastFrameAt();
  in.viewSpanM = live->viewSpanM();
  in.fieldSpeed = live->fieldSpeed();
  in.selectedRk = live->selectedRk();
  in.focus = live->focus();
  in.animate = qorAnimate(this);
  in.strip = options_.strip;
  // The options and the painter's inputs name some values differently: leadM goes to lookAheadM,
  // dotSize to radius and highlightRk to ownRk.
  in.lookAheadM = options_.leadM;
  in.radius = options_.dotSize;
  in.ownRk = options_.highlightRk;
  in.spanScale = options_.spanScale;
  return in;
}

void LiveRouteProfile::paintLive(QPainter& p) {
  paintRouteProfile(p, size(), inputs());
}

// ---- AttackPulse -----------------------------------------------------------

AttackPulse::AttackPulse(QWidget* child, bool active, QWidget* parent)
    : QWidget(parent),
      child_(child),
      active_(active),
      pulse_(std::make_unique<LiveAttackPulse>(this, active, [this] { refresh(); })),
      glow_(new LiveOverpaint(32, this)) {
  ui::Column{child}.into(this);
  glow_->setUnder([this](QPainter& p, const QRectF& box) {
    // The intensity is read while painting, so a step of the pulse needs nothing but a repaint. At
    // 0.5 the box grows by 1 px on each side and the glow's opacity is 0.275.
    const double i = intensity();
    if (i <= 0) return;
    paintBoxShadow(p, box.adjusted(-2 * i, -2 * i, 2 * i, 2 * i), 14 + 2 * i,
                   withOpacity(QorColors::primary(), 0.55 * i), QPointF(0, 0), 14 * i + 2);
  });
  // The widget takes ownership of the effect, so glow_ is a plain pointer that must not be deleted
  // here.
  setGraphicsEffect(glow_);
}

// Defined where LiveAttackPulse is a complete type, which the unique_ptr needs to delete it.
AttackPulse::~AttackPulse() = default;

void AttackPulse::setActive(bool active) {
  // Set before the pulse is told, because intensity() reads both and the pulse may call refresh()
  // from within. The refresh at the end repaints even if the pulse reports no step.
  active_ = active;
  pulse_->setActive(active);
  refresh();
}

double AttackPulse::intensity() const {
  return liveAttackIntensity(pulse_->value(), qorAnimate(this), active_);
}

void AttackPulse::refresh() {
  // Updates the effect rather than the widget, because the glow lies partly outside the widget's
  // own box.
  glow_->update();
}

}  // namespace qor
