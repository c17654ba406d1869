#pragma once

#include "app/core/standings/season_mvp.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace qor {

// The badge gold: 0xFFFFD700 made legible, darkened on light palettes until it reads.
QColor mvpGold();

// The card of the season's leading rider ("standings-season-leader"): a
// star in a gold disc, "SEASON LEADER" while the season runs (else "RIDER OF
// THE SEASON") with "· " and the season's name, the rider's name, and the
// points over "PTS".
class SeasonMvpBadge : public QWidget {
  Q_OBJECT
 public:
  SeasonMvpBadge(SeasonMvp mvp, QString seasonName, bool live, QWidget* parent = nullptr);

  QString heading() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SeasonMvp mvp_;
  QString seasonName_;
  bool live_ = false;
};

}  // namespace qor
