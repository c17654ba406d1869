/*
 * Lays out one wardrobe as a header of filter chips, a rack and a panel for the jersey in front,
 * and lets the rider wear that jersey. filter_, index_, back_ and profileKey_ hold the state, and
 * index_ counts within the filtered list, not the whole wardrobe. Moves go through the rack: its
 * focus report reaches onFocused(), which updates the state and replaces the panel. A switch
 * between the wide and the narrow layout, or a new palette, builds the whole body again and
 * carries the state over with kept() and keep(). A wear runs as a detached coroutine that may
 * outlive the view.
 */
#include "app/features/wardrobe/views/wardrobe_view.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_cross_fade.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/wardrobe/views/wardrobe_parts.h"
#include "app/features/wardrobe/views/wardrobe_rack.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

namespace icon {
// Private-use code points: an ordinary text font has no such signs, so they go to the icon widget
// and the button's glyph, not into label text.
inline constexpr char16_t chevronLeft = 0xe5cb;
inline constexpr char16_t chevronRight = 0xe5cc;
inline constexpr char16_t calendar = 0xe916;
inline constexpr char16_t flag = 0xe153;
inline constexpr char16_t info = 0xe88f;
inline constexpr char16_t history = 0xe889;
}  // namespace icon

// Compared with the view's own width, not the window's: at 840 the panel stands beside the rack,
// at 839 below it.
constexpr int kWideAt = 840;

// The glyph is aligned to the top so that it stays beside the first line when the text takes
// several.
QWidget* line(char16_t glyph, const QString& text, const QString& key) {
  using namespace ui;
  auto* label = qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), key);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return Row{gap(8), align(new QorIconGlyph(glyph, 16, QorColors::textMuted()), Qt::AlignTop), grow(label)}.widget();
}

// The button has no text, so the tip also serves as its accessible name; without it a screen
// reader would have nothing to read.
QPushButton* stepButton(char16_t glyph, const QString& tip, const QString& key, bool enabled) {
  QPushButton* b = qorButton(QString(), key, QorButtonKind::text, QorButtonTone::accent, glyph, 22);
  b->setFixedSize(44, 44);
  setPlainToolTip(b, tip);
  b->setAccessibleName(tip);
  b->setEnabled(enabled);
  return b;
}

}  // namespace

WardrobeView::WardrobeView(Wardrobe wardrobe, bool own, WearCall onWear, std::optional<QString> teamId,
                           std::optional<QString> teamName, QWidget* parent)
    : QWidget(parent),
      wardrobe_(std::move(wardrobe)),
      own_(own),
      onWear_(std::move(onWear)),
      teamId_(std::move(teamId)),
      teamName_(std::move(teamName)) {
  setObjectName(QStringLiteral("wardrobe-view"));
  // The worn key is held apart from wardrobe_, so a later wear can change it without touching the
  // items.
  if (std::optional<WardrobeItem> worn = wardrobe_.profileItem()) profileKey_ = worn->key;
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  // A widget not yet laid out has Qt's small default width, so the view normally starts narrow and
  // resizeEvent() switches it once the real width is known.
  wideLayout_ = width() >= kWideAt;
  build();
}

WardrobeRack* WardrobeView::rack() const { return rack_.data(); }

// Defined here because the header only declares QorCrossFade, and the unique_ptr needs the full
// type to delete it.
WardrobeView::~WardrobeView() = default;

QList<WardrobeItem> WardrobeView::shownItems() const { return wardrobe_.shown(filter_); }

// Keeps the index inside the shown list: 7 with three jerseys gives 2. An empty list gives 0 as
// well, so callers must check for empty before they use it with at().
int WardrobeView::focusedIndex() const {
  const int n = int(shownItems().size());
  return n == 0 ? 0 : std::clamp(index_, 0, n - 1);
}

