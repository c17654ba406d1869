#pragma once

#include "app/features/home/models/news_item.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Where the news card and the all-news sheet read "qor_news", newest first.
class NewsApi {
 public:
  virtual ~NewsApi() = default;
  // At most `limit` items, or every item for none. Fails on a failed read or
  // a mistyped row.
  virtual QCoro::Task<QList<NewsItem>> latest(std::optional<int> limit) = 0;
};

// The table through the backend client; the whole list is read in pages of
// the server's row cap, so a long history is never cut at 1000.
class SupabaseNewsApi final : public NewsApi {
 public:
  static SupabaseNewsApi& instance();
  QCoro::Task<QList<NewsItem>> latest(std::optional<int> limit) override;
  static constexpr int kPage = 1000;
};

}  // namespace qor
