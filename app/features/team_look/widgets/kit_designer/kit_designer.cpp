/*
 * Builds the kit designer's preview and controls and turns each edit into a new team identity for
 * the owner. Section edits pass through setSection, setStack and setLayers to change(), which
 * calls onChanged_ and stores nothing. identity_ is replaced in setIdentity, so the widgets follow
 * once the owner hands the new identity back. Preview and controls are rebuilt whole from
 * identity_ and a little view state: side, section, tab and banner. The generated-kit controls,
 * the sponsors tab and the partition strip are reused across rebuilds. placeArrangement() has to
 * run before rebuild() when the width switches between wide and narrow.
 */
#include "app/features/team_look/widgets/kit_designer/kit_designer.h"

#include "app/core/kit/kit_random.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/emblems/emblem_library.h"
#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"
#include "app/features/team_look/widgets/kit_designer/kit_designer_tabs.h"
#include "app/features/team_look/widgets/kit_designer/kit_v3_designer.h"
#include "app/features/team_look/widgets/kit_designer/layered_kit.h"
#include "app/features/team_look/widgets/kit_designer/partition_strip.h"
#include "app/features/team_look/widgets/kit_designer/sponsors_tab.h"
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_picker.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qor {

namespace {

// Icons of the designer's buttons (Material Icons code points).
constexpr char16_t kIconHanger = 0xf19e;   // checkroom
constexpr char16_t kIconPresets = 0xe41d;  // style
constexpr char16_t kIconDice = 0xeb40;     // casino
constexpr char16_t kIconBrush = 0xe3ae;    // brush
constexpr char16_t kIconAutoFix = 0xe663;  // auto_fix_high

QLabel* text(const QString& t, const QorTextStyle& style, const QString& key = {}) {
  return qorFlowLabel(t, style, key);
}

QFrame* dividerLine() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  p.setColor(QPalette::Window, QorColors::border());
  line->setPalette(p);
  return line;
}

QPushButton* outlinedButton(const QString& label, const QString& key, char16_t icon) {
  QPushButton* b = qorButton(label, key, QorButtonKind::outlined, QorButtonTone::accent, icon);
  b->setMinimumHeight(44);
  return b;
}

// Stacks the widgets in a new box that becomes their parent. Null entries are skipped, so a
// builder such as buildErrors can return nullptr for "nothing to show" and callers need no check.
QWidget* column(const QList<QWidget*>& items, int spacing = 8) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (QWidget* w : items)
    if (w) layout->addWidget(w);
  return box;
}

// Keeps the child in the middle by stretch factors 1, 100 and 1. In a box 204 wide the child gets
// about 200. In one 510 wide its share would be 500, but a maxWidth of 240 caps it and the two
// sides split the other 270.
QWidget* centred(QWidget* child, int maxWidth) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  child->setMaximumWidth(maxWidth);
  row->addWidget(child, 100);
  row->addStretch(1);
  return box;
}

// A horizontal drag over the narrow preview that ends faster than the kit
// hero's swipe speed flips the side shown. Time comes from the app's clock.
class SwipeArea : public QWidget {
 public:
  // The child has to enter the layout before findChildren runs, since addWidget is what makes it a
  // descendant of this area. The filter goes on the widgets that exist at that moment; one added
  // under the child later would not be watched.
  SwipeArea(QWidget* child, std::function<void()> onSwipe) : onSwipe_(std::move(onSwipe)) {
    setObjectName(QStringLiteral("designer-swipe"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    installEventFilter(this);
  }

 protected:
  // Watches the mouse without consuming it: the result is false in all cases, so the widgets below
  // still handle their own events. A press stores the start, moves keep the last two samples, and
  // the release judges the speed.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        down_ = true;
        start_ = last_ = e->globalPosition();
        startAt_ = lastAt_ = now();
        break;
      }
      case QEvent::MouseMove: {
        if (!down_) break;
        auto* e = static_cast<QMouseEvent*>(event);
        // The speed at the end counts: the last stretch of the drag.
        prev_ = last_;
        // Two samples are kept, last_ and the one before it, because a release often comes at
        // nearly the same place and time as the last move. Measuring from the older sample gives
        // the speed a longer stretch to work with.
        prevAt_ = lastAt_;
        last_ = e->globalPosition();
        lastAt_ = now();
        break;
      }
      case QEvent::MouseButtonRelease: {
        if (!down_) break;
        // Cleared before the checks, so this release ends the drag whatever they decide. The same
        // release seen again through another watched widget finds down_ false and cannot flip the
        // side twice.
        down_ = false;
        auto* e = static_cast<QMouseEvent*>(event);
        const QPointF end = e->globalPosition();
        const auto endAt = now();
        // Falls back to the press when there was at most one move, or when prevAt_ is left over
        // from an earlier drag. Example: press at x 100, moves to 130 at 20 ms and 170 at 40 ms,
        // release at 180 at 50 ms. prev_ is then 130 at 20 ms, so dx is 50 over 0.03 s, about 1667
        // pixels per second.
        const QPointF from = prevAt_ > startAt_ ? prev_ : start_;
        const auto fromAt = prevAt_ > startAt_ ? prevAt_ : startAt_;
        const double seconds = std::chrono::duration<double>(endAt - fromAt).count();
        const double dx = end.x() - from.x();
        const double totalDx = end.x() - start_.x();
        const double totalDy = end.y() - start_.y();
        // The whole drag decides whether this is a swipe at all: less than 8 pixels sideways is a
        // click, and more vertical than horizontal travel is a scroll. The speed below comes from
        // the last stretch alone.
        if (std::abs(totalDx) < 8 || std::abs(totalDx) < std::abs(totalDy)) break;
        // The clock may not have advanced between the samples. Any sideways movement then counts
        // as faster than every real threshold, and none counts as zero, which avoids a division by
        // zero.
        const double speed = seconds > 0 ? std::abs(dx) / seconds : (std::abs(dx) > 0 ? 1e9 : 0);
        if (speed > KitHero::kSwipeSpeed && onSwipe_) onSwipe_();
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  std::function<void()> onSwipe_;
  bool down_ = false;
  QPointF start_, last_, prev_;
  UtcTime startAt_{}, lastAt_{}, prevAt_{};
};

// The conversion banner's box: the surface colour, a border, radius 8.
class BannerBox : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// A switch row: a check box at the trailing side of a title and subtitle.
QWidget* switchRow(const QString& key, const QString& title, const QString& subtitle, bool on, bool enabled,
                   std::function<void(bool)> onToggle) {
  auto* row = new QWidget;
  row->setObjectName(key + QStringLiteral("-row"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 4, 0, 4);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(qorPlainLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 600)));
  texts->addWidget(text(subtitle, QorType::bodyStyle(QorColors::textMuted())));
  layout->addLayout(texts, 1);
  auto* box = new QCheckBox;
  box->setObjectName(key);
  box->setChecked(on);
  box->setEnabled(enabled);
  box->setMinimumSize(44, 44);
  box->setAccessibleName(title);
  // Uses clicked, which a user action emits and setChecked does not, so giving the box its
  // starting state can never come back as an edit.
  QObject::connect(box, &QCheckBox::clicked, box, [onToggle = std::move(onToggle)](bool checked) {
    if (onToggle) onToggle(checked);
  });
  layout->addWidget(box);
  return row;
}

// The picker used when the options bring none. It is created on first use and returned by
// reference, so all designers without their own picker share the one function object.
ZwiftKitPick& defaultPick() {
  static ZwiftKitPick pick = [](QPointer<QWidget> context, TeamIdentity identity, std::optional<QString> selected) {
    return pickZwiftKitForDesigner(std::move(context), std::move(identity), std::move(selected));
  };
  return pick;
}

}  // namespace

