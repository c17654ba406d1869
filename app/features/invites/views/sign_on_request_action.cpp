/*
 * Puts a button for sending a sign-on request on a rider's sheet and swaps it for a pill once the
 * request has gone out. The first show event starts a single lookup of the user's own team; if the
 * rules allow a request, the result is stored and the button is built, otherwise the widget stays
 * empty. A click opens the sheet with the stored team, and a send sets sent_, which also stops
 * further opens. The waiting work runs in free coroutines that hold the widget by QPointer, since
 * it may be destroyed meanwhile.
 */
#include "app/features/invites/views/sign_on_request_action.h"

#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_morph.h"
#include "app/core/invites/sign_on_rules.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/material_icon.h"
#include "app/features/invites/views/send_sign_on_sheet.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kPersonAdd = 0xe7fe;

QCoro::Task<> resolveFor(QPointer<SignOnRequestAction> action, SignOnActionInputs inputs,
                         std::function<void(QString, QString)> store) {
  // Read once, before the wait, and the same copy is judged after it, so the looked-up team and
  // the context belong together even if the user switches team in between.
  const std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
  if (!context || context->isAdminViewing() || !context->teamId) co_return;
  const QString ownTeam = *context->teamId;
  Settled<std::optional<SignOnTeam>> found = co_await settle(lookupTeam(ownTeam));
  // Any failure leaves the control hidden.
  if (!action || found.failure || !*found.value) co_return;
  const SignOnTeam team = **found.value;
  // Runs before the rules are asked, so the sheet hears that the team is outside the League even
  // when no button follows.
  if (!LeagueStatus::inLeague(team.leagueStatus) && inputs.onOutsideTeam) inputs.onOutsideTeam();
  // The callback can lead to the widget being destroyed, so it is looked at again before storing.
  if (!action) co_return;
  if (const std::optional<QString> teamId =
          signOnTeamFor(context, team.leagueStatus, inputs.riderId, inputs.riderTeamId))
    store(*teamId, team.name);
}

QCoro::Task<> openSheet(QPointer<SignOnRequestAction> action, QWidget* page, SignOnSheetInputs inputs,
                        std::shared_ptr<SupabaseInviteService> service, std::function<void()> onSent) {
  const bool sent = co_await SendSignOnSheet::show(page, std::move(inputs), std::move(service));
  // A sheet closed without a send changes nothing, so the button stays and can open it again.
  if (action && sent) onSent();
}

}  // namespace

SignOnRequestAction::SignOnRequestAction(SignOnActionInputs inputs, std::shared_ptr<SupabaseInviteService> service,
                                         QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), service_(std::move(service)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void SignOnRequestAction::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  resolve();
}

void SignOnRequestAction::resolve() {
  // Once: a later change of the team context does not resolve it again.
  if (resolving_) return;
  // Never set back to false, so a lookup that failed is not repeated when the widget is shown
  // another time.
  resolving_ = true;
  QPointer<SignOnRequestAction> self(this);
  startDetached(resolveFor(self, inputs_, [self](QString teamId, QString teamName) {
    if (!self) return;
    self->teamId_ = teamId;
    self->teamName_ = teamName;
    self->build();
  }));
}

void SignOnRequestAction::build() {
  auto* button = new QPushButton(QStringLiteral("Send sign-on request"));
  button->setObjectName(QStringLiteral("rider-sheet-sign-on"));
  qorSetButtonKind(button, QorButtonKind::outlined);
  setMaterialButtonIcon(button, kPersonAdd, 18, QorColors::primary());
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(button, &QPushButton::clicked, this, [this] { open(); });
  auto* pill = new QorResultPill(QStringLiteral("Request sent"), std::nullopt,
                                 QStringLiteral("Sign-on request sent to ") + inputs_.riderName);
  pill->setObjectName(QStringLiteral("rider-sheet-sign-on-sent"));
  morph_ = QorMicro::morph(sent_, button, pill);
  morph_->setParent(this);
  layout()->addWidget(morph_);
  updateGeometry();
}

void SignOnRequestAction::open() {
  // Guards the dereference of teamId_ below, and keeps a click that arrives after the send from
  // opening a second sheet.
  if (!teamId_ || sent_) return;
  SignOnSheetInputs inputs{*teamId_,           teamName_.isEmpty() ? QStringLiteral("your team") : teamName_,
                           inputs_.riderId,    inputs_.riderName,
                           inputs_.avatarUrl,  inputs_.riderTeamName};
  QPointer<SignOnRequestAction> self(this);
  startDetached(openSheet(self, this, std::move(inputs), service_, [self] {
    if (!self) return;
    self->sent_ = true;
    if (self->morph_) self->morph_->setFlag(true);
  }));
}

}  // namespace qor
