/*
 * Shows a team's card as it is being designed, with the controls that change it, all built from
 * one inputs value that the owner passes in. Edits go out before they show: a control works out
 * new settings and hands them to onChange_ through change(), and the widgets follow once the owner
 * calls setInputs(). That call, like a switch of variant, tab or previewed person, runs rebuild(),
 * which empties the stage and controls columns and fills them again around the live card.
 * rebuildFrame() goes one level further and replaces the scroll areas too, when the width crosses
 * kWideFrom. Variant, tab and previewed person are the designer's own state and not part of the
 * settings.
 */
#include "app/features/card_designer/views/kit_card_designer.h"

#include "app/core/team_card/kit_card/kit_card_colors.h"
#include "app/core/team_card/kit_card/views/kit_card.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_pill.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/card_designer/views/kit_card_designer_parts.h"
#include "app/core/team_card/kit_card/views/kit_card_export.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kShareIcon = 0xe80d;     // share
constexpr char16_t kDownloadIcon = 0xe2c4;  // file_download
constexpr char16_t kTuneIcon = 0xe429;      // tune

// Cuts at the first space, so a label of two words fits a narrow segment; a text without a space
// comes back whole.
QString firstWord(const QString& text) {
  return text.section(u' ', 0, 0);
}

// Used for object names only; the words on the tab come from label(). No default case, so the
// compiler can warn when a tab is added without a name here.
QString tabName(KitCardDesignerTab tab) {
  switch (tab) {
    case KitCardDesignerTab::layout: return QStringLiteral("layout");
    case KitCardDesignerTab::stats: return QStringLiteral("stats");
    case KitCardDesignerTab::finish: return QStringLiteral("finish");
    case KitCardDesignerTab::back: return QStringLiteral("back");
  }
  return {};
}

// The member names of the keys ("fullKit"), not the stored names ("full_kit").
QString presetName(KitCardPreset preset) {
  return preset == KitCardPreset::fullKit ? QStringLiteral("fullKit") : wireName(preset);
}

// layoutTab() passes each tile's own preset, so its tiles differ in width (112 for a landscape
// one, 66 otherwise); finishTab() passes the current preset, so there the tiles are all equally
// wide.
double tileWidth(KitCardPreset preset) {
  return landscape(preset) ? 112 : 66;
}

// The pill's words: two labels read better spelled out.
QString pillLabel(const QString& label) {
  // Compares with the label's text, not its key: if the stat table rewords "Best" or "Cat", the
  // pill falls back to the table's own label.
  if (label == u"Best") return QStringLiteral("Best attribute");
  if (label == u"Cat") return QStringLiteral("Category");
  return label;
}

// The row becomes the child's parent, so the child dies with the row. This is why rebuild() takes
// the live card out before it clears the stage.
QWidget* centred(QWidget* child) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->addStretch(1);
  line->addWidget(child);
  line->addStretch(1);
  return row;
}

// Wraps the items onto further lines when the width runs out; spacing is the gap within a line and
// runSpacing the gap between lines. The box owns the items once they are added.
QWidget* flow(const QList<QWidget*>& items, int spacing, int runSpacing) {
  auto* box = new QWidget;
  auto* layout = new ui::FlowLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacings(spacing, runSpacing);
  for (QWidget* item : items) layout->addWidget(item);
  return box;
}

}  // namespace

