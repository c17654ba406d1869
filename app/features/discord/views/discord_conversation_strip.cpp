/*
 * Fills the strip by a cycle of read, store and redraw: startLoad() gives load() a ticket and
 * copies of the ids, readAll() collects four answers, and rebuild() drops the old row and makes a
 * new one from the stored values. A missing value removes just what depends on it, so rebuild()
 * can also run before the first answer. setPeer() empties the stored values and invalidates the
 * ticket before it reads again, which keeps an older answer out. The mute write goes through
 * runToggle(), is guarded by busy_, and ends in the same rebuild().
 */
#include "app/features/discord/views/discord_conversation_strip.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/discord/discord_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/discord/views/team_discord_panel_parts.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Any failure of one read gives nothing for that read alone.
template <class T>
std::optional<T> orNull(Settled<T>&& settled, const char* what) {
  // The failure is logged under the read's name and becomes an empty value, so it can't throw out
  // of readAll() and take the other three answers with it.
  if (settled.failure) {
    log(QStringLiteral("DiscordConversationStrip"), QString::fromLatin1(what) + QStringLiteral(" failed: ") +
                                                       errorText(settled.failure));
    return std::nullopt;
  }
  return std::move(settled.value);
}

template <class T>
std::optional<T> flatten(std::optional<std::optional<T>>&& v) {
  // An empty outer value means the read failed, an empty inner one that it answered without a
  // value. The strip treats both as unknown, so they fold into one level.
  return v ? std::move(*v) : std::nullopt;
}

// Asks about a single rider. An id missing from the answer gives no value rather than false: false
// would draw the line saying that the other person reads this in the app.
QCoro::Task<std::optional<bool>> otherLinkedOf(QString otherId) {
  QStringList ids;
  ids << otherId;
  const QHash<QString, bool> answer = co_await SupabaseDiscordService::instance().ridersLinked(ids);
  const auto it = answer.constFind(otherId);
  if (it == answer.constEnd()) co_return std::nullopt;
  co_return *it;
}

QWidget* stripLine(char16_t icon, const QString& text, const QString& key) {
  using namespace ui;
  auto* label = new QorTextLine(text);
  // The label takes the colour function itself, while the icon below takes the colour it returns
  // now.
  label->setTextFont(QorType::captionStyle().font);
  label->setColor(&QorColors::textSecondary);
  auto* line = Row{gap(QorSpace::s6), new MaterialIconView(icon, 16, QorColors::textSecondary()), label}.widget();
  line->setObjectName(key);
  line->setAccessibleName(text);
  line->setMinimumHeight(44);
  return line;
}

}  // namespace

