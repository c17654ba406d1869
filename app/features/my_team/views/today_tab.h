#pragma once

#include "app/core/team/today_service.h"
#include "lib/base/load_ticket.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

class QorKeptScrollArea;

// The snooze menu's choices, in order: 24 hours, 7 days, none.
enum class SnoozeChoice { day, week, forever };
QString snoozeChoiceText(SnoozeChoice choice);
std::optional<std::chrono::hours> snoozeChoiceLength(SnoozeChoice choice);

// The first tab of My Team: the user's Today items by tier ("URGENT",
// "ACTIONABLE", "AWARENESS"), each opening its page; the ones that are not
// urgent can be snoozed. Reloads when it opens, when the app comes back
// after 30 s, when the user comes back from an item and after a snooze.
// Only the newest load applies its answer or its failure. An item's route
// goes through the deep-link allow-list before it is opened.
class TodayTab : public QWidget {
  Q_OBJECT
 public:
  explicit TodayTab(QWidget* parent = nullptr);

  QCoro::Task<> reload();
  QCoro::Task<> onTap(TodayItem item);
  QCoro::Task<> onSnooze(TodayItem item, SnoozeChoice choice);

  bool isLoading() const { return loading_; }
  bool hasError() const { return static_cast<bool>(error_); }
  const QList<TodayItem>& items() const { return items_; }
  const std::optional<QDateTime>& loadedAt() const { return loadedAt_; }

 private:
  static QCoro::Task<> load(QPointer<TodayTab> self);
  static QCoro::Task<> chooseSnooze(QPointer<TodayTab> self, TodayItem item, QWidget* anchor);
  void rebuild();
  QWidget* itemCard(const TodayItem& item);

  bool loading_ = true;
  std::exception_ptr error_;
  QList<TodayItem> items_;
  std::optional<QDateTime> loadedAt_;
  LoadTickets loads_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* content_ = nullptr;         // the state view, when one is shown
  QorKeptScrollArea* list_ = nullptr;  // the items, kept across reloads
};

}  // namespace qor
