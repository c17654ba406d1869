#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The rider of the season.
struct SeasonMvp {
  QString riderId;
  QString displayName;
  int points = 0;

  bool operator==(const SeasonMvp&) const = default;
};

// What the rider-of-the-season rule reads of a jersey standings row.
struct SeasonMvpRow {
  QString riderId;
  QString displayName;
  int position = 0;
};

// The rider of the season from the final jersey standings: 5, 3 and 1 points
// for positions 1, 2 and 3 of each list; ties go to the better GC position
// (riders without one last), then to the lower rider id. The GC list is
// tallied first, then the third list, then the second, a later list's
// display name overwriting an earlier one. Nothing when nobody scored.
std::optional<SeasonMvp> seasonRiderOfTheSeason(const QList<SeasonMvpRow>& gc, const QList<SeasonMvpRow>& second,
                                                const QList<SeasonMvpRow>& third);

// The same for any row type with riderId, displayName and position (the
// league's JerseyStandingRow).
template <class Row>
std::optional<SeasonMvp> seasonRiderOfTheSeason(const QList<Row>& gc, const QList<Row>& second,
                                                const QList<Row>& third) {
  const auto convert = [](const QList<Row>& rows) {
    QList<SeasonMvpRow> out;
    out.reserve(rows.size());
    for (const Row& r : rows) out.append({r.riderId, r.displayName, static_cast<int>(r.position)});
    return out;
  };
  return seasonRiderOfTheSeason(convert(gc), convert(second), convert(third));
}

}  // namespace qor
