/*
 * Lays out the live race screen for the window's width, as phone, tablet or desktop, and keeps it
 * in step with the controller. arrange() builds the top bar and the body, arrangeBody() puts slots
 * and empty lists into the body, and refresh() fills them; a controller change then runs refresh()
 * alone. The sync methods compare before they replace, so views that still fit survive an update.
 * Each starts by testing a pointer that is null when the current layout lacks its part. Taps and
 * keys go to the controller, whose change signal brings the result back here.
 */
#include "app/features/ds_live/views/ds_live_cockpit.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/views/alerts_panel.h"
#include "app/features/ds_live/views/cockpit_top_bar.h"
#include "app/features/ds_live/views/comms_panel.h"
#include "app/features/ds_live/views/live_alert_card.h"
#include "app/features/ds_live/views/live_call_pad.h"
#include "app/features/ds_live/views/live_key_focus.h"
#include "app/features/ds_live/views/live_rider_row.h"
#include "app/features/ds_live/views/live_style.h"
#include "app/features/ds_live/views/live_ticker.h"
#include "app/features/ds_live/views/radio_badge.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

constexpr char16_t kCar = 0xe531;        // directions_car
constexpr char16_t kClose = 0xe5cd;      // close
constexpr char16_t kVolumeOn = 0xe050;   // volume_up
constexpr char16_t kVolumeOff = 0xe04f;  // volume_off
constexpr char16_t kCall = 0xef49;       // campaign, the calls' symbol across the live views

constexpr int kPadding = 16;
constexpr int kGap = 12;
// Fixed widths of the right column; the left one gets the rest. At 1400 wide, the narrowest
// desktop, that is 1400 - 400 - 3 * 16 = 952, counting both outer paddings and the gap between the
// columns.
constexpr int kTabletSide = 372;
constexpr int kDesktopSide = 400;

const QString kPracticeRadioNotice = QStringLiteral("Practice mode: Team Radio opens on Discord in a real race.");

QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  return line;
}

QPushButton* iconButton(const QString& key, char16_t icon, const QString& tip, QObject* context,
                        std::function<void()> run) {
  QPushButton* button = qorButton(QString(), key, QorButtonKind::text, QorButtonTone::accent, icon, 20);
  setMaterialButtonIcon(button, icon, 20, QorColors::textSecondary());
  button->setToolTip(tip);
  // The connection ends with `context` as well as with the button, so `run` may use the context
  // without checking that it is still there.
  QObject::connect(button, &QPushButton::clicked, context, [run = std::move(run)] {
    if (run) run();
  });
  return button;
}

// A key's label as one character, lower-cased: none for the keys whose
// label is a name (Escape, F1, the arrows, Shift) and for the keypad's,
// whose labels name the pad ("Numpad 1").
std::optional<QString> oneCharacterLabel(const QKeyEvent& event) {
  const int key = event.key();
  // Qt numbers its named keys from Key_Escape upwards, while the codes below are the Unicode
  // values of the characters. Key_F is 0x46, "F", and comes out as "f".
  if (key <= 0 || key >= Qt::Key_Escape || (event.modifiers() & Qt::KeypadModifier)) return std::nullopt;
  const char32_t code = char32_t(key);
  // A character beyond the 16-bit range takes two QChars here, so a caller that reads at(0) has to
  // check the size first.
  return QString::fromUcs4(&code, 1).toLower();
}

