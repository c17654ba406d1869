/*
 * Runs the page behind an invite code, from reading the invite to joining, applying or declining.
 * A load reads only a preview when signed out and the full details when signed in, and
 * showContent() then picks one body from the outcome, the declined flag and the loaded data. The
 * buttons go to another route or start one of the coroutines join(), notNow() and linkZwift().
 * These share busy_ as a lock, and what they change becomes visible when setBusy() or a new load
 * builds the body again. After each wait they check a QPointer first, as the page may be gone by
 * then.
 */
#include "app/features/invites/screens/invite_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/invites/join_refresh.h"
#include "app/core/invites/pending_invite_store.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/invites/views/invite_dialogs.h"
#include "app/core/moments/moment_builders.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/views/zwift_id_prompt_dialog.h"
#include "app/core/invites/invite_texts.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

const QString kBetaLine = QStringLiteral("Free during beta · it will become a paid service later, announced in advance");

QorTextStyle titleStyle() {
  return QorTextStyle{QorType::font(18, 800), QorColors::textPrimary(), {}};
}
QorTextStyle lineStyle(QColor color, int weight = 400) {
  return QorTextStyle{QorType::font(14, weight), color, 1.4};
}
QorTextStyle smallStyle() {
  return QorTextStyle{QorType::font(12), QorColors::textMuted(), 1.4};
}

QPushButton* button(const QString& text, QorButtonKind kind, const QString& key, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumHeight(QorSize::tapTarget);
  return b;
}

// The join, and for a way in the cleared pending code and the team context
// read afresh (both awaited, so the page that follows sees the new team).
QCoro::Task<InviteOutcome> acceptAndRefresh(std::shared_ptr<SupabaseInviteService> service, QString code) {
  InviteOutcome outcome = co_await service->accept(code);
  // A refused join skips this block, so the pending code stays stored and the team context is left
  // as it was.
  if (outcome.joined() || outcome.applied()) {
    co_await SharedPrefsPendingInviteStore::clear();
    co_await refreshTeamAfterJoining();
  }
  co_return outcome;
}

}  // namespace

InviteScreen::InviteScreen(QString pathText, std::shared_ptr<SupabaseInviteService> service, ClaimZwiftId claim,
                           QWidget* parent)
    : QorDataScreen(parent),
      code_(effectiveInviteCode(pathText)),
      service_(std::move(service)),
      claim_(std::move(claim)) {
  setObjectName(QStringLiteral("invite-screen"));
  auto* barTitle = qorPlainLabel(QStringLiteral("Team invite"), QorType::headingStyle(), QStringLiteral("invite-app-bar-title"));
  appBar_ = new QorAppBar(barTitle, this);
  appBar_->setObjectName(QStringLiteral("invite-app-bar"));
  appBar_->setVisible(!SupabaseService::isAuthenticated());
  // The cast relies on the base class having a QVBoxLayout in place by now; index 0 puts the bar
  // above the base's own content.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, appBar_);
  pickZwiftId_ = [](QWidget* context) { return showZwiftIdDialog(context); };
  // The code rides along through sign-up, sign-in and onboarding; an invalid one is not kept.
  startDetached(SharedPrefsPendingInviteStore::write(pathText));
}

InviteScreen::~InviteScreen() = default;

QCoro::Task<InviteLoad> InviteScreen::fetchData(LoadOptions) {
  // The service and the code are copied before the first wait, so the rest of the read does not
  // touch the page, which may be destroyed meanwhile. The shared pointer also keeps the service
  // alive until the answer is in.
  const std::shared_ptr<SupabaseInviteService> service = service_;
  const QString code = code_;
  InviteLoad load;
  if (!SupabaseService::isAuthenticated()) {
    // Signed out, the details stay empty. buildInvitation() goes by that when it chooses between
    // the account buttons and the join part.
    load.preview = co_await service->preview(code);
    co_return load;
  }
  InviteDetails details = co_await service->details(code);
  // The preview has to be copied out before the next line moves the details away.
  load.preview = details.preview;
  load.details = std::move(details);
  co_return load;
}

