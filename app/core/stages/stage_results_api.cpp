#include "app/core/stages/stage_results_api.h"

#include "app/core/stages/stage_results_view.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace qor {

namespace {

// The readers here are strict about JSON kinds and lenient about presence: a
// missing or null value takes its default, while a value of the wrong kind (a
// text "3" where a number belongs, a number where a text belongs) fails the
// whole read with a format error. Numbers are truncated toward zero and
// checked into range.

// A non-blank text, or none; a value that is no text fails the read.
std::optional<QString> textField(const QJsonObject& row, QStringView key) {
  const std::optional<QString> text = strict::optText(row, key);
  if (!text || text->trimmed().isEmpty()) return std::nullopt;
  return text;
}

std::optional<QString> embeddedText(const QJsonObject& row, const QString& relation, const QString& key) {
  if (const std::optional<QJsonObject> embedded = strict::object(row, relation)) return textField(*embedded, key);
  return std::nullopt;
}

// The number of the current column, else of the older one.
std::optional<qint64> intOf(const QJsonObject& row, const char* column, const char* older) {
  if (auto v = strict::optInteger(row, QString::fromLatin1(column))) return v;
  return older ? strict::optInteger(row, QString::fromLatin1(older)) : std::nullopt;
}

// "zp_event_id": a value of any kind, as its text (whole numbers without a
// fraction or exponent).
std::optional<QString> jsonValueText(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      return std::nullopt;
    case QJsonValue::String:
      return v.toString();
    case QJsonValue::Bool:
      return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
      if (const auto whole = jsonInteger(v, OutOfRange::refuse); whole && double(*whole) == v.toDouble())
        return QString::number(*whole);
      return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Array:
      return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
      return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  }
  return std::nullopt;
}

std::optional<bool> optBool(const QJsonObject& row, QStringView key) {
  const QJsonValue v = row.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  return strict::boolean(row, key, false);
}

// Long "in" lists are sent in slices so that no request line grows past what
// proxies accept.
constexpr qsizetype kIdsPerRead = 100;

QCoro::Task<QJsonArray> readByStages(QString table, QString select, QString divisionId, QStringList stageIds,
                                     QStringList key) {
  QJsonArray rows;
  for (qsizetype from = 0; from < stageIds.size(); from += kIdsPerRead) {
    const QStringList slice = stageIds.mid(from, kIdsPerRead);
    const auto query = SupabaseService::client()
                           .from(table)
                           .select(select)
                           .eq(QStringLiteral("division_id"), divisionId)
                           .in(QStringLiteral("after_stage_id"), slice);
    auto pending = readAllRows(query, key);
    const QJsonArray got = co_await std::move(pending);
    for (const QJsonValue& v : got) rows.append(v);
  }
  co_return rows;
}

// A read whose failure leaves its part out: logged, no rows.
QCoro::Task<QJsonArray> quietly(QCoro::Task<QJsonArray> read, QString part) {
  try {
    co_return co_await std::move(read);
  } catch (const std::exception& e) {
    log(u"StagePage", QStringLiteral("results: ") + part + QStringLiteral(" read failed: ") + errorText(e));
  }
  co_return QJsonArray();
}

// One exchange's rows, or none when it failed (logged).
QCoro::Task<std::optional<QJsonArray>> quietRows(backend::RestQuery query, QString part) {
  try {
    const auto answer = co_await query.execute();
    co_return answer.rows();
  } catch (const std::exception& e) {
    log(u"StagePage", QStringLiteral("results: ") + part + QStringLiteral(" read failed: ") + errorText(e));
  }
  co_return std::nullopt;
}

QJsonObject objectRow(const QJsonValue& v) {
  if (!v.isObject()) throw std::runtime_error("stage results: a row that is not an object");
  return v.toObject();
}

}  // namespace

