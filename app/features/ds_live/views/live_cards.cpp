/*
 * Builds the cards that lead from the rest of the app into the live race views: the way in, the
 * consent switch and the summaries kept after a race. provideLiveCards() registers factories that
 * return null where a card has no place. The share and summary cards each own a state object,
 * start its load in the constructor and redraw from it in apply() when it signals a change. Their
 * widgets show what the state holds, not what was clicked, so a change has to go through the
 * state. The cards check dsLiveEnabled() as well as the factories do, because they can also be
 * constructed directly.
 */
#include "app/features/ds_live/views/live_cards.h"

#include "app/core/feature/live_card_slots.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/views/live_components.h"
#include "app/features/ds_live/views/live_style.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace qor {

namespace {

constexpr char16_t kDashboard = 0xe871;
constexpr char16_t kSpeed = 0xe9e4;

constexpr int kTrackWidth = 40;
constexpr int kTrackHeight = 24;

// The colour set here is a fixed value. Callers whose line must follow a palette switch replace it
// afterwards with a function. An empty key leaves the line without an object name.
QorTextLine* textLine(const QString& text, const QorTextStyle& style, const QString& key = {}) {
  auto* line = new QorTextLine(text);
  line->setTextFont(style.font);
  line->setColor(style.color);
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

QorTextLine* labelLine(const QString& text, const QString& key = {}) {
  auto* line = textLine(text, LiveStyle::label(), key);
  // Read from the palette each paint: a palette switch needs no rebuild.
  line->setColor([] { return LiveStyle::label().color; });
  return line;
}

// The line between two summaries, in the palette's colour at each paint.
class SummaryRule : public QWidget {
 public:
  SummaryRule() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

QString n(int value) {
  return QString::number(value);
}

}  // namespace

QString livePracticeRoute(bool staff) {
  return staff ? QStringLiteral("/race-live/practice") : QStringLiteral("/race-live/practice/rider");
}

// --- entry card ---------------------------------------------------------------

LiveEntryCard::LiveEntryCard(RaceDayKind kind, QString raceId, bool staff, bool inLineup, Open open, QWidget* parent)
    : QWidget(parent), open_(std::move(open)) {
  setObjectName(QStringLiteral("race-day-live"));
  using namespace ui;
  const QString text =
      staff ? QStringLiteral(
                  "Every rider on the road, gaps, energy and alerts — with the call pad. Best on a second "
                  "screen beside Zwift.")
            : QStringLiteral("Your numbers, your gap, the team on the route and the DS’s calls in big type.");
  // The order of appending is the order on screen. Staff outside the line-up get cockpit and
  // practice, a rider of the line-up gets the own view and practice, and staff who also ride get
  // all three.
  QList<QPushButton*> buttons;
  if (staff) {
    QPushButton* cockpit = qorButton(QStringLiteral("Open the live cockpit"), QStringLiteral("race-day-open-cockpit"),
                                     QorButtonKind::filled, QorButtonTone::accent, kDashboard);
    // Worked out now and captured by value, because kind and raceId are constructor parameters
    // that are gone by the time of a click.
    const QString route = raceLiveRoute(kind, raceId);
    connect(cockpit, &QPushButton::clicked, this, [this, route] { push(route); });
    buttons.append(cockpit);
  }
  if (inLineup) {
    QPushButton* hud =
        qorButton(QStringLiteral("Open my live view"), QStringLiteral("race-day-open-hud"),
                  staff ? QorButtonKind::outlined : QorButtonKind::filled, QorButtonTone::accent, kSpeed);
    const QString route = raceLiveRoute(kind, raceId, true);
    connect(hud, &QPushButton::clicked, this, [this, route] { push(route); });
    buttons.append(hud);
  }
  QPushButton* practice =
      qorButton(QStringLiteral("Practice on a demo race"), QStringLiteral("race-day-practice"), QorButtonKind::text);
  const QString practiceRoute = livePracticeRoute(staff);
  connect(practice, &QPushButton::clicked, this, [this, practiceRoute] { push(practiceRoute); });
  buttons.append(practice);
  std::vector<Item> row;
  for (QPushButton* button : buttons) {
    // The minimum applies in both directions, so a button with a short label is still wide enough
    // to tap.
    button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    row.push_back(Item(button));
  }

  auto* content =
      Column{gap(QorSpace::s8), labelLine(QStringLiteral("LIVE RACE VIEW")),
             qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("race-day-live-text")),
             Space{QorSpace::s4}, Wrap{gap(QorSpace::s8), std::move(row)}}
          .widget();
  Column{new QorCard(content)}.into(this);
  // An explicit hide stays in force when the parent is shown later, so the card does not reappear
  // with its page.
  if (!dsLiveEnabled()) setVisible(false);
}

void LiveEntryCard::push(const QString& route) {
  // The callback takes precedence over the router. The router is looked up at the click rather
  // than in the constructor, since the card may not yet have its place in the widget tree there.
  // With neither of them the click does nothing.
  if (open_) {
    open_(route);
    return;
  }
  if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(route));
}

