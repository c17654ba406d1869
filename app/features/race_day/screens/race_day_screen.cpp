/*
 * Shows one race as a header, line-up, calls, radio and plan cards in one or two columns. fetch
 * gathers the data and hands back a closure that stores it on the screen and then starts the calls
 * and the radio presence. showContent builds the cards from what is stored. Later news from the
 * calls controller or the radio does not rebuild the page: placeCallCards, onRadio and
 * placeLiveSummary add, drop or refill single cards in place.
 */
#include "app/features/race_day/screens/race_day_screen.h"

#include "app/core/config/app_flags.h"
#include "app/core/discord/discord_availability.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feature/live_card_slots.h"
#include "app/core/routing/race_day_routes.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/race_day_card.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_day/views/race_day_calls_block.h"
#include "app/features/race_day/views/race_day_cards.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/deck/shared_deck_hub.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace qor {

namespace {

// Screen width in pixels from which the two columns stand side by side.
constexpr int kTwoColumnWidth = 840;
constexpr char16_t kArrowBack = 0xe5c4;  // arrow_back

// What one load brings, collected here first so that a failing load leaves the data on the screen
// untouched.
struct Loaded {
  std::optional<RaceDayData> data;
  std::optional<RaceDayRadioPanel> panel;
};

// The race comes first because the radio read needs its team id. A failure of the race read goes
// on to the caller, while a failure of the radio read is only logged. Kind and id are taken by
// value so that they live in the coroutine across its suspensions.
QCoro::Task<Loaded> loadRace(RaceDayKind kind, QString id) {
  Loaded loaded;
  loaded.data = co_await RaceDayApi::instance().load(kind, id);
  if (loaded.data && loaded.data->teamId) {
    Settled<std::optional<RaceDayRadioPanel>> radio =
        co_await settle(RaceDayApi::instance().radio(*loaded.data->teamId));
    // Without the panel the radio card still shows, unlinked.
    if (radio.failure)
      qor::log(QStringLiteral("RaceDay"), QStringLiteral("radio: ") + errorText(radio.failure));
    else
      loaded.panel = std::move(*radio.value);
  }
  co_return loaded;
}

}  // namespace

namespace {

// Holds the weak pointer as its own parameter, so the refresh button's lambda may go while this
// runs, and a screen already deleted is passed over.
QCoro::Task<> refreshOf(QPointer<RaceDayScreen> self) {
  if (self) co_await self->refresh();
}

}  // namespace

RaceDayScreen::RaceDayScreen(RaceDayKind kind, QString id, QWidget* parent)
    : QorScreen(parent), kind_(kind), id_(std::move(id)) {
  setObjectName(QStringLiteral("race-day-screen"));
  using namespace ui;
  auto* back = raceDayButton(QString(), QStringLiteral("race-day-back"), QorButtonKind::text);
  setMaterialButtonIcon(back, kArrowBack, 22, QorColors::textPrimary());
  back->setToolTip(QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [this] { leave(); });
  // Stays null with the flag off, and the when() in the bar then leaves the button out.
  QPushButton* briefing = nullptr;
  if (AppFlags::instance().isOn(AppFlag::briefingRoom)) {
    briefing =
        raceDayButton(QStringLiteral("Briefing room"), QStringLiteral("race-day-briefing-room"), QorButtonKind::text);
    connect(briefing, &QPushButton::clicked, this, [this] {
      if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(briefingRoute(kind_, id_)));
    });
  }
  QPointer<RaceDayScreen> self(this);
  // The button: the page's texts send the user to "Refresh".
  auto* refreshButton = addRefreshAction(this, QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> {
                                           // Not a coroutine itself: its captures would not outlive a suspension.
                                           return refreshOf(self);
                                         }),
                                         QStringLiteral("race-day-refresh"));
  auto* bar = Row{padding(QorSpace::s8, QorSpace::s4),
                  gap(QorSpace::s8),
                  back,
                  grow(raceDayLine(QStringLiteral("Race day"), QorType::headingStyle().font, &QorColors::textPrimary)),
                  when(briefing != nullptr, Item(briefing)),
                  refreshButton}
                  .widget();
  // Index 0 puts the bar above the content. The cast relies on the base screen using a
  // QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

