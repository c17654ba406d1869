/*
 * Draws the cockpit's status widgets: the top bar, the band and the pill that tell the radio
 * state, and a full-view message with a way back. The bar, band and pill subscribe to the
 * controller's change signal and rebuild from its current state, holding just what they need to
 * draw or to see a difference. The bar also takes a tick that refreshes the clock and data age
 * alone. Radio looks run from DsRadioStatus to a tone, and from the tone to colour and visibility;
 * the free functions near the top supply texts, symbols and colours.
 */
#include "app/features/ds_live/views/cockpit_top_bar.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/models/live_course.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kAntenna = 0xe8bf;      // settings_input_antenna
constexpr char16_t kMicOff = 0xe02b;       // mic_off
constexpr char16_t kHeadsetOff = 0xe33a;   // headset_off
constexpr char16_t kPhoneInTalk = 0xe61d;  // phone_in_talk
constexpr char16_t kWifiOff = 0xe648;      // wifi_off
constexpr char16_t kHeadsetMic = 0xe311;   // headset_mic
constexpr char16_t kSensors = 0xe51e;      // sensors
constexpr char16_t kSensorsOff = 0xe51f;   // sensors_off
constexpr char16_t kCampaign = 0xef49;     // campaign: a race call

constexpr double kFreshLimitS = 5;
constexpr int kBandGlowBlur = 16;
constexpr int kPillGlowBlur = 14;

QColor withOpacity(QColor c, double opacity) {
  // Multiplies the alpha the colour already has, so half-transparent at 0.3 becomes 0.15. The
  // clamp keeps the value in the range setAlphaF() accepts.
  c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

QFont spacedFont(int pixelSize, int weight, qreal spacing) {
  QFont f = QorType::font(pixelSize, weight);
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}

int captionSize() {
  return QorType::captionStyle().font.pixelSize();
}

QorTextLine* textLine(const QorTextStyle& style, bool tabular = false) {
  auto* line = new QorTextLine;
  line->setTextFont(style.font);
  line->setColor(style.color);
  line->setTabular(tabular);
  return line;
}

// " · " between the parts that say something.
QString joined(const QStringList& parts) {
  // Empty parts are left out first, so no separator stands alone: "A", "" and "B" give "A · B".
  QStringList said;
  for (const QString& part : parts)
    if (!part.isEmpty()) said << part;
  return said.join(QStringLiteral(" · "));
}

}  // namespace

// ---- Texts and colours -------------------------------------------------------

LiveStatusBadgeLook liveStatusBadge(LiveSourceStatus status, bool practice) {
  // Practice wins over the status, so a demo that has finished still reads PRACTICE.
  if (practice) return {QStringLiteral("PRACTICE"), QorColors::warning()};
  switch (status) {
    case LiveSourceStatus::live:
      return {QStringLiteral("LIVE"), QorColors::error()};
    case LiveSourceStatus::finished:
      return {QStringLiteral("FINISHED"), QorColors::textMuted()};
    case LiveSourceStatus::unavailable:
      return {QStringLiteral("NO DATA"), QorColors::textMuted()};
    // Both share the answer after the switch, as would a value the switch does not name.
    case LiveSourceStatus::connecting:
    case LiveSourceStatus::waiting:
      break;
  }
  return {QStringLiteral("WAITING"), QorColors::textMuted()};
}

double liveFrameAgeS(const QDateTime& frameAt, const QDateTime& now) {
  // A frame stamped ahead of the clock counts as 0 s old rather than showing a negative age.
  return double(std::max<qint64>(0, frameAt.msecsTo(now))) / 1000.0;
}

int liveFreshRiders(const LiveSnapshot& snapshot) {
  // A rider counts with a sample that is not stale; one who never sent anything is not fresh
  // either.
  return int(std::count_if(snapshot.riders.begin(), snapshot.riders.end(),
                           [](const LiveRiderState& s) { return s.sample.has_value() && !s.stale; }));
}

QString liveFreshnessLine(int fresh, int riders, double ageS) {
  // Four fresh riders of five and an age of 1.24 s give "4 of 5 · 1.2 s".
  return QString::number(fresh) + QStringLiteral(" of ") + QString::number(riders) + QStringLiteral(" · ") +
         QString::number(ageS, 'f', 1) + QStringLiteral(" s");
}

QColor liveFreshnessColor(double ageS) {
  // The limit itself is already late: 4.9 s is green, 5.0 s is the warning colour.
  return ageS < kFreshLimitS ? QorColors::success() : QorColors::warning();
}

