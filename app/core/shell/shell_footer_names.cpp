#include "app/core/shell/shell_footer_names.h"

#include <QRegularExpression>
#include <QStringList>

namespace qor {

QString sidebarUserName(const std::optional<TeamContext>& context, const std::optional<QString>& email) {
  if (context && !context->displayName.trimmed().isEmpty()) return context->displayName;
  if (email && !email->isEmpty()) return email->section(QLatin1Char('@'), 0, 0);
  return QStringLiteral("Rider");
}

QString sidebarInitials(const QString& name) {
  const QStringList words = name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QString out;
  if (words.size() >= 2) {
    out = words.first().left(1) + words.last().left(1);
  } else if (name.size() >= 2) {
    out = name.left(2);
  } else {
    out = name;
  }
  return out.toUpper();
}

QString sidebarRoleLine(const std::optional<TeamContext>& context, bool viewAsRider) {
  // Not loaded yet: nothing is said of the user's place.
  if (!context) return QString();
  if (context->isLeagueStaff && !viewAsRider) return QStringLiteral("League Staff");
  if (context->isTeamStaff) return QStringLiteral("Team Staff");
  // A team that could not be read, with none known before, is no "no team".
  if (!context->teamId) return context->teamReadFailed ? QString() : QStringLiteral("Free Agent");
  return QStringLiteral("Rider");
}

QString sidebarVersionStamp() {
  return QStringLiteral("v0.6.1");
}

}  // namespace qor
