/*
 * Shows the league home: a countdown to the next stage, the podium of the last one, standings,
 * stories and a market section, all drawn from fields that several independent loads fill. fetch()
 * first puts up the page in its loading look and then reads standings and board; keep() stores
 * them and starts the reads that depend on them, namely the stages with the last stage's results
 * and a second division. Those detached loads can finish in any order, so they check a ticket, the
 * user and the screen's existence before they write. After a change rebuild() makes the grid and
 * the market section anew from the fields, while the surrounding column stays. Flags that outlast
 * a rebuild keep animations from starting over.
 */
#include "app/features/home/screens/league_home_screen.h"

#include "app/core/feedback/while_away_card.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/shell/app_shell.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/core/shell/mode_switch.h"
#include "app/core/widgets/qor_page.h"
#include "app/features/home/models/league_home_stages.h"
#include "app/features/home/models/league_table_rows.h"
#include "app/features/home/services/league_podium_seen.h"
#include "app/features/home/views/home_entry.h"
#include "app/features/home/views/league_countdown_hero.h"
#include "app/features/home/views/league_home_grid.h"
#include "app/features/home/views/league_podium_hero.h"
#include "app/features/home/views/league_standings_card.h"
#include "app/features/home/views/league_stories_card.h"
#include "app/features/home/views/market_watch_card.h"
#include "app/features/home/views/rl_enter.h"
#include "app/features/home/views/rl_section.h"
#include "app/features/league_entry/league_entry_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>

namespace qor {

namespace {

constexpr char16_t kEyeIcon = 0xe8f4;
const QString kEnterGroup = QStringLiteral("league-home");

// Finds the shell by walking up the parents; a widget outside an AppShell causes no switch.
void switchShellMode(QWidget* from, AppMode mode) {
  for (QWidget* w = from; w; w = w->parentWidget()) {
    if (auto* shell = qobject_cast<AppShell*>(w)) {
      shell->switchMode(mode);
      return;
    }
  }
}

// The id serves as the owner of everything the screen holds; none means signed out.
std::optional<QString> signedInUser() {
  const auto user = SupabaseService::currentUser();
  return user ? std::optional<QString>(user->id) : std::nullopt;
}

// 0 gives the sentence for an empty list, 1 gives "1 rider on your watchlist" and 3 gives "3
// riders on your watchlist".
QString watchSubtitle(qint64 count) {
  if (count == 0) return QStringLiteral("No riders on your watchlist yet");
  return QString::number(count) + (count == 1 ? QStringLiteral(" rider") : QStringLiteral(" riders")) +
         QStringLiteral(" on your watchlist");
}

// Ends a count of running loads however the load ends.
struct InFlight {
  // The counter is a member of this screen, so the pointer to it is good only as long as the
  // screen lives; the destructor checks that before it counts down.
  QPointer<LeagueHomeScreen> screen;
  int* count;
  ~InFlight() {
    if (screen) --*count;
  }
};

}  // namespace

// What one standings-and-board load found. A part that failed is marked,
// never turned into data.
struct LeagueHomeScreen::Loaded {
  // The user at the start of the load. keep() compares it with the owner of the held data and
  // clears that data when they differ.
  std::optional<QString> user;
  std::optional<StandingsLatest> standings;
  bool standingsFailed = false;
  std::optional<HomeBoardModel> board;
  bool boardFailed = false;
};

// The three sources need different work: a cache change asks for a reload, a settings change only
// redraws, and new season progress redraws and also reads stages, because the stage ids are
// derived from it.
LeagueHomeScreen::LeagueHomeScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("league-home-screen"));
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { onCacheChanged(); });
  connect(&LeagueSettingsService::instance().settings(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&seasonProgressNotifier(), &Notifier::changed, this, [this] {
    rebuild();
    startDetached(loadStages());
  });
}

LeagueHomeScreen::~LeagueHomeScreen() = default;

