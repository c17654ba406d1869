#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace qor {

struct RadarPanelInputs;

// One frame of a radar chart: rings, spokes, the data polygon grown by the
// animation's value, the short labels, the tip dots and the selected
// spoke's tooltip. Built anew on every animation frame; repaint() tells
// whether the frame differs from the last one drawn.
class SingleRadarPainter {
 public:
  SingleRadarPainter(const RadarPanelInputs& panel, double grow, int selected, QString fontFamily);

  void paint(QPainter& p, QSizeF size) const;
  void paintData(QPainter& p, QSizeF size) const;
  void paintLabels(QPainter& p, QSizeF size) const;
  // Compares what is drawn from numbers: selection, data flag, colour and
  // values (a value that is no number always differs); texts are not compared.
  bool shouldRepaint(const SingleRadarPainter& previous) const;

  const QList<double>& values() const { return values_; }
  int selected() const { return selected_; }
  bool showData() const { return showData_; }

 private:
  void paintTooltip(QPainter& p, QSizeF size) const;
  int spokes() const { return int(shortLabels_.size()); }

  QColor color_;
  bool showData_;
  QStringList shortLabels_;
  QStringList names_;
  QList<double> values_;
  QStringList valueTexts_;
  int selected_;
  QString fontFamily_;
};

}  // namespace qor