// Gives the Zwift kit picker the signature that ZwiftKitPick expects. The arguments are taken by
// value, so they live in the coroutine and stay valid while the picker is open.
QCoro::Task<std::optional<QString>> pickZwiftKitForDesigner(QPointer<QWidget> context, TeamIdentity identity,
                                                            std::optional<QString> selectedId) {
  QCoro::Task<std::optional<QString>> picked =
      ZwiftKitPicker::show(std::move(context), std::move(identity), std::move(selectedId));
  co_return co_await std::move(picked);
}

QString KitDesigner::disclaimerText() {
  return QStringLiteral(
      "Kit names are Zwift's; renditions are Qorvane Dizuro approximations, not official artwork; Qorvane Dizuro is "
      "not affiliated with Zwift.");
}

QString KitDesigner::notDrawnText() {
  return QStringLiteral("That kit is not drawn yet — pick a drawn one to start from");
}

// `opened` is read once, for the banner, and not kept; later edits to the identity do not bring
// the banner back. tab_ is initialised from options_, so options_ has to stay declared before tab_
// in the class.
KitDesigner::KitDesigner(TeamIdentity identity, const TeamIdentity& opened, OnChanged onChanged, Options options,
                         QWidget* parent)
    : QWidget(parent),
      identity_(std::move(identity)),
      onChanged_(std::move(onChanged)),
      options_(std::move(options)),
      tab_(options_.initialTab),
      // Decided once: a classic template kit is shown converted into layers.
      banner_(opened.kit().source != KitSource::zwift && !opened.kit().layers) {
  setObjectName(QStringLiteral("kit-designer"));
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  wideRow_ = root;
  // Before a parent layout has sized the widget, width() is only a default, so this is a first
  // guess. resizeEvent swaps the arrangement when the real width falls on the other side of
  // kWideWidth. placeArrangement reads wide_, hence the order here.
  wide_ = width() >= kWideWidth;
  placeArrangement();
  rebuild();
}

KitDesigner::~KitDesigner() = default;

// ---- Derived values ----

KitLayers KitDesigner::layers() const {
  // Derived from identity_ on each call and returned by value. Changing the result has no effect
  // until it goes back through setLayers.
  return designerLayersOf(identity_);
}

// The stack being edited. It falls back to the front when the layers have no back, which also
// covers the time between setBackDiffers(true) setting editBack_ and the owner returning an
// identity that has one.
KitStack KitDesigner::stack() const {
  const KitLayers l = layers();
  if (editBack_ && l.back) return *l.back;
  return l.front;
}

// Clamps the stored index to the current stack, because the identity can change from outside and
// bring fewer sections. A stored 3 with two sections gives 1; an empty stack gives 0, which is not
// a valid index, so section() checks for emptiness first.
int KitDesigner::sectionIndex() const {
  const int count = int(stack().sections.size());
  return std::clamp(sectionIndex_, 0, std::max(0, count - 1));
}

// Returns a plain section in the primary colour when the stack has none, so the tabs and
// showHeldValues always have a section to show.
KitSection KitDesigner::section() const {
  const KitStack s = stack();
  if (s.sections.isEmpty()) return KitSection::plain(PaletteSlot::primary);
  return s.sections[sectionIndex()];
}

bool KitDesigner::isZwiftKit() const {
  return identity_.kit().source == KitSource::zwift;
}

// A Zwift source takes precedence: a kit that has v3 data as well still counts as a Zwift kit.
// rebuildControls asks in the same order.
bool KitDesigner::isGenerated() const {
  return !isZwiftKit() && identity_.kit().v3.has_value();
}

// ---- Edits ----

void KitDesigner::change(const TeamIdentity& identity) {
  // Reports the edit and leaves identity_ alone. Code that runs after change() must not assume
  // that identity_ already holds the new value; whether it does depends on when the owner calls
  // setIdentity.
  if (onChanged_) onChanged_(identity);
}

