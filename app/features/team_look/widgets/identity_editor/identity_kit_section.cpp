/*
 * Shows and edits the kit part of a team's identity: a summary with swatch and actions, one logo
 * choice per slot, and a larger preview with its toggles. The widgets are built once, then
 * refilled from the stored identity and the shared Zwift kit catalogue whenever either changes. An
 * edit does not touch the stored identity: it makes a changed copy and hands it to the owner's
 * callback, and the section shows the result when the owner passes an identity back in. The
 * full-figure switch is the exception, a local view setting that is not reported. The picker and
 * the designer run as coroutines that may outlast the section, so they look at it again after each
 * wait.
 */
#include "app/features/team_look/widgets/identity_editor/identity_kit_section.h"

#include "app/features/team_look/widgets/kit_designer/designer_components.h"

#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_look/widgets/kit_designer/kit_designer_page.h"
#include "app/features/team_look/widgets/zwift_kit_picker/kit_look_controls.h"
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_picker.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/flow_layout.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qor {
namespace {

// The three icon values lie in Unicode's private use area, so they give a picture only in a font
// that defines them.
constexpr char16_t kJerseyIcon = 0xf19e;   // apparel
constexpr char16_t kBrushIcon = 0xe3ae;    // brush
constexpr char16_t kPaletteIcon = 0xe40a;  // palette

const QString& disclaimerText() {
  static const QString text = QStringLiteral(
      "Kit names are Zwift's; renditions are Qorvane Dizuro approximations, not official artwork; Qorvane Dizuro "
      "is not affiliated with Zwift.");
  return text;
}

// The order here is the segment order in every slot's choice. The constructor builds the segments
// from this list, a tap turns its index back into a kind through it, and rebuild() finds the index
// to mark with indexOf: none is 0, crest 1, monogram 2. Reordering the list therefore keeps all
// three in step.
const QList<KitLogoKind>& logoKinds() {
  static const QList<KitLogoKind> kinds{KitLogoKind::none, KitLogoKind::crest, KitLogoKind::monogram};
  return kinds;
}

QString slotLabel(KitLogoSlot slot) {
  switch (slot) {
    case KitLogoSlot::chest:
      return QStringLiteral("Chest");
    case KitLogoSlot::sleeve:
      return QStringLiteral("Sleeve");
    case KitLogoSlot::back:
      return QStringLiteral("Back");
  }
  // Reached only by a value outside the enumerators above, which gives an empty label.
  return {};
}

QString kindLabel(KitLogoKind kind) {
  switch (kind) {
    case KitLogoKind::none:
      return QStringLiteral("None");
    case KitLogoKind::crest:
      return QStringLiteral("Crest");
    case KitLogoKind::monogram:
      return QStringLiteral("Monogram");
  }
  return {};
}

// The kit's colour texts that are "#RRGGBB".
int validColourCount(const QStringList& colours) {
  // Built on the first call and reused, as compiling a pattern costs more than matching it. The
  // anchoring makes the whole text count: "#1a2B3c" matches, while "#1a2B3" and "#1a2B3c4" do not.
  static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
  int n = 0;
  for (const QString& c : colours)
    if (hex.match(c).hasMatch()) ++n;
  // Equal colours are counted each time they occur: "#FF0000", "red", "#FF0000" gives 2.
  return n;
}

// Takes the kit by value so that a caller can edit a copy of the current kit and pass it in. Only
// the kit is set in the changes, and the identity given stays as it was.
TeamIdentity withKit(const TeamIdentity& identity, KitSpec kit) {
  TeamIdentityChanges changes;
  changes.kit = std::move(kit);
  return identity.copyWith(changes);
}

}  // namespace

// The title depends on the catalogue's state as well as on the identity. A Zwift kit id that is
// not found reads as loading until the catalogue is loaded, and as unknown after that.
QString IdentityKitSection::titleFor(const TeamIdentity& identity, const ZwiftKitCatalog& catalog) {
  const KitSpec& kit = identity.kit();
  if (kit.source == KitSource::zwift) {
    if (const std::optional<ZwiftKit> z = catalog.byId(kit.zwiftKitId)) return z->name;
    return catalog.isLoaded() ? QStringLiteral("Unknown Zwift kit") : QStringLiteral("Loading kit…");
  }
  // Layers take precedence over the template: a kit that has both is titled by the partition of
  // its front.
  if (kit.layers) return QStringLiteral("Team-colour kit · ") + label(kit.layers->front.partition) + QStringLiteral(" design");
  return QStringLiteral("Team-colour kit · ") + label(kit.kitTemplate);
}

QString IdentityKitSection::subtitleFor(const TeamIdentity& identity, const ZwiftKitCatalog& catalog) {
  const KitSpec& kit = identity.kit();
  if (kit.source != KitSource::zwift)
    return QStringLiteral("The kit in your team colours. Pick the Zwift kit your team races in instead.");
  const std::optional<ZwiftKit> z = catalog.byId(kit.zwiftKitId);
  // Covers both a catalogue still loading and an unknown id, so the raw id is shown as the one
  // thing known. A kit without an id leaves just the prefix.
  if (!z) return QStringLiteral("Zwift kit ") + kit.zwiftKitId.value_or(QString());
  if (!z->rendition) return label(z->category) + QStringLiteral(" · not drawn yet — shown as a neutral kit");
  return label(z->category) + QStringLiteral(" · Zwift kit");
}

// Creates the widgets with empty or fixed texts and wires them up; the values come from the
// rebuild() at the end. The arguments are moved into the member, so the body has to read args_ and
// not the parameter.
IdentityKitSection::IdentityKitSection(IdentityKitSectionArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)) {
  setObjectName(QStringLiteral("look-kit-section"));

  // ---- The summary: swatch, title, subtitle and actions ----
  swatchHolder_ = new QWidget(this);
  // The holder has the fixed size of the swatch that placeSwatch() puts in it, so replacing the
  // swatch does not shift the texts beside it.
  swatchHolder_->setFixedSize(KitSwatch::boxOf(KitSwatchSize::l));
  title_ = qorFlowLabel(QString(), QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("look-kit-title"));
  subtitle_ = qorFlowLabel(QString(), QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("look-kit-subtitle"));

  change_ = qorButton(QString(), QStringLiteral("look-kit-change"), QorButtonKind::outlined, QorButtonTone::accent,
                      kJerseyIcon);
  // The click hands over a guarded pointer because the dialog's coroutine runs on after this
  // handler returns, and the section may be destroyed meanwhile.
  connect(change_, &QPushButton::clicked, this,
          [this] { startDetached(change(QPointer<IdentityKitSection>(this))); });
  design_ = qorButton(QStringLiteral("Design the kit…"), QStringLiteral("look-kit-design"), QorButtonKind::outlined,
                      QorButtonTone::accent, kBrushIcon);
  connect(design_, &QPushButton::clicked, this,
          [this] { startDetached(design(QPointer<IdentityKitSection>(this))); });
  colours_ = new KitChoiceChip(QStringLiteral("Use kit colours as palette"), QStringLiteral("look-kit-use-colours"),
                               false, kPaletteIcon);
  connect(colours_, &QAbstractButton::clicked, this, [this] { useKitColours(); });

  auto* actions = new QWidget(this);
  auto* flow = new ui::FlowLayout(actions);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(QorSpace::s8, QorSpace::s4);
  flow->addWidget(change_);
  flow->addWidget(design_);
  flow->addWidget(colours_);

  auto* texts = new QVBoxLayout();
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(0);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  texts->addSpacing(QorSpace::s4);
  texts->addWidget(actions);
  texts->addStretch(1);

  auto* summary = new QHBoxLayout();
  summary->setContentsMargins(0, 0, 0, 0);
  summary->setSpacing(QorSpace::s16);
  summary->addWidget(swatchHolder_, 0, Qt::AlignTop);
  summary->addLayout(texts, 1);

  // ---- The logo slots ----
  slotsTitle_ = qorPlainLabel(QStringLiteral("Logo slots"), QorType::bodyStyle(QorColors::textPrimary(), 600));
  slotsNote_ = qorFlowLabel(
      QStringLiteral("Your crest or monogram on the chest, the sleeve and the back. Flip the preview to see the back."),
      QorType::bodyStyle(QorColors::textMuted()));
  auto* slotRows = new QVBoxLayout();
  slotRows->setContentsMargins(0, 0, 0, 0);
  slotRows->setSpacing(QorSpace::s4);
  for (KitLogoSlot slot : allKitLogoSlots()) {
    QList<KitSegmentedChoice::Segment> segments;
    for (KitLogoKind kind : logoKinds()) segments << KitSegmentedChoice::Segment(jsonName(kind), kindLabel(kind));
    auto* choice = new KitSegmentedChoice(QStringLiteral("look-kit-logo-") + jsonName(slot), segments,
                                          [this, slot](int index) { setSlot(slot, logoKinds().value(index)); }, this);
    // Three words need no more: on a wide page the control stays a control, not a banner.
    choice->setMaximumWidth(480);
    // Keyed by the slot's integer value, the same key rebuild() uses to find the control. A slot
    // without an entry here would give rebuild() a null pointer.
    slots_.insert(int(slot), choice);
    QLabel* name = qorPlainLabel(slotLabel(slot), QorType::bodyStyle(QorColors::textMuted()));
    name->setFixedWidth(64);
    slotLabels_ << name;
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(name);
    row->addWidget(choice, 1);
    row->addStretch(0);
    slotRows->addLayout(row);
  }

  // ---- The preview, the notice, the confirmation and the figure switch ----
  heroHolder_ = new QWidget(this);
  heroHolder_->setObjectName(QStringLiteral("look-kit-hero"));
  auto* heroColumn = new QVBoxLayout(heroHolder_);
  heroColumn->setContentsMargins(0, 0, 0, 0);
  disclaimer_ = qorFlowLabel(disclaimerText(), QorType::captionStyle(QorColors::textMuted()),
                             QStringLiteral("look-kit-disclaimer"));
  disclaimer_->setAlignment(Qt::AlignHCenter);
  confirm_ = new KitToggleRow(KitToggleRow::Style::checkBox, QStringLiteral("kit-confirm-in-game"),
                              QStringLiteral("This is our in-game kit"), QString(),
                              [this](bool on) {
                                // The copy starts from the identity stored at the moment of the
                                // toggle, not from the one the section was built with, so earlier
                                // edits that came back through setIdentity() are kept.
                                KitSpec kit = args_.identity.kit();
                                kit.confirmedInGame = on;
                                report(withKit(args_.identity, kit));
                              },
                              this);
  figure_ = new KitToggleRow(KitToggleRow::Style::switchToggle, QStringLiteral("look-kit-figure"),
                             QStringLiteral("Show full figure"), QStringLiteral("Helmet, bibs and socks with the jersey"),
                             [this](bool on) { setFullFigure(on); }, this);

  // The summary and slot layouts have no widget of their own until they join this column. Adding
  // them makes the section the parent of the labels and buttons created without one, so they are
  // shown and destroyed with it.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(summary);
  // The extra widget is optional and sits between the summary and the logo slots. Being added to
  // the layout makes it a child of the section.
  if (args_.extras) column->addWidget(args_.extras);
  column->addSpacing(QorSpace::s16);
  column->addWidget(slotsTitle_);
  column->addWidget(slotsNote_);
  column->addSpacing(QorSpace::s4);
  column->addLayout(slotRows);
  column->addSpacing(QorSpace::s8);
  column->addWidget(heroHolder_);
  column->addSpacing(QorSpace::s4);
  column->addWidget(disclaimer_);
  column->addWidget(confirm_);
  column->addWidget(figure_);

  // The summary follows the catalogue (its load finishing) as long as the
  // section lives; the connection ends with it.
  connect(&ZwiftKitCatalog::instance(), &Notifier::changed, this, [this] { rebuild(); });
  // Has to come last, since it writes to nearly every widget created above.
  rebuild();
}

