#pragma once

#include <QDateTime>
#include <QString>

namespace qor {

struct NewsItem;

// How many characters a reader sees an article may have before it is cut.
inline constexpr int kNewsPreviewLength = 200;

// The day of the time in the viewer's time zone: "4 May 2026", with the
// English month names whatever the system's language.
QString newsArticleDate(const QDateTime& time);
// Longer than the preview: such an article opens and closes in place.
bool newsArticleIsLong(const QString& body);
// The first 200 characters a reader sees, trailing blanks dropped, then "…";
// a character (an emoji, an accented letter) is never cut in two.
QString newsArticlePreview(const QString& body);
// The chip's text: the category in capitals, "LEAGUE UPDATE" for none.
QString newsArticleChip(const NewsItem& item);

}  // namespace qor
