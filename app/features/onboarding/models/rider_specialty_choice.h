#pragma once

#include <QList>
#include <QString>

namespace qor {

// One answer to "What kind of rider are you?": the word stored in the riders
// table, and what the card shows.
struct RiderSpecialtyChoice {
  QString key;
  QString label;
  QString description;

  // The seven choices in the order the page lists them.
  static const QList<RiderSpecialtyChoice>& all();

  bool operator==(const RiderSpecialtyChoice&) const = default;
};

}  // namespace qor