LiveLapLine liveLapLine(LiveRaceController& controller) {
  const LiveCourse& course = controller.source().course();
  const double lead = controller.snapshot().leadM;
  // Lap and distance left are both measured from the leading distance in the snapshot, so they
  // describe the head of the race and not a particular rider.
  return {course.lapAt(lead), course.laps, liveDistanceLabel(course.lengthM - lead)};
}

char16_t dsRadioSymbol(DsRadioReason reason) {
  switch (reason) {
    case DsRadioReason::onAir:
      return kAntenna;
    case DsRadioReason::muted:
      return kMicOff;
    case DsRadioReason::deafened:
      return kHeadsetOff;
    case DsRadioReason::oneToOne:
      return kPhoneInTalk;
    case DsRadioReason::offRadio:
      return kWifiOff;
    case DsRadioReason::onRadio:
    case DsRadioReason::unknown:
      break;
  }
  return kHeadsetMic;
}

QString onAirBandText(const DsRadioStatus& status) {
  QString text = status.label();
  // A name is added just while someone else is sending. For the user's own transmission, or a
  // sender without a name, the label stands alone.
  if (status.reason == DsRadioReason::onAir && status.sender && !status.sender->me && !status.sender->name.isEmpty())
    text += QStringLiteral(" · ") + status.sender->name;
  return text;
}

// OnAirPill uses these words as its object name, so changing one changes the name the pill is
// found by.
QString dsRadioReasonKey(DsRadioReason reason) {
  switch (reason) {
    case DsRadioReason::unknown:
      return QStringLiteral("unknown");
    case DsRadioReason::muted:
      return QStringLiteral("muted");
    case DsRadioReason::deafened:
      return QStringLiteral("deafened");
    case DsRadioReason::oneToOne:
      return QStringLiteral("oneToOne");
    case DsRadioReason::offRadio:
      return QStringLiteral("offRadio");
    case DsRadioReason::onRadio:
      return QStringLiteral("onRadio");
    case DsRadioReason::onAir:
      return QStringLiteral("onAir");
  }
  return QStringLiteral("unknown");
}

// ---- LiveTopBar --------------------------------------------------------------

// The status badge: a tinted rounded box with a dot and the status word.
class LiveTopBar::Badge : public QWidget {
 public:
  Badge() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
  void set(LiveStatusBadgeLook look) {
    // rebuild() calls this on every controller change; an equal look ends here without a new
    // layout or repaint.
    if (look == look_) return;
    look_ = std::move(look);
    setAccessibleName(look_.text);
    updateGeometry();
    update();
  }
  const LiveStatusBadgeLook& look() const { return look_; }
  QSize sizeHint() const override {
    const QFontMetricsF fm(font());
    // 8 px margin, a 7 px dot and a 6 px gap put the text at 21, with 9 px after it. paintEvent()
    // uses the same numbers, so change them together.
    return QSize(int(std::ceil(8 + 7 + 6 + fm.horizontalAdvance(look_.text) + 9)), int(std::ceil(fm.height() + 8)));
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the 1 px outline falls on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withOpacity(look_.color, 0.6), 1));
    p.setBrush(withOpacity(look_.color, 0.16));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(look_.color);
    p.drawEllipse(QRectF(8, (height() - 7) / 2.0, 7, 7));
    p.setFont(font());
    p.setPen(look_.color);
    p.drawText(QRectF(8 + 7 + 6, 0, width() - 21, height()), Qt::AlignLeft | Qt::AlignVCenter, look_.text);
  }

 private:
  // Hides QWidget::font(), so measuring in sizeHint() and painting use the same bold, spaced font.
  QFont font() const { return spacedFont(captionSize(), 800, 0.8); }

  LiveStatusBadgeLook look_;
};

