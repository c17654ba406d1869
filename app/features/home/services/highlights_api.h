#pragma once

#include "app/features/home/models/highlight_model.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// Where the highlights card reads its items and sends its snoozes.
class HomeHighlightsApi {
 public:
  virtual ~HomeHighlightsApi() = default;
  // The items for the signed-in user, sorted by rank; fails on a failed or
  // unreadable answer.
  virtual QCoro::Task<QList<HomeHighlight>> fetch() = 0;
  // True once the item is snoozed for 24 hours.
  virtual QCoro::Task<bool> snooze(QString itemKey) = 0;
};

// "fn_home_highlights" and the today snooze; nothing for a signed-out user.
class SupabaseHomeHighlights final : public HomeHighlightsApi {
 public:
  static SupabaseHomeHighlights& instance();
  QCoro::Task<QList<HomeHighlight>> fetch() override;
  QCoro::Task<bool> snooze(QString itemKey) override;
};

}  // namespace qor
