/*
 * Builds the English sentences, dates, finish times and gaps shown for Zwift data, and holds no
 * state. The wording for absent data or results depends on one flag that is asked again at each
 * call. Times are rounded to whole seconds first and split into hours, minutes and seconds
 * afterwards, so that a carry reaches the larger unit.
 */
#include "app/core/zwift/zwift_data_texts.h"

#include "app/core/config/app_flags.h"
#include "app/core/utils/time_labels.h"
#include "app/core/zwift/zwift_zrl_results.h"

#include <limits>

namespace qor {

namespace {

// `value` / `unit` with halves away from zero, in integers (no overflow).
qint64 roundedDivision(qint64 value, qint64 unit) {
  // Division truncates toward zero and the remainder takes the sign of `value`, so the sign of
  // `rest` picks the direction: 1500 by 1000 is 1 rest 500 and gives 2, -1500 is -1 rest -500 and
  // gives -2. `unit` must be positive.
  const qint64 whole = value / unit;
  const qint64 rest = value % unit;
  if (rest >= 0) return rest * 2 >= unit ? whole + 1 : whole;
  return -rest * 2 >= unit ? whole - 1 : whole;
}

// |value|, the most negative number taken as the largest.
qint64 magnitude(qint64 value) {
  if (value >= 0) return value;
  // The minimum has no positive counterpart in qint64, and negating it would be undefined
  // behaviour.
  return value == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -value;
}

QString twoDigits(qint64 n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString unsignedFinishTime(qint64 milliseconds) {
  // Rounding comes before the split: 3599500 ms become 3600 s and read "1:00:00". Splitting first
  // would leave 59 minutes and 60 seconds. The input must not be negative; callers put the sign in
  // front themselves.
  const qint64 seconds = roundedDivision(milliseconds, 1000);
  const qint64 hours = seconds / 3600;
  const qint64 minutes = (seconds % 3600) / 60;
  const qint64 secs = seconds % 60;
  if (hours >= 1) return QStringLiteral("%1:%2:%3").arg(hours).arg(twoDigits(minutes), twoDigits(secs));
  return QStringLiteral("%1:%2").arg(minutes).arg(twoDigits(secs));
}

}  // namespace

bool zwiftFetcherLive() {
  return AppFlags::instance().isOn(AppFlag::zwiftFetcherLive);
}

QString zwiftShortDate(const QDateTime& instant) {
  return formatDayMonth(instant);
}

QString zwiftDataConsentText() {
  return QStringLiteral("Once your Zwift ID is checked, Qorvane Dizuro reads your public ZwiftPower category and ") +
         kZwiftRatingSiteName + QStringLiteral(" rating for that ID from ") + kZwiftPowerHost +
         QStringLiteral(" and ") + kZwiftRatingSiteHost +
         QStringLiteral(
             " (automatically, about once a week, once automatic reading starts; until then a league admin may enter "
             "them by hand). You, your team and league admins see them; the rest of the league only if you switch "
             "that on. FTP and weight are read only if you switch that on, and only you and your team's staff see "
             "them. Saving your Zwift ID means you agree; you can switch it all off under Settings → Zwift account.");
}

QString zwiftMissingOwnWaiting() {
  if (zwiftFetcherLive()) return QStringLiteral("No Zwift data yet — we look about once a week");
  return QStringLiteral(
      "No Zwift data yet — automatic reading from ZwiftPower is not running yet; a league admin can enter it by hand");
}

QString zwiftMissingText(const std::optional<ZwiftDataPrefs>& prefs, const std::optional<ZwiftIdStatus>& status) {
  // The tests follow the order in which a rider sets things up, so the text names the first step
  // still open. An absent status reads like a missing ID; ZwiftIdApi::myStatus also gives none
  // when a load failed.
  if (!status || !status->zwiftId) return QStringLiteral("No Zwift data yet — link and verify a Zwift ID");
  if (status->state != ZwiftIdState::verified)
    return QStringLiteral("No Zwift data yet — your Zwift ID is waiting for its check");
  // Absent preferences count as switched off.
  if (!prefs || !prefs->dataEnabled)
    return QStringLiteral("Reading your Zwift data is off — switch it on in Settings → Zwift account");
  return zwiftMissingOwnWaiting();
}

QString zrlResultsArriveAutomatically() {
  if (zwiftFetcherLive()) return QStringLiteral("Results arrive automatically after the race");
  return QStringLiteral("Riders' results are not read from ZwiftPower automatically yet");
}

std::optional<QString> zrlFetchedLine(const ZrlRoundResults& results) {
  if (!results.fetchedAt) return std::nullopt;
  // The date is the local day, so hour and minute must be local too; otherwise the two could
  // disagree around midnight.
  const QDateTime local = results.fetchedAt->toLocalTime();
  QString line = QStringLiteral("Fetched ") + zwiftShortDate(*results.fetchedAt) + QLatin1Char(' ') +
                 twoDigits(local.time().hour()) + QLatin1Char(':') + twoDigits(local.time().minute()) +
                 QStringLiteral(" · %1 rider").arg(results.matched) +
                 (results.matched == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" matched");
  if (results.notInAppCount >= 1) line += QStringLiteral(", %1 not in the app").arg(results.notInAppCount);
  return line;
}

QString zrlFinishTime(qint64 milliseconds) {
  // The sign is split off because the remainders of a negative time would be negative as well:
  // -5000 ms gives "-0:05".
  if (milliseconds < 0) return QStringLiteral("-") + unsignedFinishTime(magnitude(milliseconds));
  return unsignedFinishTime(milliseconds);
}

QString zrlGap(qint64 milliseconds) {
  // A gap is never negative on the board; one that is keeps its sign.
  const bool behind = milliseconds >= 0;
  const qint64 ms = magnitude(milliseconds);
  const QString sign = behind ? QStringLiteral("+") : QStringLiteral("-");
  // The unrounded milliseconds choose the format, and each format then rounds to its own unit:
  // 9450 ms are 95 tenths, "+9.5s"; 42400 ms give "+42s"; 74600 ms are 75 s, "+1:15".
  if (ms < 10000) {
    const qint64 tenths = roundedDivision(ms, 100);
    return sign + QStringLiteral("%1.%2s").arg(tenths / 10).arg(tenths % 10);
  }
  if (ms < 60000) return sign + QString::number(roundedDivision(ms, 1000)) + QLatin1Char('s');
  return sign + unsignedFinishTime(ms);
}

}  // namespace qor