IdentityKitSection::~IdentityKitSection() = default;

// The one way a new identity gets in after construction. An identity equal to the one shown leaves
// the swatch and the preview in place, as both compare before they replace anything.
void IdentityKitSection::setIdentity(const TeamIdentity& identity) {
  args_.identity = identity;
  rebuild();
}

// Empty in two cases: the kit is in team colours, or the catalogue does not find its id, which
// includes the time before it has loaded.
std::optional<ZwiftKit> IdentityKitSection::zwiftKit() const {
  const KitSpec& kit = args_.identity.kit();
  if (kit.source != KitSource::zwift) return std::nullopt;
  return ZwiftKitCatalog::instance().byId(kit.zwiftKitId);
}

// Brings every value on show in line with the identity, the catalogue and the figure switch. It
// runs at construction, on a new identity and on a catalogue change, so it must stay repeatable
// and must not report an edit itself.
void IdentityKitSection::rebuild() {
  const TeamIdentity& identity = args_.identity;
  const KitSpec& kit = identity.kit();
  const ZwiftKitCatalog& catalog = ZwiftKitCatalog::instance();
  const bool zwift = kit.source == KitSource::zwift;
  const std::optional<ZwiftKit> found = zwiftKit();

  title_->setText(titleFor(identity, catalog));
  subtitle_->setText(subtitleFor(identity, catalog));
  change_->setText(zwift ? QStringLiteral("Change…") : QStringLiteral("Pick a Zwift kit…"));
  // Hidden while the kit is not found. As a catalogue change runs this method again, the chip can
  // appear once loading finishes.
  colours_->setVisible(found && !found->colors.isEmpty());

  for (KitLogoSlot slot : allKitLogoSlots()) {
    // Stays empty for a slot without an entry, so no segment is passed as selected. That differs
    // from an entry of none, which selects index 0; an entry of crest selects index 1.
    std::optional<int> selected;
    if (const auto it = kit.logos.constFind(slot); it != kit.logos.cend()) selected = int(logoKinds().indexOf(*it));
    slots_.value(int(slot))->setSelected(selected);
  }

  disclaimer_->setVisible(zwift);
  confirm_->setChecked(kit.confirmedInGame);
  confirm_->setSubtitle(KitConfirmRow::subtitleFor(args_.identity));
  figure_->setChecked(fullFigure_);
  placeSwatch();
  placeHero();
}

