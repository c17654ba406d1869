#pragma once

#include "app/features/notifications/services/notifications_service.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

// One notice of the list: the row's item and when it was written.
struct RecentNotice {
  NotificationItem item;
  std::optional<QDateTime> at;
};

// The signed-in rider's newest notices (the rows of "notifications" the
// backend wrote for them), newest first, at most kLimit: the title, the
// body, when, and a tap that opens the notice's page when it has an allowed
// one. A failed read shows the error with Retry; nobody signed in, or no
// notice yet, says so.
class RecentNoticesSection : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLimit = 20;

  explicit RecentNoticesSection(QWidget* parent = nullptr);
  ~RecentNoticesSection() override;

  void reload();
  bool loading() const { return loading_; }
  const std::optional<QList<RecentNotice>>& notices() const { return notices_; }

 private:
  static QCoro::Task<> runLoad(QPointer<RecentNoticesSection> self, int generation);
  void rebuild();
  QWidget* row(const RecentNotice& notice, int index);

  QVBoxLayout* list_ = nullptr;
  int generation_ = 0;
  bool loading_ = false;
  std::optional<QList<RecentNotice>> notices_;
  std::exception_ptr error_;
};

}  // namespace qor
