/*
 * Runs the form that adds a sponsor to a kit or edits one already there. The constructor copies
 * the starting sponsor into working fields and builds the controls; their handlers change those
 * fields and call refresh(), which brings the widgets back in line with them. Logos arrive through
 * runPipeline(), a coroutine fed by the user's pick or by a league deal's address, and it may
 * outlive the sheet. done() checks the fields with firstProblem(), builds the sponsor and hands it
 * to the callback; the identity held here is only read.
 */
#include "app/features/team_look/widgets/kit_designer/sponsor_sheet.h"

#include "app/core/kit/kit_enums.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_look/widgets/kit_designer/sponsor_components.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kUploadIcon = 0xe2c6;  // "file_upload"
const QString kUnreadable = QStringLiteral("Could not read that image");
constexpr int kPreviewSize = 56;

// The zones a classic kit shows only when the sponsor already uses them.
bool generatedOnly(KitSponsorZone zone) {
  return zone == KitSponsorZone::belly || zone == KitSponsorZone::pockets || zone == KitSponsorZone::collar;
}

// Qt flips a checkable button on a click before the handler runs. The handlers end in refresh(),
// which sets the mark from the sheet's fields, so clicking the chosen deal a second time leaves it
// checked.
QPushButton* chip(const QString& label, const QString& key) {
  auto* button = qorButton(qorButtonLabel(label), key, QorButtonKind::outlined);
  button->setCheckable(true);
  return button;
}

QorStateText* heading(const QString& text) {
  return qorParagraph(text, QorType::font(14, 700), &QorColors::textPrimary);
}

QorStateText* note(const QString& text, const QString& key = {}) {
  return qorParagraph(text, QorType::captionStyle().font, &QorColors::textSecondary, key);
}

}  // namespace

