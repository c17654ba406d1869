#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Race names of ledger references (race ids) through "fn_ledger_race_refs".
// No call for no references; any failure is logged and gives the empty map:
// a ledger without race names is still a ledger.
QCoro::Task<QHash<QString, QString>> ledgerRaceNames(QStringList refs);

// The answer of "fn_race_entry_counts" for the asked races: every asked id
// starts at 0; a null answer leaves them there; an answer that is neither
// null nor a list throws RecordFormatError.
QHash<QString, qint64> parseEntryCounts(const QJsonValue& answer, const QStringList& raceIds);

// The race of a stage that a division rides: a league race of that division
// first, then other league races, then the rest; ties by the embedded
// division's tier (99 without one), then by id. None for no rows.
std::optional<QJsonObject> pickStageRace(const QList<QJsonObject>& rows, const std::optional<QString>& divisionId);

}  // namespace qor