// Replaces what `slot` shows by `next` (or by nothing); the old view goes
// on the next turn of the event loop, as it may be the one that asked.
void replaceIn(QWidget* slot, QWidget* old, QWidget* next) {
  if (old) {
    slot->layout()->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  if (next) {
    // Added before it is shown: the layout gives it a parent, and a widget shown without one would
    // open as a window of its own.
    slot->layout()->addWidget(next);
    next->show();
  }
}

// The layout has to be there from the start, as replaceIn() uses slot->layout() without a test.
QWidget* slotWidget(const QString& key) {
  auto* slot = new QWidget;
  slot->setObjectName(key);
  auto* column = new QVBoxLayout(slot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return slot;
}

// The left column fills the height it is given, and scrolls where its
// panels need more than the window has, rather than overlapping.
QWidget* leftScroll(QWidget* column) {
  QScrollArea* scroll = ui::seeThroughScroll(column);
  scroll->setObjectName(QStringLiteral("ds-live-left-column"));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return scroll;
}

// What a comms panel shows, to tell whether a new build would look any different.
QStringList commsLook(const LiveCommsPanel& panel) {
  QStringList look;
  // The name alone would miss a rider going on air, which changes just the colour. The buttons are
  // not compared; what switches them on is practice, and that changes the route line too.
  for (const auto& [name, color] : panel.members()) look << name + color.name(QColor::HexArgb);
  look << panel.silentText() << panel.routeText();
  if (const LiveChip* chip = panel.chip()) look << chip->label() + chip->color().name(QColor::HexArgb);
  // No meta-object of its own: qobject_cast would take any widget for it.
  for (const QWidget* w : panel.findChildren<QWidget*>())
    if (const auto* freshness = dynamic_cast<const RadioFreshness*>(w)) look << freshness->text();
  return look;
}

}  // namespace

// Both limits belong to the wider layout: 1400 is desktop and 1399 tablet, 600 is tablet and 599
// phone.
CockpitLayout cockpitLayoutFor(int width) {
  if (width >= 1400) return CockpitLayout::desktop;
  if (width >= 600) return CockpitLayout::tablet;
  return CockpitLayout::phone;
}

// The leader is the rider with the largest `d` among those with a sample. The test is strict, so
// the first in the list wins a tie: with 900, 1200 and 1200 it is the second rider. Without
// samples, or when the leader has no next landmark, the result is empty and refresh() hides the
// label.
QString cockpitLeaderLandmark(const LiveSnapshot& snapshot) {
  const LiveRiderState* leader = nullptr;
  for (const LiveRiderState& state : snapshot.riders) {
    if (!state.sample) continue;
    if (!leader || state.sample->d > leader->sample->d) leader = &state;
  }
  return leader && leader->next ? leader->next->line() : QString();
}

// The cockpit's ground: the palette's background under every layout.
class DsLiveCockpit::Backdrop : public QWidget {
 public:
  Backdrop() {
    setObjectName(QStringLiteral("ds-live-cockpit-content"));
    // Tells Qt not to clear the area before painting, so paintEvent() has to cover the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::background());
  }
};

namespace {

// The phone's bottom bar: the surface colour under a border line.
class BottomBar : public QWidget {
 public:
  BottomBar() { setObjectName(QStringLiteral("ds-live-bottom-bar")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surface());
    // Drawn after the surface, which would otherwise cover it.
    p.fillRect(QRect(0, 0, width(), 1), QorColors::border());
  }
};

}  // namespace

DsLiveCockpit::DsLiveCockpit(LiveRaceController& controller, std::function<void()> onTeamCar,
                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), controller_(&controller), onTeamCar_(std::move(onTeamCar)), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("ds-live-cockpit"));
  setFocusPolicy(Qt::StrongFocus);
  // The ticker calls buildContent() for the widget it shows. arrange() below needs that content
  // and returns without doing anything while it is missing.
  ticker_ = new LiveTicker(
      controller, [this](LiveTick& tick) { return buildContent(tick); }, false, this);
  // The cockpit takes the room it is given and arranges itself for it; its
  // panels never hold the window open.
  ui::Column{ui::grow(ticker_, 1)}.into(this)->setSizeConstraint(QLayout::SetNoConstraint);
  // Set before arrange(), which reads it. Later resizes rebuild only when the width crosses into
  // another layout.
  layout_ = cockpitLayoutFor(width());
  arrange();
  // With `this` as context both connections end with the cockpit.
  connect(&controller, &Notifier::changed, this, [this] { refresh(); });
  connect(&LiveRadioSounds::instance().dsRadio(), &Notifier::changed, this, [this] { showRadioSounds(); });
  keepKeysWhenActivated(this);
}

DsLiveCockpit::~DsLiveCockpit() = default;

// Hands the ticker an empty ground that arrange() fills. The tick is kept as a pointer because the
// top bar, the gap ladder and the course profile need it again each time they are rebuilt.
QWidget* DsLiveCockpit::buildContent(LiveTick& tick) {
  tick_ = &tick;
  content_ = new Backdrop;
  return content_;
}

// ---- Arrangement -------------------------------------------------------------