// Runs in two passes. The first returns at once with a closure that starts the second, and the
// second does the reading. Signed out, the result holds no user, which makes keep() clear the
// page.
QCoro::Task<QorScreen::Keep> LeagueHomeScreen::fetch(LoadOptions) {
  if (!primed_) {
    // The first pass puts the page up at once, its heroes and cards in their
    // loading look; the real load follows silently, over it.
    primed_ = true;
    co_return [self = this] { self->reload(LoadOptions{.force = false, .silent = true}); };
  }
  auto loaded = std::make_shared<Loaded>();
  loaded->user = signedInUser();
  if (loaded->user) {
    // Starts with what is held already, so stages known from the season progress need not wait for
    // standings and board. keep() runs it once more when those have arrived.
    startDetached(loadStages());
    LeagueCache& cache = LeagueCache::instance();
    // Both reads are under way before the first is awaited, and each has its own catch, so either
    // can fail alone.
    auto standings = cache.standingsLatest();
    auto board = cache.homeBoard();
    try {
      loaded->standings = co_await std::move(standings);
    } catch (const std::exception& e) {
      log(u"LeagueHome", QStringLiteral("standings: ") + qor::errorText(e));
      loaded->standingsFailed = true;
    }
    try {
      const HomeBoard answer = co_await std::move(board);
      loaded->board = HomeBoardModel::fromJson(answer.answer);
    } catch (const std::exception& e) {
      log(u"LeagueHome", QStringLiteral("board: ") + qor::errorText(e));
      loaded->boardFailed = true;
    }
  }
  co_return [self = this, loaded] { self->keep(*loaded); };
}

void LeagueHomeScreen::clearForUser(const std::optional<QString>& user) {
  // For the same user nothing is cleared, which is what lets old data stay visible during a
  // reload.
  if (user == user_) return;
  // What the league home held belonged to the user before.
  user_ = user;
  standings_.reset();
  neighbour_.reset();
  board_.reset();
  nextStage_.reset();
  lastStage_.reset();
  lastResults_.reset();
  resultsStageId_.reset();
  resultsKeyInFlight_.reset();
  standingsFailed_ = boardFailed_ = podiumSeen_ = outside_ = false;
  // Reads started for the previous user may still be running. Invalidating their tickets keeps a
  // late answer out of the fields just emptied.
  nextLoads_.invalidate();
  lastLoads_.invalidate();
  resultsLoads_.invalidate();
  otherLoads_.invalidate();
}

// Applies one load. The owner check has to come first, or data of the previous user would count as
// an older value worth keeping.
void LeagueHomeScreen::keep(const Loaded& loaded) {
  clearForUser(loaded.user);
  if (!loaded.user) {
    // Signed out there is nothing to wait for, so the loading look must end here as well.
    loading_ = false;
    return;
  }
  if (loaded.standings) {
    standings_ = loaded.standings;
    standingsFailed_ = false;
    // The second division is chosen from these standings, so it is read again whenever they are
    // replaced.
    startDetached(loadOther(*standings_));
  } else if (loaded.standingsFailed) {
    // Failure is shown only when no earlier standings can stand in; the board below follows the
    // same rule.
    standingsFailed_ = !standings_;
  }
  if (loaded.board) {
    board_ = loaded.board;
    boardFailed_ = false;
  } else if (loaded.boardFailed) {
    boardFailed_ = !board_;
  }
  loading_ = false;
  // The second pass sees the board's next stage and the standings' division.
  startDetached(loadStages());
}

