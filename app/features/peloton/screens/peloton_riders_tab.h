#pragma once

#include "app/core/league/records/peloton_rider_entry.h"
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/peloton_sort.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace qor {

class PelotonScreen;
class QorPill;

// The "All Riders" tab: the search and type header with the count, the view
// bar with its sort and legend, the estimated note and the rider table. It
// lives while its tab is shown and follows the screen's state through
// refresh(), so typing keeps the field's focus and the table its place.
class PelotonRidersTab : public QWidget {
  Q_OBJECT
 public:
  explicit PelotonRidersTab(PelotonScreen& screen, QWidget* parent = nullptr);

  void refresh();
  // The riders the table shows now, in display order.
  const QList<PelotonRiderEntry>& shown() const;
  AdaptiveTable* table() const { return table_; }
  // The cards grid or table area with its tray and rail (the cards view's body).
  QWidget* body() const { return cardsBody_; }
  QLineEdit* searchField() const { return search_; }
  void openSortSheet();
  // The slot above the table where the cards view puts its switch and chips.
  QVBoxLayout* toolsSlot() const { return tools_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildHeader();
  QWidget* buildViewBar();
  void rebuildTable();
  void refreshTable();

  PelotonScreen& screen_;
  QLineEdit* search_ = nullptr;
  QList<QPair<std::optional<QString>, QorPill*>> typePills_;
  QorPill* following_ = nullptr;
  QLabel* count_ = nullptr;
  QWidget* countSkeleton_ = nullptr;
  QList<QPair<PelotonRidersView, QorPill*>> viewPills_;
  QPushButton* sortButton_ = nullptr;
  QVBoxLayout* noteSlot_ = nullptr;
  QVBoxLayout* tools_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QPointer<QWidget> error_;
  QPointer<AdaptiveTable> table_;
  QPointer<QWidget> cardsBody_;
  QPointer<QWidget> switches_;
  QPointer<QWidget> chips_;
  QHBoxLayout* switchSlot_ = nullptr;
  bool bodyExpanded_ = false;
  std::shared_ptr<QList<PelotonRiderView>> shownViews_;
  std::optional<PelotonRidersView> tableView_;
  std::optional<PelotonRidersView> noteView_;
  std::shared_ptr<QList<PelotonRiderEntry>> shown_;
  std::function<QStringList(int)> textsOf_;
};

}  // namespace qor