void DsLiveCockpit::arrange() {
  if (!content_ || !controller_) return;
  clearBody();
  // A widget takes a new layout only once the old one is gone. Deleting a layout leaves its
  // widgets as children, so the loop below removes those itself.
  delete content_->layout();
  for (QWidget* old : content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    old->hide();
    // Deleted later, not at once, as the rebuild may have been started by an event one of them is
    // still handling.
    old->deleteLater();
  }
  soundButtons_.clear();
  topBar_ = nullptr;
  body_ = nullptr;

  const bool phone = layout_ == CockpitLayout::phone;
  // The bar's actions include the sound button, so soundButtons_ has to be cleared before this
  // line.
  topBar_ = new LiveTopBar(*controller_, tick_, phone, barActions(phone));
  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("ds-live-panels"));
  // Lets eventFilter() see the height the body really gets, which decides between the short and
  // the full tablet arrangement.
  body_->installEventFilter(this);
  using namespace ui;
  Column{gap(0), topBar_, phone ? Item(new OnAirBand(*controller_, false)) : Item(),
         grow(body_, 1)}
      .into(content_);
  // The tablet's panels area is what is left under its bar of fixed height.
  short_ = layout_ == CockpitLayout::tablet && height() - topBar_->sizeHint().height() < kShortBelow;
  // Set before arrangeBody(), whose closing refresh() returns at once while this is false.
  arranged_ = true;
  arrangeBody();
  // Comes last because the phone's sound button is made in arrangeBody(), and new buttons start
  // with the "on" symbol whatever the setting is.
  showRadioSounds();
}

// Forgets the body's views before they go: they are deleted on a later turn of the event loop, and
// until then a sync method must not find them through these pointers.
void DsLiveCockpit::clearBody() {
  rowsColumn_ = nullptr;
  rows_.clear();
  tilesRow_ = nullptr;
  tiles_.clear();
  ladderCaption_ = nullptr;
  landmark_ = nullptr;
  commsSlot_ = nullptr;
  comms_ = nullptr;
  alertsSlot_ = nullptr;
  alerts_ = nullptr;
  // Without this syncAlerts() would see unchanged alerts after a rebuild and leave the new slot
  // empty.
  alertsShown_.reset();
  phoneAlertSlot_ = nullptr;
  phoneAlert_ = nullptr;
  lastCall_ = nullptr;
  lastAnswers_ = nullptr;
  noCalls_ = nullptr;
  openPad_ = nullptr;
  if (!body_) return;
  delete body_->layout();
  for (QWidget* old : body_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    old->hide();
    old->deleteLater();
  }
}

// Builds the panels for layout_ and short_ and leaves the top bar alone, so a change in height
// does not rebuild the bar.
void DsLiveCockpit::arrangeBody() {
  if (!body_ || !controller_) return;
  clearBody();
  LiveRaceController& c = *controller_;
  const auto onWord = [this](const RaceCallWord& w) { word(w); };
  using namespace ui;
  switch (layout_) {
    case CockpitLayout::phone: {
      phoneAlertSlot_ = slotWidget(QStringLiteral("ds-live-first-alert"));
      LivePanel* course = profilePanel(false, 8, 0.75);
      course->setFixedHeight(176);
      LivePanel* gaps = ladderPanel(true, true);
      gaps->setFixedHeight(116);
      auto* list = new QWidget;
      // rows() returns a panel with an empty list here; the refresh() at the end adds the riders.
      // The stretch takes the height left under them.
      Column{padding(kGap), gap(kGap), phoneAlertSlot_, course, gaps, rows(false, false), Stretch{}}.into(list);
      QScrollArea* scroll = seeThroughScroll(list);
      scroll->setObjectName(QStringLiteral("ds-live-phone-list"));
      scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      Column{gap(0), grow(scroll, 1), phoneBottomBar()}.into(body_);
      break;
    }
    case CockpitLayout::tablet: {
      const bool s = short_;
      LivePanel* course = profilePanel(false, 10, 1.3);
      // A short window stretches the course to the height the column has free.
      if (!s) course->setFixedHeight(196);
      LivePanel* gaps = ladderPanel(true, false);
      gaps->setFixedHeight(s ? 100 : 112);
      // Only one item takes the spare height: the course in a short window, the closing stretch in
      // a taller one.
      auto* left =
          Column{gap(kGap), s ? grow(course, 1) : Item(course), gaps, rows(true, s), when(!s, Stretch{})}.widget();
      // In a short window the slot stays null, so syncComms() does nothing, and the call pad drops
      // its targets to save height as well.
      if (!s) commsSlot_ = slotWidget(QStringLiteral("ds-live-comms-slot"));
      alertsSlot_ = slotWidget(QStringLiteral("ds-live-alerts-slot"));
      alertsMax_ = 2;
      alertsLog_ = false;
      auto* pad = new LiveCallPad(c, onWord, LiveCallPadOptions{.showTargets = !s, .showKeys = false});
      auto* right = Column{gap(kGap), when(!s, commsSlot_), grow(alertsSlot_, 1), pad}.widget();
      right->setFixedWidth(kTabletSide);
      left->setObjectName(QStringLiteral("ds-live-left-column"));
      Row{padding(kPadding), gap(kPadding), grow(left, 1), right}.into(body_);
      break;
    }
    case CockpitLayout::desktop: {
      LivePanel* course = profilePanel(true);
      course->setFixedHeight(316);
      LivePanel* gaps = ladderPanel(false, false);
      gaps->setFixedHeight(148);
      // The desktop shows riders as tiles in place of the row list, so rowsColumn_ stays null and
      // syncRows() returns at once.
      auto* left = Column{gap(kGap), course, gaps, grow(tiles(), 1)}.widget();
      commsSlot_ = slotWidget(QStringLiteral("ds-live-comms-slot"));
      alertsSlot_ = slotWidget(QStringLiteral("ds-live-alerts-slot"));
      alertsMax_ = 3;
      alertsLog_ = true;
      auto* pad = new LiveCallPad(c, onWord, LiveCallPadOptions{.showTargets = true, .showKeys = true});
      auto* right = Column{gap(kGap), commsSlot_, grow(alertsSlot_, 1), pad}.widget();
      right->setFixedWidth(kDesktopSide);
      Row{padding(kPadding), gap(kPadding), grow(leftScroll(left), 1), right}.into(body_);
      break;
    }
  }
  // On a later rebuild the body is already visible, and Qt does not show children that join a
  // visible parent by themselves.
  for (QWidget* w : body_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) w->show();
  refresh();
}

