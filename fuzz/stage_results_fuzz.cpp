// A stage's result rows, divisions, standings, jerseys, route and stage row as
// a broken backend would send them, then the results view built from them
// (counted riders, the team table, the jersey holders, the GC impact). A
// reader may refuse a row (RecordFormatError); nothing may crash, overflow or
// cast out of range, and a ZwiftPower link carries digits only.

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_results_api.h"
#include "app/core/stages/stage_results_view.h"
#include "app/core/utils/record_format_error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/guarded_read.h"
#include "lib/base/checked_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

using namespace qor;

using fuzz::guarded;

void checkZwiftPower(const std::optional<QUrl>& url) {
  if (!url) return;
  static const QRegularExpression digits(QStringLiteral("\\A[0-9]+\\z"));
  QOR_FUZZ_CHECK(digits.match(QUrlQuery(*url).queryItemValue(QStringLiteral("zid"))).hasMatch());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
  QJsonArray rows = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
  QList<StageResult> results;
  StandingsSnapshot current, previous;
  GcPlaces currentGc, previousGc;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QJsonObject row = rows[i].toObject();
    guarded([&] { results.append(StageResult::fromMap(row)); });
    guarded([&] {
      if (const auto info = StageDivisionInfo::fromRow(row)) {
        (void)info->zwiftEventUri();
        checkZwiftPower(info->zwiftPowerUri());
        checkZwiftPower(info->zwiftPowerUri(QStringLiteral("12")));
      }
    });
    guarded([&] { (void)RouteFacts::fromRow(row).profilePoints(); });
    guarded([&] {
      if (const auto stage = Stage::fromJson(row)) QOR_FUZZ_CHECK(stage->laps >= 1 && stage->laps <= kMostLaps);
    });
    // Every row also stands in for a standings and a yellow-jersey entry.
    const QString team = row.value(QStringLiteral("team_id")).toString();
    StandingsEntry entry;
    if (const QJsonValue p = row.value(QStringLiteral("position")); p.isDouble())
      entry.position = jsonInteger(p, OutOfRange::saturate);
    if (const QJsonValue t = row.value(QStringLiteral("total_points")); t.isDouble())
      entry.totalPoints = jsonInteger(t, OutOfRange::saturate);
    (i % 2 ? previous : current).insert(team, entry);
    if (entry.position)
      (i % 2 ? previousGc : currentGc).insert(row.value(QStringLiteral("rider_id")).toString(), *entry.position);
  }
  const qint64 lineupSize = size ? qint64(data[0]) - 100 : 8;
  for (const bool rule : {false, true}) {
    (void)countedRows(results, lineupSize, rule);
    (void)teamStageTable(current, previous, lineupSize, rule, results);
  }
  (void)jerseyHolders(rows);
  const QString myTeam = results.isEmpty() ? QString() : results.first().teamId.value_or(QString());
  const GcImpact impact = gcImpact(current, previous, currentGc, previousGc, results, myTeam);
  (void)placesLabel(impact.placesMoved);
  for (const RiderGcChange& change : impact.riders) (void)placesLabel(change.placesMoved);
  return 0;
}
