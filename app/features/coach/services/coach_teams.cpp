#include "app/features/coach/services/coach_teams.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QDateTime>

namespace qor {

QStringList coachTeams(const TeamContext& context) {
  static const QStringList keys{QStringLiteral("availability.view_team"), QStringLiteral("condition.edit"),
                                QStringLiteral("training.view")};
  auto coaches = [&context](const QString& teamId) {
    const QSet<QString> held = context.capabilitiesFor(teamId);
    for (const QString& k : keys)
      if (held.contains(k)) return true;
    return false;
  };
  QStringList teams;
  if (context.teamId && coaches(*context.teamId)) teams.append(*context.teamId);
  for (const QString& id : context.capabilitiesByTeam.teamIds())
    if (!teams.contains(id) && coaches(id)) teams.append(id);
  return teams;
}

QCoro::Task<QHash<QString, QString>> loadTeamNames(QStringList teamIds) {
  QHash<QString, QString> names;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("teams"))
                            .select(QStringLiteral("id, name"))
                            .in(QStringLiteral("id"), backend::RestValues(teamIds))
                            .execute();
    for (const QJsonValue& v : result.rows()) {
      const QJsonObject row = v.toObject();
      if (row.value(u"id").isString() && row.value(u"name").isString())
        names.insert(row.value(u"id").toString(), row.value(u"name").toString());
    }
  } catch (...) {
    log(u"Coach", u"could not name the teams: " + errorText(std::current_exception()));
    names.clear();
  }
  co_return names;
}

QString coachAgo(const QDateTime& at, const QDateTime& now) {
  const qint64 days = at.secsTo(now) / (24 * 3600);
  if (days < 1) return QStringLiteral("today");
  if (days == 1) return QStringLiteral("yesterday");
  return QString::number(days) + QStringLiteral(" days ago");
}

}  // namespace qor
