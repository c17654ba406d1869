#pragma once

#include "app/core/rider/rider_cv.h"
#include "app/core/zwift/zwift_zrl_results.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// Who may see a CV section, in index order; each one has its note.
enum class CvAudience { everyone = 0, riderAndStaff = 1, riderAndOfficers = 2 };

// The training service whose numbers the CV's training section shows, and
// the race-rating site whose vELO rating the league reads.
inline const QString kCvTrainingService = QStringLiteral("Intervals.icu");

// None for everyone; "Only the rider and their team staff see this.", ...
std::optional<QString> cvAudienceNote(CvAudience audience);

// "Mar 2025" of the local date: the English three-letter month and the year.
// (A day is formatDate's "Mar 5, 2025".)
QString cvMonth(const QDateTime& when);

// League seasons with at least one stage raced.
int cvLeagueSeasons(const RiderCv& cv);
// The best place of any league stage result (the division place, else the
// finish place; absent, 0 and negative places ignored); none without one.
std::optional<qint64> cvBestFinish(const RiderCv& cv);

// Whole calendar months from `start` to `end` in local time, never below 0.
int cvMonthsBetween(const QDateTime& start, const QDateTime& end);
// "1 year", "3 years".
QString cvYearsText(int years);
// "0 months", "1 month", "11 months", "1 year", "1 year 2 months".
QString cvMonthsText(int months);

struct CvAnniversary {
  CvTeam team;
  int years = 1;
  QDateTime date;  // local midnight
  bool reached = false;
};
// The timeline's first three anniversaries per stint: the upcoming one (of
// the first current stint that has one) first, then the reached ones newest first.
QList<CvAnniversary> cvAnniversaries(const QList<CvStint>& timeline, const QDateTime& now);

// "Leader", ..., "Free role"; an unknown key unchanged.
QString cvRaceRoleLabel(const QString& key);
// "Active", "Released", "Transferred", "Ended"; another word unchanged.
QString cvContractStatusLabel(const QString& status);

// "Season 3: 5 stages · 1 win · 2 podiums · average 4.2 · 37 points".
QString cvSeasonSummary(const CvSeason& season);
// "Stage 4 · Greatest London Flat", "Stage 4", "Stage".
QString cvStageTitle(const CvStageResult& result);
// "5 Mar 2025 · Pro Division · 12 pts · HBF"; empty with none of them.
QString cvStageLine(const CvStageResult& result);

struct CvJerseyTag {
  QString text;  // "GC", "Sprint", "KOM"
  QString name;  // "Yellow jersey", ...
};
CvJerseyTag cvJerseyTag(const QString& jersey);

// "1 ZRL race · places are shown to the rider and their team staff", or
// "No ZRL races yet." without races.
QString cvZrlCountText(qint64 zrlRaces);
// "Round 3 · Race 2 · Category B".
QString cvZrlTitle(const ZrlHistoryEntry& entry);
// "Season 5 · Harbour Flyers · 5 Mar 2025"; empty with none of them.
QString cvZrlLine(const ZrlHistoryEntry& entry);

// "Category B · vELO 1456 (Gold) · +38 since Mar 2025"; empty without points.
QString cvRatingHeadline(const QList<CvRatingPoint>& points);
// The points that carry a vELO rating.
QList<CvRatingPoint> cvVeloPoints(const QList<CvRatingPoint>& points);

// "Trains 2.3× a week (9 rides in the last four weeks)", or "No rides in
// the last four weeks.".
QString cvTrainingRate(const CvTraining& training);

}  // namespace qor