// The phone leaves out the on-air pill and the sound button: arrange() puts an on-air band under
// its top bar, and its bottom bar has a sound button of its own.
QList<QWidget*> DsLiveCockpit::barActions(bool compact) {
  QList<QWidget*> actions;
  if (!compact) {
    actions << new OnAirPill(*controller_);
    actions << radioSounds();
  }
  actions << iconButton(QStringLiteral("ds-live-team-car"), kCar, QStringLiteral("Team car / focus (Z)"), this, [this] {
    if (onTeamCar_) onTeamCar_();
  });
  actions << iconButton(QStringLiteral("ds-live-close"), kClose, QStringLiteral("Close"), this, [this] {
    if (onClose_) onClose_();
  });
  return actions;
}

QPushButton* DsLiveCockpit::radioSounds() {
  QPushButton* button = qorButton(QString(), QStringLiteral("ds-live-radio-sounds"), QorButtonKind::text,
                                  QorButtonTone::accent, kVolumeOn, 20);
  // The click changes just the shared setting. The symbol follows through the setting's change
  // signal and showRadioSounds(), so it also follows a change made elsewhere.
  connect(button, &QPushButton::clicked, this, [] {
    LiveRadioSounds& sounds = LiveRadioSounds::instance();
    sounds.setDsRadio(!sounds.dsRadio().value());
  });
  soundButtons_.append(button);
  return button;
}

void DsLiveCockpit::showRadioSounds() {
  const bool on = LiveRadioSounds::instance().dsRadio().value();
  for (const QPointer<QPushButton>& button : soundButtons_) {
    // The list holds guarded pointers, which turn null once a button is deleted.
    if (!button) continue;
    setMaterialButtonIcon(button, on ? kVolumeOn : kVolumeOff, 20,
                          on ? QorColors::textSecondary() : QorColors::textMuted());
    button->setToolTip(on ? QStringLiteral("Radio sounds on (calls, ROGER, on air)")
                          : QStringLiteral("Radio sounds off"));
  }
}

LivePanel* DsLiveCockpit::rows(bool wide, bool dense) {
  // Kept for syncRows(), which makes the rows after this call and again when the riders change.
  rowsWide_ = wide;
  rowsDense_ = dense;
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  rowsColumn_ = column;
  auto* caption = textLine(QStringLiteral("Tap to call · 1–8"), QorType::captionStyle().font, &QorColors::textMuted);
  auto* panel = new LivePanel(QStringLiteral("Riders"), list, caption, false);
  panel->setObjectName(QStringLiteral("ds-live-riders"));
  // Maximum keeps the panel from growing past the height its rows ask for.
  panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return panel;
}

