#include "app/features/joining/views/invite_ask_section.h"

#include "app/core/account/sign_out.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_leave.h"
#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/invites/invite_texts.h"
#include "app/core/invites/join_refresh.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/joining/views/invite_ask_card_view.h"
#include "app/features/joining/views/join_box.h"
#include "app/features/joining/views/sign_on_request_card_view.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr std::chrono::milliseconds kAppliedFor{1200};

// The answer, and after a way in the team context read afresh.
QCoro::Task<InviteOutcome> answerAndRefresh(std::shared_ptr<SupabaseInviteService> service, QString askId, bool yes) {
  InviteOutcome outcome = co_await service->answerAsk(askId, yes);
  if (outcome.joined() || outcome.applied()) co_await refreshTeamAfterJoining();
  co_return outcome;
}

}  // namespace

InviteAskSection::InviteAskSection(std::shared_ptr<SupabaseInviteService> service, int spaceBelow, bool home,
                                   QWidget* parent)
    : QWidget(parent), service_(std::move(service)), spaceBelow_(spaceBelow), home_(home) {
  setObjectName(QStringLiteral("invite-ask-section"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // On the home, which asks show follows whether the rider has a team.
  if (home_) {
    if (const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value())
      teamAtRead_ = context->ownTeamId();
    connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { onContext(); });
  }
  // A team that invited the rider by Zwift ID reaches them once the ID is theirs.
  connect(&zwiftStatusRevision(), &Notifier::changed, this, [this] { reload(); });
  rebuild();
  reload();
}

void InviteAskSection::onContext() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  // A rider who has founded or joined a team since the asks were read: the
  // backend may have ended the other clubs' asks with it (a founder is
  // asked over by nobody), so they are read again.
  if (context && teamAtRead_ && context->ownTeamId() != *teamAtRead_) {
    teamAtRead_ = context->ownTeamId();
    reload();
  } else if (context && !teamAtRead_) {
    teamAtRead_ = context->ownTeamId();
  }
  rebuild();
}

// The pending "applied" timers go with the section (their handles cancel them).
InviteAskSection::~InviteAskSection() = default;

void InviteAskSection::reload() {
  // A sign-out resets the Zwift status, which would read the asks again
  // after the session has gone: the backend would only refuse the read.
  if (signOutRunning().value() || !SupabaseService::currentUser()) return;
  startDetached(load());
}

QCoro::Task<> InviteAskSection::load() {
  QPointer<InviteAskSection> self(this);
  const LoadTicket ticket = loads_.take();
  const std::shared_ptr<SupabaseInviteService> service = service_;
  Settled<QList<InviteAsk>> read = co_await settle(service->myAsks());
  if (read.failure) {
    // The asks shown stay as they were: a failed read is no empty list.
    qor::log("InviteAsks", QStringLiteral("invite asks failed: ") + errorText(read.failure));
    co_return;
  }
  if (!self || !ticket.isNewest()) co_return;
  self->asks_ = std::move(*read.value);
  self->rebuild();
}

QList<InviteAsk> InviteAskSection::shown() const {
  if (!home_) return asks_;
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  const bool noTeam = context && !context->teamId;
  if (noTeam) return asks_;
  QList<InviteAsk> out;
  for (const InviteAsk& ask : asks_)
    if (ask.signOn) out.append(ask);
  return out;
}

void InviteAskSection::remove(const QString& askId) {
  answers_.remove(askId);
  ended_.remove(askId);
  asks_.erase(std::remove_if(asks_.begin(), asks_.end(), [&](const InviteAsk& a) { return a.id == askId; }),
              asks_.end());
  rebuild();
}