// Missing deals are treated like an empty list, which leaves out the deals section. The position
// decides between editing and adding.
SponsorSheet::SponsorSheet(TeamIdentity identity, std::optional<int> position,
                           std::optional<QList<LeagueSponsorDeal>> deals, KitSponsorCallbacks callbacks, Done onDone,
                           QWidget* parent)
    : QWidget(parent),
      identity_(std::move(identity)),
      position_(position),
      deals_(deals.value_or(QList<LeagueSponsorDeal>())),
      callbacks_(std::move(callbacks)),
      onDone_(std::move(onDone)) {
  using namespace ui;
  setObjectName(QStringLiteral("designer-sponsor-sheet"));

  const QList<KitSponsor>& sponsors = identity_.kit().sponsors;
  // A position outside the list counts as adding: with 3 sponsors, position 3 leaves initial_
  // empty and position_ is cleared. The later checks rely on the two being set or empty together.
  if (position_ && *position_ >= 0 && *position_ < sponsors.size()) initial_ = sponsors.at(*position_);
  if (!initial_) position_.reset();
  for (int i = 0; i < sponsors.size(); ++i) {
    // Holds the edited sponsor's name too, which is why the test for offered names below makes an
    // exception for it.
    kitNames_ << sponsors.at(i).name().trimmed();
    // The edited sponsor's own zones must not count as taken, or its chips would be disabled and
    // could not be unchecked.
    if (position_ && i == *position_) continue;
    // A later sponsor wins a zone that two cover.
    for (KitSponsorZone zone : sponsors.at(i).zones()) taken_.insert(zone, sponsors.at(i).name());
  }
  // Trimmed because firstProblem() looks up an already trimmed name in this list.
  for (const QString& name : identity_.sponsors()) cardNames_ << name.trimmed();

  if (initial_) {
    for (KitSponsorZone zone : initial_->zones()) zones_.insert(zone);
    kind_ = initial_->kind();
    if (const QByteArray* png = initial_->pendingPng()) pendingPng_ = *png;
    logoUrl_ = initial_->logoUrl();
    permission_ = initial_->permissionConfirmed();
    dealId_ = initial_->teamSponsorId();
  }
  const QString editedName = initial_ ? initial_->name().trimmed() : QString();
  // A name already on the kit would be refused by firstProblem(), so it is not offered. While
  // editing, the sponsor's own name stays available.
  auto offered = [&](const QString& name) { return !isKitName(name) || (initial_ && name.trimmed() == editedName); };

  QPointer<SponsorSheet> self(this);

  // 1. The league deals.
  std::vector<Item> dealItems;
  for (const LeagueSponsorDeal& deal : deals_) {
    auto* button = chip(deal.name, QStringLiteral("designer-sponsor-deal-") + deal.id);
    button->setEnabled(offered(deal.name));
    // The deal is captured by value, so the handler does not depend on the list it was read from.
    connect(button, &QPushButton::clicked, this, [this, deal] { fromDeal(deal); });
    dealChips_.append({deal, button});
    dealItems.emplace_back(button);
  }

  // 2. The name; the limit counts the characters a reader sees and applies
  // to typing only (a deal's longer name fills the field in full).
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("designer-sponsor-name"));
  name_->setPlaceholderText(QStringLiteral("Sponsor name"));
  name_->setAccessibleName(QStringLiteral("Sponsor name"));
  name_->setMinimumHeight(QorSize::control);
  name_->setText(initial_ ? initial_->name() : QString());
  // textEdited comes from the user's editing and not from setText(), so the cut below does not
  // call this handler again, and names set by a deal or card chip are left whole.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (graphemeCount(text) > kNameMaxGraphemes) {
      // setText() moves the cursor to the end, so its place is noted first and put back, limited
      // to the length of the shortened text.
      const int cursor = name_->cursorPosition();
      const QString cut = firstGraphemes(text, kNameMaxGraphemes);
      name_->setText(cut);
      name_->setCursorPosition(std::min(cursor, int(cut.size())));
    }
  });
  // Connected after the first setText() above: refresh() touches widgets that are created further
  // down, so it must not run yet. Unlike textEdited, this signal also covers names set by the
  // chips.
  connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
  auto* nameLabel = qorParagraph(QStringLiteral("Sponsor name"), QorType::font(12, 600), &QorColors::textSecondary);

  // 3. The card's sponsor names not on the kit yet.
  std::vector<Item> cardItems;
  for (const QString& name : cardNames_) {
    if (name.isEmpty() || !offered(name)) continue;
    auto* button = qorButton(qorButtonLabel(name), QStringLiteral("designer-sponsor-card-") + name,
                             QorButtonKind::outlined);
    // Only fills in the name. A deal link chosen earlier stays in dealId_ until done() compares
    // the names.
    connect(button, &QPushButton::clicked, this, [this, name] { name_->setText(name); });
    cardItems.emplace_back(button);
  }
  // Decided before the lists are handed to the layout below.
  const bool showDeals = !dealItems.empty();
  const bool showCardNames = !cardItems.empty();

  // 4. The zones.
  const bool generated = identity_.kit().v3.has_value();
  std::vector<Item> zoneItems;
  for (KitSponsorZone zone : allKitSponsorZones()) {
    // A generated-only zone that the sponsor already has stays on offer on a classic kit, so the
    // user can see it and take it off.
    if (generatedOnly(zone) && !generated && !zones_.contains(zone)) continue;
    QString text = label(zone);
    // The label says who holds the zone; refresh() is what disables the chip.
    if (taken_.contains(zone)) text += QStringLiteral(" \u00b7 used by ") + taken_.value(zone);
    auto* button = chip(text, QStringLiteral("designer-sponsor-zone-") + jsonName(zone));
    connect(button, &QPushButton::clicked, this, [this, zone](bool on) {
      if (on)
        zones_.insert(zone);
      else
        zones_.remove(zone);
      refresh();
    });
    zoneChips_.append({zone, button});
    zoneItems.emplace_back(button);
  }

  // 5. Logo or name.
  auto* kindRow = new QWidget;
  kindRow->setObjectName(QStringLiteral("designer-sponsor-kind"));
  logoSegment_ = chip(QStringLiteral("Logo"), QStringLiteral("designer-sponsor-kind-logo"));
  nameSegment_ = chip(QStringLiteral("Name"), QStringLiteral("designer-sponsor-kind-wordmark"));
  auto* group = new QButtonGroup(kindRow);
  // With an exclusive group, clicking the chosen half again cannot leave both halves unchecked.
  group->setExclusive(true);
  group->addButton(logoSegment_);
  group->addButton(nameSegment_);
  connect(logoSegment_, &QPushButton::clicked, this, [this] { setKind(KitSponsorKind::logo); });
  connect(nameSegment_, &QPushButton::clicked, this, [this] { setKind(KitSponsorKind::wordmark); });
  // Two equal halves side by side, as one segmented control.
  for (QPushButton* segment : {logoSegment_, nameSegment_}) {
    segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    segment->setMinimumWidth(120);
  }
  Row{gap(QorSpace::s4), grow(logoSegment_), grow(nameSegment_)}.into(kindRow);
  kindRow->setMaximumWidth(320);

  // 6. What the kind needs.
  wordmarkNote_ = note(QStringLiteral("The name, in capitals, in the kit colour that reads best."));
  previewSlot_ = new QWidget;
  previewSlot_->setFixedSize(kPreviewSize, kPreviewSize);
  pickButton_ = qorButton(QStringLiteral("Pick the logo\u2026"), QStringLiteral("designer-sponsor-pick"),
                          QorButtonKind::outlined, QorButtonTone::accent, kUploadIcon);
  connect(pickButton_, &QPushButton::clicked, this, [this] { pick(); });
  // The spinner is a child placed by hand at the button's left edge and centred in the control
  // height, so showing it does not alter the button's layout.
  pickSpinner_ = new QorSpinner(16, std::nullopt, true, pickButton_);
  pickSpinner_->setGeometry(12, (QorSize::control - 16) / 2, 16, 16);
  pickSpinner_->hide();
  auto* caption = note(QStringLiteral("PNG, JPG or WebP \u2014 saved as a PNG of at most 512 KB."));
  logoErrorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error,
                                QStringLiteral("designer-sponsor-logo-error"));
  permissionBox_ = new QCheckBox(QStringLiteral("We have this sponsor's permission to show their logo"));
  permissionBox_->setObjectName(QStringLiteral("designer-sponsor-permission"));
  permissionBox_->setMinimumHeight(QorSize::control);
  // toggled also fires when code changes the box, so refresh() blocks its signals while setting
  // it.
  connect(permissionBox_, &QCheckBox::toggled, this, [this](bool on) {
    permission_ = on;
    refresh();
  });
  // One container for all that a logo needs, so that refresh() can show or hide it in a single
  // step.
  logoBlock_ = new QWidget;
  Column{gap(QorSpace::s8),
         Row{gap(QorSpace::s12), align(previewSlot_, Qt::AlignTop),
             grow(Column{gap(QorSpace::s6), align(pickButton_, Qt::AlignLeft), caption})},
         logoErrorLine_,
         permissionBox_}
      .into(logoBlock_);

  // 7, 8. The error line and the button.
  errorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("designer-sponsor-error"));
  doneButton_ = qorButton(initial_ ? QStringLiteral("Done") : QStringLiteral("Add to the kit"),
                          QStringLiteral("designer-sponsor-done"), QorButtonKind::filled);
  connect(doneButton_, &QPushButton::clicked, this, [this] { done(); });

  Column{padding(QorSpace::s16, QorSpace::s8, QorSpace::s16, QorSpace::s16),
         gap(QorSpace::s12),
         when(showDeals, heading(QStringLiteral("From your League sponsors"))),
         when(showDeals, Wrap{gap(QorSpace::s8), std::move(dealItems)}),
         Column{gap(QorSpace::s4), nameLabel, name_},
         when(showCardNames, Wrap{gap(QorSpace::s8), std::move(cardItems)}),
         heading(QStringLiteral("Where on the kit")),
         Wrap{gap(QorSpace::s8), std::move(zoneItems)},
         note(QStringLiteral("Up to three places. Shorts show on the full figure.")),
         align(kindRow, Qt::AlignLeft),
         wordmarkNote_,
         logoBlock_,
         errorLine_,
         align(doneButton_, Qt::AlignRight)}
      .into(this);
  // The first refresh waits until the controls exist; it sets their starting marks, visibility and
  // enabled state and builds the first preview.
  refresh();
}