StageResult StageResult::fromMap(const QJsonObject& row) {
  StageResult r;
  r.id = textField(row, u"id");
  r.riderId = strict::text(row, u"rider_id", QString());
  if (auto name = textField(row, u"rider_name"))
    r.riderName = name->trimmed();
  else if (auto embedded = embeddedText(row, QStringLiteral("riders"), QStringLiteral("display_name")))
    r.riderName = embedded->trimmed();
  if (const std::optional<QJsonObject> teams = strict::object(row, u"teams")) {
    r.teamId = textField(*teams, u"id");
    r.teamName = textField(*teams, u"name");
  }
  if (!r.teamId) r.teamId = textField(row, u"team_id");
  if (!r.teamName) r.teamName = textField(row, u"team_name");
  r.finishPosition = intOf(row, "finish_position", "position").value_or(0);
  r.divisionPosition = intOf(row, "division_position", "position");
  r.stagePoints = intOf(row, "stage_points", "points");
  r.finishTimeMs = strict::optInteger(row, u"finish_time_ms");
  if (!r.finishTimeMs) {
    if (const auto seconds = strict::optNumber(row, u"time_seconds");
        seconds && std::isfinite(*seconds) && std::abs(*seconds) < 1e12)
      r.finishTimeMs = std::llround(*seconds * 1000.0);
  }
  r.greenPoints = strict::integer(row, u"green_points");
  r.redPoints = strict::integer(row, u"red_points");
  r.bonusSeconds = strict::integer(row, u"bonus_seconds");
  r.divisionId = textField(row, u"division_id");
  r.teamCounted = optBool(row, u"team_counted");
  return r;
}

QString JerseyHolder::title() const {
  if (jersey == u"yellow") return QStringLiteral("Yellow \u00B7 GC");
  if (jersey == u"green") return QStringLiteral("Green \u00B7 points");
  return QStringLiteral("Red \u00B7 KOM");
}

QCoro::Task<QJsonArray> readAllRows(backend::RestQuery query, QStringList key, qint64 pageSize) {
  backend::RestQuery ordered = query;
  for (const QString& column : key) ordered = ordered.order(column, backend::Order::Asc);
  co_return co_await readAllPages(ordered, pageSize);
}

std::optional<StageDivisionInfo> StageDivisionInfo::fromRow(const QJsonObject& row) {
  // A row without a division is left out; one whose division is no text fails the read.
  const std::optional<QString> id = textField(row, u"division_id");
  if (!id) return std::nullopt;
  StageDivisionInfo info;
  info.divisionId = *id;
  if (const std::optional<QJsonObject> division = strict::object(row, u"divisions")) {
    if (const auto name = textField(*division, u"name")) info.name = *name;
    if (const auto tier = strict::optInteger(*division, u"tier")) info.tier = *tier;
  }
  info.zpCategory = textField(row, u"zp_category");
  info.zwiftEventUrl = textField(row, u"zwift_event_url");
  info.zpEventId = jsonValueText(row.value(QStringLiteral("zp_event_id")));
  return info;
}

QCoro::Task<QList<StageDivisionInfo>> StagePageService::divisions(QString stageId) {
  const auto rows =
      co_await SupabaseService::client()
          .from(QStringLiteral("stage_divisions"))
          .select(QStringLiteral("division_id, zp_category, zp_event_id, zwift_event_url, divisions(name, tier)"))
          .eq(QStringLiteral("stage_id"), stageId)
          .execute();
  QList<StageDivisionInfo> out;
  for (const QJsonValue& v : rows.rows())
    if (const auto info = StageDivisionInfo::fromRow(objectRow(v))) out.append(*info);
  std::stable_sort(out.begin(), out.end(), [](const StageDivisionInfo& a, const StageDivisionInfo& b) {
    return a.tier != b.tier ? a.tier < b.tier : a.name < b.name;
  });
  co_return out;
}

