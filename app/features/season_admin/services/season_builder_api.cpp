/*
 * Builds the tables of callables through which the season builder and its divisions editor reach
 * the season service. The entries hand their arguments on to the service, apart from the calendar
 * publisher, which comes from the caller, and opening pre-season, which chains that publisher with
 * a status change. The tables keep a plain pointer to the service, so it has to outlive them and
 * the tasks they start.
 */
#include "app/features/season_admin/services/season_builder_api.h"

namespace qor {

namespace {

// The season id is taken by value, here and in the two helpers below, so the coroutine frame owns
// it and a suspended task survives the table whose lambda started it.
QCoro::Task<QList<AdminDivision>> readDivisions(SeasonAdminService* service, QString seasonId) {
  co_return co_await service->divisions(std::move(seasonId));
}
QCoro::Task<> saveInto(SeasonAdminService* service, QString seasonId, AdminDivision division) {
  co_await service->saveDivision(std::move(seasonId), std::move(division));
}
QCoro::Task<QJsonObject> copyInto(SeasonAdminService* service, QString seasonId, QString source) {
  co_return co_await service->copyDivisions(std::move(seasonId), std::move(source));
}

}  // namespace

DivisionsEditorApi DivisionsEditorApi::forSeason(SeasonAdminService& service, QString seasonId) {
  SeasonAdminService* s = &service;
  DivisionsEditorApi api;
  api.divisions = [s, seasonId] { return readDivisions(s, seasonId); };
  api.saveDivision = [s, seasonId](AdminDivision d) { return saveInto(s, seasonId, std::move(d)); };
  api.deleteDivision = [s](QString id) { return s->deleteDivision(std::move(id)); };
  api.copyDivisions = [s, seasonId](QString source) { return copyInto(s, seasonId, std::move(source)); };
  return api;
}

// No step here takes a publish back: if the transition then fails, the calendar has already been
// published.
QCoro::Task<> openPreSeason(SeasonAdminService& service, CalendarPublisher publish, QString seasonId) {
  const CalendarPublishOutcome outcome = co_await publish(seasonId, false);
  if (!outcome.ok)
    throw BuilderRefusal(QStringLiteral("Nothing published \u2014 fix these stages first:\n") + outcome.notReadyText);
  co_await service.transition(seasonId, QStringLiteral("pre_season"), QStringLiteral("Season builder: open pre-season"));
}

SeasonBuilderApi SeasonBuilderApi::live(CalendarPublisher publish) {
  // The instance is looked up once, so replacing it later does not reach a table that already
  // exists.
  SeasonAdminService* s = &SeasonAdminService::instance();
  SeasonBuilderApi api;
  api.seasonBasics = [s](QString id) { return s->seasonBasics(std::move(id)); };
  api.seasonsWithConfig = [s] { return s->seasonsWithConfig(); };
  api.saveSeason = [s](SeasonBasics b) { return s->saveSeason(std::move(b)); };
  api.seasonReadiness = [s](QString id) { return s->seasonReadiness(std::move(id)); };
  api.generateCalendar = [s](QString id, CalendarTemplate t, bool dryRun, bool replace) {
    return s->generateCalendar(std::move(id), std::move(t), dryRun, replace);
  };
  api.calendarRoutes = [s](QString type, double minKm, double maxKm) {
    return s->calendarRoutes(std::move(type), minKm, maxKm);
  };
  api.divisionsEditor = [s](QString id) { return DivisionsEditorApi::forSeason(*s, std::move(id)); };
  api.setupStatus = [s](QString id) { return s->setupStatus(std::move(id)); };
  api.setupSeason = [s](QString next, QString previous) { return s->setupSeason(std::move(next), std::move(previous)); };
  api.movementProposal = [s](QString id) { return s->movementProposal(std::move(id)); };
  api.publishCalendar = publish;
  // The qualifier is needed: inside this member function the plain name would find the struct's
  // own field openPreSeason.
  api.openPreSeason = [s, publish](QString id) { return qor::openPreSeason(*s, publish, std::move(id)); };
  api.leagueClock = [s] { return s->leagueClock(); };
  api.seasonMovement = [s](QString id) { return s->seasonMovement(std::move(id)); };
  api.skipMovement = [s](QString id, QString reason) { return s->skipMovement(std::move(id), std::move(reason)); };
  return api;
}

}  // namespace qor
