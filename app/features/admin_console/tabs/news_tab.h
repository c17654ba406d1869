#pragma once

#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/tabs/admin_tabs_models.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace qor {

class AdminTabsState;

// The newest 50 league news articles, newest first.
QCoro::Task<QList<NewsArticle>> readLeagueNews();

// The console's news: publish an article (optionally to every rider's
// Mail), and take one down with a logged reason.
class NewsTab : public QWidget {
  Q_OBJECT
 public:
  explicit NewsTab(const AdminPartContext& context, QWidget* parent = nullptr);

  static QCoro::Task<> loadNews(QPointer<AdminTabsState> state);

 private:
  void rebuild();
  QWidget* tile(const NewsArticle& article);
  void compose();
  static QCoro::Task<> retire(QPointer<NewsTab> self, NewsArticle article);

  AdminTabsState* state_;
  QVBoxLayout* bodyLayout_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace qor
