/*
 * Shows a rider the teams to apply to, with open invitations, transfer offers and the state of
 * their own application above them. fetchData gathers everything into one JoinView, and
 * showContent builds the widgets anew from it. Applying, withdrawing and visiting another route
 * end in a silent reload, so what is shown comes from the backend and not from the press. What
 * must outlast a rebuild lives in members: the asks section, the withdrawn note, the last card
 * states and the write in progress. The coroutines watch the screen through a QPointer, since it
 * can be destroyed while they wait.
 */
#include "app/features/joining/screens/join_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/scroll_anchor.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/joining/services/join_api.h"
#include "app/features/joining/views/application_decision_card.h"
#include "app/features/joining/views/invite_ask_section.h"
#include "app/features/joining/views/join_box.h"
#include "app/features/joining/views/join_offers_card.h"
#include "app/features/joining/views/join_text.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kTitleBarHeight = 56;

// "Join a Team" on the surface colour.
class JoinTitleBar : public QWidget {
 public:
  explicit JoinTitleBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("join-title-bar"));
    setFixedHeight(kTitleBarHeight);
    setAccessibleName(QStringLiteral("Join a Team"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::surface());
    const QorTextStyle style = QorType::headingStyle();
    p.setFont(style.font);
    p.setPen(style.color);
    // The text starts at the page's gutter, in line with the content below.
    p.drawText(rect().adjusted(QorPage::gutterOf(this), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Join a Team"));
    p.setPen(QPen(QorColors::borderSubtle(), QorSize::hairline));
    p.drawLine(0, height() - 1, width(), height() - 1);
  }
};

// Turns a failed read into an empty value (no offers, no decision) and a log line, so that these
// extras can't take the whole screen down. `what` is kept as a bare pointer across the await, so
// pass a string literal.
template <class T>
QCoro::Task<T> orDefault(QCoro::Task<T> task, const char* what) {
  try {
    co_return co_await std::move(task);
  } catch (const std::exception& e) {
    qor::log("JoinScreen", QString::fromLatin1(what) + QStringLiteral(" failed: ") + errorText(e));
  }
  co_return T();
}

}  // namespace

JoinScreen::JoinScreen(std::shared_ptr<JoinApi> api, QWidget* parent) : QorDataScreen(parent), api_(std::move(api)) {
  setObjectName(QStringLiteral("join-screen"));
  // Index 0 puts the bar above what the base class has laid out. The cast holds only while
  // QorDataScreen's layout is a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, new JoinTitleBar(this));
  pickZwiftId_ = [](QWidget* context, std::optional<qint64> typed) { return showRiderZwiftIdDialog(context, typed); };
}

JoinScreen::~JoinScreen() = default;

// Teams and the pending application are essential, and a failure of either fails the view; offers
// and the decision are optional. The failure is returned inside JoinView rather than thrown, so
// showContent can pick the error body.
QCoro::Task<JoinView> JoinScreen::fetchData(LoadOptions) {
  const std::shared_ptr<JoinApi> api = api_;
  // The reads run at once; every one is awaited before the answer is put together.
  auto teams = api->recruitingTeams();
  auto application = api->myPendingApplication();
  auto offers = orDefault(api->myOpenOffers(), "offers");
  auto decision = orDefault(api->myLatestDecision(), "decision");
  // settle hands a failure back as a value. A throw here would leave the function before the other
  // reads had been awaited.
  auto teamsRead = co_await settle(std::move(teams));
  auto applicationRead = co_await settle(std::move(application));
  JoinView view;
  view.offers = co_await std::move(offers);
  view.decision = co_await std::move(decision);
  // When both reads failed, the teams' failure is the one told.
  view.failure = teamsRead.failure ? teamsRead.failure : applicationRead.failure;
  if (view.failure) {
    qor::log("JoinScreen", QStringLiteral("load failed: ") + errorText(view.failure));
    // Copied out first, because resetting the view clears its failure too. The reset also drops
    // offers and a decision that did load.
    const std::exception_ptr failure = view.failure;
    view = JoinView{};
    view.failure = failure;
    co_return view;
  }
  // Both values may be dereferenced only here, after the check that neither read failed.
  view.teams = std::move(*teamsRead.value);
  view.application = std::move(*applicationRead.value);
  // An old decision is dropped here, so buildBody can take the presence of a decision as the sign
  // to show it.
  if (view.decision && !view.decision->recent(clock().nowDateTime())) view.decision.reset();
  co_return view;
}

