// The season blocks at their end state: a team's objectives in cards (the own
// team's, with the board confidence meter) and in chips, a settled report,
// the meter in each mood, the paused notice and the season leader badge.
#include "tools/gallery/gallery_registry.h"

#include "app/core/season_blocks/views/board_confidence_meter.h"
#include "app/core/season_blocks/views/season_mvp_badge.h"
#include "app/core/season_blocks/views/season_objectives_block.h"
#include "app/core/season_blocks/views/season_paused_notice.h"
#include "app/core/theme/qor_colors.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QTimeZone>
#include <QWidget>

namespace qor::gallery {
namespace {

// Pictures of the season blocks, built from four invented objectives that running() supplies and
// settled() turns into a finished report. Both page builders put their blocks on a Page, which
// paints the palette's background behind them. Data flows one way: objective() fills one record,
// the lists collect them, and the blocks receive them at construction. Nothing is loaded.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// hasData is derived, not passed: any progress above 0 counts as data, so objective "d" with
// progress 0 has none. A missing target or current value is nullopt, which stays distinct from 0.
SeasonObjective objective(const char* id, int slot, const char* metric, std::optional<qint64> target, double progress,
                          bool achieved, bool onTrack, std::optional<double> current = std::nullopt) {
  SeasonObjective o;
  o.id = QString::fromLatin1(id);
  o.slot = slot;
  o.metric = QString::fromLatin1(metric);
  o.target = target;
  o.progress = progress;
  o.achieved = achieved;
  o.onTrack = onTrack;
  o.hasData = progress > 0;
  o.currentValue = current;
  return o;
}

// Covers one case per slot: on track (1 of 2 wins, 0.5), achieved, behind (120 of 400 points,
// 0.3), and one with neither target nor data.
QList<SeasonObjective> running() {
  return {objective("a", 1, "stage_wins", 2, 0.5, false, true, 1.0),
          objective("b", 2, "division_position", 3, 0.9, true, true),
          objective("c", 3, "season_points", 400, 0.3, false, false, 120.0),
          objective("d", 4, "earn_promotion", std::nullopt, 0, false, false)};
}

QList<SeasonObjective> settled() {
  QList<SeasonObjective> list = running();
  // Iterates by reference so that the changes land in the list. An achieved objective ends at 1.0
  // whatever its running progress: "b" goes from 0.9 to 1.0, while "a" keeps 0.5.
  for (SeasonObjective& o : list) {
    o.settledAt = QDateTime(QDate(2026, 6, 28), QTime(12, 0), QTimeZone::utc());
    o.finalProgress = o.achieved ? 1.0 : o.progress;
  }
  return list;
}

QWidget* objectives() {
  using namespace ui;
  auto* page = new Page;
  // The three blocks differ only in the named arguments; a member left out keeps its default, so
  // ownTeam is set for the first alone and dense for the second.
  auto* own = new SeasonObjectivesBlock(SeasonObjectivesArgs{.objectives = running(), .teamId = "t", .ownTeam = true});
  auto* chips = new SeasonObjectivesBlock(SeasonObjectivesArgs{.objectives = running(), .dense = true, .teamId = "t"});
  auto* report = new SeasonObjectivesBlock(SeasonObjectivesArgs{.objectives = settled(), .teamId = "t"});
  Column{padding(16), gap(24), own, chips, report, Stretch{}}.into(page);
  return page;
}

QWidget* notices() {
  using namespace ui;
  auto* page = new Page;
  std::vector<Item> items;
  // One meter per progress value: 1.0 is achieved and on track, 0.2 is on track but not achieved,
  // and 0.0 is neither and has no data.
  for (const double p : {1.0, 0.2, 0.0}) {
    QList<SeasonObjective> one{objective("o", 1, "stage_wins", 1, p, p >= 1, p > 0.1)};
    one.front().hasData = p > 0;
    items.push_back(new BoardConfidenceMeter(one, QStringLiteral("gallery"), true));
  }
  items.push_back(new SeasonPausedNotice());
  items.push_back(new SeasonMvpBadge(SeasonMvp{QStringLiteral("r"), QStringLiteral("Mara Lind"), 412},
                                     QStringLiteral("Season 4"), true));
  Column{padding(16), gap(16), std::move(items), Stretch{}}.into(page);
  return page;
}

const GalleryRegistration seasonObjectives{QStringLiteral("season-objectives"), objectives};
const GalleryRegistration seasonNotices{QStringLiteral("season-notices"), notices};

}  // namespace
}  // namespace qor::gallery
