#pragma once

#include "lib/ui/motion/animation.h"

#include <QWidget>

namespace qor {

// One dot of the news card: a 6 px dot in the border colour, or while its
// item is shown a 20 px pill in the primary colour; the change runs 200 ms
// (at once with motion reduced).
class NewsDot : public QWidget {
  Q_OBJECT
 public:
  explicit NewsDot(bool active, QWidget* parent = nullptr);
  void setActive(bool active);
  bool isActive() const { return active_; }
  QSize sizeHint() const override { return {20, 6}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool active_;
  double from_ = 0;
  Animation motion_;
};

}  // namespace qor