// Brings the next and last stage up to date and then reads the last stage's results. Several runs
// may overlap, since fetch(), keep() and the season progress each start one; tickets and the key
// in flight sort out whose answer counts. Errors end in the log here, because nobody awaits this
// task.
QCoro::Task<> LeagueHomeScreen::loadStages() {
  // Signed out (or before the first load), there is nobody to show stages to.
  if (!SupabaseService::isAuthenticated() || !primed_) co_return;
  QPointer<LeagueHomeScreen> self(this);
  ++stagesInFlight_;
  // Declared right after the increment, so each way out, early return or exception, counts down
  // again.
  InFlight inFlight{self, &stagesInFlight_};
  // Remembered by value to notice, after each wait, that the held data has changed hands.
  const std::optional<QString> user = user_;
  try {
    const SeasonProgress progress = seasonProgressNotifier().value();
    const LeagueStageIds ids = leagueStageIds(progress, board_);
    const bool seasonKnown = !progress.isEmpty;
    // Compares the wanted id with the stage held and decides whether to keep it, read it or drop
    // it. Whether the season is known goes into that decision.
    const HeldStageStep nextStep = heldStageStep(ids.next, nextStage_, seasonKnown);
    const HeldStageStep lastStep = heldStageStep(ids.last, lastStage_, seasonKnown);
    std::optional<LoadTicket> nextTicket, lastTicket;
    // A ticket is also taken when a stage is dropped without a read. It outdates an older read
    // still running, which could otherwise bring the dropped stage back.
    if (nextStep != HeldStageStep::keep) nextTicket = nextLoads_.take();
    if (lastStep != HeldStageStep::keep) lastTicket = lastLoads_.take();
    // Both reads run together.
    std::optional<QCoro::Task<std::optional<Stage>>> nextRead, lastRead;
    // The id is dereferenced here, so a fetch step must only ever be chosen when there is an id.
    if (nextStep == HeldStageStep::fetch) nextRead.emplace(CalendarService::instance().stageById(*ids.next));
    if (lastStep == HeldStageStep::fetch) lastRead.emplace(CalendarService::instance().stageById(*ids.last));
    // A stage not read (dropped) settles as none.
    Settled<std::optional<Stage>> nextRecord, lastRecord;
    // A failure comes back as part of the record instead of being thrown, so a failed next stage
    // does not stop the last stage from being awaited and applied.
    if (nextRead) nextRecord = co_await settle(std::move(*nextRead));
    if (lastRead) lastRecord = co_await settle(std::move(*lastRead));
    // If both reads failed, the last stage's error is the one reported. It is raised only after
    // the stage that did arrive has been stored and drawn.
    std::exception_ptr failure = lastRecord.failure ? lastRecord.failure : nextRecord.failure;
    // Both can change during the waits; from here on members are used, so this check must stay
    // ahead of them.
    if (!self || self->user_ != user) co_return;
    bool changed = false;
    if (nextTicket && nextTicket->isNewest() && !nextRecord.failure) {
      // When no read was made the record has no value, and the stage becomes none; this is how a
      // drop is carried out.
      nextStage_ = nextRecord.value.value_or(std::nullopt);
      changed = true;
    }
    if (lastTicket && lastTicket->isNewest() && !lastRecord.failure) {
      lastStage_ = lastRecord.value.value_or(std::nullopt);
      if (!lastStage_ || lastStage_->id != resultsStageId_) {
        // Results and the podium's memory belong to the stage they were read for.
        lastResults_.reset();
        resultsStageId_.reset();
        podiumSeen_ = false;
      }
      changed = true;
    }
    // Draws the stages before the results are there; the podium shows its waiting look in between.
    if (changed) rebuild();
    // Jumps to the log below, so a pass with a failed stage read asks for no results.
    if (failure) std::rethrow_exception(failure);

    const std::optional<QString> division = standings_ ? standings_->divisionId : std::nullopt;
    // The results depend on the stage and the division, so a change of either gives another key.
    // The next line uses lastStage_ as soon as there is a key, and therefore relies on a key
    // existing only with a last stage.
    const auto key = leagueResultsKey(lastStage_ ? std::optional<QString>(lastStage_->id) : std::nullopt, division);
    if (!key || !leagueResultsNeeded(*key, resultsKeyInFlight_, lastResults_, resultsStageId_, lastStage_->id)) co_return;
    // Set before the wait, so an overlapping pass can see that the same results are already being
    // read.
    resultsKeyInFlight_ = key;
    const LoadTicket resultsTicket = resultsLoads_.take();
    // Local copies, because the members may be replaced while the results are being read.
    const Stage stage = *lastStage_;
    const std::optional<QString> team = board_ ? board_->teamId : std::nullopt;
    auto view = co_await settle(StagePageService::results(stage, division, team));
    if (!self) co_return;
    // Cleared before the failure is looked at, so a later pass can try again. A different key
    // belongs to a newer load and is left alone.
    if (resultsKeyInFlight_ == key) resultsKeyInFlight_.reset();
    if (view.failure) std::rethrow_exception(view.failure);
    // A newer results load, another user or another last stage owns the field now.
    if (!resultsTicket.isNewest() || user_ != user || !lastStage_ || lastStage_->id != stage.id) co_return;
    // Stored together with the results and before the redraw, so the podium is built with the
    // right answer to whether it was seen.
    podiumSeen_ = leaguePodiumSeen(stage.id);
    lastResults_ = std::move(*view.value);
    resultsStageId_ = stage.id;
    rebuild();
  } catch (const std::exception& e) {
    log(u"LeagueHome", QStringLiteral("stages: ") + qor::errorText(e));
  }
}