// --- switch row ---------------------------------------------------------------

LiveSwitch::LiveSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  // The width is 40 + 8 = 48 px. The track is painted against the right edge, and the remaining 8
  // px to its left still belong to the clickable area.
  setFixedSize(kTrackWidth + 8, QorSize::tapTarget);
}

void LiveSwitch::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // paintEvent() dims a disabled switch, so its picture depends on the enabled state and has to be
  // drawn again.
  if (event->type() == QEvent::EnabledChange) update();
}

void LiveSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) p.setOpacity(0.45);
  // The half pixel taken off on all sides lets the 1 px outline fall on whole pixels. In the 48 px
  // wide widget the track then runs from x = 8.5 to 47.5 and is 23 px high.
  const QRectF track = QRectF(width() - kTrackWidth, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight)
                           .adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = track.height() / 2;
  // The fill of a filled button: the switch is on in the same colour as the card's main action.
  const QColor on = QorStyles::button(QorButtonKind::filled).background;
  p.setPen(isChecked() ? QPen(on, 1) : QPen(QorColors::border(), 1));
  p.setBrush(isChecked() ? on : QorColors::surfaceLight());
  p.drawRoundedRect(track, radius, radius);
  // With a 23 px track the knob is 17 px wide and keeps 3 px to the edge. Its left side is at 8.5
  // + 3 = 11.5 when off and at 47.5 - 3 - 17 = 27.5 when on.
  const double knob = track.height() - 6;
  const double x = isChecked() ? track.right() - 3 - knob : track.left() + 3;
  p.setPen(Qt::NoPen);
  p.setBrush(isChecked() ? QColor(Qt::white) : QorColors::textMuted());
  p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
  if (hasFocus()) {
    p.setOpacity(1);
    p.setPen(QPen(qorWithOpacity(on, 0.6), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track.adjusted(-3, -3, 3, 3), radius + 3, radius + 3);
  }
}

LiveSwitchRow::LiveSwitchRow(const QString& title, const QString& explanation, QWidget* parent)
    : QWidget(parent), switch_(new LiveSwitch) {
  using namespace ui;
  // The title and explanation are drawn by separate labels, so the switch needs its own copy for a
  // screen reader to announce.
  switch_->setAccessibleName(title);
  switch_->setAccessibleDescription(explanation);
  setCursor(Qt::PointingHandCursor);
  Row{padding(0, QorSpace::s4, 0, QorSpace::s4), gap(QorSpace::s16),
      grow(Column{gap(QorSpace::s4), qorFlowLabel(title, QorType::bodyStyle(std::nullopt, 600)),
                  qorFlowLabel(explanation, QorType::captionStyle(QorColors::textSecondary(), 500))}
               .widget()),
      align(switch_, Qt::AlignVCenter)}
      .into(this);
}

void LiveSwitchRow::mouseReleaseEvent(QMouseEvent* event) {
  // The whole row is the switch's tap target.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && switch_->isEnabled())
    switch_->click();
  QWidget::mouseReleaseEvent(event);
}

