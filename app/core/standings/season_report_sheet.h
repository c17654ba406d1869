#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace qor {

// The team's season objectives report for one season in a sheet: a seam the
// team blocks area installs. Until it does, past seasons open nothing.
using SeasonReportSheetShow =
    std::function<QCoro::Task<>(QWidget* context, QString seasonId, QString seasonName, QString teamId)>;
SeasonReportSheetShow& seasonReportSheet();

}  // namespace qor
