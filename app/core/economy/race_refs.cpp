/*
 * Shapes backend answers about races into a name per ledger reference, an entry count per race and
 * the one race to show for a stage. The count parser and the race picker work on JSON the caller
 * has already fetched, so they make no call and hold no state. The name lookup makes its own call
 * and turns a failure into an empty map, which a caller cannot tell from a lookup that found
 * nothing.
 */
#include "app/core/economy/race_refs.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

#include <algorithm>

namespace qor {

namespace {

QJsonObject refsArgs(const QStringList& refs) {
  return QJsonObject{{QStringLiteral("p_refs"), QJsonArray::fromStringList(refs)}};
}

// An answer that is not a list reads as an empty array and gives no names; when a ref comes twice,
// the later row wins.
QHash<QString, QString> namesOf(const QJsonValue& answer) {
  QHash<QString, QString> names;
  for (const QJsonValue& item : answer.toArray()) {
    const QJsonObject row = item.toObject();
    const QJsonValue ref = row.value(u"ref");
    const QJsonValue name = row.value(u"race_name");
    if (ref.isString() && name.isString()) names.insert(ref.toString(), name.toString());
  }
  return names;
}

// Lower sorts first. For division "d1", a league row of "d1" gives 0, a league row of "d2" gives
// 1, and a row of another tier gives 2 even if its division matches. Without a division no row
// gives 0.
int rankOf(const QJsonObject& row, const std::optional<QString>& divisionId) {
  if (row.value(u"tier").toString() != u"league") return 2;
  const QJsonValue division = row.value(u"division_id");
  return divisionId && division.isString() && division.toString() == *divisionId ? 0 : 1;
}

qint64 divisionTierOf(const QJsonObject& row) {
  const QJsonValue embedded = row.value(u"divisions");
  if (!embedded.isObject()) return 99;
  return jsonInteger<qint64>(embedded.toObject().value(u"tier"), OutOfRange::saturate).value_or(99);
}

// The ids are compared as text, so a numeric 10 sorts before 9.
QString idTextOf(const QJsonObject& row) {
  const QJsonValue id = row.value(u"id");
  if (id.isString()) return id.toString();
  return id.toVariant().toString();
}

}  // namespace

QCoro::Task<QHash<QString, QString>> ledgerRaceNames(QStringList refs) {
  if (refs.isEmpty()) co_return QHash<QString, QString>();
  try {
    const QJsonValue answer =
        co_await SupabaseService::client().rpc(QStringLiteral("fn_ledger_race_refs"), refsArgs(refs));
    co_return namesOf(answer);
  } catch (const std::exception& e) {
    log(u"ledgerRaceNames", QStringLiteral("failed: ") + errorText(e));
  }
  co_return QHash<QString, QString>();
}

QHash<QString, qint64> parseEntryCounts(const QJsonValue& answer, const QStringList& raceIds) {
  QHash<QString, qint64> counts;
  for (const QString& id : raceIds) counts.insert(id, 0);
  if (answer.isNull() || answer.isUndefined()) return counts;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_race_entry_counts: expected a list"));
  for (const QJsonValue& item : answer.toArray()) {
    if (!item.isObject()) continue;
    const QJsonObject row = item.toObject();
    const QJsonValue race = row.value(u"race_id");
    if (!race.isString()) continue;
    // Replaces the 0 set above. A count that is no number reads as 0, and a race that was not
    // asked for is added too.
    counts.insert(race.toString(), jsonInteger<qint64>(row.value(u"entries"), OutOfRange::saturate).value_or(0));
  }
  return counts;
}

std::optional<QJsonObject> pickStageRace(const QList<QJsonObject>& rows, const std::optional<QString>& divisionId) {
  if (rows.isEmpty()) return std::nullopt;
  QList<QJsonObject> sorted = rows;
  // Rank decides before tier: for "d1", a league race of "d1" at tier 3 beats one of "d2" at tier
  // 1, but with no division both have rank 1 and tier 1 wins. Rows equal in all three keys keep
  // their incoming order.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const QJsonObject& a, const QJsonObject& b) {
    const int ra = rankOf(a, divisionId), rb = rankOf(b, divisionId);
    if (ra != rb) return ra < rb;
    const qint64 ta = divisionTierOf(a), tb = divisionTierOf(b);
    if (ta != tb) return ta < tb;
    return idTextOf(a) < idTextOf(b);
  });
  return sorted.first();
}

}  // namespace qor
