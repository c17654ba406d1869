/*
 * Paints the live instruments of the car scene as Qt widgets: a speed and distance cluster, a
 * radio channel display, a phone listing the riders' radio states, and a button. The three
 * displays share one path: set() condenses the controller's state into a small value through a
 * static of(), stores it and asks for a repaint, and the painting reads only what was stored. A
 * change in the controller therefore shows only after the next set(). The cluster and the channel
 * display skip a value equal to the stored one, while the phone uses the comparison to decide
 * whether its rows are rebuilt. Two graphics effects, one for a quad and one for a scaled screen,
 * draw a widget's pixmap through a transform and leave its layout size alone.
 */
#include "app/features/ds_live/car/car_instruments.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/quad_transform.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/radio_badge.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/ui/text/tabular_text.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kHeadset = 0xf01f;  // headset_mic

// The cluster and the radio display are lit screens on a black ground in
// either palette: their ink is the dark palette's, which the light palette's
// dark text would vanish on.
const QorPalette& screenInk() {
  return QorPalette::dark();
}

// The rows of one text style stacked from `top`: the height a line takes.
qreal lineHeightOf(const QorTextStyle& style) {
  // The font has to be sized in pixels, since pixelSize() is -1 for one sized in points. A 20 px
  // font with no line height of its own takes 20 * 1.2 = 24 px.
  return style.font.pixelSize() * style.lineHeight.value_or(1.2);
}

// Cuts off whatever runs past `rect`, so callers must pass a rectangle wide enough for the text
// they want whole. The clip is intersected with the one already set, and save and restore keep
// font, pen and clip from leaking into the next line. `opacity` multiplies the alpha the colour
// already has: 0.5 on a colour at 0.8 gives 0.4.
void drawLine(QPainter& p, const QRectF& rect, Qt::Alignment alignment, const QorTextStyle& style, const QString& text,
              double opacity = 1) {
  p.save();
  p.setFont(style.font);
  QColor color = style.color;
  color.setAlphaF(color.alphaF() * opacity);
  p.setPen(color);
  p.setClipRect(rect, Qt::IntersectClip);
  drawTabularText(p, rect, alignment, text);
  p.restore();
}

// The result becomes part of the object name of CarRadioLcd by way of CarRadioFace::of, so a
// changed text here changes the name that widget is found by.
QString channelName(DsRadioChannel channel) {
  switch (channel) {
    case DsRadioChannel::team:
      return QStringLiteral("team");
    case DsRadioChannel::oneToOne:
      return QStringLiteral("oneToOne");
    case DsRadioChannel::none:
      return QStringLiteral("none");
    // Leaves the switch for the return below it, which also covers a value outside the named
    // channels.
    case DsRadioChannel::unknown:
      break;
  }
  return QStringLiteral("unknown");
}

// Paints the headset symbol on the widget it watches.
class HeadsetPaint : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    // The cast holds only because the filter is installed on a widget; it must not be put on any
    // other kind of object.
    auto* widget = static_cast<QWidget*>(watched);
    QPainter p(widget);
    drawMaterialIcon(p, QRectF(widget->rect()), kHeadset, 16, QorColors::success());
    // Consumes the event, so the widget's own paint handler does not run after the symbol is
    // drawn.
    return true;
  }
};

// The phone's lit screen: it follows the palette as a phone's own theme
// would, so its text stands on its own ground over the dark holder of the
// photograph in either palette.
}  // namespace

// ---- QuadMapped --------------------------------------------------------------

// Draws the child's painting through a transform instead of in its box; the
// child repaints itself as usual (speaking bars keep swinging).
class QuadMapped::Projection : public QGraphicsEffect {
 public:
  explicit Projection(QObject* parent) : QGraphicsEffect(parent) {}
  // No transform means nothing is drawn. The bounds depend on the transform, so they are announced
  // as changed before the repaint is requested; otherwise the area to repaint would still follow
  // the old quad.
  void setTransform(std::optional<QTransform> transform) {
    transform_ = transform;
    updateBoundingRect();
    update();
  }
  const std::optional<QTransform>& transform() const { return transform_; }

  // Has to cover all that draw() paints, because Qt repaints and clips by this rectangle. Mapping
  // the source rectangle gives the box around the projected quad.
  QRectF boundingRectFor(const QRectF& rect) const override {
    return transform_ ? transform_->mapRect(rect) : QRectF();
  }