// The fallback is used while nothing is loaded as well as for a missing or an empty name, so
// callers can build their sentences without a check of their own.
QString InviteScreen::teamName(const QString& fallback) const {
  const auto& name = data() ? data()->preview.name : std::nullopt;
  return name && !name->isEmpty() ? *name : fallback;
}

void InviteScreen::go(const QString& location) {
  // Leaving replaces this page: Back does not return to a spent invite.
  if (routing::Router* router = routing::Router::of(this)) router->go(location);
}

void InviteScreen::setBusy(bool busy) {
  busy_ = busy;
  // Only a page that shows its content is built again, so a loading or failure view is not
  // replaced by a change of the flag. The buttons read busy_ when they are made, so without this
  // rebuild they would keep their old state. The same rebuild brings a new outcome or refusal on
  // screen, so those have to be set before the call.
  if (state() == State::content) showContent();
}

QWidget* InviteScreen::buildCard(QWidget* body) {
  auto* card = new QorCard(body);
  card->setObjectName(QStringLiteral("invite-card"));
  auto* column = new QWidget;
  ui::Column{ui::padding(0, QorSpace::s24, 0, QorSpace::s24), card, ui::Stretch{}}.into(column);
  return column;
}

QWidget* InviteScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  using namespace ui;
  // The sign-in state is read again with each view, as it can change after the page was made.
  appBar_->setVisible(!SupabaseService::isAuthenticated());
  auto* body = new QWidget;
  auto* again = button(QStringLiteral("Retry"), QorButtonKind::outlined, QStringLiteral("invite-retry"), body);
  connect(again, &QPushButton::clicked, this, [retry] {
    if (retry) retry();
  });
  Column{gap(QorSpace::s12),
         qorPlainLabel(QStringLiteral("Could not read the invite"), titleStyle(), QStringLiteral("invite-title")),
         qorPlainLabel(friendlyErrorText(error), lineStyle(QorColors::textSecondary()), QStringLiteral("invite-line")),
         align(again, Qt::AlignLeft)}
      .into(body);
  return new QorPage(buildCard(body));
}

void InviteScreen::showContent() {
  appBar_->setVisible(!SupabaseService::isAuthenticated());
  QWidget* body = nullptr;
  // The order matters. After a join or a refusal the loaded preview can still say that the invite
  // is valid, so the result of the rider's own action is looked at first; otherwise the join
  // button would come back. The last branch also takes the case of no data.
  if (outcome_) {
    body = buildAfterJoin();
  } else if (declined_) {
    body = buildDeclined();
  } else if (data() && data()->preview.valid) {
    body = buildInvitation();
  } else {
    body = buildInvalid();
  }
  setScrolledContent(new QorPage(buildCard(body)));
}

QWidget* InviteScreen::buildAfterJoin() {
  using namespace ui;
  const InviteOutcome& o = *outcome_;
  // The name comes from the join's answer first, then from the loaded preview, and last from the
  // general words.
  const QString team = o.teamName && !o.teamName->isEmpty() ? *o.teamName : teamName(QStringLiteral("the team"));
  const AfterJoinTexts texts = afterJoinTexts(o.outcome, team);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("invite-after-join"));
  auto* done = button(texts.button, QorButtonKind::filled, QStringLiteral("invite-done"), body);
  // The handler runs after this method's texts are gone, so it keeps a copy of the target.
  const QString target = texts.target;
  connect(done, &QPushButton::clicked, this, [this, target] { go(target); });
  Column{gap(QorSpace::s12), qorPlainLabel(texts.title, titleStyle(), QStringLiteral("invite-title")),
         qorPlainLabel(texts.line, lineStyle(QorColors::textSecondary()), QStringLiteral("invite-line")),
         align(done, Qt::AlignLeft)}
      .into(body);
  return body;
}

