/*
 * Builds the starting state of one live race view in stages: race data and live context first,
 * then the radio names, the riders' details and last the course. Only the two first reads can fail
 * the load. The other network reads go through the quiet helpers, which turn an exception into
 * nullopt, so one missing answer costs a few fields and not the view. QCoro tasks begin running
 * when they are created, and the loader relies on this to overlap its reads before it awaits them.
 */
#include "app/features/ds_live/services/ds_live_race_loader.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/calendar/calendar_service.h"
#include "app/core/stages/routes/route_catalogue.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/ds_live/services/ds_live_api.h"
#include "lib/backend/backend_client.h"
#include "lib/base/checked_number.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <exception>
#include <vector>

namespace qor {

namespace {

std::optional<double> numberOf(const QJsonValue& v) {
  return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// The Zwift facts the roster shows of one rider; an answer that is no object has none.
QCoro::Task<std::optional<QJsonObject>> quietZwift(QString riderId) {
  try {
    const QJsonObject args{{QStringLiteral("p_rider"), riderId}};
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_zwift"), args);
    if (answer.isObject()) co_return answer.toObject();
  } catch (...) {
  }
  co_return std::nullopt;
}

// The last of the rider's training days of the past week.
QCoro::Task<std::optional<QJsonObject>> quietTrainingDay(QString riderId) {
  try {
    const QJsonObject args{{QStringLiteral("p_rider"), riderId}, {QStringLiteral("p_days"), 7}};
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_training_days"), args);
    // toArray() gives an empty array for an answer of another type, so the one check below covers
    // both cases. The last entry is taken as the answer lists it; nothing here sorts by date.
    const QJsonArray days = answer.toArray();
    if (!days.isEmpty() && days.last().isObject()) co_return days.last().toObject();
  } catch (...) {
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<RaceDayRadioPanel>> quietRadio(QString teamId) {
  try {
    co_return co_await RaceDayApi::instance().radio(teamId);
  } catch (...) {
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<Stage>> quietStage(QString stageId) {
  try {
    co_return co_await CalendarService::instance().stageById(stageId);
  } catch (...) {
  }
  co_return std::nullopt;
}

// The id wins over the names, and a failed lookup by id does not fall back to them. With a world
// but no route, or the reverse, no lookup is made.
QCoro::Task<std::optional<RouteFacts>> quietFacts(std::optional<qint64> routeId, std::optional<QString> world,
                                                  std::optional<QString> route) {
  try {
    if (routeId) co_return co_await RouteCatalogue::instance().facts(*routeId);
    if (world && route) co_return co_await RouteCatalogue::instance().byName(*world, *route);
  } catch (...) {
  }
  co_return std::nullopt;
}

// The arguments are taken by value because the coroutine goes on after the loop pass that started
// it, when references to that pass's locals would dangle.
QCoro::Task<LiveRosterRider> enrich(LiveRosterRider rider, std::optional<QString> instructions,
                                    std::optional<bool> onRadio) {
  LiveRosterEnrichment more;
  more.instructions = instructions;
  more.onRadio = onRadio;
  // A rider without an id still gets the instructions and the radio flag, which need no backend
  // read.
  if (rider.riderId) {
    // The Zwift read comes before the training days, as the backend's rate limits expect.
    const std::optional<QJsonObject> zwift = co_await quietZwift(*rider.riderId);
    const std::optional<QJsonObject> day = co_await quietTrainingDay(*rider.riderId);
    if (zwift) {
      const QJsonValue category = zwift->value(QStringLiteral("zp_category"));
      if (category.isString()) more.zpCategory = category.toString();
      more.velo = numberOf(zwift->value(QStringLiteral("velo")));
      // The JSON number is a double, so 251.8 becomes 251. A plain cast of a value outside the int
      // range would be undefined, hence the checked conversion.
      if (const std::optional<double> ftp = numberOf(zwift->value(QStringLiteral("ftp_w"))))
        more.ftpW = truncateChecked<int>(*ftp, OutOfRange::refuse);
      more.weightKg = numberOf(zwift->value(QStringLiteral("weight_kg")));
    }
    if (day) {
      more.ctl = numberOf(day->value(QStringLiteral("ctl")));
      more.atl = numberOf(day->value(QStringLiteral("atl")));
    }
  }
  co_return rider.copyWith(more);
}

// Joins the roster to the line-up by slot number, not by name. The first line-up rider with an
// equal slot decides; riders without a slot are passed over.
std::optional<QString> instructionsFor(const RaceDayData& race, const std::optional<int>& slot) {
  if (!slot) return std::nullopt;
  for (const RaceDayRider& r : race.lineup())
    if (r.slot && *r.slot == *slot) return r.note;
  return std::nullopt;
}

// A stage names its route by id and brings its own lap count; other races only have the text of
// their place line and count as one lap.
QCoro::Task<LiveCourse> courseOf(RaceDayKind kind, QString raceId, RaceDayData race) {
  if (kind == RaceDayKind::stage) {
    const std::optional<Stage> stage = co_await quietStage(raceId);
    // With neither id nor names the lookup is skipped and the plain course comes back under its
    // default names.
    if (!stage) co_return co_await liveCourseFor(std::nullopt, std::nullopt, std::nullopt, 1);
    co_return co_await liveCourseFor(std::nullopt, std::nullopt, stage->routeId, int(stage->laps));
  }
  // "Watopia · Flat Route · 3 laps" gives the world "Watopia" and the route "Flat Route"; later
  // pieces are ignored. With "Watopia" alone the route stays none, so the result is the plain
  // course with that world's name.
  const QStringList pieces = race.placeLine.split(QStringLiteral(" · "));
  std::optional<QString> world;
  std::optional<QString> route;
  // Splitting an empty text still gives one empty piece. Without this check the world would be an
  // empty name instead of none, and the default name would not be used.
  if (!race.placeLine.isEmpty()) world = pieces.at(0);
  if (pieces.size() >= 2) route = pieces.at(1);
  co_return co_await liveCourseFor(world, route, std::nullopt, 1);
}

}  // namespace

// Has one lap whatever the caller of liveCourseFor asked for. The length of 30000 m at a step of
// 100 m makes 300 steps.
LiveCourse plainLiveCourse(std::optional<QString> world, std::optional<QString> route) {
  LiveCourse course;
  course.world = world.value_or(QStringLiteral("Zwift"));
  course.route = route.value_or(QStringLiteral("Route"));
  course.lengthM = 30000;
  course.laps = 1;
  course.stepM = 100;
  return course;
}

// When facts are found, the catalogue's name and world replace the ones passed in, and `laps` goes
// into the profile.
QCoro::Task<LiveCourse> liveCourseFor(std::optional<QString> world, std::optional<QString> route,
                                      std::optional<qint64> routeId, int laps) {
  const std::optional<RouteFacts> facts = co_await quietFacts(routeId, world, route);
  if (!facts) co_return plainLiveCourse(world, route);
  const StageProfile profile = buildStageProfile(*facts, laps);
  co_return LiveCourse::fromProfile(profile, facts->name, facts->world);
}

QCoro::Task<std::optional<DsLiveRace>> loadDsLiveRace(RaceDayKind kind, QString raceId) {
  // Both first reads run together; a failure of one waits for the other
  // before it reaches the caller.
  QCoro::Task<std::optional<RaceDayData>> raceRead = RaceDayApi::instance().load(kind, raceId);
  QCoro::Task<std::optional<DsLiveContext>> contextRead = DsLiveApi::instance().context(kind, raceId);
  std::exception_ptr failure;
  std::optional<RaceDayData> race;
  std::optional<DsLiveContext> context;
  try {
    race = co_await std::move(raceRead);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    context = co_await std::move(contextRead);
  } catch (...) {
    // When both reads fail, the race data's error is the one the caller sees.
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
  if (!race || !context) co_return std::nullopt;

  // Stays none when the race has no team or the panel could not be read, so "not known" is kept
  // apart from "not on the radio". A panel that was read but is empty gives false for each rider.
  // Members are matched by name.
  std::optional<QSet<QString>> onRadio;
  if (race->teamId) {
    const std::optional<RaceDayRadioPanel> panel = co_await quietRadio(*race->teamId);
    if (panel) {
      QSet<QString> names;
      for (const RadioMember& m : panel->onRadio) names.insert(m.name);
      onRadio = names;
    }
  }

  std::vector<QCoro::Task<LiveRosterRider>> tasks;
  tasks.reserve(context->riders.size());
  for (const LiveRosterRider& rider : context->riders) {
    std::optional<bool> radio;
    if (onRadio) radio = onRadio->contains(rider.name);
    // The task starts here, so the reads of different riders overlap while those of one rider stay
    // in order.
    tasks.push_back(enrich(rider, instructionsFor(*race, rider.slot), radio));
  }
  QList<LiveRosterRider> riders;
  // Awaiting in the order of creation keeps the riders in the context's order, even when a later
  // one is ready first.
  for (QCoro::Task<LiveRosterRider>& task : tasks) {
    LiveRosterRider enriched = co_await std::move(task);
    riders.append(std::move(enriched));
  }

  LiveRoster roster;
  roster.kind = raceDayKindName(kind);
  roster.raceId = raceId;
  roster.title = race->title;
  roster.subtitle = race->kicker;
  // An unknown start becomes an invalid QDateTime, so readers of the roster must check isValid()
  // before counting from it.
  roster.startsAt = race->startsAt.value_or(QDateTime());
  roster.teamName = race->teamName.value_or(QStringLiteral("Your team"));
  roster.riders = riders;
  roster.frameEvery = context->frameEvery;

  LiveCourse course = co_await courseOf(kind, raceId, *race);
  DsLiveRace out{*context, std::move(course), *race, std::move(roster)};
  co_return out;
}

}  // namespace qor