 protected:
  void draw(QPainter* painter) override {
    if (!transform_) return;
    QPoint offset;
    // `offset` receives the pixmap's top-left corner in the child's logical coordinates, the same
    // coordinates the transform starts from. NoPad keeps the pixmap at the source's own bounds,
    // without an extra transparent border.
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    // Combined with the painter's present transform rather than replacing it, as that one already
    // holds the child's place in the window.
    painter->setTransform(*transform_, true);
    painter->drawPixmap(QPointF(offset), pixmap);
    painter->restore();
  }

 private:
  std::optional<QTransform> transform_;
};

// The child is laid out once at `size`, in its own flat coordinates, and only its picture is bent
// onto `quad`, which is given in this widget's coordinates. Its real geometry stays at the
// top-left corner, away from where it appears, so mouse events have to pass through both widgets.
// The child must not be null and becomes owned by this widget.
QuadMapped::QuadMapped(QWidget* child, QSize size, const std::array<QPointF, 4>& quad, QWidget* parent)
    : QWidget(parent), child_(child), size_(size), quad_(quad), projection_(new Projection(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  child_->setParent(this);
  child_->setAttribute(Qt::WA_TransparentForMouseEvents);
  child_->setGeometry(QRect(QPoint(0, 0), size_));
  child_->setGraphicsEffect(projection_);
  projection_->setTransform(quadPainterTransform(QSizeF(size_), quad_));
}

void QuadMapped::setQuad(const std::array<QPointF, 4>& quad) {
  // An unchanged quad costs no repaint. A new one replaces only the projection: the child keeps
  // its size and needs no new layout.
  if (quad == quad_) return;
  quad_ = quad;
  projection_->setTransform(quadPainterTransform(QSizeF(size_), quad_));
}

std::optional<QTransform> QuadMapped::transform() const {
  return projection_->transform();
}

// ---- CarCluster ----------------------------------------------------------------

CarClusterReading CarClusterReading::of(const LiveSnapshot& snapshot, const LiveCourse& course) {
  // The speed shown is the fastest among riders within 1 m of the lead, else the fastest of all.
  // With the lead at 12000 m, a rider at 11999.5 m doing 11 m/s and one at 11950 m doing 14 m/s,
  // `front` is 11 and the figure is 39.6 rounded to 40 km/h. The fallback also applies when the
  // riders at the front stand still, since `front` is then 0.
  CarClusterReading r;
  const double lead = snapshot.leadM;
  double front = 0;
  double fastest = 0;
  for (const LiveRiderState& s : snapshot.riders) {
    // A speed that is NaN or infinite would spoil the maximum or the rounding to an integer, so
    // that rider is left out.
    if (!std::isfinite(s.speed)) continue;
    fastest = std::max(fastest, s.speed);
    if (s.sample && std::abs(s.sample->d - lead) <= 1) front = std::max(front, s.speed);
  }
  const double speed = front > 0 ? front : fastest;
  r.kmh = static_cast<int>(std::lround(speed * 3.6));
  const double length = std::max(0.0, course.lengthM);
  // A lead beyond the finish reads 0 and a negative one reads the full length. The length is
  // raised to at least 0 first because std::clamp needs its lower bound not to exceed the upper
  // one.
  r.toGoM = std::clamp(length - lead, 0.0, length);
  r.gradientPct = course.hasProfile() ? course.gradientAt(lead) : 0;
  if (!std::isfinite(r.gradientPct)) r.gradientPct = 0;
  r.lap = course.lapAt(lead);
  r.laps = course.laps;
  return r;
}

QString CarClusterReading::gradientLine() const {
  // The sign follows the figure shown: a gradient that rounds to 0.0 is "+0.0", never "-0.0".
  const double shown = std::round(gradientPct * 10) / 10;
  // The minus sign comes from QString::number, the plus is added by hand. A gradient of -3.27
  // rounds to -3.3 and prints "-3.3"; -0.04 rounds to negative zero, which compares equal to 0, is
  // replaced by 0.0 and prints "+0.0".
  const QString figure = QString::number(shown == 0 ? 0.0 : shown, 'f', 1);
  return (shown >= 0 ? QStringLiteral("+") : QString()) + figure + QStringLiteral(" %  ·  LAP ") +
         QString::number(lap) + QLatin1Char('/') + QString::number(laps);
}

CarCluster::CarCluster(LiveRaceController& controller, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("car-cluster"));
  setFixedSize(kSize);
  set(controller);
}

