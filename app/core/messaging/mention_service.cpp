/*
 * Answers a pick list query from two sources: the fixed groups, filtered in memory, and riders
 * read over the network. search takes the groups first and asks riders for the places left under
 * kLimit. riders reads a team roster or the riders table, and both paths end in ridersFrom, which
 * parses the rows, filters them and drops repeated ids.
 */
#include "app/core/messaging/mention_service.h"

#include "app/core/league/league_data_service.h"
#include "app/core/backend/supabase_service.h"
#include "lib/backend/rest_value.h"

#include <QJsonArray>

namespace qor {

namespace {

QList<MentionTarget> ridersFrom(const QList<QJsonValue>& rows, const QString& query, int limit) {
  QList<MentionTarget> out;
  for (const QJsonValue& row : rows) {
    if (out.size() >= limit) break;
    // A rider may come as an object or wrapped in an array, whose first element is then used;
    // other shapes are skipped.
    std::optional<QJsonObject> object;
    if (row.isObject()) {
      object = row.toObject();
    } else if (row.isArray() && !row.toArray().isEmpty() && row.toArray().first().isObject()) {
      object = row.toArray().first().toObject();
    }
    if (!object) continue;
    const auto target = MentionTarget::rider(*object);
    // The roster read is not narrowed by the query, so the filtering for a team happens here.
    if (!target || !target->matches(query)) continue;
    const bool seen = std::any_of(out.begin(), out.end(), [&](const MentionTarget& t) { return t.id == target->id; });
    if (!seen) out.append(*target);
  }
  return out;
}

}  // namespace

MentionService& MentionService::instance() {
  static MentionService service;
  return service;
}

QCoro::Task<QList<MentionTarget>> MentionService::search(QString query, std::optional<QString> teamId) const {
  QList<MentionTarget> out;
  for (const auto& g : MentionTarget::groups())
    if (g.matches(query)) out.append(g);
  // An empty query matches all five groups, which leaves 8 - 5 = 3 places for riders.
  const QList<MentionTarget> found = co_await riders(kLimit - int(out.size()), query, teamId);
  out.append(found);
  co_return out.mid(0, kLimit);
}

QCoro::Task<QList<MentionTarget>> MentionService::riders(int limit, QString query, std::optional<QString> teamId) {
  if (limit < 1) co_return QList<MentionTarget>{};
  try {
    QList<QJsonValue> rows;
    if (teamId) {
      const QList<QJsonObject> roster = co_await LeagueDataService::instance().currentRoster(
          *teamId, QStringLiteral("rider_id, riders!inner(id, display_name, avatar_url)"));
      for (const QJsonObject& r : roster) rows.append(r.value(QStringLiteral("riders")));
    } else {
      auto read = SupabaseService::client()
                      .from(QStringLiteral("riders"))
                      .select(QStringLiteral("id, display_name, avatar_url"));
      const QString trimmed = query.trimmed();
      // The user's text is matched literally: its own % and _ are no wildcards.
      if (!trimmed.isEmpty())
        read = read.ilike(QStringLiteral("display_name"), backend::escapeLikePattern(trimmed) + u'%');
      const auto result = co_await read.order(QStringLiteral("display_name")).limit(limit).execute();
      for (const QJsonValue& v : result.rows()) rows.append(v);
    }
    co_return ridersFrom(rows, query, limit);
  } catch (...) {
    co_return QList<MentionTarget>{};
  }
}

}  // namespace qor
