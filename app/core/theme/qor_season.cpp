/*
 * Sorts dates into four seasons of three months and keeps the one found at first use in a
 * process-wide notifier.
 */
#include "app/core/theme/qor_season.h"

#include "lib/base/clock.h"

#include <QDate>

namespace qor {

QorSeason qorSeasonOf(const QDate& date) {
  // An invalid date has month 0 and so counts as winter.
  const int month = date.month();
  if (month <= 3) return QorSeason::winter;
  if (month <= 6) return QorSeason::spring;
  if (month <= 9) return QorSeason::summer;
  return QorSeason::autumn;
}

QorSeason qorAutoSeason() {
  return qorSeasonOf(clock().nowDateTime().toLocalTime().date());
}

ValueNotifier<QorSeason>& qorSeasonNotifier() {
  static ValueNotifier<QorSeason> notifier(qorAutoSeason());
  return notifier;
}

}  // namespace qor
