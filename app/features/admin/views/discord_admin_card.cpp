/*
 * Paints a bordered panel that reports how a Discord sync stands and offers two repair actions.
 * The state lives in status_, error_ and busy_, and rebuild turns it into a fresh content_ widget,
 * so a change to that state shows once rebuild has run. The first show event starts load, which
 * stores a status or an error. The two action buttons start runAction, which calls the service
 * and, on success, awaits load for new figures. Both coroutines are static and hold the card
 * through a QPointer, because the card may be destroyed while they are suspended.
 */
#include "app/features/admin/views/discord_admin_card.h"

#include "app/core/discord/discord_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

QString discordServerLine(const DiscordBrandingStatus& b) {
  return (b.community ? QStringLiteral("Community") : QStringLiteral("Not a Community server")) +
         QStringLiteral(" · Boost level ") + QString::number(b.premiumTier);
}

// The team count is its own argument because it sits on the admin status, not on the branding
// record. It is printed beside the used and limit figures and added to neither.
QString discordBrandingLine(const DiscordBrandingStatus& b, qint64 teamEmojis) {
  return QStringLiteral("Icon ") + (b.iconSet ? QStringLiteral("✓") : QStringLiteral("–")) +
         QStringLiteral(" · Banner ") + (b.bannerSet ? QStringLiteral("✓") : QStringLiteral("–")) +
         QStringLiteral(" · Emojis ") + QString::number(b.emojiUsed) + QLatin1Char('/') +
         QString::number(b.emojiLimit) + QStringLiteral(" (") + QString::number(teamEmojis) + QStringLiteral(" team)");
}

// With a limit of 50, a use of 40 gives 0.8 and is near, while 39 gives 0.78 and is not. The test
// for a limit above 0 comes first, so a zero limit gives false and is never divided by.
bool discordNearLimit(qint64 used, qint64 limit) {
  return limit > 0 && double(used) / double(limit) >= 0.8;
}

namespace {

QWidget* statusRow(const QString& label, const QString& value, const QString& key, ColorSource color) {
  return adminKv(label, value, key, std::move(color), true);
}

QString syncTime(const std::optional<QDateTime>& t) {
  if (!t) return QStringLiteral("never");
  return formatDateAndTime(*t);
}

}  // namespace

// Each function looks up the service when it is called, not when the Api is built. The constructor
// takes any Api, so the card can run on other functions without that service.
DiscordAdminCard::Api DiscordAdminCard::defaultApi() {
  Api api;
  api.status = [] { return SupabaseDiscordService::instance().status(); };
  api.resyncAll = [] { return SupabaseDiscordService::instance().resyncAll(); };
  api.retryFailed = [] { return SupabaseDiscordService::instance().retryFailed(); };
  return api;
}

DiscordAdminCard::DiscordAdminCard(Api api, QWidget* parent) : QWidget(parent), api_(std::move(api)) {
  setObjectName(QStringLiteral("discord-admin-card"));
  body_ = new QVBoxLayout(this);
  body_->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
  // The rows keep together at the top of a tall card.
  body_->addStretch();
  // There is neither a status nor an error yet, so this first build shows the spinner. The read
  // itself waits for showEvent.
  rebuild();
}

void DiscordAdminCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it is shown again; the flag keeps the automatic read to
  // the first one.
  if (started_) return;
  started_ = true;
  startDetached(load(QPointer<DiscordAdminCard>(this)));
}

void DiscordAdminCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole border inside the
  // widget. At a width of 100 the path runs from 0.5 to 99.5 and the stroke from 0 to 100.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  p.fillPath(path, QorColors::surface());
  p.setPen(QPen(QorColors::border(), 1));
  p.drawPath(path);
}

QCoro::Task<> DiscordAdminCard::load(QPointer<DiscordAdminCard> self) {
  if (!self) co_return;
  // The newest read wins. If read 1 is still waiting when read 2 starts, generation_ becomes 2,
  // and read 1 then returns without storing anything, rebuilding or emitting settled.
  const int generation = ++self->generation_;
  Settled<DiscordAdminStatus> read = co_await settle(self->api_.status());
  if (!self || generation != self->generation_) co_return;
  if (read.failure) {
    // An earlier status_ is kept here, but rebuild tests error_ first, so the error hides the old
    // figures until it is cleared.
    self->error_ = friendlyErrorText(read.failure);
  } else {
    self->status_ = *read.value;
    self->error_.reset();
  }
  self->rebuild();
  Q_EMIT self->settled();
}