// The data freshness: a sensor symbol and how many riders send fresh data.
class LiveTopBar::Freshness : public QWidget {
 public:
  Freshness() { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
  void set(QString text, QColor color) {
    if (text == text_ && color == color_) return;
    // The text may change with each tick, so the layout is asked again only when the number of
    // characters differs: "9.9 s" to "10.0 s" does, "1.2 s" to "1.3 s" does not.
    const bool wider = text.size() != text_.size();
    text_ = std::move(text);
    color_ = std::move(color);
    setAccessibleName(text_);
    if (wider) updateGeometry();
    update();
  }
  const QString& text() const { return text_; }
  const QColor& color() const { return color_; }
  QSize sizeHint() const override {
    const QFontMetricsF fm(style().font);
    // A 14 px symbol and a 5 px gap put the text at 19, where paintEvent() draws it; 2 px are
    // spare.
    return QSize(int(std::ceil(14 + 5 + fm.horizontalAdvance(text_) + 2)), int(std::ceil(std::max(14.0, fm.height()))));
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawMaterialIcon(p, QRectF(0, (height() - 14) / 2.0, 14, 14), kSensors, 14, color_);
    const QorTextStyle s = style();
    p.setFont(s.font);
    p.setPen(s.color);
    p.drawText(QRectF(19, 0, width() - 19, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
  }

 private:
  // Shared by sizeHint() and paintEvent() so that both use one font. It hides QWidget::style().
  static QorTextStyle style() { return LiveStyle::number(12, QorColors::textSecondary(), std::nullopt, 600); }

  QString text_;
  QColor color_;
};

// `compact` decides which lines exist. The compact bar makes caption_ alone, the wide one title_,
// subtitle_, lap_, toGo_ and holder_. A method that touches one of these has to branch on compact_
// or test the pointer first.
LiveTopBar::LiveTopBar(LiveRaceController& controller, LiveTick* tick, bool compact, QList<QWidget*> actions,
                       QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      compact_(compact),
      badge_(new Badge),
      freshness_(new Freshness),
      clock_(textLine(LiveStyle::number(compact ? 18 : 32, std::nullopt, std::nullopt, 800), true)) {
  setObjectName(QStringLiteral("ds-live-top-bar"));
  badge_->setObjectName(QStringLiteral("ds-live-status"));
  freshness_->setObjectName(QStringLiteral("ds-live-freshness"));
  clock_->setObjectName(QStringLiteral("ds-live-clock"));
  // Passes the colour function itself, not the colour it returns now; the other lines of the bar
  // do the same.
  clock_->setColor(std::function<QColor()>(&QorColors::textPrimary));

  std::vector<ui::Item> actionItems;
  for (QWidget* action : actions) actionItems.push_back(ui::align(action, Qt::AlignVCenter));

  using namespace ui;
  if (compact_) {
    caption_ = textLine(QorType::captionStyle(QorColors::textSecondary(), 600));
    caption_->setObjectName(QStringLiteral("ds-live-caption"));
    caption_->setColor(std::function<QColor()>(&QorColors::textSecondary));
    // The caption's own width does not count in the layout, so a long race title cannot push the
    // clock out.
    caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The bottom padding is 8 px plus 1 px for the border that paintEvent() draws along the lower
    // edge.
    Row{padding(12, 8, 12, 9), gap(12),
        grow(Column{gap(4), Row{gap(8), badge_, align(freshness_, Qt::AlignVCenter), Stretch{}}, caption_}, 1),
        align(clock_, Qt::AlignVCenter), actionItems}
        .into(this);
  } else {
    title_ = textLine(QorType::headingStyle());
    title_->setObjectName(QStringLiteral("ds-live-title"));
    title_->setColor(std::function<QColor()>(&QorColors::textPrimary));
    subtitle_ = textLine(QorType::captionStyle(QorColors::textSecondary()));
    subtitle_->setObjectName(QStringLiteral("ds-live-subtitle"));
    subtitle_->setColor(std::function<QColor()>(&QorColors::textSecondary));
    // The lines never hold the bar wider (no minimum); their block takes
    // three shares of the free width to the spacer's one, and cuts its lines
    // with an ellipsis.
    for (QorTextLine* line : {title_, subtitle_}) line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    lap_ = textLine(LiveStyle::label(QorColors::textSecondary()));
    lap_->setObjectName(QStringLiteral("ds-live-lap"));
    lap_->setColor(std::function<QColor()>(&QorColors::textSecondary));
    toGo_ = textLine(LiveStyle::number(14, std::nullopt, std::nullopt, 700), true);
    toGo_->setObjectName(QStringLiteral("ds-live-to-go"));
    toGo_->setColor(std::function<QColor()>(&QorColors::textPrimary));
    holder_ = new LiveChip(QString(), QorColors::textSecondary(), false, kCampaign);
    holder_->setObjectName(QStringLiteral("ds-live-call-holder"));
    holder_->hide();
    setFixedHeight(64);
    // The single pixel of bottom padding keeps the content off the painted border. The items are
    // centred in the fixed height of 64 px.
    Row{padding(16, 0, 16, 1),
        gap(16),
        align(badge_, Qt::AlignVCenter),
        grow(Column{gap(2), Stretch{}, title_, subtitle_, Stretch{}}, 3),
        align(clock_, Qt::AlignVCenter),
        Column{gap(2), Stretch{}, lap_, toGo_, Stretch{}},
        Stretch{1},
        align(freshness_, Qt::AlignVCenter),
        align(holder_, Qt::AlignVCenter),
        actionItems}
        .into(this);
  }
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  connect(&controller, &Notifier::changed, this, [this] { rebuild(); });
  // The tick is optional. Without one, the clock and the data age move just when the controller
  // changes.
  if (tick) connect(tick, &Notifier::changed, this, [this] { onTick(); });
  // Fills the texts now, so the bar is complete before the first signal arrives.
  rebuild();
}

void LiveTopBar::rebuild() {
  // Without a controller the last texts stay as they are.
  if (!controller_) return;
  LiveRaceController& c = *controller_;
  badge_->set(liveStatusBadge(c.source().status().value(), c.practice() != nullptr));
  const LiveLapLine lap = liveLapLine(c);
  const LiveRoster& roster = c.roster();
  if (compact_) {
    caption_->setText(joined(
        {roster.title, QStringLiteral("lap %1/%2").arg(lap.lap).arg(lap.laps), lap.toGo + QStringLiteral(" to go")}));
  } else {
    title_->setText(joined({roster.teamName, roster.title}));
    subtitle_->setText(joined({roster.subtitle, c.source().course().label()}));
    lap_->setText(QStringLiteral("LAP %1/%2").arg(lap.lap).arg(lap.laps));
    toGo_->setText(lap.toGo + QStringLiteral(" to go"));
    const std::optional<RaceCallContext>& context = c.calls().context();
    // Two things may be absent, the call context and a holder within it; both come out as no
    // holder.
    const std::optional<RaceCallHolder> holder = context ? context->holder : std::nullopt;
    if (holder) holder_->set(holder->line(), holder->me ? QorColors::success() : QorColors::textSecondary());
    // Kept apart from the chip's visibility, because a child widget does not report itself visible
    // until its window is shown. holderChip() answers from this flag.
    holderWanted_ = holder.has_value();
    placeHolder();
  }
  // The clock and the freshness depend on the snapshot as well, so a controller change refreshes
  // them without waiting for a tick.
  onTick();
}

void LiveTopBar::onTick() {
  if (!controller_) return;
  const LiveRaceController& c = *controller_;
  // The cast cuts to whole seconds: 61.9 s shows as 61 until the next second is full.
  clock_->setText(LiveStyle::clock(std::chrono::duration_cast<std::chrono::seconds>(c.raceClock())));
  // The clock is never cut short: the title and the lap lines give way first.
  clock_->setMinimumWidth(clock_->sizeHint().width());
  const LiveSnapshot& snapshot = c.snapshot();
  // A sequence number of 0 stands for a snapshot without a frame. Its time has no meaning as an
  // age, so a plain text takes the place of the numbers.
  if (snapshot.seq == 0) {
    freshness_->set(QStringLiteral("No data yet"), QorColors::warning());
    return;
  }
  // The age is measured on the controller's clock, not the system's; for a practice race the two
  // can be far apart.
  const double age = liveFrameAgeS(snapshot.at, c.now());
  freshness_->set(liveFreshnessLine(liveFreshRiders(snapshot), int(c.roster().riders.size()), age),
                  liveFreshnessColor(age));
}

const LiveStatusBadgeLook& LiveTopBar::status() const {
  return badge_->look();
}
QString LiveTopBar::clockText() const {
  return clock_->text();
}
QString LiveTopBar::freshnessText() const {
  return freshness_->text();
}
QColor LiveTopBar::freshnessColor() const {
  return freshness_->color();
}
QString LiveTopBar::lapText() const {
  // The compact bar has one line for everything, so this returns the whole caption with title and
  // distance. The accessors below return an empty text there.
  return compact_ ? caption_->text() : lap_->text();
}
QString LiveTopBar::toGoText() const {
  return compact_ ? QString() : toGo_->text();
}
QString LiveTopBar::titleText() const {
  return compact_ ? QString() : title_->text();
}
QString LiveTopBar::subtitleText() const {
  return compact_ ? QString() : subtitle_->text();
}
LiveChip* LiveTopBar::holderChip() const {
  // Null in the compact bar, which has no chip, and in the wide one while nobody holds the calls.
  return holder_ && holderWanted_ ? holder_ : nullptr;
}

void LiveTopBar::placeHolder() {
  if (holder_) holder_->setVisible(holderWanted_);
}

void LiveTopBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::surface());
  // The border lies inside the widget, in the bottom pixel row that the layouts leave free.
  p.fillRect(QRect(0, height() - 1, width(), 1), QorColors::border());
}

// ---- OnAirBand ---------------------------------------------------------------

namespace {

// The strip is one status line for screen readers: its label and hint,
// with nothing inside read on its own.
class OnAirBandAccessible final : public QAccessibleWidget {
 public:
  explicit OnAirBandAccessible(OnAirBand* band) : QAccessibleWidget(band, QAccessible::StatusBar) {}
  QString text(QAccessible::Text t) const override {
    // Asks the band at the moment of reading, so no copy of the text can go out of date. Other
    // kinds of text come from the base class.
    if (t == QAccessible::Name) return static_cast<const OnAirBand*>(widget())->spokenText();
    return QAccessibleWidget::text(t);
  }
  // The three functions have to agree: no children, none to fetch and no index for one.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* onAirBandFactory(const QString& className, QObject* object) {
  // The band adds no meta-object of its own: Qt names it by its base class.
  if (className != QStringLiteral("QWidget") || !object || !object->isWidgetType()) return nullptr;
  // Other plain widgets arrive here under the same class name. Null tells Qt that this factory
  // does not serve them, and it goes on looking.
  if (auto* band = dynamic_cast<OnAirBand*>(object)) return new OnAirBandAccessible(band);
  return nullptr;
}

void installBandAccessibility() {
  // The static makes the installation run once, however many bands are created.
  static const bool installed = [] {
    QAccessible::installFactory(onAirBandFactory);
    return true;
  }();
  (void)installed;
}

// A Material symbol that can change.
class Symbol : public QWidget {
 public:
  explicit Symbol(int size) : size_(size) { setFixedSize(size, size); }
  void set(char16_t icon, const QColor& color) {
    // Nothing is repainted while symbol and colour stay the same.
    if (icon == icon_ && color == color_) return;
    icon_ = icon;
    color_ = color;
    update();
  }
  char16_t icon() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // 0 means no symbol has been set yet, and nothing is drawn.
    if (icon_) drawMaterialIcon(p, QRectF(rect()), icon_, size_, color_);
  }

 private:
  int size_;
  char16_t icon_ = 0;
  QColor color_;
};

}  // namespace

// The band's face: the tone's wash, its line below and the status row.
class OnAirBand::Strip : public QWidget {
 public:
  explicit Strip(QWidget* parent)
      : QWidget(parent),
        symbol_(new Symbol(16)),
        text_(new QorTextLine),
        caption_(new QorTextLine(QStringLiteral("Team Radio"))),
        from_(this, QorColors::surface()),
        to_(this, QorColors::surface()),
        line_(this, QorColors::border()) {
    setObjectName(QStringLiteral("hud-ds-radio"));
    // The status text takes the width that is left and does not ask for more, so a long sender
    // name cannot widen the cockpit.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QorTextStyle caption = QorType::captionStyle(QorColors::textSecondary());
    caption_->setTextFont(caption.font);
    caption_->setColor(std::function<QColor()>(&QorColors::textSecondary));
    using namespace ui;
    Row{padding(16, 0, 16, 1), gap(8), align(symbol_, Qt::AlignVCenter), grow(text_, 1), caption_}.into(this);
  }

