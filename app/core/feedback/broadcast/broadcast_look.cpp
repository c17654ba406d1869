#include "app/core/feedback/broadcast/broadcast_look.h"

#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/qor_app_backdrop.h"

#include <QRegularExpression>

namespace qor {

namespace {

// Exactly six hex digits after an optional "#" give an opaque colour.
std::optional<QColor> hexColor(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString hex = text->trimmed();
  if (hex.startsWith(QChar(u'#'))) hex.remove(0, 1);
  static const QRegularExpression sixHex(QStringLiteral("^[0-9a-fA-F]{6}$"));
  if (!sixHex.match(hex).hasMatch()) return std::nullopt;
  return QColor(QStringLiteral("#") + hex);
}

}  // namespace

QColor broadcastTeamColor(const TeamIdentity& identity) {
  const QColor candidates[] = {
      hexColor(identity.primaryHex()).value_or(QorColors::background()),
      hexColor(identity.accentHex()).value_or(QorColors::primary()),
      hexColor(identity.secondaryHex()).value_or(QorColors::primary()),
  };
  for (const QColor& c : candidates) {
    if (QorAppBackdrop::relativeLuminance(c) > 0.06) return c;
  }
  return QorColors::primary();
}

QString classificationTime(bool isLeader, std::optional<qint64> timeMs, std::optional<qint64> leaderMs) {
  if (!timeMs) return QStringLiteral("—");
  if (isLeader) return formatRaceClock(*timeMs);
  if (!leaderMs) return QStringLiteral("—");
  if (*timeMs - *leaderMs < 1000) return QStringLiteral("s.t.");
  return formatGap(timeMs, leaderMs).value_or(QStringLiteral("s.t."));
}

}  // namespace qor