LivePanel* DsLiveCockpit::ladderPanel(bool compact, bool isShort) {
  ladderCaption_ = textLine(QStringLiteral("Our riders only"), QorType::captionStyle().font, &QorColors::textMuted);
  ladderCaption_->setObjectName(QStringLiteral("ds-live-gaps-caption"));
  auto* panel = new LivePanel(isShort ? QStringLiteral("Gaps") : QStringLiteral("Gaps · seconds behind the leader"),
                              new LiveGapLadder(*controller_, tick_, compact), ladderCaption_, true);
  panel->setObjectName(QStringLiteral("ds-live-gaps"));
  return panel;
}

LivePanel* DsLiveCockpit::profilePanel(bool overview, double r, double spanScale) {
  // Empty until refresh() sets the leader's next landmark.
  landmark_ = textLine(QString(), QorType::captionStyle(std::nullopt, 700).font, &QorColors::textSecondary);
  landmark_->setObjectName(QStringLiteral("ds-live-course-next"));
  LiveRouteProfileOptions options;
  options.strip = overview;
  options.leadM = 520;
  options.dotSize = r;
  options.spanScale = spanScale;
  auto* panel =
      new LivePanel(QStringLiteral("Course"), new LiveRouteProfile(*controller_, tick_, options), landmark_, true);
  panel->setObjectName(QStringLiteral("ds-live-course"));
  return panel;
}

QWidget* DsLiveCockpit::tiles() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("ds-live-tiles"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kGap);
  // syncTiles() adds the tiles to this layout and sets their shares.
  tilesRow_ = layout;
  return row;
}

QWidget* DsLiveCockpit::phoneBottomBar() {
  auto* bar = new BottomBar;
  lastCall_ = textLine(QString(), QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textPrimary);
  lastCall_->setObjectName(QStringLiteral("ds-live-last-call"));
  lastAnswers_ = textLine(QString(), QorType::captionStyle().font, &QorColors::textSecondary);
  lastAnswers_->setObjectName(QStringLiteral("ds-live-last-answers"));
  noCalls_ = textLine(QStringLiteral("No calls yet"), QorType::captionStyle().font, &QorColors::textMuted);
  noCalls_->setObjectName(QStringLiteral("ds-live-no-calls"));
  for (QorTextLine* line : {lastCall_, lastAnswers_, noCalls_})
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  openPad_ = qorButton(QStringLiteral("Call all"), QStringLiteral("ds-live-open-pad"), QorButtonKind::filled,
                       QorButtonTone::accent, kCall);
  openPad_->setMinimumSize(44, 44);
  connect(openPad_, &QPushButton::clicked, this, [this] { openPad(); });
  using namespace ui;
  Row{padding(kGap, 8, kGap, 8), gap(8),
      grow(Column{gap(2), Stretch{}, lastCall_, lastAnswers_, noCalls_, Stretch{}}, 1),
      align(radioSounds(), Qt::AlignVCenter), align(openPad_, Qt::AlignVCenter)}
      .into(bar);
  return bar;
}

// The sheet's callbacks may run after the cockpit or the controller has gone, so they hold guarded
// pointers and test them. Without a controller the sheet gets an empty widget, as its builder has
// to return one.
void DsLiveCockpit::openPad() {
  if (!controller_) return;
  QPointer<DsLiveCockpit> self(this);
  QPointer<LiveRaceController> controller = controller_;
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Call");
  AdaptiveSheet::show(
      this,
      [self, controller](AdaptiveSheet*) -> QWidget* {
        if (!controller) return new QWidget;
        return new LiveCallPad(
            *controller,
            [self](const RaceCallWord& w) {
              if (self) self->word(w);
            },
            LiveCallPadOptions{.showTargets = true, .showKeys = false});
      },
      options);
}

// ---- Following the controller -------------------------------------------------

void DsLiveCockpit::refresh() {
  if (!controller_ || !arranged_) return;
  syncRows();
  syncTiles();
  syncComms();
  syncAlerts();
  syncPhone();
  const LiveSnapshot& snapshot = controller_->snapshot();
  if (ladderCaption_) ladderCaption_->setVisible(!snapshot.hasField);
  if (landmark_) {
    const QString next = cockpitLeaderLandmark(snapshot);
    landmark_->setText(next);
    landmark_->setVisible(!next.isEmpty());
  }
}

