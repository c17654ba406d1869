#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

// The stage list of one season: stage tiles with their edit, publish,
// unpublish, cancel, delete, results and schedule actions. `onChanged` runs
// after every successful reload but the first.
class RaceBuilderTab : public QWidget {
  Q_OBJECT
 public:
  explicit RaceBuilderTab(QString seasonId, std::function<void()> onChanged = {}, QWidget* parent = nullptr);
  ~RaceBuilderTab() override;
};

}  // namespace qor