void CarCluster::set(LiveRaceController& controller) {
  const CarClusterReading reading = CarClusterReading::of(controller.snapshot(), controller.source().course());
  // The accessible name is empty only before the first pass, so a first reading that happens to
  // equal the default one still gets its name set.
  if (reading == reading_ && !accessibleName().isEmpty()) return;
  reading_ = reading;
  setAccessibleName(reading_.speedText() + QStringLiteral(" km/h, ") + reading_.toGoText() +
                    QStringLiteral(" to go, ") + reading_.gradientLine());
  update();
}

QColor CarCluster::gradientColor() const {
  return reading_.steep() ? screenInk().warning() : screenInk().textSecondary();
}

void CarCluster::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  const QorPalette& ink = screenInk();
  const QRectF box = QRectF(rect()).adjusted(16, 0, -16, 0);

  // Left: the speed over its unit, centred on the height.
  const QorTextStyle speed = LiveStyle::number(48, ink.textPrimary(), 1.0, 300);
  QorTextStyle unit = LiveStyle::label(ink.textMuted());
  // Both columns add up their line heights first and start at half of what is left, so each is
  // centred on its own. A line added to a column has to be added to its sum as well.
  const qreal leftHeight = lineHeightOf(speed) + lineHeightOf(unit);
  qreal y = (height() - leftHeight) / 2;
  drawLine(p, QRectF(box.left(), y, box.width() / 2, lineHeightOf(speed)), Qt::AlignLeft | Qt::AlignVCenter, speed,
           reading_.speedText());
  y += lineHeightOf(speed);
  drawLine(p, QRectF(box.left() + 2, y, box.width() / 2, lineHeightOf(unit)), Qt::AlignLeft | Qt::AlignVCenter, unit,
           QStringLiteral("KM/H"));

  // Right, aligned to the end: the distance to go, its label, the gradient line.
  const QorTextStyle toGo = LiveStyle::number(22, ink.textPrimary(), 1.1);
  const QorTextStyle label = LiveStyle::label(ink.textMuted());
  const QorTextStyle grade = LiveStyle::number(13, gradientColor(), 1.2, 600);
  const qreal rightHeight = lineHeightOf(toGo) + lineHeightOf(label) + 2 + lineHeightOf(grade);
  y = (height() - rightHeight) / 2;
  // Only the left edge and the width are used; each row brings its own top and height. The column
  // reaches 20 px past the middle to give long lines room: in a widget 400 px wide the box runs
  // from 16 to 384, the left column ends at 200 and this one starts at 180.
  const QRectF column(box.center().x() - 20, 0, box.right() - box.center().x() + 20, 0);
  // Captures `y` by reference and moves it down by the line just drawn, so the order of the calls
  // is the order on the screen.
  const auto row = [&](const QorTextStyle& style, const QString& text) {
    drawLine(p, QRectF(column.left(), y, column.width(), lineHeightOf(style)), Qt::AlignRight | Qt::AlignVCenter, style,
             text);
    y += lineHeightOf(style);
  };
  row(toGo, reading_.toGoText());
  row(label, QStringLiteral("TO GO"));
  // The same 2 px that `rightHeight` counts; the two have to change together or the column sits
  // off centre.
  y += 2;
  row(grade, reading_.gradientLine());
}

// ---- CarRadioLcd -----------------------------------------------------------------

const QString CarRadioLcd::kSettings = QStringLiteral("SQUELCH 3 · VOL 7");

// `none` and `unknown` both show "--" dimmed, but only `none` says there is no channel; `unknown`
// leaves the name empty. The key differs for each of the four channels.
CarRadioFace CarRadioFace::of(DsRadioChannel channel) {
  CarRadioFace face;
  face.key = QStringLiteral("car-radio-") + channelName(channel);
  switch (channel) {
    case DsRadioChannel::team:
      face.number = QStringLiteral("CH 1");
      face.name = QStringLiteral("TEAM");
      break;
    case DsRadioChannel::oneToOne:
      face.number = QStringLiteral("CH 2");
      face.name = QStringLiteral("1:1");
      break;
    case DsRadioChannel::none:
      face.number = QStringLiteral("--");
      face.name = QStringLiteral("NO CHANNEL");
      face.dim = true;
      break;
    case DsRadioChannel::unknown:
      face.number = QStringLiteral("--");
      face.dim = true;
      break;
  }
  return face;
}

