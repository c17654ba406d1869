#pragma once

#include "app/features/home/models/news_item.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

class NewsApi;
class PageRevisit;

// The home's "News" card: the five newest items, one featured at a time,
// with a dot for each and "See All" for the whole list in a sheet. Hidden
// while there is no news; the skeleton on the first load and a retry; the
// error row with "Retry" only while nothing was ever loaded. Only the latest
// started load applies its answer.
class QorNewsCard : public QWidget {
  Q_OBJECT
 public:
  explicit QorNewsCard(NewsApi* source = nullptr, QWidget* parent = nullptr);
  ~QorNewsCard() override;

  QCoro::Task<> loadNews();
  const QList<NewsItem>& items() const { return items_; }
  int shownIndex() const { return shown_; }
  bool isLoadingNews() const { return loading_; }
  void showAllNews();

  static constexpr int kLimit = 5;

 private:
  void rebuild();
  QWidget* header(bool withSeeAll);
  QWidget* featured(const NewsItem& item);
  QWidget* dots();
  QWidget* skeleton();
  void retry();

  NewsApi* source_;
  PageRevisit* revisit_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
  QList<NewsItem> items_;
  int shown_ = 0;
  bool loading_ = true;
  bool failed_ = false;
  LoadTickets loads_;
};

}  // namespace qor
