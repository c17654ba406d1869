/*
 * Gives a rider a live view of his own race: figures, energy, position, course, job, calls and a
 * way to answer an open call. A change in the controller runs refresh(), which reads the rider and
 * the open call, hands them to the sections and ends in arrange(), which lays the sections out for
 * the window's shape and the open call. Ticks take a shorter path and renew the clock text.
 * Answers from the keyboard or the takeover meet in answer(), which runs asynchronously and
 * refreshes again when done. The sections stay alive throughout; arrange() replaces just the
 * layout that holds them.
 */
#include "app/features/ds_live/views/rider_live_hud.h"

#include "app/core/lineups/race_role.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/cockpit_top_bar.h"
#include "app/features/ds_live/views/live_key_focus.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/live_ticker.h"
#include "app/features/ds_live/views/radio_badge.h"
#include "app/features/ds_live/views/rider_position_card.h"
#include "app/features/ds_live/views/rider_takeover.h"
#include "lib/ui/layout/layout_builder.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kVolumeOn = 0xe050;      // "volume_up"
constexpr char16_t kVolumeOff = 0xe04f;     // "volume_off"
constexpr char16_t kBatterySaver = 0xefde;  // "battery_saver"
constexpr char16_t kBattery = 0xe1a4;       // "battery_full"
constexpr char16_t kClose = 0xe5cd;
constexpr char16_t kSchedule = 0xe8b5;
constexpr char16_t kCheck = 0xe5ca;

// A flat card of the kit around a section.
class CardBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration card = qorCardDecoration();
    // The card fills the whole widget, which leaves no room around it for a shadow.
    card.shadowColor = Qt::transparent;
    paintCard(p, QRectF(rect()), card);
  }
};

// The battery saver's dimming: the view as if drawn at 82 % over the
// background, for the price of one translucent fill on top.
class Dimmer : public QWidget {
 public:
  // The veil lies over the whole view; without this attribute it would swallow the clicks meant
  // for the buttons beneath.
  explicit Dimmer(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor veil = QorColors::background();
    // The complement of the 82 %: 0.18 of background over 0.82 of the view.
    veil.setAlphaF(0.18);
    p.fillRect(rect(), veil);
  }
};

// A line whose colour is read from the active palette each time it paints.
QorTextLine* textLine(const QFont& font, std::function<QColor()> color, const QString& text = {}) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  return line;
}

QorTextLine* labelLine(const QString& text) {
  return textLine(
      LiveStyle::label().font, [] { return QorColors::textMuted(); }, text);
}

// The style made here fixes its palette colour at creation, which is why the sections set the
// style again in their set() methods.
LiveNumber* number(int size, int decimals, std::optional<int> weight = 700, QString suffix = {}) {
  return new LiveNumber(LiveStyle::number(size, std::nullopt, std::nullopt, weight), decimals, QString(),
                        std::move(suffix));
}

// The sample's own W/kg wins over the computed one. Otherwise 280 W at 70 kg gives 4.0; a missing
// power, or a weight that is missing or not above 0, gives none.
std::optional<double> wkgNow(const LiveRiderState& me) {
  if (!me.sample) return std::nullopt;
  if (me.sample->wkg) return me.sample->wkg;
  if (me.sample->w && me.rider.weightKg && *me.rider.weightKg > 0) return *me.sample->w / *me.rider.weightKg;
  return std::nullopt;
}

// A heart rate of 171 with a maximum of 190 gives 0.9. The check on the maximum also prevents a
// division by zero. The result may exceed 1 when the rate passes the stored maximum.
std::optional<double> heartFraction(const LiveRiderState& me) {
  if (!me.sample || !me.sample->hr || !me.rider.hrMax || *me.rider.hrMax < 1) return std::nullopt;
  return double(*me.sample->hr) / *me.rider.hrMax;
}

}  // namespace

// The two flags are independent. At a height of 800 the width must exceed 920 to count as
// landscape, so a square window is portrait. A height of exactly 480 is not short.
RiderHudShape RiderHudShape::of(const QSize& size) {
  return {size.width() > 1.15 * size.height(), size.height() < 480};
}

