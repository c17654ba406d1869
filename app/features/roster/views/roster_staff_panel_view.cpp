/*
 * Shows a rider's team roles, with buttons to give or take the captaincies and to release the
 * rider. The card is never updated in place: rebuild discards it and makes a new one from the
 * roles, the busy flag and the current team context. A context change, loaded roles and each stage
 * of an action all lead there. Actions run as detached coroutines that hold the view through a
 * QPointer and check it after each wait, since the view may be gone by then.
 */
#include "app/features/roster/views/roster_staff_panel_view.h"

#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/economy/economy_api.h"
#include "app/features/roster/controllers/roster_actions.h"
#include "app/features/roster/services/roster_management_api.h"
#include "app/features/roster/views/roster_role_chip.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

enum Button { captain, vice, release };

// Without a team context the set is empty, so only an owner is offered any action.
QSet<QString> capsFor(const QString& clubId) {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  return context ? context->capabilitiesFor(clubId) : QSet<QString>();
}

}  // namespace

RosterStaffPanelView::RosterStaffPanelView(RosterStaffPanel::Args args, RosterManagementApi& api, QWidget* parent)
    : QWidget(parent), args_(std::move(args)), api_(api) {
  setObjectName(QStringLiteral("roster-staff-panel-host"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(args_.padding, args_.padding, args_.padding, args_.padding);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
  // The card is already up at this point and says "No team role" until this load returns.
  startDetached(loadRoles(QPointer<RosterStaffPanelView>(this)));
}

QCoro::Task<> RosterStaffPanelView::loadRoles(QPointer<RosterStaffPanelView> self) {
  QStringList roles = co_await self->api_.riderRoles(self->args_.clubId, self->args_.riderId);
  if (!self) co_return;
  self->roles_ = std::move(roles);
  self->rebuild();
}

bool RosterStaffPanelView::mayOfferRelease(const QSet<QString>& caps) const {
  if (!args_.isOwner && !caps.contains(QStringLiteral("roster.release"))) return false;
  const auto& context = TeamContextService::instance().contextNotifier().value();
  // A user id passed in the arguments wins over the context's rider. Viewers get no release button
  // for themselves; when neither source names a viewer, the button is offered.
  const std::optional<QString> viewer = args_.userId ? args_.userId : (context ? std::optional(context->riderId) : std::nullopt);
  // Whom the viewer may not release (a manager, the owner, a team outside the
  // League) the release dialog's preview says.
  return !(viewer && *viewer == args_.riderId);
}

void RosterStaffPanelView::rebuild() {
  using namespace ui;
  if (body_) {
    // This can run while a button of the old card is still delivering its click, so the card is
    // only hidden now and deleted later from the event loop.
    body_->hide();
    body_->deleteLater();
  }
  body_ = nullptr;
  const auto& context = TeamContextService::instance().contextNotifier().value();
  // The whole panel hides and body_ stays null; a later rebuild that passes this test shows it
  // again.
  if (!RosterStaffPanel::visibleFor(context, args_.clubId, args_.isOwner)) {
    hide();
    return;
  }
  const QSet<QString> caps = capsFor(args_.clubId);
  const bool canAssign = args_.isOwner || caps.contains(QStringLiteral("roles.assign"));
  auto* card = new EconomyCard(EconomyCard::Look::standard, this);
  card->setObjectName(QStringLiteral("roster-staff-panel"));
  body_ = card;
  std::vector<Item> chips;
  for (const QString& role : roles_) chips.push_back(Item(new RosterRoleChip(role)));
  std::vector<Item> buttons;
  auto add = [&](QPushButton* b, int which) {
    b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    b->setEnabled(!busy_);
    connect(b, &QPushButton::clicked, this,
            [this, which] { startDetached(run(QPointer<RosterStaffPanelView>(this), which)); });
    buttons.push_back(Item(b));
  };
  if (canAssign) {
    add(economyButton(roles_.contains(u"captain") ? QStringLiteral("Remove as captain") : QStringLiteral("Make captain"),
                      QStringLiteral("panel-captain-btn"), QorButtonKind::outlined, QorButtonTone::accent, 0xe838),
        captain);
    add(economyButton(roles_.contains(u"vice_captain") ? QStringLiteral("Remove as vice-captain")
                                                       : QStringLiteral("Make vice-captain"),
                      QStringLiteral("panel-vice-btn"), QorButtonKind::outlined, QorButtonTone::accent, 0xe83a),
        vice);
  }
  if (mayOfferRelease(caps)) {
    add(economyButton(QStringLiteral("Release\u2026"), QStringLiteral("panel-release-btn"), QorButtonKind::outlined,
                      QorButtonTone::danger, 0xe15d),
        release);
  }
  QFont caption = QorType::font(12, 800);
  caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  Column{padding(QorSpace::s16),
         gap(QorSpace::s12),
         economyLine(QStringLiteral("TEAM ROLE"), caption, &QorColors::textSecondary, QStringLiteral("panel-caption")),
         roles_.isEmpty() ? Item(economyLine(QStringLiteral("No team role"), QorType::bodyStyle().font,
                                             &QorColors::textSecondary, QStringLiteral("panel-no-role")))
                          : Item(Wrap{gap(QorSpace::s8), Item(std::move(chips))}),
         Item(Wrap{gap(QorSpace::s8), Item(std::move(buttons))})}
      .into(card);
  layout()->addWidget(card);
  show();
}

QCoro::Task<> RosterStaffPanelView::run(QPointer<RosterStaffPanelView> self, int which) {
  // One action runs at a time. The flag is set before the rebuild, so the new card's buttons come
  // up disabled.
  if (!self || self->busy_) co_return;
  self->busy_ = true;
  self->rebuild();
  // The arguments are copied because the view, and args_ with it, may be destroyed during the
  // waits below.
  const RosterStaffPanel::Args args = self->args_;
  RosterManagementApi& api = self->api_;
  bool changed = false;
  if (which == release) {
    changed = co_await RosterActions::release(self, api, args.riderId, args.riderName, args.clubId);
  } else {
    const QString role = which == captain ? QStringLiteral("captain") : QStringLiteral("vice_captain");
    // The roles held now decide the direction, the same test that chose the button's label, so a
    // captain's button removes the role.
    if (self->roles_.contains(role)) {
      changed = co_await RosterActions::removeRole(self, api, args.riderId, args.riderName, role, args.clubId);
    } else {
      changed = co_await RosterActions::setCaptaincy(self, api, args.riderId, args.riderName, role, args.clubId);
    }
  }
  if (!self) co_return;
  self->busy_ = false;
  // A cancelled or failed action only needs its buttons enabled again: the roles are not reloaded
  // and onChanged is not called.
  if (!changed) {
    self->rebuild();
    co_return;
  }
  QStringList roles = co_await api.riderRoles(args.clubId, args.riderId);
  if (!self) co_return;
  self->roles_ = std::move(roles);
  self->rebuild();
  // This comes last and through the copied arguments, so the callback may even destroy the panel:
  // nothing here touches self afterwards.
  if (args.onChanged) args.onChanged();
}

}  // namespace qor
