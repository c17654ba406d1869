#include "app/features/rider_cv/models/cv_texts.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/time_labels.h"
#include "app/core/zwift/zwift_data_texts.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QString plural(qint64 n, const char* word) {
  return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(word) + (n == 1 ? QString() : QStringLiteral("s"));
}

// The local calendar date `years` after `date`; a 29 February that the year
// lacks falls on 1 March.
QDate yearsAfter(const QDate& date, int years) {
  const int year = date.year() + years;
  if (date.month() == 2 && date.day() == 29 && !QDate::isLeapYear(year)) return QDate(year, 3, 1);
  return QDate(year, date.month(), date.day());
}

// A whole number without a sign for zero: "2", "2.3".
QString oneDecimal(double value) {
  const double rounded = std::round(value * 10.0) / 10.0;
  if (rounded == std::floor(rounded)) return QString::number(qint64(rounded));
  return QString::number(rounded, 'f', 1);
}

}  // namespace

std::optional<QString> cvAudienceNote(CvAudience audience) {
  switch (audience) {
    case CvAudience::everyone:
      return std::nullopt;
    case CvAudience::riderAndStaff:
      return QStringLiteral("Only the rider and their team staff see this.");
    case CvAudience::riderAndOfficers:
      return QStringLiteral("From ") + kCvTrainingService +
             QStringLiteral(": only the rider sees this, and their team staff while the rider shares it.");
  }
  return std::nullopt;
}

