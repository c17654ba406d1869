#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

class RiderFilterNotifier;

// The "Filters" sheet of narrower windows: an adaptive sheet (a bottom sheet
// on compact windows, else a 480 px panel) holding the filter panel over the
// riders captured at the call, and "Show N riders" (key
// "peloton-filters-show"), which closes it. Every edit goes straight into
// `filter`, so the list behind the sheet follows each tap; `onSpecialty` is
// the screen's rider type setter (it starts a new search, which changes the
// list behind the sheet, not the counts in it). The sheet follows `filter`'s
// changes from anywhere while open. Completes once the sheet has gone.
QCoro::Task<> showRiderFilterSheet(QWidget* context, RiderFilterNotifier& filter,
                                   std::function<void(std::optional<QString>)> onSpecialty,
                                   QList<PelotonRiderView> views, std::optional<QString> specialty,
                                   QHash<QString, QString> teamNames);

// "Show 1 rider", "Show 12 riders".
QString riderFilterShowText(qsizetype riders);

}  // namespace qor
