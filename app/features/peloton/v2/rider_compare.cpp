/*
 * Turns the facts of the compared riders into table rows, best marks and short sentences, and
 * works out the paging. compareRows reads each fact through a small getter that yields no value
 * when the fact is missing or unusable, and bestOf then picks a winner from a finished row.
 * compareInShort skips the rows and ranks the riders itself with top, using the same kind of
 * getters. Values stay in rider order throughout, so an index into a row is also an index into the
 * rider list. The functions share no changing state and can be called in any order.
 */
#include "app/features/peloton/v2/rider_compare.h"

#include "app/core/utils/formatters.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The position of a letter is its rank, from D at 0 to A at 3, so categories compare as numbers
// and a higher one is better. compareRows uses the same string to turn the rank back into a
// letter.
const QString kCategories = QStringLiteral("DCBA");

// NaN and infinities become "no value" here. A NaN that got through would compare false with
// everything and upset the sorting and the tie checks further down.
std::optional<double> finite(std::optional<double> v) {
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Qt's default number format drops trailing zeros and keeps six significant digits: 81 stays "81",
// 12.5 stays "12.5", but 1234567 turns into "1.23457e+06".
QString plain(double v) {
  return QString::number(v);
}

// Only the first character counts, and its case matters: "A+" ranks 3 just like "A", while "b" or
// "E" gives no value.
std::optional<double> categoryValue(const RiderCompareFacts& r) {
  if (!r.category || r.category->isEmpty()) return std::nullopt;
  const qsizetype at = kCategories.indexOf(r.category->at(0));
  if (at < 0) return std::nullopt;
  return static_cast<double>(at);
}

// A value below 1 is no value: the market has not priced the rider.
std::optional<double> marketValue(const RiderCompareFacts& r) {
  // finite has to run first, because NaN < 1 is false and a NaN would pass the next check as a
  // price.
  const std::optional<double> v = finite(r.marketValue);
  if (!v || *v < 1) return std::nullopt;
  return v;
}

// Riders without a value still get an empty slot; leaving them out would shift later values onto
// the wrong rider.
template <class Value>
QList<std::optional<double>> valuesOf(const QList<RiderCompareFacts>& riders, Value value) {
  QList<std::optional<double>> values;
  for (const RiderCompareFacts& r : riders) values.append(value(r));
  return values;
}

const QStringList& attrCodes() {
  static const QStringList kCodes = {QStringLiteral("SPR"), QStringLiteral("CLM"), QStringLiteral("TT"),
                                     QStringLiteral("END"), QStringLiteral("ACC"), QStringLiteral("REC"),
                                     QStringLiteral("DSC")};
  return kCodes;
}

std::optional<double> attrOf(const RiderCompareFacts& r, const QString& code) {
  const auto it = r.attrs.constFind(code);
  if (it == r.attrs.cend()) return std::nullopt;
  return finite(*it);
}

// The rider ranked first by `value`, with that value; none with fewer than
// two values or a shared first place. The value is the top rider's own: two
// compared riders may share a display name.
struct Top {
  QString name;
  double value = 0;
};

template <class Value>
std::optional<Top> top(const QList<RiderCompareFacts>& riders, Value value, bool lowest) {
  QList<Top> ranked;
  for (const RiderCompareFacts& r : riders) {
    if (const std::optional<double> v = value(r)) ranked.append({r.displayName, *v});
  }
  // A superlative needs someone to beat, so a lone value gives no winner.
  if (ranked.size() < 2) return std::nullopt;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [lowest](const Top& a, const Top& b) { return lowest ? a.value < b.value : a.value > b.value; });
  // After sorting, a shared first place can only show in the first two entries: 81, 81, 70 has no
  // winner, while 81, 70, 70 has one.
  if (ranked[0].value == ranked[1].value) return std::nullopt;
  return ranked[0];
}

}  // namespace

// An index out of range reads as a missing value, so callers need no bounds check of their own. A
// row without a format function falls back to plain.
QString CompareRow::textAt(qsizetype index) const {
  if (index < 0 || index >= values.size() || !values[index]) return QStringLiteral("\u2014");
  return format ? format(*values[index]) : plain(*values[index]);
}

