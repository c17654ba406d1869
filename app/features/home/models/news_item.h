#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class QJsonObject;

namespace qor {

// One row of "qor_news", the league's news written by its admins.
struct NewsItem {
  std::optional<QString> id;  // a number reads as its digits
  QString category = QStringLiteral("LEAGUE UPDATE");
  QString title;
  QString body;
  std::optional<QDateTime> published;  // UTC

  // A present "category", "title", "body" or "published_at" that is no
  // text throws: the whole answer is unreadable. An unparsable date is none.
  static NewsItem fromRow(const QJsonObject& row);
  // A list of rows; anything else throws.
  static QList<NewsItem> listFromRows(const QJsonValue& rows);

  // "3w ago", "6d ago", "5h ago", "Just now" (also for a time to come); ""
  // without a date. Whole days and hours, cut.
  QString timeAgo(const QDateTime& now) const;
};

// The category's icon: a flag for "RACE", two arrows for "TRANSFER", a route
// for "STAGE", a megaphone for "ANNOUNCEMENT" (tested in that order,
// anywhere in the text, case as written); a newspaper for the rest.
char16_t newsCategoryIcon(const QString& category);
// The tag colour in the all-news list, by the exact category.
QColor newsCategoryColor(const QString& category);
// The text before the first blank: the tile's word.
QString newsCategoryWord(const QString& category);

}  // namespace qor