KitCardDesigner::KitCardDesigner(KitCardDesignerInputs inputs, OnChange onChange, KitCardVariant initialVariant,
                                 KitCardDesignerTab initialTab, QWidget* parent)
    : QWidget(parent),
      inputs_(std::move(inputs)),
      onChange_(std::move(onChange)),
      variant_(initialVariant),
      tab_(initialTab) {
  setObjectName(QStringLiteral("kit-card-designer"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  // Only a first guess, since a widget that has not been laid out yet does not have its final
  // width. resizeEvent() compares with the real width and builds the frame again if the guess was
  // wrong.
  wide_ = width() >= kWideFrom;
  rebuildFrame();
}

// Replaces all inputs at once and rebuilds without comparing old and new. Variant, tab and
// preview_ stay as they are, so a roster that arrives late does not throw the user back to the
// first tab.
void KitCardDesigner::setInputs(KitCardDesignerInputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

// Returns a reference into inputs_, or to a static empty list for the team card, which has no
// people to choose from. The reference must not be kept across setInputs(), which replaces the
// lists.
const QList<KitCardPerson>& KitCardDesigner::people() const {
  static const QList<KitCardPerson> none;
  switch (variant_) {
    case KitCardVariant::rider: return inputs_.riderPeople;
    case KitCardVariant::staff: return inputs_.staffPeople;
    case KitCardVariant::team: return none;
  }
  return none;
}

// preview_ is clamped when read, not when the roster changes: with preview_ at 4 and a new list of
// three people this gives 2. An empty list gives 0, which is no valid index, so callers have to
// check for emptiness before using it, as facts() does.
int KitCardDesigner::previewIndex() const {
  const auto count = people().size();
  if (count == 0) return 0;
  return std::clamp(preview_, 0, int(count - 1));
}

// The design of the selected variant only; sameKit() asks the settings directly because it shows
// the rider and staff designs whatever is selected.
KitCardDesign KitCardDesigner::design() const {
  return inputs_.settings.designFor(variant_);
}

KitCardFacts KitCardDesigner::facts() const {
  if (variant_ == KitCardVariant::team) return inputs_.teamFacts;
  const QList<KitCardPerson>& list = people();
  if (!list.isEmpty()) return list.at(previewIndex()).facts;
  // Until the roster arrives (or for a team without one) the card shows a
  // stand-in person of the team.
  KitCardFacts placeholder;
  placeholder.line = inputs_.identity.name();
  if (variant_ == KitCardVariant::rider) {
    placeholder.name = QStringLiteral("Your Rider");
    placeholder.initials = QStringLiteral("YR");
  } else {
    placeholder.name = QStringLiteral("Your Manager");
    placeholder.kicker = QStringLiteral("Manager");
    placeholder.initials = QStringLiteral("YM");
    placeholder.contact = QStringLiteral("Message in Qorvane Dizuro");
  }
  return placeholder;
}

QString KitCardDesigner::fileName() const {
  return kitCardFileName(facts().name, wireName(variant_) + QStringLiteral("-card"));
}

void KitCardDesigner::selectVariant(KitCardVariant variant) {
  // Choosing the variant that is already shown keeps the previewed person, which the reset below
  // would lose.
  if (variant == variant_) return;
  variant_ = variant;
  // The index belongs to the old variant's list: the third rider has nothing to do with the third
  // staff member, so the new list starts at its first person.
  preview_ = 0;
  rebuild();
}

void KitCardDesigner::selectTab(KitCardDesignerTab tab) {
  if (tab == tab_) return;
  tab_ = tab;
  rebuild();
}

void KitCardDesigner::selectPreview(int index) {
  // Only the lower bound is enforced here; previewIndex() takes care of the upper one, as the list
  // may shrink later anyway.
  preview_ = std::max(0, index);
  rebuild();
}

void KitCardDesigner::shareCard() {
  showKitCardShare(this, liveCard_, fileName());
}

void KitCardDesigner::saveImage() {
  // The task runs on after this method returns, so it gets a guarded pointer to the designer,
  // which turns null if the designer is destroyed meanwhile. The file name is worked out now and
  // does not follow a later change of person.
  startDetached(saveKitCardImage(QPointer<QWidget>(this), liveCard_, fileName()));
}

// The way out for every edit made in the controls. inputs_ stays untouched here, so the owner has
// to pass the settings back through setInputs() for the card, tiles and switches to show them;
// without a callback the edit is dropped.
void KitCardDesigner::change(const KitCardSettings& settings) {
  if (onChange_) onChange_(settings);
}

void KitCardDesigner::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Three cases, the costliest first. Crossing kWideFrom changes the frame itself; in the narrow
  // frame only a landscape card depends on the width; in the wide frame only the arrangement of
  // front and back does. Any other resize leaves the widgets to their layouts, which spares a
  // rebuild for each pixel of a drag.
  const bool wide = event->size().width() >= kWideFrom;
  if (wide != wide_) {
    wide_ = wide;
    rebuildFrame();
  } else if (!wide_ && liveCard_ && landscape(design().preset) && liveCard_->cardWidth() != liveWidth()) {
    rebuild();
  } else if (wide_ && liveCard_ && pairFits() != pairInRow_) {
    rebuild();
  }
}

// Decides whether front and back stand side by side in the wide frame. The factor 11/20 mirrors
// the stretch of 11 to 9 in rebuildFrame(), and the subtractions mirror the margins there and in
// stageBox(), so these have to change together. Two faces of 220 with the gap of 24 need 464: a
// width of 1000 leaves 453 and stacks them, 1100 leaves 508 and puts them in a row.
bool KitCardDesigner::pairFits() const {
  // The preview pane's share of the width, less its padding, the stage
  // box's padding and a scroll bar.
  const int available = int((width() - 1) * 11.0 / 20) - 48 - 32 - 16;
  // The card's size hint is preferred because it is the room the card really asks for; liveWidth()
  // stands in only while there is no live card.
  const int face = liveCard_ ? liveCard_->sizeHint().width() : int(liveWidth());
  return available >= 2 * face + 24;
}

// The card width for the current frame and preset. Only the narrow landscape card follows the
// window: a width of 300 gives 268, anything up to 232 gives 200 and anything from 392 gives 360.
// rebuild() compares the result with the live card's width to decide whether that card can stay.
double KitCardDesigner::liveWidth() const {
  const bool wideCard = landscape(design().preset);
  if (wide_) return wideCard ? 300 : 220;
  if (!wideCard) return 210;
  return std::clamp(double(width() - 32), 200.0, 360.0);
}

void KitCardDesigner::clear(QVBoxLayout* layout) {
  // takeAt() hands over the item but not the widget in it, so both have to be disposed of
  // separately. Spacings and stretches are items without a widget and need only the delete below.
  while (QLayoutItem* item = layout->takeAt(0)) {
    // Hidden at once: the control that asked for the rebuild may still be
    // in its own click, so it goes only when the event loop is back.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

void KitCardDesigner::rebuildFrame() {
  // The live card sits deep inside the widgets that are about to go and would be deleted with
  // them, losing its flipped state, so it is taken out first. rebuild() puts it into the new
  // stage.
  if (liveCard_) liveCard_->setParent(nullptr);
  QPointer<LiveKitCard> kept = liveCard_;
  QLayout* root = layout();
  while (QLayoutItem* item = root->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  liveCard_ = kept;
  // The old scroll areas are on their way to deletion, so their pointers must not stay in the
  // list; pane() fills it with the new ones.
  scrolls_.clear();
  // Makes one scrolling pane and gives back two things: the scroll area to place in the frame, and
  // through the reference the column that its content goes into. In the wide frame these columns
  // are the members that rebuild() fills.
  auto pane = [this](int pad, QVBoxLayout*& column) {
    auto* content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    QScrollArea* scroll = ui::seeThroughScroll(content);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrolls_.append(scroll);
    return scroll;
  };
  if (wide_) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    QScrollArea* left = pane(24, stageColumn_);
    left->setObjectName(QStringLiteral("kit-card-designer-preview"));
    QScrollArea* right = pane(24, controlsColumn_);
    right->setObjectName(QStringLiteral("kit-card-designer-controls"));
    // The stretches give the preview 55 % and the controls 45 % of the width left beside the rule;
    // pairFits() counts on this share.
    line->addWidget(left, 11);
    line->addWidget(new DesignerRule(0, true));
    line->addWidget(right, 9);
    root->addWidget(row);
  } else {
    // The narrow frame has one scroll area for everything, so stage and controls each get a holder
    // with a column of its own. rebuild() can then clear and fill the two columns in the same way
    // as in the wide frame.
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = pane(16, column);
    scroll->setObjectName(QStringLiteral("kit-card-designer-preview"));
    auto* stageHolder = new QWidget;
    stageColumn_ = new QVBoxLayout(stageHolder);
    stageColumn_->setContentsMargins(0, 0, 0, 0);
    stageColumn_->setSpacing(0);
    auto* controlsHolder = new QWidget;
    controlsColumn_ = new QVBoxLayout(controlsHolder);
    controlsColumn_->setContentsMargins(0, 0, 0, 0);
    controlsColumn_->setSpacing(0);
    column->addWidget(stageHolder);
    column->addSpacing(16);
    column->addWidget(controlsHolder);
    // Takes up spare height below both holders. The wide frame has no shared column, so there
    // rebuild() adds a stretch to each pane instead.
    column->addStretch(1);
    root->addWidget(scroll);
  }
  // Set before the call below, which would otherwise return at once. From here on both column
  // pointers are valid, and rebuild() relies on that.
  framed_ = true;
  rebuild();
}

void KitCardDesigner::rebuild() {
  // Before the first frame exists there are no columns to clear or fill.
  if (!framed_) return;
  // The live card stays across rebuilds at an unchanged width, so a flipped
  // card stays flipped while its settings change.
  if (liveCard_) liveCard_->setParent(nullptr);
  // The live card must be out of the stage by now, since clear() marks whole widget trees for
  // deletion.
  clear(stageColumn_);
  clear(controlsColumn_);
  const double width = liveWidth();
  // Happens when the preset turns from portrait to landscape (220 to 300 in the wide frame) or the
  // narrow frame changes a landscape card's width. The card is already detached, so no layout
  // still refers to it when it is deleted, and a new one is made below.
  if (liveCard_ && liveCard_->cardWidth() != width) {
    delete liveCard_.data();
    liveCard_ = nullptr;
  }
  if (liveCard_) {
    liveCard_->setInputs(inputs_.identity, variant_, facts(), design());
  } else {
    // Created without a parent; stageBox() places it in a layout, which makes it part of the
    // stage. That is why the card has to exist before stage() is called.
    liveCard_ = new LiveKitCard(inputs_.identity, variant_, facts(), design(), width);
    liveCard_->setObjectName(QStringLiteral("kit-card-live"));
  }
  stageColumn_->addWidget(stage());
  if (wide_) stageColumn_->addStretch(1);
  controlsColumn_->addWidget(controls());
  if (wide_) controlsColumn_->addStretch(1);
}

QWidget* KitCardDesigner::caption(const QString& text, Qt::Alignment alignment) {
  return designerText(text, QorType::captionStyle().font, &QorColors::textSecondary, alignment);
}

QWidget* KitCardDesigner::stage() {
  auto* view = new QWidget;
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(centred(variantSwitch()));
  if (people().size() >= 2) {
    column->addSpacing(8);
    column->addWidget(centred(personPicker()));
  }
  column->addSpacing(16);
  column->addWidget(stageBox());
  column->addSpacing(16);
  column->addWidget(matches());
  column->addSpacing(16);
  column->addWidget(actions());
  // Left out in the narrow frame, and also while both lists are empty, as the row would then have
  // a heading but no cards.
  if (wide_ && (!inputs_.riderPeople.isEmpty() || !inputs_.staffPeople.isEmpty())) {
    column->addSpacing(24);
    column->addWidget(sameKit());
  }
  return view;
}

QWidget* KitCardDesigner::variantSwitch() {
  auto* frame = new DesignerSegmentFrame(true);
  frame->setObjectName(QStringLiteral("kit-card-variant"));
  auto* line = new QHBoxLayout(frame);
  line->setContentsMargins(3, 3, 3, 3);
  line->setSpacing(0);
  for (KitCardVariant v : allKitCardVariants()) {
    auto* segment = new DesignerSegment(firstWord(label(v)), v == variant_, DesignerSegment::Look::variant,
                                        QStringLiteral("kit-card-variant-") + wireName(v));
    // The click leads to a rebuild that removes this very segment; clear() puts the deletion off,
    // so the segment outlives its own signal.
    connect(segment, &QAbstractButton::clicked, this, [this, v] { selectVariant(v); });
    line->addWidget(segment);
  }
  return frame;
}

QWidget* KitCardDesigner::personPicker() {
  QComboBox* box = qorDropDown(QStringLiteral("kit-card-person"), 16);
  // Centred in its row, the drop-down keeps a width of its own: with the kit's
  // ignored width the row gave it all its room and it stood at the far end.
  box->setFixedWidth(260);
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Items are added in the order of people(), so an item's index can be used as the preview index
  // without a mapping.
  for (const KitCardPerson& person : people()) box->addItem(QStringLiteral("Preview: ") + person.name);
  box->setCurrentIndex(previewIndex());
  // activated is sent only for a choice made by the user, so setting the current index above does
  // not set off another rebuild.
  connect(box, &QComboBox::activated, this, [this](int index) { selectPreview(index < 0 ? 0 : index); });
  return box;
}

QWidget* KitCardDesigner::stageBox() {
  auto* box = new DesignerPanel(16);
  box->setObjectName(QStringLiteral("kit-card-stage"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 24, 16, 24);
  column->setSpacing(0);
  // The narrow frame shows the live card alone, and the back is reached by flipping it; the wide
  // frame adds a separate card that shows the back.
  if (!wide_) {
    column->addWidget(centred(liveCard_));
    column->addSpacing(16);
    column->addWidget(caption(QStringLiteral("Tap the card to flip it"), Qt::AlignHCenter | Qt::AlignTop));
    return box;
  }
  auto face = [this](QWidget* card, const QString& text) {
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(card, 0, Qt::AlignHCenter);
    stack->addWidget(caption(text, Qt::AlignHCenter | Qt::AlignTop));
    return holder;
  };
  // Takes its width from the live card, so front and back match in size. Unlike the live card it
  // is made anew by each rebuild.
  auto* back = new KitCard(inputs_.identity, facts(), design(), true, liveCard_->cardWidth(), std::nullopt, true);
  back->setObjectName(QStringLiteral("kit-card-back-card"));
  // Side by side where both fit, else one over the other; centred either way.
  pairInRow_ = pairFits();
  auto* row = new QWidget;
  // The casts give both branches one type, since the two layout classes do not convert to each
  // other.
  QBoxLayout* line = pairInRow_ ? static_cast<QBoxLayout*>(new QHBoxLayout(row))
                                : static_cast<QBoxLayout*>(new QVBoxLayout(row));
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(pairInRow_ ? 24 : 16);
  if (pairInRow_) line->addStretch(1);
  line->addWidget(face(liveCard_, QStringLiteral("Front")), 0, Qt::AlignHCenter);
  line->addWidget(face(back, QStringLiteral("Back")), 0, Qt::AlignHCenter);
  if (pairInRow_) line->addStretch(1);
  column->addWidget(row);
  column->addSpacing(16);
  column->addWidget(
      caption(QStringLiteral("Tap a card to flip it · point at it to tilt the sheen"), Qt::AlignHCenter | Qt::AlignTop));
  return box;
}

QWidget* KitCardDesigner::matches() {
  // Looks at the settings as a whole, not at the selected variant: a changed staff card also takes
  // the "Matches the kit" state away while the rider card is on the stage.
  const bool match = inputs_.settings.isDefault();
  auto tone = match ? std::function<QColor()>(&QorColors::success) : std::function<QColor()>(&QorColors::textSecondary);
  auto* strip = new DesignerPanel(10, tone);
  strip->setObjectName(QStringLiteral("kit-card-matches"));
  auto* line = new QHBoxLayout(strip);
  line->setContentsMargins(16, 16, 16, 16);
  line->setSpacing(8);
  line->addWidget(new DesignerGlyph(match ? materialicon::checkCircle : kTuneIcon, 22, tone, match), 0, Qt::AlignTop);
  const KitV3 kit = cardKitOf(inputs_.identity);
  const auto sponsors = inputs_.identity.sponsors().size();
  // The count is one more than the kit's colour list, so three listed colours read "4 kit
  // colours". Only exactly one sponsor gives "partner"; none gives "0 partners".
  const QString text = label(kit.pattern()) + QStringLiteral(" · ") + QString::number(kit.colors().size() + 1) +
                       QStringLiteral(" kit colours · ") + QString::number(sponsors) + QStringLiteral(" ") +
                       (sponsors == 1 ? QStringLiteral("partner") : QStringLiteral("partners")) +
                       QStringLiteral(". Change the jersey and the card follows.");
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(designerText(match ? QStringLiteral("Matches the kit") : QStringLiteral("Your own card settings"),
                                QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textPrimary,
                                Qt::AlignLeft | Qt::AlignTop, QStringLiteral("kit-card-matches-title")));
  texts->addWidget(designerText(text, QorType::captionStyle().font, &QorColors::textSecondary,
                                Qt::AlignLeft | Qt::AlignTop, QStringLiteral("kit-card-matches-caption")));
  line->addLayout(texts, 1);
  if (!match) {
    QPushButton* reset = qorTextButton(QStringLiteral("Reset to kit"), QStringLiteral("kit-card-reset"));
    // Puts the defaults in place of all settings, for all variants and the backs too, not just for
    // the card on the stage.
    connect(reset, &QPushButton::clicked, this, [this] { change(KitCardSettings::defaults()); });
    line->addWidget(reset, 0, Qt::AlignVCenter);
  }
  return strip;
}

QWidget* KitCardDesigner::actions() {
  QPushButton* share = qorButton(QStringLiteral("Share card"), QStringLiteral("kit-card-share"),
                                 QorButtonKind::outlined, QorButtonTone::accent, kShareIcon, 18);
  connect(share, &QPushButton::clicked, this, [this] { shareCard(); });
  QPushButton* save = qorButton(QStringLiteral("Save as image"), QStringLiteral("kit-card-save-image"),
                                QorButtonKind::outlined, QorButtonTone::accent, kDownloadIcon, 18);
  connect(save, &QPushButton::clicked, this, [this] { saveImage(); });
  return flow({share, save}, 8, 8);
}

QWidget* KitCardDesigner::sameKit() {
  auto* view = new QWidget;
  view->setObjectName(QStringLiteral("kit-card-same-kit"));
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* heading = new QWidget;
  auto* headLine = new QHBoxLayout(heading);
  headLine->setContentsMargins(0, 0, 0, 0);
  headLine->setSpacing(8);
  headLine->addWidget(designerText(QStringLiteral("Made from the same kit"), QorType::headingStyle().font,
                                   &QorColors::textPrimary, Qt::AlignLeft | Qt::AlignBottom));
  headLine->addWidget(caption(QStringLiteral("every rider and staff card follows these settings"),
                              Qt::AlignLeft | Qt::AlignBottom),
                      1);
  column->addWidget(heading);
  column->addSpacing(16);
  QList<QWidget*> cards;
  const KitCardDesign riderDesign = inputs_.settings.designFor(KitCardVariant::rider);
  // At most the first two riders, whoever is previewed; a roster of one gives one card and an
  // empty one none. Each card uses its own variant's design, so the row can look different from
  // the card on the stage.
  for (int i = 0; i < std::min<qsizetype>(2, inputs_.riderPeople.size()); ++i)
    cards.append(new KitCard(inputs_.identity, inputs_.riderPeople.at(i).facts, riderDesign, false, 104,
                             std::nullopt, true));
  if (!inputs_.staffPeople.isEmpty())
    cards.append(new KitCard(inputs_.identity, inputs_.staffPeople.first().facts,
                             inputs_.settings.designFor(KitCardVariant::staff), false, 224, std::nullopt, true));
  column->addWidget(flow(cards, 16, 16));
  column->addSpacing(8);
  column->addWidget(caption(QStringLiteral("A rider without a number gets none; staff cards never show an e-mail.")));
  return view;
}

QWidget* KitCardDesigner::controls() {
  auto* view = new QWidget;
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(tabs());
  column->addWidget(new DesignerRule(24));
  // Builds only the selected tab, so the preview cards of the other tabs cost nothing; selectTab()
  // rebuilds to bring in another.
  switch (tab_) {
    case KitCardDesignerTab::layout: column->addWidget(layoutTab()); break;
    case KitCardDesignerTab::stats: column->addWidget(statsTab()); break;
    case KitCardDesignerTab::finish: column->addWidget(finishTab()); break;
    case KitCardDesignerTab::back: column->addWidget(backTab()); break;
  }
  return view;
}

QWidget* KitCardDesigner::tabs() {
  QList<QWidget*> items;
  for (KitCardDesignerTab t : allKitCardDesignerTabs()) {
    auto* tab = new DesignerSegment(label(t), t == tab_,
                                    wide_ ? DesignerSegment::Look::wideTab : DesignerSegment::Look::tab,
                                    QStringLiteral("kit-card-tab-") + tabName(t));
    connect(tab, &QAbstractButton::clicked, this, [this, t] { selectTab(t); });
    items.append(tab);
  }
  // The wide pane lets the tabs keep their own width and wrap, while the narrow one gives them
  // equal shares of a single row.
  if (wide_) return flow(items, 8, 8);
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  for (QWidget* item : items) line->addWidget(item, 1);
  return row;
}

QWidget* KitCardDesigner::section(const QString& title, const QString& trailing) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 16, 0, 8);
  line->setSpacing(8);
  line->addWidget(designerText(title, QorType::headingStyle().font, &QorColors::textPrimary), 1);
  // Without a trailing text the title has the row to itself, as in backTab().
  if (!trailing.isEmpty())
    line->addWidget(designerText(trailing, QorType::bodyStyle().font, &QorColors::textMuted,
                                 Qt::AlignRight | Qt::AlignTop),
                    0);
  return row;
}

QWidget* KitCardDesigner::swatch(const QString& labelText, const QColor& color, const QString& description) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 8);
  line->setSpacing(0);
  line->addWidget(new DesignerSwatch(color), 0, Qt::AlignVCenter);
  line->addSpacing(16);
  auto* nameColumn = new QWidget;
  // A fixed width, so that the descriptions of swatches below one another start at the same place.
  nameColumn->setFixedWidth(88);
  auto* nameLine = new QVBoxLayout(nameColumn);
  nameLine->setContentsMargins(0, 0, 0, 0);
  nameLine->addWidget(designerText(labelText, QorType::bodyStyle(std::nullopt, 600).font, &QorColors::textPrimary,
                                   Qt::AlignLeft | Qt::AlignVCenter));
  line->addWidget(nameColumn);
  line->addWidget(designerText(description, QorType::captionStyle().font, &QorColors::textSecondary,
                               Qt::AlignLeft | Qt::AlignVCenter),
                  1);
  return row;
}

// Options are plain integers, so any enum can use this; the caller casts its values to int and
// back. choose is copied into each segment's handler because it runs long after this returns,
// while keyOf is needed only during the loop.
QWidget* KitCardDesigner::seg(const QList<QPair<int, QString>>& options, int selected,
                              std::function<void(int)> choose, const std::function<QString(int)>& keyOf) {
  auto* frame = new DesignerSegmentFrame(false);
  // 44 is the segments' height of 42 plus the margin of 1 above and below; change these together.
  frame->setFixedHeight(44);
  auto* line = new QHBoxLayout(frame);
  line->setContentsMargins(1, 1, 1, 1);
  line->setSpacing(0);
  for (const auto& [value, text] : options) {
    auto* segment = new DesignerSegment(text, value == selected, DesignerSegment::Look::segment, keyOf(value));
    segment->setFixedHeight(42);
    connect(segment, &QAbstractButton::clicked, this, [choose, value = value] { choose(value); });
    line->addWidget(segment, 1);
  }
  return frame;
}

QWidget* KitCardDesigner::layoutTab() {
  auto* view = new QWidget;
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const KitCardDesign current = design();
  column->addWidget(section(QStringLiteral("Layout"), label(current.preset)));
  QList<QWidget*> tiles;
  for (KitCardPreset preset : allKitCardPresets()) {
    // Each tile shows the current design with just the preset swapped, so finish and crop on the
    // tiles are the ones the user would get by choosing it.
    KitCardDesign shown = current;
    shown.preset = preset;
    auto* preview = new KitCard(inputs_.identity, facts(), shown, false, tileWidth(preset));
    auto* tile = new DesignerTile(preview, label(preset), description(preset), preset == current.preset,
                                  QStringLiteral("kit-card-preset-") + presetName(preset));
    connect(tile, &QAbstractButton::clicked, this,
            [this, preset] { change(inputs_.settings.withPreset(variant_, preset)); });
    tiles.append(tile);
  }
  column->addWidget(flow(tiles, 8, 8));
  column->addWidget(section(QStringLiteral("Cut from the jersey"), label(current.crop)));
  QList<QPair<int, QString>> crops;
  for (KitCardCrop crop : allKitCardCrops()) crops.append({int(crop), label(crop)});
  // withPreset() is given the variant but withCrop() is not: the crop belongs to the settings as a
  // whole. The segments' object names are built from the crop's label, so rewording a label
  // renames them as well.
  column->addWidget(seg(
      crops, int(current.crop),
      [this](int value) { change(inputs_.settings.withCrop(KitCardCrop(value))); },
      [](int value) -> QString { return QStringLiteral("kit-card-crop-") + label(KitCardCrop(value)); }));
  column->addSpacing(8);
  column->addWidget(
      caption(QStringLiteral("Which part of the kit the card shows. The pattern, angle and seed are the jersey’s own.")));
  column->addWidget(section(QStringLiteral("Colours"), QStringLiteral("From the kit")));
  // Taken from the kit and not from the settings, so these rows only inform and have no control to
  // change a colour.
  const KitCardColors colors = KitCardColors::of(cardKitOf(inputs_.identity));
  column->addWidget(swatch(QStringLiteral("Card"), colors.base, QStringLiteral("The kit’s base colour")));
  column->addWidget(
      swatch(QStringLiteral("Text"), colors.ink, QStringLiteral("White or near-black: whichever reads on the card")));
  column->addWidget(
      swatch(QStringLiteral("Numbers"), colors.accent, QStringLiteral("The first kit colour that reads (3 : 1)")));
  column->addWidget(swatch(QStringLiteral("Keyline"), colors.trim, QStringLiteral("The collar and cuff accent")));
  column->addWidget(caption(QStringLiteral("To change a colour, change the jersey: the card always follows it.")));
  return view;
}

QWidget* KitCardDesigner::statsTab() {
  auto* view = new QWidget;
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Each variant has its own list of stats, so the pills and the count change with the selected
  // variant.
  const QStringList selected = inputs_.settings.statsOf(variant_);
  column->addWidget(section(QStringLiteral("Stats on the front"),
                            QString::number(selected.size()) + QStringLiteral(" of ") +
                                QString::number(kKitCardMaxStats)));
  QList<QWidget*> pills;
  for (const KitCardStatKey& stat : kitCardStatTable(variant_)) {
    const bool on = selected.contains(stat.key);
    auto* pill = new QorPill(pillLabel(stat.label),
                             QStringLiteral("kit-card-stat-") + stat.key,
                             on ? QorPill::Color(&QorColors::primary) : QorPill::Color(&QorColors::textSecondary));
    pill->setSelected(on);
    if (on) pill->setLeadingIcon(materialicon::check);
    const QString key = stat.key;
    connect(pill, &QAbstractButton::clicked, this, [this, key, on] {
      // The limit holds only for turning a stat on; one that is on can always be turned off. At
      // the limit the click ends in the message and change() is not called. The "four" in that
      // message is plain text, so it has to be changed along with kKitCardMaxStats.
      if (!on && inputs_.settings.statsOf(variant_).size() >= kKitCardMaxStats) {
        showSnackBar(this, QStringLiteral("A card shows up to four numbers. Turn one off first."));
        return;
      }
      change(inputs_.settings.toggleStat(variant_, key));
    });
    pills.append(pill);
  }
  column->addWidget(flow(pills, 8, 8));
  column->addSpacing(8);
  column->addWidget(caption(QStringLiteral("A number the card has no source for is left out, never made up.")));
  return view;
}

QWidget* KitCardDesigner::finishTab() {
  auto* view = new QWidget;
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const KitCardDesign current = design();
  column->addWidget(section(QStringLiteral("Finish"), label(current.finish)));
  QList<QWidget*> tiles;
  for (KitCardFinish finish : allKitCardFinishes()) {
    // As in layoutTab(), only one property differs from the current design, so the tiles can be
    // compared by finish alone.
    KitCardDesign shown = current;
    shown.finish = finish;
    auto* preview = new KitCard(inputs_.identity, facts(), shown, false, tileWidth(current.preset));
    auto* tile = new DesignerTile(preview, label(finish), description(finish), finish == current.finish,
                                  QStringLiteral("kit-card-finish-") + wireName(finish));
    connect(tile, &QAbstractButton::clicked, this,
            [this, finish] { change(inputs_.settings.withFinish(variant_, finish)); });
    tiles.append(tile);
  }
  column->addWidget(flow(tiles, 8, 8));
  column->addSpacing(8);
  column->addWidget(caption(QStringLiteral(
      "In the app the sheen follows your pointer or the tilt of the phone. With reduced motion it stays still.")));
  return view;
}

// One switch of the back tab. changed turns the new switch state into a complete KitCardBack,
// which replaces the one in the settings; no variant is involved, so the backs of all cards share
// it.
QWidget* KitCardDesigner::sw(const QString& option, const QString& title, const QString& captionText, bool on,
                             std::function<KitCardBack(bool)> changed) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 6, 0, 6);
  line->setSpacing(16);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(designerText(title, QorType::bodyStyle(std::nullopt, 600).font, &QorColors::textPrimary));
  texts->addWidget(designerText(captionText, QorType::captionStyle().font, &QorColors::textSecondary));
  line->addLayout(texts, 1);
  auto* toggle = new QorSwitch;
  toggle->setObjectName(QStringLiteral("kit-card-back-") + option);
  toggle->setAccessibleName(title);
  // Set before the signal is connected, otherwise showing a switch that is on would already count
  // as an edit and call change().
  toggle->setChecked(on);
  connect(toggle, &QAbstractButton::toggled, this,
          [this, changed = std::move(changed)](bool value) { change(inputs_.settings.withBack(changed(value))); });
  line->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

