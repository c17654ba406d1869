#include "app/features/race_calls/screens/call_keys_screen.h"

#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_calls/services/app_deck_hub.h"
#include "app/features/race_calls/services/call_key_api.h"
#include "app/features/race_calls/views/call_key_new_sheet.h"
#include "app/features/race_calls/views/call_key_row.h"
#include "app/features/race_calls/views/call_key_shown_once_dialog.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/deck/shared_deck_hub.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kAdd = 0xe145;
constexpr int kMaxWidth = 720;

QString area() {
  return QStringLiteral("CallKeys");
}

QLabel* caption(const QString& text, const QString& key = {}) {
  return qorFlowLabel(text, QorType::captionStyle(QorColors::textMuted(), 800, 1.4), key);
}

QLabel* body(const QString& text, const QString& key, const QColor& color) {
  return qorFlowLabel(text, QorType::bodyStyle(color), key);
}

QWidget* intro() {
  using namespace ui;
  auto* card = new QorCard(
      Column{gap(QorSpace::s8),
             qorFlowLabel(QStringLiteral("Tactical calls from a deck or an overlay"),
                          QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("call-keys-intro-title")),
             body(QStringLiteral("A call key lets your Stream Deck, Steam Deck or race overlay "
                                 "send or answer calls as you, without your password. It works "
                                 "only for your team, only during a race, and stops the moment "
                                 "you revoke it, leave the team or lose your role. Keys run out "
                                 "after 180 days."),
                  QStringLiteral("call-keys-intro-text"), QorColors::textSecondary()),
             qorFlowLabel(QStringLiteral("Stream Deck: race day \u2192 Download race profile "
                                         "makes the key for you."),
                          QorType::captionStyle(QorColors::textMuted()), QStringLiteral("call-keys-intro-caption"))}
          .widget());
  card->setObjectName(QStringLiteral("call-keys-intro"));
  return card;
}

// Makes `widgets` the only children of `host`'s column; the old ones leave
// the screen at once.
void fill(QWidget* host, const QList<QWidget*>& widgets) {
  auto* layout = static_cast<QVBoxLayout*>(host->layout());
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  for (QWidget* w : widgets) layout->addWidget(w);
}

QWidget* column(QWidget* parent) {
  auto* host = new QWidget(parent);
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(QorSpace::s8);
  return host;
}

ConfirmDialogTexts revokeTexts(const CallKey& key) {
  const QString text = key.mine
                           ? QStringLiteral(
                                 "The deck or overlay using it stops working at once. You can make a new "
                                 "key any time.")
                           : key.rider.value_or(QStringLiteral("The rider")) +
                                 QStringLiteral("'s deck or overlay stops working at once. They can make a new key.");
  return {.dialogKey = QStringLiteral("call-key-revoke-dialog"),
          .heading = QStringLiteral("Revoke \"") + key.label + QStringLiteral("\"?"),
          .headingKey = QStringLiteral("call-key-revoke-title"),
          .text = text,
          .textKey = QStringLiteral("call-key-revoke-text"),
          .yes = QStringLiteral("Revoke"),
          .yesKey = QStringLiteral("call-key-revoke-confirm"),
          .noKey = QStringLiteral("call-key-revoke-cancel")};
}

}  // namespace

CallKeysScreen::CallKeysScreen(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("call-keys-screen"));
  auto* title = new QorTextLine(QStringLiteral("Call keys"));
  title->setTextFont(QorType::headingStyle().font);
  title->setColor(&QorColors::textPrimary);
  title->setObjectName(QStringLiteral("call-keys-title"));
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QPointer<CallKeysScreen> self(this);
  QorRefreshButton* refresh = addRefreshAction(
      this, QorRefreshButton::AsyncRefresh([self]() { return refreshOf(self); }), QStringLiteral("call-keys-refresh"));

  caption_ = caption(QString(), QStringLiteral("call-keys-caption"));
  newKey_ = qorButton(QStringLiteral("New key"), QStringLiteral("call-key-new"), QorButtonKind::filled,
                      QorButtonTone::accent, kAdd);
  connect(newKey_, &QPushButton::clicked, this, [this] { startDetached(create(QPointer<CallKeysScreen>(this))); });
  newKeySpinner_ = new QorSpinner(18, std::nullopt, true);
  newKeySpinner_->setObjectName(QStringLiteral("call-key-new-busy"));
  limit_ = body(QString(), QStringLiteral("call-keys-limit"), QorColors::textSecondary());
  own_ = column(nullptr);
  teamSection_ = column(nullptr);
  QWidget* list = Column{
      padding(0, QorSpace::s16, 0, QorSpace::s24),
      gap(QorSpace::s12),
      intro(),
      Row{gap(QorSpace::s8), align(grow(caption_), Qt::AlignVCenter), align(newKeySpinner_, Qt::AlignVCenter), newKey_},
      limit_,
      own_,
      teamSection_,
      Stretch{}}.widget();
  list->setObjectName(QStringLiteral("call-keys"));
  scroll_ = seeThroughScroll(new QorPage(list, kMaxWidth));
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  noTeam_ = Column{
      padding(QorSpace::s24), Stretch{},
      align(body(QStringLiteral("Join a team first: call keys belong to your team."),
                 QStringLiteral("call-keys-no-team"), QorColors::textSecondary()),
            Qt::AlignHCenter),
      Stretch{}}.widget();
  static_cast<QLabel*>(noTeam_->findChild<QLabel*>(QStringLiteral("call-keys-no-team")))
      ->setAlignment(Qt::AlignHCenter);
  Column{new QorAppBar(Row{gap(QorSpace::s8), align(grow(title), Qt::AlignVCenter), refresh}.widget()), grow(scroll_),
         grow(noTeam_)}
      .into(this);

  // The team context decides the team: a change (an admin viewing another
  // team, a move) is followed after the frame that reported it.
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] {
    QMetaObject::invokeMethod(
        this, [this] { followTeam(); }, Qt::QueuedConnection);
  });
  startDetached(TeamContextService::instance().load());
  rebuild();
  QMetaObject::invokeMethod(
      this, [this] { followTeam(); }, Qt::QueuedConnection);
}

