#pragma once

#include "app/features/scouting/models/squad_needs.h"
#include "lib/ui/motion/animation.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class QPainter;

namespace qor {

// Where the coverage radar draws on a canvas of `size`: its centre, radius
// and the shape's three corners (flat, hilly, mountainous) at `progress`.
struct CoverageRadarGeometry {
  QPointF centre;
  double radius = 0;
  QList<QPointF> shape;
};
CoverageRadarGeometry coverageRadarGeometry(QSizeF size, const QList<SquadNeed>& needs, double progress);
// Paints the grid, the shape, its dots and the axis labels; the weakest
// terrain (none when nothing lags) is marked in the warning colour.
void paintCoverageRadar(QPainter& painter, QSizeF size, const QList<SquadNeed>& needs,
                        const std::optional<QString>& weakest, double progress);

// The small radar of the three terrains, growing out over 650 ms when first shown.
class CoverageRadar : public QWidget {
  Q_OBJECT
 public:
  CoverageRadar(QList<SquadNeed> needs, std::optional<QString> weakest, QWidget* parent = nullptr);
  double progress() const { return grow_.progress(); }
  QSize sizeHint() const override { return {180, 150}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<SquadNeed> needs_;
  std::optional<QString> weakest_;
  Animation grow_;
  bool started_ = false;
};

// How the roster covers the three terrains: the radar, one bar a terrain and
// the weakest terrain named when one lags. Nothing without needs.
// Keys: "squad-needs-panel", "coverage-bar-<terrain>", "squad-needs-weakest".
class SquadNeedsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SquadNeedsPanel(QList<SquadNeed> needs, QWidget* parent = nullptr);

  // The first need's terrain when its gap is above 0.
  static std::optional<QString> highlighted(const QList<SquadNeed>& needs);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<SquadNeed> needs_;
};

}  // namespace qor
