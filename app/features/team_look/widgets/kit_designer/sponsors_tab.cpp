/*
 * Lists the kit's sponsors from the identity it holds and turns each add, edit or removal into a
 * new identity for `onChanged_`. The tab does not store that new identity itself: `identity_` is
 * replaced only in setIdentity(), which rebuilds the rows, so a change shows once the owner passes
 * it back. loadDeals() and edit() are static coroutines holding a QPointer, because the tab can be
 * destroyed while they are suspended; each tests the pointer again after its wait. edit() also
 * checks its position twice, before the sheet opens and after it closes.
 */
#include "app/features/team_look/widgets/kit_designer/sponsors_tab.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_look/widgets/kit_designer/sponsor_components.h"
#include "app/features/team_look/widgets/kit_designer/sponsor_sheet.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLayout>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kAddIcon = 0xe145;  // "add"

// Needs a host that already has a layout. The item is deleted at once, but its widget only through
// deleteLater(), since a rebuild can be reached from a click handler of a button inside that very
// row. Hiding it first keeps the old row from showing beside the new ones until the event loop
// deletes it.
void clearLayout(QWidget* host) {
  QLayout* layout = host->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

}  // namespace

KitSponsorsTab::KitSponsorsTab(TeamIdentity identity, OnChanged onChanged, KitSponsorCallbacks callbacks,
                               QWidget* parent)
    : QWidget(parent), identity_(std::move(identity)), onChanged_(std::move(onChanged)),
      callbacks_(std::move(callbacks)) {
  using namespace ui;
  setObjectName(QStringLiteral("designer-sponsors"));
  auto* intro = qorParagraph(QStringLiteral("Up to three of your sponsors on the kit \u2014 as their logo or their "
                                            "name in your colours. Each place on the kit shows one sponsor."),
                             QorType::bodyStyle().font, &QorColors::textSecondary);
  rows_ = new QWidget;
  // Gives `rows_` the layout that rebuild() empties and refills, so this has to come before the
  // rebuild() below; the same holds for `errors_`.
  Column{gap(0)}.into(rows_);
  add_ = qorButton(QStringLiteral("Add sponsor"), QStringLiteral("designer-sponsor-add"), QorButtonKind::outlined,
                   QorButtonTone::accent, kAddIcon);
  QPointer<KitSponsorsTab> self(this);
  connect(add_, &QPushButton::clicked, this, [self] { startDetached(edit(self, std::nullopt)); });
  full_ = qorParagraph(QStringLiteral("Three sponsors is the most a kit carries."), QorType::captionStyle().font,
                       &QorColors::textMuted, QStringLiteral("designer-sponsor-full"));
  errors_ = new QWidget;
  errors_->setObjectName(QStringLiteral("designer-sponsor-errors"));
  Column{gap(QorSpace::s2)}.into(errors_);
  Column{gap(QorSpace::s12), intro, rows_, align(add_, Qt::AlignLeft), full_, errors_}.into(this);
  rebuild();
  if (callbacks_.leagueSponsors) startDetached(loadDeals(self, callbacks_.leagueSponsors));
}

KitSponsorsTab::~KitSponsorsTab() = default;

void KitSponsorsTab::setIdentity(TeamIdentity identity) {
  identity_ = std::move(identity);
  rebuild();
}

