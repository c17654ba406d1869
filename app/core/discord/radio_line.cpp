/*
 * Builds the radio sentence by going over the members twice, first for the others and then for the
 * user, so the position of "you" never depends on the given order.
 */
#include "app/core/discord/radio_line.h"

#include <QStringList>

namespace qor {

std::optional<QString> onRadioLine(const QList<RadioMember>& members) {
  if (members.isEmpty()) return std::nullopt;
  const QString muted = QStringLiteral(" (muted)");
  QStringList names;
  for (const RadioMember& m : members)
    if (!m.me) names << m.name + (m.muted ? muted : QString());
  for (const RadioMember& m : members)
    if (m.me) names << QStringLiteral("you") + (m.muted ? muted : QString());
  return QStringLiteral("On radio now: ") + names.join(QStringLiteral(", "));
}

}  // namespace qor
