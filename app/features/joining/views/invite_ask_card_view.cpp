/*
 * Builds the card for one invitation and reports the rider's answer through a callback; it sends
 * nothing itself. Whether the team races the League decides the explanation and the label of the
 * yes button, since yes then means an application instead of joining at once. Yes is reported
 * directly, while no first passes a confirmation dialog.
 */
#include "app/features/joining/views/invite_ask_card_view.h"

#include "app/core/invites/sign_on_texts.h"
#include "app/core/invites/views/invite_dialogs.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/joining/views/join_box.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

// Parameters are copies, so they stay valid while the dialog is open, even if the card is
// destroyed meanwhile. In that case, or when the rider backs out, no answer is reported. The
// callback may be empty and is tested before the call.
QCoro::Task<> confirmThenNo(QPointer<InviteAskCardView> card, QString team, InviteAskCardView::Answer answer) {
  const bool sure = co_await confirmNoThanks(card, team);
  if (card && sure && answer) answer(false);
}

}  // namespace

bool InviteAskCardView::league(const InviteAsk& ask) {
  return inviteTeamRacesLeague(ask.leagueStatus);
}

// The invitation's id is part of the object names, so several cards on one screen can be told
// apart.
InviteAskCardView::InviteAskCardView(InviteAsk ask, bool busy, Answer answer, QWidget* parent)
    : QWidget(parent), ask_(std::move(ask)), answer_(std::move(answer)) {
  using namespace ui;
  setObjectName(QStringLiteral("invite-ask-") + ask_.id);
  auto* box = new JoinBox([] { return QorColors::accentBorder(); }, this);
  // Uses `ask_`, because the parameter `ask` was moved from in the initialiser list.
  const bool isLeague = league(ask_);
  auto* avatar = new AvatarCircle(ask_.logoUrl.value_or(QString()), ask_.teamName, ask_.teamId, 40, box);
  auto* title = qorFlowLabel(ask_.teamName + QStringLiteral(" invited you to join"),
                             QorType::bodyStyle(QorColors::textPrimary(), 700),
                             QStringLiteral("invite-ask-title-") + ask_.id);
  auto* line = qorFlowLabel(
      isLeague ? QStringLiteral("This team races the League: saying yes files an application; the team decides.")
               : QStringLiteral("You join its roster right away — no contract, no cost. ZRL line-ups, availability "
                                "and the team calendar open at once. You can leave any time."),
      QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("invite-ask-line-") + ask_.id);
  // The `+` binds tighter than `?:`, so the team name is added only to "Join ": a League team gets
  // plain "Apply", another one "Join " and its name.
  auto* yes = new QPushButton(isLeague ? QStringLiteral("Apply") : QStringLiteral("Join ") + ask_.teamName, box);
  yes->setObjectName(QStringLiteral("invite-ask-yes-") + ask_.id);
  qorSetButtonKind(yes, QorButtonKind::filled);
  auto* no = new QPushButton(QStringLiteral("Not for me"), box);
  no->setObjectName(QStringLiteral("invite-ask-no-") + ask_.id);
  qorSetButtonKind(no, QorButtonKind::outlined);
  // While `busy` is set neither button can be pressed, so a second answer cannot start from this
  // card.
  for (QPushButton* b : {yes, no}) {
    b->setMinimumHeight(QorSize::tapTarget);
    b->setEnabled(!busy);
  }
  connect(yes, &QPushButton::clicked, this, [this] {
    if (answer_) answer_(true);
  });
  QPointer<InviteAskCardView> self(this);
  // The team name and callback are copied into the coroutine at the click. It is a free function
  // taking a QPointer, so nothing after the dialog reads the card's members.
  connect(no, &QPushButton::clicked, this, [this, self] { startDetached(confirmThenNo(self, ask_.teamName, answer_)); });
  Column{padding(QorSpace::card), gap(QorSpace::s12),
         Row{gap(QorSpace::s12), align(avatar, Qt::AlignVCenter), grow(title, 1)}, line,
         Row{gap(QorSpace::s8), yes, no, Stretch{}}}
      .into(box);
  Column{box}.into(this);
}

}  // namespace qor
