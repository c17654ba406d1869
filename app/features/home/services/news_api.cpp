/*
 * Reads the news table newest first with one query, either cut by a limit in a single request or
 * read page after page to its end, and parses the rows the same way on both paths.
 */
#include "app/features/home/services/news_api.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"

#include <QJsonArray>

namespace qor {

SupabaseNewsApi& SupabaseNewsApi::instance() {
  static SupabaseNewsApi api;
  return api;
}

QCoro::Task<QList<NewsItem>> SupabaseNewsApi::latest(std::optional<int> limit) {
  const auto query = SupabaseService::client()
                         .from(QStringLiteral("qor_news"))
                         .select(QStringLiteral("id, title, category, body, published_at"))
                         .order(QStringLiteral("published_at"), backend::Order::Desc);
  // Tests that a limit was given, not that it is non-zero: 0 still takes this branch.
  if (limit) {
    const auto result = co_await query.limit(*limit).execute();
    co_return NewsItem::listFromRows(result.data);
  }
  const QJsonArray rows = co_await readAllPages(query, kPage);
  co_return NewsItem::listFromRows(rows);
}

}  // namespace qor
