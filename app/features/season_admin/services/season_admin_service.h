#pragma once

#include "app/features/season_admin/models/admin_division.h"
#include "app/features/season_admin/models/calendar_template.h"
#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_movement.h"
#include "app/features/season_admin/models/season_readiness.h"
#include "app/features/season_admin/models/stage_tick_result.h"
#include "lib/base/error.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A season operation refused before anything was sent (a reason missing).
class SeasonArgumentError : public Error {
 public:
  explicit SeasonArgumentError(QString message) : Error(QStringLiteral("Invalid argument(s)"), std::move(message)) {}
};

// A division a season step-up was bought into, with the team that bought it.
struct SeasonStepUp {
  QString division;
  QString team;
  bool operator==(const SeasonStepUp&) const = default;
};

// Whether an archive row (of SeasonAdminService::archives) can be restored as
// far as its "restorable" says: unless it is false, also when it is missing.
bool archiveRestorable(const QJsonObject& row);

// The one gateway of season management to the backend: one procedure call or
// table read per operation, its answer turned into the season records.
// Every successful write clears the league caches before its answer is read,
// and a write the backend accepted never fails afterwards: an answer that
// cannot be read is logged and read as an empty one, so that nobody is
// invited to send it again. Every other failure is logged as
// "[SeasonAdminService] <operation> failed: <error>" and passed on.
class SeasonAdminService {
 public:
  static SeasonAdminService& instance();
  // Installs `service` (not owned); nullptr restores the default (tests).
  static void setInstanceForTesting(SeasonAdminService* service);
  virtual ~SeasonAdminService();

  // --- procedures -------------------------------------------------------
  QCoro::Task<QJsonObject> setupStatus(QString seasonId);
  QCoro::Task<SeasonReadiness> seasonReadiness(QString seasonId);
  QCoro::Task<SeasonMovement> seasonMovement(QString seasonId);
  // Refused before sending when the reason is blank.
  QCoro::Task<SeasonMovement> skipMovement(QString seasonId, QString reason);
  // Forcing needs a reason that is not blank.
  QCoro::Task<QJsonObject> transition(QString seasonId, QString newStatus, std::optional<QString> reason = {},
                                      bool force = false);
  QCoro::Task<QList<MovementLine>> movementProposal(QString seasonId);
  QCoro::Task<QJsonObject> setupSeason(QString nextSeasonId, QString previousSeasonId);
  QCoro::Task<QJsonObject> copyDivisions(QString seasonId, QString sourceSeasonId);
  // Refused before sending when a number of the division is not finite.
  QCoro::Task<> saveDivision(QString seasonId, AdminDivision division);
  QCoro::Task<> deleteDivision(QString divisionId);
  QCoro::Task<QList<RouteOption>> calendarRoutes(QString stageType, double minKm, double maxKm);
  QCoro::Task<CalendarPreview> generateCalendar(QString seasonId, CalendarTemplate calendar, bool dryRun,
                                                bool replaceUnraced = false);
  QCoro::Task<SeasonBasics> saveSeason(SeasonBasics basics);
  // Refused before sending when the reason is blank.
  QCoro::Task<SeasonHoldResult> setSeasonsOnHold(bool on, QString reason, bool dryRun = false);
  QCoro::Task<StageTickResult> runStageTick();
  QCoro::Task<> restoreArchive(QString archiveId);
  QCoro::Task<QString> archive(QString seasonId, std::optional<QString> reason = {});
  // `mode`: "shift", "regenerate" or "clear".
  QCoro::Task<QJsonObject> restartSeason(QString seasonId, QString mode, std::optional<QDate> firstRace, bool dryRun);

  // --- table reads --------------------------------------------------------
  // Never fails: a failed read gives the default clock marked `readFailed`.
  QCoro::Task<LeagueClock> leagueClock();
  // Never fails: none when unread or not a boolean.
  QCoro::Task<std::optional<bool>> seasonsOnHold();
  QCoro::Task<QList<AdminDivision>> divisions(QString seasonId);
  QCoro::Task<QList<SeasonBasics>> seasonsWithConfig();
  QCoro::Task<SeasonBasics> seasonBasics(QString seasonId);
  // Newest first; a backend without the "restorable" column is read again
  // without it, and its rows read as not restorable.
  QCoro::Task<QList<QJsonObject>> archives();
  QCoro::Task<QList<QJsonObject>> allSeasons();
  QCoro::Task<std::optional<QJsonObject>> getArchive(QString archiveId);
  QCoro::Task<QList<UnfinishedStage>> unfinishedStages(QString seasonId);
  QCoro::Task<QList<SeasonStepUp>> stepUps(QString seasonId);
};

}  // namespace qor