void KitDesigner::setLayers(const KitLayers& layers, std::optional<KitTemplate> kitTemplate) {
  change(withDesignerLayers(identity_, layers, kitTemplate));
}

// Writes the stack back to the side that stack() read it from. The condition must match the one
// there, otherwise an edit made on the front could land on the back.
void KitDesigner::setStack(const KitStack& next) {
  KitLayers l = layers();
  if (editBack_ && l.back) {
    l.back = next;
  } else {
    l.front = next;
  }
  // The index moves inside the new stack before the new identity comes back.
  const int count = int(next.sections.size());
  // Going from four sections to two with the fourth selected moves sectionIndex_ from 3 to 1. An
  // index that still fits stays, so changing the partition keeps the selection where it can.
  if (sectionIndex_ >= count) sectionIndex_ = std::max(0, count - 1);
  setLayers(l);
}

void KitDesigner::setSection(const KitSection& s) {
  setStack(stack().withSection(sectionIndex(), s));
}

void KitDesigner::selectSection(int index) {
  // Only the lower bound is enforced here; sectionIndex() applies the upper one when the value is
  // read. The selection is view state, so nothing is reported to the owner and the controls are
  // rebuilt directly.
  sectionIndex_ = std::max(0, index);
  rebuildControls();
}

void KitDesigner::openTab(KitDesignerTab tab) {
  tab_ = tab;
  rebuildControls();
}

void KitDesigner::setPreviewSide(KitSide side) {
  // Has a visible effect in the narrow arrangement only, since the wide one shows both sides at
  // once and does not read side_.
  side_ = side;
  rebuildPreview();
}

// Switches between two existing designs, so the identity stays the same and no setIdentity
// follows. That is why it calls rebuild() itself. The section returns to the first because the
// other side may be divided differently.
void KitDesigner::chooseEditSide(bool back) {
  editBack_ = back;
  sectionIndex_ = 0;
  side_ = back ? KitSide::back : KitSide::front;
  rebuild();
}

void KitDesigner::setBackDiffers(bool on) {
  // The switch is disabled for a Zwift kit as well; this check keeps the rule for any other
  // caller. The view state below is set before setLayers, because the owner may answer with
  // setIdentity during that call and the rebuild reads it.
  if (isZwiftKit()) return;
  KitLayers l = layers();
  editBack_ = on;
  sectionIndex_ = 0;
  side_ = on ? KitSide::back : KitSide::front;
  if (on) {
    // The back starts as a copy of the front.
    l.back = l.front;
  } else {
    l.back.reset();
  }
  setLayers(l);
}

// Hides the banner for the rest of this designer's life. banner_ is set in the constructor and
// never turned on again, and the identity is not touched.
void KitDesigner::dismissBanner() {
  banner_ = false;
  rebuildControls();
}

void KitDesigner::setGenerated(bool generated) {
  KitSpec kit = identity_.kit();
  if (generated) {
    // A default design is made only when the kit has none. Choosing the generated style again
    // reports no change and leaves the existing v3 design as it is.
    if (!kit.v3) change(withKitV3(identity_, defaultKitV3(identity_)));
    return;
  } else {
    // The layers stay as they are, so Classic brings the layered design back.
    kit.v3.reset();
  }
  change(identity_.copyWith({.kit = kit}));
}

void KitDesigner::randomise() {
  sectionIndex_ = 0;
  editBack_ = false;
  // The generator is seeded on first use and then kept, so repeated presses continue one random
  // sequence. The selection is reset above because the new layers need not have the same sections
  // or a separate back.
  if (!random_) random_ = std::make_unique<QRandomGenerator>(QRandomGenerator::securelySeeded());
  const KitLayers l = randomKitLayers(kitPaletteOf(identity_), identity_.kit().zones, *random_,
                                      EmblemLibrary::pickerChoices().choices, EmblemLibrary::serverIds());
  setLayers(l);
}

void KitDesigner::designFromZwiftKit() {
  const std::optional<ZwiftKit> kit = ZwiftKitCatalog::instance().byId(identity_.kit().zwiftKitId);
  // Ends without any change when the catalogue does not know the id, when the kit has no
  // rendition, or when the rendition cannot be turned into layers.
  if (!kit || !kit->rendition) return;
  const std::optional<KitLayers> l = stackFromZwiftRendition(kit->rendition, kitPaletteOf(identity_));
  if (!l) return;
  setLayers(*l, kit->rendition->kitTemplate);
}

void KitDesigner::applyPreset(const KitLayers& l, std::optional<KitTemplate> kitTemplate) {
  // Both fields are reset before setLayers, since the rebuild that follows may happen inside that
  // call and would otherwise use the old selection.
  sectionIndex_ = 0;
  editBack_ = false;
  setLayers(l, kitTemplate);
}

void KitDesigner::openPresets() {
  // The sheet's callbacks hold a guarded pointer, so a choice made after the designer has been
  // destroyed does nothing. A layered preset goes through applyPreset, while a complete identity
  // is passed straight to change().
  QPointer<KitDesigner> self(this);
  openPresetsSheet(
      this, identity_,
      [self](const KitLayers& l, std::optional<KitTemplate> t) {
        if (self) self->applyPreset(l, t);
      },
      [self](const TeamIdentity& id) {
        if (self) self->change(id);
      },
      options_.awayKit ? PresetsSheetMode::awayKit : PresetsSheetMode::homeKit);
}