CarRadioLcd::CarRadioLcd(LiveRaceController& controller, QWidget* parent) : QWidget(parent) {
  setFixedSize(kSize);
  setFace(CarRadioFace::of(DsRadioChannel::unknown));
  set(controller);
}

void CarRadioLcd::set(LiveRaceController& controller) {
  setFace(CarRadioFace::of(controller.dsRadio().channel));
}

void CarRadioLcd::setFace(const CarRadioFace& face) {
  if (face == face_) return;
  face_ = face;
  // The object name follows the channel, for example "car-radio-team", so a lookup by name finds
  // the display only while that channel is showing.
  setObjectName(face_.key);
  setAccessibleName(face_.number + (face_.name.isEmpty() ? QString() : QLatin1Char(' ') + face_.name));
  update();
}

void CarRadioLcd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::black);
  const QColor amber = screenInk().warning();
  const QRectF box = QRectF(rect()).adjusted(18, 0, -18, 0);

  const QorTextStyle number = LiveStyle::number(26, amber, 1.1, 800);
  const QorTextStyle name = LiveStyle::number(26, amber, 1.1, 600);
  const QorTextStyle settings = LiveStyle::number(20, amber, 1.2, 700);
  const qreal first = lineHeightOf(number);
  const qreal gap = 8;
  qreal y = (height() - first - gap - lineHeightOf(settings)) / 2;

  const qreal numberWidth = tabularTextWidth(face_.number, number.font);
  // The number is measured so that the name can follow it 14 px further on. The extra pixel keeps
  // drawLine's clip from shaving the last character when the width is fractional.
  drawLine(p, QRectF(box.left(), y, numberWidth + 1, first), Qt::AlignLeft | Qt::AlignVCenter, number, face_.number,
           face_.dim ? 0.5 : 1.0);
  const qreal nameLeft = box.left() + numberWidth + 14;
  drawLine(p, QRectF(nameLeft, y, box.right() - nameLeft, first), Qt::AlignLeft | Qt::AlignVCenter, name, face_.name,
           face_.dim ? 0.45 : 0.75);
  y += first + gap;
  // Constant text, not taken from the controller, so it keeps its opacity when the channel above
  // it is dimmed.
  drawLine(p, QRectF(box.left(), y, box.width(), lineHeightOf(settings)), Qt::AlignLeft | Qt::AlignVCenter, settings,
           kSettings, 0.45);
}

// ---- CarPhoneRadio ---------------------------------------------------------------

CarPhoneReading CarPhoneReading::of(const LiveRoster& roster, const LiveRadioState& radio,
                                    const RaceCallFeedState& calls) {
  // Rows keep the roster's order. The first name is the first non-empty part between spaces, so
  // leading or doubled spaces do not produce an empty name. Without any race call `call` stays
  // empty, which later hides the call line.
  CarPhoneReading r;
  r.onAir = radio.onAirCount();
  r.riders = static_cast<int>(roster.riders.size());
  for (const LiveRosterRider& rider : roster.riders)
    r.rows.append(
        {rider.rk, rider.name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty), radio.of(rider.rk)});
  if (const std::optional<RaceCallEvent> last = calls.lastCall()) r.call = last->text;
  return r;
}

QString CarPhoneReading::countText() const {
  return QString::number(onAir) + QStringLiteral(" of ") + QString::number(riders);
}

// Scales the phone's screen to fit the view, centred.
class CarPhoneRadio::Fit : public QGraphicsEffect {
 public:
  explicit Fit(QObject* parent) : QGraphicsEffect(parent) {}
  void setTransform(const QTransform& transform) {
    if (transform == transform_) return;
    transform_ = transform;
    updateBoundingRect();
    update();
  }
  const QTransform& transform() const { return transform_; }
  // Must use the same transform as draw(), or parts of the scaled screen would be clipped or left
  // unpainted.
  QRectF boundingRectFor(const QRectF& rect) const override { return transform_.mapRect(rect); }