QCoro::Task<> DiscordAdminCard::runAction(QPointer<DiscordAdminCard> self, bool resync) {
  // One action runs at a time: a second call while busy_ is set ends here without reaching the
  // service.
  if (!self || self->busy_) co_return;
  // The window is held apart from the card, so the outcome can still be shown when the card is
  // destroyed during the call but its window remains.
  QPointer<QWidget> messages = self->window();
  self->busy_ = true;
  self->rebuild();
  // Each call on its own line: GCC 12 mishandles a task made in a conditional inside co_await.
  Settled<qint64> done;
  if (resync)
    done = co_await settle(self->api_.resyncAll());
  else
    done = co_await settle(self->api_.retryFailed());
  if (done.failure) {
    if (messages) showSnackBar(messages, QStringLiteral("Discord: ") + friendlyErrorText(done.failure));
  } else {
    const QString n = QString::number(*done.value);
    if (messages)
      showSnackBar(messages, resync ? QStringLiteral("Queued ") + n + QStringLiteral(" sync jobs")
                                    : QStringLiteral("Retried ") + n + QStringLiteral(" jobs"));
    // busy_ is still true during this read, so the rebuild inside load keeps the action buttons
    // disabled. A success can therefore emit settled twice: from load while isBusy is true, then
    // below once it is false.
    if (self) co_await load(self);
  }
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
  Q_EMIT self->settled();
}

