#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/ta_segmented.h"

#include <functional>

namespace qor {

// The segmented choice of the attendance window ["attendance-window"]:
// "Last 5", "Last 10" and "Season" ["attendance-window-5", "-10",
// "-season"], sharing the width given. Choosing another segment calls
// `chosen` with it.
class AttendanceWindowChoice : public TaSegmented {
  Q_OBJECT
 public:
  AttendanceWindowChoice(AttendanceWindow selected, std::function<void(AttendanceWindow)> chosen,
                         QWidget* parent = nullptr);
  AttendanceWindow selected() const;
  QPushButton* segment(AttendanceWindow window) const;
};

}  // namespace qor
