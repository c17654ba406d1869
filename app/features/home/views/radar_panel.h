#pragma once

#include "app/features/home/models/radar_values.h"
#include "app/features/home/views/radar_painter.h"
#include "lib/ui/motion/animation.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace qor {

class RadarPanel;

// The square chart area of a radar panel: one accessibility node carrying
// the panel's label; pointing at a spoke selects it, leaving clears it, and
// a tap toggles it.
class RadarChart : public QWidget {
  Q_OBJECT
 public:
  explicit RadarChart(RadarPanel* panel);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return width; }
  QSize sizeHint() const override { return {200, 200}; }
  QSize minimumSizeHint() const override { return {80, 80}; }

  // The painter of the frame as it stands now.
  SingleRadarPainter painter() const;
  // Repaints when the current frame differs from the last one drawn.
  void frame();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  RadarPanel* panel_;
  std::optional<SingleRadarPainter> drawn_;
};

// One radar of the rider profile: a centred header (a dot and the title in
// the panel colour) over the square chart, with "No data" over a loaded
// chart that has nothing to draw. The polygon grows out of the centre over
// 1200 ms when the panel is first shown loaded and whenever it turns loaded.
class RadarPanel : public QWidget {
  Q_OBJECT
 public:
  explicit RadarPanel(RadarPanelInputs inputs, QWidget* parent = nullptr);

  void setInputs(RadarPanelInputs inputs);
  const RadarPanelInputs& inputs() const { return inputs_; }

  int selected() const { return selected_; }
  void setSelected(int spoke);
  // The spoke under a position of the chart's last laid-out size, or -1.
  int nearestSpoke(QPointF position) const;
  void grow();
  double growValue() const { return grow_.progress(); }
  bool isGrowing() const { return grow_.isRunning(); }
  RadarChart* chart() const { return chart_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class RadarChart;
  void refreshTexts();

  RadarPanelInputs inputs_;
  int selected_ = -1;
  QSizeF layoutSize_;
  bool dependenciesSeen_ = false;
  bool grown_ = false;
  Animation grow_;
  RadarChart* chart_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* dot_ = nullptr;
  QLabel* noData_ = nullptr;
};

}  // namespace qor