namespace {

// The link leaves the hub, the channel and the press focus after the screen
// has gone; it is deleted once that is done.
QCoro::Task<> disposeDeckLink(RadeVaziLink* link) {
  QCoro::Task<> disposed = link->dispose();
  co_await std::move(disposed);
  // Only after dispose has finished, since that task still works on the link.
  link->deleteLater();
}

}  // namespace

// The radio signal is cut first so that no news calls into a screen being torn down. The deck link
// is handed over to the detached coroutine, which deletes it, and the member is nulled in the same
// step. The calls controller is a child of the screen and goes with it.
RaceDayScreen::~RaceDayScreen() {
  if (radio_) disconnect(radio_.get(), nullptr, this, nullptr);
  if (calls_) calls_->dispose();
  if (deckLink_) startDetached(disposeDeckLink(std::exchange(deckLink_, nullptr)));
}

void RaceDayScreen::onDeckPress(const QString& action) {
  const std::optional<QString> route = deckOpenRoute(action, kind_, id_);
  routing::Router* router = routing::Router::of(this);
  // A press that maps to no route, or a screen outside a router, is ignored.
  if (!route || !router) return;
  startDetached(router->push(*route));
}

QWidget* RaceDayScreen::createLoadingView() {
  auto* bars = new QWidget;
  auto* column = new QVBoxLayout(bars);
  column->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
  column->setSpacing(QorSpace::s16);
  for (const qreal height : {160.0, 120.0, 200.0}) column->addWidget(qorSkeletonBar({.height = height, .radius = 4}));
  column->addStretch(1);
  auto* skeleton = new QorSkeleton(bars, QStringLiteral("Loading race day"));
  skeleton->setObjectName(QStringLiteral("race-day-loading"));
  return skeleton;
}

QString RaceDayScreen::errorText(const std::exception_ptr& error) const {
  return loadErrorText(error, failureText(error, QStringLiteral("Could not load race day. Check your connection.")));
}

// Waits for everything before touching a member; the returned closure then stores it in one go.
// The shared pointer keeps that closure copyable while it owns the loaded data.
QCoro::Task<QorScreen::Keep> RaceDayScreen::fetch(LoadOptions) {
  auto loaded = std::make_shared<Loaded>(co_await loadRace(kind_, id_));
  co_return [self = this, loaded] {
    self->notFound_ = !loaded->data;
    self->data_ = std::move(loaded->data);
    self->panel_ = std::move(loaded->panel);
    // Both read the team id from data_, so they have to come after it is stored.
    self->loadCalls();
    self->loadRadio();
  };
}

// Reloads and reports a failure with a snack bar only when older cards remain on show. The counter
// silences overtaken calls: with two quick refreshes the first holds 1, finds 2 after its wait and
// returns without a word.
QCoro::Task<> RaceDayScreen::refresh() {
  const quint64 mine = ++refreshes_;
  // Taken before the load: it is silent only if there is content to keep in view meanwhile.
  const bool hadData = data_.has_value();
  QPointer<RaceDayScreen> self(this);
  co_await load(LoadOptions{.force = true, .silent = hadData});
  // Only the newest refresh speaks, and only over cards that stay shown.
  if (!self || mine != self->refreshes_ || !self->lastError() || !self->data_) co_return;
  qor::log(QStringLiteral("RaceDay"), errorText(self->lastError()));
  showSnackBar(self, QStringLiteral("Could not refresh. Check your connection."));
}

void RaceDayScreen::leave() {
  if (routing::Router* router = routing::Router::of(this)) router->popOr(QStringLiteral("/"));
}

