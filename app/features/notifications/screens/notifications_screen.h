#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/notifications/services/notifications_service.h"

#include <QList>

namespace qor {

// "/notifications": the signed-in rider's newest notices from the feed,
// newest first, at most kLimit (the page names the cap when it is reached):
// each with its title, text and when it came. A notice opens the page it
// belongs to when the route allow-list takes its route; one without such a
// page is read here and opens nothing. Refresh (the button) reads the
// feed again; a sign-in or sign-out reads it for whoever is signed in then.
class NotificationsScreen : public QorDataScreen<QList<FeedNotice>> {
  Q_OBJECT
 public:
  static constexpr int kLimit = 50;

  explicit NotificationsScreen(QWidget* parent = nullptr);

 protected:
  QCoro::Task<QList<FeedNotice>> fetchData(LoadOptions options) override;
  bool isEmptyData(const QList<FeedNotice>& notices) const override { return notices.isEmpty(); }
  QString emptyText() const override;
  QString errorText(const std::exception_ptr& error) const override;
  void showContent() override;

 private:
  QWidget* row(const FeedNotice& notice, int index);
};

}  // namespace qor
