/*
 * Shows league standings per division, filling the tabs from cached or freshly loaded data and
 * swapping the whole page whenever something changes. A load goes through fetch(), which hands
 * back a function that settles or fails the screen, and apply() then copies the answer into the
 * fields the tabs are built from. Once that data is in, loadV2() starts two slower reads, the
 * board and the division's history, and each rebuilds the page when it lands. Coroutines and
 * callbacks hold the screen by QPointer, because it can be destroyed while they wait.
 */
#include "app/features/standings/screens/standings_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/standings/screens/standings_boards_view.h"
#include "app/features/standings/services/standings_history_cache.h"
#include "app/features/standings/services/standings_v2_source.h"
#include "app/features/standings/views/division_selector.h"
#include "app/core/season_blocks/views/season_paused_notice.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kTrophy = 0xea23;    // emoji_events
constexpr char16_t kCalendar = 0xe916;  // date_range

// The desktop's pull-to-refresh: a quiet load past the cache, whatever else runs.
QCoro::Task<> refreshQuietly(QPointer<StandingsScreen> screen) {
  // The pointer is tested here because the button's callback can run this after the screen has
  // been destroyed.
  if (!screen) co_return;
  co_await screen->load(QorScreen::LoadOptions{.force = true, .silent = true});
}

QString pausedFinalText() {
  return QStringLiteral(
      "Dizuro is on hold while the league is being built. These are the last final standings; your team and history "
      "stay as they are.");
}

}  // namespace

// The apply() made here queues loadV2(), which does nothing while the screen is hidden; the
// apply() of a later load queues it again.
StandingsScreen::StandingsScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("standings-screen"));
  // The cache's copy of the default division shows in the first frame; the
  // first load (on first show) then finds it at once.
  if (const std::optional<StandingsLatest> cached = LeagueCache::instance().peekStandingsLatest();
      cached && cached->season) {
    apply(*cached);
    loading_ = false;
  }
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { onCacheChanged(); });
}

StandingsScreen::~StandingsScreen() = default;

// Turns a division id into the request for it. The division that defaultDivisionId() picks is
// asked for as nullopt, the same request the first load makes, so both look up the default entry
// in the cache; another division is asked for by its id.
std::optional<QString> StandingsScreen::askFor(const std::optional<QString>& id) const {
  if (!id) return std::nullopt;
  QStringList ids;
  for (const SeasonDivision& d : latest_.divisions) ids << d.id;
  if (defaultDivisionId(ids, myDivisionId_) == id) return std::nullopt;
  return id;
}

// Names one state of one division's table, for example "s1/d2/" followed by the stamp. The stamp
// is worked out from the team rows, so a history is tied to the rows it was read for. There is no
// key without a season, a division and at least one team.
std::optional<QString> StandingsScreen::historyKey() const {
  if (!season_ || !divisionId_ || latest_.teams.isEmpty()) return std::nullopt;
  return season_->id + u'/' + *divisionId_ + u'/' + standingsStamp(latest_.teams);
}

// Gathers the extras for the boards from whatever has arrived so far, so it can be called before
// the board or the history is there; their fields then keep their defaults.
StandingsV2Data StandingsScreen::v2() const {
  StandingsV2Data data;
  // The first test keeps two unset ids from counting as a match.
  data.isMyDivision = myDivisionId_ && myDivisionId_ == divisionId_;
  if (data.isMyDivision && board_ && board_->teamId) {
    // The user's team is marked only when it has a row in the shown table; a board naming a team
    // that is not among the rows leaves myTeamId unset.
    for (const TeamStandingRow& row : latest_.teams)
      if (row.teamId == *board_->teamId) data.myTeamId = board_->teamId;
  }
  if (data.isMyDivision && board_ && board_->division && divisionId_ && board_->division->divisionId == *divisionId_)
    data.rules = board_->division;
  // While the first read for a key is still running, the history is absent and historyFailed is
  // false, which tells waiting apart from failure.
  if (const auto key = historyKey()) {
    if (const auto it = histories_.constFind(*key); it != histories_.constEnd()) data.history = *it;
    data.historyFailed = failedHistoryKeys_.contains(*key);
  }
  for (const SeasonDivision& d : latest_.divisions)
    if (divisionId_ && d.id == *divisionId_) {
      data.divisionName = d.name;
      break;
    }
  data.isFinal = season_ && season_->isFinalStandings;
  return data;
}