DiscordConversationStrip::DiscordConversationStrip(QString conversationId, QString otherRiderId, QString otherName,
                                                   DiscordLinkOpener openUrl, QWidget* parent)
    : QWidget(parent),
      conversationId_(std::move(conversationId)),
      otherId_(std::move(otherRiderId)),
      otherName_(std::move(otherName)),
      openUrl_(discordOpenerOr(std::move(openUrl))) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // A change of availability needs no new read: the stored answers stay and only their visibility
  // is worked out again.
  connect(&DiscordAvailability::instance().live(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void DiscordConversationStrip::setPeer(const QString& conversationId, const QString& otherRiderId,
                                       const QString& otherName) {
  // The name is stored before the comparison because it appears in the strip's text. With the same
  // conversation and person a redraw is enough and the four answers stay valid.
  otherName_ = otherName;
  if (conversationId == conversationId_ && otherRiderId == otherId_) {
    rebuild();
    return;
  }
  conversationId_ = conversationId;
  otherId_ = otherRiderId;
  status_.reset();
  otherLinked_.reset();
  dmLink_.reset();
  muted_.reset();
  // A read still out for the old pair must lose its ticket here, since a strip that has not been
  // shown yet starts no new load that would replace it.
  tickets_.invalidate();
  rebuild();
  // Before the first show nothing is read; showEvent() then loads with the ids stored above.
  if (shownOnce_) startLoad();
}

void DiscordConversationStrip::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it reappears, but only the first one starts the reads.
  if (shownOnce_) return;
  shownOnce_ = true;
  startLoad();
}

void DiscordConversationStrip::startLoad() {
  startDetached(load(QPointer<DiscordConversationStrip>(this), tickets_.take(), conversationId_, otherId_));
}

QCoro::Task<DiscordConversationStrip::Reads> DiscordConversationStrip::readAll(QString conversationId,
                                                                                QString otherId) {
  SupabaseDiscordService& api = SupabaseDiscordService::instance();
  // All four run at once: each task starts as it is made.
  QCoro::Task<Settled<DiscordLinkStatus>> status = settle(api.myLink());
  // Each read is settled on its own, so a failure is kept as a value until it is collected below.
  QCoro::Task<Settled<std::optional<bool>>> linked = settle(otherLinkedOf(otherId));
  QCoro::Task<Settled<std::optional<QUrl>>> dm = settle(api.dmPeer(conversationId));
  QCoro::Task<Settled<std::optional<bool>>> muted = settle(api.conversationMuted(conversationId));
  Reads reads;
  // The awaits only collect, in a fixed order. With reads of 100, 300, 200 and 150 ms the whole
  // takes about 300 ms, not 750.
  reads.status = orNull(co_await std::move(status), "link status");
  reads.otherLinked = flatten(orNull(co_await std::move(linked), "linked read"));
  reads.dmLink = flatten(orNull(co_await std::move(dm), "direct-message link"));
  reads.muted = flatten(orNull(co_await std::move(muted), "mute read"));
  co_return reads;
}

QCoro::Task<> DiscordConversationStrip::load(QPointer<DiscordConversationStrip> self, LoadTicket ticket,
                                             QString conversationId, QString otherId) {
  Reads reads = co_await readAll(conversationId, otherId);
  // The strip may be gone, a newer load may have started, or another thread may be showing. In
  // each case the answers are dropped together, so values of two threads never mix.
  if (!self || !ticket.isNewest() || self->conversationId_ != conversationId || self->otherId_ != otherId) co_return;
  self->status_ = std::move(reads.status);
  self->otherLinked_ = reads.otherLinked;
  self->dmLink_ = std::move(reads.dmLink);
  self->muted_ = reads.muted;
  self->rebuild();
}

void DiscordConversationStrip::rebuild() {
  using namespace ui;
  namespace icons = discord_icons;
  // Deletion waits for the event loop, so the old row is hidden at once; otherwise it could be
  // seen next to the new one.
  if (body_) {
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  std::vector<Item> items;
  // Until the link status is known the strip stays empty, even if the other three reads have
  // answered.
  const bool shows = status_ && status_->available && DiscordAvailability::instance().live().value();
  if (shows) {
    const bool linked = status_->linked;
    if (otherLinked_) {
      items.push_back(Item(*otherLinked_
                               ? stripLine(icons::kForum, QStringLiteral("Also delivered on Discord"),
                                           QStringLiteral("discord-conv-reach"))
                               : stripLine(icons::kPhone,
                                           formatRiderName(otherName_) + QStringLiteral(" reads this in Qorvane Dizuro"),
                                           QStringLiteral("discord-conv-reach"))));
    }
    if (!linked)
      items.push_back(Item(stripLine(icons::kLink, QStringLiteral("Link Discord to get replies on your phone"),
                                     QStringLiteral("discord-conv-link-hint"))));
    QPointer<DiscordConversationStrip> self(this);
    if (dmLink_) {
      QPushButton* open = discordButton(QStringLiteral("Open DM on Discord"), QStringLiteral("discord-conv-open-dm"),
                                        QorButtonKind::text, icons::kOpenInNew);
      connect(open, &QPushButton::clicked, this, [this] { openPeer(); });
      items.push_back(Item(open));
    }
    // The link card lives in Settings.
    if (!linked) {
      QPushButton* link = discordButton(QStringLiteral("Connect"), QStringLiteral("discord-conv-connect"),
                                        QorButtonKind::text);
      connect(link, &QPushButton::clicked, this, [link] { pushDiscordRoute(link, QStringLiteral("/settings")); });
      items.push_back(Item(link));
    }
    // An unknown mute state offers no button, because the button's text and the value it writes
    // both come from the current state.
    if (linked && muted_) {
      QPushButton* mute =
          discordButton(*muted_ ? QStringLiteral("Unmute on Discord") : QStringLiteral("Mute on Discord"),
                        QStringLiteral("discord-conv-mute"), QorButtonKind::text);
      // A rebuild during a write makes a new button that the write's own list of controls does not
      // hold, so it takes its disabled state from busy_.
      mute->setEnabled(!busy_);
      connect(mute, &QPushButton::clicked, this, [this] { startDetached(toggleMute()); });
      items.push_back(Item(mute));
    }
  }
  if (!items.empty()) {
    body_ = Wrap{padding(QorSpace::s16, 0), gap(QorSpace::s12, 0), std::move(items)}.widget();
    body_->setObjectName(QStringLiteral("discord-conv-strip"));
    layout_->addWidget(body_);
  }
  // Without a row the strip is limited to height 0 and takes no room under the header; with one
  // the limit is lifted again.
  setMaximumHeight(body_ ? QWIDGETSIZE_MAX : 0);
}

QCoro::Task<> DiscordConversationStrip::toggleMute() {
  if (!muted_ || busy_) co_return;
  // The present state is passed on as a value, so the write and its message agree even if muted_
  // changes meanwhile.
  co_await runToggle(QPointer<DiscordConversationStrip>(this), conversationId_, *muted_);
}

QCoro::Task<> DiscordConversationStrip::runToggle(QPointer<DiscordConversationStrip> self, QString conversationId,
                                                  bool was) {
  // The window is held apart from the strip, so the result can still be reported after the strip
  // is deleted.
  QPointer<QWidget> page = self->window();
  std::exception_ptr failure;
  {
    QList<QWidget*> controls;
    // The button is looked up by its object name, which must stay the one rebuild() gives it.
    if (self->body_)
      if (auto* button = self->body_->findChild<QPushButton*>(QStringLiteral("discord-conv-mute"))) controls << button;
    WriteInFlight write(self.data(), &self->busy_, controls);
    try {
      co_await SupabaseDiscordService::instance().setConversationMute(conversationId, !was);
    } catch (...) {
      failure = std::current_exception();
    }
    // A late answer for a thread the strip no longer shows changes nothing there.
    if (self && self->conversationId_ == conversationId && !failure) self->muted_ = !was;
  }
  if (failure) {
    log(QStringLiteral("DiscordConversationStrip"), QStringLiteral("mute change failed: ") + errorText(failure));
    if (page)
      showSnackBar(page, failureText(failure, QStringLiteral(
                                                  "Couldn't change the Discord mute. Check your connection and try again.")));
  } else if (page) {
    // With was = false the write sends true, and the message says that the thread is now muted.
    showSnackBar(page, was ? QStringLiteral("Unmuted — new messages here reach you on Discord again.")
                           : QStringLiteral("Muted on Discord — this chat stays in Qorvane Dizuro."));
  }
  // This runs after the block above has closed, so the write guard is gone before the row is drawn
  // from busy_ and muted_.
  if (self) self->rebuild();
}

void DiscordConversationStrip::openPeer() {
  if (!dmLink_) return;
  openDiscordLink(this, openUrl_, *dmLink_, QStringLiteral("the Discord conversation"));
}

}  // namespace qor
