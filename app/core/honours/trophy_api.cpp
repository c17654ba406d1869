#include "app/core/honours/trophy_api.h"

#include "app/core/backend/supabase_service.h"

#include <QJsonArray>

namespace qor {

using backend::Nulls;
using backend::Order;

QCoro::Task<QList<Trophy>> SupabaseTrophyApi::forTeam(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_trophies"))
                          .select()
                          .eq(QStringLiteral("team_id"), teamId)
                          .order(QStringLiteral("achieved_at"), Order::Desc, Nulls::Last)
                          .order(QStringLiteral("created_at"), Order::Desc, Nulls::Last)
                          .limit(100)
                          .execute();
  QList<Trophy> out;
  for (const QJsonValue& v : result.rows())
    if (v.isObject()) out.append(Trophy::fromRow(v.toObject()));
  co_return out;
}

QHash<QString, QStringList> SupabaseTrophyApi::winnersFrom(const QJsonValue& answer) {
  QHash<QString, QStringList> out;
  for (const QJsonValue& v : answer.toArray()) {
    const QJsonObject row = v.toObject();
    const QJsonValue id = row.value(u"trophy_id");
    const QString name = row.value(u"name").toString().trimmed();
    if (!id.isString() || id.toString().isEmpty() || name.isEmpty()) continue;
    out[id.toString()].append(name);
  }
  return out;
}

QCoro::Task<QHash<QString, QStringList>> SupabaseTrophyApi::winners(QString teamId) {
  const QString function = QStringLiteral("fn_team_trophy_winners");
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(function, args);
  co_return winnersFrom(answer);
}

}  // namespace qor