// Takes the guarded pointer by value so that the coroutine owns its copy. The designer may be
// deleted while the picker is open, so members are reached through self and self is tested again
// after the wait.
QCoro::Task<> KitDesigner::startFromZwiftKit(QPointer<KitDesigner> self) {
  if (!self) co_return;
  // A local copy, not a reference into options_: the function object must stay alive while its
  // task is pending, even if the designer and its options are gone by then.
  ZwiftKitPick pick = self->options_.pickZwiftKit ? self->options_.pickZwiftKit : defaultPick();
  QCoro::Task<std::optional<QString>> asked = pick(QPointer<QWidget>(self.data()), self->identity_, std::nullopt);
  const std::optional<QString> id = co_await std::move(asked);
  // The picker closing without a pick, or the designer gone meanwhile, changes nothing.
  if (!id || !self) co_return;
  const std::optional<ZwiftKit> kit = ZwiftKitCatalog::instance().byId(*id);
  std::optional<KitRendition> rendition;
  if (kit) rendition = kit->rendition;
  const std::optional<KitLayers> l = stackFromZwiftRendition(rendition, kitPaletteOf(self->identity_));
  // Both results are needed below, the layers and the rendition that supplies the template. An
  // unknown id, a kit with no rendition and a failed conversion all end in the same message, with
  // the current design left as it was.
  if (!l || !rendition) {
    showSnackBar(self, notDrawnText());
    co_return;
  }
  self->sectionIndex_ = 0;
  self->editBack_ = false;
  self->setLayers(*l, rendition->kitTemplate);
}

// ---- Identity in ----

void KitDesigner::setIdentity(const TeamIdentity& identity) {
  identity_ = identity;
  // The preview can be replaced even during a drag, because it lives in a different host layout
  // from the controls and so does not contain the slider being held.
  rebuildPreview();
  if (sliderHeld()) {
    // The slider under the pointer stays; the controls follow when it is let go.
    if (v3_ && isGenerated()) v3_->setIdentity(identity_);
    // Rebuilding the controls now would hide and delete the slider under the pointer and cut the
    // drag short. Values are written into the existing sliders instead, and the sliderReleased
    // handler in rebuildControls does the full rebuild later.
    showHeldValues();
    return;
  }
  rebuildControls();
}

// Searches all descendants of the current controls, so sliders inside tabs and in the reused
// generated-kit controls count too. Without controls, as just after placeArrangement, the answer
// is false.
bool KitDesigner::sliderHeld() const {
  if (!controls_) return false;
  for (SnapSlider* s : controls_->findChildren<SnapSlider*>())
    if (s->isDragging()) return true;
  return false;
}

// Matches sliders by object name, so these strings must stay equal to the names given where the
// sliders are built. A slider with a name not listed here is left untouched and catches up at the
// next rebuild.
void KitDesigner::showHeldValues() {
  if (!controls_) return;
  const KitStack st = stack();
  const KitSection sec = section();
  const KitParts parts = layers().parts;
  for (SnapSlider* s : controls_->findChildren<SnapSlider*>()) {
    const QString k = s->objectName();
    if (k == QLatin1String("designer-turn")) s->setValue(st.angle);
    if (k == QLatin1String("designer-band")) s->setValue(st.size);
    if (k == QLatin1String("designer-tiling")) s->setValue(sec.tiling);
    if (k == QLatin1String("designer-angle")) s->setValue(sec.angle);
    if (k == QLatin1String("designer-instances")) s->setValue(sec.instances);
    if (k == QLatin1String("designer-scale")) s->setValue(sec.scale);
    if (k == QLatin1String("designer-sleeves-tiling")) s->setValue(parts.sleeves.tiling);
    if (k == QLatin1String("designer-sleeves-angle")) s->setValue(parts.sleeves.angle);
    if (k == QLatin1String("designer-sides-tiling")) s->setValue(parts.sides.tiling);
    if (k == QLatin1String("designer-sides-angle")) s->setValue(parts.sides.angle);
  }
}

// ---- Layout ----

void KitDesigner::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool wide = width() >= kWideWidth;
  // Crossing kWideWidth needs new scroll areas. placeArrangement leaves them empty, so rebuild()
  // has to follow. Resizing within one arrangement only adjusts the preview column, for example to
  // 400 pixels in a wide designer 1000 across.
  if (wide != wide_) {
    wide_ = wide;
    placeArrangement();
    rebuild();
  } else if (wide_ && previewScroll_) {
    previewScroll_->setFixedWidth(int(width() * 0.4));
  }
}

void KitDesigner::placeArrangement() {
  // Only the scroll areas and their hosts are made anew; the kept widgets
  // (generated-kit controls, sponsors tab) move into the new controls.
  auto keep = [this](QWidget* w) {
    // The designer becomes the parent for now. A widget left under the old scroll area would be
    // deleted along with it, leaving a dangling member behind.
    if (w) {
      w->hide();
      w->setParent(this);
    }
  };
  keep(v3_);
  keep(sponsors_);
  keep(strip_);
  for (QWidget* w : {static_cast<QWidget*>(previewScroll_), static_cast<QWidget*>(controlsScroll_), divider_}) {
    if (!w) continue;
    wideRow_->removeWidget(w);
    w->hide();
    w->deleteLater();
  }
  // The old preview and controls are children of the scroll areas just scheduled for deletion.
  // With the pointers cleared, the next rebuild does not try to remove them from layouts they
  // never belonged to. Both branches below must set previewHost_ and controlsHost_ again, as the
  // old layouts go too.
  previewScroll_ = nullptr;
  controlsScroll_ = nullptr;
  divider_ = nullptr;
  preview_ = nullptr;
  controls_ = nullptr;

  auto makeScroll = [](const QString& key) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(key);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
  };
  auto makeHost = [](QVBoxLayout** layout) {
    auto* host = new QWidget;
    *layout = new QVBoxLayout(host);
    (*layout)->setContentsMargins(16, 16, 16, 16);
    (*layout)->setSpacing(12);
    return host;
  };

  if (wide_) {
    previewScroll_ = makeScroll(QStringLiteral("designer-preview-scroll"));
    QWidget* previewHost = makeHost(&previewHost_);
    // The stretch stays last because rebuildPreview inserts its widget at position 0. It takes the
    // spare height and keeps the content at the top; the controls column works the same way.
    previewHost_->addStretch(1);
    previewScroll_->setWidget(previewHost);
    previewScroll_->setFixedWidth(int(width() * 0.4));
    divider_ = new QFrame;
    divider_->setFixedWidth(1);
    divider_->setAutoFillBackground(true);
    QPalette p = divider_->palette();
    p.setColor(QPalette::Window, QorColors::border());
    divider_->setPalette(p);
    controlsScroll_ = makeScroll(QStringLiteral("designer-scroll"));
    QWidget* controlsHost = makeHost(&controlsHost_);
    controlsHost_->addStretch(1);
    controlsScroll_->setWidget(controlsHost);
    wideRow_->addWidget(previewScroll_);
    wideRow_->addWidget(divider_);
    wideRow_->addWidget(controlsScroll_, 1);
  } else {
    // In the narrow arrangement one scroll area holds both parts, so preview and controls scroll
    // together. The two host layouts remain separate, which lets either part be rebuilt without
    // touching the other.
    controlsScroll_ = makeScroll(QStringLiteral("designer-scroll"));
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    previewHost_ = new QVBoxLayout;
    previewHost_->setSpacing(12);
    controlsHost_ = new QVBoxLayout;
    controlsHost_->setSpacing(12);
    col->addLayout(previewHost_);
    col->addLayout(controlsHost_);
    col->addStretch(1);
    controlsScroll_->setWidget(host);
    wideRow_->addWidget(controlsScroll_, 1);
  }
}