// --- share card ---------------------------------------------------------------

QString LiveShareCard::title() {
  return QStringLiteral("Share live race numbers with my team");
}

QString LiveShareCard::explanation() {
  return QStringLiteral(
      "During a race your DS, captain and road captain see your power, W/kg, heart rate, cadence and draft. We keep "
      "one summary per race for 12 months. Off by default; switch it off any time.");
}

LiveShareCard::LiveShareCard(DsLiveApi* api, QWidget* parent) : QWidget(parent), state_(api) {
  setObjectName(QStringLiteral("live-share"));
  using namespace ui;
  row_ = new LiveSwitchRow(title(), explanation());
  row_->setObjectName(QStringLiteral("live-share-row"));
  switch_ = row_->button();
  switch_->setObjectName(QStringLiteral("live-share-switch"));
  // Listens to clicked and not to toggled: apply() calls setChecked(), which emits toggled, and a
  // save would then follow from merely showing the stored value.
  connect(switch_, &QAbstractButton::clicked, this, [this] { flip(); });
  note_ =
      textLine(QString(), QorType::captionStyle(QorColors::textSecondary(), 500), QStringLiteral("live-share-note"));
  note_->setColor([] { return QorColors::legible(QorColors::error()); });
  retry_ = qorButton(QStringLiteral("Retry"), QStringLiteral("live-share-retry"), QorButtonKind::text);
  // Runs the same load as the constructor. The outcome comes back through the state's changed
  // signal and apply(), so nothing waits for the task here.
  connect(retry_, &QPushButton::clicked, this, [this] { startDetached(state_.load()); });
  auto* content = Column{gap(QorSpace::s4), row_, Row{gap(QorSpace::s8), grow(note_), retry_}}.widget();
  Column{new QorCard(content)}.into(this);
  connect(&state_, &Notifier::changed, this, [this] { apply(); });
  // Puts the widgets in step with the state as it is before any load, since no signal has arrived
  // yet.
  apply();
  // Returning here also skips the load, so nothing is read while the live views are off.
  if (!dsLiveEnabled()) {
    setVisible(false);
    return;
  }
  startDetached(state_.load());
}

void LiveShareCard::flip() {
  // The dereference of share() below needs a value, and canSave() is the check made for it. When
  // saving is not possible, apply() merely brings the switch back in line with the state. With
  // share() true, the position asked for is false.
  if (!state_.canSave()) {
    apply();
    return;
  }
  startDetached(save(QPointer<LiveShareCard>(this), !*state_.share()));
}

// Static and given a QPointer, because the card can be deleted while the coroutine is suspended. A
// member coroutine would resume with a dangling this.
QCoro::Task<> LiveShareCard::save(QPointer<LiveShareCard> self, bool wanted) {
  // The message goes to the page the switch stood on, even when the card has gone by then.
  QPointer<QWidget> page(self->window());
  // self is used without a check up to this point only. After the co_await it may be null and has
  // to be tested before use.
  QCoro::Task<std::optional<QString>> saving = self->state_.set(wanted);
  const std::optional<QString> failed = co_await std::move(saving);
  if (failed && page) showSnackBar(page, *failed);
  // Runs after success and failure alike, so a failed save leaves the switch showing the value the
  // state still holds.
  if (self) self->apply();
}

void LiveShareCard::apply() {
  // An unset value means that no choice is known. The switch then shows off, and canSave() decides
  // whether it can be used.
  const std::optional<bool>& share = state_.share();
  switch_->setChecked(share.value_or(false));
  switch_->setEnabled(state_.canSave());
  // A load error counts only while no value is known. With share() set the note and Retry stay
  // hidden, even if loadError() holds a text. This test also guards the dereference in the next
  // line.
  const bool failed = !share && state_.loadError();
  note_->setText(failed ? *state_.loadError() : QString());
  note_->setVisible(failed);
  retry_->setVisible(failed);
}

// --- summary row --------------------------------------------------------------

