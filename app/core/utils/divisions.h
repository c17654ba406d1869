#pragma once

#include <QList>
#include <QString>

namespace qor {

// One tier of the league's divisions.
struct QorDivision {
  QString name;
  int tier = 0;

  bool operator==(const QorDivision&) const = default;
};

// World Tour (1), Pro Tour, Continental, A, B, C, D (7), in tier order.
const QList<QorDivision>& qorDivisions();

// The tier's name; "Division " and the number for any other tier.
QString qorDivisionName(int tier);

}  // namespace qor
