/*
 * Shows the season's next stage, the rider's availability, the action tiles and the list of
 * stages, and plays the season opener. fetch gathers one answer into a local value; load takes it
 * into state_, which the page is drawn from, and calls rebuild, which makes the upper part anew.
 * Theme, window-class and user changes lead to rebuild too. Loads can overlap, so each takes a
 * ticket and a superseded one drops its answer. After a successful load maybeAutoOpener may start
 * the opener, whose openerPlaying flag keeps two from running together.
 */
#include "app/features/next_race/screens/next_race_overview.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/league/league_cache.h"
#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/stages/routes/route_catalogue.h"
#include "app/core/routing/stage_navigation.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/broadcast/broadcast_api.h"
#include "app/core/economy/current_user_id.h"
#include "app/features/next_race/models/races_rules.h"
#include "app/features/next_race/views/action_grid.h"
#include "app/features/next_race/views/stage_list.h"
#include "app/features/next_race/views/stage_map_panel.h"
#include "app/features/next_race/views/weekday_opens_section.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/standings/standings_api.h"
#include "app/features/tactics/tactics_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kPlayCircle = 0xe039;

QCoro::Task<std::optional<RouteFacts>> routeFactsOf(qint64 routeId) {
  co_return co_await RouteCatalogue::instance().facts(routeId);
}

QString dayMonth(const QDateTime& time) {
  static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  return english.toString(time.toLocalTime(), QStringLiteral("d MMM"));
}

}  // namespace

NextRaceOverview::NextRaceOverview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("races-overview"));
  using namespace ui;
  // rebuild swaps what lies in top_, while the parts below it stay. Both this holder and the last
  // result tile must exist before the first rebuild.
  top_ = new QWidget;
  auto* topLayout = new QVBoxLayout(top_);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(0);
  // Made once: the overview's rebuilds and reloads leave both alone.
  weekday_ = new WeekdayOpensSection;
  lastResult_ = new LastResultTile({});
  QWidget* column = Column{top_, weekday_, Space{32}, Stretch{}}.widget();
  auto* page = new QorPage(column, QorPage::kDefaultMaxWidth, false);
  QScrollArea* scroll = seeThroughScroll(page);
  scroll->setObjectName(QStringLiteral("races-scroll"));
  Column{scroll}.into(this);
  lastWide_ = wide();
  rebuild();
  // Resizing within one class changes nothing in the layout, so rebuilding waits until the compact
  // boundary is crossed.
  followWindowClass(this, [this] {
    if (wide() == lastWide_) return;
    lastWide_ = wide();
    rebuild();
  });
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  // Read before the first load starts, since maybeAutoOpener does nothing without a user and
  // userChanged compares against it.
  userId_ = currentUserIdProvider();
  connect(&CurrentUserId::instance(), &Notifier::changed, this, [this] { userChanged(); });
  startDetached(load());
}

void NextRaceOverview::userChanged() {
  const std::optional<QString> now = currentUserIdProvider();
  if (now == userId_) return;
  userId_ = now;
  // The rider's availability belongs to the user who read it.
  state_.myStatus.reset();
  rebuild();
  startDetached(load(true));
}

bool NextRaceOverview::wide() const {
  return !isCompact(this);
}

// Works on a local value and leaves state_ alone, so a superseded answer can be dropped whole. A
// failure to read the season or its stages goes up to load; the profile and the rider's status are
// extras, left empty when their read throws a std::exception.
QCoro::Task<NextRaceOverview::Loaded> NextRaceOverview::fetch() {
  Loaded loaded;
  loaded.season = co_await LeagueCache::instance().leagueSeason();
  if (!loaded.season) co_return loaded;
  const QString seasonId = loaded.season->id;
  loaded.stages = co_await CalendarService::instance().stagesForSeason(seasonId);
  // A season on hold gets no next stage, and with it no route profile and no rider status, as both
  // reads below depend on it.
  if (!loaded.season->onHold) loaded.nextStage = nextUpcomingStage(loaded.stages, clock().nowDateTime());
  if (loaded.nextStage && loaded.nextStage->routeId) {
    try {
      const std::optional<RouteFacts> facts = co_await RouteCatalogue::instance().facts(*loaded.nextStage->routeId);
      if (facts) loaded.profile = buildStageProfile(*facts, static_cast<int>(loaded.nextStage->laps));
    } catch (const std::exception&) {
      loaded.profile.reset();
    }
  }
  if (loaded.nextStage) {
    try {
      const QString nextId = loaded.nextStage->id;
      loaded.myStatus = co_await StageLineupApi::instance().myStatus(nextId);
    } catch (const std::exception&) {
      loaded.myStatus.reset();
    }
  }
  co_return loaded;
}