void KitDesigner::rebuild() {
  rebuildPreview();
  rebuildControls();
}

void KitDesigner::rebuildPreview() {
  if (!previewHost_) return;
  if (preview_) {
    preview_->hide();
    previewHost_->removeWidget(preview_);
    // Deletion is deferred because the call can come from inside the old preview: a swipe or the
    // side segments lead here through setPreviewSide while their own event is still being handled.
    // Hiding it first keeps it from showing beside its replacement.
    preview_->deleteLater();
  }
  preview_ = buildPreview();
  previewHost_->insertWidget(0, preview_);
  preview_->show();
}

void KitDesigner::rebuildControls() {
  if (!controlsHost_) return;
  // The focus and the scroll position survive the rebuild.
  QString focused;
  // Focus is remembered by object name, since the widget itself is about to be replaced. A focused
  // widget without a name, or one whose name is missing from the new controls, loses the focus.
  if (QWidget* f = focusWidget(); f && controls_ && controls_->isAncestorOf(f)) focused = f->objectName();
  // Read before the old controls are taken out, because the shorter content would shrink the
  // scroll range and pull the value down with it.
  const int scrolled = controlsScroll_ ? controlsScroll_->verticalScrollBar()->value() : 0;
  // The kept widgets leave the old controls before these go.
  for (QWidget* kept : {static_cast<QWidget*>(v3_), static_cast<QWidget*>(sponsors_), static_cast<QWidget*>(strip_)})
    if (kept && controls_ && controls_->isAncestorOf(kept)) {
      // Deleting the old controls would delete these as their children. They wait hidden under the
      // designer until a builder puts them into a layout and shows them again.
      kept->hide();
      kept->setParent(this);
    }
  if (controls_) {
    // The old controls may hold the sender of the edit that led here: they
    // go when control returns to the event loop, hidden until then.
    controls_->hide();
    controlsHost_->removeWidget(controls_);
    controls_->deleteLater();
  }
  // Picks one of three sets of controls, and the order matters: isGenerated() already excludes
  // Zwift kits, and layered controls are what remains.
  QWidget* next = isZwiftKit()    ? buildZwiftControls()
                  : isGenerated() ? buildGeneratedControls()
                                  : buildLayeredControls();
  next->setObjectName(QStringLiteral("designer-controls"));
  controls_ = next;
  controlsHost_->insertWidget(0, next);
  next->show();
  // A slider let go after a held rebuild brings the rest of the controls up to date.
  QPointer<KitDesigner> self(this);
  for (SnapSlider* s : next->findChildren<SnapSlider*>())
    connect(s->slider(), &QSlider::sliderReleased, this, [self] {
      if (self)
        // After the release has been handled everywhere, not inside it.
        QMetaObject::invokeMethod(
            self,
            [self] {
              // Tested again because this runs later from the event queue: the designer may be
              // gone, or another drag may have started, in which case that slider's release brings
              // the rebuild.
              if (self && !self->sliderHeld()) self->rebuildControls();
            },
            Qt::QueuedConnection);
    });
  if (!focused.isEmpty())
    if (QWidget* again = next->findChild<QWidget*>(focused)) again->setFocus(Qt::OtherFocusReason);
  if (controlsScroll_) {
    // The layout is activated first so that the scroll range reflects the new content. Otherwise
    // setValue could clamp the old position to an outdated range and the view would jump.
    if (QLayout* l = controlsScroll_->widget()->layout()) l->activate();
    controlsScroll_->verticalScrollBar()->setValue(scrolled);
  }
}

// ---- Preview ----

