/*
 * Holds the fixed table of divisions and finds names in it by tier.
 */
#include "app/core/utils/divisions.h"

namespace qor {

const QList<QorDivision>& qorDivisions() {
  static const QList<QorDivision> list = {
      {QStringLiteral("World Tour"), 1}, {QStringLiteral("Pro Tour"), 2}, {QStringLiteral("Continental"), 3},
      {QStringLiteral("A"), 4},          {QStringLiteral("B"), 5},        {QStringLiteral("C"), 6},
      {QStringLiteral("D"), 7},
  };
  return list;
}

QString qorDivisionName(int tier) {
  for (const auto& d : qorDivisions())
    if (d.tier == tier) return d.name;
  // A tier outside the table still gets a label: 9 gives "Division 9".
  return QStringLiteral("Division ") + QString::number(tier);
}

}  // namespace qor
