/*
 * Shows one of four faces for a rider in a roster row: a linked icon, nothing, a "Nudged" text or
 * a "Nudge" button. The spec together with nudged_ and busy_ decides the face, and rebuild() must
 * run after a change to them for it to be seen. A click goes through nudge() to runNudge(), which
 * asks the service and stores the time in the optional memory. recall() reads that memory back, so
 * a recent nudge still shows on a newly made badge.
 */
#include "app/features/discord/views/roster_discord_badge.h"

#include "app/core/discord/discord_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/permission_errors.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/discord/views/team_discord_panel_parts.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qor {

QString nudgeErrorMessage(const std::exception_ptr& failure) {
  // A refused permission gets its own text, since trying again would not help; other failures go
  // to failureText with a retry message.
  if (failure && isPermissionDenied(failure)) return QStringLiteral("Only the rider's team staff or league staff can nudge.");
  return failureText(failure, QStringLiteral("Couldn't send the nudge. Check your connection and try again."));
}

RosterDiscordBadge::RosterDiscordBadge(RosterDiscordBadgeSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)) {
  setObjectName(spec_.key());
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addStretch(1);
  rebuild();
}

void RosterDiscordBadge::setSpec(const RosterDiscordBadgeSpec& spec) {
  // Only these two fields of the spec choose a face, so a change elsewhere is stored without
  // replacing the child widget.
  const bool changed = spec.linked != spec_.linked || spec.canNudge != spec_.canNudge;
  spec_ = spec;
  if (!changed) return;
  rebuild();
  // Before the first show this is left to showEvent, which does the first recall itself.
  if (shownOnce_) recall();
}

void RosterDiscordBadge::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  recall();
}

void RosterDiscordBadge::recall() {
  if (spec_.linked || !spec_.canNudge || nudged_ || !spec_.memory) return;
  if (nudgedRecently(spec_.memory->lastNudged(spec_.riderId), clock().now())) {
    nudged_ = true;
    rebuild();
  }
}

void RosterDiscordBadge::rebuild() {
  if (shown_) {
    // The old face may be the very button whose click is being handled, as nudge() rebuilds before
    // its first wait. Deletion therefore waits for the event loop, and hiding keeps the old face
    // from showing beside the new one.
    shown_->hide();
    shown_->deleteLater();
    shown_ = nullptr;
  }
  if (spec_.linked) {
    auto* icon = new MaterialIconView(discord_icons::kForum, 20, QorColors::primary());
    auto* target = new TapTarget(icon, {}, QStringLiteral("Discord linked"), QStringLiteral("Discord linked"));
    target->setObjectName(QStringLiteral("roster-discord-linked"));
    setPlainToolTip(target, QStringLiteral("Discord linked"));
    shown_ = target;
  } else if (!spec_.canNudge) {
    shown_ = nullptr;
  } else if (nudged_) {
    auto* text = new QorTextLine(QStringLiteral("Nudged"));
    text->setObjectName(QStringLiteral("roster-discord-nudged"));
    text->setTextFont(QorType::captionStyle().font);
    text->setColor(&QorColors::textSecondary);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setMinimumHeight(44);
    shown_ = text;
  } else {
    QPushButton* button = discordButton(QStringLiteral("Nudge"), QStringLiteral("roster-discord-nudge"),
                                        QorButtonKind::text);
    setPlainToolTip(button, QStringLiteral("Remind them to link Discord"));
    button->setEnabled(!busy_);
    connect(button, &QPushButton::clicked, this, [this] { startDetached(nudge()); });
    shown_ = button;
  }
  if (shown_) layout_->addWidget(shown_);
}

QCoro::Task<> RosterDiscordBadge::nudge() {
  if (busy_ || nudged_ || spec_.linked || !spec_.canNudge) co_return;
  // The spec is passed as a copy, so the request and the memory keep working on the same rider if
  // setSpec() runs or the badge goes during the wait.
  co_await runNudge(QPointer<RosterDiscordBadge>(this), spec_);
}

QCoro::Task<> RosterDiscordBadge::runNudge(QPointer<RosterDiscordBadge> self, RosterDiscordBadgeSpec spec) {
  // Taken before the wait, because the badge may be gone afterwards while its window can still
  // show a failure.
  QPointer<QWidget> page = self->window();
  self->busy_ = true;
  self->rebuild();
  std::optional<bool> sent;
  std::exception_ptr failure;
  try {
    sent = co_await SupabaseDiscordService::instance().nudgeLink(spec.riderId);
  } catch (...) {
    failure = std::current_exception();
  }
  // Stored even when the badge is gone, and for both answers: true (sent) and false (already
  // nudged this week) each count as nudged.
  if (!failure && spec.memory) spec.memory->remember(spec.riderId, clock().now());
  if (failure) {
    log(QStringLiteral("RosterDiscord"), QStringLiteral("nudge failed: ") + errorText(failure));
    if (page) showSnackBar(page, nudgeErrorMessage(failure));
  } else if (self) {
    self->nudged_ = true;
    if (page)
      showSnackBar(page, *sent ? QStringLiteral("Nudged — they get a \"Connect Discord\" notification.")
                               : QStringLiteral("Already nudged this week."));
  }
  if (self) {
    // This rebuild brings up the "Nudged" text after an answer, or an enabled button after a
    // failure, so the user can try again.
    self->busy_ = false;
    self->rebuild();
  }
}

}  // namespace qor