QCoro::Task<> NextRaceOverview::load(bool silent) {
  // Taken before the first suspension, so tickets follow the order in which loads were started,
  // whatever the order of their answers.
  const LoadTicket ticket = loads_.take();
  QPointer<NextRaceOverview> self(this);
  if (state_.error) {
    // Out of an error the view goes back to its skeletons at once.
    state_.loading = true;
    state_.error = nullptr;
    rebuild();
  }
  // settle hands a failure back as a value, so the checks for a destroyed page and a newer load
  // cover success and failure alike.
  Settled<Loaded> loadedRead = co_await settle(fetch());
  std::optional<Loaded> loaded = std::move(loadedRead.value);
  std::exception_ptr failure = loadedRead.failure;
  if (!self) co_return;
  // Only the newest started load speaks for the screen.
  if (!ticket.isNewest()) co_return;
  if (failure) {
    log(u"Races", QStringLiteral("could not load the season: ") + friendlyErrorText(failure));
    // With a season held, a failed silent load is only logged. A failed Refresh, or a failure
    // before there is a season, sets the error that stageArea shows.
    if (!silent || !state_.season) {
      state_.error = failure;
      state_.loading = false;
      rebuild();
    }
    Q_EMIT settled();
    co_return;
  }
  if (!loaded->season) {
    // Nothing of an earlier season may stand under no season at all.
    const bool playing = state_.openerPlaying;
    // The flag is carried over because a running playOpenerOf still owns it; a plain reset would
    // let a second opener start beside the first.
    state_ = NextRaceOverviewState{};
    state_.loading = false;
    state_.openerPlaying = playing;
    rebuild();
    Q_EMIT settled();
    co_return;
  }
  state_.season = std::move(loaded->season);
  state_.stages = std::move(loaded->stages);
  state_.nextStage = std::move(loaded->nextStage);
  state_.profile = std::move(loaded->profile);
  state_.myStatus = std::move(loaded->myStatus);
  // Worked out from state_.stages, since loaded->stages has just been moved from.
  state_.lastCompleted = lastCompletedStage(state_.stages);
  state_.loading = false;
  rebuild();
  maybeAutoOpener();
  Q_EMIT settled();
}

// The arguments are taken by value because the coroutine can outlive the callback that passed
// them. When navigateToStage is done, a silent load reads the season afresh.
QCoro::Task<> NextRaceOverview::openStage(QString stageId, std::optional<QString> tab) {
  QPointer<NextRaceOverview> self(this);
  co_await navigateToStage(this, stageId, tab);
  if (!self) co_return;
  co_await self->load(true);
}

bool NextRaceOverview::openerAvailable() const {
  return qor::openerAvailable(state_.season, state_.stages);
}

std::optional<QString> NextRaceOverview::seasonCaption() const {
  return qor::seasonCaption(state_.season, state_.nextStage);
}

void NextRaceOverview::maybeAutoOpener() {
  // Once a season and user: with nobody signed in (the page reloading as its
  // user signs out) there is no one to show it to.
  if (!userId_) return;
  if (!state_.season || !openerAvailable()) return;
  // This is reached after each load that finds a season, so the ledger, asked with a key made from
  // the season's id, keeps a seen opener from starting again by itself. The heading's button calls
  // playOpener directly and skips this check.
  if (MomentLedger::instance().isSeen(broadcast::SeasonOpener::onceKey(state_.season->id))) return;
  startDetached(playOpener());
}

// Not a coroutine itself: it wraps this in a QPointer at once, so the long-running part never
// relies on a bare this.
QCoro::Task<> NextRaceOverview::playOpener() {
  return playOpenerOf(QPointer<NextRaceOverview>(this));
}

