#pragma once

#include "app/core/zrl/zrl_league.h"
#include "app/core/zwift/zwift_data_records.h"
#include "lib/base/clock.h"

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// One team's ZRL entry.
struct TeamZrlLine {
  QString teamId;
  std::optional<ZrlLeague> league;
  std::optional<QString> region;    // trimmed, none when blank
  std::optional<QString> category;  // trimmed and upper-cased, none when blank
  std::optional<qint64> divisionNo;
  std::optional<QString> division;

  // None unless an object with a text "team_id".
  static std::optional<TeamZrlLine> fromJson(const QJsonValue& value);
  // "B2" from category and number; else the trimmed division text; else the category.
  std::optional<QString> divisionLabel() const;
  // "Open · Purple · B2": the league, region and division labels that are set; none without any.
  std::optional<QString> label() const;
};

// A rider's jersey number and the team it belongs to.
struct JerseyNumber {
  qint64 number = 0;
  QString teamId;
  bool operator==(const JerseyNumber&) const = default;
};

using RiderZwiftMap = QHash<QString, std::optional<RiderZwiftData>>;
using JerseyNumberMap = QHash<QString, JerseyNumber>;
using TeamZrlMap = QHash<QString, TeamZrlLine>;

// What a rider card shows beyond the rider row, for one list of riders.
class PelotonExtras {
 public:
  PelotonExtras() = default;
  PelotonExtras(RiderZwiftMap zwiftData, JerseyNumberMap numbers, TeamZrlMap zrlLines)
      : zwiftData_(std::move(zwiftData)), numbers_(std::move(numbers)), zrlLines_(std::move(zrlLines)) {}

  const RiderZwiftMap& zwiftData() const { return zwiftData_; }
  const JerseyNumberMap& numbers() const { return numbers_; }
  const TeamZrlMap& zrlLines() const { return zrlLines_; }

  // The rider's number only for the team it belongs to; none without a team.
  std::optional<qint64> numberOf(const QString& riderId, const std::optional<QString>& teamId) const;
  // vELO rounded half away from zero.
  std::optional<qint64> veloOf(const QString& riderId) const;
  // Trimmed and upper-cased; none when blank.
  std::optional<QString> categoryOf(const QString& riderId) const;
  PelotonExtras copyWith(JerseyNumberMap numbers) const { return {zwiftData_, std::move(numbers), zrlLines_}; }

 private:
  RiderZwiftMap zwiftData_;
  JerseyNumberMap numbers_;
  TeamZrlMap zrlLines_;
};

// Reads the extras of the rider cards and keeps the jersey numbers set in
// this run of the app, so every view shows a new number at once. The ZRL
// lines of all teams are kept for ten minutes of monotonic time, so a change
// of the system clock neither keeps a stale map nor forces reloads. Main
// thread only.
class PelotonExtrasService {
 public:
  static constexpr Micros kZrlFreshFor = std::chrono::seconds(600);
  // Jersey-number rows per page: the server's row cap.
  static constexpr qint64 kNumbersPageSize = 1000;

  // Where the riders' current teams come from (the league cache's by default).
  using CurrentTeams = std::function<QCoro::Task<QHash<QString, QString>>()>;

  explicit PelotonExtrasService(CurrentTeams currentTeams = {});
  static PelotonExtrasService& instance();

  // Zwift data of the riders, every active jersey number, every ZRL line; never fails.
  QCoro::Task<PelotonExtras> load(QStringList riderIds);
  // Empty for no ids (no call) and on any failure.
  QCoro::Task<RiderZwiftMap> zwiftFor(QStringList riderIds);
  // The number of every rider on their current team, read in pages; empty on any failure.
  QCoro::Task<JerseyNumberMap> jerseyNumbers();
  // Kept for ten minutes; on failure the last good map, else an empty one.
  QCoro::Task<TeamZrlMap> teamZrl();
  // One team's numbers; a failure reaches the caller.
  QCoro::Task<QHash<QString, qint64>> teamNumbers(QString teamId);
  // Sets, or with none clears, the rider's number; a failure reaches the
  // caller and leaves the local numbers as they were.
  QCoro::Task<> setJerseyNumber(QString teamId, QString riderId, std::optional<qint64> number);

  // The numbers set in this run (a cleared number removes the rider).
  const JerseyNumberMap& localNumbers() const { return localNumbers_; }
  // The loaded numbers with the local ones over them (a rider cleared
  // locally keeps the loaded number until the next load).
  PelotonExtras withLocalNumbers(const PelotonExtras& loaded) const;

  void resetForTesting();

 private:
  CurrentTeams currentTeams_;
  std::optional<TeamZrlMap> zrlCache_;
  std::optional<Micros> zrlFetchedAt_;  // monotonic
  JerseyNumberMap localNumbers_;
};

}  // namespace qor