void IdentityKitSection::placeSwatch() {
  // Catalogue changes and repeated identities also lead here, so the swatch is replaced only when
  // the identity differs from the one it was made for.
  if (swatch_ && swatchShows_ && *swatchShows_ == args_.identity) return;
  delete swatch_;
  swatch_ = new KitSwatch(args_.identity, KitSwatchSize::l, QString(), std::nullopt, std::nullopt, swatchHolder_);
  // The holder has no layout, so the swatch is sized by hand; once is enough because the holder's
  // size is fixed.
  swatch_->setGeometry(swatchHolder_->rect());
  // A child added to a parent that is already visible stays hidden until it is shown explicitly.
  swatch_->show();
  swatchShows_ = args_.identity;
}

void IdentityKitSection::placeHero() {
  // Compares the figure setting too, since it shapes the preview but is not part of the identity.
  if (hero_ && heroShows_ && *heroShows_ == args_.identity && heroFigure_ == fullFigure_) return;
  // The preview is made anew for a new look; the side it shows and a focused
  // Front/Back button carry over.
  KitHero::Options options;
  options.showName = false;
  options.turnable = true;
  options.figure = fullFigure_;
  // Read from the old preview, so it must happen before that one is deleted below. The first
  // preview starts at the front.
  options.side = hero_ ? hero_->shownSide() : KitSide::front;
  QString focused;
  if (hero_ && QApplication::focusWidget() && hero_->isAncestorOf(QApplication::focusWidget()))
    focused = QApplication::focusWidget()->objectName();
  // The new preview is made while the old one still exists, because the layout swaps one for the
  // other in place.
  auto* hero = new KitHero(args_.identity, options, heroHolder_);
  if (hero_) {
    // The layout hands back the item that held the old preview; it is ours.
    delete heroHolder_->layout()->replaceWidget(hero_, hero);
    delete hero_;
  } else {
    // The cast holds because the constructor gives this holder a QVBoxLayout; changing that
    // layout's type means changing this line.
    static_cast<QVBoxLayout*>(heroHolder_->layout())->addWidget(hero, 0, Qt::AlignHCenter);
  }
  hero_ = hero;
  heroShows_ = args_.identity;
  heroFigure_ = fullFigure_;
  // Focus is matched by object name, since the focused button itself went with the old preview. A
  // button without a name, or one the new preview lacks, gets no focus back.
  if (!focused.isEmpty())
    if (QWidget* again = hero_->findChild<QWidget*>(focused)) again->setFocus();
}