QCoro::Task<> NextRaceOverview::playOpenerOf(QPointer<NextRaceOverview> self) {
  // The flag is tested and set with no suspension between, so two quick clicks on the button start
  // one opener.
  if (!self || !self->state_.season || self->state_.openerPlaying) co_return;
  self->state_.openerPlaying = true;
  try {
    // Copies, because a load may replace state_ or the page may go while the calls below are
    // suspended.
    const LeagueSeason season = *self->state_.season;
    const QList<Stage> stages = self->state_.stages;
    const std::optional<MyStageStatus> status = self->state_.myStatus;
    broadcast::RouteFactsLookup lookup = &routeFactsOf;
    QList<broadcast::OpenerStage> strip = co_await broadcast::openerStagesOf(stages, lookup);
    if (!self || strip.isEmpty()) {
      if (self) self->state_.openerPlaying = false;
      co_return;
    }
    broadcast::BroadcastTeam team{QStringLiteral("Qorvane Dizuro"), QStringLiteral("QV"), QorColors::primary()};
    // Name and tag are replaced one by one, and just by non-empty values, so a team with a name
    // but no tag keeps the default tag. The colour comes from the identity in either case.
    if (status && status->teamId) {
      const TeamIdentity identity = TeamBadgeCache::instance().identityOf(*status->teamId);
      if (!identity.name().isEmpty()) team.name = identity.name();
      if (identity.tag() && !identity.tag()->isEmpty()) team.tag = *identity.tag();
      team.color = broadcastTeamColor(identity);
    }
    // A season from 3 January to 28 March gives "3 Jan – 28 Mar", in the viewer's time zone.
    const QString dates = dayMonth(season.startDate) + QStringLiteral(" \u2013 ") + dayMonth(season.endDate);
    co_await broadcast::SeasonOpener::show(self, dates, season.name, season.id, strip, team);
    if (self) self->state_.openerPlaying = false;
  } catch (...) {
    // Released on failure too: a flag left set would turn away later calls of playOpener for as
    // long as the page lives.
    if (self) self->state_.openerPlaying = false;
    throw;
  }
}

QWidget* NextRaceOverview::headingBlock() {
  using namespace ui;
  QFont headingFont = QorType::bodyStyle().font;
  headingFont.setWeight(QFont::Bold);
  headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* heading = new QorTextLine(QStringLiteral("ALL STAGES"));
  heading->setTextFont(headingFont);
  heading->setColor(QorColors::textMuted());
  heading->setObjectName(QStringLiteral("races-heading"));
  heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  QPushButton* opener = nullptr;
  if (!state_.loading && openerAvailable()) {
    opener = new QPushButton(QStringLiteral("Season opener"));
    opener->setObjectName(QStringLiteral("races-season-opener"));
    qorSetButtonKind(opener, QorButtonKind::text);
    setMaterialButtonIcon(opener, kPlayCircle, 18, QorColors::primary());
    opener->setMinimumSize(44, 44);
    connect(opener, &QPushButton::clicked, this, [this] { startDetached(playOpener()); });
  }
  QPointer<NextRaceOverview> self(this);
  // The lambda returns a task without being a coroutine, so its capture is read before load starts
  // and is not needed afterwards. With the page gone it returns a task that does nothing.
  auto* refresh = new QorRefreshButton(QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> {
    if (!self) return []() -> QCoro::Task<> { co_return; }();
    return self->load(false);
  }));
  refresh->setObjectName(QStringLiteral("races-refresh"));
  refresh->setToolTip(QStringLiteral("Refresh"));
  refresh->setAccessibleName(QStringLiteral("Refresh"));
  refresh->setEnabled(!state_.loading);

  QWidget* under = nullptr;
  if (state_.loading) {
    SkeletonShape::Spec spec;
    spec.widthFactor = 0.4;
    spec.height = 12;
    spec.inkHeight = 12;
    auto* block = new QorSkeleton(new SkeletonShape(spec), QStringLiteral("Loading season"));
    block->setObjectName(QStringLiteral("races-skeleton-caption"));
    under = block;
  } else if (const std::optional<QString> caption = seasonCaption()) {
    auto* line = new QorTextLine(*caption);
    line->setTextFont(QorType::captionStyle().font);
    line->setColor(QorColors::textSecondary());
    line->setObjectName(QStringLiteral("races-season-caption"));
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    under = line;
  }
  return Column{padding(20, 28, 20, 10), gap(2), Row{gap(4), grow(heading), when(opener != nullptr, opener), refresh},
                when(under != nullptr, under)}
      .widget();
}