QWidget* InviteScreen::buildDeclined() {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("invite-declined"));
  auto* done = button(QStringLiteral("Go to Home"), QorButtonKind::filled, QStringLiteral("invite-done"), body);
  connect(done, &QPushButton::clicked, this, [this] { go(QStringLiteral("/")); });
  Column{gap(QorSpace::s12), qorPlainLabel(QStringLiteral("No problem"), titleStyle(), QStringLiteral("invite-title")),
         qorPlainLabel(QStringLiteral("You said no to ") + teamName(QStringLiteral("the team")) +
                           QStringLiteral(". Its invite link and code no longer work for you; its staff can still ask "
                                          "you again by name."),
                       lineStyle(QorColors::textSecondary()), QStringLiteral("invite-line")),
         align(done, Qt::AlignLeft)}
      .into(body);
  return body;
}

QWidget* InviteScreen::buildInvalid() {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("invite-invalid"));
  // Without data or a stated reason this is empty, and invalidInviteLine() has to word the line
  // without one.
  const std::optional<QString> reason = data() ? data()->preview.reason : std::nullopt;
  Column{gap(QorSpace::s12),
         qorPlainLabel(QStringLiteral("Invite not valid"), titleStyle(), QStringLiteral("invite-title")),
         qorPlainLabel(invalidInviteLine(reason, teamName(QStringLiteral("the team"))),
                       lineStyle(QorColors::textSecondary()), QStringLiteral("invite-line"))}
      .into(body);
  return body;
}

QWidget* InviteScreen::buildHeader(QWidget* parent) {
  using namespace ui;
  // The data is read without a check: showContent() gets to this header, through
  // buildInvitation(), only with a loaded and valid preview.
  const InvitePreview& p = data()->preview;
  const QString name = p.name.value_or(QString());
  auto* header = new QWidget(parent);
  auto* avatar = new AvatarCircle(p.logoUrl.value_or(QString()), name, name, 48, header);
  avatar->setObjectName(QStringLiteral("invite-avatar"));
  // A league team with the tag "ABC" gets the line "ABC · League". With neither part the line is
  // left out, so no empty row adds to the spacing.
  QStringList sub;
  if (p.tag && !p.tag->isEmpty()) sub << *p.tag;
  if (p.isLeagueTeam()) sub << QStringLiteral("League");
  std::vector<Item> texts{
      qorFlowLabel(teamName(QStringLiteral("the team")) + QStringLiteral(" invited you"), titleStyle(),
                   QStringLiteral("invite-title"))};
  if (!sub.isEmpty())
    texts.push_back(qorFlowLabel(sub.join(QStringLiteral(" · ")), lineStyle(QorColors::textSecondary()),
                                 QStringLiteral("invite-subline")));
  Row{gap(QorSpace::s12), align(avatar, Qt::AlignTop), grow(Column{gap(QorSpace::s4), texts}, 1)}.into(header);
  return header;
}

QWidget* InviteScreen::buildInvitation() {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("invite-invitation"));
  // Details are there only if the load ran signed in, so the choice follows the state at the time
  // of the load, not the present one.
  QWidget* rest = data()->details ? signedInPart(*data()->details, body) : signedOutPart(body);
  Column{gap(QorSpace::s16), buildHeader(body), rest}.into(body);
  return body;
}

QWidget* InviteScreen::signedOutPart(QWidget* parent) {
  using namespace ui;
  auto* part = new QWidget(parent);
  auto* create = button(QStringLiteral("Create account"), QorButtonKind::filled, QStringLiteral("invite-create-account"), part);
  auto* signIn = button(QStringLiteral("Sign in"), QorButtonKind::outlined, QStringLiteral("invite-sign-in"), part);
  connect(create, &QPushButton::clicked, this, [this] { go(QStringLiteral("/register")); });
  connect(signIn, &QPushButton::clicked, this, [this] { go(QStringLiteral("/login")); });
  // The promise in this hint is met by the constructor, which starts storing the code when the
  // page opens, so both buttons only have to change the route.
  Column{gap(QorSpace::s12),
         qorFlowLabel(QStringLiteral("Create a free account to join. Your code ") + code_ +
                          QStringLiteral(" is kept on this device and filled in for you."),
                      lineStyle(QorColors::textMuted()), QStringLiteral("invite-hint")),
         qorFlowLabel(kBetaLine, smallStyle(), QStringLiteral("invite-beta")),
         Row{gap(QorSpace::s8), create, signIn, Stretch{}}}
      .into(part);
  return part;
}

