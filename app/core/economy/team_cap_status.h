#pragma once

#include <QtGlobal>

#include <optional>

namespace qor {

// A team's salary cap and the salary committed to its roster, in credits.
// No cap means the team's division has none.
struct TeamCapStatus {
  std::optional<qint64> cap;
  qint64 committed = 0;

  bool operator==(const TeamCapStatus&) const = default;
};

}  // namespace qor