void RaceDayScreen::showContent() {
  using namespace ui;
  if (!data_) {
    // Not there any more: no retry will bring it back.
    auto* text = raceDayText(QStringLiteral("This race is not on your team's calendar any more"),
                             QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("race-day-error"));
    text->setAlignment(Qt::AlignCenter);
    auto* back =
        raceDayButton(QStringLiteral("Back"), QStringLiteral("race-day-error-action"), QorButtonKind::outlined);
    connect(back, &QPushButton::clicked, this, [this] { leave(); });
    setContent(Column{
        padding(QorSpace::s24), gap(QorSpace::s8), Stretch{}, text, align(back, Qt::AlignHCenter),
        Stretch{}}.widget());
    // These belong to the replaced content. With columns_ null, placeColumns returns early and a
    // later resize does not reach them.
    main_ = side_ = nullptr;
    columns_ = nullptr;
    return;
  }
  const RaceDayData& d = *data_;
  std::vector<Item> mainCards;
  mainCards.push_back(Item(raceDayHeader(d)));
  // A rider always gets their own card, even without an entry; staff get it only when they ride
  // themselves.
  if (!d.staffView || d.myEntry) mainCards.push_back(Item(myRaceCard(d)));
  // Left out only for a rider whose line-up is neither published nor filled.
  if (d.staffView || d.hasLineup() || d.lineupPublished) mainCards.push_back(Item(raceDayLineupCard(d)));
  std::vector<Item> sideCards;
  // The box for the call cards is made once and moved into each new build, so the pad, the feed
  // and the live cards inside it survive a refresh.
  if (!callCards_) {
    callCards_ = new QWidget;
    auto* calls = new QVBoxLayout(callCards_);
    calls->setContentsMargins(0, 0, 0, 0);
    calls->setSpacing(QorSpace::s16);
  }
  sideCards.push_back(Item(callCards_.data()));
  // Made anew with each build and remembered so that onRadio can swap its content without a
  // rebuild.
  radioCard_ = static_cast<RaceDayCard*>(teamRadioCard(d, panel_, DiscordAvailability::instance().live().value(),
                                                       defaultRaceDayLinkOpener(), radioState()));
  sideCards.push_back(Item(radioCard_.data()));
  sideCards.push_back(Item(planCard(d, defaultRaceDayLinkOpener())));
  quickCalls_ = quickCallsCard(d.staffView);
  sideCards.push_back(Item(quickCalls_.data()));
  main_ = Column{gap(QorSpace::s16), std::move(mainCards), Stretch{}}.widget();
  side_ = Column{gap(QorSpace::s16), std::move(sideCards), Stretch{}}.widget();
  auto* holder = new QWidget;
  columns_ = new QBoxLayout(QBoxLayout::TopToBottom, holder);
  columns_->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s16);
  columns_->setSpacing(QorSpace::s16);
  columns_->addWidget(main_, 3, Qt::AlignTop);
  columns_->addWidget(side_, 2, Qt::AlignTop);
  setScrolledContent(new QorPage(holder, 1100))->setObjectName(QStringLiteral("race-day"));
  // The widths are sorted out once columns_, main_ and side_ are all set, as this reads all three.
  placeColumns();
  // Comes after the build because it sets the visibility of the new quick calls card and fills the
  // box of call cards.
  placeCallCards();
}

// Adds the live summary once the race is more than 20 minutes old and a call context is there. No
// timer runs here, so the card appears with the next call or radio news or the next build. A start
// at 19:05 makes it due after 19:25; without a start time it is never due.
void RaceDayScreen::placeLiveSummary() {
  if (!callCards_) return;
  const RaceCallContext* context = calls_ && calls_->context() ? &*calls_->context() : nullptr;
  // Worked out on this build only: the page shows it from the next build on.
  const bool due = context && data_ && data_->startsAt && clock().nowDateTime() > data_->startsAt->addSecs(20 * 60);
  // Three cases in one value: none for no card, false for a user who may send calls, true for one
  // who may not.
  const std::optional<bool> mine = due ? std::optional<bool>(!context->sender) : std::nullopt;
  auto* column = static_cast<QVBoxLayout*>(callCards_->layout());
  // The card was made for the earlier case, so a change removes it and the next step may build one
  // for the new case.
  if (liveSummary_ && mine != liveSummaryMine_) {
    liveSummary_->hide();
    column->removeWidget(liveSummary_);
    liveSummary_->deleteLater();
    liveSummary_ = nullptr;
  }
  liveSummaryMine_ = mine;
  if (mine && !liveSummary_) {
    liveSummary_ = LiveCardSlots::instance().summaryCard(
        LiveSummaryCardRequest{.mine = *mine, .raceKind = raceDayKindName(kind_), .raceId = id_});
    // Last of the call cards: after the live entry.
    if (liveSummary_) column->addWidget(liveSummary_);
  }
  // Hides the whole box when it holds nothing. The deck card needs no test of its own, as it is
  // shown only to a sender, who has the pad as well.
  callCards_->setVisible(pad_ || feed_ || liveEntry_ || liveSummary_);
}