void DsLiveCockpit::syncRows() {
  if (!rowsColumn_) return;
  LiveRaceController& c = *controller_;
  const QList<LiveRiderState>& states = c.snapshot().riders;
  bool same = rows_.size() == states.size();
  // Compares the riders' keys in order, so a rider added, removed or moved leads to a rebuild,
  // while new values for the same riders go into the existing rows.
  for (int i = 0; same && i < states.size(); ++i) same = rows_[i]->state().rider.rk == states[i].rider.rk;
  if (same) {
    for (int i = 0; i < states.size(); ++i) rows_[i]->setState(states[i]);
    return;
  }
  for (LiveRiderRow* row : rows_) {
    rowsColumn_->removeWidget(row);
    row->hide();
    // A tap runs from inside its row and selects a rider, which may lead back here, so the row has
    // to outlive the call.
    row->deleteLater();
  }
  rows_.clear();
  for (const LiveRiderState& state : states) {
    const QString rk = state.rider.rk;
    auto* row = new LiveRiderRow(
        c, state, [this, rk] { tap(rk); }, rowsWide_, rowsDense_);
    rowsColumn_->addWidget(row);
    row->show();
    rows_.append(row);
  }
}

void DsLiveCockpit::syncTiles() {
  if (!tilesRow_) return;
  LiveRaceController& c = *controller_;
  const QList<LiveRiderState>& states = c.snapshot().riders;
  bool same = tiles_.size() == states.size();
  for (int i = 0; same && i < states.size(); ++i) same = tiles_[i]->state().rider.rk == states[i].rider.rk;
  if (same) {
    for (int i = 0; i < states.size(); ++i) tiles_[i]->setState(states[i]);
  } else {
    for (LiveRiderTile* tile : tiles_) {
      tilesRow_->removeWidget(tile);
      tile->hide();
      tile->deleteLater();
    }
    tiles_.clear();
    for (const LiveRiderState& state : states) {
      const QString rk = state.rider.rk;
      auto* tile = new LiveRiderTile(c, state, [this, rk] { tap(rk); });
      // Each tile takes its share of the row, whatever its content would like.
      tile->setSizePolicy(QSizePolicy::Ignored, tile->sizePolicy().verticalPolicy());
      tilesRow_->addWidget(tile);
      tile->show();
      tiles_.append(tile);
    }
  }
  // The focused rider's tile takes a larger share; every other an equal one.
  for (int i = 0; i < tiles_.size(); ++i) {
    // With four tiles and one in focus the shares are 3, 2, 2 and 2, so the focused tile gets 3/9
    // of the width and the others 2/9 each. Without focus all have 2 and are equal. The stretch is
    // set on each pass, as focus can change while the riders stay the same.
    const bool focused = c.focus() && c.selectedRk() == tiles_[i]->state().rider.rk;
    tilesRow_->setStretch(i, focused ? 3 : 2);
  }
}

void DsLiveCockpit::syncComms() {
  if (!commsSlot_) return;
  LiveCommsOptions options;
  if (layout_ == CockpitLayout::desktop) {
    // Empty outside practice, which leaves both buttons disabled.
    options.onJoinRadio = practiceRadio();
    options.onOneToOne = practiceRadio();
  } else {
    options.compact = true;
  }
  auto* next = new LiveCommsPanel(*controller_, options);
  // Built anew only when it would show something else: a button pressed
  // while the race moves on keeps its press.
  if (comms_ && commsLook(*comms_) == commsLook(*next)) {
    // Deleted at once: it was never shown and has no parent or slot yet.
    delete next;
    return;
  }
  replaceIn(commsSlot_, comms_, next);
  comms_ = next;
}

void DsLiveCockpit::syncAlerts() {
  if (!alertsSlot_) return;
  LiveRaceController& c = *controller_;
  const QList<LiveAlert> open = c.snapshot().active();
  // The total goes in first, so an alert beyond the visible ones also counts as a change. With
  // three open and room for two, the list is "3" and then two entries of id and text.
  QStringList look{QString::number(open.size())};
  for (const LiveAlert& a : open.mid(0, alertsMax_)) look << a.id + QLatin1Char('|') + a.text;
  QList<LiveLogEntry> entries = alertsLog_ ? LiveAlertsPanel::log(c) : QList<LiveLogEntry>();
  // Returning here keeps the present panel and a press under way on it.
  if (alertsShown_ && alertsShown_->first == look && alertsShown_->second == entries) return;
  alertsShown_ = std::make_pair(look, entries);
  LiveAlertsOptions options;
  options.maxAlerts = alertsMax_;
  options.showLog = alertsLog_;
  options.onSuggest = [this](const LiveAlert& a) { suggest(a); };
  // Ids shown before this build. The new ones are added after the panel exists, so it can still
  // tell them apart.
  options.settled = shownAlerts_;
  auto* next = new LiveAlertsPanel(c, options);
  for (const LiveAlert& a : open.mid(0, alertsMax_)) shownAlerts_.insert(a.id);
  replaceIn(alertsSlot_, alerts_, next);
  alerts_ = next;
}