QWidget* JoinScreen::createLoadingView() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("join-loading"));
  auto* ring = new QorProgressRing(36, 4, QorColors::primary(), box);
  ring->setObjectName(QStringLiteral("join-loading-ring"));
  ui::Column{ui::Stretch{}, ui::align(ring, Qt::AlignCenter), ui::Stretch{}}.into(box);
  return box;
}

// Not silent, unlike the reloads after an answer or a write, which pass silent = true.
void JoinScreen::retry() {
  reload(LoadOptions{.force = true, .silent = false});
}

QCoro::Task<> JoinScreen::loadSilently() {
  return load(LoadOptions{.force = true, .silent = true});
}

// Builds the page from the latest data. The asks section stands above the error body as well as
// the normal one, so invitations can still be answered when the teams could not be read.
void JoinScreen::showContent() {
  using namespace ui;
  auto* column = new QWidget;
  // One section for the life of the screen: an answered ask keeps its note
  // across the reloads that the answer starts.
  if (!asks_) {
    asks_ = new InviteAskSection(std::make_shared<SupabaseInviteService>(), QorSpace::s16, false, column);
    QPointer<JoinScreen> self(this);
    // The section reports both kinds of answer here and the value is ignored: any answer may have
    // changed what the screen should show.
    connect(asks_, &InviteAskSection::answered, this, [self](bool) {
      if (self) self->reload(LoadOptions{.force = true, .silent = true});
    });
  }
  InviteAskSection* asks = asks_;
  QWidget* body = data() && data()->failure ? buildError() : buildBody();
  // The kept section joins the new column before setScrolledContent replaces the old page.
  Column{padding(0, QorSpace::s16, 0, QorSpace::s16), asks, body, Stretch{}}.into(column);
  auto* page = new QorPage(column);
  setScrolledContent(page);
}

QWidget* JoinScreen::buildError() {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("join-load-error"));
  auto* title = joinLabel(QStringLiteral("Could not load the teams"), QorType::headingStyle(), box);
  title->setAlignment(Qt::AlignCenter);
  auto* text = joinLabel(failureText(data()->failure, QStringLiteral("Check your connection and try again.")),
                         QorType::bodyStyle(QorColors::textSecondary()), box);
  text->setAlignment(Qt::AlignCenter);
  auto* retry = new QPushButton(QStringLiteral("Retry"), box);
  retry->setObjectName(QStringLiteral("join-retry"));
  qorSetButtonKind(retry, QorButtonKind::outlined);
  // The local button hides the method of the same name, hence this->retry().
  connect(retry, &QPushButton::clicked, this, [this] { this->retry(); });
  Column{padding(QorSpace::s32),
         gap(QorSpace::s12),
         align(new JoinIcon(
                   joinglyph::cloudOff, 56, [] { return QorColors::textMuted(); }, box),
               Qt::AlignHCenter),
         title,
         text,
         align(retry, Qt::AlignHCenter)}
      .into(box);
  return box;
}

QWidget* JoinScreen::buildEmpty() {
  using namespace ui;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("join-empty"));
  auto* title = joinLabel(QStringLiteral("No Teams Recruiting"),
                          QorTextStyle{QorType::font(18, 700), QorColors::textPrimary(), {}}, box);
  title->setAlignment(Qt::AlignCenter);
  auto* note = joinLabel(QStringLiteral("No team is looking for riders right now. Check back later, or found your own "
                                        "team and invite riders."),
                         QorTextStyle{QorType::font(14), QorColors::textSecondary(), {}}, box);
  note->setObjectName(QStringLiteral("join-empty-note"));
  note->setAlignment(Qt::AlignCenter);
  auto* create = new QPushButton(QStringLiteral("Create a team"), box);
  create->setObjectName(QStringLiteral("join-create-team"));
  qorSetButtonKind(create, QorButtonKind::text);
  // A click handler can't await, so the coroutine is started detached; open() reloads when the
  // rider is back.
  connect(create, &QPushButton::clicked, this, [this] { startDetached(open(QStringLiteral("/economy/create-team"))); });
  Column{padding(QorSpace::s32),
         gap(QorSpace::s12),
         align(new JoinIcon(
                   joinglyph::groupAdd, 56, [] { return QorColors::textMuted(); }, box),
               Qt::AlignHCenter),
         title,
         note,
         align(create, Qt::AlignHCenter)}
      .into(box);
  return box;
}

