/*
 * Loads the home summary, the team context and the home board side by side and feeds them to a
 * column of cards that is built once and then kept. A load gathers its findings in a Loaded
 * struct, and keep() later moves them into the members, where a failed part leaves the earlier
 * value in place. Changes of the league cache start a silent reload, or are noted while the page
 * is hidden and made up for on the next visit. The desk card gets its board pushed from
 * showContent, whereas the rider block pulls it through callbacks and hands the ZRL board back
 * into a notifier that the desk card was given too. Layout facts such as card heights go to
 * HomeLayoutHints, so that a later visit can reserve the room early.
 */
#include "app/features/home/screens/home_screen.h"

#include "app/core/discord/discord_link_banner_seam.h"
#include "app/core/feedback/while_away_card.h"
#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/zwift/views/is_this_you_card.h"
#include "app/core/shell/app_shell.h"
#include "app/core/shell/mode_switch.h"
#include "app/core/shell/season_progress_bar.h"
#include "app/core/widgets/qor_page.h"
#include "app/features/home/services/home_layout_hints.h"
#include "app/features/home/views/home_board_card.h"
#include "app/features/home/views/get_started_card.h"
#include "app/features/home/views/highlights_card.h"
#include "app/features/home/views/home_entry.h"
#include "app/features/home/views/news_card.h"
#include "app/features/home/views/radar_card_host.h"
#include "app/features/home/views/ride_schedule_card.h"
#include "app/features/home/views/rider_home_top.h"
#include "app/features/home/views/rl_section.h"
#include "app/features/home/views/team_report_card.h"
#include "app/features/joining/joining_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"

#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

namespace icon {
constexpr char16_t group = 0xe7ef;
constexpr char16_t radar = 0xf04e;
constexpr char16_t bike = 0xe52f;
constexpr char16_t newspaper = 0xeb81;
}  // namespace icon

// The shell is found by walking up the parent chain, so this works only while the widget sits
// inside an AppShell; otherwise nothing happens.
void switchShellMode(QWidget* from, AppMode mode) {
  for (QWidget* w = from; w; w = w->parentWidget()) {
    if (auto* shell = qobject_cast<AppShell*>(w)) {
      shell->switchMode(mode);
      return;
    }
  }
}

// Connects the card with the remembered layout in both directions: what was shown and how tall it
// was goes in, and what is shown now is written back. The remembered visit counts only while
// hints.mine() holds. The callbacks look the instance up again and capture nothing, so they do not
// depend on this function's locals.
GetStartedCard* getStartedCard(QWidget* column) {
  HomeLayoutHints& hints = HomeLayoutHints::instance();
  GetStartedCard::Options o;
  o.shownLastVisit = hints.mine() && hints.getStarted();
  o.intervalsShownLastVisit = hints.getStartedIntervals();
  o.heightFor = [](double width, double textKey) { return HomeLayoutHints::instance().getStartedHeight(width, textKey); };
  o.onShown = [](bool shown, bool intervals) { HomeLayoutHints::instance().rememberGetStarted(shown, intervals); };
  o.onSize = [](QSize size, double textKey) {
    HomeLayoutHints::instance().rememberGetStartedSize(size.width(), size.height(), textKey);
  };
  return new GetStartedCard(std::move(o), column);
}

// The Discord area's link banner with the home's remembered layout; the
// seam's empty place until that area is installed.
QWidget* discordBanner(QWidget* column) {
  HomeLayoutHints& hints = HomeLayoutHints::instance();
  DiscordLinkBannerInputs inputs;
  inputs.reserve = hints.mine() && hints.discordBanner();
  inputs.heightFor = [](double width, double textKey) {
    return HomeLayoutHints::instance().discordBannerHeight(width, textKey);
  };
  inputs.onShown = [](bool shown) { HomeLayoutHints::instance().rememberDiscordBanner(shown); };
  inputs.onSize = [](QSize size, double textKey) {
    HomeLayoutHints::instance().rememberDiscordBannerSize(size.width(), size.height(), textKey);
  };
  QWidget* banner = makeDiscordLinkBanner(std::move(inputs));
  // The factory may return no widget; the named placeholder then takes the slot and the rest of
  // the column is unaffected.
  if (!banner) return homeSeam(QStringLiteral("discord-banner"));
  // The factory takes no parent, so the banner is put under the column here.
  banner->setParent(column);
  return homeEntry(QStringLiteral("home-entry-discord-banner"), banner, 0);
}

}  // namespace

