#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor::broadcast {

// One stage of the season opener.
struct OpenerStage {
  qint64 number = 0;
  QString name;
  QString world;
  QString routeName;
  QString date;  // "Sat 7 Mar", or "Date to come"
  int laps = 1;
  StageProfile profile;
  double km = 0;
  qint64 climbM = 0;
  // How many stages its season has, a called-off one included (the count
  // the shell's "Stage 4 of 8" and the stage pages use); 0 when not known.
  int seasonStages = 0;
};

// A route's facts by route id: none when there is no such route.
using RouteFactsLookup = std::function<QCoro::Task<std::optional<RouteFacts>>(qint64)>;

// The opener's stages: those with a route and not called off, by stage
// number, each with its route's facts looked up one after the other and
// the number of stages given (the season's). A failed lookup, no facts or a
// route without length leaves the stage out.
QCoro::Task<QList<OpenerStage>> openerStagesOf(QList<Stage> stages, RouteFactsLookup lookup);

// The opener's stage from a stage and its route's facts; none when the
// route has no length.
std::optional<OpenerStage> openerStageOf(const Stage& stage, const RouteFacts& facts);

// A race date as the opener writes it, in local time with English names
// ("Sat 7 Mar"), or "Date to come".
QString openerDate(const std::optional<QDateTime>& raceDate);

}  // namespace qor::broadcast
