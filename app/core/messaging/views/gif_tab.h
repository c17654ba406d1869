#pragma once

#include "app/core/messaging/gif_search_client.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QToolButton;
class QGridLayout;

namespace qor {

class QorTextLine;

// The picker's GIF page: a search field, the service's attribution and a
// grid of results (trending until the user searches). A failed request
// keeps the GIFs shown before; "No GIFs found" when there are none.
class GifTab : public QWidget {
  Q_OBJECT
 public:
  explicit GifTab(std::function<void(QString)> onPicked,
                  GifSearchClient::Config config = GifSearchClient::fromBuildSettings(), QWidget* parent = nullptr);

  const QStringList& gifs() const { return gifs_; }
  bool isLoading() const { return loading_; }
  // Loads trending (also for a blank query) or searches.
  void submit(const QString& query);
  void clearSearch();
  void pick(const QString& url);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<GifTab> self, QString query);
  void rebuildBody();

  std::function<void(QString)> onPicked_;
  std::shared_ptr<GifSearchClient> client_;
  QStringList gifs_;
  bool loading_ = false;
  bool shownOnce_ = false;
  QLineEdit* field_ = nullptr;
  QToolButton* clear_ = nullptr;
  QWidget* body_ = nullptr;
};

}  // namespace qor