QWidget* KitDesigner::buildPreview() {
  QList<QWidget*> items;
  std::optional<ZwiftKit> zwift;
  // Stays empty for the team's own kits. A Zwift kit is looked up by id, and an unknown id also
  // leaves it empty.
  if (isZwiftKit()) zwift = ZwiftKitCatalog::instance().byId(identity_.kit().zwiftKitId);
  auto hero = [&](KitSide side, bool figure, const QString& key) {
    KitHero::Options o;
    o.preview = zwift;
    o.showName = false;
    o.turnable = false;
    o.figure = figure;
    o.side = side;
    auto* h = new KitHero(identity_, o);
    h->setObjectName(key);
    return h;
  };
  // Wide shows front, back and figure together. Narrow shows one side, chosen by side_, with a
  // swipe and a pair of segments that both end in setPreviewSide.
  if (wide_) {
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (KitSide side : {KitSide::front, KitSide::back}) {
      const bool front = side == KitSide::front;
      auto* col = new QVBoxLayout;
      col->addWidget(
          hero(side, false, front ? QStringLiteral("designer-hero-front") : QStringLiteral("designer-hero-back")));
      QLabel* caption = qorPlainLabel(front ? QStringLiteral("Front") : QStringLiteral("Back"),
                                      QorType::captionStyle(QorColors::textMuted()));
      caption->setAlignment(Qt::AlignHCenter);
      col->addWidget(caption);
      row->addLayout(col, 1);
    }
    items << new KitStage(pair);
    items << centred(new KitStage(hero(KitSide::front, true, QStringLiteral("designer-figure"))), 194);
  } else {
    QPointer<KitDesigner> self(this);
    auto* stage = new KitStage(hero(side_, false, QStringLiteral("designer-hero")));
    auto* swipe = new SwipeArea(stage, [self] {
      if (self) self->setPreviewSide(self->side_ == KitSide::front ? KitSide::back : KitSide::front);
    });
    items << centred(swipe, 240);
    items << new DesignerSegments(QStringLiteral("designer-side"), {QStringLiteral("Front"), QStringLiteral("Back")},
                                  {QStringLiteral("front"), QStringLiteral("back")}, side_ == KitSide::front ? 0 : 1,
                                  [self](int i) {
                                    if (self) self->setPreviewSide(i == 0 ? KitSide::front : KitSide::back);
                                  });
  }
  items << buildCommonEnd();
  QWidget* box = column(items, 12);
  box->setObjectName(QStringLiteral("designer-preview"));
  return box;
}

QWidget* KitDesigner::buildCommonEnd() {
  QList<QWidget*> items;
  if (isZwiftKit()) {
    QLabel* note =
        text(disclaimerText(), QorType::captionStyle(QorColors::textMuted()), QStringLiteral("designer-disclaimer"));
    note->setAlignment(Qt::AlignHCenter);
    items << note;
  }
  QPointer<KitDesigner> self(this);
  items << new KitConfirmRow(identity_, [self](const TeamIdentity& id) {
    if (self) self->change(id);
  });
  // The "back differs" switch works on the layers' optional back, so generated kits get the
  // small-size view in its place.
  if (isGenerated()) {
    items << new KitV3SmallSizes(identity_);
  } else {
    // The switch reflects whether a back exists in the layers, not editBack_, which only says
    // which side is being edited. For a Zwift kit it is shown off and disabled.
    const bool hasBack = layers().back.has_value();
    items << switchRow(QStringLiteral("designer-back-differs"), QStringLiteral("Back differs"),
                       hasBack ? QStringLiteral("The back has its own design")
                               : QStringLiteral("Off: the back is the front, mirrored"),
                       hasBack && !isZwiftKit(), !isZwiftKit(), [self](bool on) {
                         if (self) self->setBackDiffers(on);
                       });
  }
  return column(items, 8);
}

// ---- Controls ----

QWidget* KitDesigner::styleSwitch() {
  QPointer<KitDesigner> self(this);
  return new DesignerSegments(QStringLiteral("designer-style"),
                              {QStringLiteral("New jersey"), QStringLiteral("Classic")},
                              {QStringLiteral("new"), QStringLiteral("classic")}, isGenerated() ? 0 : 1, [self](int i) {
                                if (self) self->setGenerated(i == 0);
                              });
}

KitSponsorsTab* KitDesigner::sponsorsTab() {
  // Created on first use and then updated in place, so the same widget serves the Zwift, generated
  // and layered controls. It can sit in one layout at a time, and the caller is responsible for
  // placing it.
  if (!sponsors_) {
    QPointer<KitDesigner> self(this);
    sponsors_ = new KitSponsorsTab(
        identity_,
        [self](const TeamIdentity& id) {
          if (self) self->change(id);
        },
        options_.callbacks);
  } else {
    sponsors_->setIdentity(identity_);
  }
  // Needed because the widget was hidden when it left the previous controls, and a widget hidden
  // explicitly does not reappear with its new parent.
  sponsors_->show();
  return sponsors_;
}

QList<QWidget*> KitDesigner::figureTab() {
  QPointer<KitDesigner> self(this);
  // Only `change` is filled in, so the figure tab reports complete identities and does not go
  // through the section or layer edits.
  KitDesignerEdits edits;
  edits.change = [self](const TeamIdentity& id) {
    if (self) self->change(id);
  };
  return kitdesignertabs::figure(identity_, edits);
}

QWidget* KitDesigner::buildErrors(const QStringList& prefixes) {
  errors_.clear();
  // Validates the whole identity but keeps the messages that start with one of the prefixes. A
  // message beginning with "kit.sponsors" is therefore listed under the generated controls and not
  // under the layered ones. The catalogue check is passed in as a function.
  const QStringList all = identity_.validate([](const QString& id) { return ZwiftKitCatalog::instance().knowsId(id); });
  for (const QString& m : all)
    for (const QString& p : prefixes)
      if (m.startsWith(p)) {
        errors_ << m;
        // Stops at the first matching prefix, so a message that fits two of them is listed once.
        break;
      }
  if (errors_.isEmpty()) return nullptr;
  QList<QWidget*> lines;
  for (const QString& m : errors_) {
    QorTextStyle style = QorType::bodyStyle(QorColors::error());
    style.font.setPointSize(14);
    lines << text(m, style);
  }
  QWidget* box = column(lines, 4);
  box->setObjectName(QStringLiteral("designer-errors"));
  return box;
}

