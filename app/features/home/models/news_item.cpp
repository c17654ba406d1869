/*
 * Reads rows of league news from JSON and derives what the news tiles show: age, icon, colour and
 * category word. Reading is strict about the type of text fields, where one wrong type throws and
 * ends the whole list, but lenient about ids and dates, which just stay empty.
 */
#include "app/features/home/models/news_item.h"

#include "app/core/theme/qor_colors.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace qor {

namespace {

// A missing key and a JSON null both count as absent, which lets the caller keep its default; only
// a value of another type throws.
std::optional<QString> text(const QJsonObject& row, const QString& key) {
  const QJsonValue v = row.value(key);
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isString()) throw Error(QStringLiteral("NewsUnreadable"), QStringLiteral("qor_news: ") + key + QStringLiteral(" is no text"));
  return v.toString();
}

}  // namespace

NewsItem NewsItem::fromRow(const QJsonObject& row) {
  NewsItem item;
  // The bound stays just under 2^53, up to which a double holds every whole number exactly, and it
  // also keeps the cast to qint64 in range. An id of any other kind is left empty instead of
  // throwing.
  if (const QJsonValue id = row.value(QStringLiteral("id")); id.isString())
    item.id = id.toString();
  else if (id.isDouble() && std::isfinite(id.toDouble()) && std::abs(id.toDouble()) < 9.0e15)
    item.id = QString::number(qint64(id.toDouble()));
  if (auto c = text(row, QStringLiteral("category"))) item.category = *c;
  item.title = text(row, QStringLiteral("title")).value_or(QString());
  item.body = text(row, QStringLiteral("body")).value_or(QString());
  if (auto at = text(row, QStringLiteral("published_at"))) {
    // The formats are tried in turn, and each later one runs only if the earlier ones failed. The
    // replacement works on a copy because replace() changes the string in place.
    QDateTime parsed = QDateTime::fromString(*at, Qt::ISODateWithMs);
    if (!parsed.isValid()) parsed = QDateTime::fromString(*at, Qt::ISODate);
    // Postgres writes "2026-03-05 10:00:00+00": a blank for the "T".
    if (!parsed.isValid()) parsed = QDateTime::fromString(QString(*at).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    if (parsed.isValid()) item.published = parsed.toUTC();
  }
  return item;
}

QList<NewsItem> NewsItem::listFromRows(const QJsonValue& rows) {
  if (!rows.isArray()) throw Error(QStringLiteral("NewsUnreadable"), QStringLiteral("qor_news: no list"));
  QList<NewsItem> items;
  // An element that is no object becomes an empty one, so it yields an item with default values
  // and doesn't throw.
  for (const QJsonValue& v : rows.toArray()) items << fromRow(v.toObject());
  return items;
}

QString NewsItem::timeAgo(const QDateTime& now) const {
  if (!published) return {};
  const qint64 seconds = published->secsTo(now);
  // A negative difference falls in here too. Past this line at least one full hour has gone by, so
  // "0h ago" can't appear.
  if (seconds < 3600) return QStringLiteral("Just now");
  const qint64 days = seconds / 86400;
  // Weeks go before days: 700000 seconds are 8 whole days and give "1w ago", while 200000 seconds
  // are 2 days and give "2d ago".
  if (days >= 7) return QString::number(days / 7) + QStringLiteral("w ago");
  if (days >= 1) return QString::number(days) + QStringLiteral("d ago");
  return QString::number(seconds / 3600) + QStringLiteral("h ago");
}

char16_t newsCategoryIcon(const QString& category) {
  if (category.contains(QStringLiteral("RACE"))) return 0xe153;          // flag
  if (category.contains(QStringLiteral("TRANSFER"))) return 0xe8d4;      // swap_horiz
  if (category.contains(QStringLiteral("STAGE"))) return 0xeacd;         // route
  if (category.contains(QStringLiteral("ANNOUNCEMENT"))) return 0xef49;  // campaign
  return 0xeb81;                                                         // newspaper
}

// Unlike the icon, this needs the full text to match, so a category such as "RACE" gets the flag
// but the muted colour.
QColor newsCategoryColor(const QString& category) {
  if (category == u"RACE REPORT") return QorColors::primary();
  if (category == u"TRANSFER WINDOW") return QorColors::warning();
  if (category == u"STAGE UPDATE") return QorColors::accent();
  if (category == u"ANNOUNCEMENT") return QorColors::secondary();
  return QorColors::textMuted();
}

QString newsCategoryWord(const QString& category) {
  return category.section(QLatin1Char(' '), 0, 0);
}

}  // namespace qor