// While on air, a muted member still reads "Speaking", whereas a deafened one keeps "Deafened". An
// unknown, unlinked or absent member gets the invitation "Join".
QString riderRadioLabel(const std::optional<RadioMemberState>& state) {
  if (!state) return QStringLiteral("Join");
  switch (state->state) {
    case RadioState::onRadio:
      if (state->onAir) return QStringLiteral("Speaking");
      if (state->oneToOne) return QStringLiteral("In Radio 1:1");
      return QStringLiteral("On radio");
    case RadioState::muted:
      return state->onAir ? QStringLiteral("Speaking") : QStringLiteral("Muted");
    case RadioState::deafened:
      return QStringLiteral("Deafened");
    case RadioState::notLinked:
    case RadioState::offRadio:
      break;
  }
  return QStringLiteral("Join");
}

QString riderDistanceLine(LiveRaceController& controller, bool shortView) {
  const std::optional<LiveRiderState> me = controller.me();
  // Without a sample of his own the rider sees the leader's distance, so the line has a value
  // before his data arrives.
  const double at = me && me->sample ? me->sample->d : controller.snapshot().leadM;
  const LiveCourse& course = controller.source().course();
  // Past the finish the remainder would turn negative, so it stops at 0. On a course of 40000 m a
  // rider at 31500 m has 8500 m left.
  QString line = liveDistanceLabel(std::max(0.0, course.lengthM - at)) + QStringLiteral(" to go");
  if (shortView)
    line +=
        QStringLiteral(" · lap ") + QString::number(course.lapAt(at)) + QLatin1Char('/') + QString::number(course.laps);
  return line;
}

// W/kg now with its 30 s average and power, then heart rate and cadence.
class RiderLiveHud::Numbers : public QWidget {
 public:
  Numbers() {
    main_ = new CardBox;
    wkg_ = number(48, 1, 800);
    avg_ = number(32, 1);
    power_ = number(14, 0, 600, QStringLiteral(" W"));
    power_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    avg_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* avgLabel = labelLine(QStringLiteral("30 S"));
    avgLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    using namespace ui;
    Row{padding(16, 12, 16, 12), gap(12), grow(Column{gap(2), labelLine(QStringLiteral("W/KG NOW")), grow(wkg_, 1)}, 1),
        Column{gap(2), avgLabel, avg_, power_, Stretch{}}}
        .into(main_);
    // Each cell needs its value, and its extra if it has one, before build() runs, because build()
    // lays out what is set at that moment.
    heart_ = new Cell;
    heart_->value = number(32, 0);
    heart_->extra = number(18, 0, 600, QStringLiteral("%"));
    cadence_ = new Cell;
    cadence_->value = number(32, 0, 700, QStringLiteral(" rpm"));
    heart_->build(QStringLiteral("HEART RATE"));
    cadence_->build(QStringLiteral("CADENCE"));
    Column{gap(8), grow(main_, 1), Row{gap(8), grow(heart_, 1), grow(cadence_, 1)}}.into(this);
  }

