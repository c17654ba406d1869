// The standings tabs as the screen builds them: the overview card, the
// jersey boards and the Teams tab's hero, zone table and how section, for a
// division of eight with two up and two down and three stages raced.
#include "tools/gallery/gallery_registry.h"

#include "app/features/standings/screens/standings_boards_view.h"
#include "app/features/standings/models/standings_history.h"
#include "lib/ui/reduce_motion.h"

#include <QVBoxLayout>
#include <QWidget>

namespace qor::gallery {
namespace {

// Registers a gallery page for each of three standings tabs, all fed by the same hand-written
// season. input() fills in teams, jersey boards, division rules and stage snapshots that agree
// with each other, and filled() passes them to buildStandingsBoards() with the tab index.
// StillPage holds the reduce-motion override from its construction to its destruction. filled()
// therefore creates the page first, so that the boards are built with the override already set.
class StillPage : public QWidget {
 public:
  StillPage() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  // Runs before the QWidget destructor deletes the children, so the boards are destroyed after the
  // override is cleared.
  ~StillPage() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

StandingsBoardsInput input(int tab) {
  StandingsBoardsInput in;
  in.tab = tab;
  LeagueSeason season;
  season.id = QStringLiteral("s");
  season.name = QStringLiteral("Spring 2026");
  season.phase = LeagueSeasonPhase::inPlay;
  season.status = SeasonStatus::active;
  season.startDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
  season.endDate = QDateTime(QDate(2026, 6, 28), QTime(0, 0));
  in.season = season;
  in.subtitle = QStringLiteral("Spring 2026  \u00b7  Pro Division");
  // A reference, so that everything written through it lands in the input that is returned.
  StandingsLatest& l = in.latest;
  l.season = season;
  l.divisionId = QStringLiteral("d1");
  const char* names[] = {"Coastline Velo", "Harbour Flyers", "Northgate Racing", "Ridge Runners",
                         "Stonebridge CC", "Lakeside Watts", "Meridian Cycling", "Copper Valley"};
  const int points[] = {280, 241, 228, 197, 164, 131, 97, 60};
  QList<StandingSnapshotRow> snaps;
  QList<SeasonStageRef> stages;
  // Six stages are listed, but the loop below writes snapshots for st1 to st3 only, which leaves
  // the last three without results.
  for (int s = 1; s <= 6; ++s) stages.append({QStringLiteral("st%1").arg(s), s, false});
  for (int i = 0; i < 8; ++i) {
    const QString id = QStringLiteral("t%1").arg(i + 1);
    l.teams.append(TeamStandingRow{id, QString::fromLatin1(names[i]), points[i], i + 1, QStringLiteral("d1")});
    // Points grow by thirds in integer arithmetic and reach the team's total at stage 3: the first
    // team gets 93, 186 and 280. Stage 2 shuffles the order, so that the history has movement: the
    // first team drops to 4 and the sixth rises to 1, while each position from 1 to 8 is still
    // used once. It also adds a small extra, 8 points for the fourth team (21 % 13).
    for (int s = 1; s <= 3; ++s)
      snaps.append({id, QStringLiteral("st%1").arg(s), s == 2 ? ((i + 3) % 8) + 1 : i + 1,
                    points[i] * s / 3 + (s == 2 ? (i * 7) % 13 : 0)});
  }
  l.teamCount = 8;
  l.riderCount = 46;
  const char* riders[] = {"Jonas Rossi", "Leon Okafor", "Hugo Costa", "Elin Novak", "Mara Quist"};
  for (int i = 0; i < 5; ++i) {
    l.yellow.append(JerseyStandingRow{QStringLiteral("r%1").arg(i), QString::fromLatin1(riders[i]), {},
                                      QStringLiteral("yellow"), 3600000.0 + i * 41000, i + 1, true});
    // The green board lists the same names in reverse, so the yellow leader comes last here. Its
    // values fall by 11 from 90 to 46, while the yellow values rise from row to row.
    l.green.append(JerseyStandingRow{QStringLiteral("g%1").arg(i), QString::fromLatin1(riders[4 - i]), {},
                                     QStringLiteral("green"), 90.0 - i * 11, i + 1, true});
  }
  in.data.isMyDivision = true;
  // The id t4 is Ridge Runners, fourth of eight, so the viewer's own team lies outside both the
  // top two and the bottom two places set in the rules below.
  in.data.myTeamId = QStringLiteral("t4");
  DivisionRules rules;
  rules.divisionId = QStringLiteral("d1");
  rules.name = QStringLiteral("Pro Division");
  rules.promotionSpots = 2;
  rules.relegationSpots = 2;
  rules.teams = 8;
  rules.upName = QStringLiteral("Elite");
  rules.downName = QStringLiteral("Continental");
  in.data.rules = rules;
  in.data.history = computeStandingsHistory(snaps, stages);
  in.data.divisionName = QStringLiteral("Pro Division");
  return in;
}

QWidget* filled(int tab) {
  auto* host = new StillPage;
  auto* body = buildStandingsBoards(input(tab));
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(body);
  return host;
}

const GalleryRegistration overview{QStringLiteral("standings-overview"), [] { return filled(0); }, 820};
const GalleryRegistration jerseys{QStringLiteral("standings-jerseys"), [] { return filled(1); }, 520};
const GalleryRegistration teams{QStringLiteral("standings-teams"), [] { return filled(2); }, 860};

}  // namespace
}  // namespace qor::gallery
