/*
 * Builds the short texts and colours for the top of the stage page: the type label, the start in
 * two clocks and the user's own part. These are free functions that keep no state. Missing values
 * shorten or drop a text instead of failing, so a caller can pass half-filled records.
 */
#include "app/features/stage_page/views/header/stage_header_text.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/lineups/race_role.h"
#include "app/core/utils/league_time.h"

#include <QLocale>

namespace qor {

namespace {

// Prints the date and time exactly as the value holds them, with no zone conversion, so the caller
// converts first. The fixed English locale keeps day and month names the same on every system.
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
    // The finished texts are compared, not the zones, so two zones with the same offset at that
    // moment show one label.
    if (league != labels.local) labels.league = league;
  }
  return labels;
}

std::optional<QString> myPartLine(const MyStageStatus& status) {
  if (!status.teamId) return std::nullopt;
  if (!status.racing && !status.canEdit && !status.canSubmit) return std::nullopt;
  // A user who is not racing has at least one of the two capabilities here, hence staff.
  if (!status.racing)
    return QStringLiteral("You: staff of ") + status.teamName.value_or(QStringLiteral("your team"));
  QStringList parts;
  const LineupSelection& pick = status.selection;
  if (pick.raceRole) parts << raceRoleLabel(*pick.raceRole);
  // A role alone already counts as picked: without slot or reserve it falls through to a plain
  // "starter". Reserve is tested before the slot, so a record with both reads "reserve".
  if (!pick.slot && !pick.reserve && !pick.raceRole) {
    parts << QStringLiteral("not picked yet");
  } else if (pick.reserve) {
    parts << QStringLiteral("reserve");
  } else if (!pick.slot) {
    parts << QStringLiteral("starter");
  } else {
    // Slot 3 with a maximum of 8 gives "starter 3 of 8"; without a line-up or with a maximum of 0
    // it gives "starter 3".
    const qint64 max = status.lineup ? status.lineup->maxStarters : 0;
    parts << QStringLiteral("starter ") + QString::number(*pick.slot) +
                 (max >= 1 ? QStringLiteral(" of ") + QString::number(max) : QString());
  }
  // The team's mark goes first and hides the user's own answer, even a yes.
  if (status.effective == StageAvailability::injured || status.effective == StageAvailability::unavailable) {
    parts << QStringLiteral("team marked you ") + stageAvailabilityLabel(status.effective).toLower();
  } else if (!status.availability) {
    parts << QStringLiteral("no answer yet");
  } else {
    switch (*status.availability) {
      case StageAvailability::yes: parts << QStringLiteral("you said I can"); break;
      case StageAvailability::no: parts << QStringLiteral("you said I can't"); break;
      case StageAvailability::maybe: parts << QStringLiteral("you said maybe"); break;
      default: parts << QStringLiteral("you said ") + stageAvailabilityLabel(*status.availability).toLower();
    }
  }
  return QStringLiteral("You: ") + parts.join(QStringLiteral(" · "));
}

}  // namespace qor