// Reads the standings of one division next to the user's own. The parameter is a copy on purpose:
// the task outlives the call, and standings_ may be replaced meanwhile.
QCoro::Task<> LeagueHomeScreen::loadOther(StandingsLatest standings) {
  QPointer<LeagueHomeScreen> self(this);
  QList<SeasonDivision> divisions = standings.divisions;
  // The neighbour is found by position, which requires tier order; divisions of equal tier keep
  // their given order.
  std::stable_sort(divisions.begin(), divisions.end(),
                   [](const SeasonDivision& a, const SeasonDivision& b) { return a.tier < b.tier; });
  qsizetype own = -1;
  for (qsizetype i = 0; i < divisions.size(); ++i)
    if (standings.divisionId && divisions[i].id == *standings.divisionId) own = i;
  // Without an own division in the list, or with no other one, there is no neighbour to read.
  if (own < 0 || divisions.size() < 2) co_return;
  // Takes the next division in the list, or the previous one for the last. Of three, index 1 leads
  // to index 2, and index 2 leads back to index 1. The size check above makes sure that one of the
  // two exists.
  const SeasonDivision neighbour = own + 1 < divisions.size() ? divisions[own + 1] : divisions[own - 1];
  const LoadTicket otherTicket = otherLoads_.take();
  const std::optional<QString> user = user_;
  try {
    auto read = LeagueCache::instance().standingsLatest(LeagueCache::StandingsRead{.divisionId = neighbour.id});
    StandingsLatest answer = co_await std::move(read);
    // Three things can outdate the answer during the wait: a closed screen, a newer read and a
    // change of user.
    if (!self || !otherTicket.isNewest() || self->user_ != user) co_return;
    neighbour_ = std::move(answer);
    rebuild();
  } catch (const std::exception& e) {
    log(u"LeagueHome", QStringLiteral("the second division: ") + qor::errorText(e));
  }
}

// Puts the page back into its loading look at once, without waiting for the reload; keep() ends
// that look. Data already held is not cleared.
void LeagueHomeScreen::retry() {
  loading_ = true;
  standingsFailed_ = false;
  boardFailed_ = false;
  rebuild();
  reload(LoadOptions{.force = false, .silent = true});
}

void LeagueHomeScreen::onCacheChanged() {
  if (!pageVisible()) {
    // Remembered for revisited(), which makes one reload out of any number of changes.
    changedWhileHidden_ = true;
    return;
  }
  // One cache-started reload at a time; a newer load would win anyway.
  if (isLoading() || !primed_) return;
  reload(LoadOptions{.force = false, .silent = true});
}

void LeagueHomeScreen::revisited() {
  // A noted change is handled here in place of the base class's handling, and the flag is cleared
  // before the reload so that a newer change is not lost.
  if (changedWhileHidden_ && primed_) {
    changedWhileHidden_ = false;
    reload(LoadOptions{.force = false, .silent = true});
    return;
  }
  QorScreen::revisited();
}

void LeagueHomeScreen::showContent() {
  // The frame of the page is made once. Later calls go straight to rebuild(), so the mode switch,
  // the while-away card and the entry section keep their state.
  if (!column_) {
    using namespace ui;
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("league-home-column"));
    column_ = column;
    QPointer<LeagueHomeScreen> self(this);
    auto* modeRow = new PhoneModeSwitchRow(
        AppMode::league,
        [self](AppMode mode) {
          if (self) switchShellMode(self, mode);
        },
        column);
    QWidget* entry = makeLeagueEntrySection(
        [self](bool outside) {
          // Repeated reports of the same state are ignored, as each rebuild throws away and
          // recreates the grid's cards.
          if (!self || self->outside_ == outside) return;
          self->outside_ = outside;
          self->rebuild();
        },
        16, column);
    // The grid asks for its body through this callback and passes the layout it wants, so
    // buildGrid runs for a width switch as well as for new data.
    auto* grid = new LeagueHomeGrid([this](bool wide) { return buildGrid(wide); }, column);
    grid_ = grid;
    auto* market = new QWidget(column);
    market->setObjectName(QStringLiteral("league-home-market"));
    auto* marketLayout = new QVBoxLayout(market);
    marketLayout->setContentsMargins(0, QorSpace::s24, 0, 0);
    market_ = market;
    // Hidden until rebuild() finds a watchlist to show, so that the top margin does not leave an
    // empty gap.
    market->hide();
    Column{padding(0, QorSpace::s16, 0, QorSpace::s16),
           new HomePhoneEntry(QStringLiteral("league-home-entry-mode-switch"), modeRow, QorSpace::s16),
           homeEntry(QStringLiteral("league-home-entry-while-away"), new WhileAwayCard(column), 0),
           homeEntry(QStringLiteral("league-home-entry-league-entry"), entry, 0),
           grid,
           market,
           Stretch{}}
        .into(column);
    auto* page = new QorPage(column);
    // The page frame places its child by hand and keeps no layout, so a
    // column that grows (a card loads, the grid switches) would not reach
    // the scroll area: pass its layout requests on.
    page->installEventFilter(this);
    page_ = page;
    QWidget* scroll = ui::Scroll{page}.widget();
    // The bar always keeps its place: showing it never narrows the grid
    // back across its 900 px switch.
    if (auto* area = qobject_cast<QScrollArea*>(scroll)) area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setContent(scroll);
  }
  rebuild();
}

