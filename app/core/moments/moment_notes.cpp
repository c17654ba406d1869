#include "app/core/moments/moment_notes.h"

#include "app/core/roles/team_roles.h"

#include <QStringList>

namespace qor {

namespace {

QString counted(int n, const QString& word) {
  return QString::number(n) + QStringLiteral(" ") + word + (n == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

QString RoleNote::label() const {
  // Mid-sentence the label's words are lower case ("You're captain of ..."),
  // but an abbreviation keeps its capitals ("You're DS of ...").
  QStringList words = teamRoleLabel(role).split(u' ');
  for (QString& word : words)
    if (word.size() < 2 || word != word.toUpper()) word = word.toLower();
  return words.join(u' ');
}

std::optional<QString> FarewellNote::numbers() const {
  QStringList parts;
  if (seasons && *seasons > 0) parts.append(counted(*seasons, QStringLiteral("season")));
  if (races) parts.append(counted(*races, QStringLiteral("race")));
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

}  // namespace qor