SponsorSheet::~SponsorSheet() = default;

QString SponsorSheet::nameText() const {
  return name_->text();
}

bool SponsorSheet::isKitName(const QString& name) const {
  return kitNames_.contains(name.trimmed());
}

void SponsorSheet::setKind(KitSponsorKind kind) {
  kind_ = kind;
  refresh();
}

// A second pick is ignored while an intake runs, unlike a deal, which may start a newer one. The
// task is detached, so it gets a guarded pointer to learn whether the sheet is still there.
void SponsorSheet::pick() {
  if (!callbacks_.pickLogo || isBusy()) return;
  startDetached(runPipeline(QPointer<SponsorSheet>(this), callbacks_.pickLogo));
}

void SponsorSheet::fromDeal(const LeagueSponsorDeal& deal) {
  name_->setText(deal.name);
  dealId_ = deal.id;
  // Needed besides the refresh that setText() may cause: that one runs before dealId_ is set, and
  // does not run at all when the name is unchanged.
  refresh();
  // The name and the deal link are kept even when there is no logo to fetch.
  if (!deal.logoUrl || deal.logoUrl->trimmed().isEmpty() || !callbacks_.fetchSponsorLogo) return;
  // A deal chosen while another intake runs starts its own: the newest wins.
  Source source = [fetch = callbacks_.fetchSponsorLogo, url = *deal.logoUrl] { return fetch(url); };
  startDetached(runPipeline(QPointer<SponsorSheet>(this), std::move(source)));
}

