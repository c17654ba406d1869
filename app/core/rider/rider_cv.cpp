#include "app/core/rider/rider_cv.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

std::optional<CvStageResult> resultFrom(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  CvStageResult r;
  r.stageId = o.value("stage_id").toString();
  r.stageNumber = readIntLoose(o.value("stage_number"));
  r.name = readNonBlankString(o.value("name"));
  r.raceDate = readLocalDateTime(o.value("race_date"));
  r.division = readNonBlankString(o.value("division"));
  r.divisionPosition = readIntLoose(o.value("division_position"));
  r.finishPosition = readIntLoose(o.value("finish_position"));
  r.points = readIntLoose(o.value("points"));
  for (const QJsonValue& j : o.value("jerseys").toArray())
    if (j.isString()) r.jerseys << j.toString();
  return r;
}

}  // namespace

QString CvMilestone::label() const {
  if (key == QLatin1String("first_race_completed")) return QStringLiteral("First race");
  if (key == QLatin1String("ten_races_completed")) return QStringLiteral("10 races");
  QString text = key;
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  text = text.trimmed();
  if (text.isEmpty()) return QStringLiteral("Milestone");
  text[0] = text[0].toUpper();
  return text;
}

std::optional<RiderCv> RiderCv::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject o = answer.toObject();
  RiderCv cv;
  for (const QJsonValue& m : o.value("milestones").toArray()) {
    if (!m.isObject() || !m.toObject().value("key").isString()) continue;
    cv.milestones.append(CvMilestone{m.toObject().value("key").toString(),
                                     readLocalDateTime(m.toObject().value("achieved_at"))});
  }
  cv.totalStages = std::max<qint64>(0, readIntLoose(o.value("totals").toObject().value("stages")).value_or(0));
  for (const QJsonValue& s : o.value("league").toArray()) {
    CvLeagueSeason season;
    for (const QJsonValue& r : s.toObject().value("results").toArray())
      if (auto result = resultFrom(r)) season.results.append(*result);
    cv.league.append(season);
  }
  if (o.value("training").isObject()) {
    CvTraining training;
    for (const QJsonValue& d : o.value("training").toObject().value("days").toArray()) {
      const QJsonObject day = d.toObject();
      const std::optional<QDateTime> when = readLocalDateTime(day.value("day"));
      if (!when) continue;
      training.days.append(CvTrainingDay{*when, readDouble(day.value("ctl")), readDouble(day.value("atl"))});
    }
    cv.training = training;
  }
  return cv;
}

QCoro::Task<std::optional<RiderCv>> SupabaseRiderCvApi::load(QString riderId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_rider"), riderId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_cv"), args);
  co_return RiderCv::fromJson(answer);
}

}  // namespace qor
