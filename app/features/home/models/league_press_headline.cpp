/*
 * Words one headline from the team's place, its place before and its points. The checks run in a
 * fixed order: unusable input first, then the final season, then the running season, split into
 * the lead and the other places.
 */
#include "app/features/home/models/league_press_headline.h"

#include "app/core/utils/formatters.h"

namespace qor {

std::optional<QString> pressHeadline(bool final, std::optional<qint64> position, qint64 points,
                                     std::optional<qint64> previousPosition, const std::optional<QString>& seasonName,
                                     qint64 completedStages, const QString& teamName) {
  if (!position || *position < 1 || teamName.trimmed().isEmpty()) return std::nullopt;
  const qint64 p = *position;
  const QString pts = QString::number(points) + (points == 1 ? QStringLiteral(" pt") : QStringLiteral(" pts"));
  const QString& t = teamName;
  // Stands before the stage count test, so a final season gets its headline even when
  // completedStages is 0.
  if (final)
    return t + QStringLiteral(" finish ") + seasonName.value_or(QStringLiteral("the season")) + QStringLiteral(" in ") +
           ordinal(p) + QStringLiteral(" · ") + pts;
  if (completedStages < 1) return std::nullopt;
  const QString a = QStringLiteral("after stage ") + QString::number(completedStages) + QStringLiteral(" · ") + pts;
  if (p == 1) {
    if (!previousPosition) return t + QStringLiteral(" lead the division ") + a;
    if (*previousPosition != 1) return t + QStringLiteral(" take the lead ") + a;
    return t + QStringLiteral(" stay top ") + a;
  }
  if (!previousPosition) return t + QStringLiteral(" are ") + ordinal(p) + u' ' + a;
  // A smaller number is a better place: from 5 to 3 is a climb, from 3 to 5 a slip, and an equal
  // place falls through to "hold".
  if (p < *previousPosition) return t + QStringLiteral(" climb to ") + ordinal(p) + u' ' + a;
  if (p > *previousPosition) return t + QStringLiteral(" slip to ") + ordinal(p) + u' ' + a;
  return t + QStringLiteral(" hold ") + ordinal(p) + u' ' + a;
}

}  // namespace qor
