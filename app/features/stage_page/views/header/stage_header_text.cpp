#include "app/features/stage_page/views/header/stage_header_text.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/utils/league_time.h"

#include <QLocale>

namespace qor {

namespace {

QString startFormat(const QDateTime& wall) {
  return QLocale(QLocale::English).toString(wall, QStringLiteral("ddd d MMM \u00b7 HH:mm"));
}

}  // namespace

QString stageTypeLabel(const QString& type) {
  if (type == u"flat") return QStringLiteral("FLAT");
  if (type == u"hilly") return QStringLiteral("HILLY");
  if (type == u"mountainous") return QStringLiteral("MOUNTAIN");
  if (type == u"time_trial") return QStringLiteral("TIME TRIAL");
  if (type == u"team_time_trial") return QStringLiteral("TEAM TIME TRIAL");
  return type.toUpper();
}

QColor stageTypeColor(const QString& type) {
  if (type == u"flat") return QorColors::success();
  if (type == u"hilly") return QorColors::warning();
  if (type == u"mountainous") return QorColors::error();
  if (type == u"time_trial" || type == u"team_time_trial") return QorColors::accent();
  return QorColors::textMuted();
}

StageStartLabels stageStartLabels(const QDateTime& raceDate, const QString& leagueZone) {
  StageStartLabels labels;
  labels.local = startFormat(raceDate.toLocalTime());
  // The wall time carries the league clock's date and time at a fixed
  // offset; reading it as it stands gives the league's own reading.
  if (const auto wall = leagueWallTime(raceDate, leagueZone)) {
    const QString league = startFormat(*wall);
    if (league != labels.local) labels.league = league;
  }
  return labels;
}

}  // namespace qor
