/*
 * Builds and paints the bus controls: keys, the plate they lie on, a light panel, a seat remote
 * and a brightness slider. A key has two parts: a tap target that takes the input and runs the
 * callback, and a face that holds the look and paints it. A tap on the panel or the remote changes
 * nothing on screen by itself. It calls the owner's callback, and the look follows when the owner
 * calls a setter such as setLights or setPresenting. The slider differs: it moves under the hand
 * first and reports afterwards, and a flag keeps values set from code from being reported back.
 */
#include "app/features/briefing_room/live/briefing_controls.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/motion/animated_value.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

using namespace std::chrono_literals;

namespace icon {
// Code points from Unicode's private use area: they have a meaning only in the icon font that
// drawMaterialIcon draws with, and none in an ordinary text font.
constexpr char16_t brightnessLow = 0xe1ad;
constexpr char16_t brightnessHigh = 0xe1ac;
constexpr char16_t brightness = 0xe3ab;
constexpr char16_t theatre = 0xe8da;
constexpr char16_t lightBulb = 0xe0f0;
constexpr char16_t clock = 0xe8b5;
constexpr char16_t sun = 0xe430;
constexpr char16_t twilight = 0xe1c6;
constexpr char16_t nightLight = 0xf03d;
constexpr char16_t highlight = 0xe25f;
constexpr char16_t chevronLeft = 0xe5cb;
constexpr char16_t chevronRight = 0xe5cc;
constexpr char16_t stop = 0xe047;
constexpr char16_t cast = 0xe307;
}  // namespace icon

// Icon, gap, dot and label must fit this fixed size. An icon with its dot takes 18 + 3 + 8 = 29 of
// the 52 px; a label that is too wide is elided.
constexpr int kKeyWidth = 52;
constexpr int kKeyHeight = 48;
constexpr int kIconSize = 18;
constexpr int kDotSize = 8;
constexpr int kDotGap = 3;
constexpr int kLabelGap = 2;
// Room around a plate for its shadow (10 px blur, 4 px down).
constexpr int kShadowRoom = 10;
// Distance from the plate's edge to its content. It comes on top of kShadowRoom, as the widget is
// larger than the plate it paints.
constexpr int kPlatePadding = 8;
constexpr int kKeyGap = 6;

// Both looks are translucent, so the plate's gradient shows through the key.
QColor keyBackground(bool active) {
  return active ? qorWithOpacity(BusPalette::live(), 0.85) : qorWithOpacity(Qt::black, 0.35);
}

// The switch has no default, so a compiler can warn when a new setting lacks its icon. The return
// after it serves only a value outside the enumerators.
char16_t blindsIcon(Blinds blinds) {
  switch (blinds) {
    case Blinds::automatic: return icon::clock;
    case Blinds::day: return icon::sun;
    case Blinds::dusk: return icon::twilight;
    case Blinds::night: return icon::nightLight;
  }
  return icon::clock;
}

// Automatic shows the control's own name, since no particular setting was picked; the others show
// the setting with a capital first letter. Writing name[0] needs a non-empty name, so blindsName
// has to give text for each of those settings.
QString blindsLabel(Blinds blinds) {
  if (blinds == Blinds::automatic) return QStringLiteral("Blinds");
  QString name = blindsName(blinds);
  name[0] = name[0].toUpper();
  return name;
}

}  // namespace