std::optional<QString> StandingsScreen::subtitle() const {
  // During a first load there is no season yet, and "Between seasons" would be a false claim, so
  // no subtitle is given until the load ends.
  if (loading_ && !season_) return std::nullopt;
  QString text = season_ ? leagueSeasonTitle(*season_) : QStringLiteral("Between seasons");
  if (const auto name = v2().divisionName) text += QStringLiteral("  \u00b7  ") + *name;
  return text;
}

QCoro::Task<QorScreen::Keep> StandingsScreen::fetch(LoadOptions options) {
  // Everything the load needs is taken here: the screen may be gone later.
  const bool silent = options.silent;
  // Read and cleared in one step, so the mark set by selectDivision() counts for one load and a
  // later quiet reload is not taken for a switch.
  const bool isSwitch = std::exchange(switching_, false);
  // A quiet load asks again for the division on show, while a loud one asks for the default, and
  // apply() then moves the selection to the division that the answer names.
  const std::optional<QString> asked = silent ? askFor(divisionId_) : std::nullopt;
  if (!silent) {
    loading_ = true;
    error_ = nullptr;
  }
  QPointer<StandingsScreen> self(this);
  std::exception_ptr failure;
  try {
    CacheRead<StandingsLatest> read =
        LeagueCache::instance().standingsLatest({.divisionId = asked, .force = options.force});
    StandingsLatest latest = co_await read;
    co_return [self, latest] {
      if (self) self->settle(latest);
    };
  } catch (...) {
    failure = std::current_exception();
  }
  // A quiet reload that fails keeps what is shown; a loud load or a
  // division switch shows the failure with Retry.
  if (silent && !isSwitch) std::rethrow_exception(failure);
  // A failed switch must end here and not in the rethrow above: selectDivision() may have set
  // loading_, and fail() is what clears it again.
  co_return [self, failure] {
    if (self) self->fail(failure);
  };
}

// The divisions and the chosen id are kept when there is no season, so the selector still works
// and the user can move to another division.
void StandingsScreen::settle(const StandingsLatest& latest) {
  if (!latest.season) {
    // No season for this division (or at all): the old boards must not stay
    // under the new chip.
    season_.reset();
    latest_.teams.clear();
    latest_.yellow.clear();
    latest_.green.clear();
    latest_.red.clear();
  } else {
    apply(latest);
  }
  loading_ = false;
  error_ = nullptr;
}

void StandingsScreen::fail(std::exception_ptr error) {
  error_ = std::move(error);
  loading_ = false;
}

void StandingsScreen::apply(const StandingsLatest& latest) {
  const std::optional<QString> shownDivision = divisionId_;
  latest_ = latest;
  season_ = latest.season;
  myDivisionId_ = latest.myDivisionId;
  divisionId_ = latest.divisionId;
  // A switch keeps its chip even when the answer names no division.
  if (!divisionId_) divisionId_ = shownDivision;
  // Several apply() calls before the event loop runs share one queued loadV2(). The flag is
  // cleared before the call, so a later apply() can queue the next one.
  if (!v2Queued_) {
    v2Queued_ = true;
    // After the current frame: the boards are on screen first.
    QMetaObject::invokeMethod(
        this,
        [this] {
          v2Queued_ = false;
          loadV2();
        },
        Qt::QueuedConnection);
  }
}

