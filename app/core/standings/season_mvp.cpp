/*
 * Sums podium points per rider over three standings lists, then sorts the tallies so the winner
 * stands first. A hash from rider id to index lets a rider found in several lists share one tally.
 */
#include "app/core/standings/season_mvp.h"

#include <QHash>

#include <algorithm>

namespace qor {

namespace {

struct Tally {
  QString riderId;
  QString displayName;
  int points = 0;
  std::optional<int> gcPosition;
};

int pointsFor(int position) {
  switch (position) {
    case 1:
      return 5;
    case 2:
      return 3;
    case 3:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

std::optional<SeasonMvp> seasonRiderOfTheSeason(const QList<SeasonMvpRow>& gc, const QList<SeasonMvpRow>& second,
                                                const QList<SeasonMvpRow>& third) {
  QList<Tally> tallies;
  QHash<QString, qsizetype> indexOf;
  const auto tally = [&](const QList<SeasonMvpRow>& rows, bool isGc) {
    for (const auto& row : rows) {
      auto it = indexOf.constFind(row.riderId);
      if (it == indexOf.constEnd()) {
        // The size before the append is the index the new tally is about to get, so the insert
        // must come first.
        it = indexOf.insert(row.riderId, tallies.size());
        tallies.append({row.riderId, {}, 0, std::nullopt});
      }
      Tally& t = tallies[*it];
      t.points += pointsFor(row.position);
      t.displayName = row.displayName;
      if (isGc) t.gcPosition = row.position;
    }
  };
  tally(gc, true);
  tally(third, false);
  tally(second, false);

  // This also catches three empty lists, so first() below has an element to return.
  if (std::none_of(tallies.begin(), tallies.end(), [](const Tally& t) { return t.points > 0; })) return std::nullopt;

  std::sort(tallies.begin(), tallies.end(), [](const Tally& a, const Tally& b) {
    if (a.points != b.points) return a.points > b.points;
    // First in GC and third in another list gives 5 + 1 = 6, second in two lists gives 3 + 3 = 6;
    // GC position 1 then beats 2.
    if (a.gcPosition.has_value() != b.gcPosition.has_value()) return a.gcPosition.has_value();
    if (a.gcPosition && *a.gcPosition != *b.gcPosition) return *a.gcPosition < *b.gcPosition;
    return a.riderId < b.riderId;
  });
  const Tally& top = tallies.first();
  return SeasonMvp{top.riderId, top.displayName, top.points};
}

}  // namespace qor
