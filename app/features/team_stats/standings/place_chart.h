#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace qor {

// Where everything of a place chart goes on a canvas of a given size: one
// column per race, one line per place (the standings' number of teams, 8
// when unknown, at least 2 and at most kMaxDivisionTeams), the zones as
// bands, the line through the places typed after each race and the ring
// where the squad stands before its next race. Places outside the rows are
// drawn on the nearest edge row.
struct PlaceChartPlan {
  struct Label {
    QString text;
    QPointF at;  // the label's vertical middle lies on at.y()
    bool centred = false;
  };
  static constexpr double kLeft = 28;    // room for the place numbers
  static constexpr double kBottom = 22;  // room for the race labels

  int rows = 8;
  double columnWidth = 0;
  std::optional<QRectF> dropBand;
  std::optional<QRectF> promotionBand;
  std::optional<Label> dropLabel;  // "Relegation zone"
  QList<double> gridY;             // place 1 first
  QList<Label> placeLabels;
  QList<Label> raceLabels;
  QList<QPointF> points;
  std::optional<QPointF> ring;
};

PlaceChartPlan planPlaceChart(const SquadStandings& standings, QSizeF size);

// The painted chart of a squad's place race by race (key
// "standings-place-chart"); it fills the width its parent gives it.
// A new standings object repaints it; the same one again does not.
class PlaceChart : public QWidget {
  Q_OBJECT
 public:
  explicit PlaceChart(std::shared_ptr<const SquadStandings> standings, QWidget* parent = nullptr);

  void setStandings(std::shared_ptr<const SquadStandings> standings);
  PlaceChartPlan plan() const;
  int repaintsAsked() const { return repaintsAsked_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<const SquadStandings> standings_;
  int repaintsAsked_ = 0;
};

}  // namespace qor