// Makes the whole body from the present state, for the constructor and for keep(). The new rack
// starts at the first jersey; bringing it back to another one is keep()'s work.
void WardrobeView::build() {
  using namespace ui;
  // The rack that goes tells nobody of its focus any more.
  if (rack_) rack_->setOnFocused({});
  // The old cross-fade was made for the old panel's slot, so it goes before the body that holds
  // that slot.
  fade_.reset();
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  // deleteLater() leaves the old rack alive for a while, and the QPointer would go on pointing at
  // it; cleared by hand, it cannot be reached by mistake.
  rack_ = nullptr;
  if (wardrobe_.items.isEmpty()) {
    body_ = buildEmpty();
    root_->addWidget(body_);
    return;
  }
  header_ = buildHeader();
  auto* box = new WardrobeRackBox;
  box->setObjectName(QStringLiteral("wardrobe-rack-box"));
  box->setMinimumHeight(220);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  const QList<WardrobeItem> shown = shownItems();
  rack_ = new WardrobeRack(shown, [this](int i) { onFocused(i); }, 0, back_);
  rack_->setClipRadius(16);
  boxLayout->addWidget(rack_);
  rackBox_ = box;
  // The panel gets a slot of its own, so rebuildPanel() can swap it without touching the rack or
  // the header.
  auto* slot = new QWidget;
  auto* slotLayout = new QVBoxLayout(slot);
  slotLayout->setContentsMargins(0, 0, 0, 0);
  panelSlot_ = slotLayout;
  fade_ = std::make_unique<QorCrossFade>(slot);
  panel_ = buildPanel();
  if (panel_) slotLayout->addWidget(panel_);
  if (wideLayout_) {
    // The stretch below the panel keeps it at the top of its column, however tall the rack is.
    slotLayout->addStretch(1);
    slot->setFixedWidth(360);
    body_ = Column{padding(24), header_.data(), Space{16}, grow(Row{grow(box), Space{24}, slot})}.widget();
  } else {
    body_ = Column{padding(16), header_.data(), Space{8}, grow(box), Space{8}, slot}.widget();
  }
  root_->addWidget(body_);
  built_ = true;
}

// The stretches above and below centre the content while there is room, and the scroll area keeps
// it reachable when the page is too low for it.
QWidget* WardrobeView::buildEmpty() {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(Item(Stretch{}));
  if (teamId_) {
    auto* kit = new KitSwatch(std::nullopt, KitSwatchSize::l, *teamId_, teamName_);
    kit->setObjectName(QStringLiteral("wardrobe-empty-team-kit"));
    items.push_back(align(kit, Qt::AlignHCenter));
    items.push_back(Item(Space{8}));
    const QString wearing = teamName_ ? QStringLiteral("Wearing the ") + *teamName_ + QStringLiteral(" kit")
                                      : QStringLiteral("Wearing the team kit");
    auto* label = qorFlowLabel(wearing, QorType::bodyStyle(QorColors::textPrimary(), 600),
                               QStringLiteral("wardrobe-empty-wearing"));
    label->setAlignment(Qt::AlignHCenter);
    items.push_back(Item(label));
    items.push_back(Item(Space{16}));
  }
  const QString text = own_ ? QStringLiteral(
                                  "No jerseys in your wardrobe yet. Every team kit you race in hangs here after its "
                                  "first race, and leader jerseys you win join them.")
                            : QStringLiteral("No jerseys in this wardrobe yet.");
  auto* empty = qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("wardrobe-empty"));
  empty->setAlignment(Qt::AlignHCenter);
  items.push_back(Item(empty));
  items.push_back(Item(Stretch{}));
  QWidget* inner = Column{padding(32), Item(std::move(items))}.widget();
  QScrollArea* scroll = ui::seeThroughScroll(inner);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setObjectName(QStringLiteral("wardrobe-empty-view"));
  return scroll;
}

QWidget* WardrobeView::buildHeader() {
  using namespace ui;
  auto* count = qorPlainLabel(wardrobeJerseyCount(int(wardrobe_.items.size())),
                              QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("wardrobe-count"));
  auto* chips = new QWidget;
  auto* row = new QHBoxLayout(chips);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (WardrobeFilter f : {WardrobeFilter::all, WardrobeFilter::team, WardrobeFilter::won, WardrobeFilter::special}) {
    const int n = wardrobe_.count(f);
    // A filter without jerseys gets no chip, so a chip never leads to an empty rack; the one for
    // all jerseys stays in any case.
    if (f != WardrobeFilter::all && n < 1) continue;
    // setFilter() finds the chip to mark by this object name, so both places must put it together
    // in the same way.
    auto* chip = new QorChoiceChip(wardrobeFilterLabel(f) + QLatin1Char(' ') + QString::number(n),
                                   QStringLiteral("wardrobe-filter-") + wardrobeFilterKey(f));
    chip->setSelected(f == filter_);
    connect(chip, &QAbstractButton::clicked, this, [this, f] { setFilter(f); });
    row->addWidget(chip);
  }
  row->addStretch(1);
  QScrollArea* scroll = ui::seeThroughScroll(chips);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Read after the chips are in the row, since the hint comes from them. The fixed height keeps
  // the scroll area from taking room that belongs to the rack.
  scroll->setFixedHeight(chips->sizeHint().height() + 4);
  return Column{gap(4), count, scroll}.widget();
}