// What one load found. A part that failed is marked, never turned into data.
struct HomeScreen::Loaded {
  bool signedIn = false;
  std::optional<HomeSummary> summary;
  bool summaryFailed = false;
  // Tells a context that was read but has no name from one that failed: the first clears the shown
  // name, the second leaves it.
  bool contextLoaded = false;
  std::optional<QString> displayName;
  std::optional<HomeBoardModel> board;
  bool boardFailed = false;
};

// The two hints are read once, before this visit's cards exist and can write new values through
// their callbacks. The column built later therefore reserves room by what was remembered
// beforehand.
HomeScreen::HomeScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("home-screen"));
  HomeLayoutHints& hints = HomeLayoutHints::instance();
  todoHint_ = hints.mine() && hints.todoCard();
  zrlHint_ = hints.mine() && hints.zrlCard();
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { onCacheChanged(); });
}

HomeScreen::~HomeScreen() = default;

// Collects into a shared struct and changes no member itself; the returned closure does that
// through keep(). A load whose closure is not run thus leaves no trace on the screen. Signed out,
// the struct stays empty and keep() only marks the identity as loaded.
QCoro::Task<QorScreen::Keep> HomeScreen::fetch(LoadOptions) {
  auto loaded = std::make_shared<Loaded>();
  loaded->signedIn = SupabaseService::isAuthenticated();
  if (loaded->signedIn) {
    // The summary, the team context and the board are asked for together.
    LeagueCache& cache = LeagueCache::instance();
    // The three reads are started before the first co_await. Awaiting each one at its call would
    // make them run one after the other.
    auto summary = cache.homeSummary();
    auto board = cache.homeBoard();
    auto context = TeamContextService::instance().load();
    // Each read has its own try block, so that one failure does not discard the answers of the
    // other two.
    try {
      loaded->summary = co_await std::move(summary);
    } catch (const std::exception& e) {
      qor::log(u"Home", QStringLiteral("summary: ") + qor::errorText(e));
      loaded->summaryFailed = true;
    }
    try {
      const std::optional<TeamContext> ctx = co_await std::move(context);
      loaded->contextLoaded = true;
      if (ctx) loaded->displayName = ctx->displayName;
    } catch (...) {
      // The display name stays as it was.
    }
    try {
      const HomeBoard answer = co_await std::move(board);
      // The parsing sits inside the try as well, so an answer that makes it throw is treated like
      // a failed board read.
      loaded->board = HomeBoardModel::fromJson(answer.answer);
    } catch (const std::exception& e) {
      qor::log(u"Home", QStringLiteral("board: ") + qor::errorText(e));
      loaded->boardFailed = true;
    }
  }
  co_return [self = this, loaded] { self->keep(*loaded); };
}

// Merges one load into what is already held. New data replaces the old and clears its failure
// flag, while a failure only counts when there is nothing older to show.
void HomeScreen::keep(const Loaded& loaded) {
  if (loaded.contextLoaded) displayName_ = loaded.displayName;
  if (loaded.summary) {
    profile_ = HomeProfileValues::from(*loaded.summary);
    summaryLoaded_ = true;
    summaryFailed_ = false;
  } else if (loaded.summaryFailed && !summaryLoaded_) {
    // A summary from an earlier load stays valid for the page, so a later failure does not bring
    // up the retry.
    summaryFailed_ = true;
  }
  // Set after any applied load, even a failed or signed-out one: it says that the question has
  // been answered, not that a summary exists.
  identityLoaded_ = true;
  if (loaded.board) {
    board_ = loaded.board;
    boardFailed_ = false;
    // The ping comes after the assignment, because listeners that read board() in response must
    // find the new board.
    boardChanged_.notify();
  } else if (loaded.boardFailed && !board_) {
    boardFailed_ = true;
  }
}

