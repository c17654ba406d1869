#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QPointer>
#include <QWidget>

namespace qor {

// The attendance page's body for one scope ["attendance-body"]: it holds
// the window (starting at the last 10 races) and a loader of the squad's
// attendance for that window ["attendance-loader"]. Choosing another window
// drops the shown data and loads again; a new squad is a new body, so the
// window starts again at 10.
class AttendanceBody : public QWidget {
  Q_OBJECT
 public:
  explicit AttendanceBody(TeamStatsScope scope, QWidget* parent = nullptr);
  AttendanceWindow window() const { return window_; }
  void setWindow(AttendanceWindow window);
  // The loader on view.
  QWidget* loader() const { return loader_; }

 private:
  void rebuild();

  TeamStatsScope scope_;
  AttendanceWindow window_ = AttendanceWindow::last10;
  QPointer<QWidget> loader_;
};

// What the loaded attendance shows ["attendance-content"]: the summary card
// ["attendance-summary"], the per-rider grid card ["attendance-grid-card"]
// when the answer includes it, else the note for members
// ["attendance-member-note"], and the sources ["attendance-sources"].
// `choose` is what the window choice calls.
QWidget* attendanceContent(const SquadAttendance& data, AttendanceWindow window,
                           std::function<void(AttendanceWindow)> choose);

// "Attendance" (route "/team-stats/attendance?squad=<id>"): who said yes,
// who was picked and who rode, for a squad or the whole team.
class AttendanceScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AttendanceScreen(std::optional<QString> squadId, QWidget* parent = nullptr);
  TeamStatsFrame* frame() const { return frame_; }

 private:
  TeamStatsFrame* frame_;
};

}  // namespace qor