QString cvMonth(const QDateTime& when) {
  const QDate d = when.toLocalTime().date();
  return monthAbbreviation(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

int cvLeagueSeasons(const RiderCv& cv) {
  return int(std::count_if(cv.league.begin(), cv.league.end(), [](const CvSeason& s) { return s.stagesRaced > 0; }));
}

std::optional<qint64> cvBestFinish(const RiderCv& cv) {
  std::optional<qint64> best;
  for (const CvSeason& s : cv.league)
    for (const CvStageResult& r : s.results) {
      const std::optional<qint64> place = r.place();
      if (place && *place > 0 && (!best || *place < *best)) best = place;
    }
  return best;
}

int cvMonthsBetween(const QDateTime& start, const QDateTime& end) {
  const QDate a = start.toLocalTime().date();
  const QDate b = end.toLocalTime().date();
  int months = (b.year() - a.year()) * 12 + (b.month() - a.month());
  if (b.day() < a.day()) --months;
  return std::max(0, months);
}

QString cvYearsText(int years) {
  return years == 1 ? QStringLiteral("1 year") : QString::number(years) + QStringLiteral(" years");
}

QString cvMonthsText(int months) {
  const auto monthWords = [](int n) {
    return n == 1 ? QStringLiteral("1 month") : QString::number(n) + QStringLiteral(" months");
  };
  if (months < 12) return monthWords(months);
  QString text = cvYearsText(months / 12);
  if (months % 12 > 0) text += QLatin1Char(' ') + monthWords(months % 12);
  return text;
}

QList<CvAnniversary> cvAnniversaries(const QList<CvStint>& timeline, const QDateTime& now) {
  QList<CvAnniversary> reached;
  std::optional<CvAnniversary> upcoming;
  for (const CvStint& stint : timeline) {
    if (!stint.joinedAt) continue;
    std::optional<QDateTime> end = stint.current ? std::optional<QDateTime>(now) : stint.leftAt;
    if (!end) continue;
    const QDate joined = stint.joinedAt->toLocalTime().date();
    for (int years = 1; years <= 3; ++years) {
      const QDateTime date(yearsAfter(joined, years), QTime(0, 0), Qt::LocalTime);
      if (*end < date) {
        if (stint.current && !upcoming) upcoming = CvAnniversary{stint.team, years, date, false};
        break;
      }
      reached.append(CvAnniversary{stint.team, years, date, true});
    }
  }
  std::stable_sort(reached.begin(), reached.end(),
                   [](const CvAnniversary& a, const CvAnniversary& b) { return a.date > b.date; });
  if (upcoming) reached.prepend(*upcoming);
  return reached;
}

QString cvRaceRoleLabel(const QString& key) {
  static const QHash<QString, QString> labels{
      {QStringLiteral("leader"), QStringLiteral("Leader")},       {QStringLiteral("sprinter"), QStringLiteral("Sprinter")},
      {QStringLiteral("climber"), QStringLiteral("Climber")},     {QStringLiteral("rouleur"), QStringLiteral("Rouleur")},
      {QStringLiteral("domestique"), QStringLiteral("Domestique")}, {QStringLiteral("breakaway"), QStringLiteral("Breakaway")},
      {QStringLiteral("free"), QStringLiteral("Free role")}};
  return labels.value(key, key);
}

QString cvContractStatusLabel(const QString& status) {
  static const QHash<QString, QString> labels{{QStringLiteral("active"), QStringLiteral("Active")},
                                              {QStringLiteral("released"), QStringLiteral("Released")},
                                              {QStringLiteral("transferred"), QStringLiteral("Transferred")},
                                              {QStringLiteral("expired"), QStringLiteral("Ended")}};
  return labels.value(status, status);
}

QString cvSeasonSummary(const CvSeason& s) {
  QStringList parts{s.name + QStringLiteral(": ") + plural(s.stagesRaced, "stage")};
  if (s.wins > 0) parts << plural(s.wins, "win");
  if (s.podiums > 0) parts << plural(s.podiums, "podium");
  if (s.avgDivisionPosition) parts << QStringLiteral("average ") + QString::number(*s.avgDivisionPosition, 'f', 1);
  parts << QString::number(s.points) + QStringLiteral(" points");
  return parts.join(QStringLiteral(" · "));
}

QString cvStageTitle(const CvStageResult& r) {
  QStringList parts;
  if (r.stageNumber) parts << QStringLiteral("Stage ") + QString::number(*r.stageNumber);
  if (r.name) parts << *r.name;
  return parts.isEmpty() ? QStringLiteral("Stage") : parts.join(QStringLiteral(" · "));
}

QString cvStageLine(const CvStageResult& r) {
  QStringList parts;
  if (r.raceDate) parts << formatDate(*r.raceDate);
  if (r.division) parts << *r.division;
  if (r.points) parts << QString::number(*r.points) + QStringLiteral(" pts");
  if (r.teamTag) parts << *r.teamTag;
  return parts.join(QStringLiteral(" · "));
}

CvJerseyTag cvJerseyTag(const QString& jersey) {
  if (jersey == u"yellow") return {QStringLiteral("GC"), QStringLiteral("Yellow jersey")};
  if (jersey == u"green") return {QStringLiteral("Sprint"), QStringLiteral("Green jersey")};
  return {QStringLiteral("KOM"), QStringLiteral("KOM jersey")};
}

QString cvZrlCountText(qint64 zrlRaces) {
  if (zrlRaces <= 0) return QStringLiteral("No ZRL races yet.");
  return QString::number(zrlRaces) + (zrlRaces == 1 ? QStringLiteral(" ZRL race") : QStringLiteral(" ZRL races")) +
         QStringLiteral(" · places are shown to the rider and their team staff");
}

QString cvZrlTitle(const ZrlHistoryEntry& e) {
  QString title = e.roundLabel();
  if (!e.category.isEmpty()) title += QStringLiteral(" · Category ") + e.category;
  return title;
}

QString cvZrlLine(const ZrlHistoryEntry& e) {
  QStringList parts;
  if (e.season) parts << *e.season;
  if (e.teamName) parts << *e.teamName;
  if (e.startsAt) parts << formatDate(*e.startsAt);
  return parts.join(QStringLiteral(" · "));
}

QList<CvRatingPoint> cvVeloPoints(const QList<CvRatingPoint>& points) {
  QList<CvRatingPoint> out;
  for (const CvRatingPoint& p : points)
    if (p.velo) out.append(p);
  return out;
}

QString cvRatingHeadline(const QList<CvRatingPoint>& points) {
  if (points.isEmpty()) return {};
  const CvRatingPoint& first = points.first();
  const CvRatingPoint& last = points.last();
  QStringList parts;
  if (last.zpCategory) parts << QStringLiteral("Category ") + *last.zpCategory;
  if (last.velo) {
    QString velo = QStringLiteral("vELO ") + QString::number(std::llround(*last.velo));
    if (last.veloCategory) velo += QStringLiteral(" (") + *last.veloCategory + QLatin1Char(')');
    parts << velo;
  }
  if (points.size() >= 2 && first.velo && last.velo) {
    const qint64 change = std::llround(*last.velo - *first.velo);
    parts << (change < 0 ? QString(QChar(0x2212)) : QStringLiteral("+")) + QString::number(change < 0 ? -change : change) +
                 QStringLiteral(" since ") + cvMonth(first.at);
  }
  return parts.join(QStringLiteral(" · "));
}

QString cvTrainingRate(const CvTraining& t) {
  if (t.sessions28d <= 0) return QStringLiteral("No rides in the last four weeks.");
  return QStringLiteral("Trains ") + oneDecimal(t.perWeek()) + QStringLiteral("× a week (") +
         QString::number(t.sessions28d) + QStringLiteral(" rides in the last four weeks)");
}

}  // namespace qor