std::optional<QString> liveSummaryTitle(const LiveRaceSummary& s, bool showName) {
  // Position 3 and the name "Ann" give "P3 · Ann" in the team view and "P3" in the own view. A
  // missing or blank name gives "P3 · Rider". Trimming serves the test for blank alone: a real
  // name is shown as it came.
  const QString place = s.finishPos ? QStringLiteral("P") + n(*s.finishPos) : QString();
  if (!showName) return s.finishPos ? std::optional<QString>(place) : std::nullopt;
  const QString name = s.name && !s.name->trimmed().isEmpty() ? *s.name : QStringLiteral("Rider");
  return s.finishPos ? place + QStringLiteral(" · ") + name : name;
}

QList<std::pair<QString, QString>> liveSummaryFigures(const LiveRaceSummary& s) {
  QList<std::pair<QString, QString>> out;
  // Tests for presence, not for zero: a stored 0 appears as "0 W", while a missing value leaves
  // the figure out.
  const auto watts = [&out](const char* label, const std::optional<int>& value) {
    if (value) out.append({QString::fromLatin1(label), n(*value) + QStringLiteral(" W")});
  };
  watts("AVG", s.avgW);
  watts("NP", s.npW);
  watts("MAX", s.maxW);
  // The average decides whether the figure appears, so a maximum without an average is dropped. An
  // average of 152 with a maximum of 178 reads "152 / 178".
  if (s.avgHr)
    out.append({QStringLiteral("HR"), n(*s.avgHr) + (s.maxHr ? QStringLiteral(" / ") + n(*s.maxHr) : QString())});
  if (s.avgCadence) out.append({QStringLiteral("CAD"), n(*s.avgCadence)});
  if (s.wbalMinPct) out.append({QStringLiteral("W′ LOW"), n(*s.wbalMinPct) + QStringLiteral(" %")});
  return out;
}

SummaryRow::SummaryRow(const LiveRaceSummary& summary, bool showName, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("live-summary-row"));
  using namespace ui;
  const std::optional<QString> title = liveSummaryTitle(summary, showName);
  std::vector<Item> figures;
  for (const auto& [label, value] : liveSummaryFigures(summary)) {
    auto* number = textLine(value, LiveStyle::number(14), QStringLiteral("live-summary-") + label);
    number->setTabular(true);
    number->setColor(&QorColors::textPrimary);
    figures.push_back(Item(Column{gap(2), labelLine(label), number}.widget()));
  }
  QWidget* zones = nullptr;
  // The loop below reads exactly five entries and the bar takes a five-slot array, so a list of
  // another length gets no bar rather than a partial one.
  if (summary.zoneS.size() == 5) {
    auto* bar = new LiveZoneBar;
    bar->setObjectName(QStringLiteral("live-summary-zones"));
    std::array<double, 5> seconds{};
    for (int i = 0; i < 5; ++i) seconds[size_t(i)] = summary.zoneS[i];
    bar->setSeconds(seconds);
    auto* caption = textLine(summary.powerZones() ? QStringLiteral("Power zones") : QStringLiteral("Heart-rate zones"),
                             QorType::captionStyle(QorColors::textMuted(), 500), QStringLiteral("live-summary-basis"));
    // Passing the function instead of its result lets the colour follow a palette switch, as
    // labelLine() does.
    caption->setColor(&QorColors::textMuted);
    zones = Column{gap(QorSpace::s4), bar, caption}.widget();
  }
  QorTextLine* heading = nullptr;
  if (title) {
    heading = textLine(*title, QorType::bodyStyle(std::nullopt, 700), QStringLiteral("live-summary-title"));
    heading->setColor(&QorColors::textPrimary);
  }
  QWidget* figureRow = nullptr;
  // Without figures this stays null, so that the column gets no empty entry with a gap around it.
  if (!figures.empty()) figureRow = Wrap{gap(QorSpace::s16, QorSpace::s8), std::move(figures)}.widget();
  Column{gap(QorSpace::s8), when(heading != nullptr, Item(heading)), when(figureRow != nullptr, Item(figureRow)),
         when(zones != nullptr, Item(zones))}
      .into(this);
}