// Gets bytes from the source, has them prepared as a PNG and stores the result. The sheet can be
// destroyed during either wait, so self is tested again after each one before it is used.
QCoro::Task<> SponsorSheet::runPipeline(QPointer<SponsorSheet> self, Source source) {
  if (!self || !source) co_return;
  // Two counters do different work: generation_ names the newest intake, running_ counts those not
  // yet finished. If a second starts during the first, they stand at 2 and 2 when counted from
  // zero; when the first ends, running_ drops to 1 and its result is dropped because its
  // generation is 1.
  const quint64 generation = ++self->generation_;
  self->running_ += 1;
  self->logoError_.reset();
  self->refresh();
  // Copied into the coroutine, so the callable stays alive if the sheet is destroyed while it is
  // being awaited.
  const KitSponsorCallbacks::PrepareLogo prepare = self->callbacks_.prepareLogo;

  std::optional<QByteArray> png;
  std::optional<QString> failure;
  try {
    // No bytes is not an error: the sheet keeps the logo it had, and only the earlier error line
    // has been cleared.
    const std::optional<QByteArray> bytes = co_await source();
    // A sheet that went away meanwhile prepares nothing.
    if (!self) co_return;
    if (bytes) {
      if (!prepare) throw LogoRejected(kUnreadable);
      png = co_await prepare(*bytes, kLogoMaxPngBytes, kLogoSizeLadder);
    }
  } catch (const LogoRejected& rejected) {
    // A rejection carries its own text for the user; any other exception gets the general message.
    // Catching both here keeps failures from leaving the detached task.
    failure = rejected.message();
  } catch (...) {
    failure = kUnreadable;
  }
  if (!self) co_return;
  // Done for an outdated intake as well, before the generation test; otherwise the count would
  // never return to zero.
  self->running_ -= 1;
  // An older intake that ends after a newer one started leaves the sheet
  // to the newer one: its logo and its error are dropped.
  if (generation == self->generation_) {
    if (png) {
      // The new PNG replaces any earlier address and turns the sheet to the logo kind, even if the
      // user chose the name during the wait. The permission tick is not changed.
      self->pendingPng_ = std::move(*png);
      self->logoUrl_.reset();
      self->kind_ = KitSponsorKind::logo;
    }
    if (failure) self->logoError_ = failure;
  }
  self->refresh();
  // Emitted after the refresh, so listeners find the widgets already updated; outdated intakes
  // announce their end too.
  Q_EMIT self->intakeSettled();
}

// Returns the first failing check only, so their order decides which message the user sees. The
// name must come in trimmed, as done() passes it.
std::optional<QString> SponsorSheet::firstProblem(const QString& name) const {
  if (name.isEmpty()) return QStringLiteral("Give the sponsor's name");
  // Checked again here because the limit in the field applies to typing, and a name from a deal or
  // the card can be longer.
  if (graphemeCount(name) > kNameMaxGraphemes) return QStringLiteral("A sponsor name is 40 characters at most");
  const QList<KitSponsor>& sponsors = identity_.kit().sponsors;
  for (int i = 0; i < sponsors.size(); ++i) {
    if (position_ && i == *position_) continue;
    if (sponsors.at(i).name().trimmed() == name) return name + QStringLiteral(" is on the kit already");
  }
  // A name already on the card takes no new place there, so a full card blocks only names it does
  // not yet list.
  if (!cardNames_.contains(name) && cardNames_.size() >= kMaxCardSponsors)
    return QStringLiteral("The card already lists 3 sponsors \u2014 remove one first");
  if (zones_.isEmpty()) return QStringLiteral("Pick where it goes on the kit");
  // Either source will do: a freshly prepared PNG, or the address the sponsor already had.
  if (kind_ == KitSponsorKind::logo && !pendingPng_ && !logoUrl_)
    return QStringLiteral("Pick the logo, or show the name instead");
  if (kind_ == KitSponsorKind::logo && !permission_)
    return QStringLiteral("Tick that you have permission to show their logo");
  return std::nullopt;
}

