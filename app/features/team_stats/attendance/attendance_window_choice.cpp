/*
 * Offers the three attendance windows as segments and translates between the segment index of the
 * base class and the window value. Labels, keys and windows() are parallel lists, so they must
 * keep the same order.
 */
#include "app/features/team_stats/attendance/attendance_window_choice.h"

#include <QList>
#include <QStringList>

namespace qor {

namespace {

// The position in this list is the segment index. A window missing here would give indexOf -1.
const QList<AttendanceWindow>& windows() {
  static const QList<AttendanceWindow> all{AttendanceWindow::last5, AttendanceWindow::last10, AttendanceWindow::season};
  return all;
}

}  // namespace

AttendanceWindowChoice::AttendanceWindowChoice(AttendanceWindow selected, std::function<void(AttendanceWindow)> chosen,
                                               QWidget* parent)
    : TaSegmented(QStringLiteral("attendance-window"), QStringLiteral("Races counted"),
                  {QStringLiteral("Last 5"), QStringLiteral("Last 10"), QStringLiteral("Season")},
                  {attendanceWindowKey(AttendanceWindow::last5), attendanceWindowKey(AttendanceWindow::last10),
                   attendanceWindowKey(AttendanceWindow::season)},
                  int(windows().indexOf(selected)),
                  [chosen = std::move(chosen)](int index) {
                    // An empty callback is allowed and makes a click change the selection alone.
                    // The index is looked up in windows(), so it must count segments in that
                    // order.
                    if (chosen) chosen(windows().value(index));
                  },
                  true, parent) {}

AttendanceWindow AttendanceWindowChoice::selected() const { return windows().value(selectedIndex()); }

QPushButton* AttendanceWindowChoice::segment(AttendanceWindow window) const {
  return segmentAt(int(windows().indexOf(window)));
}

}  // namespace qor