bool LeagueHomeScreen::eventFilter(QObject* watched, QEvent* event) {
  // Only the page frame is watched for this. The event is then passed on to the base class and not
  // swallowed.
  if (watched == page_ && event->type() == QEvent::LayoutRequest) page_->updateGeometry();
  return QorScreen::eventFilter(watched, event);
}

// Recreates the variable parts from the current fields. Loads may call it at any time: before the
// column exists it does nothing, and showContent calls it once the column is there.
void LeagueHomeScreen::rebuild() {
  if (!column_) return;
  if (grid_) grid_->rebuild();
  if (!market_) return;
  QLayout* layout = market_->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // deleteLater keeps the widget alive until control returns to the event loop, so it is
      // hidden to leave the screen right away.
      w->hide();
      w->deleteLater();
    }
    // takeAt hands the layout item over to the caller, and deleting the item does not delete its
    // widget.
    delete item;
  }
  // The section needs a team and a watchlist from the board, and gives way while the entry section
  // reports the user as outside.
  const bool show = board_ && board_->watchlist && board_->teamId && !outside_;
  if (!show) {
    market_->hide();
    return;
  }
  RlSectionOptions o;
  o.title = QStringLiteral("Market watch");
  o.icon = kEyeIcon;
  o.memoryId = QStringLiteral("league-home.v2.market");
  o.subtitle = watchSubtitle(board_->watchlist->count);
  // Team and watchlist are captured by value, because board_ may be replaced before or after the
  // card is made.
  o.body = [team = *board_->teamId, watch = *board_->watchlist] { return new MarketWatchCard(team, watch); };
  auto* section = new RlSection(std::move(o), market_);
  section->setObjectName(QStringLiteral("league-home-market-section"));
  layout->addWidget(section);
  market_->show();
}

// Reads the tab from the body that is still in place, so that a rebuild does not throw the user
// back to the first tab. It must therefore be asked before the new body takes over; without a body
// or card the answer is 0.
int LeagueHomeScreen::shownTab(const QString& card) const {
  if (!grid_ || !grid_->body()) return 0;
  const auto* shown = grid_->body()->findChild<QorTabbedCard*>(card);
  return shown ? shown->selectedIndex() : 0;
}

