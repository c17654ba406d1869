#pragma once

#include "app/core/theme/qor_type.h"
#include "app/features/briefing_room/briefing_route.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace qor {

// The text of the bus's screens: a size, line height 1.15, tabular
// figures, the screen text colour and weight 600 unless told otherwise.
QorTextStyle briefingScreenText(double size, std::optional<QColor> color = std::nullopt, double letterSpacing = 0,
                                int weight = 600);

// The colour of a key point, alike on the route, its chips and the magnets:
// sprint green, KOM red, finish black.
QColor pointColor(BoardPointKind kind);

// A tablet of the bus: a black case with rounded corners, a soft shadow and
// a 7 px bezel around a dark screen that holds `child`, under a faint glare
// that lets every pointer event through.
class BriefingTablet : public QWidget {
 public:
  static constexpr int kBezel = 7;
  static constexpr int kShadow = 6;

  explicit BriefingTablet(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QRect screenRect() const;

  QPointer<QWidget> child_;
  QWidget* glare_;
};

}  // namespace qor