// Replaces the whole content from the current state. An error comes before a missing status, and a
// missing status before the figures, so exactly one of the three views is built.
void DiscordAdminCard::rebuild() {
  using namespace ui;
  if (content_) {
    body_->removeWidget(content_);
    // Deletion is deferred because rebuild can be running inside the click of a button that
    // belongs to content_, and that button has to outlive its own signal.
    content_->deleteLater();
  }
  content_ = new QWidget;
  QPointer<DiscordAdminCard> self(this);
  if (error_) {
    auto* line = qorFlowLabel(QStringLiteral("Discord status unavailable: ") + *error_,
                              QorType::bodyStyle(QorColors::error()), QStringLiteral("discord-admin-error"));
    auto* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("discord-retry-load"), QorButtonKind::outlined);
    connect(retry, &QPushButton::clicked, this, [self] {
      if (!self) return;
      // Clearing the error first gives feedback at once: the rebuild shows the last good status if
      // there is one, otherwise the spinner, while the new read runs.
      self->error_.reset();
      self->rebuild();
      startDetached(load(self));
    });
    Column{gap(QorSpace::s8), line, align(retry, Qt::AlignLeft)}.into(content_);
    body_->insertWidget(0, content_);
    return;
  }
  if (!status_) {
    auto* spinner = new QorSpinner(20);
    spinner->setObjectName(QStringLiteral("discord-loading"));
    Column{align(spinner, Qt::AlignCenter)}.into(content_);
    body_->insertWidget(0, content_);
    return;
  }
  const DiscordAdminStatus& s = *status_;
  std::vector<Item> items;
  if (!s.syncActive)
    items.push_back(qorFlowLabel(QStringLiteral("Sync is paused — Discord is not live yet (go-live checklist)."),
                                 QorType::bodyStyle(QorColors::warning()), QStringLiteral("discord-sync-paused")));
  const ColorSource primary = &QorColors::textPrimary;
  items.push_back(statusRow(QStringLiteral("Linked riders"), s.linkedLine(), QStringLiteral("discord-linked"), primary));
  items.push_back(statusRow(QStringLiteral("Pending jobs"), QString::number(s.pending), QStringLiteral("discord-pending"),
                            primary));
  items.push_back(statusRow(QStringLiteral("Failed jobs"), QString::number(s.failed), QStringLiteral("discord-failed"),
                            s.failed >= 1 ? ColorSource(&QorColors::error) : primary));
  items.push_back(statusRow(QStringLiteral("Last full sync"), syncTime(s.lastFullSync),
                            QStringLiteral("discord-last-sync"), primary));
  // The value has three states: absent gives no row, true gives "on", and false gives the muted
  // "off" text.
  if (s.highlightsActive)
    items.push_back(statusRow(QStringLiteral("Home highlights poll"),
                              *s.highlightsActive ? QStringLiteral("on") : QStringLiteral("off — activated at go-live"),
                              QStringLiteral("discord-highlights"),
                              *s.highlightsActive ? primary : ColorSource(&QorColors::textMuted)));
  // One row covers both roles and channels, so either of them reaching its threshold colours the
  // whole row.
  const bool capacityWarn =
      discordNearLimit(s.rolesUsed, s.rolesLimit) || discordNearLimit(s.channelsUsed, s.channelsLimit);
  items.push_back(statusRow(QStringLiteral("Capacity"), s.capacityLine(), QStringLiteral("discord-capacity"),
                            capacityWarn ? ColorSource(&QorColors::warning) : primary));
  if (!s.branding) {
    items.push_back(statusRow(QStringLiteral("Branding"), QStringLiteral("not synced yet"),
                              QStringLiteral("discord-branding"), &QorColors::textMuted));
  } else {
    const DiscordBrandingStatus& b = *s.branding;
    items.push_back(statusRow(QStringLiteral("Server"), discordServerLine(b), QStringLiteral("discord-server"),
                              b.community ? primary : ColorSource(&QorColors::warning)));
    items.push_back(statusRow(QStringLiteral("Branding"), discordBrandingLine(b, s.teamEmojis),
                              QStringLiteral("discord-branding"),
                              discordNearLimit(b.emojiUsed, b.emojiLimit) ? ColorSource(&QorColors::warning) : primary));
    for (int i = 0; i < b.warnings.size(); ++i)
      items.push_back(qorFlowLabel(b.warnings[i], QorType::captionStyle(QorColors::warning()),
                                   QStringLiteral("discord-branding-warning-") + QString::number(i)));
  }
  for (int i = 0; i < s.info.size(); ++i)
    items.push_back(qorFlowLabel(s.info[i], QorType::captionStyle(QorColors::textMuted()),
                                 QStringLiteral("discord-info-") + QString::number(i)));
  if (!s.errors.isEmpty()) {
    items.push_back(Space{QorSpace::s4});
    for (int i = 0; i < s.errors.size(); ++i) {
      const DiscordSyncProblem& e = s.errors[i];
      items.push_back(qorFlowLabel((e.failed ? QStringLiteral("Failed") : QStringLiteral("Retrying")) +
                                       QStringLiteral(" · ") + e.job + QLatin1Char(' ') + e.key +
                                       QStringLiteral(": ") + e.error,
                                   QorType::captionStyle(e.failed ? QorColors::error() : QorColors::textMuted()),
                                   QStringLiteral("discord-problem-") + QString::number(i)));
    }
  }
  auto* resync = qorButton(QStringLiteral("Re-sync everything"), QStringLiteral("discord-resync-btn"), QorButtonKind::filled);
  resync->setEnabled(!busy_);
  connect(resync, &QPushButton::clicked, this, [self] {
    if (self) startDetached(runAction(self, true));
  });
  auto* retry = qorButton(QStringLiteral("Retry failed"), QStringLiteral("discord-retry-btn"), QorButtonKind::outlined);
  // With no failed jobs there is nothing to retry, so this button stays disabled even when the
  // card is idle.
  retry->setEnabled(!busy_ && s.failed != 0);
  connect(retry, &QPushButton::clicked, this, [self] {
    if (self) startDetached(runAction(self, false));
  });
  auto* buttons = new QWidget;
  Row{gap(QorSpace::s8), resync, retry, Stretch{}}.into(buttons);
  items.push_back(Space{QorSpace::s8});
  items.push_back(buttons);
  Column{gap(QorSpace::s6), std::move(items)}.into(content_);
  // Index 0 puts the content above the stretch that the constructor added.
  body_->insertWidget(0, content_);
}

}  // namespace qor
