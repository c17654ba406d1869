#pragma once

#include "lib/base/notifier.h"

class QDate;

namespace qor {

// The season look of the app.
enum class QorSeason { winter, spring, summer, autumn };

// Months 1-3 winter, 4-6 spring, 7-9 summer, 10-12 autumn.
QorSeason qorSeasonOf(const QDate& date);
// The season of today's local date (qor::clock()).
QorSeason qorAutoSeason();

// The season look, fixed to qorAutoSeason() when first read; it stays for the
// life of the process, even across a change of month.
ValueNotifier<QorSeason>& qorSeasonNotifier();

}  // namespace qor
