#pragma once

#include "app/core/league/records/peloton_rider_entry.h"
#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/peloton_sort.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QPainter;
class QRect;

namespace qor {

// The figures of a row: the screen's stats, the empty figures for a rider without any.
using PelotonStatsOf = std::function<PelotonRiderStats(const PelotonRiderEntry&)>;

// One column of the rider table: its header and layout, the cell's text (what
// assistive technology and the copy read) and, for the drawn cells, how it paints.
struct PelotonRiderColumn {
  AdaptiveColumn column;
  std::function<QString(const PelotonRiderEntry&, const PelotonRiderStats&)> text;
  std::function<void(QPainter&, const QRect&, const PelotonRiderEntry&, const PelotonRiderStats&)> paint;
};

// The rider columns of a view, in order (the general, season and fitness
// views drop columns by priority; every attributes column is kept).
QList<PelotonRiderColumn> pelotonRiderColumns(PelotonRidersView view);

// One column of the teams list.
struct PelotonTeamColumn {
  AdaptiveColumn column;
  std::function<QString(const PelotonTeamEntry&)> text;
  std::function<void(QPainter&, const QRect&, const PelotonTeamEntry&)> paint;
};
QList<PelotonTeamColumn> pelotonTeamColumns();

// The sort options of a view: key and label, in the order the sort sheet lists them.
QList<std::pair<SortKey, QString>> sortOptionsFor(PelotonRidersView view);
// The short name of `key` in `view`'s options; "ZRS", the attribute code or "Name" otherwise.
QString pelotonSortLabel(PelotonRidersView view, SortKey key);

// The shown label of a stored specialty word; none for a word not recognised.
std::optional<QString> specialtyLabel(const std::optional<QString>& word);

// Cell words and colours.
QString moraleFace(int morale);
QString fatigueWords(int fatigue);
QColor freshnessColor(const QString& word);
// "1st", "12th", "22nd", "103rd"; only 11, 12 and 13 take "th" by the teen rule (111 gives "111st").
QString ordinalPos(int n);
QColor podiumColor(int place);

// What the sort and the filter read of one row.
PelotonSortFacts pelotonSortFacts(const PelotonRiderEntry& entry, const PelotonRiderStats& stats);

}  // namespace qor
