#pragma once

#include "app/features/season_admin/services/season_admin_service.h"
#include "lib/base/error.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// The operations of the divisions editor, bound to one season.
struct DivisionsEditorApi {
  std::function<QCoro::Task<QList<AdminDivision>>()> divisions;
  std::function<QCoro::Task<>(AdminDivision)> saveDivision;
  std::function<QCoro::Task<>(QString divisionId)> deleteDivision;
  std::function<QCoro::Task<QJsonObject>(QString sourceSeasonId)> copyDivisions;

  // The table over `service` (not owned; it must outlive the table) for `seasonId`.
  static DivisionsEditorApi forSeason(SeasonAdminService& service, QString seasonId);
};

// A refusal of the season builder itself; its text form is the message alone.
class BuilderRefusal : public Error {
 public:
  explicit BuilderRefusal(QString message) : Error(QString(), std::move(message)) {}
  QString toString() const override { return message(); }
};

// What opening pre-season needs of the race builder's calendar publish:
// whether it published, and the stages that kept it from publishing
// ("Stage 3: no route; no date", one line a stage).
struct CalendarPublishOutcome {
  bool ok = false;
  QString notReadyText;
};
// Publishes a season's calendar (`dryRun` false: for real). The race
// builder's publish is bound in by whoever builds the builder's table.
using CalendarPublisher = std::function<QCoro::Task<CalendarPublishOutcome>(QString seasonId, bool dryRun)>;

// The operations the season builder and its steps call, so that tests can
// give them their own. The race builder's own publish-calendar button is
// handed the race builder's service by the builder screen; opening
// pre-season goes through `publish` here.
struct SeasonBuilderApi {
  std::function<QCoro::Task<SeasonBasics>(QString seasonId)> seasonBasics;
  std::function<QCoro::Task<QList<SeasonBasics>>()> seasonsWithConfig;
  std::function<QCoro::Task<SeasonBasics>(SeasonBasics)> saveSeason;
  std::function<QCoro::Task<SeasonReadiness>(QString seasonId)> seasonReadiness;
  std::function<QCoro::Task<CalendarPreview>(QString seasonId, CalendarTemplate, bool dryRun, bool replaceUnraced)>
      generateCalendar;
  std::function<QCoro::Task<QList<RouteOption>>(QString stageType, double minKm, double maxKm)> calendarRoutes;
  std::function<DivisionsEditorApi(QString seasonId)> divisionsEditor;
  std::function<QCoro::Task<QJsonObject>(QString seasonId)> setupStatus;
  std::function<QCoro::Task<QJsonObject>(QString nextSeasonId, QString previousSeasonId)> setupSeason;
  std::function<QCoro::Task<QList<MovementLine>>(QString seasonId)> movementProposal;
  CalendarPublisher publishCalendar;
  std::function<QCoro::Task<>(QString seasonId)> openPreSeason;
  std::function<QCoro::Task<LeagueClock>()> leagueClock;
  std::function<QCoro::Task<SeasonMovement>(QString seasonId)> seasonMovement;
  std::function<QCoro::Task<SeasonMovement>(QString seasonId, QString reason)> skipMovement;

  // Every operation over `SeasonAdminService::instance()`, publishing through `publish`.
  static SeasonBuilderApi live(CalendarPublisher publish);
};

// Publishes the season's calendar for real and, when it published, moves the
// season to "pre_season" (reason "Season builder: open pre-season"). A
// publish that leaves stages not ready fails with a BuilderRefusal and moves
// nothing; other failures pass on as they came.
QCoro::Task<> openPreSeason(SeasonAdminService& service, CalendarPublisher publish, QString seasonId);

}  // namespace qor
