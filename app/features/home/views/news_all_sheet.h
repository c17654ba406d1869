#pragma once

#include "app/features/home/models/news_item.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace qor {

class NewsApi;

// The all-news sheet's content: every news item, newest first, each with
// its whole body. It reads once when it opens. A failed read is no empty
// list: it shows "Could not load the news." with "Retry"; "No articles yet"
// only when the table has none.
class NewsAllSheet : public QWidget {
  Q_OBJECT
 public:
  explicit NewsAllSheet(NewsApi* source, QWidget* parent = nullptr);
  ~NewsAllSheet() override;

  QCoro::Task<> load();
  const QList<NewsItem>& items() const { return items_; }
  bool isLoading() const { return loading_; }

 private:
  void rebuild();
  QWidget* newsRow(const NewsItem& item);

  NewsApi* source_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
  QList<NewsItem> items_;
  bool loading_ = true;
  bool failed_ = false;
  LoadTickets loads_;
};

}  // namespace qor