QCoro::Task<> InviteAskSection::answer(InviteAsk ask, bool yes) {
  QPointer<InviteAskSection> self(this);
  // One answer at a time: every answer button is disabled while one runs.
  if (busy_ || answers_.contains(ask.id)) co_return;
  busy_ = true;
  rebuild();
  const std::shared_ptr<SupabaseInviteService> service = service_;
  const Settled<InviteOutcome> read = co_await settle(answerAndRefresh(service, ask.id, yes));
  if (!self) co_return;
  self->busy_ = false;
  if (read.failure) {
    // The card stays answerable; the snack bar says why in the user's words.
    showSnackBar(self, friendlyErrorText(read.failure));
    self->rebuild();
    co_return;
  }
  const InviteOutcome outcome = *read.value;
  if (outcome.joined()) {
    self->remove(ask.id);
    startDetached(MomentLedger::instance().requestBig(welcomeMoment(ask.teamId, ask.teamName)));
    Q_EMIT self->answered(true);
    if (self)
      if (routing::Router* router = routing::Router::of(self)) router->go(QStringLiteral("/my-team"));
    co_return;
  }
  if (outcome.applied()) {
    QorMoments::fire(self, moment::applicationSent, QStringLiteral("Application sent to ") + ask.teamName);
    self->answers_.insert(ask.id, Answered::applied);
    const QString id = ask.id;
    self->timers_.push_back(clock().singleShot(kAppliedFor, [self, id] {
      if (!self || self->answers_.value(id) != Answered::applied) return;
      self->answers_.insert(id, Answered::gone);
      self->rebuild();
    }));
  } else if (yes) {
    // A yes the backend could not take (expired, used up, gone) is no "no":
    // it says why, as the invite page does, and the team's invites stay open.
    const AfterJoinTexts texts = afterJoinTexts(outcome.outcome, ask.teamName);
    self->ended_.insert(ask.id, Ended{texts.title, texts.line});
    self->answers_.insert(ask.id, Answered::ended);
  } else {
    QorMoments::fire(self, moment::applicationDeclined,
                     ask.signOn ? QStringLiteral("Request from ") + ask.teamName + QStringLiteral(" declined")
                                : QStringLiteral("Answer saved"));
    self->answers_.insert(ask.id, Answered::declined);
  }
  self->rebuild();
  Q_EMIT self->answered(false);
}

QWidget* InviteAskSection::answeredCard(const InviteAsk& ask, Answered state, QWidget* parent) {
  using namespace ui;
  if (state == Answered::declined || state == Answered::ended) {
    QorQuietNote::Options note;
    if (state == Answered::declined) {
      note.title = QStringLiteral("You said no to ") + ask.teamName;
      note.body = ask.signOn ? QStringLiteral("They are told. Their staff can ask you again later.")
                             : QStringLiteral("Answer saved.");
    } else {
      note.title = ended_.value(ask.id).title;
      note.body = ended_.value(ask.id).line;
    }
    auto* quiet = new QorQuietNote(std::move(note), parent);
    quiet->setObjectName((state == Answered::declined ? QStringLiteral("invite-ask-declined-")
                                                      : QStringLiteral("invite-ask-ended-")) +
                         ask.id);
    // Rebuilt in place by later answers, it fades in only once.
    quiet->skipEntrance();
    return quiet;
  }
  auto* box = new JoinBox([] { return QorColors::accentBorder(); });
  box->setObjectName(QStringLiteral("invite-ask-applied-") + ask.id);
  auto* pill = new QorResultPill(QStringLiteral("Applied"), std::nullopt, std::nullopt, box);
  pill->setAnnounceOnShow(false);
  Row{padding(QorSpace::card), gap(QorSpace::s12),
      grow(qorFlowLabel(QStringLiteral("Application sent to ") + ask.teamName,
                        QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("invite-ask-applied-text-") + ask.id),
           1),
      align(pill, Qt::AlignVCenter)}
      .into(box);
  QPointer<InviteAskSection> self(this);
  const QString id = ask.id;
  auto* leave = new QorLeave(box, state == Answered::gone, [self, id] {
    // Removed after the frame that ended the fold, never inside it.
    if (self) QMetaObject::invokeMethod(self, [self, id] {
        if (self) self->remove(id);
      }, Qt::QueuedConnection);
  }, parent);
  return leave;
}

void InviteAskSection::rebuild() {
  using namespace ui;
  if (body_) body_->deleteLater();
  const QList<InviteAsk> asks = shown();
  if (asks.isEmpty()) {
    setFixedHeight(0);
    return;
  }
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  auto* body = new QWidget(this);
  std::vector<Item> cards;
  QPointer<InviteAskSection> self(this);
  for (const InviteAsk& ask : asks) {
    auto respond = [self, ask](bool yes) {
      if (self) startDetached(self->answer(ask, yes));
    };
    if (answers_.contains(ask.id))
      cards.push_back(answeredCard(ask, answers_.value(ask.id), body));
    else if (ask.signOn)
      cards.push_back(new SignOnRequestCardView(ask, busy_, respond, body));
    else
      cards.push_back(new InviteAskCardView(ask, busy_, respond, body));
  }
  Column{padding(0, 0, 0, spaceBelow_), gap(QorSpace::s16), cards}.into(body);
  body_ = body;
  layout()->addWidget(body);
}

}  // namespace qor
