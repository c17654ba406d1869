#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qor {

// What the comparison reads of one rider (the directory's compound rider
// value converts to this).
struct RiderCompareFacts {
  QString displayName;
  bool hasTeam = false;
  // ZwiftPower category letter.
  std::optional<QString> category;
  std::optional<double> velo;
  std::optional<double> zrs;
  std::optional<double> age;
  std::optional<double> marketValue;
  std::optional<double> stageWins;
  // Figures by attribute code ("SPR" -> 81).
  QHash<QString, double> attrs;
};

// One line of the comparison table: a value per compared rider, in order.
struct CompareRow {
  QString label;
  QList<std::optional<double>> values;
  std::function<QString(double)> format;
  bool higherIsBetter = true;
  // Draw a 0 to 100 bar beside the value.
  bool bar = false;

  // The shown text of rider `index`: "—" without a value.
  QString textAt(qsizetype index) const;
};

// The table's lines, always in the same order: Category, vELO, ZRS, Age,
// Value, Wins (season), then the seven attributes.
QList<CompareRow> compareRows(const QList<RiderCompareFacts>& riders);

// The one rider with the best value of the row; none with fewer than two
// values or when the best is shared.
std::optional<qsizetype> bestOf(const CompareRow& row);

// The plain-language summary lines ("Best climber: ...", "Youngest: ...").
QStringList compareInShort(const QList<RiderCompareFacts>& riders);

// The filled share of a value's bar, 0 to 1.
double compareBarFraction(double value);

// The narrow layout below 720 px holds two riders a page, the wide one four.
bool compareIsNarrow(double width);
int comparePageSize(bool narrow);
int comparePageCount(qsizetype riders, bool narrow);

}  // namespace qor
