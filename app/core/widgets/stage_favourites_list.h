#pragma once

#include "app/core/utils/squad_rules.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// Filled stars of five for a favourite's score: 5 from 80, 4 from 70, 3 from
// 60, 2 from 50, else 1.
int favouriteStars(double score);

// The riders best suited to a stage: an intro line and one row per
// favourite (rank, the rider's own specialty chip, name, stars, score).
// Activating a row asks for the rider's peloton page. Key "stage-favourites".
class StageFavouritesList : public QWidget {
  Q_OBJECT
 public:
  StageFavouritesList(QList<StageFavourite> favourites, QString stageType,
                      std::optional<QString> scopeLabel = std::nullopt, bool framed = false, QWidget* parent = nullptr);

  const QList<StageFavourite>& favourites() const { return favourites_; }

  // "Best suited to this flat stage (sprinter), from the rosters of the teams in it."
  static QString introText(const QList<StageFavourite>& favourites, const QString& stageType);
  // "FAVOURITES" or "FAVOURITES · <SCOPE>".
  static QString sectionTitle(const std::optional<QString>& scopeLabel);

  bool isFramed() const { return framed_; }

 Q_SIGNALS:
  // The route to open: "/peloton?rider=" and the rider id.
  void routeRequested(const QString& route);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void openRider(const QString& riderId);

  QList<StageFavourite> favourites_;
  bool framed_;
};

}  // namespace qor
