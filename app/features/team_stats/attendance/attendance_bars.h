#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QWidget>

namespace qor {

// The race bars, painted ["attendance-bars"]: one column per race in the
// order given, aligned at the bottom: the count ("4/5" or "—", bold, in the
// error colour when fewer rode than were picked), a bar box with a subtle
// border filled from the bottom to rode / scale in the primary colour, the
// race label (bold) and "<n> signed" in small muted text.
class AttendanceBars : public QWidget {
  Q_OBJECT
 public:
  explicit AttendanceBars(QList<AttendanceRace> races, QWidget* parent = nullptr);
  const QList<AttendanceRace>& races() const { return races_; }
  int scale() const { return scale_; }
  // The bar box of column `index`, and the part of it that is filled.
  QRectF boxRect(int index) const;
  QRectF fillRect(int index) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<AttendanceRace> races_;
  int scale_;
};

// The bars with their line above, scrolling sideways when they do not fit;
// without races the placeholder "Bars appear after the first race of the squad."
QWidget* attendanceBarsView(const QList<AttendanceRace>& races);

}  // namespace qor