// Makes a new body from the fields and starts no loads. The "played" flags and the chosen tabs
// carry over from the body before it, which is why they are read while the new cards are set up.
QWidget* LeagueHomeScreen::buildGrid(bool wide) {
  using namespace ui;
  // The fixed heights of the wide layout apply only when there is a last stage to fill the tall
  // podium.
  const bool twoColumn = wide && lastStage_.has_value();
  QPointer<LeagueHomeScreen> self(this);
  auto retryAction = [self] {
    if (self) self->retry();
  };

  LeagueCountdownInputs countdown;
  countdown.progress = seasonProgressNotifier().value();
  countdown.stage = nextStage_;
  if (board_) countdown.boardStage = board_->nextStage;
  countdown.settings = LeagueSettingsService::instance().settings().value();
  // A save clears the held value's `loaded` so recovery reads the row again;
  // the switches it left in place are still known.
  countdown.settings.loaded = countdown.settings.loaded || LeagueSettingsService::instance().loadedThisRun();
  countdown.loading = loading_;
  // With a stage already read, the countdown has something to show, so a failed board does not
  // matter to it.
  countdown.failed = boardFailed_ && !nextStage_;
  countdown.retry = retryAction;
  countdown.wide = wide;
  // The flag is read before it is updated, so the first build with stages animates and later ones
  // do not. A build with 0 stages leaves it unset and does not use up the animation.
  countdown.animate = !pipsPlayed_;
  pipsPlayed_ = pipsPlayed_ || countdown.progress.totalStages >= 1;
  auto* countdownHero = new LeagueCountdownHero(std::move(countdown));

  LeaguePodiumInputs podium;
  podium.stage = lastStage_;
  podium.results = lastResults_;
  if (standings_) podium.divisionName = leagueDivisionNameOrNone(*standings_);
  // Also true when the stage is known but its results are not, the state between the two redraws
  // in loadStages.
  podium.waiting = loading_ || (lastStage_ && !lastResults_);
  // Seen either by the stored memory or because this screen has already played the podium of that
  // stage.
  podium.seen = podiumSeen_ || (lastStage_ && podiumsPlayed_.contains(lastStage_->id));
  auto* podiumHero = new LeaguePodiumHero(std::move(podium));
  // Recorded only when the hero really has a scene, so a build in the waiting look does not count
  // as played.
  if (podiumHero->scene() && lastStage_) podiumsPlayed_.insert(lastStage_->id);

  // Places gained in the last stage by team id. A team without a value gets no entry, which
  // differs from an entry of 0.
  QHash<QString, qint64> moves;
  if (lastResults_)
    for (const TeamStageRow& row : lastResults_->teamTable)
      if (row.placesGained) moves.insert(row.teamId, *row.placesGained);
  const std::optional<QString> teamId = board_ ? board_->teamId : std::nullopt;

  LeagueStandingsInputs table;
  table.standings = standings_;
  table.neighbour = neighbour_;
  table.teamId = teamId;
  if (board_) table.rules = board_->division;
  table.moves = moves;
  table.loading = loading_;
  table.failed = standingsFailed_;
  table.retry = retryAction;
  if (twoColumn) table.height = 420;
  table.initialTab = shownTab(QStringLiteral("league-standings-card"));
  table.animate = !tablePlayed_;
  // As with the countdown, an empty table does not use up the one animated build.
  tablePlayed_ = tablePlayed_ || (standings_ && !standings_->teams.isEmpty());
  auto* standingsCard = new LeagueStandingsTabbed(std::move(table));

  LeagueStoriesInputs stories;
  stories.stage = lastStage_;
  stories.results = lastResults_;
  stories.standings = standings_;
  stories.teamId = teamId;
  stories.userId = user_;
  stories.loading = loading_;
  if (twoColumn) stories.height = 420;
  stories.wide = wide;
  stories.initialTab = shownTab(QStringLiteral("league-stories-card"));
  auto* storiesCard = new LeagueStoriesTabbed(std::move(stories));

  QWidget* enterCountdown = rlEnter(0, countdownHero, kEnterGroup);
  QWidget* enterPodium = rlEnter(1, podiumHero, kEnterGroup);
  QWidget* enterStandings = rlEnter(2, standingsCard, kEnterGroup);
  QWidget* enterStories = rlEnter(3, storiesCard, kEnterGroup);
  auto* body = new QWidget;
  body->setObjectName(wide ? QStringLiteral("league-home-grid-wide") : QStringLiteral("league-home-grid-narrow"));
  if (wide) {
    // Equals the right-hand column: two cards of 420 with 24 between them make 864. The three
    // numbers have to be changed together.
    if (twoColumn) podiumHero->setFixedHeight(864);
    auto* right = new QWidget(body);
    Column{enterStandings, Space{QorSpace::s24}, enterStories, Stretch{}}.into(right);
    auto* row = new QWidget(body);
    // The width is shared 10 to 7: with 1700 px left beside the gap, the podium gets about 1000
    // and the cards about 700.
    Row{grow(align(enterPodium, Qt::AlignTop), 10), Space{QorSpace::s24}, grow(align(right, Qt::AlignTop), 7)}.into(row);
    Column{enterCountdown, Space{QorSpace::s24}, row}.into(body);
  } else {
    // In the narrow layout the podium has a fixed height only when there is a stage; otherwise it
    // takes the height it needs.
    if (lastStage_) podiumHero->setFixedHeight(560);
    Column{gap(QorSpace::s16), enterCountdown, enterPodium, enterStandings, enterStories}.into(body);
  }
  return body;
}

}  // namespace qor