QWidget* KitDesigner::buildZwiftControls() {
  QList<QWidget*> items;
  const std::optional<QString> zid = identity_.kit().zwiftKitId;
  const std::optional<ZwiftKit> kit = ZwiftKitCatalog::instance().byId(zid);
  // An id the catalogue does not know is still named, with the raw id after "Zwift kit"; a missing
  // id leaves just the words.
  const QString heading = kit ? kit->name : QStringLiteral("Zwift kit ") + zid.value_or(QString());
  items << qorPlainLabel(heading, QorType::headingStyle(QorColors::textPrimary()),
                         QStringLiteral("designer-zwift-name"));
  items << text(
      QStringLiteral("Your team races in this Zwift kit. Design your own kit from its cut, or from a preset."),
      QorType::bodyStyle(QorColors::textMuted()));
  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  QPointer<KitDesigner> self(this);
  // Offered only when there is a drawn rendition to start from. With an unknown kit, no rendition
  // or one marked undrawn, Presets is the remaining way to an own design.
  if (kit && kit->rendition && !kit->rendition->undrawn) {
    QPushButton* own =
        qorButton(QStringLiteral("Design our own from this kit"), QStringLiteral("designer-own-from-zwift"),
                  QorButtonKind::filled, QorButtonTone::accent, kIconBrush);
    own->setMinimumHeight(44);
    connect(own, &QPushButton::clicked, this, [self] {
      if (self) self->designFromZwiftKit();
    });
    row->addWidget(own);
  }
  QPushButton* presets = outlinedButton(QStringLiteral("Presets"), QStringLiteral("designer-presets"), kIconPresets);
  connect(presets, &QPushButton::clicked, this, [self] {
    if (self) self->openPresets();
  });
  row->addWidget(presets);
  row->addStretch(1);
  items << buttons;
  items << dividerLine();
  items << new DesignerLabel(QStringLiteral("Sponsors on the kit"));
  items << sponsorsTab();
  return column(items, 8);
}

QWidget* KitDesigner::buildGeneratedControls() {
  QList<QWidget*> items;
  items << styleSwitch();
  QPointer<KitDesigner> self(this);
  if (!v3_) {
    // The controls are built once and get the sponsors and figure tabs through functions, which
    // run when the controls ask for them and so use the identity of that moment. After that,
    // setIdentity keeps them current.
    v3_ = new KitV3Controls(
        identity_,
        [self](const TeamIdentity& id) {
          if (self) self->change(id);
        },
        [self]() -> QWidget* { return self ? self->sponsorsTab() : nullptr; },
        [self]() -> QList<QWidget*> { return self ? self->figureTab() : QList<QWidget*>{}; });
  } else {
    v3_->setIdentity(identity_);
  }
  v3_->show();
  items << v3_;
  items << buildErrors({QStringLiteral("kit.v3"), QStringLiteral("kit.sponsors")});
  return column(items, 12);
}

