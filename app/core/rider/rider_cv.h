#pragma once

#include "app/core/rider/rider_attributes.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// A rider's CV as the backend assembles it for the signed-in viewer
// ("fn_rider_cv"). The backend leaves out what the viewer may not see; the
// records read what arrives. Every field reads leniently: a value of another
// shape counts as absent, a list entry without its required key is dropped,
// and the lists keep the answer's order. Numbers are range-checked: whole
// numbers are truncated toward zero and must fit an int; counts, points,
// salaries and lengths are never negative, places and stage numbers start at
// 1, a vELO rating lies from 0 to 10000; a value outside its range counts as
// absent (a count as 0). Times are local. The parts that
// other concerns' records read (trophies, Zwift data, ZRL races) are kept
// as the objects that came, for those records' own readers.

// What the signed-in viewer is to the rider; each flag true only for JSON true.
struct CvViewer {
  bool self = false;
  bool staff = false;
  bool admin = false;

  static CvViewer fromJson(const QJsonValue& value);
};

// A team as the CV names it. The id, name and tag keys depend on where the
// team stands ("id"/"name"/"tag" in the profile, "team_…" in a stint,
// "club_…" in a contract); "card_design" and "logo_url" are the same everywhere.
struct CvTeam {
  std::optional<QString> id;
  QString name;
  std::optional<QString> tag;
  std::optional<QJsonObject> cardDesign;
  std::optional<QString> logoUrl;

  // None without a name.
  static std::optional<CvTeam> fromJson(const QJsonValue& value, const QString& idKey = QStringLiteral("id"),
                                        const QString& nameKey = QStringLiteral("name"),
                                        const QString& tagKey = QStringLiteral("tag"));
  // The id, else the name: what a row's key is made of.
  QString keyPart() const { return id.value_or(name); }
};

struct CvProfile {
  QString displayName = QStringLiteral("Rider");
  std::optional<QString> avatarUrl;
  std::optional<QString> location;
  std::optional<QString> specialty;  // the stored word
  std::optional<QDateTime> riderSince;
  std::optional<CvTeam> team;

  static CvProfile fromJson(const QJsonValue& value);
};

// A staff role held in a team.
struct CvRole {
  QString role;  // the stored key ("manager", "captain", ...)
  std::optional<QDateTime> fromAt;
  std::optional<QDateTime> toAt;  // none while held

  static std::optional<CvRole> fromJson(const QJsonValue& value);
  // "Manager", "Vice-captain", ...; another key with its first letter
  // capitalised and spaces for the underscores.
  QString label() const;
};

// One stay with one team.
struct CvStint {
  CvTeam team;
  std::optional<QDateTime> joinedAt;
  std::optional<QDateTime> leftAt;
  QString reason = QStringLiteral("active");
  bool current = false;
  QStringList seasons;
  QList<CvRole> roles;
  std::optional<QString> raceRole;

  static std::optional<CvStint> fromJson(const QJsonValue& value);
  // None for the current stint; "Left" without a reason (or "active");
  // else the reason with a capital and spaces ("Released").
  std::optional<QString> endLabel() const;
};

struct CvMilestone {
  QString key;
  std::optional<QDateTime> achievedAt;

  static std::optional<CvMilestone> fromJson(const QJsonValue& value);
  // "First race", "Moved up a division", ...; another key with spaces for
  // the underscores and a capital first letter ("Milestone" when blank).
  QString label() const;
};

struct CvTotals {
  qint64 stages = 0;
  qint64 wins = 0;
  qint64 podiums = 0;
  qint64 jerseyDays = 0;
  qint64 zrlRaces = 0;

  static CvTotals fromJson(const QJsonValue& value);
};

struct CvStageResult {
  QString stageId;
  std::optional<qint64> stageNumber;
  std::optional<QString> name;
  std::optional<QDateTime> raceDate;
  std::optional<QString> division;
  std::optional<qint64> divisionPosition;
  std::optional<qint64> finishPosition;
  std::optional<qint64> points;
  QStringList jerseys;
  std::optional<QString> teamTag;

  static std::optional<CvStageResult> fromJson(const QJsonValue& value);
  // The division place when present, else the finish place.
  std::optional<qint64> place() const { return divisionPosition ? divisionPosition : finishPosition; }
};

// One league season with its stage results.
struct CvSeason {
  QList<CvStageResult> results;
  QString name = QStringLiteral("Season");
  qint64 stagesRaced = 0;
  std::optional<double> avgDivisionPosition;
  qint64 points = 0;
  qint64 wins = 0;
  qint64 podiums = 0;

  // Never none: a value that is not an object is a season named "Season".
  static CvSeason fromJson(const QJsonValue& value);
};
using CvLeagueSeason = CvSeason;

struct CvRatingPoint {
  QDateTime at;
  std::optional<QString> zpCategory;
  std::optional<double> velo;
  std::optional<QString> veloCategory;

  static std::optional<CvRatingPoint> fromJson(const QJsonValue& value);
};

struct CvTrainingDay {
  QDateTime day;  // a date alone is its local midnight
  std::optional<double> ctl;  // fitness
  std::optional<double> atl;  // fatigue

  static std::optional<CvTrainingDay> fromJson(const QJsonValue& value);
};

struct CvTraining {
  QList<CvTrainingDay> days;  // as listed
  qint64 sessions28d = 0;

  // None for a value that is not an object.
  static std::optional<CvTraining> fromJson(const QJsonValue& value);
  // The sessions of the last 28 days per week, to one decimal (halves away from zero).
  double perWeek() const;
};

struct CvContract {
  CvTeam club;
  QString status;  // "active", "released", "transferred", "expired", ...
  std::optional<QDateTime> signedAt;
  std::optional<QDateTime> endedAt;
  std::optional<qint64> seasonsTotal;
  std::optional<qint64> salary;  // only for viewers who may see salaries

  static std::optional<CvContract> fromJson(const QJsonValue& value);
};

struct RiderCv {
  QList<CvMilestone> milestones;
  // The home's race count: the same as totals.stages.
  qint64 totalStages = 0;
  QList<CvSeason> league;
  std::optional<CvTraining> training;
  QString riderId;
  CvViewer viewer;
  CvProfile profile;
  std::optional<QJsonObject> zwift;  // "zwift" when an object
  QList<CvStint> timeline;
  QList<QJsonObject> trophies;  // the trophy rows whose "id" is a text
  // The ids of the trophies the rider won himself ("role": "winner"); the
  // others are the honours of his teams.
  QSet<QString> wonTrophyIds;
  CvTotals totals;
  // None: the viewer is not shown the list; empty: nothing to show yet.
  // The objects of the "zrl" array.
  std::optional<QList<QJsonObject>> zrl;
  std::optional<QList<CvRatingPoint>> rating;
  std::optional<RiderAttributes> capacities;
  QList<CvContract> contracts;

  // None for an answer that is not an object or has no "rider_id".
  static std::optional<RiderCv> fromJson(const QJsonValue& answer);
};

class SupabaseRiderCvApi {
 public:
  // "fn_rider_cv" with "p_rider"; failures reach the caller.
  static QCoro::Task<std::optional<RiderCv>> load(QString riderId);
};

}  // namespace qor
