#pragma once

#include "app/core/feedback/broadcast/reveal_data.h"
#include "lib/ui/motion/cubic_bezier.h"

#include <QColor>
#include <QString>

#include <optional>

namespace qor {

class TeamIdentity;

// The reveal's own dark broadcast look, the same under both palettes.
namespace broadcast {
inline QColor panel() {
  return QColor::fromRgba(0xE6101418);
}
inline QColor mainText() {
  return QColor::fromRgba(0xFFF4F6F8);
}
inline QColor secondaryText() {
  return QColor::fromRgba(0xFFB4BCC6);
}
inline QColor onPodium() {
  return QColor::fromRgba(0xFF0B0E11);
}
inline QColor gold() {
  return QColor::fromRgba(0xFFE8B931);
}
inline QColor podium() {
  return QColor::fromRgba(0xFFF4F6F8);
}
inline QColor rowBackground() {
  return QColor::fromRgba(0x0DFFFFFF);
}
// The reveal's own easing: a quick start that settles long.
inline constexpr CubicBezier curve() {
  return {0.16, 1.0, 0.3, 1.0};
}
inline constexpr CubicBezier easeOutCubic() {
  return {0.33, 1.0, 0.68, 1.0};
}
}  // namespace broadcast

// The colour that stands for a team on the dark panel: the first of its
// primary, accent and secondary colours that is not too dark to see
// (relative luminance above 0.06), else the app's primary colour.
QColor broadcastTeamColor(const TeamIdentity& identity);

// A row's time cell: the leader's race clock, "s.t." within a second of the
// leader, else the gap; "—" without a time or without a leader time.
QString classificationTime(bool isLeader, std::optional<qint64> timeMs, std::optional<qint64> leaderMs);

}  // namespace qor