// The painted face of a key; the tap target around it takes the input.
class BusKeyFace : public QWidget {
 public:
  // The background starts from keyBackground(false) to agree with active_, which starts false.
  // Change one and the other has to follow, as setActive skips a state it believes is already
  // shown.
  BusKeyFace(char16_t icon, QString label) : icon_(icon), label_(std::move(label)), background_(this, keyBackground(false)) {
    setFixedSize(kKeyWidth, kKeyHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  void setIcon(char16_t icon) {
    icon_ = icon;
    update();
  }
  void setLabel(QString label) {
    label_ = std::move(label);
    update();
  }
  // An unchanged state returns at once, so a panel refresh that concerns another key doesn't touch
  // this key's running fade.
  void setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // A key that is not shown yet starts in its look; a shown one changes over 200 ms.
    if (isVisible()) {
      background_.setTarget(keyBackground(active), 200ms);
    } else {
      background_.jumpTo(keyBackground(active));
    }
    update();
  }
  void setDot(std::optional<QColor> dot) {
    dot_ = dot;
    update();
  }

  char16_t icon() const { return icon_; }
  const QString& label() const { return label_; }
  bool isActive() const { return active_; }
  std::optional<QColor> dot() const { return dot_; }

 protected:
  // Icon and label are centred as one block, and the icon shares its row with the dot when there
  // is one. With a label 14 px high the block is 18 + 2 + 14 = 34 px, so it starts 7 px from the
  // top. The icon starts at x = 17 alone and at 11.5 with a dot, so setting a dot shifts it to the
  // left.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background_.value());
    p.drawRoundedRect(QRectF(rect()), 10, 10);

    const QFont font = QorType::captionStyle(std::nullopt, 600).font;
    const QFontMetricsF metrics(font);
    const qreal contentHeight = kIconSize + kLabelGap + metrics.height();
    const qreal top = (height() - contentHeight) / 2;
    const qreal rowWidth = kIconSize + (dot_ ? kDotGap + kDotSize : 0);
    const qreal left = (width() - rowWidth) / 2;
    drawMaterialIcon(p, QRectF(left, top, kIconSize, kIconSize), icon_, kIconSize, BusPalette::text());
    if (dot_) {
      // Set again because the icon was drawn in between: the dot must have no outline, whatever
      // pen that drawing left.
      p.setPen(Qt::NoPen);
      p.setBrush(*dot_);
      p.drawEllipse(QRectF(left + kIconSize + kDotGap, top + (kIconSize - kDotSize) / 2.0, kDotSize, kDotSize));
    }
    p.setFont(font);
    // The dim grey is lost on the live red: a key that is on writes its label as its icon.
    p.setPen(active_ ? BusPalette::text() : BusPalette::textDim());
    const QRectF labelBox(0, top + kIconSize + kLabelGap, width(), metrics.height());
    // Eliding to two pixels less than the key's width keeps a long centred label one pixel clear
    // of either edge.
    p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               metrics.elidedText(label_, Qt::ElideRight, width() - 2));
  }

 private:
  char16_t icon_;
  QString label_;
  bool active_ = false;
  std::optional<QColor> dot_;
  AnimatedValue<QColor> background_;
};

// Team, primary and secondary come from the given palette and change with it; white and off are
// static colours, the same for every team.
QColor ledSwatch(LedColour led, const BusPalette& palette) {
  switch (led) {
    case LedColour::team: return palette.team();
    case LedColour::primary: return palette.primary();
    case LedColour::secondary: return palette.secondary();
    case LedColour::white: return BusPalette::boardWhite();
    case LedColour::off: return BusPalette::metal();
  }
  return palette.team();
}

// The shadow goes first so that the plate covers its inner part. The painter is saved and
// restored, so a caller's pen, brush and render hints survive the call.
void paintBusControlPlate(QPainter& painter, const QRectF& rect, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  paintBoxShadow(painter, rect, radius, qorWithOpacity(Qt::black, 0.55), QPointF(0, 4), 10);
  QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
  gradient.setColorAt(0, BusPalette::panelEdge());
  gradient.setColorAt(0.5, BusPalette::panel());
  gradient.setColorAt(1, BusPalette::leather());
  painter.setBrush(gradient);
  painter.setPen(QPen(BusPalette::seam(), 1));
  // A 1 px pen is centred on its path. Half a pixel of inset puts the border on whole pixels and
  // keeps it inside rect.
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

// ---- BusKey ----

BusKey::BusKey(const QString& key, char16_t icon, const QString& label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
  // The face is kept beside the target because the setters and getters go straight to it, while
  // input and accessibility go through the target. The callback moves into the target and can't be
  // replaced later.
  face_ = new BusKeyFace(icon, label);
  target_ = new TapTarget(face_, std::move(onTap), label, label, 10, this);
  target_->setObjectName(key);
  target_->setFixedSize(kKeyWidth, kKeyHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(target_);
  setFixedSize(kKeyWidth, kKeyHeight);
}

void BusKey::setIcon(char16_t icon) { face_->setIcon(icon); }

// The label lives in three places: the painted text, the tooltip and the accessible name. The
// early return compares only the painted one, so the three must be changed together, here.
void BusKey::setLabel(const QString& label) {
  if (label == face_->label()) return;
  face_->setLabel(label);
  target_->setToolTip(label);
  target_->setAccessibleName(label);
}

void BusKey::setActive(bool active) { face_->setActive(active); }
void BusKey::setDot(std::optional<QColor> dot) { face_->setDot(dot); }
QString BusKey::label() const { return face_->label(); }
bool BusKey::isActive() const { return face_->isActive(); }
std::optional<QColor> BusKey::dot() const { return face_->dot(); }
char16_t BusKey::icon() const { return face_->icon(); }
void BusKey::press() { target_->press(); }

// ---- plate ----

BusControlPlate::BusControlPlate(QWidget* parent, qreal radius) : QWidget(parent), radius_(radius) {
  // The margins are 18 px at the sides, 14 above and 22 below. The plate itself is painted 10, 6
  // and 14 px in, which leaves 8 px of padding all round. The 4 px shift matches the shadow's
  // offset, so these numbers and those in paintEvent must change together.
  setContentsMargins(kShadowRoom + kPlatePadding, kShadowRoom + kPlatePadding - 4, kShadowRoom + kPlatePadding,
                     kShadowRoom + kPlatePadding + 4);
}

void BusControlPlate::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The plate sits 4 px above the middle because its shadow falls 4 px down and needs more room
  // below. In a widget of 100 x 100 it covers x 10 to 90 and y 6 to 86.
  const QRectF plate = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom - 4, -kShadowRoom, -kShadowRoom - 4);
  paintBusControlPlate(p, plate, radius_);
}

