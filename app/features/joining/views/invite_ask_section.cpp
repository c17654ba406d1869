#include "app/features/joining/views/invite_ask_section.h"

#include "app/core/discord/team_discord_prompt.h"
#include "app/core/errors/error_texts.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/discord/discord_api.h"
#include "app/features/joining/views/join_box.h"
#include "app/features/joining/views/join_text.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

InviteAskSection::InviteAskSection(std::shared_ptr<SupabaseInviteService> service, int spaceBelow, QWidget* parent)
    : QWidget(parent), service_(std::move(service)), spaceBelow_(spaceBelow) {
  setObjectName(QStringLiteral("invite-ask-section"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
  reload();
}

InviteAskSection::~InviteAskSection() = default;

void InviteAskSection::reload() {
  startDetached(load());
}

QCoro::Task<> InviteAskSection::load() {
  QPointer<InviteAskSection> self(this);
  const LoadTicket ticket = loads_.take();
  std::shared_ptr<SupabaseInviteService> service = service_;
  QList<InviteAsk> asks;
  try {
    asks = co_await service->myAsks();
  } catch (const std::exception& e) {
    qor::log("JoinScreen", QStringLiteral("invite asks failed: ") + errorText(e));
  }
  if (!self || !ticket.isNewest()) co_return;
  self->asks_ = asks;
  self->rebuild();
}

QCoro::Task<> InviteAskSection::answer(QString entryId, bool accept) {
  QPointer<InviteAskSection> self(this);
  std::shared_ptr<SupabaseInviteService> service = service_;
  try {
    const InviteOutcome outcome = co_await service->answerAsk(entryId, accept);
    if (!self) co_return;
    // A rider who has just joined a team is asked once to link Discord for it.
    if (outcome.joined() && outcome.teamId)
      if (const std::optional<QString> rider = signedInRiderId())
        startDetached(maybeShowTeamDiscordPrompt(self->window(), *rider, *outcome.teamId, outcome.teamName));
    Q_EMIT self->answered(outcome.joined());
  } catch (const std::exception& e) {
    if (self) showSnackBar(self, friendlyErrorText(e));
  }
  if (self) co_await self->load();
}

void InviteAskSection::rebuild() {
  using namespace ui;
  if (body_) body_->deleteLater();
  if (asks_.isEmpty()) {
    setFixedHeight(0);
    return;
  }
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  auto* body = new QWidget(this);
  std::vector<Item> rows;
  for (const InviteAsk& ask : asks_) {
    auto* row = new JoinBox([] { return QorColors::primary(); }, body);
    row->setObjectName(QStringLiteral("invite-ask-") + ask.id);
    const QString text = ask.signOn ? ask.teamName + QStringLiteral(" asks you to sign on")
                                    : ask.teamName + QStringLiteral(" invites you to join");
    auto* label = joinLabel(text, QorType::bodyStyle(std::nullopt, 700), row);
    std::vector<Item> texts{label};
    if (ask.message && !ask.message->trimmed().isEmpty())
      texts.push_back(joinLabel(*ask.message, QorType::bodyStyle(QorColors::textSecondary()), row));
    auto* accept = new QPushButton(QStringLiteral("Accept"), row);
    accept->setObjectName(QStringLiteral("invite-ask-accept"));
    qorSetButtonKind(accept, QorButtonKind::filled);
    auto* decline = new QPushButton(QStringLiteral("Decline"), row);
    decline->setObjectName(QStringLiteral("invite-ask-decline"));
    qorSetButtonKind(decline, QorButtonKind::text);
    const QString id = ask.id;
    connect(accept, &QPushButton::clicked, this, [this, id] { startDetached(answer(id, true)); });
    connect(decline, &QPushButton::clicked, this, [this, id] { startDetached(answer(id, false)); });
    Row{padding(QorSpace::card), gap(QorSpace::s12), grow(Column{gap(QorSpace::s4), texts}, 1),
        align(decline, Qt::AlignVCenter), align(accept, Qt::AlignVCenter)}
        .into(row);
    rows.push_back(row);
  }
  Column{padding(0, 0, 0, spaceBelow_), gap(QorSpace::s8), rows}.into(body);
  body_ = body;
  layout()->addWidget(body);
}

}  // namespace qor
