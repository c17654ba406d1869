#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"

#include "lib/ui/motion/animated_value.h"

#include <QList>
#include <QRect>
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
// is picked. It slides in from 1.4 times its height below its place over
// 250 ms when the first rider is picked; emptied, its content goes at once.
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
  // Where the tray rests; it draws itself there, or below while it slides in.
  void setRestGeometry(const QRect& rest);
  bool isSliding() const { return slide_.isAnimating(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();
  void place();

  Actions actions_;
  QList<PelotonRiderView> riders_;
  bool wide_ = true;
  QHBoxLayout* row_;
  QRect rest_;
  // 1: 1.4 heights below the rest place; 0: at rest.
  AnimatedValue<double> slide_{this, 1.0, [this] { place(); }};
};

}  // namespace qor