// Returns null when the filter shows nothing, and callers check for it. The item is a reference
// into a list local to this method, so the button handlers capture only the view and look the
// jersey up again when clicked.
QWidget* WardrobeView::buildPanel() {
  using namespace ui;
  const QList<WardrobeItem> shown = shownItems();
  if (shown.isEmpty()) return nullptr;
  const int i = focusedIndex();
  const WardrobeItem& item = shown.at(i);
  // Decided by profileKey_ and not by the item, so the panel is right after a wear although
  // wardrobe_ is unchanged.
  const bool worn = profileKey_ && item.key == *profileKey_;
  const bool canWear = own_ && onWear_;

  auto* title = new QorElidedText(item.title, QorType::headingStyle(QorColors::textPrimary()), 2);
  title->setObjectName(QStringLiteral("wardrobe-title"));
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  std::vector<Item> column{Item(title)};

  // A won jersey with the team name "Alfa" gives "Won with Alfa", a home or away kit gives "Alfa".
  // Without a team name these kinds get no subtitle line.
  std::optional<QString> subtitle;
  if (item.kind == WardrobeKind::won && item.teamName) subtitle = QStringLiteral("Won with ") + *item.teamName;
  if (item.kind == WardrobeKind::special) subtitle = QStringLiteral("A Qorvane Dizuro special kit");
  if ((item.kind == WardrobeKind::home || item.kind == WardrobeKind::away) && item.teamName) subtitle = item.teamName;
  if (subtitle) {
    auto* sub = qorFlowLabel(*subtitle, QorType::bodyStyle(QorColors::textSecondary()),
                             QStringLiteral("wardrobe-subtitle"));
    column.push_back(Item(sub));
  }

  column.push_back(Item(Space{8}));
  std::vector<Item> pills;
  pills.push_back(Item(new WardrobePill(wardrobeKindLabel(item.kind),
                                        item.kind == WardrobeKind::won ? QorColors::jerseyYellow()
                                                                       : QorColors::textSecondary(),
                                        QStringLiteral("wardrobe-pill-kind"))));
  // Being current and being the profile kit are separate facts, so one jersey can carry both
  // pills.
  if (item.current)
    pills.push_back(Item(new WardrobePill(QStringLiteral("Current"), QorColors::success(),
                                          QStringLiteral("wardrobe-pill-current"))));
  if (worn)
    pills.push_back(Item(new WardrobePill(QStringLiteral("Profile kit"), QorColors::accent(),
                                          QStringLiteral("wardrobe-pill-profile"))));
  column.push_back(Item(Wrap{gap(8, 4), std::move(pills)}));

  column.push_back(Item(Space{4}));
  // Only the parts that have text are joined, so a missing season or date leaves no stray dot.
  QStringList when;
  if (item.season && !item.season->isEmpty()) when << *item.season;
  const QString dateLine = item.dateLine();
  if (!dateLine.isEmpty()) when << dateLine;
  column.push_back(Item(line(icon::calendar, when.join(QStringLiteral(" · ")), QStringLiteral("wardrobe-when"))));
  if (std::optional<QString> races = item.raceLine())
    column.push_back(Item(line(icon::flag, *races, QStringLiteral("wardrobe-races"))));
  if (item.note) column.push_back(Item(line(icon::info, *item.note, QStringLiteral("wardrobe-note"))));
  if (item.asOfBackfill)
    column.push_back(Item(line(icon::history,
                               QStringLiteral("The team's kit as first recorded — older changes were not kept."),
                               QStringLiteral("wardrobe-backfill"))));

  column.push_back(Item(Space{4}));
  const int n = int(shown.size());
  // The ends of the list switch the steps off: of three jerseys, index 0 has no previous and index
  // 2 no next; a single jersey has neither.
  QPushButton* prev = stepButton(icon::chevronLeft, QStringLiteral("Previous jersey"), QStringLiteral("wardrobe-prev"),
                                 i >= 1);
  connect(prev, &QPushButton::clicked, this, [this] { step(-1); });
  QPushButton* next = stepButton(icon::chevronRight, QStringLiteral("Next jersey"), QStringLiteral("wardrobe-next"),
                                 i < n - 1);
  connect(next, &QPushButton::clicked, this, [this] { step(1); });
  auto* position = qorPlainLabel(QString::number(i + 1) + QLatin1Char('/') + QString::number(n),
                                 QorType::captionStyle(QorColors::textMuted()), QStringLiteral("wardrobe-position"));
  // The text names the side a click leads to, not the side now shown.
  QPushButton* flip = qorButton(back_ ? QStringLiteral("Front view") : QStringLiteral("Back view"),
                                QStringLiteral("wardrobe-flip"), QorButtonKind::text);
  flip->setMinimumSize(44, 44);
  connect(flip, &QPushButton::clicked, this, [this] {
    // The rack and the panel both depend on the side: the rack turns the jersey, and the panel
    // needs a new button text.
    back_ = !back_;
    if (rack_) rack_->setBack(back_);
    rebuildPanel();
  });
  std::vector<Item> actions{Item(prev), Item(position), Item(next), Item(Stretch{}), Item(flip)};
  if (canWear) {
    actions.push_back(Item(Space{4}));
    if (worn) {
      QPushButton* wearing = qorButton(QStringLiteral("Wearing"), QStringLiteral("wardrobe-wearing"),
                                       QorButtonKind::outlined);
      wearing->setEnabled(false);
      wearing->setMinimumSize(44, 44);
      actions.push_back(Item(wearing));
    } else {
      QPushButton* wear = qorButton(QStringLiteral("Wear"), QStringLiteral("wardrobe-wear"), QorButtonKind::filled);
      wear->setMinimumSize(44, 44);
      // Taken from busy_ because the panel can be rebuilt during a wear, for instance by a step,
      // and the new button must be held as well.
      wear->setEnabled(!busy_);
      connect(wear, &QPushButton::clicked, this, [this] { wearFocused(); });
      actions.push_back(Item(wear));
    }
  }
  column.push_back(Item(Row{gap(0), std::move(actions)}));
  auto* card = new WardrobeCard(Column{gap(0), std::move(column)}.widget());
  card->setObjectName(QStringLiteral("wardrobe-panel"));
  // rebuildPanel() reads this key back to tell whether the next panel is for another jersey.
  card->setProperty("itemKey", item.key);
  return card;
}

