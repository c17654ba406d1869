#pragma once

#include "app/core/rider/squad_rules.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

class QorStateText;

namespace ui {
class ListModel;
class PaintedList;
}  // namespace ui

// Filled stars of five for a favourite's score: 5 from 80, 4 from 70, 3 from
// 60, 2 from 50, else 1.
int favouriteStars(double score);

// The riders best suited to a stage: an intro line and one painted row per
// favourite (rank, the rider's own specialty chip, name, stars, score), at
// least a tap target high. A click or Enter on a row opens the rider's
// peloton page on the router that shows the list (and tells routeRequested,
// also where no router shows it). Key "stage-favourites"; its rows
// "stage-favourites-rows".
class StageFavouritesList : public QWidget {
  Q_OBJECT
 public:
  StageFavouritesList(QList<StageFavourite> favourites, QString stageType,
                      std::optional<QString> scopeLabel = std::nullopt, bool framed = false, QWidget* parent = nullptr);
  ~StageFavouritesList() override;

  const QList<StageFavourite>& favourites() const { return favourites_; }

  // "Best suited to this flat stage (sprinter), from the rosters of the teams in it."
  static QString introText(const QList<StageFavourite>& favourites, const QString& stageType);
  // "FAVOURITES" or "FAVOURITES · <SCOPE>".
  static QString sectionTitle(const std::optional<QString>& scopeLabel);
  // "/peloton?rider=" and the rider id, encoded so that it cannot add a parameter.
  static QString riderRoute(const QString& riderId);
  // What a row reads to assistive technology: "1. Anna, Climber, 5 of 5 stars, score 82".
  static QString rowText(int rank, const StageFavourite& favourite);

  bool isFramed() const { return framed_; }
  ui::PaintedList* rows() const { return rows_; }

 Q_SIGNALS:
  // The route a row opened.
  void routeRequested(const QString& route);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void buildRows();
  void open(int index);

  QList<StageFavourite> favourites_;
  bool framed_;
  ui::PaintedList* rows_ = nullptr;
  ui::ListModel* model_ = nullptr;
};

}  // namespace qor