QCoro::Task<bool> StagePageService::hasResults(QString stageId) {
  const auto rows = co_await SupabaseService::client()
                        .from(QStringLiteral("stage_results"))
                        .select(QStringLiteral("stage_id"))
                        .eq(QStringLiteral("stage_id"), stageId)
                        .limit(1)
                        .execute();
  co_return !rows.rows().isEmpty();
}

QCoro::Task<QList<StageResult>> StagePageService::resultRows(QString stageId, std::optional<QString> divisionId) {
  // Whole rows ("*"): the demo and older backends keep the earlier column
  // names, which the row reader also takes.
  auto query = SupabaseService::client()
                   .from(QStringLiteral("stage_results"))
                   .select(QStringLiteral("*, riders(display_name), teams(id, name)"))
                   .eq(QStringLiteral("stage_id"), stageId);
  if (divisionId) query = query.eq(QStringLiteral("division_id"), *divisionId);
  QStringList resultsKey;
  resultsKey << QStringLiteral("id");
  auto resultsRead = readAllRows(query, resultsKey);
  const QJsonArray pages = co_await std::move(resultsRead);
  QList<StageResult> rows;
  for (const QJsonValue& v : pages) rows.append(StageResult::fromMap(objectRow(v)));
  // Pages come by id; the view is by place, rows without one last.
  std::stable_sort(rows.begin(), rows.end(), [&divisionId](const StageResult& a, const StageResult& b) {
    const auto placeOf = [&divisionId](const StageResult& r) -> qint64 {
      if (divisionId) return r.divisionPosition.value_or(std::numeric_limits<qint64>::max());
      return r.finishPosition > 0 ? r.finishPosition : std::numeric_limits<qint64>::max();
    };
    return placeOf(a) < placeOf(b);
  });
  co_return rows;
}

