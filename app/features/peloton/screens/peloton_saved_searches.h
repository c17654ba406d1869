#pragma once

#include "app/features/peloton/v2/peloton_cards_view.h"

namespace qor {

// The peloton's saved views kept as the scouting area's saved rider
// searches: the same rows, service and sheet. Holds no state.
class PelotonSavedSearches : public SavedRiderViews {
 public:
  QCoro::Task<QList<SavedRiderView>> list() override;
  QCoro::Task<SavedRiderView> create(QString name, QJsonObject spec) override;
  void openSheet(QWidget* context, QJsonObject currentSpec, std::function<void(QJsonObject spec)> apply,
                 std::function<void()> closed) override;

  // The one the peloton screen gives its cards view.
  static PelotonSavedSearches& shared();
};

}  // namespace qor
