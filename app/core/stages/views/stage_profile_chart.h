#pragma once

#include "app/core/stages/stage_profile.h"
#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace qor {

// A race-plan mark drawn on the chart at a km: a phase start (a dashed line
// with its label at the foot) or a key moment (a numbered disc on a stem).
struct StageChartMark {
  double km = 0;
  QString label;
  bool phase = false;
  bool operator==(const StageChartMark&) const = default;
};

// The role colours of one paint, taken from the active palette.
struct ChartColors {
  QColor line, fill, grid, text, leadIn, lapLine, sprint, kom, finish, pinRing, plan, planLabel;
  bool isDark = false;

  static ChartColors current();
  // Equal on the line, text, grid and dark roles only.
  bool operator==(const ChartColors& o) const {
    return line == o.line && text == o.text && grid == o.grid && isDark == o.isDark;
  }
};

// Paints a stage profile into a canvas: grid, lead-in, zones, fill, line,
// laps and pins up to `reveal` (0..1), then the labels at opacity `fade`.
struct ProfilePainter {
  const StageProfile* profile = nullptr;
  ChartColors colors;
  QFont labelFont;
  QList<StageChartMark> marks;
  double reveal = 1;
  double fade = 1;

  void paint(QPainter& p, QSizeF size) const;
  // The axis step for about `count` intervals over `range`: 1, 2, 2.5, 5 or 10 times a power of ten.
  static double niceStep(int count, double range);
  static bool sameAnnotations(const QList<StageChartMark>& a, const QList<StageChartMark>& b) { return a == b; }
};

// A stage's elevation profile at a fixed height, the full width it is given.
// Shown for the first time under a reveal key in this run of the program, it
// draws its line in from the left and then fades its labels in; without a
// key, on a key already played, or with reduced motion it shows complete.
class StageProfileChart : public QWidget {
  Q_OBJECT
 public:
  StageProfileChart(StageProfile profile, int height, QList<StageChartMark> marks = {},
                    std::optional<QString> revealKey = std::nullopt, QWidget* parent = nullptr);

  const QList<StageChartMark>& marks() const { return marks_; }
  void setProfile(StageProfile profile);
  void setMarks(QList<StageChartMark> marks);
  QSize sizeHint() const override { return {480, height()}; }

  // One line for screen readers: "Stage profile, 42.3 km, 3 laps, 2 sprints, 1 KOMs, finish uphill, approximate".
  static QString semantics(const StageProfile& profile);
  // The reveal keys played in this run of the program (tests clear it).
  static QSet<QString>& revealed();
  // The split of the 750 ms reveal: the line until 550 ms, the labels after.
  double revealFraction() const;
  double fadeFraction() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  StageProfile profile_;
  QList<StageChartMark> marks_;
  std::optional<QString> revealKey_;
  Animation controller_;
  bool started_ = false;
};

}  // namespace qor