  // `big` picks the larger heights and `fill` lets the main card grow with the view. refresh()
  // sets `fill` in landscape, and `big` in landscape or while no call is open.
  void set(const std::optional<LiveRiderState>& me, bool big, bool fill) {
    // Without `fill`, minimum and maximum are equal and fix the height at 144 when big and 104
    // otherwise. With `fill` the card may grow to 340.
    main_->setMinimumHeight((big ? 104 : 64) + 40);
    main_->setMaximumHeight(fill ? 300 + 40 : (big ? 104 : 64) + 40);
    setSizePolicy(QSizePolicy::Preferred, fill ? QSizePolicy::Expanding : QSizePolicy::Maximum);
    heart_->setFixedHeight(big ? 84 : 72);
    cadence_->setFixedHeight(big ? 84 : 72);
    const bool attacking = me && me->attackSince;
    // Styles are read again on every pass: the palette may have changed.
    wkg_->setStyle(LiveStyle::number(48, attacking ? QorColors::primary() : QorColors::textPrimary(), 1.0, 800));
    avg_->setStyle(LiveStyle::number(32));
    power_->setStyle(LiveStyle::number(14, QorColors::textSecondary(), std::nullopt, 600));
    heart_->extra->setStyle(LiveStyle::number(18, QorColors::textSecondary(), std::nullopt, 600));
    cadence_->value->setStyle(LiveStyle::number(32));
    wkg_->setValue(me ? wkgNow(*me) : std::nullopt);
    avg_->setValue(me ? me->avgWkg30 : std::nullopt);
    const std::optional<int> w = me && me->sample ? me->sample->w : std::nullopt;
    power_->setVisible(w.has_value());
    power_->setValue(w ? std::optional<double>(*w) : std::nullopt);

    const std::optional<double> fraction = me ? heartFraction(*me) : std::nullopt;
    const std::optional<int> zone = me ? me->zoneNow() : std::nullopt;
    // The tint needs both the zone and the share of maximum. With either missing, the cell falls
    // back to the plain card colours and the figure to the primary text colour.
    const std::optional<QColor> band = zone && fraction ? std::optional<QColor>(LiveStyle::zone(*zone)) : std::nullopt;
    heart_->label->setText(fraction
                               ? QStringLiteral("HR · ZONE ") + (zone ? QString::number(*zone) : QStringLiteral("—"))
                               : QStringLiteral("HEART RATE"));
    heart_->band = band;
    heart_->value->setStyle(LiveStyle::number(32, band, std::nullopt, 700));
    const std::optional<int> hr = me && me->sample ? me->sample->hr : std::nullopt;
    heart_->value->setValue(hr ? std::optional<double>(*hr) : std::nullopt);
    heart_->extra->setVisible(fraction.has_value());
    // Rounded to a whole percentage first: a fraction of 0.896 becomes 90.
    heart_->extra->setValue(fraction ? std::optional<double>(std::round(*fraction * 100)) : std::nullopt);
    const std::optional<int> cad = me && me->sample ? me->sample->cad : std::nullopt;
    cadence_->value->setValue(cad ? std::optional<double>(*cad) : std::nullopt);
    // `band` is a plain field, so changing it triggers no repaint by itself.
    heart_->update();
  }

  QString heartLabel() const { return heart_->label->text(); }

 private:
  // A labelled figure in a rounded box, tinted by a zone's colour when it has one.
  class Cell : public QWidget {
   public:
    // Call it once, after `value` is set. The cadence cell has no extra, and the conditions then
    // leave out both the extra and the space before it.
    void build(const QString& text) {
      label = labelLine(text);
      using namespace ui;
      Column{padding(12, 8, 12, 8), gap(2), label,
             Row{gap(0), value, when(extra != nullptr, Item(Space{8})), when(extra != nullptr, extra), Stretch{}},
             Stretch{}}
          .into(this);
    }
    QorTextLine* label = nullptr;
    LiveNumber* value = nullptr;
    LiveNumber* extra = nullptr;
    std::optional<QColor> band;

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      QColor fill = band ? *band : QorColors::cardBg();
      QColor edge = band ? *band : QorColors::cardBorder();
      if (band) {
        fill.setAlphaF(0.14);
        edge.setAlphaF(0.6);
      }
      p.setPen(QPen(edge, 1));
      p.setBrush(fill);
      // The half-pixel inset puts the 1 px outline on pixel centres and keeps its full width
      // inside the widget.
      p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
  };

  CardBox* main_;
  LiveNumber* wkg_;
  LiveNumber* avg_;
  LiveNumber* power_;
  Cell* heart_;
  Cell* cadence_;
};

