#pragma once

#include "app/core/rider/rider_cv.h"
#include "app/core/zwift/zwift_zrl_results.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace qor {

// Gold, silver and bronze for the first three places, else the secondary text colour.
QColor cvPlaceColour(std::optional<qint64> place);

// The league results by season ["cv-league"]: chips to choose a season when
// there are several ["cv-season-<index>"], the season's summary
// ["cv-season-summary"] and one row per stage ["cv-stage-<stage id>"];
// "No League results yet." ["cv-league-empty"] without seasons.
class CvLeagueResults : public QWidget {
  Q_OBJECT
 public:
  explicit CvLeagueResults(QList<CvSeason> seasons, QWidget* parent = nullptr);
  int chosen() const { return chosen_; }
  void choose(int index);

 private:
  void rebuild();

  QList<CvSeason> seasons_;
  int chosen_ = 0;
  QPointer<QWidget> shown_;
  QVBoxLayout* box_;
};

// The ZRL results ["cv-zrl"]: one row per race ["cv-zrl-<event id>"]; with
// no list (places not shown to this viewer) the count ["cv-zrl-count"]; an
// empty list "No ZRL places yet. …" ["cv-zrl-empty"].
QWidget* cvZrlResults(const std::optional<QList<ZrlHistoryEntry>>& entries, qint64 zrlRaces);

// The rating block ["cv-rating"]: the headline ["cv-rating-headline"] and,
// with two readings or more, the painted chart ["cv-rating-chart"] with its
// source line; a note without readings ["cv-rating-empty"].
QWidget* cvRatingChart(const QList<CvRatingPoint>& points);

// The rating history painted over its plot: grid, area, line, dots and the
// category wherever it changes. Points without a vELO are not drawn. The
// readings never change, so their range is measured once, when they arrive.
class CvRatingPainter : public QWidget {
 public:
  explicit CvRatingPainter(QList<CvRatingPoint> points, QWidget* parent = nullptr);
  // Where a reading sits at a width and height (for tests).
  QPointF pointAt(int index, QSizeF size) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<CvRatingPoint> points_;  // those with a vELO, as listed
  // The vELO range with its padding above and below, and the first and last times.
  double bottom_ = 0;
  double top_ = 1;
  qint64 firstMs_ = 0;
  qint64 lastMs_ = 0;
};

// The training summary ["cv-training"]: the rate line ["cv-training-rate"]
// and, when a day holds both loads, the form curve ["cv-training-curve"].
QWidget* cvTrainingSummary(const CvTraining& training);

}  // namespace qor