// ---- LightPanel ----

LightPanel::LightPanel(LightState lights, BusPalette palette, Changed onChanged, bool compact, QWidget* parent)
    : BusControlPlate(parent), lights_(std::move(lights)), palette_(std::move(palette)), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("light-panel"));
  // Each key works from the lights shown when it is tapped.
  dim_ = new BusKey(QStringLiteral("ctl-dim-down"), icon::brightnessLow, QStringLiteral("Dim"),
                    [this] { tap(lights_.dimmer(-1)); });
  raise_ = new BusKey(QStringLiteral("ctl-dim-up"), icon::brightnessHigh, QStringLiteral("Raise"),
                      [this] { tap(lights_.dimmer(+1)); });
  cinema_ = new BusKey(QStringLiteral("ctl-cinema"), icon::theatre, QStringLiteral("Cinema"),
                       [this] { tap(lights_.withCinema(!lights_.cinema())); });
  led_ = new BusKey(QStringLiteral("ctl-led"), icon::lightBulb, QStringLiteral("LED"), [this] { tap(lights_.nextLed()); });
  blinds_ = new BusKey(QStringLiteral("ctl-blinds"), icon::clock, QStringLiteral("Blinds"),
                       [this] { tap(lights_.nextBlinds()); });
  spot_ = new BusKey(QStringLiteral("ctl-spot"), icon::highlight, QStringLiteral("Spot"),
                     [this] { tap(lights_.withSpot(!lights_.spot())); });
  // This one list sets the order of the keys in both layouts.
  const QList<BusKey*> keys{dim_, raise_, cinema_, led_, blinds_, spot_};

  if (compact) {
    auto* flow = new ui::FlowLayout(this);
    flow->setSpacings(kKeyGap, kKeyGap);
    for (BusKey* key : keys) flow->addWidget(key);
  } else {
    // Holds the column at its size hint, so a surrounding layout with room to spare doesn't
    // stretch the plate.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(kKeyGap);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("light-panel-label"));
    // The text is shown literally; by default a QLabel would render text that looks like markup as
    // rich text.
    label_->setTextFormat(Qt::PlainText);
    QorType::captionStyle(BusPalette::text(), 700).applyTo(label_);
    QPalette labelPalette = label_->palette();
    labelPalette.setColor(QPalette::WindowText, BusPalette::text());
    label_->setPalette(labelPalette);
    label_->setAlignment(Qt::AlignHCenter);
    column->addWidget(label_);
    for (BusKey* key : keys) column->addWidget(key, 0, Qt::AlignHCenter);
  }
  // Runs last because it needs all the keys and, in the column, the label. It replaces the
  // starting icon and label of the blinds key with those of the given lights.
  refresh();
}

// The next state is handed over but not stored. Two taps before the owner answers with setLights
// therefore both start from the same lights_. Without a callback a tap has no effect.
void LightPanel::tap(const LightState& next) {
  if (onChanged_) onChanged_(next);
}

void LightPanel::setLights(const LightState& lights) {
  if (lights == lights_) return;
  lights_ = lights;
  refresh();
}

// Of what the panel shows, only the LED dot depends on the palette; the plate and the keys use
// static colours.
void LightPanel::setPalette(const BusPalette& palette) {
  palette_ = palette;
  refresh();
}

