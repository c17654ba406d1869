#pragma once

#include "app/features/weakest_position/models/weakest_position_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>

namespace qor {

// The report of "fn_team_weakest_position"'s rows: one fit a row
// ("stage_type" text, "covered_count" and "best_form" numbers cut toward
// zero; missing or null give "", 0 and -100), sorted by fit score, lowest
// first, equal scores in the rows' order. A value of the wrong type fails
// with a RecordFormatError.
WeakestPositionReport analyzeWeakestPosition(const QList<QJsonObject>& rows);

// The line the squad-fit panel shows for a failed load: the permission line
// for a "42501" refusal, the generic one for anything else.
QString weakestPositionErrorText(const std::exception_ptr& error);

}  // namespace qor