QCoro::Task<StageResultsView> StagePageService::results(Stage stage, std::optional<QString> divisionId,
                                                        std::optional<QString> myTeamId) {
  auto rowsRead = resultRows(stage.id, divisionId);
  const QList<StageResult> rows = co_await std::move(rowsRead);
  StageResultsView view;
  view.results = rows;
  if (!divisionId || !stage.seasonId) co_return view;

  // Started together, both awaited. The rows are what the results cannot
  // stand without; the scoring inputs, the standings and the jerseys are
  // each failure-quiet: a failed read leaves its part at its default (a
  // line-up of 8 and no rule, no team table, no jersey holders) and the rest
  // shows.
  auto seasonRead = quietRows(SupabaseService::client()
                                  .from(QStringLiteral("seasons"))
                                  .select(QStringLiteral("*"))
                                  .eq(QStringLiteral("id"), *stage.seasonId)
                                  .limit(1),
                              QStringLiteral("season"));
  auto stagesRead = quietRows(SupabaseService::client()
                                  .from(QStringLiteral("stages"))
                                  .select(QStringLiteral("*"))
                                  .eq(QStringLiteral("season_id"), *stage.seasonId)
                                  .lte(QStringLiteral("stage_number"), stage.stageNumber)
                                  .order(QStringLiteral("stage_number"), backend::Order::Desc),
                              QStringLiteral("season stages"));
  const std::optional<QJsonArray> seasonRows = co_await std::move(seasonRead);
  const std::optional<QJsonArray> stageRows = co_await std::move(stagesRead);
  if (seasonRows && !seasonRows->isEmpty()) {
    if (const auto most = strict::optInteger(objectRow(seasonRows->first()), u"max_race_lineup"))
      view.maxRaceLineup = *most;
  }
  QList<std::pair<qint64, QString>> numbered;
  for (const QJsonValue& v : stageRows.value_or(QJsonArray())) {
    const QJsonObject row = objectRow(v);
    const auto id = textField(row, u"id");
    if (!id) continue;
    numbered.append({strict::integer(row, u"stage_number"), *id});
    if (*id == stage.id) view.teamScoreRule = textField(row, u"team_score_rule");
  }
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList stageIds;
  for (const auto& [number, id] : numbered) stageIds.append(id);
  // This stage first, then the earlier ones, latest first.
  stageIds.removeAll(stage.id);
  stageIds.prepend(stage.id);
  view.scoringKnown = seasonRows.has_value() && stageRows.has_value();

  const QSet<int> counted = countedRows(rows, view.maxRaceLineup, view.lineupScoring());
  for (int i = 0; i < view.results.size(); ++i) {
    StageResult& r = view.results[i];
    r.teamCounted = r.teamId ? std::optional<bool>(counted.contains(i)) : std::nullopt;
  }

  // One row per stage and team, and per stage, jersey and rider: the page keys.
  // Built without braced lists: their backing arrays trip GCC 12's coroutine frames.
  QStringList standingsKey;
  standingsKey << QStringLiteral("after_stage_id") << QStringLiteral("team_id");
  QStringList jerseysKey;
  jerseysKey << QStringLiteral("after_stage_id") << QStringLiteral("jersey") << QStringLiteral("rider_id");
  const QString standingsTable = QStringLiteral("team_standings");
  // Whole rows: the standings carry the team name as "team_name" here; an
  // embedded "teams" name is read too where a backend sends one.
  const QString standingsSelect = QStringLiteral("*");
  const QString jerseysTable = QStringLiteral("jersey_standings");
  const QString jerseysSelect = QStringLiteral("*, riders(display_name)");
  auto standingsRead = quietly(readByStages(standingsTable, standingsSelect, *divisionId, stageIds, standingsKey),
                               QStringLiteral("team standings"));
  auto jerseysRead =
      quietly(readByStages(jerseysTable, jerseysSelect, *divisionId, stageIds, jerseysKey), QStringLiteral("jerseys"));
  const QJsonArray standingRows = co_await std::move(standingsRead);
  const QJsonArray jerseyRows = co_await std::move(jerseysRead);

  QHash<QString, StandingsSnapshot> byStage;
  for (const QJsonValue& v : standingRows) {
    const QJsonObject row = objectRow(v);
    const auto team = textField(row, u"team_id");
    const auto after = textField(row, u"after_stage_id");
    if (!team || !after) continue;
    StandingsEntry entry;
    entry.teamName = embeddedText(row, QStringLiteral("teams"), QStringLiteral("name"));
    if (!entry.teamName) entry.teamName = textField(row, u"team_name");
    entry.position = strict::optInteger(row, u"position");
    entry.totalPoints = strict::optInteger(row, u"total_points");
    byStage[*after].insert(*team, entry);
  }
  std::optional<QString> previousStage;
  for (qsizetype i = 1; i < stageIds.size(); ++i)
    if (!byStage.value(stageIds[i]).isEmpty()) {
      previousStage = stageIds[i];
      break;
    }
  const StandingsSnapshot current = byStage.value(stage.id);
  const StandingsSnapshot previous = previousStage ? byStage.value(*previousStage) : StandingsSnapshot();

  QJsonArray stageJerseys;
  GcPlaces currentGc, previousGc;
  for (const QJsonValue& v : jerseyRows) {
    const QJsonObject row = objectRow(v);
    const QString after = strict::text(row, u"after_stage_id", QString());
    if (after == stage.id) stageJerseys.append(row);
    const QJsonValue rider = row.value(QStringLiteral("rider_id"));
    const auto position = strict::optInteger(row, u"position");
    if (row.value(QStringLiteral("jersey")).toString() != u"yellow" || !rider.isString() || !position) continue;
    if (after == stage.id)
      currentGc.insert(rider.toString(), *position);
    else if (previousStage && after == *previousStage)
      previousGc.insert(rider.toString(), *position);
  }
  view.jerseys = jerseyHolders(stageJerseys);
  view.teamTable = teamStageTable(current, previous, view.maxRaceLineup, view.lineupScoring(), view.results);
  if (myTeamId) view.gcImpact = gcImpact(current, previous, currentGc, previousGc, view.results, *myTeamId);
  co_return view;
}

}  // namespace qor