// Brings the whole panel in line with lights_ and palette_. Dim and Raise are left out as they
// show no state, and label_ is null in the compact form.
void LightPanel::refresh() {
  if (label_) label_->setText(lights_.label());
  cinema_->setActive(lights_.cinema());
  spot_->setActive(lights_.spot());
  led_->setDot(ledSwatch(lights_.led(), palette_));
  blinds_->setIcon(blindsIcon(lights_.blinds()));
  blinds_->setLabel(blindsLabel(lights_.blinds()));
}

// ---- SeatRemote ----

SeatRemote::SeatRemote(bool presenting, bool laserActive, Actions actions, QWidget* parent) : BusControlPlate(parent) {
  setObjectName(QStringLiteral("seat-remote"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(kKeyGap);
  // Prev and Next aren't kept in members because their look doesn't change. The keys are made
  // without a parent; the layout makes them children of the remote, which then deletes them.
  row->addWidget(new BusKey(QStringLiteral("ctl-prev"), icon::chevronLeft, QStringLiteral("Prev"), actions.onPrevious));
  row->addWidget(new BusKey(QStringLiteral("ctl-next"), icon::chevronRight, QStringLiteral("Next"), actions.onNext));
  laser_ = new BusKey(QStringLiteral("ctl-laser"), icon::highlight, QStringLiteral("Laser"), actions.onLaser);
  present_ = new BusKey(QStringLiteral("ctl-present"), icon::cast, QStringLiteral("Present"), actions.onPresent);
  row->addWidget(laser_);
  row->addWidget(present_);
  // The starting states go through the same setters as later changes, so both keys must exist by
  // now.
  setLaserActive(laserActive);
  setPresenting(presenting);
}

// Only the look changes: the key runs the same onPresent, without an argument, whether it reads
// Present or Stop. The owner has to tell from its own state which one is meant.
void SeatRemote::setPresenting(bool presenting) {
  present_->setActive(presenting);
  present_->setIcon(presenting ? icon::stop : icon::cast);
  present_->setLabel(presenting ? QStringLiteral("Stop") : QStringLiteral("Present"));
}

void SeatRemote::setLaserActive(bool active) {
  laser_->setActive(active);
}

// ---- LocalBrightness ----

LocalBrightness::LocalBrightness(double value, std::function<void(double)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("local-brightness"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 4, 12, 4);
  row->setSpacing(8);
  auto* glyph = new MaterialIconView(icon::brightness, 18, BusPalette::text());
  glyph->setFixedSize(18, 18);
  row->addWidget(glyph);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("local-brightness-slider"));
  // Hundredths: the slider moves in steps of 0.01.
  slider_->setRange(static_cast<int>(std::lround(kMin * 100)), static_cast<int>(std::lround(kMax * 100)));
  slider_->setAccessibleName(QStringLiteral("My brightness"));
  slider_->setToolTip(QStringLiteral("My brightness"));
  slider_->setMinimumWidth(140);
  slider_->setMinimumHeight(44);
  // In the bus's colours, as the room is drawn in either palette: a metal
  // groove on the dark glass, filled up to the handle in the bus's light text colour.
  QPalette colours(BusPalette::metal(), BusPalette::panel());
  colours.setColor(QPalette::Highlight, BusPalette::text());
  slider_->setPalette(colours);
  row->addWidget(slider_, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Set before the signal is connected, so building the widget reports nothing.
  setValue(value);
  connect(slider_, &QSlider::valueChanged, this, [this](int hundredths) {
    if (!quiet_ && onChanged_) onChanged_(hundredths / 100.0);
  });
}

// A NaN or infinite value shows as 1.0, because clamping can't bring NaN into the range. A finite
// one is clamped: 2.0 becomes 1.4 and puts the slider at 140.
void LocalBrightness::setValue(double value) {
  const double shown = std::isfinite(value) ? std::clamp(value, kMin, kMax) : 1.0;
  // QSlider emits valueChanged during setValue, so the flag has to be up around that call. The
  // signal itself still goes out, and others connected through slider() hear it.
  quiet_ = true;
  // Rounded, not truncated: 1.15 * 100 comes out just below 115 in floating point and would
  // otherwise show as 114.
  slider_->setValue(static_cast<int>(std::lround(shown * 100)));
  quiet_ = false;
}

// Reads back the slider's position, so a value set as 1.234 returns as 1.23.
double LocalBrightness::value() const {
  return slider_->value() / 100.0;
}

void LocalBrightness::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(BusPalette::seam(), 1));
  p.setBrush(qorWithOpacity(BusPalette::panel(), 0.9));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace qor