// The W′ energy left.
class RiderLiveHud::Energy : public CardBox {
 public:
  Energy() {
    label_ = labelLine(QStringLiteral("ENERGY · W′ EST."));
    pct_ = number(18, 0, 700, QStringLiteral(" %"));
    pct_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar_ = new LiveEnergyBar(16);
    using namespace ui;
    Column{padding(16, 12, 16, 12), gap(8), Row{grow(label_, 1), pct_}, bar_}.into(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  }
  // Without a rider the label keeps the estimate wording and figure and bar get no value.
  void set(const std::optional<LiveRiderState>& me) {
    label_->setText(!me || me->wEstimated ? QStringLiteral("ENERGY · W′ EST.") : QStringLiteral("ENERGY · W′"));
    // Despite its name the value is used as a fraction: 0.25 shows as 25 % in the warning colour.
    const std::optional<double> f = me ? me->wBalPct() : std::nullopt;
    pct_->setStyle(LiveStyle::number(18, f ? std::optional<QColor>(LiveStyle::energy(*f)) : std::nullopt));
    pct_->setValue(f ? std::optional<double>(*f * 100) : std::nullopt);
    bar_->setFraction(f);
  }
  QString label() const { return label_->text(); }

 private:
  QorTextLine* label_;
  LiveNumber* pct_;
  LiveEnergyBar* bar_;
};

// The rider's job for the day.
class RiderLiveHud::Role : public CardBox {
 public:
  Role() { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); }
  // False when the viewer has no rider in the roster: then there is no card.
  bool set(const LiveRaceController& controller) {
    const std::optional<QString>& rk = controller.meRk();
    const std::optional<LiveRosterRider> rider = rk ? controller.roster().byRk(*rk) : std::nullopt;
    if (!rider) return false;
    // refresh() comes here on every pass; an unchanged rider keeps his widgets instead of having
    // them rebuilt.
    if (rider_ == rider) return true;
    rider_ = rider;
    // A widget holds one layout at a time, so the old one must go before the new one is installed.
    // Deleting a layout does not delete the widgets it arranged, hence the separate step for the
    // children.
    delete layout();
    // Direct children are enough, as each deletes its own descendants. A recursive list would
    // still name those descendants after they were gone.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    const QString role =
        (rider->role ? raceRoleLabel(*rider->role) : QStringLiteral("Rider")) + QStringLiteral(" · your job");
    auto* job = textLine(
        QorType::bodyStyle(std::nullopt, 600).font, [] { return QorColors::textPrimary(); },
        rider->instructions.value_or(QStringLiteral("No instruction from the DS")));
    using namespace ui;
    Column{padding(16, 12, 16, 12), gap(6),
           Row{gap(8), new LiveRiderAvatar(*rider, QorColors::primary(), 26, false), grow(labelLine(role), 1)}, job}
        .into(this);
    return true;
  }

 private:
  std::optional<LiveRosterRider> rider_;
};