// Without a slot there is nothing to do, which is the case for an empty wardrobe.
void WardrobeView::rebuildPanel() {
  if (!panelSlot_) return;
  const QString before = panel_ ? panel_->property("itemKey").toString() : QString();
  const QList<WardrobeItem> shown = shownItems();
  // Uses the same list and index as buildPanel() will, so the key is that of the panel about to be
  // made. The capture comes last in the test below: it is asked only for a change of jersey, and
  // while the old panel is still visible.
  const QString after = shown.isEmpty() ? QString() : shown.at(focusedIndex()).key;
  // Another jersey's panel cross-fades in; the same jersey's (a wear, a flip) just replaces it.
  const bool fade = fade_ && panel_ && before != after && fade_->capture(panel_);
  if (panel_) {
    // Deleted later: the panel may be rebuilt from a click of its own button.
    panel_->hide();
    panelSlot_->removeWidget(panel_);
    panel_->deleteLater();
  }
  panel_ = buildPanel();
  // Position 0 puts the panel above the stretch that the wide layout has in this slot.
  if (panel_) panelSlot_->insertWidget(0, panel_);
  if (fade && panel_) fade_->start(panel_);
}

// Starts the new list at its first jersey, front side. The header is not rebuilt, because the
// counts on the chips are for the whole wardrobe and do not depend on the filter.
void WardrobeView::setFilter(WardrobeFilter filter) {
  filter_ = filter;
  index_ = 0;
  back_ = false;
  const QList<WardrobeItem> shown = shownItems();
  if (header_) {
    for (QorChoiceChip* chip : header_->findChildren<QorChoiceChip*>())
      chip->setSelected(chip->objectName() == QStringLiteral("wardrobe-filter-") + wardrobeFilterKey(filter));
  }
  if (rack_) {
    rack_->setBack(false);
    rack_->setItems(shown);
    // The rack comes back to the first jersey of the new list.
    rack_->goTo(0);
  }
  // Set again because the rack may have reported a focus during the calls above, and onFocused()
  // would have changed the index.
  index_ = 0;
  rebuildPanel();
}