QWidget* InviteScreen::signedInPart(const InviteDetails& details, QWidget* parent) {
  using namespace ui;
  auto* part = new QWidget(parent);
  const bool league = details.preview.isLeagueTeam();
  std::vector<Item> items;
  if (details.ownerName)
    items.push_back(qorFlowLabel(QStringLiteral("Owner: ") + *details.ownerName, lineStyle(QorColors::textSecondary()),
                                 QStringLiteral("invite-owner")));
  items.push_back(qorFlowLabel(
      league ? QStringLiteral("This team races the League, so joining means applying: the team decides, and a free "
                              "League contract follows when they say yes.")
             : QStringLiteral("You join the roster right away. No contract, no cost: ZRL line-ups, availability and "
                              "the team calendar open at once."),
      lineStyle(QorColors::textMuted()), QStringLiteral("invite-meaning")));
  items.push_back(qorFlowLabel(kBetaLine, smallStyle(), QStringLiteral("invite-beta")));
  if (details.willLeave)
    items.push_back(qorFlowLabel(QStringLiteral("You will leave ") + *details.willLeave + QStringLiteral(" when you join."),
                                 lineStyle(QorColors::textPrimary(), 700), QStringLiteral("invite-will-leave")));
  // The line comes from the reason alone, and it stands above the buttons in addition to whatever
  // the first button turns into below.
  if (const std::optional<QString> refusal = inviteRefusalLine(details.reason))
    items.push_back(qorFlowLabel(*refusal, lineStyle(QorColors::error()), QStringLiteral("invite-refusal")));

  QPushButton* first = nullptr;
  // Two reasons are ones the rider can settle alone, so the first button becomes that step instead
  // of the join. For any other reason the join button stays, and canJoin decides whether it can be
  // pressed.
  if (details.reason == u"not_onboarded") {
    first = button(QStringLiteral("Set up your profile"), QorButtonKind::filled, QStringLiteral("invite-setup"), part);
    connect(first, &QPushButton::clicked, this, [this] { go(QStringLiteral("/onboarding")); });
  } else if (details.reason == u"no_zwift_id") {
    first = button(QStringLiteral("Link Zwift ID"), QorButtonKind::filled, QStringLiteral("invite-link-zwift"), part);
    first->setEnabled(!busy_);
    connect(first, &QPushButton::clicked, this, [this] { startDetached(linkZwift()); });
  } else {
    const QString name = teamName(QStringLiteral("the team"));
    // For a team named "Alpha" this reads "Apply to Alpha" if it is a league team and "Join Alpha"
    // if not; the busy text is the same for both.
    const QString label = busy_ ? QStringLiteral("Joining…")
                                : (league ? QStringLiteral("Apply to ") : QStringLiteral("Join ")) + name;
    first = button(label, QorButtonKind::filled, QStringLiteral("invite-join"), part);
    first->setEnabled(details.canJoin && !busy_);
    connect(first, &QPushButton::clicked, this, [this] { startDetached(join()); });
  }
  auto* no = button(QStringLiteral("No thanks"), QorButtonKind::outlined, QStringLiteral("invite-no-thanks"), part);
  no->setEnabled(!busy_);
  connect(no, &QPushButton::clicked, this, [this] { startDetached(notNow()); });
  items.push_back(Row{gap(QorSpace::s8), first, no, Stretch{}});
  Column{gap(QorSpace::s12), items}.into(part);
  return part;
}

