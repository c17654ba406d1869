#pragma once

#include "app/core/widgets/rider_blocks/team_history.h"

#include <QWidget>

#include <functional>

namespace qor {

// "SEASON HISTORY": the heads SEASON, DIVISION, POS and PTS over one row a
// season ("team-history-row-<n>", n from 0): its name, its division or "—",
// the final position (the podium places in gold, silver and bronze) and the
// points. A row of a season with an id is tappable across its width and
// calls `onTap`; one without an id has no season to open and is not.
// Without rows: "No season history yet — check back after the first season
// concludes." ("team-history-empty").
class TeamHistoryTable : public QWidget {
  Q_OBJECT
 public:
  using OnTap = std::function<void(const TeamHistoryRow& row)>;

  TeamHistoryTable(QList<TeamHistoryRow> rows, OnTap onTap, QWidget* parent = nullptr);

  // The colour and weight a final position is written in.
  static QColor positionColor(int position);
  static int positionWeight(int position);

 private:
  QList<TeamHistoryRow> rows_;
  OnTap onTap_;
};

}  // namespace qor