void HomeScreen::retryIdentity() {
  // The flag is dropped before the reload so that the failure is not reported while the new
  // attempt runs; keep() sets it again if that fails too.
  summaryFailed_ = false;
  // Unlike the reloads started by cache changes, this one is forced, since the user asked for it.
  reload(LoadOptions{.force = true, .silent = true});
}

void HomeScreen::onCacheChanged() {
  if (!pageVisible()) {
    // Only the fact of a change is kept, so several changes while hidden lead to one reload in
    // revisited().
    changedWhileHidden_ = true;
    return;
  }
  // One cache-started reload at a time; a newer load would win anyway.
  if (isLoading()) return;
  reload(LoadOptions{.force = false, .silent = true});
}

// A change noted while hidden replaces the base class's own handling of the visit with a silent
// reload. The flag is cleared first, so that a change arriving later can set it anew.
void HomeScreen::revisited() {
  if (changedWhileHidden_) {
    changedWhileHidden_ = false;
    reload(LoadOptions{.force = false, .silent = true});
    return;
  }
  QorScreen::revisited();
}

// The column is built on the first call only; later calls leave the widgets alone and just pass
// the board on. This keeps the state that the cards hold.
void HomeScreen::showContent() {
  if (!column_) {
    QWidget* column = buildColumn();
    column_ = column;
    auto* page = new QorPage(column);
    setContent(ui::Scroll{page}.widget());
  }
  if (!boardCard_) return;
  // A held board wins over a failure. With neither, the desk card is not touched and stays as it
  // was built.
  if (board_) {
    boardCard_->setBoard(*board_);
  } else if (boardFailed_) {
    boardCard_->setFailed();
  }
}

// Wires the rider block to this screen without handing over copies: the getters read the members
// at the time of the call, so they see what a later load kept. They go through a QPointer and
// answer with none once the screen is gone.
QWidget* HomeScreen::riderHomeTop(QWidget* column) {
  QPointer<HomeScreen> self(this);
  RiderHomeInputs inputs;
  inputs.boards.zrlBoard = &zrlBoard_;
  inputs.boards.boardChanged = &boardChanged_;
  inputs.boards.board = [self] { return self ? self->board_ : std::nullopt; };
  // Data flows upwards here: the ZRL board loaded by the rider block lands in zrlBoard_, from
  // where other views such as the desk card can take it.
  inputs.onZrlBoard = [self](ZrlBoard board) {
    if (self) self->zrlBoard_.setValue(std::move(board));
  };
  inputs.displayName = [self] { return self ? self->displayName_ : std::nullopt; };
  // The ZRL card keeps its last height free while it loads, as the to-do card does.
  inputs.zrlHint = zrlHint_;
  inputs.zrlHeightFor = [](double width, double textKey) {
    return HomeLayoutHints::instance().zrlCardHeight(width, textKey);
  };
  inputs.onZrlShown = [](bool shown) { HomeLayoutHints::instance().rememberZrlCard(shown); };
  inputs.onZrlSize = [](QSize size, double textKey) {
    HomeLayoutHints::instance().rememberZrlCardSize(size.width(), size.height(), textKey);
  };
  return new RiderHomeTop(std::move(inputs), column);
}