// --- summary card -------------------------------------------------------------

LiveSummaryCard::LiveSummaryCard(bool mine, QString raceKind, QString raceId, LiveSummaryApi* api, QWidget* parent)
    : QWidget(parent), mine_(mine), state_(mine, std::move(raceKind), std::move(raceId), api) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  setVisible(false);
  // Connected before the load starts, so that a result cannot arrive unnoticed.
  connect(&state_, &Notifier::changed, this, [this] { apply(); });
  apply();
  if (dsLiveEnabled()) startDetached(state_.load());
}

bool LiveSummaryCard::event(QEvent* event) {
  // Completes what setShown() put off. Qt also hides a widget when its parent changes, so the
  // wanted visibility has to be applied again after a move.
  if (event->type() == QEvent::ParentChange && parentWidget()) setVisible(shown_);
  return QWidget::event(event);
}

void LiveSummaryCard::setShown(bool shown) {
  shown_ = shown;
  // Showing a widget without a parent would open it as a window. Hiding has no such effect and is
  // done at once, while a wish to show waits in shown_ for the parent.
  if (!shown || parentWidget()) setVisible(shown);
}

void LiveSummaryCard::apply() {
  using namespace ui;
  const std::optional<QList<LiveRaceSummary>>& summaries = state_.summaries();
  // A failed read leaves the card hidden, as a race without summaries does.
  const bool listed = summaries && !summaries->isEmpty();
  if (body_) {
    // deleteLater() takes effect once control is back in the event loop. Hiding first takes the
    // old body out of the layout at once, so it is not seen together with its replacement.
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  // Set before the early return, so a hidden card can be found by its name too.
  setObjectName(mine_ ? QStringLiteral("live-summary-me") : QStringLiteral("live-summary-team"));
  if (!dsLiveEnabled() || !listed) {
    setShown(false);
    return;
  }
  std::vector<Item> items;
  items.push_back(
      Item(labelLine(mine_ ? QStringLiteral("YOUR RACE · LIVE DATA") : QStringLiteral("THE RACE · LIVE DATA"))));
  bool first = true;
  for (const LiveRaceSummary& summary : *summaries) {
    // The rule goes before each summary but the first: three summaries get two rules and none
    // trails at the end.
    if (!first) items.push_back(Item(new SummaryRule));
    first = false;
    items.push_back(Item(new SummaryRow(summary, !mine_)));
  }
  items.push_back(Item(qorFlowLabel(QStringLiteral("Only riders who share live race numbers are listed."),
                                    QorType::captionStyle(QorColors::textMuted(), 500),
                                    QStringLiteral("live-summary-note"))));
  body_ = new QorCard(Column{gap(QorSpace::s12), std::move(items)}.widget());
  layout()->addWidget(body_);
  // Comes last, so the card becomes visible with its new body already in the layout.
  setShown(true);
}

// --- slots --------------------------------------------------------------------

void provideLiveCards() {
  LiveCardSlots& slots_ = LiveCardSlots::instance();
  // The live switch is checked when a card is requested, not when the slots are filled. A race
  // kind that raceDayKindFromName() does not recognise gives no card, nor does a user who can
  // neither call nor ride.
  slots_.setEntryCard([](const LiveEntryCardRequest& r) -> QWidget* {
    const std::optional<RaceDayKind> kind = raceDayKindFromName(r.raceKind);
    if (!dsLiveEnabled() || !kind || (!r.canCall && !r.inLineup)) return nullptr;
    return new LiveEntryCard(*kind, r.raceId, r.canCall, r.inLineup);
  });
  slots_.setSummaryCard([](const LiveSummaryCardRequest& r) -> QWidget* {
    if (!dsLiveEnabled()) return nullptr;
    return new LiveSummaryCard(r.mine, r.raceKind, r.raceId);
  });
  slots_.setShareCard([]() -> QWidget* {
    if (!dsLiveEnabled()) return nullptr;
    return new LiveShareCard;
  });
}

}  // namespace qor