QCoro::Task<> KitSponsorsTab::loadDeals(QPointer<KitSponsorsTab> self, KitSponsorCallbacks::LeagueSponsors load) {
  std::optional<QList<LeagueSponsorDeal>> deals;
  try {
    deals = co_await load();
  } catch (const std::exception& e) {
    log(u"KitSponsors", QStringLiteral("league deals did not load: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    log(u"KitSponsors", u"league deals did not load");
  }
  // After a failed load `deals` is still none, so the tab keeps its rows as they are and
  // dealsLoaded is not emitted.
  if (!self || !deals) co_return;
  self->deals_ = std::move(deals);
  self->rebuild();
  Q_EMIT self->dealsLoaded();
}

// Until deals have loaded nothing counts as ended, so a slow or failed load marks no sponsor. A
// loaded but empty list is different: then every sponsor with a deal id has ended, while one
// without an id still has not.
bool KitSponsorsTab::ended(const KitSponsor& sponsor) const {
  if (!deals_ || !sponsor.teamSponsorId()) return false;
  for (const LeagueSponsorDeal& deal : *deals_)
    if (deal.id == *sponsor.teamSponsorId()) return false;
  return true;
}

// The row callbacks capture the index `i`, which is right only for the identity the rows were
// built from. Any change of `identity_` or `deals_` must therefore be followed by a rebuild.
void KitSponsorsTab::rebuild() {
  clearLayout(rows_);
  const QList<KitSponsor>& sponsors = identity_.kit().sponsors;
  QPointer<KitSponsorsTab> self(this);
  for (int i = 0; i < sponsors.size(); ++i) {
    auto* row = new KitSponsorRow(
        sponsors.at(i), ended(sponsors.at(i)), [self, i] { startDetached(edit(self, i)); },
        [self, i] {
          if (self) self->remove(i);
        },
        i);
    rows_->layout()->addWidget(row);
  }
  // With two sponsors the button works and the note is hidden; with three it is the other way
  // round.
  add_->setEnabled(sponsors.size() < kMaxSponsors);
  full_->setVisible(sponsors.size() >= kMaxSponsors);

  clearLayout(errors_);
  QStringList problems;
  // Only messages starting with one of these two prefixes are shown; validate() can report other
  // problems, which are left out here.
  for (const QString& message : identity_.validate())
    if (message.startsWith(u"kit.sponsors") || message.startsWith(u"sponsor_url")) problems << message;
  for (const QString& message : problems)
    errors_->layout()->addWidget(qorParagraph(message, QorType::captionStyle().font, &QorColors::error));
  errors_->setVisible(!problems.isEmpty());
}

// A position outside the list appends, just as no position does: position 5 with two sponsors
// makes the new one the third. The maximum is not checked here, so callers must do that first, as
// edit() does.
TeamIdentity KitSponsorsTab::withSponsor(const TeamIdentity& identity, std::optional<int> position,
                                         const KitSponsor& sponsor) {
  QList<KitSponsor> sponsors = identity.kit().sponsors;
  if (position && *position >= 0 && *position < sponsors.size())
    sponsors[*position] = sponsor;
  else
    sponsors.append(sponsor);
  QStringList card = identity.sponsors();
  bool onCard = false;
  // Card names are trimmed before comparing, and case counts: "Acme " on the card matches a
  // sponsor "Acme", but "acme" does not and a second name is appended. Renaming a sponsor adds the
  // new name and leaves the old one on the card.
  for (const QString& name : card) onCard = onCard || name.trimmed() == sponsor.name();
  if (!onCard) card.append(sponsor.name());
  KitSpec kit = identity.kit();
  kit.sponsors = sponsors;
  TeamIdentityChanges changes;
  changes.sponsors = card;
  changes.kit = kit;
  return identity.copyWith(changes);
}

TeamIdentity KitSponsorsTab::withoutSponsor(const TeamIdentity& identity, int position) {
  KitSpec kit = identity.kit();
  if (position < 0 || position >= kit.sponsors.size()) return identity;
  kit.sponsors.removeAt(position);
  TeamIdentityChanges changes;
  changes.kit = kit;
  return identity.copyWith(changes);
}

void KitSponsorsTab::remove(int position) {
  // withoutSponsor() would return the identity unchanged for a bad position; returning here also
  // spares the owner a change notice for nothing.
  if (position < 0 || position >= identity_.kit().sponsors.size()) return;
  if (onChanged_) onChanged_(withoutSponsor(identity_, position));
}

QCoro::Task<> KitSponsorsTab::edit(QPointer<KitSponsorsTab> self, std::optional<int> position) {
  if (!self) co_return;
  // Used only before the wait below. setIdentity() may replace the identity while the sheet is
  // open, so the count is read afresh afterwards.
  const QList<KitSponsor>& sponsors = self->identity_.kit().sponsors;
  if (position && (*position < 0 || *position >= sponsors.size())) co_return;
  if (!position && sponsors.size() >= kMaxSponsors) co_return;

  AdaptiveSheetOptions options;
  options.title = position ? QStringLiteral("Edit ") + sponsors.at(*position).name() : QStringLiteral("Add a sponsor");
  // Shared between this coroutine and the sheet's callback. It stays empty when the sheet closes
  // without a finished sponsor, which ends the edit with no change.
  auto result = std::make_shared<std::optional<KitSponsor>>();
  // Deals are offered to a new sponsor only.
  std::optional<QList<LeagueSponsorDeal>> deals = position ? std::nullopt : self->deals_;
  const TeamIdentity identity = self->identity_;
  const KitSponsorCallbacks callbacks = self->callbacks_;
  AdaptiveSheet::Builder builder = [identity, position, deals, callbacks, result](AdaptiveSheet* sheet) -> QWidget* {
    QPointer<AdaptiveSheet> layer(sheet);
    // The sponsor is stored before close(), so it is already there when the wait on the sheet's
    // result resumes.
    return new SponsorSheet(identity, position, deals, callbacks, [layer, result](KitSponsor sponsor) {
      *result = std::move(sponsor);
      if (layer) layer->close(true);
    });
  };
  AdaptiveSheet* sheet = AdaptiveSheet::show(self, std::move(builder), options);
  QCoro::Task<std::optional<QVariant>> closed = sheet->result();
  co_await std::move(closed);
  if (!self || !*result) co_return;
  // The sheet may have stayed open across a new identity from the page.
  const int count = self->identity_.kit().sponsors.size();
  // Editing position 2 is dropped if only two sponsors remain by now, and an add is dropped if the
  // kit has filled up meanwhile.
  if (position && *position >= count) co_return;
  if (!position && count >= kMaxSponsors) co_return;
  if (self->onChanged_) self->onChanged_(withSponsor(self->identity_, position, **result));
}

}  // namespace qor