// Builds the whole column once, in display order. Every card is created regardless of the data,
// and data reaches the cards later through showContent, the notifiers and the callbacks.
QWidget* HomeScreen::buildColumn() {
  using namespace ui;
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("home-column"));
  HomeBoardCard::Options board;
  board.reserve = todoHint_;
  board.heightFor = [](double width, double textKey) {
    return HomeLayoutHints::instance().todoCardHeight(width, textKey);
  };
  board.onStaff = [](bool staff) { HomeLayoutHints::instance().rememberTodoCard(staff); };
  board.onSize = [](QSize size, double textKey) {
    HomeLayoutHints::instance().rememberTodoCardSize(size.width(), size.height(), textKey);
  };
  // The card gets the notifier and not a value, because the ZRL board is filled in later by the
  // rider block further down the column.
  board.zrlBoard = &zrlBoard_;
  auto* boardCard = new HomeBoardCard(std::move(board), column);
  // Kept so that showContent can push each new board into this card.
  boardCard_ = boardCard;
  QPointer<HomeScreen> self(this);
  auto* modeRow = new PhoneModeSwitchRow(
      AppMode::manager,
      [self](AppMode mode) {
        if (self) switchShellMode(self, mode);
      },
      column);
  auto section = [column](const char* key, const char* title, const char* subtitle, char16_t glyph,
                          const char* memory, const char* body, std::function<QWidget*()> build = {}) {
    RlSectionOptions o;
    o.title = QString::fromUtf8(title);
    o.subtitle = QString::fromUtf8(subtitle);
    o.icon = glyph;
    o.memoryId = QString::fromLatin1(memory);
    // Without a build function the body is the placeholder named by the key. The lambda keeps just
    // the pointer, so the key must outlive the section, as a string literal does.
    o.body = build ? std::move(build) : [body] { return homeSeam(QString::fromLatin1(body)); };
    auto* s = new RlSection(std::move(o), column);
    s->setObjectName(QString::fromLatin1(key));
    return s;
  };
  Column{padding(0, QorSpace::s16, 0, QorSpace::s16),
         new HomePhoneEntry(QStringLiteral("home-entry-mode-switch"), modeRow, QorSpace::s16),
         homeEntry(QStringLiteral("home-entry-while-away"), new WhileAwayCard(column), 0),
         homeEntry(QStringLiteral("home-entry-board"), boardCard, 0),
         homeEntry(QStringLiteral("home-entry-get-started"), getStartedCard(column), 0),
         homeEntry(QStringLiteral("home-entry-invite-asks"), makeHomeInviteAsks(QorSpace::s16, column), 0),
         homeEntry(QStringLiteral("home-entry-is-this-you"),
                   new IsThisYouCard({.onlyAfterRequest = true, .margin = {}, .framed = true}, column), QorSpace::s16),
         discordBanner(column),
         homeEntry(QStringLiteral("home-entry-rider-home-top"), riderHomeTop(column), 0),
         Space{QorSpace::s24},
         homeEntry(QStringLiteral("home-entry-highlights"), new HighlightsCard({}, column), 0),
         homeEntry(QStringLiteral("home-entry-season-progress"), new SeasonProgressBar(false, column), 0),
         Space{QorSpace::s16},
         section("home-section-team-report", "Team report", "Points, roster and your division's table", icon::group,
                 "home.v2.team-report", "team-report-card", [] { return new TeamReportCard; }),
         Space{QorSpace::s8},
         section("home-section-profile", "Rider profile", "Power, performance and condition", icon::radar,
                 "home.v2.profile", "home-radar-card", [self] { return homeRadarCard(self); }),
         Space{QorSpace::s8},
         section("home-section-schedule", "Ride schedule", "Everything in the next 90 days", icon::bike,
                 "home.v2.schedule", "home-schedule-card", [] { return new RideScheduleCard; }),
         Space{QorSpace::s8},
         section("home-section-news", "News", "League news and the press room", icon::newspaper, "home.v2.news",
                 "news-card", [] { return new QorNewsCard; }),
         Stretch{}}
      .into(column);
  return column;
}

}  // namespace qor
