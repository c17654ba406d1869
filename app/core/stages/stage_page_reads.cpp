// The stage page's reads beyond the results: the route's facts and the
// teams enrolled in the stage's divisions, and the division's outside links.
#include "app/core/routes/route_catalogue.h"
#include "app/core/services/supabase_service.h"
#include "app/core/stages/stage_results_api.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace qor {

namespace {

constexpr const char* kZwiftPowerHost = "zwiftpower.com";
// Long "in" lists are sent in slices so that no request line grows past what proxies accept.
constexpr qsizetype kIdsPerRead = 100;

}  // namespace

std::optional<QUrl> StageDivisionInfo::zwiftEventUri() const {
  if (!zwiftEventUrl) return std::nullopt;
  const QUrl url(zwiftEventUrl->trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) return std::nullopt;
  return url;
}

std::optional<QUrl> StageDivisionInfo::zwiftPowerUri(const std::optional<QString>& fallbackEventId) const {
  QString id = zpEventId.value_or(QString()).trimmed();
  if (id.isEmpty() && fallbackEventId) id = fallbackEventId->trimmed();
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  if (id.isEmpty() || !digits.match(id).hasMatch()) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QString::fromLatin1(kZwiftPowerHost));
  url.setPath(QStringLiteral("/events.php"));
  url.setQuery(QStringLiteral("zid=") + id);
  return url;
}

QCoro::Task<std::optional<RouteFacts>> StagePageService::routeFacts(qint64 routeId) {
  // The catalogue keeps a route's facts for the run; an admin's stored or
  // cleared profile drops them there, so this read then goes to the backend.
  auto pending = RouteCatalogue::instance().facts(routeId);
  co_return co_await std::move(pending);
}

QCoro::Task<QList<StartlistTeam>> StagePageService::enrolledTeams(QStringList divisionIds) {
  QList<StartlistTeam> out;
  for (qsizetype from = 0; from < divisionIds.size(); from += kIdsPerRead) {
    const QStringList slice = divisionIds.mid(from, kIdsPerRead);
    const auto query = SupabaseService::client()
                           .from(QStringLiteral("team_division_enrollments"))
                           .select(QStringLiteral("team_id, division_id, teams(name)"))
                           .in(QStringLiteral("division_id"), slice)
                           .eq(QStringLiteral("status"), QStringLiteral("active"));
    auto pending = readAllRows(query, {QStringLiteral("team_id"), QStringLiteral("division_id")});
    const QJsonArray rows = co_await std::move(pending);
    for (const QJsonValue& v : rows) {
      const QJsonObject row = v.toObject();
      const auto teamId = readNonBlankString(row.value(QStringLiteral("team_id")));
      const auto divisionId = readNonBlankString(row.value(QStringLiteral("division_id")));
      if (!teamId || !divisionId) continue;
      StartlistTeam team;
      team.teamId = *teamId;
      team.divisionId = *divisionId;
      if (const auto name = readNonBlankString(row.value(QStringLiteral("teams")).toObject().value(QStringLiteral("name"))))
        team.name = *name;
      out.append(team);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const StartlistTeam& a, const StartlistTeam& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  co_return out;
}

}  // namespace qor
