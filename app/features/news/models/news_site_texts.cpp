/*
 * Turns a news item's fields into the texts on its card, without keeping state; the preview
 * appends its ellipsis to whatever it gets, so callers test the length first.
 */
#include "app/features/news/models/news_site_texts.h"

#include "app/core/utils/graphemes.h"
#include "app/core/utils/time_labels.h"
#include "app/features/home/home_api.h"

#include <array>

namespace qor {

QString newsArticleDate(const QDateTime& time) {
  return formatDate(time);
}

// A body of at most 200 UTF-16 units cannot hold more than 200 graphemes, so it is settled without
// the count.
bool newsArticleIsLong(const QString& body) {
  // Counting characters a reader sees only matters near the limit.
  return body.size() > kNewsPreviewLength && graphemeCount(body) > kNewsPreviewLength;
}

QString newsArticlePreview(const QString& body) {
  QString cut = firstGraphemes(body, kNewsPreviewLength);
  qsizetype end = cut.size();
  while (end > 0 && cut.at(end - 1).isSpace()) --end;
  cut.truncate(end);
  return cut + QStringLiteral("…");
}

QString newsArticleChip(const NewsItem& item) {
  const QString category = item.category.trimmed();
  return category.isEmpty() ? QStringLiteral("LEAGUE UPDATE") : category.toUpper();
}

}  // namespace qor