// Without a team there are no calls to load. The controller is created once and kept; later loads
// reuse it, and its changed signal brings the cards up to date.
void RaceDayScreen::loadCalls() {
  if (!data_ || !data_->teamId) return;
  if (!calls_) {
    calls_ = new RaceCallsController(kind_, id_, nullptr, nullptr, {}, this);
    connect(calls_, &RaceCallsController::changed, this, &RaceDayScreen::placeCallCards);
  }
  startDetached(calls_->load());
}

void RaceDayScreen::loadRadio() {
  if (!data_ || !data_->teamId) return;
  // The race may come back with another team. The old presence is disconnected before it is
  // released, so that its news no longer reaches this screen.
  if (radio_ && radio_->teamId() != *data_->teamId) {
    disconnect(radio_.get(), nullptr, this, nullptr);
    radio_.reset();
  }
  if (!radio_) {
    // A new one reads at once; one held already reads again with each load.
    radio_ = radioPresenceProvider(*data_->teamId);
    connect(radio_.get(), &Notifier::changed, this, &RaceDayScreen::onRadio);
  } else {
    startDetached(radio_->load());
  }
}

// None until a presence is held, which differs from a presence with nobody on the radio.
std::optional<RadioPresenceState> RaceDayScreen::radioState() const {
  if (!radio_) return std::nullopt;
  return radio_->state();
}

void RaceDayScreen::onRadio() {
  // The cast holds because placeCallCards puts nothing but a CallPadCard into pad_.
  if (pad_) static_cast<CallPadCard*>(pad_.data())->setRadio(radioState());
  if (radioCard_ && data_)
    radioCard_->setContent(teamRadioContent(*data_, panel_, DiscordAvailability::instance().live().value(),
                                            defaultRaceDayLinkOpener(), radioState()));
  // The presence's news is a build of the page too.
  placeLiveSummary();
}

