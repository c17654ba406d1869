#pragma once

#include "app/features/season_admin/models/admin_division.h"
#include "app/features/season_admin/models/season_basics.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The five stage type keys in their fixed order, and the label of a key
// (any other key shown as it is).
const QStringList& calendarTypeKeys();
QString calendarTypeLabel(const QString& key);

// One stage of a fixed plan.
struct PlanEntry {
  QString type = QStringLiteral("flat");
  std::optional<int> routeId;
  std::optional<int> laps;

  QJsonObject toJson() const;
  static PlanEntry fromJson(const QJsonObject& json);
  bool operator==(const PlanEntry&) const = default;
};

// Counts per stage type key (a key once per occurrence), in the order of the keys' first appearance.
using StageMix = QList<QPair<QString, int>>;
StageMix mixOf(const QStringList& types);

// A season's stage calendar as the backend turns it into stages.
struct CalendarTemplate {
  std::optional<QDate> firstRace;
  QList<int> weekdays{3};
  QString localTime = QStringLiteral("20:00");
  QList<QDate> skipDates;
  int deadlineHours = 24;
  StageMix mix;
  std::optional<QList<PlanEntry>> plan;
  double distanceMin = 25;
  double distanceMax = 45;
  bool eventOnlyRoutes = false;

  static StageMix defaultMix();  // flat 3, hilly 2, mountainous 2, time trial 1

  // The count of a type in the mix (0 when absent).
  int mixCount(const QString& type) const;
  int stageCount() const;
  QJsonObject toJson() const;
  // A stored template, read leniently: weekdays outside 1-7 and repeated
  // ones dropped, mix counts held to 0-20.
  static CalendarTemplate fromJson(const QJsonObject& json);

  struct Changes {
    std::optional<QDate> firstRace;
    std::optional<QList<int>> weekdays;
    std::optional<QString> localTime;
    std::optional<QList<QDate>> skipDates;
    std::optional<int> deadlineHours;
    std::optional<StageMix> mix;
    std::optional<QList<PlanEntry>> plan;
    std::optional<double> distanceMin;
    std::optional<double> distanceMax;
    std::optional<bool> eventOnlyRoutes;
    bool clearPlan = false;
  };
  CalendarTemplate copyWith(const Changes& changes) const;
  // The first problem's message, or none.
  std::optional<QString> validate() const;
  // For a new season starting on `start`: that first race and only the skip dates on or after it.
  CalendarTemplate reusedFor(const std::optional<QDate>& start) const;

  bool operator==(const CalendarTemplate&) const = default;
};

// The template the calendar step starts from: the season's own, else the
// first other season's reused for this one, else one from the league clock.
CalendarTemplate initialCalendarTemplate(const SeasonBasics& season, const QList<SeasonBasics>& others,
                                         const LeagueClock& clock);

// One stage of a generation answer.
struct CalendarRow {
  int stageNumber = 0;
  QString name;
  QString stageType = QStringLiteral("flat");
  int routeId = 0;
  QString world;
  int laps = 1;
  double distanceKm = 0;
  int elevationM = 0;
  QString raceLocal;
  QString deadlineLocal;
  std::optional<QDate> localDate;
  std::optional<QDateTime> raceDate;
  bool inRange = true;
  QString source = QStringLiteral("auto");

  static CalendarRow fromMap(const QJsonObject& map);
};

// A stage that blocks replacing the calendar.
struct ReplaceBlocker {
  int stageNumber = 0;
  QString name;
  QString detail;

  static ReplaceBlocker fromMap(const QJsonObject& map);
};

// The answer of a calendar generation, dry run or real.
struct CalendarPreview {
  bool dryRun = true;
  QList<CalendarRow> rows;
  QStringList warnings;
  int replaced = 0;
  QList<ReplaceBlocker> blockers;
  QString timezone = QStringLiteral("Europe/Copenhagen");

  // Fails (RecordFormatError) on lists that are no lists, elements that are
  // no objects, or texts that are no texts.
  static CalendarPreview fromMap(const QJsonObject& map);
  QList<PlanEntry> asPlan() const;
};

// One candidate route for a stage.
struct RouteOption {
  int routeId = 0;
  QString world;
  QString name;
  int laps = 1;
  double totalKm = 0;
  bool inRange = true;
  bool lap = false;
  bool eventOnly = false;
  int elevationM = 0;

  static RouteOption fromMap(const QJsonObject& map);
};

}  // namespace qor