 protected:
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setTransform(transform_, true);
    painter->drawPixmap(QPointF(offset), pixmap);
    painter->restore();
  }

 private:
  QTransform transform_;
};

// The screen is laid out at the fixed kSize and only its picture is scaled by `fit_`, so line
// breaks and spacing stay the same at every view size. The labels are created without a parent;
// adding them to the layout hands them to `screen_`.
CarPhoneRadio::CarPhoneRadio(LiveRaceController& controller, QWidget* parent)
    : QWidget(parent),
      screen_(new QWidget(this)),
      count_(new QorTextLine),
      rows_(new QWidget),
      call_(new QorElidedText(QString(), QorType::captionStyle(QorColors::textPrimary()), 2)),
      fit_(new Fit(this)) {
  setObjectName(QStringLiteral("car-phone"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  screen_->setObjectName(QStringLiteral("car-phone-screen"));
  screen_->setAttribute(Qt::WA_TransparentForMouseEvents);
  screen_->setGeometry(QRect(QPoint(0, 0), kSize));
  screen_->setGraphicsEffect(fit_);

  auto* column = new QVBoxLayout(screen_);
  column->setContentsMargins(10, 12, 10, 12);
  column->setSpacing(6);
  auto* title = new QorTextLine(QStringLiteral("TEAM RADIO"));
  const QorTextStyle caption = QorType::captionStyle(QorColors::textMuted(), std::nullopt, 0.8);
  title->setTextFont(caption.font);
  title->setColor(std::function<QColor()>([] { return QorColors::textMuted(); }));
  column->addWidget(title);

  auto* countRow = new QHBoxLayout;
  countRow->setSpacing(5);
  auto* headset = new QWidget;
  headset->setFixedSize(16, 16);
  // The filter is a child of the widget it paints, so both go together.
  headset->installEventFilter(new HeadsetPaint(headset));
  countRow->addWidget(headset);
  const QorTextStyle body = QorType::bodyStyle(QorColors::textPrimary(), 800);
  count_->setTextFont(body.font);
  count_->setColor(std::function<QColor()>([] { return QorColors::textPrimary(); }));
  count_->setTabular(true);
  countRow->addWidget(count_, 1);
  column->addLayout(countRow);

  auto* rowsColumn = new QVBoxLayout(rows_);
  rowsColumn->setContentsMargins(0, 2, 0, 0);
  rowsColumn->setSpacing(2);
  column->addWidget(rows_);
  column->addStretch(1);
  column->addWidget(call_);

  set(controller);
}

void CarPhoneRadio::set(LiveRaceController& controller) {
  const CarPhoneReading reading =
      CarPhoneReading::of(controller.roster(), controller.radio().presence().value(), controller.calls().state());
  // Has to be worked out before `reading_` is overwritten, as it compares with the previous rows.
  // The check for an empty layout makes the first call build the rows.
  const bool rowsChanged = reading.rows != reading_.rows || rows_->layout()->count() == 0;
  reading_ = reading;
  count_->setText(reading_.countText());
  call_->setText(reading_.call.value_or(QString()));
  // This label takes a plain colour and not a function as the others do, so it is given the
  // current one on each call.
  call_->setColor(QorColors::textPrimary());
  call_->setVisible(reading_.call.has_value());
  if (rowsChanged) {
    QLayout* rows = rows_->layout();
    // takeAt() passes the item to the caller, and deleting an item does not delete its widget, so
    // both are deleted here. Deleting at once also means nameTexts() and nameColors() cannot find
    // the old rows next to the new ones.
    while (QLayoutItem* item = rows->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    const QFont nameFont = QorType::font(12, 600);
    for (const CarPhoneRow& r : reading_.rows) {
      auto* line = new QWidget;
      line->setObjectName(QStringLiteral("car-phone-") + r.rk);
      auto* row = new QHBoxLayout(line);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(4);
      row->addWidget(new RadioBadge(r.radio, 13));
      auto* name = new QorTextLine(r.name);
      name->setObjectName(QStringLiteral("car-phone-name"));
      name->setTextFont(nameFont);
      const bool speaking = r.speaking();
      // Captures the flag by value, because `r` refers into `reading_`, which the next set()
      // replaces.
      name->setColor(
          std::function<QColor()>([speaking] { return speaking ? QorColors::success() : QorColors::textSecondary(); }));
      // The text's own width is ignored, so a long name takes the space left beside the badge
      // instead of widening the row.
      name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      row->addWidget(name, 1);
      rows->addWidget(line);
      // A widget that is still hidden takes no space in a layout, so the row is shown before the
      // layout is activated below.
      line->show();
    }
  }
  screen_->layout()->activate();
  screen_->update();
}

QStringList CarPhoneRadio::nameTexts() const {
  QStringList out;
  // Relies on the object name given in set(); a different name there would leave this list and the
  // colours empty.
  for (const QorTextLine* name : rows_->findChildren<QorTextLine*>(QStringLiteral("car-phone-name")))
    out.append(name->text());
  return out;
}

QList<QColor> CarPhoneRadio::nameColors() const {
  QList<QColor> out;
  for (const QorTextLine* name : rows_->findChildren<QorTextLine*>(QStringLiteral("car-phone-name")))
    out.append(name->color());
  return out;
}

QString CarPhoneRadio::callText() const {
  // Asks about visibility relative to the screen, so the answer is right even while the window
  // itself is not shown.
  return call_->isVisibleTo(screen_) ? call_->text() : QString();
}

// The smaller ratio wins, so the whole screen stays in view: ratios of 1.5 across and 1.2 down
// give 1.2. An empty widget gives 0.
double CarPhoneRadio::scale() const {
  if (width() <= 0 || height() <= 0) return 0;
  return std::min(double(width()) / kSize.width(), double(height()) / kSize.height());
}

void CarPhoneRadio::resizeEvent(QResizeEvent*) {
  const double s = scale();
  const QSizeF shown = QSizeF(kSize) * s;
  QTransform t;
  // Translating before scaling keeps the margin in view pixels. The other way round the scale
  // would apply to it too, turning a margin of 30 px at scale 1.2 into 36.
  t.translate((width() - shown.width()) / 2, (height() - shown.height()) / 2);
  t.scale(s, s);
  fit_->setTransform(t);
}

// ---- CarButton -------------------------------------------------------------------

CarButton::CarButton(char16_t icon, const QString& label, const QString& toolTip, std::function<void()> action,
                     QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setText(label);
  setPlainToolTip(this, toolTip);
  // A button with only an icon is announced by its tooltip.
  setAccessibleName(label.isEmpty() ? toolTip : label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Calling an empty std::function throws, so without an action nothing is connected.
  if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize CarButton::sizeHint() const {
  // Padding, icon, padding: 44 px. A label 60 px wide adds 8 + 60 for 112, and paintEvent then
  // leaves the text 112 - 40 - 28 - 12 + 28 = 60 px. The numbers and the font must match those
  // used there, or the label is cut.
  int w = 12 + 20 + 12;
  if (!text().isEmpty()) w += 8 + QFontMetrics(QorType::font(14, 600)).horizontalAdvance(text());
  return {std::max(44, w), 44};
}

void CarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = QorColors::background();
  fill.setAlphaF(0.78);
  // Inset by half a pixel so that the 1 px border falls on whole pixels and stays inside the
  // widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, 12, 12);
  if (isDown()) {
    QColor press = QorColors::textPrimary();
    press.setAlphaF(0.10);
    p.setPen(Qt::NoPen);
    p.setBrush(press);
    p.drawRoundedRect(box, 12, 12);
  }
  // The ring marks keyboard focus only, not the focus a click leaves behind.
  if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
    p.setPen(QPen(QorColors::primary(), 2));
    p.setBrush(Qt::NoBrush);
    // One pixel further in than the border, with the radius reduced by the same pixel so the
    // corners stay parallel.
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 11, 11);
  }
  const QColor ink = QorColors::textPrimary();
  const bool labelled = !text().isEmpty();
  const qreal left = labelled ? 12 : (width() - 20) / 2.0;
  drawMaterialIcon(p, QRectF(left, (height() - 20) / 2.0, 20, 20), icon_, 20, ink);
  if (labelled) {
    p.setFont(QorType::font(14, 600));
    p.setPen(ink);
    p.drawText(QRectF(left + 28, 0, width() - left - 28 - 12, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
  }
}

}  // namespace qor