// Switches in two steps: the chip moves at once, with the cached boards if there are any, and then
// a quiet reload brings the current answer. Choosing the shown division again, or choosing while
// there is no season, does nothing.
void StandingsScreen::selectDivision(const QString& id) {
  if (!season_ || divisionId_ == id) return;
  const std::optional<QString> asked = askFor(id);
  const std::optional<StandingsLatest> cached = LeagueCache::instance().peekStandingsLatest(asked);
  divisionId_ = id;
  error_ = nullptr;
  // The cached copy must name the chosen division, since a request for the default can return an
  // entry kept for another one. Without a match the tabs are built in their loading state.
  if (cached && cached->season && cached->divisionId == id) {
    apply(*cached);
    loading_ = false;
  } else {
    loading_ = true;
  }
  rebuild();
  // Set before reload() so that the fetch() it leads to sees the mark and shows a failure with
  // Retry, although the load is silent.
  switching_ = true;
  reload({.force = false, .silent = true});
}

void StandingsScreen::onCacheChanged() {
  // A change that arrives while a load is running starts no second one, and a hidden screen or
  // page does not reload.
  if (!isVisible() || !pageVisible() || loading_ || isLoading()) return;
  reload({.force = false, .silent = true});
}

void StandingsScreen::loadV2() {
  if (!isVisible()) return;
  if (!boardRequested_) {
    boardRequested_ = true;
    startDetached(readBoard(QPointer<StandingsScreen>(this)));
  }
  // A key that is already read or still being read is skipped. A failed key is not, so the next
  // apply() with the same rows tries it again. A key also means that season_ and divisionId_ are
  // set, which the dereferences below rely on.
  const std::optional<QString> key = historyKey();
  if (!key || histories_.contains(*key) || loadingHistoryKeys_.contains(*key)) return;
  loadingHistoryKeys_.insert(*key);
  startDetached(readHistory(QPointer<StandingsScreen>(this), *key, *divisionId_, season_->id,
                            standingsStamp(latest_.teams)));
}

QCoro::Task<> StandingsScreen::readBoard(QPointer<StandingsScreen> self) {
  auto read = StandingsV2Source::instance().board();
  const std::optional<HomeBoardModel> board = co_await std::move(read);
  // Asked for once in the screen's life: a failed board stays none.
  if (!self || !board) co_return;
  self->board_ = board;
  self->rebuild();
}

// The key travels with the read, so a result that comes after the user has moved on is stored
// under the division it was asked for; v2() looks up only the key now on show.
QCoro::Task<> StandingsScreen::readHistory(QPointer<StandingsScreen> self, QString key, QString divisionId,
                                           QString seasonId, QString stamp) {
  std::optional<StandingsHistory> history;
  try {
    auto read = StandingsHistoryCache::get(divisionId, seasonId, stamp);
    history = co_await std::move(read);
  } catch (const std::exception& e) {
    qor::log(u"Standings", QStringLiteral("history failed: ") + QString::fromUtf8(e.what()));
  }
  if (!self) co_return;
  // Removed on success and on failure alike; a key left in the set would block further reads for
  // it.
  self->loadingHistoryKeys_.remove(key);
  if (history) {
    self->histories_.insert(key, *history);
    self->failedHistoryKeys_.remove(key);
  } else {
    self->failedHistoryKeys_.insert(key);
  }
  self->rebuild();
}

// Does nothing unless content is already showing, so a late board or history does not replace
// another state of the screen. What the user chose on the tabs outlives the new page in view_.
void StandingsScreen::rebuild() {
  if (state() == State::content) showContent();
}

QWidget* StandingsScreen::buildHeader() {
  using namespace ui;
  QWidget* selector = nullptr;
  // The skeleton is only for a load with no divisions known; during a switch the real selector
  // stays, so the user can choose again.
  if (loading_ && latest_.divisions.isEmpty()) {
    selector = divisionSelectorSkeleton();
  } else {
    QPointer<StandingsScreen> self(this);
    selector = new DivisionSelector(latest_.divisions, divisionId_, [self](std::optional<QString> id) {
      if (self && id) self->selectDivision(*id);
    });
  }
  QPointer<StandingsScreen> self(this);
  auto push = [self](QString location) {
    if (!self) return;
    if (routing::Router* router = routing::Router::of(self)) startDetached(router->push(location));
  };
  auto* links = new QWidget;
  std::vector<ui::Item> linkItems;
  auto* hall = new RlLink(
      QStringLiteral("Hall of Fame"), [push] { push(QStringLiteral("/hall-of-fame")); }, kTrophy);
  hall->setObjectName(QStringLiteral("standings-hall-of-fame"));
  linkItems.emplace_back(hall);
  auto* overview = new RlLink(
      QStringLiteral("Season overview"), [push] { push(QStringLiteral("/season")); }, kCalendar);
  overview->setObjectName(QStringLiteral("standings-season-overview"));
  linkItems.emplace_back(overview);
  linkItems.emplace_back(refreshAction(links));
  Row{gap(8), std::move(linkItems)}.into(links);
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("standings-header-row"));
  if (isCompact(this)) {
    Column{gap(4), selector, align(links, Qt::AlignRight)}.into(header);
  } else {
    Row{gap(8), grow(selector), links}.into(header);
  }
  return header;
}