// The latest calls of the race, newest first.
class RiderLiveHud::Feed : public CardBox {
 public:
  Feed() {
    rows_ = new QWidget;
    using namespace ui;
    Column{padding(16, 12, 16, 12), gap(8), labelLine(QStringLiteral("CALLS")), rows_}.into(this);
    // Installs an empty column so that set() finds a layout on rows_ from its first call.
    Column{gap(6)}.into(rows_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  }
  // Rebuilds the rows from scratch and returns what they read, one "text | ending" per row, or the
  // single line "No calls yet".
  QStringList set(LiveRaceController& controller, int count) {
    QLayout* column = rows_->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
      // takeAt() hands over the item but not the widget's lifetime, so both are deleted, the
      // widget first because it is reached through the item.
      delete item->widget();
      delete item;
    }
    QStringList texts;
    const RaceCallFeedState& feed = controller.calls().state();
    const std::optional<RaceCallContext>& context = controller.calls().context();
    for (const RaceCallEvent& call : feed.events()) {
      // Handovers are passed over before the count is checked, so they use up none of the rows.
      if (call.handover()) continue;
      if (texts.size() >= count) break;
      auto* row = new QWidget;
      auto* text = textLine(
          QorType::font(14, 700), [] { return QorColors::textPrimary(); }, call.text);
      // With its width hint ignored, a long call text gives way to the ending instead of widening
      // the card.
      text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      QString end;
      QWidget* tail = nullptr;
      // A call meant for this rider ends in his own answer, or "answer" in the warning colour
      // while he owes one. Other calls end in the last part of their footer.
      if (context && call.isForMe(context->meRk, context->meInLineup)) {
        const std::optional<RaceCallAnswer> mine = feed.myAnswer(call.id, context->meRk);
        const QColor tone =
            !mine ? QorColors::warning() : (*mine == RaceCallAnswer::roger ? QorColors::success() : QorColors::error());
        end = mine ? raceCallAnswerLabel(*mine) : QStringLiteral("answer");
        auto* mark = textLine(
            QorType::captionStyle(std::nullopt, 800).font, [tone] { return tone; }, end);
        auto* icon = new QorTextLine;
        // Without the icon font the icon line stays empty and the words beside it still carry the
        // answer.
        if (const std::optional<QFont> font = materialIconFont(14)) {
          icon->setTextFont(*font);
          icon->setColor(tone);
          icon->setText(QString(QChar(mine ? kCheck : kSchedule)));
        }
        tail = ui::Row{ui::gap(4), icon, mark}.widget();
      } else {
        const QString footer = call.footer();
        // Section -1 is the last part: "a · b · c" yields "c", and a footer without a separator is
        // taken whole.
        end = footer.section(QStringLiteral(" · "), -1);
        tail = textLine(
            LiveStyle::number(12, std::nullopt, std::nullopt, 600).font, [] { return QorColors::textMuted(); }, end);
      }
      ui::Row{ui::gap(8), ui::grow(text, 1), tail}.into(row);
      column->addWidget(row);
      row->show();  // at once, not on the layout's next turn
      texts.append(call.text + QStringLiteral(" | ") + end);
    }
    if (texts.isEmpty()) {
      column->addWidget(textLine(
          QorType::captionStyle().font, [] { return QorColors::textMuted(); }, QStringLiteral("No calls yet")));
      texts.append(QStringLiteral("No calls yet"));
    }
    return texts;
  }

 private:
  QWidget* rows_;
};

RiderLiveHud::RiderLiveHud(LiveRaceController& controller, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), controller_(&controller), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("rider-hud"));
  // Key events reach a widget that has focus, and the answer keys are handled in keyPressEvent().
  setFocusPolicy(Qt::StrongFocus);
  // Promises Qt that paintEvent() covers every pixel, so the background is not cleared first.
  // paintEvent() must go on filling the whole rect, or stale pixels would show.
  setAttribute(Qt::WA_OpaquePaintEvent);
  buildTicker();
  // Passing `this` as context ends the connection with the view, so the lambda cannot run on a
  // deleted object.
  connect(&controller, &Notifier::changed, this, [this] { refresh(); });
  connect(&LiveRadioSounds::instance().riderRadio(), &Notifier::changed, this, [this] { refresh(); });
  setFocus();
  keepKeysWhenActivated(this);
}

RiderLiveHud::~RiderLiveHud() = default;

void RiderLiveHud::buildTicker() {
  // LiveTicker calls the builder inside its constructor, so buildContent() runs before ticker_ is
  // assigned and must not use it.
  ticker_ = new LiveTicker(
      *controller_, [this](LiveTick& tick) { return buildContent(tick); }, saver_, this);
  // The view takes the room it is given and arranges itself for it; its
  // sections never hold the window open.
  ui::Column{ui::grow(ticker_, 1)}.into(this)->setSizeConstraint(QLayout::SetNoConstraint);
  // Created after the ticker and therefore stacked above it. It belongs to no layout;
  // resizeEvent() sizes it by hand.
  dimmer_ = new Dimmer(this);
  dimmer_->hide();
  refresh();
}