// Every edit leaves the section here. The stored identity is not updated, so the owner has to
// answer with setIdentity() for the edit to show and for the next edit to build on it. Without a
// callback the edit is dropped.
void IdentityKitSection::report(const TeamIdentity& identity) {
  if (args_.onChanged) args_.onChanged(identity);
}

// Replaces the slot's entry in a copy of the kit and leaves the other slots alone. Tapping the
// second segment in the back row arrives as index 1, so the copy holds crest for the back.
void IdentityKitSection::setSlot(KitLogoSlot slot, KitLogoKind kind) {
  KitSpec kit = args_.identity.kit();
  // None is kept as an entry: it says the slot was emptied on purpose.
  kit.logos.insert(slot, kind);
  report(withKit(args_.identity, kit));
}

void IdentityKitSection::useKitColours() {
  const std::optional<ZwiftKit> kit = zwiftKit();
  // A palette needs two colours; with fewer the look stays as it is.
  if (!kit || validColourCount(kit->colors) < 2) return;
  // The list goes on whole, including texts that are not valid colours; the count above only
  // decides whether to go ahead.
  report(args_.identity.withKitColours(kit->colors));
}

// Changes only the preview, so it skips the full rebuild() and the report. The value is kept in
// the section and therefore outlives a change of identity.
void IdentityKitSection::setFullFigure(bool on) {
  if (fullFigure_ == on) return;
  fullFigure_ = on;
  figure_->setChecked(on);
  placeHero();
}

