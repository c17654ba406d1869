/*
 * Works out which teams a user may coach, reads those teams' names and words the age of a date.
 * coachTeams() passes three fixed capability keys to teamsWithCapabilities(), which takes its
 * facts from the given context and starts no read itself. loadTeamNames() is the asynchronous
 * part, and it turns a failed read into a log line and an empty map.
 */
#include "app/features/coach/services/coach_teams.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QDateTime>

#include <algorithm>

namespace qor {

QStringList teamsWithCapabilities(const TeamContext* context, const QStringList& keys) {
  if (!context) return {};
  if (context->viewAsTeamId) return {*context->viewAsTeamId};
  QStringList teams;
  for (const QString& id : context->capabilitiesByTeam.teamIds()) {
    const QSet<QString> held = context->capabilitiesByTeam.value(id);
    if (std::any_of(keys.begin(), keys.end(), [&held](const QString& k) { return held.contains(k); })) teams.append(id);
  }
  // Capabilities that never arrived leave the user at least the own team.
  if (teams.isEmpty() && !context->capabilitiesLoaded && context->teamId) teams.append(*context->teamId);
  if (context->teamId) {
    // indexOf gives -1 for a team not in the list and 0 for one already first, so only a later
    // place moves: own team C turns A, B, C into C, A, B.
    const qsizetype own = teams.indexOf(*context->teamId);
    if (own > 0) teams.move(own, 0);
  }
  return teams;
}

QStringList coachTeams(const TeamContext* context) {
  static const QStringList keys{QStringLiteral("availability.view_team"), QStringLiteral("condition.edit"),
                                QStringLiteral("training.view")};
  return teamsWithCapabilities(context, keys);
}

QCoro::Task<QHash<QString, QString>> loadTeamNames(QStringList teamIds) {
  QHash<QString, QString> names;
  if (teamIds.size() < 2) co_return names;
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
    // Drops names taken before the failure, so that it cannot leave a partly filled map.
    names.clear();
  }
  co_return names;
}

QString coachAgo(const QDateTime& at, const QDateTime& now) {
  // 47 hours are 169200 s, which divides to 1 and reads "yesterday"; a date one hour ahead gives
  // -3600 s, which divides to 0.
  const qint64 days = at.secsTo(now) / (24 * 3600);
  if (days < 1) return QStringLiteral("today");
  if (days == 1) return QStringLiteral("yesterday");
  return QString::number(days) + QStringLiteral(" days ago");
}

}  // namespace qor
