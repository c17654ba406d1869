#pragma once

#include "app/features/team_stats/views/ta_segmented.h"

#include <QStringList>

#include <functional>

namespace qor {

// The segmented choice of the pair of squads ["compare-pairs"]: one segment
// per label ["compare-pairs-<index>"], each as wide as its label. Choosing
// another segment calls `chosen` with its index.
class ComparePairChoice : public TaSegmented {
  Q_OBJECT
 public:
  ComparePairChoice(const QStringList& labels, int selected, std::function<void(int)> chosen,
                    QWidget* parent = nullptr);
  int selected() const { return selectedIndex(); }
  QPushButton* segment(int index) const { return segmentAt(index); }
};

}  // namespace qor