// Stacks offers, then at most one status card, then the teams or the empty note. The status card
// is the first that applies of pending application, withdrawn note and decision.
QWidget* JoinScreen::buildBody() {
  using namespace ui;
  const JoinView& view = *data();
  auto* body = new QWidget;
  std::vector<Item> items;
  if (!view.offers.isEmpty()) {
    items.push_back(new JoinOffersCard(
        view.offers, [this] { startDetached(open(QStringLiteral("/contracts?tab=offers"))); }, body));
    items.push_back(Space{QorSpace::s16});
  }
  // A decision is hidden while an application waits and right after a withdrawal.
  if (view.application) {
    // The lambda needs its own copy, since `view` refers to data that a later load replaces.
    const MyApplication application = *view.application;
    items.push_back(new JoinApplicationCard(
        application, [this, application] { startDetached(withdraw(application)); }, body));
    items.push_back(Space{QorSpace::s16});
  } else if (withdrawnTeamName_) {
    auto* note = new QorQuietNote(
        {.title = QStringLiteral("Application withdrawn"),
         .body = QStringLiteral("You can apply to ") + *withdrawnTeamName_ + QStringLiteral(" again any time.")},
        body);
    note->setObjectName(QStringLiteral("application-withdrawn"));
    // It fades in once; the loads after it rebuild it in place.
    if (withdrawnNoteShown_) note->skipEntrance();
    withdrawnNoteShown_ = true;
    items.push_back(note);
    items.push_back(Space{QorSpace::s16});
  } else if (view.decision) {
    auto* card = new ApplicationDecisionCard(*view.decision, int(view.teams.size()), body);
    connect(card, &ApplicationDecisionCard::seeTeam, this, [this] {
      if (routing::Router* router = routing::Router::of(this)) router->go(QStringLiteral("/my-team"));
    });
    items.push_back(card);
    items.push_back(Space{QorSpace::s16});
  }
  if (view.teams.isEmpty()) {
    items.push_back(buildEmpty());
  } else {
    // The same conditions under which the decision card above shows an acceptance, so the team
    // cards and that card agree.
    const bool onTeam = view.decision && view.decision->accepted && !view.application && !withdrawnTeamName_;
    QHash<QString, JoinTeamCard::State> shown;
    std::vector<Item> cards;
    for (const JoinTeam& team : view.teams) {
      JoinTeamCard::State state;
      // "Applied" comes from the pending application read, never from the press.
      state.applied = view.application && view.application->teamId == team.id;
      // With an acceptance from team A, the cards of B and C get onTeam while A's own card does
      // not.
      state.onTeam = onTeam && view.decision->teamId != team.id;
      // The state this team's card had in the previous build, or none when the team was not listed
      // then. It lets the new card know what changed although the old widget is replaced.
      std::optional<JoinTeamCard::State> before;
      if (shownCards_.contains(team.id)) before = shownCards_.value(team.id);
      shown.insert(team.id, state);
      auto* card = new JoinTeamCard(
          team, state, before, [this, team] { startDetached(apply(team)); }, body);
      // The reload that follows an application rebuilds the cards while writing_ is still set, so
      // new cards must start disabled as well.
      card->setApplyEnabled(!writing_);
      // From the press on, the card stays under the pointer: the disabled
      // buttons, a refusal, the reload and the application card that arrives
      // above the list (the page grows a foot where it is too short for that).
      QorScrollAnchor::holdOnPress(card->applyButton(), QorScrollAnchor::Foot::grows);
      cards.push_back(card);
    }
    // Replaced as a whole, so a team that left the list is forgotten and counts as new if it
    // returns.
    shownCards_ = shown;
    items.push_back(Column{gap(QorSpace::s12), cards});
  }
  Column{items}.into(body);
  return body;
}

// Reaches only the cards that exist now; those built later take their state from writing_ in
// buildBody. Change writing_ and call this together.
void JoinScreen::holdApplies(bool hold) {
  for (JoinTeamCard* card : findChildren<JoinTeamCard*>()) card->setApplyEnabled(!hold);
}