void SponsorSheet::done() {
  if (isBusy() || finished_) return;
  const QString name = name_->text().trimmed();
  // Assigned on every accepted press, so a message stays on screen during later edits until the
  // next press replaces or clears it.
  error_ = firstProblem(name);
  if (error_) {
    refresh();
    return;
  }
  // The deal link stays while the name is still the deal's.
  std::optional<QString> dealId = dealId_;
  // The link is dropped only when its deal is in the list under another name. A link whose deal is
  // not listed is kept as it is.
  if (dealId) {
    for (const LeagueSponsorDeal& deal : deals_) {
      if (deal.id == *dealId && deal.name.trimmed() != name) {
        dealId.reset();
        break;
      }
    }
  }
  // A name sponsor is built without address, permission or PNG, though the sheet's fields still
  // hold them; until then, switching back to the logo brings them back.
  const bool logo = kind_ == KitSponsorKind::logo;
  KitSponsor sponsor(name, QList<KitSponsorZone>(zones_.begin(), zones_.end()), kind_,
                     logo ? logoUrl_ : std::nullopt, logo && permission_, dealId);
  if (logo && pendingPng_) sponsor = sponsor.withPendingPng(*pendingPng_);
  // Set before the callback, so another press cannot hand over a second sponsor. The refresh
  // disables the buttons, and the callback comes last, with nothing in the sheet touched after it.
  finished_ = true;
  refresh();
  if (onDone_) onDone_(std::move(sponsor));
}

// The key joins what the preview depends on: kind, address, and the PNG's hash and size. The name
// is left out because the preview draws the same "Aa" for any name, so typing does not rebuild it.
void SponsorSheet::refreshPreview() {
  const QString key = QString::number(int(kind_)) + u'|' + logoUrl_.value_or(QString()) + u'|' +
                      (pendingPng_ ? QString::number(qHash(*pendingPng_)) + u':' + QString::number(pendingPng_->size())
                                   : QString());
  if (preview_ && key == previewKey_) return;
  previewKey_ = key;
  KitSponsor shown(name_->text().trimmed().isEmpty() ? QStringLiteral("?") : name_->text(), {}, kind_, logoUrl_);
  if (pendingPng_) shown = shown.withPendingPng(*pendingPng_);
  // The new preview is in place before the old one goes: no gap on screen.
  auto* next = new SponsorLogoPreview(shown, kPreviewSize, previewSlot_);
  // A child added to a parent that is already visible stays hidden until shown. The old preview is
  // freed later, from the event loop.
  next->show();
  if (preview_) preview_->deleteLater();
  preview_ = next;
}

// Writes the sheet's fields to the widgets and may be called at any time after construction. The
// chips listen to clicked, which setChecked() does not emit, so updating them starts no handler.
void SponsorSheet::refresh() {
  const bool busy = isBusy();
  for (const auto& [deal, button] : dealChips_) button->setChecked(dealId_ && *dealId_ == deal.id);
  for (const auto& [zone, button] : zoneChips_) {
    const bool chosen = zones_.contains(zone);
    button->setChecked(chosen);
    // At the limit the chosen zones stay enabled so that one can be taken off, while the rest are
    // disabled. A zone used by another sponsor is disabled whatever the count.
    button->setEnabled(!taken_.contains(zone) && (chosen || zones_.size() < kMaxZones));
  }
  // The exclusive group ignores unchecking its checked button; the call that checks the other one
  // makes the switch.
  logoSegment_->setChecked(kind_ == KitSponsorKind::logo);
  nameSegment_->setChecked(kind_ == KitSponsorKind::wordmark);
  wordmarkNote_->setVisible(kind_ == KitSponsorKind::wordmark);
  logoBlock_->setVisible(kind_ == KitSponsorKind::logo);

  pickButton_->setText(!pendingPng_ && !logoUrl_ ? QStringLiteral("Pick the logo\u2026") : QStringLiteral("Replace\u2026"));
  pickButton_->setEnabled(!busy && callbacks_.pickLogo && !finished_);
  // The spinner takes the upload icon's place while an intake runs.
  if (busy && !pickSpinner_->isVisibleTo(pickButton_)) {
    // Saved only on the step from idle to busy; a second refresh while busy would otherwise store
    // the empty icon over the real one. isVisibleTo() asks about the spinner relative to its
    // button, so the test also holds while the sheet itself is hidden.
    pickIcon_ = pickButton_->icon();
    pickButton_->setIcon(QIcon());
    pickSpinner_->show();
  } else if (!busy && pickSpinner_->isVisibleTo(pickButton_)) {
    pickButton_->setIcon(pickIcon_);
    pickSpinner_->hide();
  }
  logoErrorLine_->setText(logoError_.value_or(QString()));
  logoErrorLine_->setVisible(logoError_.has_value());
  {
    // Without the blocker, setChecked() would emit toggled and enter refresh() again from within
    // itself.
    const QSignalBlocker blocker(permissionBox_);
    permissionBox_->setChecked(permission_);
  }
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  // The button stays enabled while fields are missing, because pressing it is what brings up the
  // first problem.
  doneButton_->setEnabled(!busy && !finished_);
  refreshPreview();
}

}  // namespace qor