QWidget* KitDesigner::buildLayeredControls() {
  QList<QWidget*> items;
  QPointer<KitDesigner> self(this);
  items << styleSwitch();
  if (banner_) {
    auto* banner = new QFrame;
    banner->setObjectName(QStringLiteral("designer-converted"));
    banner->setStyleSheet(
        QStringLiteral("#designer-converted { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(QorColors::surface().name(), QorColors::border().name()));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 4, 4, 4);
    auto* icon = new QLabel(QString(QChar(kIconAutoFix)));
    icon->setObjectName(QStringLiteral("designer-converted-icon"));
    if (const std::optional<QFont> font = materialIconFont(20)) icon->setFont(*font);
    QPalette ip = icon->palette();
    ip.setColor(QPalette::WindowText, QorColors::primary());
    icon->setPalette(ip);
    row->addWidget(icon);
    row->addWidget(text(QStringLiteral("Converted to the new designer — check the preview"),
                        QorType::bodyStyle(QorColors::textPrimary())),
                   1);
    row->addWidget(TapTarget::icon(
        0xe5cd,
        [self] {
          if (self) self->dismissBanner();
        },
        QStringLiteral("Dismiss"), std::nullopt, QStringLiteral("designer-converted-dismiss")));
    items << banner;
  }

  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  QPushButton* fromZwift =
      outlinedButton(QStringLiteral("Start from a Zwift kit"), QStringLiteral("designer-from-zwift"), kIconHanger);
  // The coroutine runs detached and nothing waits for its result. It gets a copy of the guarded
  // pointer, so it does not depend on this button, which a rebuild may delete while the picker is
  // open.
  connect(fromZwift, &QPushButton::clicked, this, [self] { startDetached(startFromZwiftKit(self)); });
  QPushButton* presets = outlinedButton(QStringLiteral("Presets"), QStringLiteral("designer-presets"), kIconPresets);
  connect(presets, &QPushButton::clicked, this, [self] {
    if (self) self->openPresets();
  });
  QPushButton* random = outlinedButton(QStringLiteral("Randomise"), QStringLiteral("designer-randomise"), kIconDice);
  connect(random, &QPushButton::clicked, this, [self] {
    if (self) self->randomise();
  });
  row->addWidget(fromZwift);
  row->addWidget(presets);
  row->addWidget(random);
  row->addStretch(1);
  items << buttons;

  const KitLayers l = layers();
  const KitStack st = stack();
  const int index = sectionIndex();
  // Without a separate back there is nothing to choose between, and stack() returns the front
  // whatever editBack_ says.
  if (l.back) {
    items << new DesignerSegments(QStringLiteral("designer-edit-side"),
                                  {QStringLiteral("Edit front"), QStringLiteral("Edit back")},
                                  {QStringLiteral("front"), QStringLiteral("back")}, editBack_ ? 1 : 0, [self](int i) {
                                    if (self) self->chooseEditSide(i == 1);
                                  });
  }
  items << new DesignerLabel(QStringLiteral("Partition"), label(st.partition));
  // One strip for the designer's life: it keeps the user's scroll position.
  if (strip_) {
    strip_->setState(identity_, st.partition);
  } else {
    strip_ = new PartitionStrip(identity_, st.partition, [self](KitPartition p) {
      // Reads the stack at the moment of the click, not the `st` of this build. The strip outlives
      // many rebuilds, and a captured copy would undo the edits made since it was created.
      if (self) self->setStack(self->stack().withPartition(p));
    });
    strip_->setObjectName(QStringLiteral("designer-partitions"));
  }
  strip_->show();
  items << strip_;
  // A plain partition has no dividing lines to turn, so the slider is left out. usesSize() decides
  // in the same way whether the band width slider appears.
  if (st.partition != KitPartition::plain) {
    auto* turn = new SnapSlider(
        QStringLiteral("designer-turn"), QStringLiteral("Turn"), st.angle, 0, 359, 359,
        [](double v) -> QString { return QString::number(designerAngle(v)) + QStringLiteral("°"); },
        {{0, QStringLiteral("0°")}, {45, QStringLiteral("45°")}, {90, QStringLiteral("90°")}},
        [self](double raw) {
          if (!self) return;
          // Starts from the current stack again: during a drag the controls are not rebuilt, so
          // `st` falls behind after the first reported step.
          KitStack s = self->stack();
          s.angle = designerAngle(raw);
          self->setStack(s);
        });
    turn->setObjectName(QStringLiteral("designer-turn"));
    items << turn;
  }
  if (usesSize(st.partition)) {
    auto* band = new SnapSlider(
        QStringLiteral("designer-band"), QStringLiteral("Band width"), st.size, 0.5, 3.0, 25,
        [](double v) -> QString { return QStringLiteral("×") + QString::number(std::isfinite(v) ? v : 1.0, 'f', 1); },
        {{0.5, QStringLiteral("×0.5")}, {1.0, QStringLiteral("×1")}, {2.0, QStringLiteral("×2")}},
        [self](double raw) {
          if (!self) return;
          KitStack s = self->stack();
          s.size = designerTiling(raw);
          self->setStack(s);
        });
    band->setObjectName(QStringLiteral("designer-band"));
    items << band;
  }

  auto* sections = new QWidget;
  sections->setObjectName(QStringLiteral("designer-sections"));
  auto* srow = new QHBoxLayout(sections);
  srow->setContentsMargins(0, 0, 0, 0);
  srow->setSpacing(8);
  srow->addWidget(new SectionMap(st, index));
  // Chips follow the stack's section order, and the index caught in the handler is the one
  // selectSection stores. A change in the number of sections builds new chips, so an index does
  // not outlive its stack.
  for (int i = 0; i < int(st.sections.size()); ++i) {
    auto* chip = new DesignerChip(QStringLiteral("Section ") + kitSectionNumeral(i), i == index);
    chip->setObjectName(QStringLiteral("designer-section-") + QString::number(i));
    connect(chip, &QAbstractButton::clicked, this, [self, i] {
      if (self) self->selectSection(i);
    });
    srow->addWidget(chip);
  }
  srow->addStretch(1);
  items << sections;

  auto* tabs = new QScrollArea;
  tabs->setObjectName(QStringLiteral("designer-tabs"));
  tabs->setFrameShape(QFrame::NoFrame);
  tabs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabs->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* tabStrip = new QWidget;
  auto* trow = new QHBoxLayout(tabStrip);
  trow->setContentsMargins(0, 0, 0, 0);
  trow->setSpacing(8);
  // One chip for each designer tab, with the current one marked. Choosing a tab goes through
  // openTab, which rebuilds the controls and so the chips as well.
  for (KitDesignerTab t : allKitDesignerTabs()) {
    auto* chip = new DesignerChip(kitDesignerTabLabel(t), t == tab_);
    chip->setObjectName(QStringLiteral("designer-tab-") + kitDesignerTabName(t));
    connect(chip, &QAbstractButton::clicked, this, [self, t] {
      if (self) self->openTab(t);
    });
    trow->addWidget(chip);
  }
  trow->addStretch(1);
  tabs->setWidget(tabStrip);
  tabs->setWidgetResizable(true);
  // Room for the scroll bar under the chips where they overflow, so it never covers them.
  tabs->setFixedHeight(tabStrip->sizeHint().height() + tabs->horizontalScrollBar()->sizeHint().height() + 4);
  tabs->viewport()->setAutoFillBackground(false);
  items << tabs;
  items << dividerLine();
  items << buildTabContent();
  items << buildErrors({QStringLiteral("kit.layers"), QStringLiteral("kit_presets"), QStringLiteral("kit.socks")});
  return column(items, 12);
}

// Builds the widgets of the tab in tab_ and gives them the ways to report an edit. A section edit
// passes through setStack and lands on the side being edited, a layers edit replaces front, back
// and parts together, and `change` takes a complete identity.
QWidget* KitDesigner::buildTabContent() {
  QPointer<KitDesigner> self(this);
  KitDesignerEdits edits;
  edits.setSection = [self](const KitSection& s) {
    if (self) self->setSection(s);
  };
  edits.setLayers = [self](const KitLayers& l) {
    if (self) self->setLayers(l);
  };
  edits.change = [self](const TeamIdentity& id) {
    if (self) self->change(id);
  };
  QList<QWidget*> items;
  // There is no default branch: a tab added to the enum needs its own case here, or it shows an
  // empty column.
  switch (tab_) {
    case KitDesignerTab::background:
      items = kitdesignertabs::background(identity_, section(), sectionIndex(), edits);
      break;
    case KitDesignerTab::symbol:
      items = kitdesignertabs::symbol(identity_, section(), edits);
      break;
    case KitDesignerTab::parts:
      items = kitdesignertabs::parts(identity_, layers(), edits);
      break;
    case KitDesignerTab::logos:
      items = kitdesignertabs::logos(identity_, edits);
      break;
    case KitDesignerTab::sponsors:
      items << sponsorsTab();
      break;
    case KitDesignerTab::figure:
      items = figureTab();
      break;
  }
  QWidget* box = column(items, 8);
  box->setObjectName(QStringLiteral("designer-tab-content-") + kitDesignerTabName(tab_));
  return box;
}

}  // namespace qor