QWidget* RiderLiveHud::buildContent(LiveTick& tick) {
  tick_ = &tick;
  content_ = new QWidget;
  body_ = new QWidget;
  takeover_ = new Takeover([this](RaceCallAnswer a) { answer(a); }, false);
  numbers_ = new Numbers;
  energy_ = new Energy;
  position_ = new RiderPositionCard;
  LiveRouteProfileOptions options;
  options.leadM = 420;
  options.dotSize = 9;
  options.highlightRk = controller_->meRk();
  options.spanScale = 0.8;
  profile_ = new LivePanel(QStringLiteral("Course"), new LiveRouteProfile(*controller_, &tick, options), nullptr, true);
  role_ = new Role;
  feed_ = new Feed;
  // body_ becomes the parent before any layout exists. arrange() can then leave a section out
  // without it losing its owner or turning into a window of its own.
  for (QWidget* w : std::initializer_list<QWidget*>{takeover_, numbers_, energy_, position_, profile_, role_, feed_})
    w->setParent(body_);
  // Must follow the creation of takeover_, which onlyOnAirNow() asks for an open call.
  onAir_ = new OnAirBand(*controller_, onlyOnAirNow());
  ui::Column{ui::gap(0), buildHeader(), onAir_, ui::grow(body_, 1)}.into(content_);
  // A tick renews the clock text and nothing else here; the other sections wait for refresh(),
  // which keeps the per-frame work small.
  connect(&tick, &Notifier::changed, this, [this] { updateClock(); });
  return content_;
}

QWidget* RiderLiveHud::buildHeader() {
  auto* header = new CardBox;
  status_ = new LiveChip(QStringLiteral("WAITING"), QorColors::textMuted(), true);
  clock_ = textLine(
      LiveStyle::number(18, std::nullopt, std::nullopt, 800).font, [] { return QorColors::textPrimary(); },
      QStringLiteral("0:00"));
  // Digits of equal width keep the clock from shifting as it counts.
  clock_->setTabular(true);
  distance_ = textLine(QorType::captionStyle(std::nullopt, 600).font, [] { return QorColors::textSecondary(); });
  // The distance takes whatever width the other header items leave, and its own text does not push
  // them out.
  distance_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A text button that holds the badge and the words; it has no action.
  radio_ = qorButton(QString(), QStringLiteral("hud-radio"), QorButtonKind::text);
  radioBadge_ = new RadioBadge(std::nullopt, 16);
  radioLabel_ = textLine(
      QorType::bodyStyle(std::nullopt, 600).font, [] { return QorColors::textSecondary(); }, QStringLiteral("Join"));
  ui::Row{ui::padding(6, 0, 8, 0), ui::gap(4), radioBadge_, radioLabel_}.into(radio_);
  sounds_ = qorButton(QString(), QStringLiteral("hud-radio-sounds"), QorButtonKind::text, QorButtonTone::accent,
                      kVolumeOn, 20);
  // The click just flips the setting. Its notifier, connected in the constructor, runs refresh(),
  // which changes the icon and tooltip.
  connect(sounds_, &QPushButton::clicked, this, [] {
    LiveRadioSounds& sounds = LiveRadioSounds::instance();
    sounds.setRiderRadio(!sounds.riderRadio().value());
  });
  saverButton_ =
      qorButton(QString(), QStringLiteral("hud-saver"), QorButtonKind::text, QorButtonTone::accent, kBattery, 20);
  connect(saverButton_, &QPushButton::clicked, this, [this] { toggleSaver(); });
  auto* close =
      qorButton(QString(), QStringLiteral("hud-close"), QorButtonKind::text, QorButtonTone::accent, kClose, 20);
  close->setToolTip(QStringLiteral("Close"));
  connect(close, &QPushButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });
  using namespace ui;
  Row{padding(12, 6, 8, 6), gap(10), status_, clock_, grow(distance_, 1), radio_, sounds_, saverButton_, close}.into(
      header);
  return header;
}

