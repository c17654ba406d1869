#pragma once

#include "app/features/team_stats/models/power_bars.h"

#include <QWidget>

namespace qor {

// The squad's power bars, painted ["strengths-power-bars"]: one line per
// duration with its label, a track holding our median as a bar (warning
// colour below the division's median, else primary) and the division's
// median as a 2 px mark, and our value ("4.3 w/kg" or "—").
class StrengthsPowerBarsChart : public QWidget {
  Q_OBJECT
 public:
  explicit StrengthsPowerBarsChart(PowerBars bars, QWidget* parent = nullptr);
  const PowerBars& bars() const { return bars_; }
  // The track of line `index` at the present width.
  QRectF trackRect(int index) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PowerBars bars_;
};

// The chart, the footnote on the division line and the consented-data tag.
QWidget* strengthsPowerBars(const PowerProfile& profile);

}  // namespace qor