// Brings the call cards in line with the current context and can run any number of times: a card
// is made when wanted and missing, and dropped when no longer wanted. From top to bottom the order
// is the block with pad and feed, the deck card, the live entry and the live summary.
void RaceDayScreen::placeCallCards() {
  // Null until the controller exists and has a context, and then nobody counts as a sender.
  const RaceCallContext* context = calls_ && calls_->context() ? &*calls_->context() : nullptr;
  const bool sender = context && context->sender;
  // Done before the early return because this card stands outside the box. A sender has the pad in
  // its place.
  if (quickCalls_) quickCalls_->setVisible(!sender);
  if (!callCards_) return;
  auto* column = static_cast<QVBoxLayout*>(callCards_->layout());
  // Hides at once, because deleteLater leaves the widget alive until the event loop runs. The
  // pointer is nulled so that the checks below already see the card as gone.
  const auto drop = [column](QPointer<QWidget>& card) {
    if (!card) return;
    card->hide();
    column->removeWidget(card);
    card->deleteLater();
    card = nullptr;
  };
  // The deck link once the user may send: its rider selection is the pad's.
  if (sender && !deckLink_) {
    // The link can outlive the screen while it is being disposed of, so the press handler must not
    // hold a bare pointer.
    QPointer<RaceDayScreen> self(this);
    deckLink_ = new RadeVaziLink(
        std::make_unique<SupabaseDeckMeChannel>(), defaultDeckHub(),
        [self](const QString& action) {
          if (self) self->onDeckPress(action);
        },
        currentDeckUserId());
    startDetached(deckLink_->start(kind_, id_));
  }
  // Like drop, but without the column: the pad and the feed sit inside the block, which has to let
  // go of them through setPad or setFeed first.
  const auto let = [](QPointer<QWidget>& card) {
    if (!card) return;
    card->hide();
    card->deleteLater();
    card = nullptr;
  };
  // The pad for a user who may send, the live calls whenever there is a
  // context; both in the block that keeps its height as calls come in.
  if (!callBlock_) {
    callBlock_ = new RaceDayCallsBlock;
    column->insertWidget(0, callBlock_);
  }
  if (sender && !pad_) {
    // deckLink_ is set by now, since a sender got one above; the pad is given its selection, so
    // this order must stay.
    pad_ = new CallPadCard(calls_, radioState(), &deckLink_->selection());
    callBlock_->setPad(pad_);
  } else if (!sender && pad_) {
    callBlock_->setPad(nullptr);
    let(pad_);
  }
  if (context && !feed_) {
    feed_ = new CallFeedCard(calls_);
    callBlock_->setFeed(feed_);
  } else if (!context && feed_) {
    callBlock_->setFeed(nullptr);
    let(feed_);
  }
  callBlock_->setVisible(pad_ || feed_);
  // The deck card below the live calls while the user may send and the team is known.
  const bool deck = sender && data_ && data_->teamId;
  if (deck && !deckCard_) {
    deckCard_ = new RadeVaziCard(*context, *data_->teamId);
    // One past the block, so the deck card stays right below the calls even when live cards
    // already follow.
    column->insertWidget(column->indexOf(callBlock_) + 1, deckCard_);
  } else if (!deck) {
    drop(deckCard_);
  }
  // The way into the live views for a user who may call or rides in the race, below the calls.
  const std::pair<bool, bool> live{context && context->sender, context && context->meInLineup};
  // The entry card is built with both flags, so any change of either one needs a new card. A rider
  // who gains the right to call goes from (false, true) to (true, true) and gets a fresh one.
  if (live != liveEntryFor_ || !(live.first || live.second)) drop(liveEntry_);
  liveEntryFor_ = live;
  if ((live.first || live.second) && !liveEntry_) {
    liveEntry_ = LiveCardSlots::instance().entryCard(LiveEntryCardRequest{
        .raceKind = raceDayKindName(kind_), .raceId = id_, .canCall = live.first, .inLineup = live.second});
    // Before the live summary, when one stands there already.
    if (liveEntry_) column->insertWidget(liveSummary_ ? column->indexOf(liveSummary_) : column->count(), liveEntry_);
  }
  // Runs last because it decides whether the box is visible from the cards placed above.
  placeLiveSummary();
}

void RaceDayScreen::placeColumns() {
  // Recorded even without columns, so that resizeEvent compares with the current width.
  twoColumns_ = width() >= kTwoColumnWidth;
  if (!columns_) return;
  columns_->setDirection(twoColumns_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // Side by side, each column keeps its own height at the top instead of being stretched to the
  // taller one.
  const Qt::Alignment align = twoColumns_ ? Qt::AlignTop : Qt::Alignment();
  columns_->setAlignment(main_, align);
  columns_->setAlignment(side_, align);
  // The main cards get 3 parts of the width and the side cards 2, so about 600 and 400 of 1000
  // pixels. Stacked, neither is stretched.
  columns_->setStretch(0, twoColumns_ ? 3 : 0);
  columns_->setStretch(1, twoColumns_ ? 2 : 0);
}

void RaceDayScreen::resizeEvent(QResizeEvent* event) {
  QorScreen::resizeEvent(event);
  // Rearranges only when the width crosses the limit, such as from 839 to 840, and not on every
  // step of a resize.
  if ((width() >= kTwoColumnWidth) != twoColumns_) placeColumns();
}

}  // namespace qor
