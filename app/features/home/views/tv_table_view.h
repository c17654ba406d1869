#pragma once

#include "app/features/home/models/league_table_rows.h"
#include "lib/ui/motion/animation.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace qor {

// The TV table's strips, painted: the first five rows, 40 high and 2
// apart, each with its zone bar, place box (gold for the leader), team
// colour bar, badge, name, move arrow and points. When first shown the
// strips slide in one after another, the zone bars grow and the points
// count up (on the frame ticker; at once with reduced motion).
class TvTableView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kShown = 5;
  static constexpr int kRowHeight = 40;
  static constexpr int kRowGap = 2;

  // `animate`: play the entrance when first shown (a rebuilt table shows at rest).
  explicit TvTableView(QList<LeagueTableRow> rows, bool animate = true, QWidget* parent = nullptr);

  // The rows painted (at most five).
  const QList<LeagueTableRow>& rows() const { return rows_; }
  // "league-row-<position>" of the painted row `index`.
  QString rowKey(int index) const;
  QRect rowRect(int index) const;
  bool isPlaying() const { return entrance_.isRunning(); }
  // The points a row shows at this moment of the count-up.
  qint64 shownPoints(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double rowProgress(int index) const;

  QList<LeagueTableRow> rows_;
  Animation entrance_;
  bool animate_ = true;
  bool started_ = false;
};

// The table with its "Full table" link below.
class LeagueTvTable : public QWidget {
  Q_OBJECT
 public:
  LeagueTvTable(QList<LeagueTableRow> rows, std::function<void()> onFullTable, bool animate = true,
                QWidget* parent = nullptr);
  TvTableView* view() const { return view_; }

 private:
  TvTableView* view_;
};

}  // namespace qor
