#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace qor {

class PelotonButton;

// The floating bar of the riders picked for comparison (key
// "compare-tray"): "Compare" (on windows at least 480 px wide), the count
// "n of 4", one removable chip per rider (its avatar and the last word of
// its name), a button that clears the list and the primary "Compare" button
// (key "compare-tray-open"), enabled from two riders. Hidden while no rider
// is picked.
class CompareTray : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(const QString& riderId)> onRemove;
    std::function<void()> onOpen;
    std::function<void()> onClear;
  };

  explicit CompareTray(Actions actions, QWidget* parent = nullptr);

  void setRiders(QList<PelotonRiderView> riders);
  const QList<PelotonRiderView>& riders() const { return riders_; }
  // Whether the "Compare" title shows (from the window's width).
  void setWide(bool wide);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  Actions actions_;
  QList<PelotonRiderView> riders_;
  bool wide_ = true;
  QHBoxLayout* row_;
};

}  // namespace qor