// Safe to repeat, as each pass sets the full state again. It runs on controller, sound and palette
// changes, on a new shape, on the saver switch and around an answer.
void RiderLiveHud::refresh() {
  if (!controller_ || !content_) return;
  LiveRaceController& c = *controller_;
  const std::optional<LiveRiderState> me = c.me();
  const std::optional<RaceCallEvent> open = c.openCallForMe();

  // Header.
  if (c.practice())
    status_->set(QStringLiteral("PRACTICE"), QorColors::warning());
  else if (c.source().status().value() == LiveSourceStatus::live)
    status_->set(QStringLiteral("LIVE"), QorColors::error());
  else
    status_->set(QStringLiteral("WAITING"), QorColors::textMuted());
  distance_->setText(riderDistanceLine(c, shape_.shortView));
  const std::optional<QString>& rk = c.meRk();
  const std::optional<RadioMemberState> member = rk ? c.radio().presence().value().of(*rk) : std::nullopt;
  radioBadge_->setState(member);
  radioLabel_->setText(riderRadioLabel(member));
  // A push button computes its size from its own text and icon and ignores a layout placed inside
  // it. The width has to be taken from that layout after each change of the label.
  radio_->setMinimumWidth(radio_->layout()->sizeHint().width());
  // Muted and deafened members are still on the radio; the other states, and an unknown one, get
  // the invitation to join.
  const bool onRadio = member && (member->state == RadioState::onRadio || member->state == RadioState::muted ||
                                  member->state == RadioState::deafened);
  radio_->setToolTip(onRadio ? QStringLiteral("You are on Team Radio") : QStringLiteral("Join Team Radio"));
  const bool soundsOn = LiveRadioSounds::instance().riderRadio().value();
  setMaterialButtonIcon(sounds_, soundsOn ? kVolumeOn : kVolumeOff, 20,
                        soundsOn ? QorColors::textSecondary() : QorColors::textMuted());
  sounds_->setToolTip(soundsOn ? QStringLiteral("Radio sounds on (the DS on air)")
                               : QStringLiteral("Radio sounds off"));
  setMaterialButtonIcon(saverButton_, saver_ ? kBatterySaver : kBattery, 20,
                        saver_ ? QorColors::success() : QorColors::textSecondary());
  saverButton_->setToolTip(saver_ ? QStringLiteral("Battery saver on (30 fps, dimmer)")
                                  : QStringLiteral("Battery saver"));
  updateClock();

  // Sections.
  takeover_->setCall(open);
  const bool callOpen = open.has_value();
  numbers_->set(me, shape_.landscape || !callOpen, shape_.landscape);
  energy_->set(me);
  position_->set(c);
  const QString course = me && me->next ? me->next->line() : QStringLiteral("Course");
  // The shown title is compared in upper case, so an unchanged title is not set again on each
  // pass.
  if (profile_->shownTitle() != course.toUpper()) profile_->setTitle(course);
  const bool hasRole = role_->set(c);
  // The property carries the result over to arrange(), which decides from it whether the role card
  // gets a place.
  role_->setProperty("qorHasRole", hasRole);
  // Three calls fit in a landscape view that is not short; the other shapes show just the latest.
  feedTexts_ = feed_->set(c, shape_.landscape && !shape_.shortView ? 3 : 1);
  arrange();
}

// Places the sections for the shape and whether a call is open; only a
// change of either moves them.
void RiderLiveHud::arrange() {
  const bool callOpen = takeover_->call().has_value();
  // In portrait an open call takes the room: the band stays only while the DS is on air.
  onAir_->setOnlyOnAir(onlyOnAirNow());
  // refresh() ends here often, while shape and open call rarely change, so most passes leave the
  // layout untouched.
  if (arrangedShape_ == shape_ && arrangedCallOpen_ == callOpen) return;
  arrangedShape_ = shape_;
  arrangedCallOpen_ = callOpen;
  // Removes the arrangement but not the sections, which remain children of body_ and go into the
  // next layout.
  delete body_->layout();
  const bool hasRole = role_->property("qorHasRole").toBool();
  const bool s = shape_.shortView;
  using namespace ui;
  bool roleShown = false, feedShown = false, profileShown = true, takeoverShown = true;
  if (!shape_.landscape) {
    // In portrait an open call removes the role card and the feed, while figures, energy, position
    // and course stay below the takeover.
    roleShown = !callOpen && hasRole;
    feedShown = !callOpen;
    Column{padding(12),
           gap(10),
           takeover_,
           numbers_,
           energy_,
           position_,
           grow(profile_, 1),
           when(roleShown, role_),
           when(feedShown, feed_)}
        .into(body_);
  } else {
    roleShown = !s && hasRole;
    feedShown = !callOpen;
    // A short landscape view with an open call gives up the course profile, and a stretch at the
    // end of the column takes the spare height instead.
    profileShown = !(s && callOpen);
    takeoverShown = callOpen;
    // The two columns share the width 5 to 6, the figures on the left and the race on the right.
    Row{padding(12), gap(12), grow(Column{gap(10), grow(numbers_, 1), energy_, when(roleShown, role_)}, 5),
        grow(Column{gap(10), when(takeoverShown, takeover_), position_, when(profileShown, grow(profile_, 1)),
                    when(feedShown, feed_), when(s && callOpen, Item(Stretch{}))},
             6)}
        .into(body_);
  }
  // A section outside the layout is still a child of body_ and would keep its old place on screen,
  // so visibility is set to match the layout.
  role_->setVisible(roleShown);
  feed_->setVisible(feedShown);
  profile_->setVisible(profileShown);
  takeover_->setVisible(takeoverShown);
  // In portrait takeoverShown is true even without an open call, so the takeover is handed its
  // current call again after being made visible.
  if (takeoverShown) takeover_->setCall(takeover_->call());
}

