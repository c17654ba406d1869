#include "app/core/stages/stage_results_api.h"

#include "app/core/services/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "lib/base/checked_number.h"
#include "lib/base/log.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <limits>
#include <cmath>

namespace qor {

namespace {

std::optional<QString> embeddedText(const QJsonObject& row, const QString& relation, const QString& key) {
  return readNonBlankString(row.value(relation).toObject().value(key));
}

StageResult resultFrom(const QJsonObject& row) {
  StageResult r;
  r.riderId = row.value(QStringLiteral("rider_id")).toString();
  if (auto name = readNonBlankString(row.value(QStringLiteral("rider_name"))))
    r.riderName = *name;
  else if (auto embedded = embeddedText(row, QStringLiteral("riders"), QStringLiteral("display_name")))
    r.riderName = *embedded;
  r.teamId = readNonBlankString(row.value(QStringLiteral("team_id")));
  r.teamName = readNonBlankString(row.value(QStringLiteral("team_name")));
  if (!r.teamName) r.teamName = embeddedText(row, QStringLiteral("teams"), QStringLiteral("name"));
  r.divisionPosition = readIntLoose(row.value(QStringLiteral("division_position")));
  if (!r.divisionPosition) r.divisionPosition = readIntLoose(row.value(QStringLiteral("position")));
  r.finishPosition = readIntLoose(row.value(QStringLiteral("position"))).value_or(0);
  r.stagePoints = readIntLoose(row.value(QStringLiteral("points")));
  r.finishTimeMs = readIntLoose(row.value(QStringLiteral("finish_time_ms")));
  if (const QJsonValue counted = row.value(QStringLiteral("team_counted")); counted.isBool())
    r.teamCounted = counted.toBool();
  if (!r.finishTimeMs) {
    if (const auto seconds = readDouble(row.value(QStringLiteral("time_seconds")));
        seconds && std::isfinite(*seconds) && std::abs(*seconds) < 1e12)
      r.finishTimeMs = std::llround(*seconds * 1000.0);
  }
  return r;
}

}  // namespace

QList<TeamStageRow> teamStageTableFrom(const QJsonArray& standingsRows, const QString& stageId,
                                       const QList<StageResult>& results) {
  struct Standing {
    QString teamId;
    QString teamName;
    std::optional<qint64> place;
    std::optional<qint64> points;
  };
  QList<Standing> current;
  std::optional<qint64> currentNumber;
  QHash<qint64, QHash<QString, qint64>> earlierPlaces;  // stage number -> team -> place
  for (const QJsonValue& v : standingsRows) {
    const QJsonObject row = v.toObject();
    const auto team = readNonBlankString(row.value(QStringLiteral("team_id")));
    if (!team) continue;
    const auto place = readIntLoose(row.value(QStringLiteral("position")));
    const auto number = readIntLoose(row.value(QStringLiteral("stage_number")));
    if (row.value(QStringLiteral("after_stage_id")).toString() == stageId) {
      currentNumber = number;
      current.append({*team, readNonBlankString(row.value(QStringLiteral("team_name"))).value_or(QStringLiteral("Team")),
                      place, readIntLoose(row.value(QStringLiteral("total_points")))});
    } else if (number && place) {
      earlierPlaces[*number].insert(*team, *place);
    }
  }
  // The latest stage before this one that has standings.
  std::optional<qint64> previous;
  for (auto it = earlierPlaces.cbegin(); it != earlierPlaces.cend(); ++it)
    if ((!currentNumber || it.key() < *currentNumber) && (!previous || it.key() > *previous)) previous = it.key();
  QHash<QString, qint64> stagePoints;
  for (const StageResult& r : results)
    if (r.teamId && r.stagePoints) stagePoints[*r.teamId] = saturatingAdd(stagePoints.value(*r.teamId), *r.stagePoints);
  QList<TeamStageRow> out;
  for (const Standing& s : current) {
    TeamStageRow row;
    row.teamId = s.teamId;
    row.teamName = s.teamName;
    row.stagePoints = stagePoints.value(s.teamId, 0);
    row.place = s.place;
    row.points = s.points;
    if (previous && s.place) {
      const auto& before = earlierPlaces[*previous];
      if (before.contains(s.teamId)) row.placesGained = saturatingSub(before.value(s.teamId), *s.place);
    }
    out.append(row);
  }
  std::stable_sort(out.begin(), out.end(), [](const TeamStageRow& a, const TeamStageRow& b) {
    return a.place.value_or(std::numeric_limits<qint64>::max()) < b.place.value_or(std::numeric_limits<qint64>::max());
  });
  return out;
}

std::optional<StageDivisionInfo> StageDivisionInfo::fromRow(const QJsonObject& row) {
  const QJsonValue id = row.value(QStringLiteral("division_id"));
  if (!id.isString() || id.toString().isEmpty()) return std::nullopt;
  StageDivisionInfo info;
  info.divisionId = id.toString();
  const QJsonObject division = row.value(QStringLiteral("divisions")).toObject();
  if (const auto name = readNonBlankString(division.value(QStringLiteral("name")))) info.name = *name;
  if (const auto tier = readIntLoose(division.value(QStringLiteral("tier")))) info.tier = *tier;
  return info;
}

QCoro::Task<QList<StageDivisionInfo>> StagePageService::divisions(QString stageId) {
  const auto rows = co_await SupabaseService::client()
                        .from(QStringLiteral("stage_divisions"))
                        .select(QStringLiteral("division_id, divisions(name, tier)"))
                        .eq(QStringLiteral("stage_id"), stageId)
                        .execute();
  QList<StageDivisionInfo> out;
  for (const QJsonValue& v : rows.rows())
    if (const auto info = StageDivisionInfo::fromRow(v.toObject())) out.append(*info);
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

QCoro::Task<StageResultsView> StagePageService::results(Stage stage, std::optional<QString> divisionId,
                                                        std::optional<QString> /*teamId*/) {
  auto query = SupabaseService::client()
                   .from(QStringLiteral("stage_results"))
                   .select(QStringLiteral("*, riders(display_name), teams(name)"))
                   .eq(QStringLiteral("stage_id"), stage.id);
  if (divisionId) query = query.eq(QStringLiteral("division_id"), *divisionId).order(QStringLiteral("position"), backend::Order::Asc);
  const auto rows = co_await query.execute();
  StageResultsView view;
  for (const QJsonValue& v : rows.rows())
    if (v.isObject()) view.results.append(resultFrom(v.toObject()));
  if (divisionId) {
    std::stable_sort(view.results.begin(), view.results.end(), [](const StageResult& a, const StageResult& b) {
      return a.divisionPosition.value_or(std::numeric_limits<qint64>::max()) <
             b.divisionPosition.value_or(std::numeric_limits<qint64>::max());
    });
  }
  if (!divisionId || !stage.seasonId) co_return view;

  // How the team's score counts: the stage's rule and the season's line-up
  // size. Whole rows, so a backend without the newer columns reads as their
  // defaults; a failed read leaves the rule unknown rather than failing the
  // results the other pages show.
  try {
    const auto ruleRows = co_await SupabaseService::client()
                              .from(QStringLiteral("stages"))
                              .select(QStringLiteral("*"))
                              .eq(QStringLiteral("id"), stage.id)
                              .execute();
    const auto seasonRows = co_await SupabaseService::client()
                                .from(QStringLiteral("seasons"))
                                .select(QStringLiteral("*"))
                                .eq(QStringLiteral("id"), *stage.seasonId)
                                .execute();
    if (!ruleRows.rows().isEmpty())
      view.teamScoreRule =
          readNonBlankString(ruleRows.rows().first().toObject().value(QStringLiteral("team_score_rule")));
    if (!seasonRows.rows().isEmpty()) {
      if (const auto most = readIntLoose(seasonRows.rows().first().toObject().value(QStringLiteral("max_race_lineup")));
          most && *most > 0)
        view.maxRaceLineup = *most;
    }
    view.scoringKnown = true;
  } catch (const std::exception& e) {
    qor::log(QStringLiteral("StagePage"), QStringLiteral("team score rule: ") + QString::fromUtf8(e.what()));
  }

  const auto jerseyRows = co_await SupabaseService::client()
                              .from(QStringLiteral("jersey_standings"))
                              .select(QStringLiteral("*, riders(display_name)"))
                              .eq(QStringLiteral("after_stage_id"), stage.id)
                              .eq(QStringLiteral("division_id"), *divisionId)
                              .eq(QStringLiteral("position"), 1)
                              .execute();
  for (const QString& jersey : {QStringLiteral("yellow"), QStringLiteral("green"), QStringLiteral("red")}) {
    for (const QJsonValue& v : jerseyRows.rows()) {
      const QJsonObject row = v.toObject();
      if (row.value(QStringLiteral("jersey")).toString() != jersey) continue;
      JerseyHolder holder;
      holder.jersey = jersey;
      holder.riderId = readNonBlankString(row.value(QStringLiteral("rider_id")));
      if (auto name = readNonBlankString(row.value(QStringLiteral("display_name"))))
        holder.displayName = *name;
      else if (auto embedded = embeddedText(row, QStringLiteral("riders"), QStringLiteral("display_name")))
        holder.displayName = *embedded;
      view.jerseys.append(holder);
      break;
    }
  }

  const auto standingRows = co_await SupabaseService::client()
                                .from(QStringLiteral("team_standings"))
                                .select(QStringLiteral("team_id, team_name, position, total_points, stage_number, after_stage_id"))
                                .eq(QStringLiteral("season_id"), *stage.seasonId)
                                .eq(QStringLiteral("division_id"), *divisionId)
                                .lte(QStringLiteral("stage_number"), stage.stageNumber)
                                .execute();
  view.teamTable = teamStageTableFrom(standingRows.rows(), stage.id, view.results);
  co_return view;
}

}  // namespace qor
