#pragma once

#include "lib/base/clock.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The team table's motion as it stands. The screen builds a new table for
// every load, so it keeps this beside its other view choices and hands it
// to each new table, which goes on from what the one before showed: rows
// slide from where they were painted, the zone glow starts when the order
// changed, and points count on from the total shown. It belongs to one
// division and carries over only while the table that last used it is on
// view (a table built after a tab switch or a hidden reload starts still).
// All times are the app clock's monotonic ones.
struct StandingsTableMotion {
  // A value eased from `from` to `to` with the standard curve.
  struct Tween {
    double from = 0;
    double to = 0;
    Micros start{0};
    Micros duration{0};
    double at(Micros now) const;
    Micros end() const { return start + duration; }
  };
  // The mark of a change of a team's points: the difference, when it first
  // showed, and whether it pops in and settles with motion.
  struct Mark {
    int change = 0;
    Micros start{0};
    bool animated = true;
  };

  QString scope;           // the rows' division ("teams:" and its id) that the rest belongs to
  QPointer<QWidget> shownBy;  // the table that used it last
  QString order;           // the team ids of the rows given, joined with "|"
  QHash<QString, Tween> tops;    // per team: its top in the table area
  QHash<QString, Tween> points;  // per team: the points shown
  QHash<QString, Mark> marks;    // per team: the last change of its points
  std::optional<Micros> glowStart;

  // Everything settles at once (a table that starts still).
  void forget();
};

}  // namespace qor