// The rack calls this when another jersey comes to the front. The side goes back to the front, so
// a flip holds only for the jersey it was made on.
void WardrobeView::onFocused(int index) {
  index_ = index;
  back_ = false;
  if (rack_) rack_->setBack(false);
  rebuildPanel();
}

// Leaves index_ alone: the rack moves, and its report to onFocused() updates the index and the
// panel. Setting it here too would give two sources for one value.
void WardrobeView::step(int delta) {
  if (rack_) rack_->goTo(focusedIndex() + delta);
}

void WardrobeView::wearFocused() {
  // This method is public and can be called without the button, so it checks for itself what the
  // panel's button already implies.
  if (!onWear_ || busy_ || !own_) return;
  const QList<WardrobeItem> shown = shownItems();
  if (shown.isEmpty()) return;
  const WardrobeItem& item = shown.at(focusedIndex());
  if (profileKey_ && *profileKey_ == item.key) return;
  // The call, key and title go in as copies: the item lives in a local list, the view may be gone
  // by the answer, and the message must name the jersey that was tapped even if another is in
  // front by then.
  startDetached(wear(QPointer<WardrobeView>(this), onWear_, item.key, item.title));
}

QCoro::Task<> WardrobeView::wear(QPointer<WardrobeView> self, WearCall call, QString key, QString title) {
  // A QCoro task runs at once up to its first suspension, so the view is still alive here and
  // busy_ is set before wearFocused() returns. That turns a second tap away.
  self->busy_ = true;
  self->rebuildPanel();
  std::optional<QString> stored;
  bool failed = false;
  try {
    stored = co_await call(key);
  } catch (...) {
    failed = true;
  }
  // The view may have been destroyed during the call, so nothing of it is touched before this
  // check.
  if (!self) co_return;
  self->busy_ = false;
  if (failed) {
    showSnackBar(self, QStringLiteral("Could not change the profile kit. Try again."));
  } else {
    // An answer with a key decides what is worn; one without a key means the jersey asked for.
    // Asked for "a", an empty answer gives "a" and the answer "b" gives "b".
    self->profileKey_ = stored.value_or(key);
    wardrobeTick();
    showSnackBar(self, QStringLiteral("Wearing ") + title);
  }
  // Comes after busy_ is cleared, so that the new panel shows either a live "Wear" button or the
  // "Wearing" mark. The signal follows last, when state and panel agree.
  self->rebuildPanel();
  Q_EMIT self->wearSettled();
}

// Hands out the clamped index, so the value fits the list that the filter shows. The worn key goes
// along because wardrobe_ may still name the kit from before a wear.
WardrobeView::Kept WardrobeView::kept() const { return Kept{filter_, focusedIndex(), back_, profileKey_}; }

void WardrobeView::keep(const Kept& kept) {
  // The filter and the worn key must be in place before build(), which reads them for the list,
  // the chips and the panel. The index and side start from zero, to match the new rack.
  filter_ = kept.filter;
  profileKey_ = kept.profileKey;
  index_ = 0;
  back_ = false;
  build();
  // The kept index goes to the rack only. The side is restored after the jump, because a focus
  // report from the rack would turn it to the front again.
  if (rack_) rack_->jumpTo(kept.index);
  index_ = focusedIndex();
  back_ = kept.back;
  if (rack_) rack_->setBack(back_);
  // build() made its panel for the first jersey seen from the front, so the panel is made once
  // more for the restored state.
  rebuildPanel();
}

void WardrobeView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool wide = width() >= kWideAt;
  // Only crossing the limit rebuilds: 839 to 840 does, 840 to 1200 does not. An empty wardrobe has
  // a single layout and needs no switch.
  if (wide == wideLayout_ || wardrobe_.items.isEmpty()) return;
  wideLayout_ = wide;
  // The rack keeps its place across the switch.
  const Kept now = kept();
  keep(now);
}

void WardrobeView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Colours are fixed when the widgets are made, so a new palette means building them again;
  // built_ holds this back until there is a body with a rack.
  if (event->type() == QEvent::PaletteChange && built_) keep(kept());
}

}  // namespace qor