QCoro::Task<> InviteScreen::join() {
  QPointer<InviteScreen> self(this);
  // The buttons are disabled while busy, but the guard also stops a second call that was already
  // under way, and one that comes after the invite has been answered.
  if (busy_ || outcome_ || declined_) co_return;
  setBusy(true);
  const std::shared_ptr<SupabaseInviteService> service = service_;
  const QString code = code_;
  // The task owns copies of the service and the code, so the join and the refresh after it can run
  // to their end when the rider leaves the page meanwhile. Only the steps below need the page.
  // settle() hands a failure back as a value, so a failed join still gets to the last line, which
  // unlocks the buttons.
  const Settled<InviteOutcome> answer = co_await settle(acceptAndRefresh(service, code));
  if (!self) co_return;
  if (answer.failure) {
    qor::log("InviteScreen", QStringLiteral("join failed: ") + friendlyErrorText(answer.failure));
    showSnackBar(self, friendlyErrorText(answer.failure));
  } else {
    const InviteOutcome outcome = *answer.value;
    self->outcome_ = outcome;
    // Only a real join with a known team is celebrated; an application still waits for the team's
    // answer. The request is detached, so the page shows its result without waiting for it.
    if (outcome.joined() && outcome.teamId) {
      const QString team = outcome.teamName && !outcome.teamName->isEmpty()
                               ? *outcome.teamName
                               : self->teamName(QStringLiteral("your new team"));
      startDetached(MomentLedger::instance().requestBig(welcomeMoment(*outcome.teamId, team)));
    }
  }
  // This comes last because it builds the body again: with an outcome set it shows the result, and
  // after a failure it gives the buttons back.
  self->setBusy(false);
}

QCoro::Task<> InviteScreen::notNow() {
  QPointer<InviteScreen> self(this);
  if (busy_ || outcome_ || declined_) co_return;
  // An unknown team name is passed on as an empty string, not as general words.
  const bool sure = co_await confirmNoThanks(this, teamName(QString()));
  // The page is not marked busy while the dialog is open, so another action may have started in
  // the meantime. The flag is checked again here, and the refusal is dropped if it is set.
  if (!self || !sure || self->busy_) co_return;
  self->setBusy(true);
  // The local pointer keeps the service alive through the wait, even if the page and its own
  // pointer go away.
  const std::shared_ptr<SupabaseInviteService> service = self->service_;
  const Settled<> answer = co_await settle(service->decline(self->code_));
  if (!self) co_return;
  if (answer.failure) {
    showSnackBar(self, friendlyErrorText(answer.failure));
  } else {
    // The stored code is cleared only once the refusal went through; after a failure it stays, and
    // the rider can try again. Nothing on this page depends on the clearing, so it is not awaited.
    startDetached(SharedPrefsPendingInviteStore::clear());
    self->declined_ = true;
  }
  self->setBusy(false);
}

QCoro::Task<> InviteScreen::linkZwift() {
  QPointer<InviteScreen> self(this);
  if (busy_) co_return;
  // The picker is copied, as is the claim below, so that the function being called does not vanish
  // with the page during the wait.
  const PickZwiftId pick = pickZwiftId_;
  const std::optional<ZwiftIdChoice> choice = co_await pick(this);
  // A closed dialog, or a choice without an ID, ends here with no message; the page was not yet
  // busy, so there is nothing to undo.
  if (!self || !choice || !choice->zwiftId) co_return;
  self->setBusy(true);
  const ClaimZwiftId claim = self->claim_;
  const Settled<> claimed = co_await settle(claim(choice->zwiftId));
  if (!self) co_return;
  if (claimed.failure) {
    showSnackBar(self, zwiftIdErrorMessage(claimed.failure));
    // The details have not changed, so building the body again is enough to make the link button
    // usable for another try.
    self->setBusy(false);
    co_return;
  }
  showSnackBar(self, QStringLiteral("Zwift ID linked"));
  // The flag is cleared directly, not through setBusy(), which would first draw the old refusal
  // once more. It has to be cleared before the load, because the body built from the new details
  // reads it and would otherwise come up with its buttons disabled.
  self->busy_ = false;
  // The details are asked afresh, so the refusal normally goes away.
  co_await self->load(LoadOptions{.force = true, .silent = false});
}

}  // namespace qor
