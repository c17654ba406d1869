#pragma once

#include "app/features/home/home_api.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>

namespace qor {

class QorKeptScrollArea;
class NewsArticleCard;

// The page of "/news-site": the league's latest news, newest first, as
// cards whose long articles open in place. It loads once when it opens and
// again by "Retry" or by Refresh (the header's button); a failed
// first load shows the load error with "Retry", a failed reload keeps the
// earlier items on screen. Opened articles stay open across reloads.
class NewsSiteScreen : public QWidget {
  Q_OBJECT
 public:
  // `api`, not owned, reads the news; the backend's table when none.
  explicit NewsSiteScreen(NewsApi* api = nullptr, QWidget* parent = nullptr);

  static constexpr int kLimit = 30;

  bool isLoading() const { return loading_; }
  const QList<NewsItem>& items() const { return items_; }
  bool hasError() const { return static_cast<bool>(error_); }
  // Sets loading and loads again, as "Retry" and Refresh do.
  QCoro::Task<> reload();
  // The key an item is told apart by: its id, or its place in the list.
  static QString keyOf(const NewsItem& item, qsizetype position);

 private:
  static QCoro::Task<> load(QPointer<NewsSiteScreen> self);
  void rebuild();
  QWidget* articleCard(const NewsItem& item, qsizetype position);
  QWidget* emptyState();
  void toggle(const QString& key);

  NewsApi* api_;
  bool loading_ = true;
  std::exception_ptr error_;
  QList<NewsItem> items_;
  QSet<QString> opened_;
  int generation_ = 0;
  QorKeptScrollArea* scroll_ = nullptr;
  QList<QPointer<NewsArticleCard>> cards_;
};

}  // namespace qor