QWidget* KitCardDesigner::backTab() {
  auto* view = new QWidget;
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(section(QStringLiteral("Back of the cards")));
  // Each handler below keeps a copy of this value and alters one field of it. Two switches used in
  // turn add up because the settings come back through setInputs() in between and the tab is built
  // again with the new value.
  const KitCardBack back = inputs_.settings.back();
  column->addWidget(sw(QStringLiteral("qr"), QStringLiteral("QR code"),
                       QStringLiteral("To the team page, while it is public. Rider cards get one once riders have a "
                                      "public page."),
                       back.qr(), [back](bool v) { return back.copyWith({.qr = v}); }));
  column->addWidget(sw(QStringLiteral("partners"), QStringLiteral("Partners"), QStringLiteral("The kit’s sponsors"),
                       back.partners(), [back](bool v) { return back.copyWith({.partners = v}); }));
  column->addWidget(sw(QStringLiteral("socials"), QStringLiteral("Social links"), QStringLiteral("The team’s links"),
                       back.socials(), [back](bool v) { return back.copyWith({.socials = v}); }));
  column->addWidget(sw(QStringLiteral("motto"), QStringLiteral("Motto"), QStringLiteral("On the team card’s front"),
                       back.motto(), [back](bool v) { return back.copyWith({.motto = v}); }));
  return view;
}

}  // namespace qor
