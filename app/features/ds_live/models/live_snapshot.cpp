/*
 * Derives display values from a snapshot without changing it: training zones, the balance share,
 * the order of open alerts and the gap text. Missing inputs give none or a dash instead of a
 * made-up number. Lookups return copies of the first match.
 */
#include "app/features/ds_live/models/live_snapshot.h"

#include <algorithm>
#include <cmath>

namespace qor {

QString toString(LiveZoneBasis basis) {
  return basis == LiveZoneBasis::heartRate ? QStringLiteral("LiveZoneBasis.heartRate")
                                           : QStringLiteral("LiveZoneBasis.power");
}

std::optional<double> LiveRiderState::wBalPct() const {
  if (!wBal) return std::nullopt;
  // 5000 J gives 0.25; a negative balance gives 0.
  return std::clamp(*wBal / liveWPrimeJ, 0.0, 1.0);
}

// Each limit belongs to the zone above it: exactly 0.6 is zone 2.
int liveHeartRateZone(double r) {
  if (r < 0.6) return 1;
  if (r < 0.7) return 2;
  if (r < 0.8) return 3;
  if (r < 0.9) return 4;
  return 5;
}

int livePowerZone(double r) {
  if (r < 0.55) return 1;
  if (r < 0.75) return 2;
  if (r < 0.9) return 3;
  if (r < 1.05) return 4;
  return 5;
}

std::optional<int> LiveRiderState::zoneNow() const {
  if (!sample) return std::nullopt;
  // Heart rate wins when both readings are usable: 150 of 200 is 0.75, zone 3. The check above 0
  // prevents a division by zero, and the cast prevents an integer division.
  if (sample->hr && rider.hrMax && *rider.hrMax > 0) return liveHeartRateZone(double(*sample->hr) / *rider.hrMax);
  if (sample->w && rider.ftpW && *rider.ftpW > 0) return livePowerZone(double(*sample->w) / *rider.ftpW);
  return std::nullopt;
}

std::optional<LiveRiderState> LiveSnapshot::rider(const QString& rk) const {
  for (const LiveRiderState& s : riders)
    if (s.rider.rk == rk) return s;
  return std::nullopt;
}

std::optional<LiveGroup> LiveSnapshot::group(const QString& id) const {
  for (const LiveGroup& g : groups)
    if (g.id == id) return g;
  return std::nullopt;
}

QList<LiveAlert> LiveSnapshot::active() const {
  QList<LiveAlert> open;
  for (const LiveAlert& a : alerts)
    if (a.isOpen()) open.append(a);
  std::stable_sort(open.begin(), open.end(), [](const LiveAlert& a, const LiveAlert& b) {
    // The lower enum value comes first; full ties keep their order in alerts.
    if (a.severity != b.severity) return a.severity < b.severity;
    return a.at > b.at;
  });
  return open;
}

QString liveGapLabel(std::optional<double> seconds) {
  if (!seconds || std::isnan(*seconds)) return QStringLiteral("—");
  // Clamping before the cast keeps infinity out of the int conversion, where it would be
  // undefined. 75.4 s reads "+1:15", infinity "+99:00".
  const int s = static_cast<int>(std::round(std::clamp(*seconds, 0.0, kLiveGapMaxSeconds)));
  return QStringLiteral("+%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace qor