CallKeysScreen::~CallKeysScreen() {
  if (auto* router = qobject_cast<routing::Router*>(router_.data()); router && guardId_ >= 0)
    router->removePopGuard(guardId_);
}

void CallKeysScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  registerPopGuard();
}

void CallKeysScreen::registerPopGuard() {
  routing::Router* router = routing::Router::of(this);
  if (router == router_) return;
  if (auto* old = qobject_cast<routing::Router*>(router_.data()); old && guardId_ >= 0) old->removePopGuard(guardId_);
  router_ = router;
  guardId_ = -1;
  if (!router) return;
  QPointer<CallKeysScreen> self(this);
  guardId_ = router->addPopGuard(this, [self]() { return mayLeave(self); });
}

QCoro::Task<> CallKeysScreen::refreshOf(QPointer<CallKeysScreen> self) {
  if (self) co_await self->reload();
}

QCoro::Task<bool> CallKeysScreen::mayLeave(QPointer<CallKeysScreen> self) {
  // A key being made holds the page: its secret is shown only in the answer.
  co_return !self || !self->busy_;
}

void CallKeysScreen::followTeam() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  const std::optional<QString> team = context ? context->teamId : std::nullopt;
  if (team == team_) return;
  // Another team (or none): nothing of the last one stays, and its answers are dropped.
  loads_.invalidate();
  list_.reset();
  failed_ = false;
  loading_ = true;
  team_ = team;
  if (!team) {
    rebuild();
    return;
  }
  startLoad(*team);
}

void CallKeysScreen::startLoad(const QString& teamId) {
  team_ = teamId;
  if (!list_) loading_ = true;
  failed_ = false;
  rebuild();
  startDetached(load(QPointer<CallKeysScreen>(this), loads_.take(), teamId));
}

QCoro::Task<> CallKeysScreen::reload() {
  if (!team_) co_return;
  const QString teamId = *team_;
  if (!list_) loading_ = true;
  failed_ = false;
  rebuild();
  co_await load(QPointer<CallKeysScreen>(this), loads_.take(), teamId);
}

QCoro::Task<> CallKeysScreen::load(QPointer<CallKeysScreen> self, LoadTicket ticket, QString teamId) {
  Settled<CallKeyList> answer = co_await settle(CallKeyApi::instance().list(teamId));
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (answer.failure) {
    log(area(), QStringLiteral("list failed"));
    // The last good list stays for the caption and the team's keys.
    self->failed_ = true;
  } else {
    self->list_ = std::move(*answer.value);
    self->failed_ = false;
  }
  self->rebuild();
}

QCoro::Task<> CallKeysScreen::create(QPointer<CallKeysScreen> self) {
  if (!self || self->busy_ || !self->team_) co_return;
  const std::optional<CallKeyDraft> draft = co_await showCallKeyNewSheet(self);
  if (!draft || !self || !self->team_) co_return;
  // The answer is the only time the secret exists here: if the page goes
  // while it runs, the secret is still shown, over the window.
  QPointer<QWidget> window(self->window());
  const QString teamId = *self->team_;
  self->busy_ = true;
  self->rebuildHeader();
  Settled<CallKeyResult> answer =
      co_await settle(CallKeyApi::instance().create(teamId, draft->label, draft->kind, draft->scope));
  if (self) {
    self->busy_ = false;
    self->rebuildHeader();
  }
  QWidget* host = self ? static_cast<QWidget*>(self.data()) : window.data();
  if (!host) co_return;
  if (answer.failure) {
    // No answer text here: a read that failed may have held the secret.
    log(area(), QStringLiteral("create failed"));
    showSnackBar(host, CallKeyResult::standardFailureText());
    co_return;
  }
  const CallKeyResult& result = *answer.value;
  if (!result.ok || !result.key) {
    showSnackBar(host, result.reason.value_or(CallKeyResult::standardFailureText()));
    co_return;
  }
  co_await showCallKeyShownOnce(host, draft->label, *result.key);
  if (self && self->team_) co_await self->reload();
}