void DsLiveCockpit::syncPhone() {
  // This slot stands for the whole phone layout: the bottom bar's labels and button are built
  // together with it, so they are used below without tests of their own.
  if (!phoneAlertSlot_) return;
  LiveRaceController& c = *controller_;
  const QList<LiveAlert> open = c.snapshot().active();
  const std::optional<LiveAlert> first = open.isEmpty() ? std::nullopt : std::optional<LiveAlert>(open.front());
  if (!first) {
    if (phoneAlert_) replaceIn(phoneAlertSlot_, phoneAlert_, nullptr);
    // replaceIn() has put the card up for deletion, so the pointer must not be kept.
    phoneAlert_ = nullptr;
  } else if (!phoneAlert_ || !(phoneAlert_->alert() == *first)) {
    LiveAlertCardOptions options;
    // An alert already shown on a wider layout is not fresh, as shownAlerts_ outlives a change of
    // layout. An id without a first-seen time counts as zero and passes the second test.
    options.fresh = !shownAlerts_.contains(first->id) && c.alertFirstSeen().value(first->id, Micros{0}) >= Micros{0};
    options.enterHint = true;
    options.compact = true;
    options.onSuggest = [this](const LiveAlert& a) { suggest(a); };
    auto* card = new LiveAlertCard(*first, c, options);
    shownAlerts_.insert(first->id);
    replaceIn(phoneAlertSlot_, phoneAlert_, card);
    phoneAlert_ = card;
  }
  // Hidden when empty, so that the slot takes no room above the course.
  phoneAlertSlot_->setVisible(phoneAlert_ != nullptr);

  const std::optional<RaceCallEvent> last = c.calls().state().lastCall();
  // Either the last call and its answers show, or the "No calls yet" line.
  lastCall_->setVisible(last.has_value());
  lastAnswers_->setVisible(last.has_value());
  noCalls_->setVisible(!last);
  if (last) {
    lastCall_->setText(last->text);
    lastAnswers_->setText(answers(last->id));
  }
  const std::optional<LiveRosterRider> selected =
      c.selectedRk() ? c.roster().byRk(*c.selectedRk()) : std::optional<LiveRosterRider>();
  // Empty parts are skipped, so a leading space does no harm, and value(0) gives an empty string
  // for an empty name.
  const QString first_word = selected ? selected->name.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0) : QString();
  openPad_->setText(selected ? QStringLiteral("Call ") + qorButtonLabel(first_word) : QStringLiteral("Call all"));
}

// ---- Actions -----------------------------------------------------------------

void DsLiveCockpit::word(const RaceCallWord& w) {
  if (!controller_) return;
  // The task is not awaited, so send() has to deal with failures itself; no caller would see them.
  send(window(), controller_->sendWord(w.key));
}

void DsLiveCockpit::suggest(const LiveAlert& alert) {
  if (!controller_) return;
  send(window(), controller_->sendSuggestion(alert));
}

// The host is a guarded pointer because the window may close while the send is under way. Nothing
// of the cockpit is used after the wait, so the cockpit may be gone by then as well.
QCoro::Task<> DsLiveCockpit::send(QPointer<QWidget> host, QCoro::Task<RaceCallSendOutcome> pending) {
  try {
    const RaceCallSendOutcome outcome = co_await std::move(pending);
    // A send dropped while another was under way, or one that never went, says nothing.
    if (outcome.status != RaceCallSendOutcome::Status::failed || !outcome.failure) co_return;
    if (host) showSnackBar(host, *outcome.failure);
  } catch (const std::exception& e) {
    // Logged without a message on the screen; the snack bar is for failures the outcome reports.
    log(u"DsLive", QStringLiteral("cockpit send: ") + QString::fromUtf8(e.what()));
  }
}

// A second tap on the selected rider clears the selection, and calls then go to all. The view is
// not touched here; it changes when the controller reports.
void DsLiveCockpit::tap(const QString& rk) {
  if (!controller_) return;
  controller_->select(controller_->selectedRk() == rk ? std::nullopt : std::optional<QString>(rk));
}