// Files an application and holds all "Apply" buttons meanwhile. A refusal frees them at once and
// leaves the list as it is; a success frees them only after the reload. The team is taken by value
// because the card that started this may be rebuilt before the end.
QCoro::Task<> JoinScreen::apply(JoinTeam team) {
  QPointer<JoinScreen> self(this);
  // One write at a time: a second press while one is on its way does nothing.
  if (writing_) co_return;
  // From the tap until the screen shows the answer no "Apply" can be pressed
  // (a second press would file a second application).
  writing_ = true;
  holdApplies(true);
  const std::shared_ptr<JoinApi> api = api_;
  const Settled settled = co_await settle(api->apply(team.id, std::nullopt));
  const std::exception_ptr failure = settled.failure;
  // From here on members are reached through self, and it is checked again after each wait.
  if (!self) co_return;
  if (failure) {
    self->writing_ = false;
    self->holdApplies(false);
    const ApplicationErrorText message = applicationErrorMessage(failure);
    // This refusal can be cured by the rider, so the snack bar offers the link dialog. The action
    // may be pressed much later, hence the check inside it.
    if (message.needsZwiftId) {
      showSnackBar(self, message.text, QStringLiteral("Link Zwift ID"), [self] {
        if (self) startDetached(self->linkZwift());
      });
    } else {
      showSnackBar(self, message.text);
    }
    co_return;
  }
  // A new application ends the withdrawn note. Clearing the shown flag lets the note of a later
  // withdrawal fade in again.
  self->withdrawnTeamName_.reset();
  self->withdrawnNoteShown_ = false;
  QorMoments::fire(self, moment::applicationSent, QStringLiteral("Application sent to ") + team.name);
  // The buttons come back once the screen shows the written state.
  co_await self->loadSilently();
  if (!self) co_return;
  // Cleared before the buttons are freed, so a press that gets through is not turned away by the
  // check at the top.
  self->writing_ = false;
  self->holdApplies(false);
}

QCoro::Task<> JoinScreen::withdraw(MyApplication application) {
  QPointer<JoinScreen> self(this);
  // No hold: "Withdraw" stays enabled and "Apply" free; a second withdraw of
  // an application that is no longer pending is refused and told.
  const std::shared_ptr<JoinApi> api = api_;
  const Settled settled = co_await settle(api->withdraw(application.id));
  const std::exception_ptr failure = settled.failure;
  if (!self) co_return;
  if (failure) {
    showSnackBar(self, friendlyErrorText(failure));
  } else {
    QorMoments::fire(self, moment::applicationWithdrawn,
                     QStringLiteral("Application to ") + application.teamName + QStringLiteral(" withdrawn"));
    // Set before the reload, so the rebuild that no longer finds the application shows the note in
    // its place. A refused withdrawal leaves it unset.
    self->withdrawnTeamName_ = application.teamName;
    self->withdrawnNoteShown_ = false;
  }
  // Either way the screen shows the application's real state next.
  co_await self->loadSilently();
}

// Asks for a Zwift ID and claims it for the rider. It does not send the application again: after
// success the rider presses "Apply" once more.
QCoro::Task<> JoinScreen::linkZwift() {
  QPointer<JoinScreen> self(this);
  const PickZwiftId pick = pickZwiftId_;
  // An ID whose claim failed is passed back in, so the rider can correct it instead of typing it
  // anew.
  const std::optional<RiderZwiftIdChoice> choice = co_await pick(self, failedZwiftId_);
  // A dismissed dialog or a choice without an ID ends here and keeps the remembered failed ID.
  if (!self || !choice || !choice->zwiftId) co_return;
  try {
    co_await claimMyZwiftIdOrThrow(choice->zwiftId);
  } catch (...) {
    if (!self) co_return;
    self->failedZwiftId_ = choice->zwiftId;
    showSnackBar(self, zwiftIdErrorMessage(std::current_exception()));
    co_return;
  }
  if (!self) co_return;
  self->failedZwiftId_.reset();
  QorMomentLine::show(self, moment::zwiftLinked, QStringLiteral("Zwift account linked \u00b7 you can apply now"));
}

// Goes to a route and reloads silently afterwards, as the rider may have answered an offer or
// created a team there. openRoute_ takes precedence over the router when set; with neither,
// nothing happens and nothing reloads.
QCoro::Task<> JoinScreen::open(QString route) {
  QPointer<JoinScreen> self(this);
  if (openRoute_) {
    // A local copy keeps the callable alive during the wait, even if the screen and its member are
    // gone by then.
    const OpenRoute opener = openRoute_;
    co_await opener(route);
  } else if (routing::Router* router = routing::Router::of(this)) {
    co_await router->push(route);
  } else {
    co_return;
  }
  if (self) co_await self->loadSilently();
}

}  // namespace qor