QWidget* NextRaceOverview::stageArea() {
  QPointer<NextRaceOverview> self(this);
  OpenStage open = [self](const QString& id, const std::optional<QString>& tab) {
    if (self) startDetached(self->openStage(id, tab));
  };
  if (state_.loading) return new StageListSkeleton(wide());
  if (!state_.error) return new StageList(wide(), state_.stages, state_.nextStage, open, clock().nowDateTime());
  using namespace ui;
  // A failed load shows its error in place of the stages, also over a shown season.
  QLabel* line = qorPlainLabel(loadErrorText(state_.error, QStringLiteral("Could not load the season.")),
                               QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("races-error-text"));
  line->setAlignment(Qt::AlignCenter);
  auto* retry = new QPushButton(QStringLiteral("Retry"));
  retry->setObjectName(QStringLiteral("races-retry"));
  qorSetButtonKind(retry, QorButtonKind::outlined);
  retry->setMinimumSize(44, 44);
  connect(retry, &QPushButton::clicked, this, [this] { startDetached(load(false)); });
  QWidget* block = Column{padding(16, 16, 16, 16), gap(12), line, align(retry, Qt::AlignHCenter)}.widget();
  block->setObjectName(QStringLiteral("races-error"));
  return block;
}

// Builds the new upper part completely before the shown one is taken away. The last result tile is
// the exception to building anew: it moves from the old tree to the new.
void NextRaceOverview::rebuild() {
  using namespace ui;
  const bool isWide = wide();
  QPointer<NextRaceOverview> self(this);
  OpenStage open = [self](const QString& id, const std::optional<QString>& tab) {
    if (self) startDetached(self->openStage(id, tab));
  };

  QWidget* lead = nullptr;
  if (!state_.loading && state_.season && state_.season->onHold) {
    QWidget* notice = createSeasonPausedNotice();
    lead = Column{isWide ? padding(20, 16, 20, 0) : padding(12, 12, 12, 0), notice}.widget();
  } else {
    lead = new StageMapPanel(isWide, state_.loading, state_.nextStage, state_.profile, leagueZoneOf(state_.season));
  }

  QWidget* availability = nullptr;
  QWidget* teamAvailability = nullptr;
  const std::optional<MyStageStatus>& status = state_.myStatus;
  // The rider's own card needs a next stage, a team and a reason to appear: racing, or the right
  // to edit or submit.
  if (state_.nextStage && status && status->teamId && (status->racing || status->canEdit || status->canSubmit)) {
    const QString stageId = state_.nextStage->id;
    auto* card = new StageAvailabilityCard(*status, QStringLiteral("Stage %1").arg(state_.nextStage->stageNumber),
                                           [self, stageId] {
                                             if (self)
                                               startDetached(self->openStage(stageId, QStringLiteral("tactics")));
                                           });
    // The card keeps its own outer margin of 16, 16, 16, 0.
    card->setObjectName(QStringLiteral("races-availability"));
    availability = card;
  }
  // Independent of the card above: someone who may view availability gets the team's card even
  // without racing or editing.
  if (status && status->teamId && status->canViewAvailability) {
    auto* card = new TeamAvailabilityCard(*status->teamId, 3, QMargins(16, 16, 16, 0));
    card->setObjectName(QStringLiteral("races-team-availability"));
    teamAvailability = card;
  }

  // The last result tile lives on across rebuilds.
  if (lastResult_) lastResult_->setParent(nullptr);
  // The tile had to leave its old parent first, since deleting the old tree would delete it as a
  // child.
  auto* grid = new ActionGrid(isWide, state_.loading, state_.nextStage, state_.lastCompleted, open, lastResult_);

  QWidget* next = Column{lead,
                         when(availability != nullptr, availability),
                         when(teamAvailability != nullptr, teamAvailability),
                         Column{padding(16, 20, 16, 0), grid},
                         headingBlock(),
                         stageArea()}
                      .widget();
  // Deletion waits for the event loop because a rebuild can start from a button inside this tree:
  // Retry calls load, which clears the error and rebuilds before its first suspension, while the
  // click is still being delivered.
  if (shownTop_) {
    shownTop_->hide();
    shownTop_->setParent(nullptr);
    shownTop_->deleteLater();
  }
  shownTop_ = next;
  top_->layout()->addWidget(next);
  next->show();
}

}  // namespace qor
