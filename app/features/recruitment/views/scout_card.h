#pragma once

#include "app/features/recruitment/models/recruit_rows.h"

#include <QWidget>

#include <functional>

namespace qor {

// One free agent (key "scout-{id}"): avatar, short name and specialty badge,
// location, ZRS and last seen, the watch control and "Scout", which opens
// the rider's contract page.
class ScoutCard : public QWidget {
  Q_OBJECT
 public:
  ScoutCard(ScoutTarget target, bool watched, std::function<void(bool)> onWatchChange, QWidget* parent = nullptr);

  // "/rider/{id}/contract?name={name}", both percent-encoded.
  static QString contractRoute(const ScoutTarget& target);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ScoutTarget target_;
};

}  // namespace qor
