#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/peloton_sort.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

// The stateless pieces of the rider table's cells and of the compact rider
// card: each paints plain values into the rectangle it is given (the table
// is painted, so cells are painters, not widgets). A missing value is "—"
// in the muted colour.

// One figure of a rider card: the value above its label.
struct RiderCardStat {
  QString label;
  QString value;  // "—" when missing
  bool operator==(const RiderCardStat&) const = default;
};

// The figures a rider card shows for the table's view.
QList<RiderCardStat> riderCardChips(const PelotonRiderEntry& entry, const PelotonRiderStats& stats,
                                    PelotonRidersView view);

// Below 15 "No tiredness", below 30 "Slight", below 45 "Moderate", else "Heavy".
QString pelotonFatigueBand(int fatigue);

// An attribute figure's colour: 75 and above gold (made legible), 65 to 74
// success, 55 to 64 secondary text, below muted.
QColor pelotonAttrColor(int value);
// A fitness figure's colour: 80 and above green, 60 to 79 gold, 40 to 59
// orange, below red (each made legible).
QColor pelotonFitColor(int value);
// The colour of a stored specialty word; muted for a word that names none.
QColor pelotonSpecialtyColor(const std::optional<QString>& specialty);

void paintMissingCell(QPainter& painter, const QRect& cell, Qt::Alignment alignment);
// Five dots, the first `stars` filled in gold; "—" without stars.
void paintEvalDots(QPainter& painter, const QRect& cell, std::optional<int> stars);
// The specialty's icon in its colour; "—" for an unknown word.
void paintQualityIcon(QPainter& painter, const QRect& cell, const std::optional<QString>& specialty);
// A 32 px ring filled to fitness/100 with the number inside.
void paintFitCircle(QPainter& painter, const QRect& cell, std::optional<int> fitness);
// The number in its attribute colour in a thin frame of that colour.
void paintAttrCell(QPainter& painter, const QRect& cell, std::optional<int> value);
// A 40 px track filled to value/100 (clamped) and the number.
void paintFitnessBar(QPainter& painter, const QRect& cell, std::optional<int> value);
// The text in capitals on the colour at 15 %.
void paintChipLabel(QPainter& painter, const QRect& cell, const QString& text, const QColor& color);
// The specialty dot and the short rider name.
void paintNameCell(QPainter& painter, const QRect& cell, const PelotonRiderEntry& entry);

}  // namespace qor
