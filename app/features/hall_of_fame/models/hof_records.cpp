#include "app/features/hall_of_fame/models/hof_records.h"

#include "app/core/utils/json_readers.h"

#include <QRegularExpression>

#include <algorithm>

namespace qor {

std::optional<HofSeason> HofSeason::fromRow(const QJsonObject& row) {
  const QJsonValue id = row.value(u"id");
  if (!id.isString()) return std::nullopt;
  HofSeason s;
  s.id = id.toString();
  if (const QString name = row.value(u"name").toString().trimmed(); !name.isEmpty()) s.name = name;
  const QJsonValue status = row.value(u"status");
  s.status = seasonStatusFromString(status.isString() ? std::optional<QString>(status.toString()) : std::nullopt);
  if (row.value(u"start_date").isString()) {
    const auto start = readDateTime(row.value(u"start_date"));
    if (start && start->isValid()) s.startDate = *start;
  }
  return s;
}

QSet<QString> hofPreLaunchIds(const QList<HofSeason>& seasons) {
  static const QRegularExpression seasonOne(QStringLiteral("^season\\s*1(?!\\d)"),
                                            QRegularExpression::CaseInsensitiveOption);
  QSet<QString> ids;
  std::optional<QDateTime> latest;
  for (const HofSeason& s : seasons) {
    if (!seasonOne.match(s.name).hasMatch()) continue;
    ids.insert(s.id);
    if (s.startDate && (!latest || *s.startDate > *latest)) latest = s.startDate;
  }
  if (!latest) return ids;
  for (const HofSeason& s : seasons)
    if (s.startDate && *s.startDate <= *latest) ids.insert(s.id);
  return ids;
}

std::optional<HofSeason> HofData::firstCounted() const {
  for (const HofSeason& s : seasons)
    if (counted(s)) return s;
  return std::nullopt;
}

QList<HofSeason> HofData::awarded() const {
  QList<HofSeason> out;
  for (auto it = seasons.crbegin(); it != seasons.crend(); ++it)
    if (counted(*it) && it->finished()) out.append(*it);
  return out;
}

bool HofData::isCurrent(const HofSeason& season) const {
  return currentSeasonId == season.id && !season.finished();
}

QString HofData::statusText(const HofSeason& season) const {
  if (preLaunchIds.contains(season.id)) return QStringLiteral("pre-launch test · not counted");
  if (season.finished()) return QStringLiteral("finished");
  if (season.running()) return QStringLiteral("in progress");
  return currentSeasonId == season.id ? QStringLiteral("in progress") : QStringLiteral("not started yet");
}

QString HofData::archiveSummary() const {
  QStringList parts;
  std::optional<HofSeason> running;
  for (const HofSeason& s : seasons)
    if (isCurrent(s) && counted(s)) {
      running = s;
      break;
    }
  if (!running)
    for (const HofSeason& s : seasons)
      if (counted(s) && s.running()) {
        running = s;
        break;
      }
  if (running) parts << running->name + QStringLiteral(" in progress");
  QStringList preLaunch;
  for (const HofSeason& s : seasons)
    if (!counted(s)) preLaunch << s.name;
  if (!preLaunch.isEmpty()) parts << preLaunch.join(QStringLiteral(", ")) + QStringLiteral(" not counted");
  if (parts.isEmpty())
    parts << (seasons.size() == 1 ? QStringLiteral("1 season") : QStringLiteral("%1 seasons").arg(seasons.size()));
  return parts.join(QStringLiteral(" · "));
}

}  // namespace qor