QWidget* StandingsScreen::refreshAction(QWidget* host) {
  QPointer<StandingsScreen> self(this);
  // The lambda is not a coroutine itself. It passes the pointer by value to refreshQuietly(),
  // whose own frame keeps the copy while the load is waiting.
  return addRefreshAction(host, QorRefreshButton::AsyncRefresh([self] { return refreshQuietly(self); }),
                          QStringLiteral("standings-refresh"));
}

// Picks one of three bodies, and the order matters: a failure comes first and replaces every tab,
// then the empty message, then the boards. The boards are also built while loading without a
// season, and the past seasons tab (3) needs no current season.
QWidget* StandingsScreen::buildTab(int index) {
  using namespace ui;
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("standings-tab-") + QString::number(index));
  const bool history = index == 3;
  if (!loading_ && error_) {
    auto* message = new QorTextLine(
        loadErrorText(error_, QStringLiteral("Could not load the standings. ") + friendlyErrorText(error_)));
    message->setObjectName(QStringLiteral("standings-error-text"));
    message->setColor(std::function<QColor()>(&QorColors::textSecondary));
    message->setAlignment(Qt::AlignCenter);
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("standings-retry"));
    qorSetButtonKind(retry, QorButtonKind::outlined);
    QPointer<StandingsScreen> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
      if (self) self->reload();
    });
    Column{padding(24), gap(12), Stretch{}, message, align(retry, Qt::AlignHCenter), Stretch{}}.into(host);
    return host;
  }
  if (!loading_ && !season_ && !history) {
    auto* none = new QorTextLine(QStringLiteral("No season yet"));
    none->setObjectName(QStringLiteral("standings-no-season"));
    none->setColor(std::function<QColor()>(&QorColors::textMuted));
    none->setAlignment(Qt::AlignCenter);
    Column{Stretch{}, none, Stretch{}}.into(host);
    return host;
  }
  // The notice carries the text about final standings only when the season on hold is marked
  // final; otherwise it gets nullopt.
  QWidget* notice = nullptr;
  if (!history && season_ && season_->onHold)
    notice = new SeasonPausedNotice(season_->isFinalStandings ? std::optional<QString>(pausedFinalText())
                                                              : std::nullopt);
  StandingsBoardsInput input{.tab = index,
                             .season = season_,
                             .subtitle = subtitle(),
                             .loading = loading_,
                             .latest = latest_,
                             .data = v2(),
                             .view = view_};
  QWidget* body = buildStandingsBoards(std::move(input));
  // The History tab has no header row; its Refresh stands alone at the end.
  QWidget* top = history ? ui::Row{Stretch{}, refreshAction(host)}.widget() : buildHeader();
  Column{gap(12), padding(0, 12, 0, 0), when(notice != nullptr, notice), top, grow(body)}.into(host);
  return host;
}

void StandingsScreen::showContent() {
  // The builder calls back for a tab by its index, so the screen is checked on each call and a
  // destroyed one yields no widget.
  QPointer<StandingsScreen> self(this);
  auto* tabs = new ShellTabBuilder(QStringLiteral("/standings"), [self](int index) -> QWidget* {
    return self ? self->buildTab(index) : nullptr;
  });
  setContent(new QorPage(tabs, 1200, false));
}

}  // namespace qor
