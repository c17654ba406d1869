/*
 * Shows a card with a leave button while the remembered League status, the current rider and the
 * owner id allow it. What is on screen is made only in rebuild(), which drops the old card and
 * decides afresh; the constructor, a changed status, a theme change and both ends of a leave
 * request call it. A click starts a detached coroutine that asks for confirmation, calls the
 * service and reports the result in a snack bar. That coroutine can outlive the panel, so it holds
 * the panel by QPointer and copies what it needs before the request. busy_ keeps a second request
 * from starting while one runs.
 */
#include "app/features/league_entry/views/leave_manager_team_panel.h"

#include "app/core/league/league_status_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/league_entry/views/entry_buttons.h"
#include "app/features/league_entry/views/entry_card.h"
#include "app/features/league_entry/views/entry_confirm_dialog.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kLogout = 0xe9ba;

// Gives nullopt for a team the cache has no entry for, and rebuild() then shows no card.
std::optional<QString> rememberedStatus(const QString& teamId) {
  const auto& known = LeagueStatusCache::instance().known();
  const auto it = known.constFind(teamId);
  if (it == known.constEnd()) return std::nullopt;
  return *it;
}

// The texts of the coroutine below, made outside it (GCC 12 miscompiles
// QStringLiteral inside a coroutine body).
QCoro::Task<bool> askToLeave(QWidget* context) {
  return confirmEntryAction(
      context, QStringLiteral("Leave the team?"),
      QStringLiteral("You leave the roster at once and the owner hears it in Mail. You can apply to a team again any "
                     "time."),
      QStringLiteral("Stay"), QStringLiteral("Leave"), QStringLiteral("leave-manager-team-confirm"));
}

QString leftText() {
  return QStringLiteral("You left the team");
}

QString failedText(const std::exception_ptr& error) {
  return leagueEntryErrorText(error);
}

}  // namespace

LeaveManagerTeamPanel::LeaveManagerTeamPanel(QString teamId, std::optional<QString> ownerId,
                                             SupabaseLeagueEntryService service, std::function<void()> afterLeaving,
                                             int spaceAbove, QWidget* parent)
    : QWidget(parent),
      teamId_(std::move(teamId)),
      ownerId_(std::move(ownerId)),
      service_(service),
      afterLeaving_(std::move(afterLeaving)),
      spaceAbove_(spaceAbove) {
  setObjectName(QStringLiteral("leave-panel-") + teamId_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Read before the first rebuild(), which depends on it, and kept as the value onRevision()
  // compares against.
  status_ = rememberedStatus(teamId_);
  connect(&LeagueStatusCache::instance().revision(), &Notifier::changed, this, [this] { onRevision(); });
  // Colours and fonts are read while the card is built, so a theme change needs a new card.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void LeaveManagerTeamPanel::onRevision() {
  const std::optional<QString> status = rememberedStatus(teamId_);
  // The signal does not say which team changed. Comparing first spares this panel a new card when
  // another team's status moved.
  if (status == status_) return;
  status_ = status;
  rebuild();
}

void LeaveManagerTeamPanel::rebuild() {
  // The old card is hidden at once because deleteLater() waits for the event loop, and it is not
  // deleted directly because a click handler of its button may still be on the stack. The QPointer
  // turns null by itself once the card is gone, also when no new card follows.
  if (card_) {
    card_->hide();
    card_->deleteLater();
  }
  const auto& context = TeamContextService::instance().contextNotifier().value();
  const QString riderId = context ? context->riderId : QString();
  // An unknown owner compares unequal to any rider id, so with owner nullopt and rider "r1" the
  // card shows, while with owner "r1" it hides. A missing team context gives an empty id and hides
  // it too.
  const bool shown = status_ && !LeagueStatus::inLeague(status_) && !riderId.isEmpty() && riderId != ownerId_;
  // Nothing to show leaves an empty panel that takes no room.
  layout()->setContentsMargins(0, shown ? spaceAbove_ : 0, 0, 0);
  if (!shown) return;

  auto* card = new EntryCard(QStringLiteral("leave-manager-team-panel"));
  auto* caption = new QorStateText;
  const QorTextStyle captionStyle = QorType::captionStyle(std::nullopt, std::nullopt, 1.2);
  caption->setText(QStringLiteral("LEAVING THE TEAM"));
  caption->setTextFont(captionStyle.font);
  caption->setColor(captionStyle.color);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  card->add(caption);
  auto* body = new QorStateText;
  const QorTextStyle bodyStyle = QorType::bodyStyle(QorColors::textSecondary());
  body->setText(
      QStringLiteral("Your team is not in the League, so there is no contract to end: you can leave it yourself."));
  body->setTextFont(bodyStyle.font);
  body->setColor(bodyStyle.color);
  body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  card->add(body, 8);
  QPushButton* leave =
      entryButton(QStringLiteral("Leave the team"), QStringLiteral("leave-manager-team"), QorButtonKind::outlined);
  setMaterialButtonIcon(leave, kLogout, 18, QorColors::primary());
  // runLeave() sets busy_ before it rebuilds, so the card drawn during a request has a disabled
  // button.
  leave->setEnabled(!busy_);
  connect(leave, &QPushButton::clicked, this, [this] { this->leave(); });
  card->add(leave, 8, Qt::AlignLeft);
  layout()->addWidget(card);
  card_ = card;
}

void LeaveManagerTeamPanel::leave() {
  // busy_ is not yet set while the confirmation is open, which is why runLeave() tests it again
  // after the answer.
  if (busy_) return;
  startDetached(runLeave(this));
}

// Static, with the panel as a QPointer parameter: the copy lives in the coroutine's frame and
// turns null if the panel is destroyed during a wait, where a captured this would dangle.
QCoro::Task<> LeaveManagerTeamPanel::runLeave(QPointer<LeaveManagerTeamPanel> self) {
  const bool confirmed = co_await askToLeave(self);
  if (!confirmed || !self || self->busy_) co_return;
  // The snack bar goes to the window, since the panel may be gone when the reply comes. The window
  // can close as well, hence its own QPointer.
  QPointer<QWidget> messenger = self->window();
  // These copies are taken while the panel is known to exist; after the next co_await its members
  // may no longer be reachable.
  const SupabaseLeagueEntryService service = self->service_;
  const QString teamId = self->teamId_;
  const std::function<void()> afterLeaving = self->afterLeaving_;
  self->busy_ = true;
  self->rebuild();
  // A failure comes back as a value here, so success and failure both run on to the code that
  // clears busy_.
  const Settled settled = co_await settle(service.leaveTeam(teamId));
  const std::exception_ptr failure = settled.failure;
  if (!failure) {
    if (messenger) showSnackBar(messenger, leftText());
    // Runs even if the panel has gone, because the team was left all the same. The callback may
    // itself destroy the panel, so self is tested only after it.
    if (afterLeaving) afterLeaving();
  } else if (messenger) {
    showSnackBar(messenger, failedText(failure));
  }
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
}

}  // namespace qor