  void present(const DsRadioStatus& status, bool animate) {
    const DsRadioTone tone = dsRadioToneOf(status);
    const QColor c = dsRadioColor(tone);
    // On air and red get a coloured wash, a strong line and heavy text; the other tones fall back
    // to the plain surface.
    const bool loud = tone == DsRadioTone::onAir || tone == DsRadioTone::red;
    const QColor from = tone == DsRadioTone::onAir ? withOpacity(c, 0.30)
                        : tone == DsRadioTone::red ? withOpacity(c, 0.22)
                                                   : QorColors::surface();
    const QColor to = tone == DsRadioTone::onAir ? withOpacity(c, 0.12)
                      : tone == DsRadioTone::red ? withOpacity(c, 0.08)
                                                 : QorColors::surface();
    const QColor line = loud ? withOpacity(c, 0.70) : QorColors::border();
    // A span of 0 makes the three colours jump to their targets. Symbol and text below switch at
    // once either way.
    const auto span = animate ? qorMotion(this, kChange) : std::chrono::milliseconds(0);
    from_.setTarget(from, span);
    to_.setTarget(to, span);
    line_.setTarget(line, span);
    symbol_->set(dsRadioSymbol(status.reason), c);
    const QString text = onAirBandText(status);
    text_->setText(text);
    // The name marks the text while someone is on air; rebuild() clears it when the band goes.
    text_->setObjectName(status.reason == DsRadioReason::onAir ? QStringLiteral("hud-on-air") : QString());
    QFont font = QorType::bodyStyle(std::nullopt, loud ? 800 : 600).font;
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    text_->setTextFont(font);
    if (loud)
      text_->setColor(std::function<QColor()>(&QorColors::textPrimary));
    else
      text_->setColor(std::function<QColor()>(&QorColors::textSecondary));
  }