// Values are read right away and stored as numbers; the format function runs only when textAt is
// asked for a cell. The last two fields of each row say whether higher is better and whether a bar
// is drawn.
QList<CompareRow> compareRows(const QList<RiderCompareFacts>& riders) {
  QList<CompareRow> rows;
  rows.append({QStringLiteral("Category"), valuesOf(riders, categoryValue),
               [](double v) {
                 const int i = static_cast<int>(v);
                 return i >= 0 && i < kCategories.size() ? QString(kCategories.at(i)) : QStringLiteral("\u2014");
               },
               true, false});
  rows.append({QStringLiteral("vELO"), valuesOf(riders, [](const RiderCompareFacts& r) { return finite(r.velo); }),
               plain, true, false});
  rows.append({QStringLiteral("ZRS"),
               valuesOf(riders,
                        [](const RiderCompareFacts& r) -> std::optional<double> {
                          const std::optional<double> z = finite(r.zrs);
                          if (!z) return std::nullopt;
                          // Rounding happens before the comparison, so the best mark agrees with
                          // the text: 612.4 and 611.6 both show as 612 and count as a tie.
                          return std::round(*z);
                        }),
               plain, true, false});
  // Lower is better for age and for value, so the mark goes to the youngest and to the cheapest
  // rider.
  rows.append({QStringLiteral("Age"), valuesOf(riders, [](const RiderCompareFacts& r) { return finite(r.age); }), plain,
               false, false});
  rows.append({QStringLiteral("Value"), valuesOf(riders, marketValue), [](double v) { return formatCreditsCompact(v); },
               false, false});
  rows.append({QStringLiteral("Wins (season)"),
               valuesOf(riders, [](const RiderCompareFacts& r) { return finite(r.stageWins); }), plain, true, false});
  for (const QString& code : attrCodes()) {
    // Capturing the code by reference works because valuesOf calls the getter at once and does not
    // keep it.
    rows.append(
        {code, valuesOf(riders, [&code](const RiderCompareFacts& r) { return attrOf(r, code); }), plain, true, true});
  }
  return rows;
}

// The first pass finds the best value and counts the values present, the second looks for its
// holder. Exact equality is enough, since best is a copy of one of the values. With 3, 3, 1 the
// second match ends the search without a winner.
std::optional<qsizetype> bestOf(const CompareRow& row) {
  std::optional<double> best;
  int present = 0;
  for (const std::optional<double>& v : row.values) {
    if (!v) continue;
    ++present;
    if (!best || (row.higherIsBetter ? *v > *best : *v < *best)) best = *v;
  }
  if (present < 2) return std::nullopt;
  std::optional<qsizetype> index;
  for (qsizetype i = 0; i < row.values.size(); ++i) {
    if (row.values[i] && *row.values[i] == *best) {
      if (index) return std::nullopt;
      index = i;
    }
  }
  return index;
}

// A line whose winner is missing or tied is left out, so the list may be short or empty.
QStringList compareInShort(const QList<RiderCompareFacts>& riders) {
  QStringList lines;
  const std::pair<const char*, const char*> kBest[] = {
      {"CLM", "climber"}, {"SPR", "sprinter"}, {"TT", "time-trialist"}};
  for (const auto& [codeText, word] : kBest) {
    const QString code = QString::fromLatin1(codeText);
    if (const std::optional<Top> best = top(
            riders, [&code](const RiderCompareFacts& r) { return attrOf(r, code); }, false)) {
      // Passing all texts in one arg call fills the places in a single pass, so a "%3" inside a
      // rider's name is left as it is.
      lines.append(
          QStringLiteral("Best %1: %2 (%3 %4)").arg(QString::fromLatin1(word), best->name, code, plain(best->value)));
    }
  }
  if (const std::optional<Top> youngest = top(
          riders, [](const RiderCompareFacts& r) { return finite(r.age); }, true)) {
    lines.append(QStringLiteral("Youngest: %1 (%2)").arg(youngest->name, plain(youngest->value)));
  }
  const auto wins = [](const RiderCompareFacts& r) { return finite(r.stageWins); };
  // The lead must also be above zero to be worth a line.
  if (const std::optional<Top> most = top(riders, wins, false); most && most->value > 0) {
    lines.append(QStringLiteral("Most wins: %1 (%2)").arg(most->name, plain(most->value)));
  }
  if (const std::optional<Top> cheapest = top(riders, marketValue, true)) {
    lines.append(
        QStringLiteral("Lowest value: %1 (%2, estimated)").arg(cheapest->name, formatCreditsCompact(cheapest->value)));
  }
  QStringList free;
  // This line needs no second rider to compare with: one rider without a team is enough.
  for (const RiderCompareFacts& r : riders) {
    if (!r.hasTeam) free.append(r.displayName);
  }
  if (!free.isEmpty()) lines.append(QStringLiteral("Free to sign now: ") + free.join(QStringLiteral(", ")));
  return lines;
}

double compareBarFraction(double value) {
  // std::clamp would hand a NaN back unchanged, so it is caught first. After that 81 gives 0.81,
  // 120 gives 1 and -5 gives 0.
  if (!std::isfinite(value)) return 0;
  return std::clamp(value / 100.0, 0.0, 1.0);
}

bool compareIsNarrow(double width) {
  return width < 720;
}

int comparePageSize(bool narrow) {
  return narrow ? 2 : 4;
}

int comparePageCount(qsizetype riders, bool narrow) {
  const int size = comparePageSize(narrow);
  // Adding size - 1 rounds the division up: 3 riders on narrow pages give (3 + 1) / 2 = 2 pages.
  // No riders give 0 pages, which callers must allow for when they clamp a page number.
  return static_cast<int>((riders + size - 1) / size);
}

}  // namespace qor