// Joins the answers as "<answer> <name> · <answer> <name>", in the order the call state gives
// them.
QString DsLiveCockpit::answers(const QString& callId) const {
  if (!controller_) return {};
  QStringList parts;
  for (const RaceCallAck& ack : controller_->calls().state().answersFor(callId))
    parts << raceCallAnswerLabel(ack.answer) + QLatin1Char(' ') + ack.name;
  return parts.isEmpty() ? QStringLiteral("waiting for an answer") : parts.join(QStringLiteral(" · "));
}

// Outside practice the result is an empty function, which the comms panel shows as a disabled
// button.
std::function<void()> DsLiveCockpit::practiceRadio() {
  if (!controller_ || !controller_->practice()) return {};
  QPointer<DsLiveCockpit> self(this);
  return [self] {
    if (self) showSnackBar(self->window(), kPracticeRadioNotice);
  };
}

// Returns true when the key was used, and keyPressEvent() passes on the rest. The fixed keys are
// tested before the call words, so a word cannot take over 1 to 8, Shift+F, Z or A.
bool DsLiveCockpit::key(const QKeyEvent& event) {
  // Repeats are left out, as a key held down would otherwise send the same call again and again.
  if (!controller_ || event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
  const Qt::KeyboardModifiers mods = event.modifiers();
  // Combinations with these modifiers are left to the shortcuts of the window and the system.
  if (mods & (Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  LiveRaceController& c = *controller_;
  const int key = event.key();
  if (key == Qt::Key_Escape) {
    c.select(std::nullopt);
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Sends the first open suggestion that has not been sent, one for each press. With two
    // waiting, a second press reaches the other once the first is marked as sent.
    for (const LiveAlert& alert : c.snapshot().active()) {
      if (alert.suggestion && !c.sentSuggestions().contains(alert.id)) {
        suggest(alert);
        break;
      }
    }
    // Counts as used even when nothing was left to send, so Enter does not travel on to a parent.
    return true;
  }
  const std::optional<QString> label = oneCharacterLabel(event);
  if (label && label->size() == 1 && label->at(0) >= QLatin1Char('1') && label->at(0) <= QLatin1Char('8')) {
    // The digit's distance from "0" is the slot: "3" is 51 - 48 = 3.
    c.selectSlot(label->at(0).unicode() - '0');
    return true;
  }
  if (!label) return false;
  const bool shift = mods & Qt::ShiftModifier;
  // The label is lower-cased, so Shift is read from the modifiers and not from a capital letter.
  if (shift && *label == u"f") {
    c.toggleFocus();
    return true;
  }
  if (!shift && *label == u"z") {
    if (onTeamCar_) onTeamCar_();
    return true;
  }
  if (!shift && *label == u"a") {
    c.select(std::nullopt);
    return true;
  }
  // The selection decides which set of words the key is looked up in: those for one rider or those
  // for all.
  const RaceCallTargetKind kind = c.selectedRk() ? RaceCallTargetKind::rider : RaceCallTargetKind::all;
  if (const std::optional<RaceCallWord> found = raceCallWordForKey(*label, kind, shift)) {
    word(*found);
    return true;
  }
  return false;
}

// ---- Events ------------------------------------------------------------------

void DsLiveCockpit::keyPressEvent(QKeyEvent* event) {
  if (key(*event)) {
    event->accept();
    return;
  }
  // An ignored key event goes on to the parent widget.
  event->ignore();
}

void DsLiveCockpit::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Focus is taken on the first show alone, so showing the cockpit again does not pull it from
  // another field.
  if (focusTaken_) return;
  focusTaken_ = true;
  setFocus(Qt::OtherFocusReason);
}

void DsLiveCockpit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const CockpitLayout next = cockpitLayoutFor(width());
  // Within one layout the panels adapt by themselves; a rebuild on each step of a resize would
  // throw away their state.
  if (next == layout_) return;
  layout_ = next;
  arrange();
}

bool DsLiveCockpit::eventFilter(QObject* watched, QEvent* event) {
  // Other layouts do not use short_. The body is measured, not the window, so the bar's height is
  // already taken off.
  if (watched == body_ && event->type() == QEvent::Resize && layout_ == CockpitLayout::tablet) {
    const bool next = body_->height() < kShortBelow;
    if (next != short_) {
      short_ = next;
      arrangeBody();
    }
  }
  // The event goes on as usual, since the body still has to lay itself out.
  return QWidget::eventFilter(watched, event);
}

void DsLiveCockpit::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The panels take their colours when they are built.
  if (event->type() == QEvent::PaletteChange && arranged_) arrange();
}

}  // namespace qor