  QorTextLine* text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient wash(0, 0, width(), 0);
    // The animated colours may be translucent, so they are laid over the surface first and the
    // strip paints with the finished colours.
    wash.setColorAt(0, QorColors::laidOver(from_.value(), QorColors::surface()));
    wash.setColorAt(1, QorColors::laidOver(to_.value(), QorColors::surface()));
    p.fillRect(rect(), wash);
    p.fillRect(QRect(0, height() - 1, width(), 1), line_.value());
  }

 private:
  Symbol* symbol_;
  QorTextLine* text_;
  QorTextLine* caption_;
  AnimatedValue<QColor> from_;
  AnimatedValue<QColor> to_;
  AnimatedValue<QColor> line_;
};

// height_ is the unfolded share of the band, from 0 to 1, not pixels. sizeHint() turns it into a
// height, so each animation step has to tell the layout to ask again.
OnAirBand::OnAirBand(LiveRaceController& controller, bool onlyOnAir, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      onlyOnAir_(onlyOnAir),
      strip_(new Strip(this)),
      glow_(new LiveOverpaint(kBandGlowBlur + 2, this)),
      height_(this, 0.0, [this] {
        updateGeometry();
        // The strip is hidden at the end of the fold, not at its start, so it stays visible while
        // the band closes. The test of shown_ spares a band that is just beginning to open.
        if (!shown_ && height_.value() <= 0) strip_->hide();
        glow_->update();
      }) {
  installBandAccessibility();
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  glow_->setUnder([this](QPainter& p, const QRectF& box) {
    if (!shown_ || tone() != DsRadioTone::onAir || box.height() <= 0) return;
    // The glow's strength follows the unfolding: half open gives an opacity of 0.14.
    paintBoxShadow(p, box, 0, withOpacity(dsRadioColor(DsRadioTone::onAir), 0.28 * height_.value()), QPointF(0, 0),
                   kBandGlowBlur);
  });
  setGraphicsEffect(glow_);
  strip_->hide();
  connect(&controller, &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

QString OnAirBand::text() const {
  // Empty as soon as the band is meant to go, even while the closing strip still shows its last
  // words.
  return shown_ ? strip_->text()->text() : QString();
}

QString OnAirBand::spokenText() const {
  if (!shown_) return {};
  return status_.label() + QStringLiteral(". ") + status_.hint();
}

void OnAirBand::setOnlyOnAir(bool only) {
  if (only == onlyOnAir_) return;
  onlyOnAir_ = only;
  rebuild();
}

void OnAirBand::rebuild() {
  if (!controller_) return;
  const DsRadioStatus status = controller_->dsRadio();
  const DsRadioTone tone = dsRadioToneOf(status);
  // An unknown state never shows the band. With onlyOnAir_ set, muted and the other states are
  // left out too.
  const bool show = status.reason != DsRadioReason::unknown && (!onlyOnAir_ || tone == DsRadioTone::onAir);
  // Has to be read before status_ and shown_ are replaced, since spokenText() is made from both.
  const QString spokenBefore = spokenText();
  const bool wasShown = shown_;
  status_ = status;
  shown_ = show;
  if (show) {
    // A band that comes back takes its look at once; only a shown one changes over time.
    strip_->present(status, wasShown);
    strip_->setVisible(true);
  } else {
    // What is still drawn while the band folds away no longer says anyone is on air.
    strip_->text()->setObjectName(QString());
  }
  // Asking for the target it already has is normal here, as this runs on each controller change.
  height_.setTarget(show ? 1.0 : 0.0, qorMotion(this, kChange), CubicBezier::standard());
  // Screen readers are told just when the spoken text differs; otherwise every unrelated
  // controller change would be announced.
  if (spokenText() != spokenBefore) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
  glow_->update();
}

QSize OnAirBand::sizeHint() const {
  // The clamp holds the height between nothing and the full band if the animated value leaves its
  // range.
  return {320, int(std::lround(std::clamp(height_.value(), 0.0, 1.0) * kHeight))};
}

QSize OnAirBand::minimumSizeHint() const {
  // The minimum is as high as the hint, so a tight layout cannot squash the band, while its width
  // may shrink to nothing.
  return {0, sizeHint().height()};
}

void OnAirBand::resizeEvent(QResizeEvent*) {
  // Anchored at the top: the strip keeps its height and the band cuts it.
  strip_->setGeometry(0, 0, width(), kHeight);
}

// ---- OnAirPill ---------------------------------------------------------------

namespace {
constexpr int kPillPadH = 9;
constexpr int kPillIcon = 15;
constexpr int kPillGap = 5;
constexpr int kPillHeight = 26;

QFont pillFont() {
  return spacedFont(captionSize(), 800, 0.4);
}
}  // namespace

OnAirPill::OnAirPill(LiveRaceController& controller, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      label_(new QorTextLine(QString(), this)),
      glow_(new LiveOverpaint(kPillGlowBlur + 2, this)),
      fade_(this, 1.0, [this] {
        // The outgoing face is needed until the fade is complete; afterwards paintEvent() draws
        // the current one alone.
        if (fade_.value() >= 1) previous_.reset();
        label_->setColor(withOpacity(QorColors::textPrimary(), fade_.value()));
        update();
        glow_->update();
      }) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  label_->setTextFont(pillFont());
  label_->setColor(QorColors::textPrimary());
  glow_->setUnder([this](QPainter& p, const QRectF& box) {
    if (!shown_) return;
    const auto glowOf = [&](DsRadioReason reason, double share) {
      if (reason != DsRadioReason::onAir || share <= 0) return;
      paintBoxShadow(p, box, kPillHeight / 2.0, withOpacity(dsRadioColor(DsRadioTone::onAir), 0.35 * share),
                     QPointF(0, 0), kPillGlowBlur);
    };
    // The two glows share one strength during a fade. At 0.25 a new on-air face glows with 0.35 *
    // 0.25 = 0.0875, while an old one would keep 0.2625.
    glowOf(face_.reason, fade_.value());
    if (previous_) glowOf(previous_->reason, 1 - fade_.value());
  });
  setGraphicsEffect(glow_);
  connect(&controller, &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

QString OnAirPill::labelText() const {
  return shown_ ? label_->text() : QString();
}

void OnAirPill::rebuild() {
  if (!controller_) return;
  const DsRadioStatus status = controller_->dsRadio();
  const DsRadioTone tone = dsRadioToneOf(status);
  // Unlike the band, the pill has no quiet look: any tone but on air and red makes it disappear.
  const bool show = tone == DsRadioTone::onAir || tone == DsRadioTone::red;
  const bool wasShown = shown_;
  // Copied before face_ is overwritten, as it may become the face that fades out.
  const Face before = face_;
  status_ = status;
  shown_ = show;
  if (!show) {
    setObjectName(QStringLiteral("off"));
    setPlainToolTip(this, QString());
    setAccessibleName(QString());
    // Both faces are forgotten, so a pill that returns later does not fade from a state long past.
    previous_.reset();
    face_ = {};
    label_->hide();
    updateGeometry();
    update();
    return;
  }
  setObjectName(dsRadioReasonKey(status.reason));
  setPlainToolTip(this, status.hint());
  setAccessibleName(status.label());
  face_ = {status.reason, status.label()};
  label_->setText(face_.label);
  label_->setObjectName(status.reason == DsRadioReason::onAir ? QStringLiteral("ds-live-on-air")
                                                              : QStringLiteral("ds-live-ds-radio"));
  label_->show();
  // A fade needs a visible old face and another reason. When just the label changes, the text is
  // swapped in place.
  if (wasShown && before.reason != face_.reason) {
    previous_ = before;
    // Set back to 0 first, so a change in the middle of a running fade starts a full new one.
    fade_.jumpTo(0);
    fade_.setTarget(1.0, qorMotion(this, kFade), CubicBezier::linear());
  } else if (!wasShown) {
    // A pill that appears takes its full look at once, with nothing to fade from.
    fade_.jumpTo(1);
  }
  // When neither branch above ran, the fade callback has no cause to run, so the colour is set
  // here as well.
  label_->setColor(withOpacity(QorColors::textPrimary(), fade_.value()));
  updateGeometry();
  // A new label can leave the pill's width unchanged, and then no resize event would place it.
  placeLabel();
  update();
}

int OnAirPill::faceWidth(const Face& face) const {
  const QFontMetricsF fm(pillFont());
  // 9 + 15 + 5 px up to the text, 9 px after it and 1 px spare: a 50 px label gives 89.
  return int(std::ceil(kPillPadH + kPillIcon + kPillGap + fm.horizontalAdvance(face.label) + kPillPadH + 1));
}

QSize OnAirPill::sizeHint() const {
  // Without a size the hidden pill takes no width of its own in the row, though the widget itself
  // is not hidden.
  if (!shown_) return {0, 0};
  return {faceWidth(face_), kPillHeight};
}

void OnAirPill::placeLabel() {
  const int x = kPillPadH + kPillIcon + kPillGap;
  // Starts at 29, where paintFace() draws the old text, so the words do not shift in a fade. At a
  // width of 89 the label gets 51 px; a pill narrower than its padding gives 0, not a negative
  // width.
  label_->setGeometry(x, 0, std::max(0, width() - x - kPillPadH + 1), height());
}

void OnAirPill::resizeEvent(QResizeEvent*) {
  placeLabel();
}

void OnAirPill::paintFace(QPainter& p, const Face& face, double opacity, bool withText) const {
  if (opacity <= 0) return;
  const QColor c = dsRadioColor(dsRadioToneOf(face.reason));
  // During a fade the old face may be wider than the pill, which already has the size of the new
  // one, so it is cut to the widget.
  const QRectF box = QRectF(0, 0, std::min(width(), faceWidth(face)), height()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withOpacity(c, 0.8 * opacity), 1));
  p.setBrush(withOpacity(c, 0.18 * opacity));
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  drawMaterialIcon(p, QRectF(kPillPadH, (height() - kPillIcon) / 2.0, kPillIcon, kPillIcon), dsRadioSymbol(face.reason),
                   kPillIcon, withOpacity(c, opacity));
  if (withText) {
    p.setFont(pillFont());
    p.setPen(withOpacity(QorColors::textPrimary(), opacity));
    const int x = kPillPadH + kPillIcon + kPillGap;
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, face.label);
  }
}

void OnAirPill::paintEvent(QPaintEvent*) {
  if (!shown_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double t = std::clamp(fade_.value(), 0.0, 1.0);
  // The face going out is painted whole; the new one's text is the label.
  if (previous_) paintFace(p, *previous_, 1 - t, true);
  // The opacities of the two faces add up to 1. The new text is left out because label_ draws it,
  // and painting it here too would double it.
  paintFace(p, face_, t, false);
}

// ---- Message -----------------------------------------------------------------

Message::Message(QString title, QString detail, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), detail_(std::move(detail)) {
  setObjectName(QStringLiteral("ds-live-message"));
  auto* symbol = new Symbol(40);
  symbol->set(kSensorsOff, QorColors::textMuted());
  symbol->setObjectName(QStringLiteral("ds-live-message-symbol"));

  auto* heading = new QLabel(title_);
  heading->setObjectName(QStringLiteral("ds-live-message-title"));
  // Plain text keeps Qt from reading markup in a title or detail that happens to contain tags.
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setAlignment(Qt::AlignCenter);
  QorType::headingStyle().applyTo(heading);

  // Stays null for an empty detail. The item list below is then empty, and the column gets neither
  // a blank label nor its gap.
  QLabel* body = nullptr;
  if (!detail_.isEmpty()) {
    body = new QLabel(detail_);
    body->setObjectName(QStringLiteral("ds-live-message-detail"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    QorType::bodyStyle(QorColors::textSecondary()).applyTo(body);
  }

  QPushButton* back =
      qorButton(QStringLiteral("Back"), QStringLiteral("ds-live-message-back"), QorButtonKind::outlined);
  // At least 44 px each way, so the button is easy to hit by touch; a larger minimum width of its
  // own is kept.
  back->setMinimumSize(std::max(44, back->minimumWidth()), 44);
  connect(back, &QPushButton::clicked, this, [this] { leave(); });

  std::vector<ui::Item> detailItem;
  if (body) detailItem.emplace_back(body);
  using namespace ui;
  Column{padding(24), gap(12),    Stretch{}, align(symbol, Qt::AlignHCenter),
         heading,     detailItem, Space{8},  align(back, Qt::AlignHCenter),
         Stretch{}}
      .into(this);
}

void Message::leave() {
  leaveLiveView(this);
}

void leaveLiveView(const QWidget* from) {
  // Looks up the router from the given widget and names "/" as the place to go when it cannot pop.
  // Outside a router nothing happens.
  if (routing::Router* router = routing::Router::of(from)) router->popOr(QStringLiteral("/"));
}

void Message::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Fills the whole area, so whatever lies behind the message does not show through.
  p.fillRect(rect(), QorColors::background());
}

}  // namespace qor