bool RiderLiveHud::onlyOnAirNow() const {
  return !shape_.landscape && takeover_ && takeover_->call().has_value();
}

void RiderLiveHud::updateClock() {
  if (!controller_ || !clock_) return;
  // The cast cuts off the fraction, so 61.9 seconds read "01:01" until the full second is reached.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(controller_->raceClock());
  const QString text = LiveStyle::clock(seconds);
  // Ticks come many times a second, but the text changes once a second, and the comparison skips
  // the rest.
  if (clock_->text() != text) clock_->setText(text);
}

// The coroutine lambda captures nothing and takes its data as parameters, because parameters are
// copied into the coroutine frame. Captures would live in the temporary lambda and be gone after
// the first suspension.
void RiderLiveHud::answer(RaceCallAnswer a) {
  // The task runs on its own; the view re-reads the open call when it ends.
  [](QPointer<RiderLiveHud> self, QPointer<LiveRaceController> c, RaceCallAnswer a) -> QCoro::Task<> {
    co_await answerOpenCall(c, a, self.data());
    // The view may be closed while the answer is under way; the QPointer is then null and the
    // refresh is skipped.
    if (self) self->refresh();
  }(this, controller_, a);
  // Runs as soon as the coroutine first suspends or ends, so the view need not wait for the result
  // to redraw.
  refresh();
}

void RiderLiveHud::toggleSaver() {
  saver_ = !saver_;
  // Listeners of the tick now hear every second frame, while the controller is still ticked on
  // each one, so race time does not slow down.
  ticker_->setHalfRate(saver_);
  dimmer_->setVisible(saver_);
  dimmer_->raise();
  refresh();
}

void RiderLiveHud::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Text lines read their colour while painting, but figures, the status chip and the button icons
  // were given theirs, so they need a new pass.
  if (event->type() == QEvent::PaletteChange) refresh();
}

void RiderLiveHud::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<RaceCallAnswer> a = riderAnswerForKey(*event)) {
    answer(*a);
    event->accept();
    return;
  }
  // Keys that are no answer go on to the base class, which leaves them to the parent widgets.
  QWidget::keyPressEvent(event);
}

void RiderLiveHud::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dimmer_->setGeometry(rect());
  const RiderHudShape next = RiderHudShape::of(size());
  // Resizing within the same shape needs no refresh; the layouts follow the new size by
  // themselves.
  if (next == shape_) return;
  shape_ = next;
  refresh();
}

void RiderLiveHud::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::background());
}

// This and the text getters below return an empty string as long as their section has not been
// built.
QString RiderLiveHud::statusText() const {
  return status_ ? status_->label() : QString();
}
QString RiderLiveHud::clockText() const {
  return clock_ ? clock_->text() : QString();
}
QString RiderLiveHud::distanceText() const {
  return distance_ ? distance_->text() : QString();
}
QString RiderLiveHud::energyLabel() const {
  return energy_ ? energy_->label() : QString();
}
QString RiderLiveHud::heartLabel() const {
  return numbers_ ? numbers_->heartLabel() : QString();
}

}  // namespace qor