// Works through the guarded pointer throughout, as the section can be destroyed while the picker
// is open. The pointer is a by-value parameter, so it lives in the coroutine's own frame.
QCoro::Task<> IdentityKitSection::change(QPointer<IdentityKitSection> self) {
  // The flag is shared with design(), so a second click on either button does nothing while one of
  // the two dialogs is open.
  if (!self || self->dialogOpen_) co_return;
  self->dialogOpen_ = true;
  const KitSpec& kit = self->args_.identity.kit();
  // Copied out before the wait. The kit reference must not be used after it, since setIdentity()
  // may have replaced the identity by then. A team-colour kit passes no selection.
  const std::optional<QString> selected = kit.source == KitSource::zwift ? kit.zwiftKitId : std::nullopt;
  const std::optional<QString> picked = co_await ZwiftKitPicker::show(QPointer<QWidget>(self.data()), self->args_.identity, selected);
  if (!self) co_return;
  // Cleared before the result is looked at, so that cancelling also lets the buttons work again.
  self->dialogOpen_ = false;
  if (!picked) co_return;
  // Read afresh after the wait, so changes that arrived while the picker was open are kept. Only
  // the source and the id are set; the logos and the rest of the kit carry over.
  KitSpec next = self->args_.identity.kit();
  next.source = KitSource::zwift;
  next.zwiftKitId = *picked;
  self->report(withKit(self->args_.identity, next));
}

// Follows the same course as change(): claim the shared flag, wait, check that the section still
// exists, release the flag, then report.
QCoro::Task<> IdentityKitSection::design(QPointer<IdentityKitSection> self) {
  if (!self || self->dialogOpen_) co_return;
  self->dialogOpen_ = true;
  KitDesignerOpenArgs args;
  args.identity = self->args_.identity;
  args.callbacks.pickLogo = self->args_.pickLogo;
  // The designer's sheets prepare logos off the window's thread.
  args.callbacks.prepareLogo = prepareLogoPngCallback();
  args.callbacks.leagueSponsors = self->args_.leagueSponsors;
  args.callbacks.fetchSponsorLogo = self->args_.fetchSponsorLogo;
  const std::optional<TeamIdentity> designed = co_await KitDesignerPage::open(QPointer<QWidget>(self.data()), std::move(args));
  if (!self) co_return;
  self->dialogOpen_ = false;
  // The designer returns a complete identity, which is reported as it is; an empty result means
  // there is nothing to report.
  if (designed) self->report(*designed);
}

// The base class handles the event first, then the colours are applied again for either kind of
// palette change.
void IdentityKitSection::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) restyle();
}

// The labels got their colours when they were built, so a theme change does not reach them by
// itself. The styles here repeat those of the constructor; a change to one belongs in both, and a
// new label of the section needs a line here.
void IdentityKitSection::restyle() {
  QorType::bodyStyle(QorColors::textPrimary(), 700).applyTo(title_);
  QorType::bodyStyle(QorColors::textMuted()).applyTo(subtitle_);
  QorType::bodyStyle(QorColors::textPrimary(), 600).applyTo(slotsTitle_);
  QorType::bodyStyle(QorColors::textMuted()).applyTo(slotsNote_);
  for (QLabel* l : std::as_const(slotLabels_)) QorType::bodyStyle(QorColors::textMuted()).applyTo(l);
  QorType::captionStyle(QorColors::textMuted()).applyTo(disclaimer_);
  confirm_->restyle();
  figure_->restyle();
}

}  // namespace qor
