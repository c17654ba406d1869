// The league home's cards: the countdown and podium heroes, the standings
// card with its TV table, the stories card's three tabs, the market watch
// card and the press line, each with its loading, empty and error looks.
#include "tools/gallery/gallery_registry.h"

#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/features/home/views/league_countdown_hero.h"
#include "app/features/home/views/league_podium_hero.h"
#include "app/features/home/views/league_press_line.h"
#include "app/features/home/views/league_standings_card.h"
#include "app/features/home/views/league_stories_card.h"
#include "app/features/home/views/market_watch_card.h"
#include "lib/base/clock.h"
#include "lib/ui/reduce_motion.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor::gallery {
namespace {

// A page that reduces motion while it lives, so entrances, count-ups and
// the podium's rise are pictured at rest.
class StillPage : public QWidget {
 public:
  // The override is process-wide, not tied to this page's children. The first StillPage to be
  // destroyed lifts it for everyone, so have only one alive at a time.
  StillPage() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  ~StillPage() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

QWidget* column(std::vector<ui::Item> items) {
  auto* page = new StillPage;
  using namespace ui;
  Column{padding(16), gap(16), Item(std::move(items)), Stretch{}}.into(page);
  return page;
}

// Three of ten stages are done, so the next one is stage 4. countdowns() relies on this when it
// pairs this progress with the stage "s4". The ids run from s1 to s10 and their number has to
// match totalStages.
SeasonProgress progress() {
  SeasonProgress p;
  p.title = QStringLiteral("Spring 2026");
  p.totalStages = 10;
  p.completedCount = 3;
  p.isEmpty = false;
  p.phase = LeagueSeasonPhase::inPlay;
  for (int i = 1; i <= 10; ++i) p.stageIds << QStringLiteral("s%1").arg(i);
  return p;
}

Stage stage(const QString& id, int number, const QString& name) {
  Stage s;
  s.id = id;
  s.stageNumber = number;
  s.name = name;
  // The date is counted from the app's clock, two days and three hours ahead, so the countdown
  // shows about the same time left on whatever day the gallery runs. A fixed date would sooner or
  // later lie in the past.
  s.raceDate = clock().nowDateTime().addDays(2).addSecs(3 * 3600).toLocalTime();
  s.world = QStringLiteral("Yorkshire");
  s.distanceKm = 21.5;
  s.elevationM = 250;
  s.routeName = QStringLiteral("Royal Pump Room 8");
  return s;
}

StandingsLatest standings() {
  StandingsLatest s;
  LeagueSeason season;
  season.name = QStringLiteral("Spring 2026");
  season.phase = LeagueSeasonPhase::inPlay;
  s.season = season;
  s.divisionId = QStringLiteral("d1");
  s.divisions = {SeasonDivision{QStringLiteral("d1"), QStringLiteral("Pro Division"), 1},
                 SeasonDivision{QStringLiteral("d2"), QStringLiteral("Continental"), 2}};
  const char* names[] = {"Coastline Velo", "Harbour Flyers", "Northgate Racing", "Ridge Runners", "Stonebridge CC",
                         "Lakeside Watts"};
  const int points[] = {280, 241, 228, 197, 164, 97};
  // The index gives both the id and the position: i = 0 becomes team t1 in place 1 with 280
  // points. The two arrays are read by this fixed bound, so each needs at least six entries, and
  // the points must fall from first to last to agree with the positions.
  for (int i = 0; i < 6; ++i)
    s.teams.append(TeamStandingRow{QStringLiteral("t%1").arg(i + 1), QString::fromLatin1(names[i]), points[i], i + 1,
                                   QStringLiteral("d1")});
  s.yellow = {JerseyStandingRow{QStringLiteral("r1"), QStringLiteral("Jonas Rossi"), {}, QStringLiteral("yellow"), 99, 1, true}};
  s.green = {JerseyStandingRow{QStringLiteral("r2"), QStringLiteral("Leon Okafor"), {}, QStringLiteral("green"), 72, 1, true}};
  s.red = {JerseyStandingRow{QStringLiteral("r3"), QStringLiteral("Hugo Costa"), {}, QStringLiteral("red"), 31, 1, false}};
  return s;
}

StageResultsView results() {
  StageResultsView v;
  const char* riders[] = {"Jonas Rossi", "Mara Lind", "Hugo Costa", "Leon Okafor", "Yara Jansen", "Pavel Keller"};
  // Riders are dealt to three teams in turn by i % 3, so r1 and r4 ride for t1, r2 and r5 for t2,
  // and r3 and r6 for t3. The team name is taken from standings() at the same index, which keeps
  // id and name in step. Points drop by 3 a place, from 40 to 25, while the last value grows by
  // 4100 a place.
  for (int i = 0; i < 6; ++i)
    v.results.append(StageResult{QStringLiteral("r%1").arg(i + 1), QString::fromLatin1(riders[i]),
                                 QStringLiteral("t%1").arg(i % 3 + 1),
                                 standings().teams[i % 3].teamName, i + 1, 40 - 3 * i, 1800000 + 4100 * i});
  v.jerseys = {{QStringLiteral("yellow"), QStringLiteral("Jonas Rossi"), {}},
               {QStringLiteral("green"), QStringLiteral("Leon Okafor"), {}},
               {QStringLiteral("red"), QStringLiteral("Hugo Costa"), {}}};
  // The totals 280, 241 and 228 repeat the first three rows of standings(), and the last column,
  // 0, 1 and -1, repeats the moves in standingsCards(). Change them together, or two cards will
  // tell different stories about one stage.
  v.teamTable = {{QStringLiteral("t1"), QStringLiteral("Coastline Velo"), 40, 1, 280, 0},
                 {QStringLiteral("t2"), QStringLiteral("Harbour Flyers"), 37, 2, 241, 1},
                 {QStringLiteral("t3"), QStringLiteral("Northgate Racing"), 35, 3, 228, -1}};
  return v;
}

// With six teams, one promotion spot and two relegation spots, first place goes up, fifth and
// sixth go down, and second to fourth stay. The team count has to equal the number of rows that
// standings() makes.
DivisionRules rules() {
  DivisionRules r;
  r.divisionId = QStringLiteral("d1");
  r.promotionSpots = 1;
  r.relegationSpots = 2;
  r.teams = 6;
  r.upName = QStringLiteral("World Tour");
  r.downName = QStringLiteral("Continental");
  return r;
}

// Three heroes on one page: a full one, one that is loading with no other data, and one that is
// paused and failed at once. The wide flag is set on each of them, so the narrow and wide entries
// show the same states.
QWidget* countdowns(bool wide) {
  LeagueCountdownInputs full;
  full.progress = progress();
  full.stage = stage(QStringLiteral("s4"), 4, QStringLiteral("Royal Pump Room 8"));
  // The board refers to the same stage id, "s4", as the stage above. Its deadline is 20 hours away
  // and the race about 51, so the line-up closes before the start.
  full.boardStage = BoardStage{.stageId = QStringLiteral("s4"), .lineupDeadline = clock().nowDateTime().addSecs(20 * 3600)};
  full.settings = LeagueSettings{.transferWindowOpen = true, .loaded = true};
  full.wide = wide;
  LeagueCountdownInputs loading;
  loading.loading = true;
  loading.wide = wide;
  LeagueCountdownInputs paused;
  paused.progress = progress();
  paused.progress.isPaused = true;
  paused.failed = true;
  paused.wide = wide;
  return column({new LeagueCountdownHero(full), new LeagueCountdownHero(loading), new LeagueCountdownHero(paused)});
}

// After the full scene come three sparse ones: a stage without results, inputs with nothing set,
// and the waiting flag alone. The second of these differs from the first only in having no stage.
QWidget* podiums() {
  LeaguePodiumInputs scene;
  scene.stage = stage(QStringLiteral("s3"), 3, QStringLiteral("Innsbruckring"));
  scene.results = results();
  scene.divisionName = QStringLiteral("Pro Division");
  scene.seen = true;
  auto* hero = new LeaguePodiumHero(scene);
  // Only the full scene gets a fixed height; the other heroes are left to the column's layout.
  hero->setFixedHeight(560);
  LeaguePodiumInputs empty;
  empty.stage = scene.stage;
  LeaguePodiumInputs waiting;
  waiting.waiting = true;
  return column({hero, new LeaguePodiumHero(empty), new LeaguePodiumHero(LeaguePodiumInputs{}),
                 new LeaguePodiumHero(waiting)});
}

QWidget* standingsCards() {
  LeagueStandingsInputs table;
  table.standings = standings();
  table.neighbour = standings();
  // The neighbour is a full copy of the same table with only its division id changed, so both
  // divisions list the same teams. It is an optional, so it must be assigned before this line
  // reaches into it.
  table.neighbour->divisionId = QStringLiteral("d2");
  table.teamId = QStringLiteral("t2");
  table.rules = rules();
  table.moves = {{QStringLiteral("t1"), 0}, {QStringLiteral("t2"), 1}, {QStringLiteral("t3"), -1}};
  LeagueStandingsInputs loading;
  loading.loading = true;
  LeagueStandingsInputs failed;
  failed.failed = true;
  LeagueStandingsInputs empty;
  // An empty StandingsLatest is set on purpose: data that arrived without any teams is a different
  // input from data that was never set, as in the loading and failed cards.
  empty.standings = StandingsLatest{};
  return column({new LeagueStandingsTabbed(table), new LeagueStandingsTabbed(loading), new LeagueStandingsTabbed(failed),
                 new LeagueStandingsTabbed(empty)});
}

QWidget* storiesCards(bool wide) {
  LeagueStoriesInputs in;
  in.stage = stage(QStringLiteral("s3"), 3, QStringLiteral("Innsbruckring"));
  in.results = results();
  in.standings = standings();
  in.teamId = QStringLiteral("t2");
  // Rider r5 is fifth in results(), where 4 % 3 + 1 = 2 puts them in team t2, the team set above.
  // The user and the team therefore belong together.
  in.userId = QStringLiteral("r5");
  in.wide = wide;
  auto* stories = new LeagueStoriesTabbed(in);
  auto* jerseys = new LeagueStoriesTabbed(in);
  // Tabs are counted from zero: the first card stays on the tab it opens with, and the next two
  // select the second and third. All three get the same inputs, so only the tab differs.
  jerseys->card()->select(1);
  auto* rest = new LeagueStoriesTabbed(in);
  rest->card()->select(2);
  return column({stories, jerseys, rest, new LeagueStoriesTabbed(LeagueStoriesInputs{})});
}

QWidget* market() {
  MarketWatch watch;
  // The count is set apart from the list and is larger: 5 in all, with 3 riders listed. The second
  // watch goes further, with a count of 2 and no riders at all.
  watch.count = 5;
  watch.riders = {{QStringLiteral("w1"), QStringLiteral("Tove Berg"), 800, true, 0},
                  {QStringLiteral("w2"), QStringLiteral("Uma Gallo"), 12500, false, 1},
                  {QStringLiteral("w3"), QStringLiteral("Viktor Larsen"), 0, false, 3}};
  MarketWatch none;
  none.count = 2;
  TeamSummary team;
  team.name = QStringLiteral("Harbour Flyers");
  team.position = 2;
  team.previousPosition = 4;
  team.totalPoints = 241;
  // The word final is special in C++ only after a class name or a virtual function's declarator;
  // here it is an ordinary variable name.
  LeagueSeason final;
  final.name = QStringLiteral("Autumn 2025");
  final.isFinalStandings = true;
  return column({new MarketWatchCard(QStringLiteral("t2"), watch), new MarketWatchCard(QStringLiteral("t2"), none),
                 new HomePressLine(team, final)});
}

// The wide flag cannot be passed through the registration itself, so each pair of entries wraps
// the same builder in two lambdas.
const GalleryRegistration countdownNarrow{QStringLiteral("league-home-countdown"), [] { return countdowns(false); }};
const GalleryRegistration countdownWide{QStringLiteral("league-home-countdown-wide"), [] { return countdowns(true); }};
const GalleryRegistration podium{QStringLiteral("league-home-podium"), podiums};
const GalleryRegistration standingsCard{QStringLiteral("league-home-standings"), standingsCards};
const GalleryRegistration storiesNarrow{QStringLiteral("league-home-stories"), [] { return storiesCards(false); }};
const GalleryRegistration storiesWide{QStringLiteral("league-home-stories-wide"), [] { return storiesCards(true); }};
const GalleryRegistration marketWatch{QStringLiteral("league-home-market-watch"), market};

}  // namespace
}  // namespace qor::gallery