QCoro::Task<> CallKeysScreen::revoke(QPointer<CallKeysScreen> self, CallKey key) {
  if (!self) co_return;
  // No hold per key: a second revoke of the same key is answered "already revoked".
  ConfirmDialogOptions options{.yesTone = QorButtonTone::danger};
  const bool confirmed = co_await confirmInDialog(self, revokeTexts(key), std::move(options));
  if (!confirmed || !self) co_return;
  Settled<CallKeyResult> answer = co_await settle(CallKeyApi::instance().revoke(key.id));
  if (!self) co_return;
  if (answer.failure) {
    log(area(), QStringLiteral("revoke failed: ") + errorText(answer.failure));
    self->say(CallKeyResult::standardFailureText());
    co_return;
  }
  // A revoked key stops working at once on this computer too: the deck hub
  // closes its sessions now rather than at its next read of the keys.
  if (answer.value->ok || answer.value->code == u"already_revoked") appDeckHub().revokeKey(key.prefix);
  if (!answer.value->ok) {
    self->say(answer.value->reason.value_or(CallKeyResult::standardFailureText()));
    co_return;
  }
  self->say(QStringLiteral("Revoked \"") + key.label + QStringLiteral("\"."));
  co_await self->reload();
}

void CallKeysScreen::say(const QString& text) {
  showSnackBar(this, text);
}

void CallKeysScreen::rebuildHeader() {
  const QDateTime now = clock().nowDateTime();
  const int live = list_ ? list_->liveMineAt(now) : 0;
  const int max = list_ ? list_->liveMax : 5;
  caption_->setText(QStringLiteral("YOUR KEYS \u00b7 %1 OF %2").arg(live).arg(max));
  newKey_->setEnabled(!busy_ && !loading_ && live < max && team_.has_value());
  newKeySpinner_->setVisible(busy_);
  limit_->setText(QStringLiteral("You have %1 keys. Revoke one to make another.").arg(max));
  limit_->setVisible(live >= max);
}

void CallKeysScreen::rebuild() {
  using namespace ui;
  scroll_->setVisible(team_.has_value());
  noTeam_->setVisible(!team_.has_value());
  rebuildHeader();
  const QDateTime now = clock().nowDateTime();
  QPointer<CallKeysScreen> self(this);
  auto rowOf = [&](const CallKey& key) -> QWidget* {
    return new CallKeyRow(key, now, [self, key] { startDetached(revoke(self, key)); });
  };
  QList<QWidget*> own;
  if (loading_) {
    auto* spinner = new QorSpinner(32);
    spinner->setObjectName(QStringLiteral("call-keys-loading"));
    own << Row{Stretch{}, spinner, Stretch{}}.widget();
  } else if (failed_) {
    auto* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("call-keys-retry"), QorButtonKind::outlined);
    connect(retry, &QPushButton::clicked, this, [this] {
      if (team_) startLoad(*team_);
    });
    own << body(QStringLiteral("Could not load your keys. Check your connection."), QStringLiteral("call-keys-error"),
                QorColors::error())
        << Row{retry, Stretch{}}.widget();
  } else if (!list_ || list_->mine().isEmpty()) {
    own << body(QStringLiteral("No keys yet. Make one for each deck or overlay you use."),
                QStringLiteral("call-keys-empty"), QorColors::textMuted());
  } else {
    for (const CallKey& key : list_->mine()) own << rowOf(key);
  }
  fill(own_, own);
  QList<QWidget*> team;
  if (list_ && list_->canRevokeAny) {
    team << caption(QStringLiteral("TEAM KEYS \u00b7 OWNER / MANAGER"), QStringLiteral("call-keys-team-caption"))
         << body(QStringLiteral("Every rider's keys for this team. Revoke one when a deck is lost or a rider leaves."),
                 QStringLiteral("call-keys-team-text"), QorColors::textSecondary());
    const QList<CallKey> others = list_->others();
    if (others.isEmpty())
      team << body(QStringLiteral("No other keys in the team."), QStringLiteral("call-keys-team-empty"),
                   QorColors::textMuted());
    for (const CallKey& key : others) team << rowOf(key);
  }
  teamSection_->setVisible(!team.isEmpty());
  fill(teamSection_, team);
}

}  // namespace qor
