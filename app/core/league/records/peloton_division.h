#pragma once

#include <QString>

namespace qor {

// One division group of the peloton directory.
struct PelotonDivision {
  QString name;
  int tier = 0;

  bool operator==(const PelotonDivision&) const = default;
};

}  // namespace qor
