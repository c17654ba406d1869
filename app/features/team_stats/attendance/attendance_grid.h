#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QRect>
#include <QWidget>

namespace qor {

class MarkDot;

// The per-rider grid, painted ["attendance-grid"]: outside compact windows a
// header row of captions, then one row per rider in the order given, each
// under a thin top border. A row holds the rider's name (plain text that
// opens the person menu, "person-<rider id>") and the marks as mark dots in
// order, wrapping; wide rows add "<answered>/<asked>", picked, rode and the
// no-shows ("–" at 0; muted, warning at 1, error from 2) in bold tabular
// figures, compact rows the small line "answered …" (in the error colour from
// two no-shows).
class AttendanceGrid : public QWidget {
  Q_OBJECT
 public:
  explicit AttendanceGrid(QList<AttendanceRow> rows, QWidget* parent = nullptr);
  const QList<AttendanceRow>& rows() const { return rows_; }
  bool isCompactLayout() const { return compact_; }
  // Where the texts of row `index` are painted (wide: the four number cells;
  // compact: the small line), at the present width.
  QList<QRect> cellRects(int index) const;
  // The texts painted in row `index`, in the cells' order.
  QStringList cellTexts(int index) const;
  // The colour the no-show figure (wide) or the small line (compact) of row `index` is painted in.
  QColor toneOf(int index) const;
  // The mark dots of row `index`.
  QList<MarkDot*> dotsOf(int index) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct RowPlace {
    int top = 0;
    int height = 0;
    QList<QRect> cells;
  };
  struct Placed {
    bool compact = false;
    int height = 0;
    QList<RowPlace> rows;
    QList<QRect> names;
    QList<QList<QRect>> dots;
  };
  Placed place(int width, bool compact) const;
  bool compactFor(int width) const;
  void relayout();

  QList<AttendanceRow> rows_;
  QList<QWidget*> names_;
  QList<QList<MarkDot*>> dots_;
  Placed placed_;
  bool compact_ = false;
};

}  // namespace qor
